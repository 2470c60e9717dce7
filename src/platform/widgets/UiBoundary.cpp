/*
 * Keeps exceptions inside UI code. CurrentExceptionMessage rethrows the active exception to choose
 * a text by its type, and ShowCurrentException shows that text in an error box. RunGuarded and the
 * application's notify each catch everything and call ShowCurrentException.
 */
#include "platform/widgets/UiBoundary.h"

#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <exception>
#include <new>

QString CurrentExceptionMessage()
{
    try {
        // A bare throw rethrows the exception being handled; with no active exception the program
        // terminates.
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        // The toolkit's own text for memory that could not be had.
        return QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ShowCurrentException()
{
    MessageDlg(CurrentExceptionMessage(), TMsgDlgType::mtError, mbOK);
}

bool RunGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

TVelmoranApplication::TVelmoranApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TVelmoranApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}
