#pragma once
// The inspector's editor of 32-bit colours with alpha (type TColor32), for any class and
// property: the value is shown and typed as a colour name or as "$" and eight hexadecimal
// digits, the drop-down lists the named colours each with a swatch over a checkerboard, and
// the "..." button opens the colour window (ExtraTColor32EditorForm.h).

#include "platform/gfx/Color32.h"
#include "platform/widgets/PropertyEditors.h"

#include <QString>
#include <vector>

class TBitmap32;

/** One named colour. */
struct TELColor32Rec {
    QString Name;
    TColor32 Value = 0;
};

/** The named colours, in registration order. */
class TELColor32Manager {
public:
    /** Longest name kept; longer ones are cut. */
    static constexpr int MaxNameLength = 31;

    int Count() const { return int(FItems.size()); }
    /** Raises "List index out of bounds (%d)" for a bad index. */
    const TELColor32Rec& Items(int index) const;

    /** Appends an entry and answers its index; raises "Could not allocate memory for color
     *  registration!" when it cannot be stored. */
    int RegisterColor(const QString& name, TColor32 value);
    /** The 22 default names, "clBlack32" first. */
    void RegisterDefaultColors();
    /** The value of the first entry named exactly name (letter case counts); opaque black when
     *  none is. */
    TColor32 FindColorByName(const QString& name) const;
    /** A trimmed text without its leading "$": empty is opaque black, "cl..." a name, anything
     *  else hexadecimal digits (more than eight push the first ones out); a text that is none
     *  of these is opaque black. */
    TColor32 StringToColor32(const QString& text) const;
    /** The first entry's name with exactly that value, else "$" and eight upper-case digits. */
    QString Color32ToString(TColor32 value) const;

private:
    std::vector<TELColor32Rec> FItems;
};

/** The one list of named colours, holding the default names from its first use. */
TELColor32Manager& Color32Manager();

/** "$" and eight upper-case hexadecimal digits. */
QString Color32HexText(TColor32 value);

/** A TColor32 property: its name or hexadecimal text, the named colours with their swatches,
 *  and the colour window. */
class TELColor32PropEditor : public TELIntegerPropEditor {
public:
    QString GetValue() override;
    /** Stores StringToColor32 (text) on every inspected object. */
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
    /** Opens the colour window on the current value. */
    void Edit() override;
    int ListMeasureWidth(const QString& value, TCanvas& canvas, int width) override;
    int ListMeasureHeight(const QString& value, TCanvas& canvas, int height) override;
    void ListDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected) override;
    void ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected) override;

    /** The value of the first inspected object. */
    TColor32 Color32Value() const;
    /** Stores the value on every inspected object and tells the inspector. */
    void SetColor32Value(TColor32 value);
};

/** The swatch's picture, of the bitmap's size: in background when the bitmap is 8 pixels wide
 *  or high or less, else an opaque colour plain and a translucent one blended over a
 *  checkerboard of 3-pixel black and white cells; then a dark frame and a raised edge. */
void PaintColor32Swatch(TBitmap32& bitmap, TColor32 color, TColor32 background);
/** The swatch of a colour text in a list row or value cell, and the text beside it. */
void DrawColor32Swatch(const QString& value, TCanvas& canvas, const QRect& rect);

/** Registers TELColor32PropEditor for every TColor32 property; calling it again changes
 *  nothing. */
void RegisterColor32PropertyEditor();
