#pragma once
// The name edits of the page and popup property frames. They write the model at every key and
// show what the model made of it (FILENAME loses its blanks, an empty one becomes the default
// name) without disturbing the typing: an edit's text is replaced only when it differs from the
// model's, since a replaced text loses the cursor's place and the edit's undo.

#include <QString>
#include <QValidator>

class QLineEdit;

/** A file name holds no blank: a blank typed is refused (nothing changes, the undo stays), and
 *  blanks pasted with other text are taken out of it, the cursor kept after what was pasted. */
class TNoBlanksValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

private:
    /** The text last taken: a blank typed is the one difference from it. */
    mutable QString FTaken;
};

/** The edit shows text: unchanged when it shows it already; otherwise replaced (an edit that
 *  the model filled with its default name shows it selected, so typing replaces it). */
void ShowModelText(QLineEdit& edit, const QString& text);
