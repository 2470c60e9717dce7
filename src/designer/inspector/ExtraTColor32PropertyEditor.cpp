/*
 * Turns TColor32 property values into text and back, and draws them in the inspector with a
 * swatch. A manager, made once with 22 named colours, maps names or "$"-hexadecimal text to
 * colours, and colours to their first registered name or to hexadecimal text. The property editor
 * reads and writes its value through that manager, offers the manager's names as its value list,
 * and opens the shared colour window for its dialog button. The swatch painter shows opaque
 * colours solid and translucent ones over a small checkerboard, inside a frame with a raised edge.
 */
#include "designer/inspector/ExtraTColor32PropertyEditor.h"

#include "designer/inspector/ExtraTColor32EditorForm.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/PropertyEditorRegistry.h"

#include <QPainter>
#include <new>

namespace {

struct TDefaultColor {
    const char* Name;
    TColor32 Value;
};

const TDefaultColor DefaultColors[] = {
    {"clBlack32", 0xFF000000u},   {"clDimGray32", 0xFF3F3F3Fu}, {"clGray32", 0xFF7F7F7Fu},
    {"clLightGray32", 0xFFBFBFBFu}, {"clWhite32", 0xFFFFFFFFu}, {"clMaroon32", 0xFF7F0000u},
    {"clGreen32", 0xFF007F00u},   {"clOlive32", 0xFF7F7F00u},   {"clNavy32", 0xFF00007Fu},
    {"clPurple32", 0xFF7F007Fu},  {"clTeal32", 0xFF007F7Fu},    {"clRed32", 0xFFFF0000u},
    {"clLime32", 0xFF00FF00u},    {"clYellow32", 0xFFFFFF00u},  {"clBlue32", 0xFF0000FFu},
    {"clFuchsia32", 0xFFFF00FFu}, {"clAqua32", 0xFF00FFFFu},    {"clTrWhite32", 0x7FFFFFFFu},
    {"clTrBlack32", 0x7F000000u}, {"clTrRed32", 0x7FFF0000u},   {"clTrGreen32", 0x7F00FF00u},
    {"clTrBlue32", 0x7F0000FFu},
};

/** What unreadable colour text stands for. */
constexpr TColor32 UnreadableColor = 0xFF000000u;

/** The toolkit's Trim: every character up to the blank goes at both ends. */
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every code unit at or below the blank counts, so tabs and line breaks go too: "\t $FF00 "
    // gives "$FF00".
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

/** The toolkit bitmap's raised edge: a light line along the top and left, a dark one along
 *  the bottom and right, blended with alphas from the contrast (per cent); the right and
 *  bottom coordinates are outside it. */
void RaiseRect(TBitmap32& bitmap, int x1, int y1, int x2, int y2, int contrast)
{
    // At a contrast of 20 the light line gets alpha min(20 * 512 / 100, 255) = 102 and the dark
    // line min(20 * 255 / 100, 255) = 51.
    const TColor32 light = SetAlpha(clWhite32, uint8_t(std::min(contrast * 512 / 100, 255)));
    const TColor32 dark = SetAlpha(clBlack32, uint8_t(std::min(contrast * 255 / 100, 255)));
    // x2 and y2 become the last coordinates inside the rectangle, and each fill adds 1 back for
    // its exclusive end.
    --x2;
    --y2;
    bitmap.FillRectT(x1, y1, x2 + 1, y1 + 1, light);
    bitmap.FillRectT(x1, y2, x2 + 1, y2 + 1, dark);
    // The side columns run from y1 + 1 up to y2 exclusive, so the corners already covered by the
    // top and bottom lines are not blended twice.
    bitmap.FillRectT(x1, y1 + 1, x1 + 1, y2, light);
    bitmap.FillRectT(x2, y1 + 1, x2 + 1, y2, dark);
}

/** A blended one-pixel frame around the whole bitmap, each pixel blended once. */
void FrameAll(TBitmap32& bitmap, TColor32 color)
{
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    bitmap.FillRectT(0, 0, w, 1, color);
    // A bitmap one row high already has its only row in the top line, so the bottom line is
    // skipped to avoid blending it twice.
    if (h > 1)
        bitmap.FillRectT(0, h - 1, w, h, color);
    // The side columns skip the top and bottom rows for the same reason.
    bitmap.FillRectT(0, 1, 1, h - 1, color);
    if (w > 1)
        bitmap.FillRectT(w - 1, 1, w, h - 1, color);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TELColor32Manager

const TELColor32Rec& TELColor32Manager::Items(int index) const
{
    // An index outside 0 to Count() - 1 raises the list index error instead of reading out of
    // range.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return FItems[size_t(index)];
}

int TELColor32Manager::RegisterColor(const QString& name, TColor32 value)
{
    try {
        // Names are cut to MaxNameLength. Duplicates are kept, but lookups by name or by value
        // stop at the first match.
        FItems.push_back({name.left(MaxNameLength), value});
    } catch (const std::bad_alloc&) {
        // An allocation failure becomes the toolkit's Exception, so callers handle a single error
        // type.
        throw Exception(QStringLiteral("Could not allocate memory for color registration!"));
    }
    // The index of the colour just added.
    return Count() - 1;
}

void TELColor32Manager::RegisterDefaultColors()
{
    // Room for the 22 default colours and later registrations without repeated growth.
    FItems.reserve(50);
    for (const TDefaultColor& color : DefaultColors)
        RegisterColor(QLatin1String(color.Name), color.Value);
}

TColor32 TELColor32Manager::FindColorByName(const QString& name) const
{
    // The name must match exactly, including case; an unknown name gives UnreadableColor.
    for (const TELColor32Rec& item : FItems)
        if (item.Name == name)
            return item.Value;
    return UnreadableColor;
}

TColor32 TELColor32Manager::StringToColor32(const QString& text) const
{
    QString rest = TrimBlanks(text);
    // A single leading "$" is dropped, so "$clRed32" is looked up just as "clRed32" is.
    if (rest.startsWith(u'$'))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return UnreadableColor;
    // Any text starting with "cl" is taken as a name and never read as digits.
    if (rest.startsWith(QLatin1String("cl")))
        return FindColorByName(rest);
    TColor32 value = 0;
    // Each hex digit shifts the value one place: "1A" gives 1 * 16 + 10 = 26. Any other character
    // makes the whole text unreadable.
    for (const QChar ch : rest) {
        const char16_t c = ch.unicode();
        TColor32 digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return UnreadableColor;
        // Unsigned wrap-around: digits beyond the eighth push the first ones out.
        value = value * 16 + digit;
    }
    // Nine digits keep only the last eight: "123456789" reads as "23456789".
    return value;
}

QString TELColor32Manager::Color32ToString(TColor32 value) const
{
    // The first registered name with exactly this value wins; a value with no name becomes
    // hexadecimal text.
    for (const TELColor32Rec& item : FItems)
        if (item.Value == value)
            return item.Name;
    return Color32HexText(value);
}

TELColor32Manager& Color32Manager()
{
    // Made once, on the first call, with the default colours registered before any caller sees it.
    static TELColor32Manager manager = [] {
        TELColor32Manager m;
        m.RegisterDefaultColors();
        return m;
    }();
    return manager;
}

QString Color32HexText(TColor32 value)
{
    // Always "$" followed by eight upper-case digits, zero-padded: 255 gives "$000000FF".
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// ---------------------------------------------------------------------------------------------
// The swatch

void PaintColor32Swatch(TBitmap32& bitmap, TColor32 color, TColor32 background)
{
    bitmap.Clear(background);
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    // A bitmap 8 pixels or less in either direction gets only the background, the frame and the
    // edge, with no colour.
    if (w > 8 && h > 8) {
        // An opaque colour would hide any checkerboard, so it simply fills the bitmap.
        if (AlphaComponent(color) == 0xFF) {
            bitmap.Clear(color);
        } else {
            // Squares of 3 x 3 pixels alternate black and white under the blended colour, which
            // shows how transparent it is.
            for (int y = 0; y < h; ++y) {
                TColor32* row = bitmap.ScanLine(y);
                for (int x = 0; x < w; ++x)
                    row[x] = ((x / 3) % 2 == (y / 3) % 2) ? clBlack32 : clWhite32;
            }
            bitmap.FillRectT(0, 0, w, h, color);
        }
    }
    // The frame takes the outermost pixels, and the raised edge sits just inside it, from (1, 1)
    // up to (w - 1, h - 1) exclusive.
    FrameAll(bitmap, 0xDF000000u);
    RaiseRect(bitmap, 1, 1, w - 1, h - 1, 20);
}

void DrawColor32Swatch(const QString& value, TCanvas& canvas, const QRect& rect)
{
    // In the toolkit's terms: the cell is (L, T)-(R, B) without its right and bottom edges,
    // and the swatch sits in the square (L, T)-(S, B) at its left end.
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right() + 1;
    const int b = rect.bottom() + 1;
    // The swatch square is as wide as the cell is high. For a cell at (0, 0) that is 100 wide and
    // 18 high: r = 100, b = 18, s = 18, so the swatch is 15 x 15 at (1, 1) and the text starts at
    // x = 19.
    const int s = l + (b - t);
    try {
        // Clears the square first, so a swatch too small to draw still leaves no old pixels
        // behind.
        canvas.FillRect(QRect(QPoint(l, t), QPoint(s - 1, b - 1)));
        TBitmap32 swatch(s - l - 3, b - t - 3);
        PaintColor32Swatch(swatch, Color32Manager().StringToColor32(value), Color32(canvas.BrushColor()));
        // Nothing is drawn when the swatch has no pixels.
        if (!swatch.Empty())
            canvas.Painter().drawImage(QPoint(l + 1, t + 1), swatch.AsQImage());
        canvas.TextRect(QRect(QPoint(s, t), QPoint(r - 1, b - 1)), s + 1, t + 1, value);
    } catch (const Exception& e) {
        // Drawing errors are shown in a message box rather than propagated out of the inspector's
        // paint.
        ShowMessage(e.Message());
    } catch (const std::exception& e) {
        ShowMessage(QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------------------------------------
// TELColor32PropEditor

TColor32 TELColor32PropEditor::Color32Value() const { return GetVariantValue().toUInt(); }

void TELColor32PropEditor::SetColor32Value(TColor32 value) { SetVariantValue(QVariant::fromValue(value)); }

QString TELColor32PropEditor::GetValue() { return Color32Manager().Color32ToString(Color32Value()); }

// Unreadable text stores UnreadableColor instead of raising.
void TELColor32PropEditor::SetValue(const QString& text) { SetColor32Value(Color32Manager().StringToColor32(text)); }

// The attributes do not include the base class's own.
TELPropAttrs TELColor32PropEditor::GetAttrs() { return praValueList | praDialog | praMultiSelect | praOwnerDrawValues; }

void TELColor32PropEditor::GetValues(QStringList& values)
{
    const TELColor32Manager& manager = Color32Manager();
    for (int i = 0; i < manager.Count(); ++i)
        values.append(manager.Items(i).Name);
}

void TELColor32PropEditor::Edit()
{
    TColor32EditorForm& form = Color32EditorForm();
    // The window shows the property's colour before it is linked to this editor and shown.
    form.SetColor(Color32Value());
    form.ExecuteFor(this, GetObject(), -1, PropName());
}

int TELColor32PropEditor::ListMeasureWidth(const QString&, TCanvas& canvas, int width)
{
    // Room for the swatch, which is as wide as the row is high.
    return width + canvas.TextHeight(QStringLiteral("Wg"));
}

int TELColor32PropEditor::ListMeasureHeight(const QString&, TCanvas& canvas, int)
{
    return canvas.TextHeight(QStringLiteral("Wg")) + 2;
}

void TELColor32PropEditor::ListDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool)
{
    DrawColor32Swatch(value, canvas, rect);
}

void TELColor32PropEditor::ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected)
{
    // An empty value falls back to the integer editor's plain drawing; any other value is drawn
    // with its swatch.
    if (value.isEmpty())
        TELIntegerPropEditor::ListDrawValue(value, canvas, rect, selected);
    else
        ListDrawValue(value, canvas, rect, true);
}

void RegisterColor32PropertyEditor()
{
    // A function-local flag makes repeated calls register the editor only once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    AddInspectorEditor<TELColor32PropEditor>(QStringLiteral("TColor32"), nullptr, QString());
}
