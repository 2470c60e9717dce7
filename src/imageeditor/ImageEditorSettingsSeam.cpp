/*
 * Holds one program-wide settings object, created at the first GetImgDataModule call and filled
 * with defaults by its constructor.
 */
#include "imageeditor/ImageEditorSettingsSeam.h"

// Defaults live only in ResetImageEditorSettings, so construction and a later reset give the same
// values.
TImgDataModule::TImgDataModule() { ResetImageEditorSettings(*this); }

TImgDataModule& GetImgDataModule()
{
    // A function-local static is created once, on first use, and then shared by every caller.
    static TImgDataModule settings;
    return settings;
}

void ResetImageEditorSettings(TImgDataModule& Settings)
{
    Settings.Width = 256;
    Settings.Height = 256;
    Settings.BackgroundColor = 0xFFFFFFFFu;
    Settings.HandleSize = 3;
    Settings.HandleFill = 0xFFFFFFFFu;
    Settings.HandleFrame = 0xFF000000u;
    Settings.PivotVisible = true;
    Settings.UnUsedFillColor = 0x7F3F3F3Fu;
    Settings.UnUsedRectColor = 0xFF00FF00u;
}

void SaveImageEditorSettings(const TImgDataModule&, TSuperMemINI*) {}
void LoadImageEditorSettings(TImgDataModule&, TSuperMemINI*) {}
