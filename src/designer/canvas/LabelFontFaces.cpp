#include "designer/canvas/LabelFontFaces.h"

#include "document/XSkinXLabelFonts.h"

#include <algorithm>

namespace {

struct TInstalledFace {
    QString Name;
    int Stretch = 100;
};

TInstalledFace InstalledFaceOf(const QString& faceName)
{
    struct TFace {
        const char* Phone;
        const char* Installed;
        int Stretch;
    };
    // The phone's sans faces become DejaVu, its calculator and clock digits seven-segment
    // faces. The phone's Swiss face is narrow: at DejaVu's full width the texts laid out for
    // the phone run past their labels.
    static const TFace faces[] = {
        {"SwissA", "DejaVu Sans", 87},
        {"Courier", "DejaVu Sans Mono", 100},
        {"Symbol", "DejaVu Sans", 100},
        {"Calc", "DSEG7 Classic", 100},
        {"Eikon", "DejaVu Sans", 100},
        {"Calcinv", "DSEG7 Modern", 100},
        {"Digital", "DSEG7 Classic", 100},
    };
    for (const TFace& face : faces)
        if (faceName.compare(QLatin1String(face.Phone), Qt::CaseInsensitive) == 0)
            return {QString::fromLatin1(face.Installed), face.Stretch};
    return {faceName};
}

} // namespace

QString InstalledLabelFace(const QString& faceName)
{
    return InstalledFaceOf(faceName).Name;
}

TFont32 LabelFont32(const QString& fontName, int fontSize, bool bold)
{
    TFont32 font;
    const TInstalledFace face = InstalledFaceOf(GetLabelFontFaceName(fontName));
    font.Name = face.Name;
    font.Stretch = face.Stretch;
    // A font the table does not know keeps the size a file gave it; glyphs of thousands of
    // points would claim gigabytes for a label a few hundred pixels high.
    font.Size = std::clamp(GetLabelFontDrawSize(fontName, fontSize), 1, MaxLabelDrawSize);
    font.Bold = bold;
    return font;
}
