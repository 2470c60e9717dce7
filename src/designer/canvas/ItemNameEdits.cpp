/*
 * Provides a validator that keeps blanks out of file names, and a helper that writes the model's
 * text into an edit only when the two differ.
 */
#include "designer/canvas/ItemNameEdits.h"

#include <QLineEdit>

QValidator::State TNoBlanksValidator::validate(QString& input, int& pos) const
{
    if (pos > 0 && pos <= input.size() && input.at(pos - 1) == QLatin1Char(' ')
        && QString(input).remove(pos - 1, 1) == FTaken)
        return Invalid;   // a blank typed: refused where it is, so the edit keeps its undo
    // Pasting "x y" at the start leaves pos at 3; one blank before it moves pos to 2, just after
    // "xy".
    pos -= int(input.left(pos).count(QLatin1Char(' ')));
    input.remove(QLatin1Char(' '));
    FTaken = input;
    return Acceptable;
}

void ShowModelText(QLineEdit& edit, const QString& text)
{
    if (edit.text() == text)
        return;
    const bool emptied = edit.text().isEmpty();
    edit.setText(text);
    if (emptied && edit.hasFocus())
        edit.selectAll();
}
