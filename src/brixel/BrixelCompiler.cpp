/*
 * Compiles a skin from its text sources. The index source comes first: it gives the skin's title,
 * texts and menu colours, and the ordered lists of page and popup sources that Run then compiles
 * one by one. CompileSource drives every source: it parses each line and sends a skin keyword to a
 * per-source callback, while an object keyword becomes a TKvnObject, with arguments converted by
 * ConvertArgs and ConvertArg. A check never stops the run; it adds a problem at the shared FFile
 * and FLine, so that position must be set before the check. Each bitmap file is decoded once and
 * handed to the packers, and Finish collects their results at the end of Run.
 */
#include "brixel/BrixelCompiler.h"

#include "brixel/BrixelBmp.h"
#include "brixel/KvnBitmapPackers.h"
#include "platform/core/InputText.h"
#include "brixel/BrixelSourceLine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/UsableProcessors.h"
#include "platform/core/Win1252.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {
using enum TKvnArgType;

// Every keyword has one home kind. Object keywords count as skPage, and their definition's
// InPopups decides whether a popup source may use them as well.
enum class TSourceKind { skIndex, skPage, skPopUp };
enum class TSkinKey { kTitle, kAuthor, kComment, kUiColors, kPage, kPopUp, kFullScreen, kLocation, kBehaviour };

// TITLE, AUTHOR and COMMENT.
constexpr TKvnArgDef kSkinTextArgs[] = {{"value", atText, 0, BrixelMaxTextLength}};
// UICOLORS takes up to six colours; with MinArgs 1 in kSkinKeys, a line may give any one to six of
// them.
constexpr TKvnArgDef kColourArgs[] = {{"colour", atColour}, {"colour", atColour}, {"colour", atColour},
                                      {"colour", atColour}, {"colour", atColour}, {"colour", atColour}};
constexpr TKvnArgDef kPageArgs[] = {{"number", atInt}, {"FILENAME", atText}, {"NAME", atText}};
constexpr TKvnArgDef kPopUpArgs[] = {{"number", atInt}, {"FILENAME", atText}, {"second text", atText}};
// SCREENTYPE is a code, so ConvertArg keeps it within 0 to 2; atInt arguments such as the LOCATION
// ones get no range check.
constexpr TKvnArgDef kFullScreenArgs[] = {{"SCREENTYPE", atCode, 0, 2}};
constexpr TKvnArgDef kLocationArgs[] = {{"Left", atInt}, {"Top", atInt}, {"Width", atInt}, {"Height", atInt}};
constexpr TKvnArgDef kBehaviourArgs[] = {{"CLOSE_ANYCOMMAND", atCode, 0, 1}, {"CLOSE_FOCUSLOST", atCode, 0, 1},
                                         {"CLOSE_OTHERPOPUPS", atCode, 0, 1}, {"CLOSE_INDICATOR", atCode, 0, 1}};

struct TSkinKeyDef {
    const char* Keyword;
    TSkinKey Key;
    TSourceKind Source;
    std::span<const TKvnArgDef> Args;
    size_t MinArgs;  // fewer than Args.size() only for UICOLORS (the colours that are set)
    bool Single;     // at most one line per source
};

// Keywords the compiler handles itself; any other keyword is looked up as an object through
// FindKvnObjectDef. Source says which kind of source may hold the line.
constexpr TSkinKeyDef kSkinKeys[] = {
    {"TITLE", TSkinKey::kTitle, TSourceKind::skIndex, kSkinTextArgs, 1, true},
    {"AUTHOR", TSkinKey::kAuthor, TSourceKind::skIndex, kSkinTextArgs, 1, true},
    {"COMMENT", TSkinKey::kComment, TSourceKind::skIndex, kSkinTextArgs, 1, true},
    {"UICOLORS", TSkinKey::kUiColors, TSourceKind::skIndex, kColourArgs, 1, true},
    {"PAGE", TSkinKey::kPage, TSourceKind::skIndex, kPageArgs, 3, false},
    {"POPUP", TSkinKey::kPopUp, TSourceKind::skIndex, kPopUpArgs, 3, false},
    {"FULLSCREEN", TSkinKey::kFullScreen, TSourceKind::skPage, kFullScreenArgs, 1, true},
    {"LOCATION", TSkinKey::kLocation, TSourceKind::skPopUp, kLocationArgs, 4, true},
    {"POPUP_BEHAVIOUR", TSkinKey::kBehaviour, TSourceKind::skPopUp, kBehaviourArgs, 4, true},
};

