/*
 * Builds the resize dialog on the shared size-dialog base, adding a 3x3 group of exclusive anchor
 * buttons and a "Fit To New Size" box. Execute resets the anchor, fills the edits from the
 * bitmap's size and runs the dialog. FormClose, on OK, hands the edited size to ResizeBitmap32
 * together with the anchor, or with -1 when Fit is ticked. The bitmap pointer is kept only for the
 * run it was passed to.
 */
#include "imageeditor/XImgDlgSetSize.h"

#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Dialogs.h"
#include "platform/gfx/Bitmap32.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Each button points from the anchor to where the picture grows; the centre is a square.
const char16_t* const kAnchorGlyphs[9] = {u"\u2196", u"\u2191", u"\u2197", u"\u2190", u"\u25A0",
                                          u"\u2192", u"\u2199", u"\u2193", u"\u2198"};
}

TDlgImageSetSize::TDlgImageSetSize(QWidget* parent) : TImgSizeDialogBase(parent)
{
    setObjectName(u"DlgImageSetSize"_s);
    setWindowTitle(u"Resize"_s);

    auto* anchorBox = new QGroupBox(u"Anchor"_s, this);
    auto* anchorGrid = new QGridLayout(anchorBox);
    anchorGrid->setSpacing(2);
    AnchorGroup = new QButtonGroup(this);
    // Because the group is exclusive, only one anchor button is ever down.
    AnchorGroup->setExclusive(true);
    // Each tag is placed at row tag/3, column tag%3, so tag 5 sits in the middle row, right
    // column. The tag is also the group id that idClicked reports.
    for (int tag = 0; tag < 9; ++tag) {
        auto* button = new QToolButton(anchorBox);
        button->setObjectName(u"cWButton%1"_s.arg(tag));
        button->setText(QString::fromUtf16(kAnchorGlyphs[tag]));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(26, 26);
        AnchorGroup->addButton(button, tag);
        anchorGrid->addWidget(button, tag / 3, tag % 3);
        cWButton[size_t(tag)] = button;
    }
    // This matches Anchor's starting value of 0.
    cWButton[0]->setChecked(true);
    connect(AnchorGroup, &QButtonGroup::idClicked, this, [this](int tag) { cWButton0Click(tag); });

    cEditFit = new QCheckBox(u"Fit To New Size"_s, this);
    cEditFit->setObjectName(u"cEditFit"_s);

    auto* extras = new QVBoxLayout;
    extras->addWidget(anchorBox, 0, Qt::AlignLeft);
    extras->addWidget(cEditFit);
    LayOut(extras);
}

bool TDlgImageSetSize::Execute(TBitmap32* bitmap)
{
    if (!bitmap)
        return false;
    // If the dialog is already open, the running Execute still needs Bitmap, so it must not be
    // cleared here.
    const bool wasVisible = isVisible();
    // The anchor every run starts from is the one its button shows.
    Anchor = 0;
    cWButton[0]->setChecked(true);
    Bitmap = bitmap;
    // SetEdits sets Updating, so filling the edits keeps the preset selection.
    SetEdits(bitmap->Width(), bitmap->Height());
    // The values are read back from the spin boxes, so a bitmap side outside an edit's range
    // arrives clamped to that range.
    NewWidth = cEdit_Width->value();
    NewHeight = cEdit_Height->value();
    const bool ok = ShowAtSharedPosition();
    // The bitmap is the caller's: it is not kept past the run it was handed in for.
    if (!wasVisible)
        Bitmap = nullptr;
    return ok;
}

void TDlgImageSetSize::cWButton0Click(int tag)
{
    Anchor = tag;
    // Fit ignores the anchor (FormClose passes -1), so choosing an anchor turns Fit off.
    cEditFit->setChecked(false);
}

void TDlgImageSetSize::FormClose(int modalResult)
{
    TImgSizeDialogBase::FormClose(modalResult);
    // Cancel leaves NewWidth and NewHeight as Execute set them, and leaves the bitmap unchanged.
    if (modalResult != mrOk)
        return;
    NewWidth = cEdit_Width->value();
    NewHeight = cEdit_Height->value();
    // Ticking Fit sends -1 whatever the anchor is; with Anchor 4 and Fit ticked, the call still
    // gets -1.
    ResizeBitmap32(Bitmap, NewWidth, NewHeight, cEditFit->isChecked() ? -1 : Anchor);
}

TDlgImageSetSize& GetDlgImageSetSize()
{
    // The first call creates the instance.
    return SharedDialog<TDlgImageSetSize>();
}
