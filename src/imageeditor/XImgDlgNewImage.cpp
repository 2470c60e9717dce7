/*
 * Builds the new-image dialog on the shared size-dialog base, adding a background swatch and a
 * transparency box below the size edits. Execute copies its arguments into the fields and controls
 * and runs the dialog. FormClose, on OK and with a view, reads the controls back, clears the
 * view's layers, and resizes and fills its bitmap. View is held only while Execute runs.
 */
#include "imageeditor/XImgDlgNewImage.h"

#include "imaging/colour/XGR32_G32ColorPickerPanel.h"
#include "platform/core/Dialogs.h"
#include "platform/widgets/ImageView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgNewImage::TDlgNewImage(QWidget* parent) : TImgSizeDialogBase(parent)
{
    setObjectName(u"DlgNewImage"_s);
    setWindowTitle(u"New Image Properties"_s);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    cEditColor = NewColorSwatch(this, "cEditColor");
    // Picking a colour unticks transparency, so the colour chosen last is the one used.
    cEditColor->Swatch().OnChange = [this] { cEditColorChange(); };
    cTrasparent = new QCheckBox(u"Backround Trasparent"_s, this);
    cTrasparent->setObjectName(u"cTrasparent"_s);

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(u"Backround Color"_s, this));
    colorRow->addWidget(cEditColor);
    colorRow->addStretch(1);
    auto* extras = new QVBoxLayout;
    extras->addSpacing(8);
    extras->addLayout(colorRow);
    extras->addWidget(cTrasparent);
    // The extras go under the size edits, to the left of the presets.
    LayOut(extras);
}

bool TDlgNewImage::Execute(TCustomImage32* view, int width, int height, TColor32 color)
{
    if (!view)
        return false;
    // A second Execute on an open dialog must not clear the View that the running Execute still
    // needs.
    const bool wasVisible = isVisible();
    View = view;
    // While Updating is set, filling the edits does not drop the preset list's selection.
    Updating = true;
    Color = color;
    NewWidth = width;
    NewHeight = height;
    cEdit_Width->setValue(width);
    cEdit_Height->setValue(height);
    cEditColor->Swatch().SetSelectedColor(color);
    cTrasparent->setChecked(false);
    Updating = false;
    const bool ok = ShowAtSharedPosition();
    if (!wasVisible)
        View = nullptr;
    return ok;
}

void TDlgNewImage::cEditColorChange()
{
    cTrasparent->setChecked(false);
}

void TDlgNewImage::FormClose(int modalResult)
{
    TImgSizeDialogBase::FormClose(modalResult);
    // With Cancel, or without a view, the fields keep what Execute set and the view is untouched.
    if (modalResult != mrOk || !View)
        return;
    NewWidth = cEdit_Width->value();
    NewHeight = cEdit_Height->value();
    Color = cEditColor->Swatch().SelectedColor();
    // Through the collection, so that every holder of a layer hears that it goes.
    View->Layers().Clear();
    // This is checked after the swatch is read, so a ticked box overrides any picked colour.
    if (cTrasparent->isChecked())
        Color = clTransparentWhite32;
    TBitmap32& bitmap = View->Bitmap();
    // SetSize and Clear run inside one BeginUpdate/EndUpdate bracket, and Changed is then called
    // once for the finished bitmap.
    bitmap.BeginUpdate();
    bitmap.SetSize(NewWidth, NewHeight);
    bitmap.Clear(Color);
    bitmap.EndUpdate();
    bitmap.Changed();
}

TDlgNewImage& GetDlgNewImage()
{
    // The first call creates the instance.
    return SharedDialog<TDlgNewImage>();
}
