/*
 * Keeps ten label-font slots, built on first use with seven default fonts, and answers which sizes
 * a font offers and which face and size draw it. MakeFont clips each record's two lists to a
 * common count. FindFont turns a name into its record through IndexOfLabelFont. The size queries
 * walk Sizes and DrawSizes side by side, entry i of one matching entry i of the other.
 */
#include "document/XSkinXLabelFonts.h"

#include "document/SlotTables.h"

#include <algorithm>

namespace {
// A slot is used when Name is non-empty; duplicates are names equal without regard to case.
struct TFontTraits {
    static bool Used(const TFontsRec& rec) { return !rec.Name.isEmpty(); }
    static bool SameKey(const TFontsRec& a, const TFontsRec& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0; }
};
using TFontTable = TSlotTable<TFontsRec, MaxLabelFonts, TFontTraits>;

TFontsRec MakeFont(const QString& name, std::span<const int> sizes, const QString& faceName, std::span<const int> drawSizes)
{
    TFontsRec rec;
    rec.Name = name;
    rec.FaceName = faceName;
    // SizeCount is the shortest of the two lists and 11. For example, four sizes with three draw
    // sizes keep three pairs, and the unused array entries stay 0.
    rec.SizeCount = int(std::min({sizes.size(), drawSizes.size(), size_t(MaxLabelFontSizes)}));
    std::copy_n(sizes.begin(), rec.SizeCount, rec.Sizes.begin());
    std::copy_n(drawSizes.begin(), rec.SizeCount, rec.DrawSizes.begin());
    return rec;
}

void FillDefaults(TFontTable& table)
{
    struct TDefault {
        const char* Name;
        std::initializer_list<int> Sizes;
        std::initializer_list<int> DrawSizes;
    };
    // Name and face are the same text: the phone's font names are the faces substituted on the PC.
    static const TDefault defaults[] = {
        {"SwissA", {10, 13, 16, 19}, {8, 10, 13, 16}},
        {"Courier", {8}, {8}},
        {"Symbol", {11, 16}, {11, 16}},
        {"Calc", {13, 18, 35}, {13, 18, 35}},
        {"Eikon", {15}, {15}},
        {"Calcinv", {14}, {14}},
        {"Digital", {35}, {28}},
    };
    for (const TDefault& d : defaults) {
        const QString name = QString::fromLatin1(d.Name);
        table.Add(MakeFont(name, std::span(d.Sizes.begin(), d.Sizes.size()), name,
                           std::span(d.DrawSizes.begin(), d.DrawSizes.size())));
    }
}

TFontTable& Table()
{
    static TFontTable table(FillDefaults);
    return table;
}

// Null for a name that no used slot has.
const TFontsRec* FindFont(const QString& name)
{
    const int index = IndexOfLabelFont(name);
    return index >= 0 ? &Table().Slots()[size_t(index)] : nullptr;
}
}

const std::array<TFontsRec, MaxLabelFonts>& LabelFonts() { return Table().Slots(); }

void RegisterLabelFont(const QString& name, std::span<const int> sizes, const QString& faceName,
                       std::span<const int> drawSizes)
{
    if (!name.isEmpty())
        Table().Add(MakeFont(name, sizes, faceName, drawSizes));
}

// Only forces Table, whose first construction registers the seven defaults.
void RegisterDefaultLabelFonts() { Table().Slots(); }

int IndexOfLabelFont(const QString& name)
{
    return Table().LastIndexWhere([&](const TFontsRec& rec) { return rec.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// For SwissA (sizes 10, 13, 16, 19), 13 gives 13 and 14 gives 10. A font with no sizes hands the
// size back unchanged.
int ValidLabelFontSize(const QString& name, int size)
{
    const TFontsRec* font = FindFont(name);
    if (!font)
        return -1;
    for (int i = 0; i < font->SizeCount; ++i)
        if (font->Sizes[size_t(i)] == size)
            return size;
    return font->SizeCount > 0 ? font->Sizes[0] : size;
}

QString GetLabelFontFaceName(const QString& name)
{
    const TFontsRec* font = FindFont(name);
    return font ? font->FaceName : name;
}

int GetLabelFontDrawSize(const QString& name, int size)
{
    const TFontsRec* font = FindFont(name);
    if (!font)
        return size;
    for (int i = 0; i < font->SizeCount; ++i)
        if (font->Sizes[size_t(i)] == size)
            return font->DrawSizes[size_t(i)];
    // The second loop keeps the draw size of the last listed size below the request, in list
    // order. For SwissA at 14, 10 gives 8, then 13 gives 10; 16 and 19 are not below, so the
    // result is 10. SwissA at 9 has nothing below and stays 9.
    int result = size;
    for (int i = 0; i < font->SizeCount; ++i)
        if (font->Sizes[size_t(i)] < size)
            result = font->DrawSizes[size_t(i)];
    return result;
}
