#include "designer/ItemNameEdits.h"

#include <QLineEdit>

QValidator::State TNoBlanksValidator::validate(QString& input, int& pos) const
{
    const qsizetype blanks = input.count(QLatin1Char(' '));
    if (blanks == 0)
        return Acceptable;
    // The text shown never holds a blank: one blank right before the cursor was just typed.
    if (blanks == 1 && pos > 0 && input.at(pos - 1) == QLatin1Char(' '))
        return Invalid;
    pos -= int(input.left(pos).count(QLatin1Char(' ')));
    input.remove(QLatin1Char(' '));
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
