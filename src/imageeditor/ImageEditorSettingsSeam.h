#pragma once
// Stand-in for the image editor's settings object until its own unit joins this branch: the
// fields and calls the editor window uses, with the same names, so that the real unit replaces
// this header without other changes.

#include "platform/gfx/Color32.h"

class TSuperMemINI;

class TImgDataModule {
public:
    TImgDataModule();
    TImgDataModule(const TImgDataModule&) = delete;
    TImgDataModule& operator=(const TImgDataModule&) = delete;

    int Width = 0;
    int Height = 0;
    TColor32 BackgroundColor = 0;
    int HandleSize = 0;
    TColor32 HandleFill = 0;
    TColor32 HandleFrame = 0;
    bool PivotVisible = false;
    TColor32 UnUsedFillColor = 0;
    TColor32 UnUsedRectColor = 0;
};

TImgDataModule& GetImgDataModule();
void ResetImageEditorSettings(TImgDataModule& Settings);
void SaveImageEditorSettings(const TImgDataModule& Settings, TSuperMemINI* Ini);
void LoadImageEditorSettings(TImgDataModule& Settings, TSuperMemINI* Ini);