// Exact match, but ParseSourceLine upper-cases the keyword first, so "title" in a source finds
// TITLE.
const TSkinKeyDef* FindSkinKey(const QString& keyword)
{
    for (const TSkinKeyDef& def : kSkinKeys)
        if (keyword == QLatin1String(def.Keyword))
            return &def;
    return nullptr;
}

QString Latin(const char* text) { return QLatin1String(text); }

/** The command code that starts an application; its argument is the application's UID. */
constexpr int StartApplicationCommand = 102;

// Example: "1A2b" passes with 1 and 8, "0x1F" fails on the x, and "" fails whenever minCount is at
// least 1.
bool IsHexDigits(const QString& text, qsizetype minCount, qsizetype maxCount)
{
    if (text.size() < minCount || text.size() > maxCount)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

/** TITLE and FILENAME name files of the build; the designer never puts a blank in them and
 *  the batch line would split at one. */
bool CanNameFile(const QString& name) { return IsSafePathComponent(name) && !name.contains(u' '); }

// One PAGE or POPUP line of the index. Line is that index line, so a missing source is reported
// there. NAME holds the third argument, which CompilePage copies into the page.
struct TSourceEntry {
    int Line = 0;
    QString FILENAME;
    QString NAME;
};

// Holds the state of one compilation: the current position, the result, the source lists the index
// produces and the bitmap caches.
class TSkinSourceCompiler {
public:
    // FFolder is derived from FIndexPath, which works because FIndexPath is declared, and so
    // initialised, before it.
    explicit TSkinSourceCompiler(const QString& indexFile)
        : FIndexFile(ExtractFileName(NormalizeSeparators(indexFile))), FIndexPath(NormalizeSeparators(indexFile)), FFolder(ExtractFilePath(FIndexPath)) {}

    TBrixelResult Run();

private:
    using TKeyHandler = std::function<void(TSkinKey, std::vector<TKvnValue>&)>;
    using TObjectHandler = std::function<void(TKvnObject&&)>;

    // Uses the current FFile and FLine, so callers set those first; an FLine of 0 makes it a
    // whole-file problem.
    void Problem(const QString& message) { FResult.Problems.push_back({FFile, FLine, message}); }
    bool LoadLines(const QString& path, std::vector<QString>& lines);
    /** Reads one source; seen receives every keyword that stands in its right source, valid or not. */
    bool CompileSource(TSourceKind kind, const QString& path, const TKeyHandler& onKey,
                       const TObjectHandler& onObject, std::set<QString>& seen);
    bool ConvertArgs(const QString& keyword, std::span<const TKvnArgDef> defs, size_t minArgs,
                     const TSourceLine& line, std::vector<TKvnValue>& values);
    std::optional<TKvnValue> ConvertArg(const QString& keyword, const TKvnArgDef& def, const TSourceArg& arg);
    std::optional<uint32_t> Bitmap(const QString& keyword, const TKvnArgDef& def, const QString& pathText);
    void CheckApplicationUID(const QString& keyword, const TKvnObject& object);
    void CompileIndex();
    void CompilePage(const TSourceEntry& entry);
    void CompilePopUp(const TSourceEntry& entry);
    QString SourcePath(const TSourceEntry& entry, const char* keyword);

    QString FIndexFile;  // its name without folder, for the messages
    QString FIndexPath;
    QString FFolder;     // the index source's folder with its separator, or empty for the current one
    // FIndexFile while the index is read or a listed source cannot be found, otherwise the entry's
    // FILENAME.
    QString FFile;
    // 1-based line, or 0 outside a source's lines, so that checks made after a source ends report
    // against the whole file.
    int FLine = 0;
    TBrixelResult FResult;
    // Filled in order from the index's PAGE and POPUP lines; Run compiles them after the index.
    std::vector<TSourceEntry> FPages, FPopUps;
    /** Bitmap files already read, by path: their index, or the problem they gave. */
    QHash<QString, uint32_t> FBitmapIndex;
    // Keyed, like FBitmapIndex, by the path FindFileIgnoringCase returned, so a broken file named
    // twice is read once and gives the same reason both times.
    QHash<QString, QString> FBitmapFailure;
    /** Where each bitmap of the table was first named, and the start of a problem about it. */
    struct TBitmapUse {
        QString File;
        int Line;
        QString Problem;
    };
    // Pushed right after each successful Add; Run looks entries up by the packers' failure index,
    // so each Add must be matched by exactly one push here.
    std::vector<TBitmapUse> FBitmapUses;
    // The calling thread reads and decodes; the others pack.
    TKvnBitmapPackers FPackers{std::max(UsableProcessors() - 1, 0)};
};

// A read failure, including a file over BrixelMaxSourceBytes, becomes a whole-file problem and
// false.
bool TSkinSourceCompiler::LoadLines(const QString& path, std::vector<QString>& lines)
{
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(path, BrixelMaxSourceBytes);
    } catch (const Exception& e) {
        Problem(e.Message());
        return false;
    }
    // Lines end with CR LF; a lone LF is taken as well.
    const QString text = FromAnsi(bytes);
    // Example: "A\r\nB\r\n" splits into "A\r", "B\r" and "", which become "A" and "B" after the
    // chop and the pop below.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
    }
    // A final line break leaves an empty last piece that is no line; an empty file thus yields no
    // lines.
    if (!lines.empty() && lines.back().isEmpty())
        lines.pop_back();
    return true;
}

