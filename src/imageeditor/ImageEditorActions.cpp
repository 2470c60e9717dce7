/*
 * Builds the action table from the VELMORAN_IMAGE_EDITOR_ACTIONS list, one row per entry in list
 * order, and maps actions to captions, hints, adjustment dialogs and paint tool buttons.
 */
#include "imageeditor/ImageEditorActions.h"

namespace {
constexpr int CountActions()
{
    int n = 0;
#define VELMORAN_ACTION_COUNT(id, caption, hint, changes) ++n;
    VELMORAN_IMAGE_EDITOR_ACTIONS(VELMORAN_ACTION_COUNT)
#undef VELMORAN_ACTION_COUNT
    return n;
}
// The list must have exactly 57 entries to match the array size; adding or removing one fails to
// compile until that size changes too.
static_assert(CountActions() == 57, "the table's size is part of its declaration");
} // namespace

const std::array<TImgActionInfo, 57> ImgActionTable = {{
#define VELMORAN_ACTION_ROW(id, caption, hint, changes) {TImgAction::id, caption, hint, changes},
    VELMORAN_IMAGE_EDITOR_ACTIONS(VELMORAN_ACTION_ROW)
#undef VELMORAN_ACTION_ROW
}};

// Captions and hints are decoded as Latin-1 on each call.
QString ImgActionCaption(TImgAction action) { return QString::fromLatin1(ImgActionInfo(action).Caption); }
QString ImgActionHint(TImgAction action) { return QString::fromLatin1(ImgActionInfo(action).Hint); }

// Actions without an adjustment dialog give nullopt.
std::optional<TImgAdjustment> ActionAdjustment(TImgAction action)
{
    switch (action) {
    case TImgAction::AdjustRGB: return TImgAdjustment::RGB;
    case TImgAction::AdjustHSL: return TImgAdjustment::HSL;
    case TImgAction::AdjustCMYK: return TImgAdjustment::CMYK;
    case TImgAction::AdjustContrast: return TImgAdjustment::Contrast;
    case TImgAction::AdjustCurves: return TImgAdjustment::Curves;
    case TImgAction::Gradient: return TImgAdjustment::Gradient;
    case TImgAction::DropShadow: return TImgAdjustment::DropShadow;
    default: return std::nullopt;
    }
}

// The tool numbers skip 3 and 4, so a button's position is not its tool number.
const std::array<TPaintToolButton, 7> PaintToolButtons = {{
    {"No Tool", 0},
    {"Pencil Tool", 1},
    {"Brush Tool", 2},
    {"Eraser Tool", 5},
    {"Color Picker Tool", 6},
    {"Replace Color Tool", 7},
    {"Clear Color Tool", 8},
}};
