/*
 * Builds the image editor's settings page: a tool bar with load, save and reset buttons over a
 * grid of spin edits, colour swatches and a checkbox, all bound to the single settings object.
 * ShowSettings re-reads the INI section and then ShowValues copies the object into the controls.
 * StoreSettings runs the other way: controls to object, then the imaging colour globals, then the
 * INI. The file buttons go through the open and save dialogs, and ReadThenShow keeps the controls
 * matching the object even when a read throws.
 */
#include "imageeditor/XImgFrameEditorSettings.h"

#include "imageeditor/XImgDialogControls.h"
#include "imageeditor/xImgModule.h"
#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "imaging/files/XGR32_Procedures.h"
#include "kernel/FCommonProgramVars.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows the values also when reading raised, so that what the read did change is on the page
// (a later OK stores the page), then lets the error reach the error box.
template <class Read>
void ReadThenShow(TImageEditorSet& page, Read read)
{
    try {
        read();
    } catch (...) {
        page.ShowValues();
        // Rethrown unchanged so that the tool bar's error box reports the error.
        throw;
    }
    page.ShowValues();
}

} // namespace

TImageEditorSet::TImageEditorSet(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"ImageEditorSet"_s);
    // Both dialogs get the same extension and filter, so loading and saving offer the same file
    // type.
    for (TFileDialogOptions* dialog : {&OpenDialog1, &SaveDialog1}) {
        dialog->DefaultExt = ImageEditorSettingsExt;
        dialog->Filter = ImageEditorSettingsFilter;
    }
    // The overwrite prompt is set only on the save dialog.
    SaveDialog1.OverwritePrompt = true;
    Build();
}

void TImageEditorSet::Build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Each lambda runs on its button's click; an exception it throws goes to the error box.
    const TSettingsToolBar bar = NewSettingsToolBar(this,
        {u"Load Image Editor Settitng from File"_s, [this] { ToolButtonLoadClick(); }},
        {u"Save Image Editor Settings to File"_s, [this] { ToolButtonSaveClick(); }},
        {u"Set Default values to Image Editor settings"_s, [this] { ToolButtonDefaultClick(); }});
    ToolBar1 = bar.Bar;
    ToolButtonLoad = bar.Load;
    ToolButtonSave = bar.Save;
    ToolButtonDefault = bar.Default;
    outer->addWidget(ToolBar1);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Places a caption in column 0, the spin box in column 1 and an optional "pixels" label in
    // column 2. Because row is captured by reference, each call fills the next row.
    const auto addSpin = [&](const char* name, const QString& caption, int min, int max, bool pixels) {
        QSpinBox* spin = NewSizeSpinEdit(this, name, min, max);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(spin, row, 1);
        if (pixels)
            grid->addWidget(new QLabel(u"pixels"_s, this), row, 2);
        ++row;
        return spin;
    };
    const auto addSwatch = [&](const char* name, const QString& caption) {
        auto* swatch = NewColorSwatch(this, name);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(swatch, row, 1, Qt::AlignLeft);
        ++row;
        return swatch;
    };
    // The order of these calls sets the row order on the page; the checkbox row comes between the
    // handle colours and the unused-area colours.
    SpinEdit1 = addSpin("SpinEdit1", u"Background Width:"_s, MinImageSide, MaxImageSide, true);
    SpinEdit2 = addSpin("SpinEdit2", u"Background Height:"_s, MinImageSide, MaxImageSide, true);
    IEBackgroundColor = addSwatch("IEBackgroundColor", u"Background Color"_s);
    SpinEdit3 = addSpin("SpinEdit3", u"Handle Size"_s, MinHandleSize, MaxHandleSize, false);
    IEHandleFill = addSwatch("IEHandleFill", u"Handle Fill Color"_s);
    IEHandleFrame = addSwatch("IEHandleFrame", u"Handle Frame Color"_s);
    cPivotVisible = new QCheckBox(u"Pivot always Visible"_s, this);
    cPivotVisible->setObjectName(u"cPivotVisible"_s);
    // The checkbox spans columns 0 to 2, and row++ keeps the following swatches below it.
    grid->addWidget(cPivotVisible, row++, 0, 1, 3);
    IEUnUsedFillColor = addSwatch("IEUnUsedFillColor", u"Unused Space Color"_s);
    IEUnUsedRectColor = addSwatch("IEUnUsedRectColor", u"Mark Image Area  Color"_s);
    // The spare column and the row after the last one absorb extra space, so the controls stay
    // packed at the top left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    outer->addLayout(grid, 1);
}

