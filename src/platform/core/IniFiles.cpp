#include "platform/core/IniFiles.h"

#include "platform/core/Convert.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"

#include <QFileInfo>

#include <utility>

namespace {
// INI files are small text files; anything larger is not one of ours.
constexpr qint64 kMaxIniFileBytes = qint64(64) << 20;

// The toolkit's Trim: every character up to the blank counts, nothing beyond (a no-break
// space, byte $A0, is text).
QString ToolkitTrim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

/** The name as the hash indexes find it: each character case-folded as the comparison without
 *  regard to case folds it (a surrogate pair as one character, a lone surrogate as itself). */
QString FoldedName(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < n && name[i + 1].isLowSurrogate()) {
            folded += QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1])));
            ++i;
        } else {
            folded += QChar(char16_t(QChar::toCaseFolded(char32_t(c.unicode()))));
        }
    }
    return folded;
}

QStringList SplitLines(const QString& text)
{
    // CR LF, LF alone and CR alone all end a line, as the toolkit's string lists take them.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}
}

// The line a key is written as: "key=value", or a kept line without "=" as it was.
QString TMemIniFile::LineOf(const Key& key) { return key.PlainLine ? key.Name : key.Name + QLatin1Char('=') + key.Value; }

TMemIniFile::TMemIniFile(const QString& fileName)
    : FFileName(fileName)
{
    LoadFromFile(fileName);
}

const TMemIniFile::Key* TMemIniFile::Section::FindKey(const QString& ident) const
{
    const auto it = KeyIndex.constFind(FoldedName(ident));
    return it == KeyIndex.cend() ? nullptr : &Keys[*it];
}

TMemIniFile::Key* TMemIniFile::Section::FindKey(const QString& ident)
{
    return const_cast<Key*>(std::as_const(*this).FindKey(ident));
}

void TMemIniFile::Section::IndexKey(size_t at)
{
    // A later key of a name already there keeps its place but is never the one found.
    if (Keys[at].PlainLine)
        return;
    const QString folded = FoldedName(Keys[at].Name);
    if (!KeyIndex.contains(folded))
        KeyIndex.insert(folded, at);
}

void TMemIniFile::Section::AddKey(Key key)
{
    Keys.push_back(std::move(key));
    IndexKey(Keys.size() - 1);
}

void TMemIniFile::Section::IndexKeys()
{
    KeyIndex.clear();
    for (size_t i = 0; i < Keys.size(); ++i)
        IndexKey(i);
}

const TMemIniFile::Section* TMemIniFile::FindSection(const QString& name) const
{
    const auto it = FSectionIndex.constFind(FoldedName(name));
    return it == FSectionIndex.cend() ? nullptr : &FSections[*it];
}

TMemIniFile::Section* TMemIniFile::FindSection(const QString& name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

TMemIniFile::Section& TMemIniFile::AddSection(const QString& name)
{
    FSectionIndex.insert(FoldedName(name), FSections.size());
    FSections.push_back(Section{name, {}, {}});
    return FSections.back();
}

void TMemIniFile::IndexSections()
{
    FSectionIndex.clear();
    for (size_t i = 0; i < FSections.size(); ++i)
        FSectionIndex.insert(FoldedName(FSections[i].Name), i);
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& fallback) const
{
    if (const Section* s = FindSection(section))
        if (const Key* key = s->FindKey(ident))
            return key->Value;
    return fallback;
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    Section* s = FindSection(section);
    if (!s)
        s = &AddSection(section);
    // As the toolkit does, a rewritten key takes the letter case of the new write.
    if (Key* key = s->FindKey(ident)) {
        key->Name = ident;
        key->Value = value;
    } else {
        s->AddKey(Key{ident, value});
    }
}

int TMemIniFile::ReadInteger(const QString& section, const QString& ident, int fallback) const
{
    return StrToIntDef(ReadString(section, ident, QString()), fallback);
}

void TMemIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool fallback) const
{
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    // The toolkit answers from the section's keys: a section without keys does not exist.
    return !ReadSection(section).isEmpty();
}

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const
{
    const Section* s = FindSection(section);
    return s && s->FindKey(ident);
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& section : FSections)
        names.append(section.Name);
    return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList names;
    if (const Section* s = FindSection(section))
        for (const Key& key : s->Keys)
            if (!key.PlainLine)
                names.append(key.Name);
    return names;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const Section* s = FindSection(section))
        for (const Key& key : s->Keys)
            lines.append(LineOf(key));
    return lines;
}

void TMemIniFile::EraseSection(const QString& section)
{
    const Section* s = FindSection(section);
    if (!s)
        return;
    FSections.erase(FSections.begin() + (s - FSections.data()));
    IndexSections();
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    const Key* key = s->FindKey(ident);
    if (!key)
        return;
    s->Keys.erase(s->Keys.begin() + (key - s->Keys.data()));
    s->IndexKeys();
}

void TMemIniFile::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
}

QStringList TMemIniFile::GetStrings() const
{
    QStringList lines;
    for (const Section& section : FSections) {
        lines.append(QLatin1Char('[') + section.Name + QLatin1Char(']'));
        for (const Key& key : section.Keys)
            lines.append(LineOf(key));
        lines.append(QString());
    }
    return lines;
}

void TMemIniFile::SetStrings(const QStringList& lines)
{
    // Parsed into a fresh list first, so the content changes only as a whole.
    std::vector<Section> sections;
    QHash<QString, size_t> index;
    Section* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = ToolkitTrim(raw);
        if (line.isEmpty() || line.front() == QLatin1Char(';'))
            continue;
        if (line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']')) {
            const QString name = ToolkitTrim(line.mid(1, line.size() - 2));
            // A section that appears again continues the first one of that name.
            const QString folded = FoldedName(name);
            size_t at = index.value(folded, sections.size());
            if (at == sections.size()) {
                index.insert(folded, at);
                sections.push_back(Section{name, {}, {}});
            }
            current = &sections[at];
            continue;
        }
        // Lines before the first section belong to none and are dropped, as the toolkit does.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->AddKey(Key{line, QString(), true});
        else
            current->AddKey(Key{ToolkitTrim(line.left(eq)), ToolkitTrim(line.mid(eq + 1))});
    }
    FSections = std::move(sections);
    FSectionIndex = std::move(index);
}

QString TMemIniFile::Text() const
{
    QString text;
    for (const QString& line : GetStrings())
        text += line + QLatin1String("\r\n");
    return text;
}

void TMemIniFile::SetText(const QString& text) { SetStrings(SplitLines(text)); }

void TMemIniFile::LoadFromFile(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        Clear();
        return;
    }
    SetText(FromAnsi(ReadWholeFile(fileName, kMaxIniFileBytes)));
}

void TMemIniFile::SaveToFile(const QString& fileName) const { WriteFileAtomically(fileName, ToAnsi(Text())); }

void TMemIniFile::UpdateFile() const { SaveToFile(FFileName); }

TIniFile::TIniFile(const QString& fileName)
    : TMemIniFile(fileName)
{
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TMemIniFile::WriteString(section, ident, value);
    UpdateFile();
}

void TIniFile::EraseSection(const QString& section)
{
    TMemIniFile::EraseSection(section);
    UpdateFile();
}

void TIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TMemIniFile::DeleteKey(section, ident);
    UpdateFile();
}
