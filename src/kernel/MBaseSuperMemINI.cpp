#include "kernel/MBaseSuperMemINI.h"

#include "platform/core/Convert.h"

#include <QFileInfo>

QString ColorToIniString(TColor color)
{
    return QStringLiteral("$") + IntToHex(uint32_t(color), 8);
}

TColor IniStringToColor(const QString& text)
{
    return StringToColor(text);
}

void TSuperMemINI::LoadFromFile(const QString& fileName)
{
    SetFileName(fileName);
    if (!QFileInfo(fileName).isFile()) {
        Clear();
        return;
    }
    // Read into a fresh INI first: a file that fails to load leaves the settings whole.
    TSuperMemINI fresh;
    fresh.TMemIniFile::LoadFromFile(fileName);
    FSections = std::move(fresh.FSections);
}

void TSuperMemINI::SaveToFile(const QString& fileName)
{
    SetFileName(fileName);
    TMemIniFile::SaveToFile(fileName);
}

TColor TSuperMemINI::ReadColor(const QString& section, const QString& ident, TColor defaultColor) const
{
    return IniStringToColor(ReadString(section, ident, ColorToIniString(defaultColor)));
}

void TSuperMemINI::WriteColor(const QString& section, const QString& ident, TColor value)
{
    WriteString(section, ident, ColorToIniString(value));
}
