#include "document/XSkinXLabelFonts.h"

#include <algorithm>

namespace {
std::array<TFontsRec, MaxLabelFonts>& Table()
{
    static std::array<TFontsRec, MaxLabelFonts> table;
    return table;
}

bool& DefaultsRegistered()
{
    static bool registered = false;
    return registered;
}

void EnsureDefaults()
{
    if (!DefaultsRegistered())
        RegisterDefaultLabelFonts();
}

void RegisterLabelFontRaw(const QString& name, std::span<const int> sizes, const QString& faceName,
                          std::span<const int> drawSizes)
{
    if (name.isEmpty())
        return;
    auto& table = Table();
    for (const TFontsRec& rec : table)
        if (rec.Name.compare(name, Qt::CaseInsensitive) == 0)
            return;
    for (TFontsRec& rec : table) {
        if (!rec.Name.isEmpty())
            continue;
        rec.Name = name;
        rec.FaceName = faceName;
        rec.SizeCount = int(std::min({sizes.size(), drawSizes.size(), size_t(MaxLabelFontSizes)}));
        std::copy_n(sizes.begin(), rec.SizeCount, rec.Sizes.begin());
        std::copy_n(drawSizes.begin(), rec.SizeCount, rec.DrawSizes.begin());
        return;
    }
}

const TFontsRec* FindFont(const QString& name)
{
    const int index = IndexOfLabelFont(name);
    return index >= 0 ? &Table()[size_t(index)] : nullptr;
}
}

const std::array<TFontsRec, MaxLabelFonts>& LabelFonts()
{
    EnsureDefaults();
    return Table();
}

void RegisterLabelFont(const QString& name, std::span<const int> sizes, const QString& faceName,
                       std::span<const int> drawSizes)
{
    EnsureDefaults();
    RegisterLabelFontRaw(name, sizes, faceName, drawSizes);
}

void RegisterDefaultLabelFonts()
{
    if (DefaultsRegistered())
        return;
    DefaultsRegistered() = true;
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
        RegisterLabelFontRaw(name, std::span(d.Sizes.begin(), d.Sizes.size()), name,
                             std::span(d.DrawSizes.begin(), d.DrawSizes.size()));
    }
}

int IndexOfLabelFont(const QString& name)
{
    EnsureDefaults();
    int found = -1;
    const auto& table = Table();
    for (size_t i = 0; i < table.size(); ++i)
        if (!table[i].Name.isEmpty() && table[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            found = int(i);
    return found;
}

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
    int result = size;
    for (int i = 0; i < font->SizeCount; ++i)
        if (font->Sizes[size_t(i)] < size)
            result = font->DrawSizes[size_t(i)];
    return result;
}
