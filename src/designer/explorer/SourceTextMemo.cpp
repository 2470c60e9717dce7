/*
 * Guards the three ways text enters a QPlainTextEdit: key presses, input-method commits and
 * mime-data insertion (paste and drop). Each passes through Accepts, which builds the text the
 * insertion would give and asks SourceTextEntryProblem. A refused insertion never reaches the base
 * class, so the document stays as it was; deletions and other keys go to the base unjudged.
 */
#include "designer/explorer/SourceTextMemo.h"

#include "designer/explorer/SkinTextEntry.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

TSourceTextMemo::TSourceTextMemo(const QString& what, QWidget* parent)
    : QPlainTextEdit(parent)
    , FWhat(what)
{
    // A tab would be typed into the text; here it moves on, as in the other fields.
    setTabChangesFocus(true);
}

bool TSourceTextMemo::Accepts(const QString& inserted)
{
    const QTextCursor cursor = textCursor();
    const QString current = toPlainText();
    // With no selection, start and end are equal and this is a plain insertion at the cursor:
    // "ab|c" with "x" gives "abxc"; a selection is replaced as typing or pasting would replace it.
    const QString result = current.left(cursor.selectionStart()) + inserted + current.mid(cursor.selectionEnd());
    const QString problem = SourceTextEntryProblem(FWhat, current, inserted, result);
    if (problem.isEmpty())
        return true;
    // The refusal holds even when OnRefused is unbound; only the message is lost.
    if (OnRefused)
        OnRefused(problem);
    return false;
}

void TSourceTextMemo::keyPressEvent(QKeyEvent* event)
{
    QString inserted;
    // Return and Enter are judged as a line break whatever text the event carries.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        inserted = QStringLiteral("\n");
    else if (!event->text().isEmpty() && event->text().at(0).isPrint()
             && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        inserted = event->text();
    if (!inserted.isEmpty() && !Accepts(inserted)) {
        // The refused key is marked handled, so it is neither typed nor passed on to the parent.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TSourceTextMemo::inputMethodEvent(QInputMethodEvent* event)
{
    // An event that only updates the composition commits nothing and passes as it is.
    if (event->commitString().isEmpty() || Accepts(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition goes on; only the refused text is not committed.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&withoutCommit);
}

void TSourceTextMemo::insertFromMimeData(const QMimeData* source)
{
    // Data without text goes to the base unjudged; refused text returns before anything is
    // inserted.
    if (source && source->hasText() && !Accepts(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
