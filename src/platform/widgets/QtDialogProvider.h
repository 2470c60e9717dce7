#pragma once
// The dialog service's provider on Qt Widgets: message boxes, file dialogs, the folder
// picker and the colour dialog, installed by the program at start-up.

#include "platform/core/Dialogs.h"

#include <QString>

class QWidget;

class TQtDialogProvider : public IDialogProvider {
public:
    TQtDialogProvider();
    int MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                   const QString& caption = QString()) override;
    void ShowMessage(const QString& message) override;
    std::optional<QString> OpenFileName(const TFileDialogOptions& options) override;
    std::optional<QStringList> OpenFileNames(const TFileDialogOptions& options) override;
    std::optional<TFileDialogChoice> SaveFileChoice(const TFileDialogOptions& options) override;
    std::optional<QString> PickFolder(const QString& title, const QString& initialDir) override;
    std::optional<TColor> PickColor(TColor initial) override;
};

/** The toolkit's captions of the message dialog types ("Warning", "Error", ...). */
QString MessageDlgCaption(TMsgDlgType type);
/** A toolkit filter "A (*.a)|*.a|B (*.b)|*.b;*.c" in Qt's form: "A (*.a);;B (*.b *.c)". */
QString ToQtNameFilters(const QString& toolkitFilter);
/** The window dialogs are parented to: the modal window that is open, else the active window
 *  when it stays on top, else a shown window that stays on top (the one active last), else the
 *  active window, else none. */
QWidget* DialogParent();
