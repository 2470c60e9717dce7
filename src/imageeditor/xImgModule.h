#pragma once
// The image editor's settings: one object made on first use, kept in the section
// "ImageEditor" of the settings INI and exchanged through image editor settings files (*.CIE).
//
//     TImgDataModule& settings = GetImgDataModule();
//     LoadImageEditorSettingsFromIni(settings);          // the stored section wins key by key
//     settings.Width = 640;
//     SaveImageEditorSettingsToIni(settings);

#include "platform/core/Colors.h"
#include "platform/gfx/Color32.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TSuperMemINI;

/** The colour dialog behind the paint tools' "Get Win Color": opened fully, any colour
 *  allowed, its sixteen custom colours "FFFFFFFF". */
struct TImgColorDialog {
    TColor Color = clBlack;
    bool FullOpen = true;
    bool AnyColor = true;
    QStringList CustomColors = QStringList(16, QStringLiteral("FFFFFFFF"));

    /** Asks through the dialog service, starting at Color; a chosen colour becomes Color.
     *  Answers whether one was chosen. */
    bool Execute();
};

class TImgDataModule {
public:
    /** The defaults of ResetImageEditorSettings. */
    TImgDataModule();
    TImgDataModule(const TImgDataModule&) = delete;
    TImgDataModule& operator=(const TImgDataModule&) = delete;

    TImgColorDialog ColorDialog1;

    /** Width and height of the background at each opening of the editor. */
    int Width = 0;
    int Height = 0;
    TColor32 BackgroundColor = 0;
    /** Half-size in pixels of the selection frame's handles. */
    int HandleSize = 0;
    TColor32 HandleFill = 0;
    TColor32 HandleFrame = 0;
    /** The selection frame always shows its pivot. */
    bool PivotVisible = false;
    /** The view around the image, and the frame drawn around the image. */
    TColor32 UnUsedFillColor = 0;
    TColor32 UnUsedRectColor = 0;
};

/** The settings object: made with the defaults on the first call and freed when the
 *  application ends. */
TImgDataModule& GetImgDataModule();

/** The value ranges the settings page offers; a stored value outside them is refused. */
constexpr int MinImageSide = 1;
constexpr int MaxImageSide = 10000;
constexpr int MinHandleSize = 1;
constexpr int MaxHandleSize = 40;

/** 256 x 256, white, handles 3 white framed in black, pivot shown, the unused area $7F3F3F3F
 *  framed in $FF00FF00. The remembered dialog position stays. */
void ResetImageEditorSettings(TImgDataModule& Settings);

/** The section "ImageEditor": LastFormsPosX, LastFormsPosY (the imaging library's shared
 *  dialog position), Width, Height, HandleSize, PivotVisible (1/0), then the five colours in
 *  colour text, in this order. Nothing without an INI. */
void SaveImageEditorSettings(const TImgDataModule& Settings, TSuperMemINI* Ini);
/** Reads the section key by key; a missing key keeps the current value (the dialog position
 *  included). A value that does not convert, or lies outside the page's range, keeps the
 *  current value too: every other key is still read, and then one EConvertError names them
 *  all, a line each ("'<text>' is not a valid integer value" for a malformed number or
 *  colour). Nothing without an INI. */
void LoadImageEditorSettings(TImgDataModule& Settings, TSuperMemINI* Ini);

/** A *.CIE file: the section "Norvale" with WhatIs, then "ImageEditor", written whole. */
void SaveImageEditorSettingsFile(const TImgDataModule& Settings, const QString& FileName);
/** Reads the "ImageEditor" keys of an existing *.CIE file (of any kind: WhatIs is not read);
 *  nothing when the file does not exist. */
void LoadImageEditorSettingsFile(TImgDataModule& Settings, const QString& FileName);
/** The same from a file's bytes (Windows-1252 INI text). */
void LoadImageEditorSettingsBytes(TImgDataModule& Settings, const QByteArray& Bytes);

/** SaveImageEditorSettings / LoadImageEditorSettings with the program's settings INI. */
void SaveImageEditorSettingsToIni(const TImgDataModule& Settings);
void LoadImageEditorSettingsFromIni(TImgDataModule& Settings);

/** The settings file's section and the file's own texts. */
extern const QString ImageEditorSection;
extern const QString ImageEditorSettingsWhatIs;
/** Dialog filter and default extension of the *.CIE file dialogs. */
extern const QString ImageEditorSettingsFilter;
extern const QString ImageEditorSettingsExt;