// A bad line is reported and skipped, so one source can give many problems. The result is false
// only when the file cannot be read.
bool TSkinSourceCompiler::CompileSource(TSourceKind kind, const QString& path, const TKeyHandler& onKey,
                                        const TObjectHandler& onObject, std::set<QString>& seen)
{
    std::vector<QString> lines;
    // Reset before loading so that a read failure is reported against the whole file.
    FLine = 0;
    if (!LoadLines(path, lines))
        return false;
    // First line of each single keyword in this source, for the duplicate message; it is fresh for
    // every source, so each page may have its own FULLSCREEN.
    std::map<QString, int> firstLine;
    for (size_t n = 0; n < lines.size(); ++n) {
        FLine = int(n + 1);
        if (IsSkippedSourceLine(lines[n]))
            continue;
        TSourceLine line;
        if (const auto problem = ParseSourceLine(lines[n], line)) {
            Problem(*problem);
            continue;
        }
        const QString& keyword = line.Keyword;
        const TSkinKeyDef* key = FindSkinKey(keyword);
        // When a keyword is found among the skin keys, the object table is not consulted.
        const TKvnObjectDef* object = key ? nullptr : FindKvnObjectDef(keyword);
        if (!key && !object) {
            Problem(QStringLiteral("unknown keyword \"%1\"").arg(InputExcerpt(keyword)));
            continue;
        }
        // Object keywords have no home of their own and count as page content.
        const TSourceKind home = key ? key->Source : TSourceKind::skPage;
        if (kind == TSourceKind::skIndex && home != TSourceKind::skIndex) {
            Problem(QStringLiteral("%1 belongs in a page or popup source").arg(keyword));
            continue;
        }
        if (kind != TSourceKind::skIndex && home == TSourceKind::skIndex) {
            Problem(QStringLiteral("%1 belongs in the skin index source").arg(keyword));
            continue;
        }
        // An object may stand in a popup only when its definition has InPopups; a page-only skin
        // keyword such as FULLSCREEN never may.
        if (kind == TSourceKind::skPopUp && (home == TSourceKind::skPage && (!object || !object->InPopups))) {
            Problem(QStringLiteral("%1 is not allowed in a popup source").arg(keyword));
            continue;
        }
        // For example, LOCATION in a page source stops here.
        if (kind == TSourceKind::skPage && home == TSourceKind::skPopUp) {
            Problem(QStringLiteral("%1 is not allowed in a page source").arg(keyword));
            continue;
        }
        // Recorded before the duplicate check and the argument conversion, so the missing-line
        // checks pass even when the only such line was rejected.
        seen.insert(keyword);
        if (key ? key->Single : object->SingleInstance) {
            const auto [it, fresh] = firstLine.emplace(keyword, FLine);
            if (!fresh) {
                Problem(QStringLiteral("duplicate %1 line (the first is line %2)").arg(keyword).arg(it->second));
                continue;
            }
        }
        std::vector<TKvnValue> values;
        // Object lines must give every argument of their definition; skin keywords may give from
        // MinArgs up to all of theirs.
        const bool converted = key ? ConvertArgs(keyword, key->Args, key->MinArgs, line, values)
                                   : ConvertArgs(keyword, object->Args, object->Args.size(), line, values);
        // The failure is already reported, and nothing reaches the callbacks.
        if (!converted)
            continue;
        if (key) {
            onKey(key->Key, values);
        } else {
            TKvnObject made{object->Kind, std::move(values)};
            // Only objects whose arguments were all converted get here, so the check below can
            // index the button's values.
            CheckApplicationUID(keyword, made);
            onObject(std::move(made));
        }
    }
    // Back to 0 so that the caller's checks after this source, such as a missing TITLE, are
    // whole-file problems.
    FLine = 0;
    return true;
}

