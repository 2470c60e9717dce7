#pragma once
// The in-memory INI every setting passes through, with one fixed text form for colours.

#include "platform/core/Colors.h"
#include "platform/core/IniFiles.h"

#include <QString>

/** "$" and eight upper-case hexadecimal digits of the 32-bit value, so system colours keep
 *  their high byte (clBtnFace is "$FF00000F", black "$00000000"). */
QString ColorToIniString(TColor color);
/** A colour identifier ("clRed", any case) or an integer text (decimal or "$" hex); any
 *  other text raises the conversion error "'<text>' is not a valid integer value". */
TColor IniStringToColor(const QString& text);

/** The toolkit's in-memory INI with a reload from a named file and colour keys. */
class TSuperMemINI : public TMemIniFile {
public:
    TSuperMemINI() = default;
    TSuperMemINI(const TSuperMemINI&) = delete;
    TSuperMemINI& operator=(const TSuperMemINI&) = delete;

    /** Makes fileName the INI's file name and replaces the whole content with the file's;
     *  a missing file leaves the INI empty. A file that cannot be read raises and leaves
     *  the content as it was. */
    void LoadFromFile(const QString& fileName);
    /** Makes fileName the INI's file name (without reloading) and writes the whole content. */
    void SaveToFile(const QString& fileName);

    /** The key's colour; a missing key gives defaultColor. Malformed text raises. */
    TColor ReadColor(const QString& section, const QString& ident, TColor defaultColor) const;
    void WriteColor(const QString& section, const QString& ident, TColor value);
};
