#pragma once
// The program's image editor window, registered as "VelmoranImageEditor": its Settings opens
// the program's settings dialog on the image editor's page.

#include "imageeditor/CommonImageEditorDlg.h"

class TVelmoranImageEditor : public TCommonImageEditor {
    Q_OBJECT
public:
    explicit TVelmoranImageEditor(QWidget* parent = nullptr);

    /** Stores the editor's settings, opens "DlgIDESettings" on its page 2 and, when it closes
     *  with OK, applies them; false when cancelled or when no such window is registered. */
    bool EditSettings() override;
};

/** The registered name of the image editor window. */
extern const QString VelmoranImageEditorName;

/** Opens the image editor on a copy of the bitmap, modally; "Apply..." paints the result
 *  into it. Answers the modal result, or -1 when the window is not registered. */
int EditBitmapInImageEditor(TBitmap32& Bitmap);
