#include "platform/widgets/UiBoundary.h"

#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"

#include <exception>

void ShowCurrentException()
{
    try {
        throw;
    } catch (const Exception& e) {
        MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromLocal8Bit(e.what()), TMsgDlgType::mtError, mbOK);
    } catch (...) {
        MessageDlg(QStringLiteral("Unknown error"), TMsgDlgType::mtError, mbOK);
    }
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