// A wrong count converts nothing. Otherwise every argument is converted, even after one fails, so
// all bad arguments of a line are reported. Example: UICOLORS with seven arguments gives "UICOLORS
// takes 1 to 6 arguments, found 7".
bool TSkinSourceCompiler::ConvertArgs(const QString& keyword, std::span<const TKvnArgDef> defs, size_t minArgs,
                                      const TSourceLine& line, std::vector<TKvnValue>& values)
{
    const size_t count = line.Args.size();
    if (count < minArgs || count > defs.size()) {
        if (minArgs == defs.size())
            Problem(QStringLiteral("%1 takes %2 arguments, found %3").arg(keyword).arg(defs.size()).arg(count));
        else
            Problem(QStringLiteral("%1 takes %2 to %3 arguments, found %4").arg(keyword).arg(minArgs)
                        .arg(defs.size()).arg(count));
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        if (auto value = ConvertArg(keyword, defs[i], line.Args[i]))
            values.push_back(std::move(*value));
        else
            ok = false;
    }
    return ok;
}

// atInt and atCode want an unquoted number, and the other types a quoted text. Each failure
// reports its own problem and returns no value.
std::optional<TKvnValue> TSkinSourceCompiler::ConvertArg(const QString& keyword, const TKvnArgDef& def,
                                                         const TSourceArg& arg)
{
    const QString name = Latin(def.Name);
    TKvnValue value;
    if (def.Type == atInt || def.Type == atCode) {
        // A quoted "5" is refused even though its text is a number.
        const auto number = arg.Quoted ? std::nullopt : ParseSourceNumber(arg.Text);
        if (!number) {
            Problem(arg.Quoted ? QStringLiteral("%1: %2 must be a whole number, not a quoted text").arg(keyword, name)
                               : QStringLiteral("%1: %2 must be a whole number, found \"%3\"")
                                     .arg(keyword, name, InputExcerpt(arg.Text)));
            return std::nullopt;
        }
        // Only codes are range-checked: FULLSCREEN = 3 gives "must be 0 to 2, found 3".
        if (def.Type == atCode && (*number < def.Min || *number > def.Max)) {
            Problem(QStringLiteral("%1: %2 must be %3 to %4, found %5").arg(keyword, name).arg(def.Min).arg(def.Max)
                        .arg(*number));
            return std::nullopt;
        }
        value.Number = *number;
        return value;
    }
    if (!arg.Quoted) {
        Problem(QStringLiteral("%1: %2 must be a quoted text").arg(keyword, name));
        return std::nullopt;
    }
    switch (def.Type) {
    case atText:
        // A Max of 0 or less sets no limit; a 51-character TITLE fails against
        // BrixelMaxTextLength.
        if (def.Max > 0 && arg.Text.size() > def.Max) {
            Problem(QStringLiteral("%1: %2 is longer than %3 characters (%4)").arg(keyword, name).arg(def.Max)
                        .arg(arg.Text.size()));
            return std::nullopt;
        }
        value.Text = arg.Text;
        return value;
    case atColour:
        // The designer writes every menu colour position once one is set, "" for one that is not.
        if (arg.Text.isEmpty() && keyword == QLatin1String("UICOLORS")) {
            value.Number = KvnNoColour;
            return value;
        }
        if (!IsHexDigits(arg.Text, 6, 6)) {
            Problem(QStringLiteral("%1: %2 \"%3\" is not six hexadecimal digits").arg(keyword, name, InputExcerpt(arg.Text)));
            return std::nullopt;
        }
        // Six hex digits always fit in 24 bits: "FF8000" gives 0xFF8000.
        value.Number = arg.Text.toUInt(nullptr, 16);
        return value;
    case atBitmap:
        // The number stored is the bitmap's index in the packers' table.
        if (const auto index = Bitmap(keyword, def, arg.Text)) {
            value.Number = *index;
            return value;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Resolves the path against the index source's folder, then answers from the index cache, from a
// stored failure, or by reading, decoding and adding the picture to the packers.
std::optional<uint32_t> TSkinSourceCompiler::Bitmap(const QString& keyword, const TKvnArgDef& def,
                                                    const QString& pathText)
{
    const QString name = Latin(def.Name);
    // "Bitmaps\name.bmp": "\" (or "/") separates folders; every part must stay inside the build folder.
    const QStringList parts = NormalizeSeparators(pathText).split(u'/');
    for (const QString& part : parts)
        if (!IsSafePathComponent(part) || part.contains(u':')) {
            Problem(QStringLiteral("%1: %2 \"%3\" is not a path inside the build folder")
                        .arg(keyword, name, InputExcerpt(pathText)));
            return std::nullopt;
        }
    // FFolder ends with its separator or is empty, so joining by concatenation is enough.
    const QString found = FindFileIgnoringCase(FFolder + parts.join(u'/'));
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        Problem(QStringLiteral("%1: %2 bitmap file \"%3\" does not exist").arg(keyword, name, InputExcerpt(pathText)));
        return std::nullopt;
    }
    // A repeat naming returns the first index and adds no FBitmapUses entry, so a packing failure
    // is tied to the first line that named the file.
    if (const auto it = FBitmapIndex.constFind(found); it != FBitmapIndex.constEnd())
        return *it;
    QString failure = FBitmapFailure.value(found);
    if (failure.isEmpty()) {
        try {
            // The read limit is one mebibyte above KvnMaxBitmapBytes; read and decode failures
            // land in the catch below.
            TBrixelBmpImage image = DecodeBrixelBmp(ReadWholeFile(found, KvnMaxBitmapBytes + (qint64(1) << 20)));
            // The name given to the packer comes from the path as written, not from the file
            // found.
            const uint32_t index = FPackers.Add(ExtractFileBaseName(pathText), image.SourceBits, image.Width,
                                                image.Height, std::move(image.Pixels));
            FBitmapUses.push_back({FFile, FLine, QStringLiteral("%1: %2 bitmap file \"%3\": ").arg(keyword, name, InputExcerpt(pathText))});
            FBitmapIndex.insert(found, index);
            return index;
        } catch (const Exception& e) {
            // Stored so that later lines naming this file report the same reason without reading
            // it again.
            failure = e.Message();
            FBitmapFailure.insert(found, failure);
        }
    }
    Problem(QStringLiteral("%1: %2 bitmap file \"%3\": %4").arg(keyword, name, InputExcerpt(pathText), failure));
    return std::nullopt;
}

void TSkinSourceCompiler::CheckApplicationUID(const QString& keyword, const TKvnObject& object)
{
    // Buttons hold X, Y, Command, CommandUID first. The designer's own table gives application
    // UIDs as eight hexadecimal digits, so up to eight are taken.
    if (object.Kind != TKvnObjectKind::okButton && object.Kind != TKvnObjectKind::okButtonMasked)
        return;
    // Only command 102 is checked: "1000ABCD" passes, while "" and "1000ABCDE" fail. Other
    // commands and other object kinds pass unchecked.
    if (object.Values[2].Number == StartApplicationCommand && !IsHexDigits(object.Values[3].Text, 1, 8))
        Problem(QStringLiteral("%1: CommandUID \"%2\" is not an application UID (1 to 8 hexadecimal digits)")
                    .arg(keyword, InputExcerpt(object.Values[3].Text)));
}

// The position is first set to the entry's index line, so a missing file is reported there.
// Returns empty when the file is missing; the case of the name need not match.
QString TSkinSourceCompiler::SourcePath(const TSourceEntry& entry, const char* keyword)
{
    FFile = FIndexFile;
    FLine = entry.Line;
    const QString found = FindFileIgnoringCase(FFolder + entry.FILENAME);
    if (found.isEmpty() || !QFileInfo(found).isFile()) {
        Problem(QStringLiteral("%1: source file \"%2\" does not exist").arg(Latin(keyword), InputExcerpt(entry.FILENAME)));
        return QString();
    }
    // From here on, problems of this source name its FILENAME.
    FFile = entry.FILENAME;
    return found;
}

// TITLE, AUTHOR, COMMENT and UICOLORS fill the skin, while PAGE and POPUP lines fill FPages and
// FPopUps for Run. CompileSource refuses object lines in the index, so the object callback does
// nothing.
void TSkinSourceCompiler::CompileIndex()
{
    TKvnSkin& skin = FResult.Skin;
    const auto onKey = [&](TSkinKey key, std::vector<TKvnValue>& values) {
        switch (key) {
        case TSkinKey::kTitle:
            skin.TITLE = values[0].Text;
            if (!CanNameFile(skin.TITLE))
                Problem(QStringLiteral("TITLE \"%1\" cannot name a file").arg(InputExcerpt(skin.TITLE)));
            break;
        case TSkinKey::kAuthor: skin.AUTHOR = values[0].Text; break;
        case TSkinKey::kComment: skin.COMMENT = values[0].Text; break;
        case TSkinKey::kUiColors:
            // Only the colours that are set are written, so they fill the first ones in order.
            for (size_t i = 0; i < values.size(); ++i)
                skin.MenuColours[i] = uint32_t(values[i].Number);
            break;
        case TSkinKey::kPage:
        case TSkinKey::kPopUp: {
            const bool page = key == TSkinKey::kPage;
            auto& entries = page ? FPages : FPopUps;
            const char* keyword = page ? "PAGE" : "POPUP";
            // Numbers must run 1, 2, 3 for each keyword. A wrong number is reported but the entry
            // is kept: "PAGE = 3" as the first page line gives "expected 1" and is still compiled.
            if (values[0].Number != int64_t(entries.size()) + 1)
                Problem(QStringLiteral("%1: number %2 is out of order, expected %3").arg(Latin(keyword))
                            .arg(values[0].Number).arg(entries.size() + 1));
            // An entry whose FILENAME cannot name a file is dropped, so its source is never
            // compiled.
            if (!CanNameFile(values[1].Text)) {
                Problem(QStringLiteral("%1: FILENAME \"%2\" cannot name a file").arg(Latin(keyword), InputExcerpt(values[1].Text)));
                break;
            }
            entries.push_back({FLine, values[1].Text, values[2].Text});
            break;
        }
        default: break;
        }
    };
    FFile = FIndexFile;
    // A missing index stops here; Run then finds no pages or popups to compile.
    if (!QFileInfo(FIndexPath).isFile()) {
        Problem(QStringLiteral("the skin index source does not exist"));
        return;
    }
    std::set<QString> seen;
    // An unreadable index is already reported; the missing-line checks are skipped.
    if (!CompileSource(TSourceKind::skIndex, FIndexPath, onKey, [](TKvnObject&&) {}, seen))
        return;
    if (!seen.count(QStringLiteral("TITLE")))
        Problem(QStringLiteral("missing TITLE line"));
    if (!seen.count(QStringLiteral("PAGE")))
        Problem(QStringLiteral("the skin has no pages"));
}

// The page is appended to the skin despite problems in its lines, but not when its source is
// missing or unreadable.
void TSkinSourceCompiler::CompilePage(const TSourceEntry& entry)
{
    TKvnPage page;
    page.FILENAME = entry.FILENAME;
    page.NAME = entry.NAME;
    const QString path = SourcePath(entry, "PAGE");
    if (path.isEmpty())
        return;
    // Only FULLSCREEN can reach here, since CompileSource lets no other skin keyword into a page
    // source.
    const auto onKey = [&](TSkinKey key, std::vector<TKvnValue>& values) {
        if (key == TSkinKey::kFullScreen)
            page.SCREENTYPE = uint8_t(values[0].Number);
    };
    std::set<QString> seen;
    if (!CompileSource(TSourceKind::skPage, path, onKey, [&](TKvnObject&& o) { page.Objects.push_back(std::move(o)); },
                       seen))
        return;
    if (!seen.count(QStringLiteral("FULLSCREEN")))
        Problem(QStringLiteral("missing FULLSCREEN line"));
    FResult.Skin.Pages.push_back(std::move(page));
}

// Like CompilePage. A missing LOCATION is not reported, and it leaves those four fields as
// TKvnPopUp starts them.
void TSkinSourceCompiler::CompilePopUp(const TSourceEntry& entry)
{
    TKvnPopUp popup;
    popup.FILENAME = entry.FILENAME;
    const QString path = SourcePath(entry, "POPUP");
    if (path.isEmpty())
        return;
    const auto onKey = [&](TSkinKey key, std::vector<TKvnValue>& values) {
        if (key == TSkinKey::kLocation) {
            popup.Left = int32_t(values[0].Number);
            popup.Top = int32_t(values[1].Number);
            popup.Width = int32_t(values[2].Number);
            popup.Height = int32_t(values[3].Number);
        } else if (key == TSkinKey::kBehaviour) {
            popup.CLOSE_ANYCOMMAND = uint8_t(values[0].Number);
            popup.CLOSE_FOCUSLOST = uint8_t(values[1].Number);
            popup.CLOSE_OTHERPOPUPS = uint8_t(values[2].Number);
            popup.CLOSE_INDICATOR = uint8_t(values[3].Number);
        }
    };
    std::set<QString> seen;
    if (!CompileSource(TSourceKind::skPopUp, path, onKey, [&](TKvnObject&& o) { popup.Objects.push_back(std::move(o)); },
                       seen))
        return;
    if (!seen.count(QStringLiteral("POPUP_BEHAVIOUR")))
        Problem(QStringLiteral("missing POPUP_BEHAVIOUR line"));
    FResult.Skin.PopUps.push_back(std::move(popup));
}

// The index must come first, since it fills FPages and FPopUps. The skin's lists then follow index
// order, and Finish runs only after every bitmap has been added.
TBrixelResult TSkinSourceCompiler::Run()
{
    CompileIndex();
    for (const TSourceEntry& entry : FPages)
        CompilePage(entry);
    for (const TSourceEntry& entry : FPopUps)
        CompilePopUp(entry);
    // A picture that could not be packed (no memory for it) is a problem of the line that
    // named it first.
    std::vector<TKvnBitmapPackers::TFailure> failures;
    FResult.Skin.Bitmaps = FPackers.Finish(failures);
    for (const TKvnBitmapPackers::TFailure& failure : failures) {
        // The entry at failure.Index belongs to the line that first named the picture.
        const TBitmapUse& use = FBitmapUses[failure.Index];
        FResult.Problems.push_back({use.File, use.Line, use.Problem + failure.Message});
    }
    // FResult is moved out, so a second Run would not start from an empty result.
    return std::move(FResult);
}
}

// FileName may be a FILENAME written in a source, hence the excerpt. Example: a Line of 0 gives
// "main.txt: error: missing FULLSCREEN line".
QString TBrixelProblem::Text() const
{
    // A page or popup source is named by its index source.
    const QString file = InputExcerpt(FileName);
    if (Line > 0)
        return QStringLiteral("%1:%2: error: %3").arg(file, QString::number(Line), Message);
    return QStringLiteral("%1: error: %2").arg(file, Message);
}

// Each call builds its own compiler, so no state carries over between skins.
TBrixelResult CompileSkinSources(const QString& indexFile)
{
    return TSkinSourceCompiler(indexFile).Run();
}
