/*
 * Stores colours in the in-memory INI as text and keeps the file name current before each load or
 * save, so the toolkit's INI always knows the file it last read or wrote.
 */
#include "kernel/MBaseSuperMemINI.h"

#include "platform/core/Convert.h"

QString ColorToIniString(TColor color)
{
    // The unsigned cast makes all 32 bits appear in the eight digits, so the text converts back to
    // the same colour value.
    return QStringLiteral("$") + IntToHex(uint32_t(color), 8);
}

TColor IniStringToColor(const QString& text)
{
    return StringToColor(text);
}

void TSuperMemINI::LoadFromFile(const QString& fileName)
{
    SetFileName(fileName);
    // The whole file is read before the content is replaced, so a read error keeps it.
    TMemIniFile::LoadFromFile(fileName);
}

void TSuperMemINI::SaveToFile(const QString& fileName)
{
    SetFileName(fileName);
    TMemIniFile::SaveToFile(fileName);
}

TColor TSuperMemINI::ReadColor(const QString& section, const QString& ident, TColor defaultColor) const
{
    // The default goes through the same text form as a stored value, so a missing key and a
    // present one both come back through IniStringToColor.
    return IniStringToColor(ReadString(section, ident, ColorToIniString(defaultColor)));
}

void TSuperMemINI::WriteColor(const QString& section, const QString& ident, TColor value)
{
    WriteString(section, ident, ColorToIniString(value));
}
