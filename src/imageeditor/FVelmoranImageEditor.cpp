/*
 * Gives the image editor its Settings command and opens it on a bitmap, both through ShowIDEForm
 * by the registered form name.
 */
#include "imageeditor/FVelmoranImageEditor.h"

#include "kernel/IDEFormRegistry.h"

const QString VelmoranImageEditorName = QStringLiteral("VelmoranImageEditor");

TVelmoranImageEditor::TVelmoranImageEditor(QWidget* parent) : TCommonImageEditor(parent) {}

bool TVelmoranImageEditor::EditSettings()
{
    Document().StoreEditorSettings();
    // Only a result of 1 applies the stored settings.
    if (ShowIDEForm(QStringLiteral("DlgIDESettings"), nullptr, 0, 2, 0) != 1)
        return false;
    Document().ApplyEditorSettings();
    return true;
}

int EditBitmapInImageEditor(TBitmap32& Bitmap) { return ShowIDEForm(VelmoranImageEditorName, &Bitmap, 0, -1, 0); }