void TImageEditorSet::ShowSettings()
{
    // The stored section is read first, so edits not yet stored are replaced by what the INI
    // holds.
    ReadThenShow(*this, [] { LoadImageEditorSettingsFromIni(GetImgDataModule()); });
}

void TImageEditorSet::ShowValues()
{
    const TImgDataModule& s = GetImgDataModule();
    SpinEdit1->setValue(s.Width);
    SpinEdit2->setValue(s.Height);
    SpinEdit3->setValue(s.HandleSize);
    IEBackgroundColor->Swatch().SetSelectedColor(s.BackgroundColor);
    IEHandleFill->Swatch().SetSelectedColor(s.HandleFill);
    IEHandleFrame->Swatch().SetSelectedColor(s.HandleFrame);
    IEUnUsedFillColor->Swatch().SetSelectedColor(s.UnUsedFillColor);
    IEUnUsedRectColor->Swatch().SetSelectedColor(s.UnUsedRectColor);
    cPivotVisible->setChecked(s.PivotVisible);
}

void TImageEditorSet::StoreSettings()
{
    TImgDataModule& s = GetImgDataModule();
    s.Width = SpinEdit1->value();
    s.Height = SpinEdit2->value();
    s.HandleSize = SpinEdit3->value();
    s.BackgroundColor = IEBackgroundColor->Swatch().SelectedColor();
    s.HandleFill = IEHandleFill->Swatch().SelectedColor();
    s.HandleFrame = IEHandleFrame->Swatch().SelectedColor();
    s.UnUsedFillColor = IEUnUsedFillColor->Swatch().SelectedColor();
    s.UnUsedRectColor = IEUnUsedRectColor->Swatch().SelectedColor();
    s.PivotVisible = cPivotVisible->isChecked();
    // Within this code, these imaging colours change only here, not when a file is loaded or
    // defaults are applied.
    BackgroundColorGlobal = s.BackgroundColor;
    UnUsedFillColorGlobal = s.UnUsedFillColor;
    UnUsedRectColorGlobal = s.UnUsedRectColor;
    // Written at once: the editor and this page re-read the section whenever they open.
    SaveImageEditorSettingsToIni(s);
}

void TImageEditorSet::ToolButtonLoadClick()
{
    // Without the program's settings there is no libraries folder to start in, so the click does
    // nothing.
    if (!ProgramSettings())
        return;
    // The folder is set again on every click, so a later change to DirForLibraries applies.
    OpenDialog1.InitialDir = ProgramSettings()->DirForLibraries;
    const std::optional<QString> name = OpenFileName(OpenDialog1);
    if (!name)
        return;
    // Even when the file read fails part way, the page shows whatever the read changed.
    ReadThenShow(*this, [&] { LoadImageEditorSettingsFile(GetImgDataModule(), *name); });
}

void TImageEditorSet::ToolButtonSaveClick()
{
    if (!ProgramSettings())
        return;
    SaveDialog1.InitialDir = ProgramSettings()->DirForLibraries;
    const std::optional<QString> name = SaveFileName(SaveDialog1);
    if (!name)
        return;
    // Storing first puts the page's current values into the file. It also writes the INI, so the
    // ShowSettings that follows reads back the same values.
    StoreSettings();
    SaveImageEditorSettingsFile(GetImgDataModule(), *name);
    ShowSettings();
}

void TImageEditorSet::ToolButtonDefaultClick()
{
    // The defaults go only into the settings object; the INI and the imaging colours change only
    // when StoreSettings runs.
    ResetImageEditorSettings(GetImgDataModule());
    ShowValues();
}
