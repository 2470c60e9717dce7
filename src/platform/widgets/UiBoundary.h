#pragma once
// The UI boundary: no exception leaves a slot or event handler. The application object
// catches what escapes an event and shows its message in an error box, as the toolkit's
// application object did; RunGuarded does the same for one action.

#include <QApplication>
#include <functional>

/** Runs action; an exception is shown in an error box. Answers false when one was caught. */
bool RunGuarded(const std::function<void()>& action);
/** Shows the message of the exception being handled in an error box (call inside a catch). */
void ShowCurrentException();
/** The message of the exception being handled (call inside a catch): an Exception's own
 *  text, "Out of memory" for a failed allocation, the what() of any other standard exception,
 *  "Unknown error" for anything else. */
QString CurrentExceptionMessage();

class TVelmoranApplication : public QApplication {
public:
    TVelmoranApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
