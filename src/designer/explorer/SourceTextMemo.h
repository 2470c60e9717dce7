#pragma once
// A memo for a text that the text sources write between quotation marks: it wraps long text
// like a memo but refuses, as it is typed, pasted or dropped, what SourceTextEntryProblem
// refuses (a quotation mark, a line break, a text grown too long), and tells OnRefused why.
// The text already in it is never changed by the refusal.

#include <QPlainTextEdit>
#include <functional>

class TSourceTextMemo : public QPlainTextEdit {
public:
    /** what names the text in the messages ("The skin's AUTHOR"). */
    TSourceTextMemo(const QString& what, QWidget* parent = nullptr);

    /** Called with the reason each time an entry is refused. */
    std::function<void(const QString& message)> OnRefused;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    /** True when inserting text in place of the selection is taken; else OnRefused. */
    bool Accepts(const QString& inserted);

    QString FWhat;
};
