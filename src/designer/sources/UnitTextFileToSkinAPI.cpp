/*
 * Reads skin source text files into a skin, its pages and its popups: an index source lists the
 * skin's title, colours and the page and popup sources, and each of those sources lists the
 * objects drawn on it. ReadSource checks the name, loads and prepares the text and hands a
 * TSkinParser to a reader, turning any ESkinSourceError into a warning. Readers find keyword lines
 * with FindKeyword, fill a record with ReadLine and build objects with the Apply methods, loading
 * pictures from the source's folder. Objects are gathered in a TReadSource first and appended to
 * the page or popup only when the read is kept. A whole skin is read into a temporary
 * TSkinComponent, then moved into the target by TakeImportedSkin.
 */
#include "designer/sources/UnitTextFileToSkinAPI.h"

#include "designer/sources/SkinSourceFormat.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Convert.h"
#include "platform/core/Dialogs.h"
#include "platform/core/InputText.h"
#include "platform/core/LoadBudget.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace {

using namespace SkinSource;

// These are compared with whole tokens; EndOfLine is the ';' that PrepareLines adds to every
// non-empty line, so ReadSeparator can see where a line ends.
const QString Quote = QStringLiteral("\"");
const QString Separator = QStringLiteral(",");
const QString EndOfLine = QStringLiteral(";");

// --- warnings -------------------------------------------------------------------------------

QString InQuotes(const QString& text) { return Quote + text + Quote; }

// The lines are joined with a carriage return so the dialog shows each one on its own line.
void Warn(const QStringList& lines) { MessageDlg(lines.join(QChar(13)), TMsgDlgType::mtWarning, mbOK); }

void WarnAboutFile(const QString& fileName, const QString& reason)
{
    Warn({QStringLiteral("Error:"), QStringLiteral("File: ") + InQuotes(fileName), reason});
}

void WarnNotFound(const QString& kind, const QString& fileName)
{
    Warn({QStringLiteral("Error:"), InQuotes(kind) + QStringLiteral(" Source File:"), InQuotes(fileName),
          QStringLiteral("NOT Found")});
}

QString NotSourceText(const QString& kind) { return QStringLiteral("is NOT \"%1\" Source File.").arg(kind); }

/** The source's path when it may be read; otherwise the refusal is shown and none. */
std::optional<QString> OpenSource(const QString& fileName, const QString& kind)
{
    // A source name must have no extension: "Main" is read, while "Main.txt" is refused as not
    // being a source of this kind.
    if (!ExtractFileExt(fileName).isEmpty()) {
        WarnAboutFile(fileName, NotSourceText(kind));
        return std::nullopt;
    }
    const QString path = NormalizeSeparators(fileName);
    // Only a regular file counts; a folder of that name is reported as not found.
    if (!QFileInfo(path).isFile()) {
        WarnNotFound(kind, fileName);
        return std::nullopt;
    }
    return path;
}

/** The prepared text of a source file (Windows-1252, lines ended by CR LF, LF or CR). */
QString LoadSourceText(const QString& path)
{
    // CR LF is tried first, so a Windows line end splits once instead of leaving an empty line
    // between CR and LF.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = FromAnsi(ReadWholeFile(path, MaxSourceFileSize)).split(lineEnd);
    // A trailing line end leaves an empty last element: "A\r\nB\r\n" splits into "A", "B" and "",
    // and that "" is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TSkinParser::PrepareLines(lines);
    // The lines are rejoined with CR LF after comment lines are dropped and ';' is added, so the
    // parser sees one text whose non-empty lines each end in ';'.
    return lines.join(QStringLiteral("\r\n"));
}

/** Opens and prepares a source and runs read on it. A refusal (a wrong name or missing file,
 *  ESkinSourceError) is shown as a warning about the file and answers False; read answers
 *  False after a warning of its own. */
bool ReadSource(const QString& fileName, const QString& kind,
                const std::function<bool(TSkinParser& parser, const QString& folder)>& read)
{
    const auto path = OpenSource(fileName, kind);
    if (!path)
        return false;
    TSkinParser parser;
    parser.SetText(LoadSourceText(*path));
    try {
        // Only ESkinSourceError is caught. It can come from any parser read or from a name check
        // inside read, and it ends the whole read at that point; folder is the source's own
        // folder, used for pictures and listed sources.
        return read(parser, ExtractFilePath(*path));
    } catch (const ESkinSourceError& e) {
        WarnAboutFile(fileName, e.Message());
        return false;
    }
}

// --- line readers --------------------------------------------------------------------------

/** One argument of a line: a number or a quoted text, stored into its record field. */
template <typename TRec>
using TLineField = std::variant<int TRec::*, QString TRec::*>;

/** "=" and then the fields in order, each a number or a quoted text; without "=" the record
 *  stays as it was. */
template <typename TRec>
void ReadLine(TSkinParser& parser, TRec& rec, std::type_identity_t<std::initializer_list<TLineField<TRec>>> fields)
{
    // std::type_identity_t on the list keeps TRec deduced from rec alone, so a braced list of
    // member pointers converts to TLineField<TRec>.
    if (parser.NextToken() != u'=')
        return;
    for (const TLineField<TRec>& field : fields) {
        // Each field reads one argument and its following ',' or ';', in list order. For example,
        // PICTURE = 10, 20, "a.bmp" fills X=10, Y=20 and Image="a.bmp".
        if (const auto* number = std::get_if<int TRec::*>(&field))
            rec.*(*number) = parser.ReadInteger();
        else
            rec.*std::get<QString TRec::*>(field) = parser.ReadQuoted();
    }
}

// --- pictures -------------------------------------------------------------------------------

/** Loads a picture of a source line; its name is the path's file name without extension. */
QString LoadPicture(TBitmap32& bitmap, const QString& folder, const QString& path)
{
    // SourcePicturePath checks and resolves the path before loading, and it may throw
    // ESkinSourceError.
    LoadBitmap32FromFile(&bitmap, SourcePicturePath(folder, path));
    // Only the base name is kept, so "pics/Back.bmp" gives "Back".
    return ExtractFileBaseName(NormalizeSeparators(path));
}

/** X, Y, the command and its parameter text (unchanged), shared by both button lines. */
template <typename TRec>
void SetButtonPlaceAndCommand(TPageCustomButton& button, const TRec& rec)
{
    button.SetX(rec.X);
    button.SetY(rec.Y);
    button.SetCommand(rec.Command);
    button.SetCommandUID(rec.CommandUID);
}

// --- objects --------------------------------------------------------------------------------

template <typename T>
T* AddObject(TPageObjectsList& objects)
{
    // The cast relies on Add making an object of the class it is given, here T's own.
    return static_cast<T*>(objects.Add(T::StaticClass()));
}

void ReadBackground(TSkinParser& parser, const QString& folder, TPageObjectsList& objects)
{
    // FindKeyword searches from the parser's current place, so a background line before that place
    // is not seen.
    if (!parser.FindKeyword(QStringLiteral("BACKGROUND")))
        return;
    // ReadValue gives an empty text when the line has no '=', and then no background is made.
    const QString path = parser.ReadValue();
    if (path.isEmpty())
        return;
    // A background without its file makes no object.
    const QString file = SourcePicturePath(folder, path);
    if (!QFileInfo(file).isFile())
        return;
    auto* background = AddObject<TPageBackGround>(objects);
    // The object is added only after its file is found, and the picture is loaded into the new
    // object's own bitmap.
    background->SetImageName(LoadPicture(background->Bitmap, folder, path));
}

/** Reads the first (or every) line of the keyword, each search from the start, and hands each
 *  record to made. */
template <typename TRec, typename TMade>
void ReadObjectLines(TSkinParser& parser, const char* keyword, bool every, void (TSkinParser::*read)(TRec&), TMade made)
{
    // Each kind starts its search at the top, so kinds may appear in any order in the source, and
    // the lines of one kind are found in file order.
    parser.Reset();
    while (parser.FindKeyword(QLatin1String(keyword))) {
        TRec rec;
        (parser.*read)(rec);
        // made gets the record even when the line had no '='.
        made(rec);
        // With every false, only the first matching line is used and later lines of that keyword
        // are ignored.
        if (!every)
            break;
    }
}

/** The kinds with pictures: an object is made only when the line names its image. */
template <typename TObject, typename TRec, typename TTarget>
void ReadPicturedLines(TSkinParser& parser, const char* keyword, bool every, void (TSkinParser::*read)(TRec&),
                       void (*apply)(TTarget*, const QString&, const TRec&), const QString& folder,
                       TPageObjectsList& objects)
{
    ReadObjectLines(parser, keyword, every, read, [&](const TRec& rec) {
        // The line's arguments are still read when its image is empty, but no object is made for
        // it.
        if (!rec.Image.isEmpty())
            apply(AddObject<TObject>(objects), folder, rec);
    });
}

void ReadPictureKinds(TSkinParser& p, const QString& folder, TPageObjectsList& objects)
{
    using P = TSkinParser;
    // Each kind is read from the top in turn, so objects are appended grouped by kind: pictures,
    // masked pictures, buttons, masked buttons, then labels, not in file order.
    ReadPicturedLines<TPagePicture>(p, "PICTURE", true, &P::ReadPicture, &P::ApplyPicture, folder, objects);
    ReadPicturedLines<TPageMaskedPicture>(p, "PICTURE_MASKED", true, &P::ReadMaskedPicture, &P::ApplyMaskedPicture,
                                          folder, objects);
    ReadPicturedLines<TUserButton>(p, "BUTTON", true, &P::ReadButton, &P::ApplyButton, folder, objects);
    ReadPicturedLines<TUserMaskedButton>(p, "BUTTON_MASKED", true, &P::ReadMaskedButton, &P::ApplyMaskedButton, folder,
                                         objects);
    ReadObjectLines(p, "LABEL", true, &P::ReadLabel,
                    [&](const TPageLABEL_rec& r) { P::ApplyLabel(AddObject<TPageLABEL>(objects), r); });
}

void ReadPageOnlyKinds(TSkinParser& p, const QString& folder, TPageObjectsList& objects)
{
    using P = TSkinParser;
    // Only the first TODAY, TRASHICON and LOCKICON line is used. Trash and lock icon lines are
    // read and applied like masked pictures.
    ReadObjectLines(p, "TODAY", false, &P::ReadToday,
                    [&](const TPageTODAY_rec& r) { P::ApplyToday(AddObject<TPageTODAY>(objects), r); });
    ReadPicturedLines<TPageTrashIcon>(p, "TRASHICON", false, &P::ReadMaskedPicture, &P::ApplyMaskedPicture, folder,
                                      objects);
    ReadPicturedLines<TPageLockIcon>(p, "LOCKICON", false, &P::ReadMaskedPicture, &P::ApplyMaskedPicture, folder,
                                     objects);
}

void ReadTodayIndicators(TSkinParser& p, const QString& folder, TPageObjectsList& objects)
{
    // An indicator loads six pictures, so unlike a label it needs the source folder.
    ReadObjectLines(p, "TODAYINDICATOR", true, &TSkinParser::ReadTodayIndicator, [&](const TTodayIndicator_rec& r) {
        TSkinParser::ApplyTodayIndicator(AddObject<TPageTODAYINDICATOR>(objects), folder, r);
    });
}

/** Hands the objects read over to the page or popup, at the end of its list. */
void TakeObjects(TPageObjectsList& read, TPageObjectsList& target) { target.AppendItemsOf(read); }

// --- skin -----------------------------------------------------------------------------------

using TColorSetter = void (TSkinComponent::*)(TColor);
// The order must match the UICOLORS arguments: the first colour sets the background and the sixth
// sets the button face.
constexpr TColorSetter MenuColorSetters[6] = {
    &TSkinComponent::SetColorForBackground,    &TSkinComponent::SetColorForForeground,
    &TSkinComponent::SetColorForHighlight,     &TSkinComponent::SetColorForHighlightText,
    &TSkinComponent::SetColorForDialogBackground, &TSkinComponent::SetColorForButtonFace};

/** Everything the reader may change, copied from source to dest (pages and popups replaced). */
void CopySkinContent(TSkinComponent& dest, const TSkinComponent& source)
{
    // This seeds the temporary skin of ReadSkinTextFile, so a value the index does not give keeps
    // the target's current one.
    dest.SetTITLE(source.TITLE());
    dest.SetAUTHOR(source.AUTHOR());
    dest.SetCOMMENT(source.COMMENT());
    dest.SetColorForBackground(source.ColorForBackground());
    dest.SetColorForForeground(source.ColorForForeground());
    dest.SetColorForHighlight(source.ColorForHighlight());
    dest.SetColorForHighlightText(source.ColorForHighlightText());
    dest.SetColorForDialogBackground(source.ColorForDialogBackground());
    dest.SetColorForButtonFace(source.ColorForButtonFace());
    dest.SetSkinDirectory(source.SkinDirectory());
    dest.SetPixelFormat(source.PixelFormat());
    dest.SetSkinPagesList(&source.SkinPagesList());
    dest.SetSkinPopUpsList(&source.SkinPopUpsList());
}

/** The reader marks the skin and every page and popup it read as changed. */
void MarkRead(TSkinComponent& skin)
{
    for (int i = 0; i < skin.SkinPagesList().Count(); ++i)
        skin.SkinPagesList().Items(i)->SetHasChange(true);
    for (int i = 0; i < skin.SkinPopUpsList().Count(); ++i)
        skin.SkinPopUpsList().Items(i)->SetHasChange(true);
    skin.SetHasChange(true);
}

void ReadSkinIndex(TSkinParser& p, TSkinComponent& skin)
{
    // Each keyword is searched from the top, so the index lines may come in any order; only the
    // first TITLE, AUTHOR and COMMENT line counts.
    p.Reset();
    if (p.FindKeyword(QStringLiteral("TITLE")))
        skin.SetTITLE(p.ReadValue());
    p.Reset();
    if (p.FindKeyword(QStringLiteral("AUTHOR")))
        skin.SetAUTHOR(p.ReadValue());
    p.Reset();
    if (p.FindKeyword(QStringLiteral("COMMENT")))
        skin.SetCOMMENT(p.ReadValue());

    p.Reset();
    // A UICOLORS line without '=' is ignored entirely.
    if (p.FindKeyword(QStringLiteral("UICOLORS")) && p.NextToken() == u'=') {
        // The colours fill the six menu colours by position; "" leaves one unchanged.
        for (TColorSetter setter : MenuColorSetters) {
            // ReadQuoted also reads the ',' or ';' after the text, so TokenIs then tells whether
            // another colour follows. UICOLORS = "a", "", "b" sets the first and third colours,
            // and a seventh colour is never read.
            const QString text = p.ReadQuoted();
            if (!text.isEmpty())
                (skin.*setter)(HexTextToColor(text));
            if (!p.TokenIs(Separator))
                break;
        }
    }

    p.Reset();
    // Every PAGE line with '=' is used. The number after '=' is read and dropped, so pages are
    // numbered by their order in the file.
    while (p.FindKeyword(QStringLiteral("PAGE"))) {
        if (p.NextToken() != u'=')
            continue;
        p.ReadInteger();
        const QString fileName = p.ReadQuoted();
        const QString name = p.ReadQuoted();
        // A page needs both a file name and a name; a line lacking either adds no page.
        if (fileName.isEmpty() || name.isEmpty())
            continue;
        TSkinPage* page = skin.SkinPagesList().Add();
        page->SetNAME(name);
        page->SetFILENAME(fileName);
        // A bad file name ends the whole index read with a warning. The caller then returns False
        // and takes nothing from the temporary skin.
        if (const QString problem = SourceNameProblem(QStringLiteral("The FILENAME of page %1").arg(page->Index() + 1),
                                                      page->FILENAME());
            !problem.isEmpty())
            throw ESkinSourceError(problem);
    }
    p.Reset();
    while (p.FindKeyword(QStringLiteral("POPUP"))) {
        if (p.NextToken() != u'=')
            continue;
        p.ReadInteger();
        const QString fileName = p.ReadQuoted();
        // The second text is read only to move past it, since a popup keeps no name from the
        // index.
        p.ReadQuoted();
        if (fileName.isEmpty())
            continue;
        TSkinPopUp* popup = skin.SkinPopUpsList().Add();
        popup->SetFILENAME(fileName);
        if (const QString problem =
                SourceNameProblem(QStringLiteral("The FILENAME of popup %1").arg(popup->Index() + 1), popup->FILENAME());
            !problem.isEmpty())
            throw ESkinSourceError(problem);
    }
}

/** The path of a page's or popup's source beside the index source; the letters of an
 *  existing file may differ in case. */
QString ListedSourcePath(const QString& folder, const QString& fileName)
{
    const QString path = folder + fileName;
    // When no case-insensitive match is found, the exact path is kept, and the open that follows
    // reports it as not found.
    const QString found = FindFileIgnoringCase(path);
    return found.isEmpty() ? path : found;
}

/** Removes an item added for an import unless it is released. */
template <typename TList>
class TAddedItemGuard {
public:
    // The guard deletes by place, not by item, so the item must still be at index when the guard
    // is destroyed.
    TAddedItemGuard(TList& list, int index) : FList(list), FIndex(index) {}
    ~TAddedItemGuard()
    {
        if (FIndex >= 0)
            FList.Delete(FIndex);
    }
    // -1 marks a released guard, and the destructor then deletes nothing.
    void Release() { FIndex = -1; }

private:
    TList& FList;
    int FIndex;
};

} // namespace

// --- TSkinParser ----------------------------------------------------------------------------

void TSkinParser::PrepareLines(QStringList& Lines)
{
    // Kept lines are gathered anew: removing each comment line in place would move every line
    // after it, once per comment line.
    QStringList kept;
    kept.reserve(Lines.size());
    for (QString& line : Lines) {
        // A line whose first non-blank character is ';' is a comment and is dropped, so "  ; note"
        // goes.
        if (QStringView(line).trimmed().startsWith(u';'))
            continue;
        // Each kept non-empty line gets a closing ';', which ReadSeparator accepts as the end of a
        // line; an empty line stays empty.
        if (!line.isEmpty())
            line += u';';
        kept.append(std::move(line));
    }
    Lines = std::move(kept);
}

void TSkinParser::SetText(const QString& Text)
{
    FText = Text;
    // Setting text always resets, so the first search starts at the top.
    Reset();
}

void TSkinParser::Reset()
{
    // Reset puts every search back at the start of the text and clears the read state; callers use
    // it before each search that must see the whole text.
    FPos = 0;
    FKeepBlanks = false;
    FAccumulator.clear();
    FLastToken.clear();
    FLastTokenStartsLine = false;
}

QString TSkinParser::NextToken()
{
    // Blanks and line ends are skipped, except while ReadString collects a quoted text, where they
    // belong to the text.
    if (!FKeepBlanks)
        while (FPos < FText.size() && (FText[FPos] == u' ' || FText[FPos] == u'\r' || FText[FPos] == u'\n'))
            ++FPos;
    // At the end an empty token is returned, which callers treat as the end of the source.
    if (FPos >= FText.size()) {
        FLastToken.clear();
        FLastTokenStartsLine = false;
        return FLastToken;
    }
    const qsizetype start = FPos;
    FPos = TokenEnd(FText, start);
    qsizetype before = start;
    while (before > 0 && FText[before - 1] == u' ')
        --before;
    // A token starts a line when only spaces stand between it and the previous line end or the
    // start of the text.
    FLastTokenStartsLine = before == 0 || FText[before - 1] == u'\n' || FText[before - 1] == u'\r';
    FLastToken = FText.mid(start, FPos - start);
    // Every token is added to FAccumulator, which ReadString and ReadInteger clear first and then
    // use as the text read; skipped blanks are never added.
    FAccumulator += FLastToken;
    return FLastToken;
}

bool TSkinParser::TokenIs(const QString& S) const { return FLastToken.compare(S, Qt::CaseInsensitive) == 0; }

bool TSkinParser::FindKeyword(const QString& Keyword)
{
    // FAccumulator is cleared, and on a match it holds just the keyword.
    FAccumulator.clear();
    // Only the first token of a line can be a keyword: the rest of a line is passed over
    // without being cut into tokens, so that each search is one quick pass over the text.
    const QChar* text = FText.constData();
    const qsizetype size = FText.size();
    for (;;) {
        while (FPos < size && (text[FPos] == u' ' || text[FPos] == u'\r' || text[FPos] == u'\n'))
            ++FPos;
        if (FPos >= size) {
            FLastToken.clear();
            FLastTokenStartsLine = false;
            return false;
        }
        qsizetype before = FPos;
        while (before > 0 && text[before - 1] == u' ')
            --before;
        // Only a token at the start of a line is compared, and the whole token must equal the
        // keyword with case ignored, so "picture" matches PICTURE.
        if (before == 0 || text[before - 1] == u'\n' || text[before - 1] == u'\r') {
            const qsizetype end = TokenEnd(FText, FPos);
            if (QStringView(text + FPos, end - FPos).compare(Keyword, Qt::CaseInsensitive) == 0) {
                FLastToken = FText.mid(FPos, end - FPos);
                FLastTokenStartsLine = true;
                FAccumulator = FLastToken;
                // FPos stops just after the keyword, so the reader that follows starts with its
                // '='.
                FPos = end;
                return true;
            }
        }
        // The rest of the line is skipped to its end, so a search begun in the middle of a line,
        // such as right after a found keyword, moves on to the next line.
        while (FPos < size && text[FPos] != u'\r' && text[FPos] != u'\n')
            ++FPos;
    }
}

QString TSkinParser::ReadString()
{
    FAccumulator.clear();
    // ReadQuoted has already read the opening quote. Blanks are kept so the text comes back with
    // its spaces.
    FKeepBlanks = true;
    for (int count = 0;; ++count) {
        const QString token = NextToken();
        // The first quote always ends the text, so "" gives an empty text.
        if (token == Quote)
            break;
        if (token.isEmpty() || token == u'\r' || token == u'\n') {
            FKeepBlanks = false;
            QString text = FAccumulator;
            // The excerpt drops the line-end token and the ';' added by PrepareLines, so it shows
            // the text as it was written.
            text.chop(token.size());
            if (text.endsWith(EndOfLine))
                text.chop(1);
            throw ESkinSourceError(
                QStringLiteral("The quoted text \"%1\" is not closed on its line.").arg(InputExcerpt(text)));
        }
        // A text still open after MaxQuotedTextTokens tokens stops here instead of running through
        // the rest of the source.
        if (count == MaxQuotedTextTokens) {
            FKeepBlanks = false;
            throw ESkinSourceError(
                QStringLiteral("The quoted text \"%1...\" is longer than %2 words, numbers, blanks and signs.")
                    .arg(InputExcerpt(QStringView(FAccumulator).left(40)))
                    .arg(MaxQuotedTextTokens));
        }
    }
    // FKeepBlanks is turned off on every way out, so later reads skip blanks again.
    FKeepBlanks = false;
    // FAccumulator ends with the closing quote, which chopped removes, so the tokens of "ab c"
    // give ab c.
    const QString result = FAccumulator.chopped(1);
    // The ',' or ';' after the text is read here, so the next argument starts right after it.
    ReadSeparator();
    return result;
}

void TSkinParser::ReadSeparator()
{
    const QString token = NextToken();
    // An empty token, the end of the text, is accepted as well, so a last argument may close the
    // source.
    if (token.isEmpty() || token == Separator || token == EndOfLine)
        return;
    throw ESkinSourceError(
        QStringLiteral("A \",\" or the end of the line was expected, found \"%1\".").arg(InputExcerpt(token)));
}

int TSkinParser::ReadInteger()
{
    FAccumulator.clear();
    const QString first = NextToken();
    // A sign and its digits are separate tokens joined in FAccumulator, so "- 12" gives "-12"
    // because the skipped blank is not accumulated.
    if (first == u'-' || first == u'+')
        NextToken();
    const int value = StrToInt(FAccumulator);
    ReadSeparator();
    return value;
}

QString TSkinParser::ReadValue()
{
    // Without '=' an empty text is returned and nothing more is read.
    if (NextToken() != u'=')
        return QString();
    return ReadQuoted();
}

QString TSkinParser::ReadQuoted()
{
    const QString token = NextToken();
    // An empty token here means the text ended before the expected quote.
    if (token != Quote)
        throw ESkinSourceError(token.isEmpty()
                                   ? QStringLiteral("A text in quotation marks was expected at the end of the source.")
                                   : QStringLiteral("A text in quotation marks was expected, found \"%1\".")
                                         .arg(InputExcerpt(token)));
    return ReadString();
}

void TSkinParser::ReadPicture(TPicture_Rec& Rec)
{
    using R = TPicture_Rec;
    ReadLine(*this, Rec, {&R::X, &R::Y, &R::Image});
}

void TSkinParser::ReadMaskedPicture(TPicture_Masked_Rec& Rec)
{
    using R = TPicture_Masked_Rec;
    ReadLine(*this, Rec, {&R::X, &R::Y, &R::Image, &R::Mask});
}

void TSkinParser::ReadButton(TButton_rec& Rec)
{
    using R = TButton_rec;
    // A BUTTON line gives X, Y, the command, its UID, the image and the pressed image in this
    // order; whether each is read as a number or a quoted text follows its record field.
    ReadLine(*this, Rec, {&R::X, &R::Y, &R::Command, &R::CommandUID, &R::Image, &R::Pressed});
}

void TSkinParser::ReadMaskedButton(TButton_Masked_rec& Rec)
{
    using R = TButton_Masked_rec;
    ReadLine(*this, Rec, {&R::X, &R::Y, &R::Command, &R::CommandUID, &R::Image, &R::Mask, &R::Pressed, &R::PressedMask});
}

void TSkinParser::ReadLabel(TPageLABEL_rec& Rec)
{
    using R = TPageLABEL_rec;
    // A LABEL line has eleven arguments, in this order.
    ReadLine(*this, Rec, {&R::X, &R::Y, &R::Width, &R::Height, &R::FontName, &R::FontSize, &R::TextColor, &R::Alignment,
                          &R::Bold, &R::LabelType, &R::TextArgument});
}

void TSkinParser::ReadToday(TPageTODAY_rec& Rec)
{
    using R = TPageTODAY_rec;
    // A TODAY line gives no X.
    ReadLine(*this, Rec, {&R::Y, &R::Height, &R::TextColor, &R::SelectedTextColor, &R::HighlightColor, &R::HighlightOpacity});
}

void TSkinParser::ReadTodayIndicator(TTodayIndicator_rec& Rec)
{
    using R = TTodayIndicator_rec;
    ReadLine(*this, Rec, {&R::X, &R::Y, &R::Sel, &R::SelMask, &R::DeSel, &R::DeSelMask, &R::Pressed, &R::PressedMask,
                          &R::IndicatorType});
}

void TSkinParser::ApplyPicture(TPagePicture* Object, const QString& Folder, const TPicture_Rec& Rec)
{
    // Each Apply method does nothing for a null object.
    if (!Object)
        return;
    Object->SetX(Rec.X);
    Object->SetY(Rec.Y);
    Object->SetImageName(LoadPicture(Object->Bitmap, Folder, Rec.Image));
    GiveImageDefault(Object->Bitmap);
}

void TSkinParser::ApplyMaskedPicture(TPageMaskedPicture* Object, const QString& Folder, const TPicture_Masked_Rec& Rec)
{
    if (!Object)
        return;
    Object->SetX(Rec.X);
    Object->SetY(Rec.Y);
    Object->SetImageName(LoadPicture(Object->Bitmap, Folder, Rec.Image));
    Object->SetMaskedName(LoadPicture(Object->MaskBitmap, Folder, Rec.Mask));
    GiveImageAndMaskDefaults(Object->Bitmap, Object->MaskBitmap);
}

void TSkinParser::ApplyButton(TUserButton* Object, const QString& Folder, const TButton_rec& Rec)
{
    if (!Object)
        return;
    SetButtonPlaceAndCommand(*Object, Rec);
    Object->SetImageName(LoadPicture(Object->Bitmap, Folder, Rec.Image));
    Object->SetPressedName(LoadPicture(Object->PressedBitmap, Folder, Rec.Pressed));
    GiveImageDefault(Object->Bitmap);
    GiveImageDefault(Object->PressedBitmap);
}

void TSkinParser::ApplyMaskedButton(TUserMaskedButton* Object, const QString& Folder, const TButton_Masked_rec& Rec)
{
    if (!Object)
        return;
    SetButtonPlaceAndCommand(*Object, Rec);
    Object->SetImageName(LoadPicture(Object->Bitmap, Folder, Rec.Image));
    Object->SetMaskedName(LoadPicture(Object->MaskBitmap, Folder, Rec.Mask));
    Object->SetPressedName(LoadPicture(Object->PressedBitmap, Folder, Rec.Pressed));
    Object->SetMaskedPressedName(LoadPicture(Object->MaskPressedBitmap, Folder, Rec.PressedMask));
    GiveImageAndMaskDefaults(Object->Bitmap, Object->MaskBitmap);
    GiveImageAndMaskDefaults(Object->PressedBitmap, Object->MaskPressedBitmap);
}

void TSkinParser::ApplyLabel(TPageLABEL* Object, const TPageLABEL_rec& Rec)
{
    if (!Object)
        return;
    // Left and not bold are set first as defaults, so Alignment 3 gives right aligned while 0 or 1
    // stays left, and any Bold but 1 stays not bold.
    Object->SetAlign(TLabelAlign::taLeftAligned);
    Object->SetIsBold(false);
    Object->SetX(Rec.X);
    Object->SetY(Rec.Y);
    Object->SetWidth(Rec.Width);
    Object->SetHeight(Rec.Height);
    Object->SetFontName(Rec.FontName);
    Object->SetFontSize(Rec.FontSize); // the number read, whatever size the font setter chose
    Object->SetTextColor(Rec.TextColor);
    Object->SetLabelType(Rec.LabelType);
    Object->SetTextArgument(Rec.TextArgument); // after the type, so it stays for every type
    if (Rec.Alignment == 2)
        Object->SetAlign(TLabelAlign::taCentered);
    else if (Rec.Alignment == 3)
        Object->SetAlign(TLabelAlign::taRightAligned);
    Object->SetIsBold(Rec.Bold == 1);
}

void TSkinParser::ApplyToday(TPageTODAY* Object, const TPageTODAY_rec& Rec)
{
    if (!Object)
        return;
    Object->SetY(Rec.Y);
    Object->SetHeight(Rec.Height);
    Object->SetTextColor(Rec.TextColor);
    Object->SetSelectedTextColor(Rec.SelectedTextColor);
    Object->SetHighlightColor(Rec.HighlightColor);
    Object->SetHighlightOpacity(Rec.HighlightOpacity);
}

void TSkinParser::ApplyTodayIndicator(TPageTODAYINDICATOR* Object, const QString& Folder, const TTodayIndicator_rec& Rec)
{
    if (!Object)
        return;
    Object->SetX(Rec.X);
    Object->SetY(Rec.Y);
    // Each of the six pictures comes from its own argument, and each name is the base name that
    // LoadPicture gives.
    Object->SetSelImageName(LoadPicture(Object->SelBitmap, Folder, Rec.Sel));
    Object->SetSelMaskedImageName(LoadPicture(Object->SelMaskedBitmap, Folder, Rec.SelMask));
    Object->SetDeSelImageName(LoadPicture(Object->DeSelBitmap, Folder, Rec.DeSel));
    Object->SetDeSelMaskedImageName(LoadPicture(Object->DeSelMaskedBitmap, Folder, Rec.DeSelMask));
    Object->SetPressedImageName(LoadPicture(Object->PressedBitmap, Folder, Rec.Pressed));
    Object->SetPressedMaskedImageName(LoadPicture(Object->PressedMaskedBitmap, Folder, Rec.PressedMask));
    Object->SetTodayIndicatorType(Rec.IndicatorType);
    GiveImageAndMaskDefaults(Object->SelBitmap, Object->SelMaskedBitmap);
    GiveImageAndMaskDefaults(Object->DeSelBitmap, Object->DeSelMaskedBitmap);
    GiveImageAndMaskDefaults(Object->PressedBitmap, Object->PressedMaskedBitmap);
}

// --- readers --------------------------------------------------------------------------------

QString SourcePicturePath(const QString& Folder, const QString& Path)
{
    if (Path.isEmpty())
        return QString(); // a line without the argument: no picture to load
    // Every part between '/' is checked on its own, and one refused part refuses the whole path.
    const QStringList parts = NormalizeSeparators(Path).split(u'/');
    for (const QString& part : parts)
        if (!IsSafePathComponent(part))
            throw ESkinSourceError(
                QStringLiteral("The picture path \"%1\" does not stay inside the folder of the source.")
                    .arg(InputExcerpt(Path)));
    // The checked parts are rejoined onto the source folder. A case-insensitive match is preferred
    // so a name written in other case still finds its file; otherwise the exact path is returned.
    const QString path = Folder + parts.join(u'/');
    const QString found = FindFileIgnoringCase(path);
    return found.isEmpty() ? path : found;
}

namespace {

/** What a page or popup source is read into before the page or popup takes it. */
struct TReadSource {
    // Objects gather here and move to the target only when the read is kept, so a refused read
    // adds nothing to a page.
    TPageObjectsList Objects;
    /** The source was opened and prepared (the reader's step 2: it marks its target changed). */
    bool Opened = false;
};

/** Reads a page source into read. */
bool ReadPageSource(const QString& FileName, TReadSource& read, std::optional<int>& screenType)
{
    const QString kind = QStringLiteral("Skin Page");
    return ReadSource(FileName, kind, [&](TSkinParser& p, const QString& folder) {
        // Opened is set as soon as the text is ready and before any check, so a later refusal
        // still counts as opened.
        read.Opened = true;
        // A source without FULLSCREEN is refused as not being a page source.
        if (!p.FindKeyword(QStringLiteral("FULLSCREEN"))) {
            WarnAboutFile(FileName, NotSourceText(kind));
            return false;
        }
        // The screen type is kept only when given, and ReadPageInto sets it only then.
        if (p.NextToken() == u'=')
            screenType = p.ReadInteger();
        // The background is looked for behind the FULLSCREEN line only.
        ReadBackground(p, folder, read.Objects);
        // Pages read TODAY, trash and lock icons before the picture kinds, and indicators last, so
        // objects are appended in that order.
        ReadPageOnlyKinds(p, folder, read.Objects);
        ReadPictureKinds(p, folder, read.Objects);
        ReadTodayIndicators(p, folder, read.Objects);
        return true;
    });
}

/** Reads a page source into Page. A refused source leaves the page as it was, unless
 *  keepWhatWasRead: then the page keeps what was read before the refusal (whole-skin import). */
bool ReadPageInto(TSkinPage* Page, const QString& FileName, bool keepWhatWasRead)
{
    if (!Page)
        return false;
    TReadSource read;
    std::optional<int> screenType;
    const bool whole = ReadPageSource(FileName, read, screenType);
    // A missing or wrongly named file is never kept. In a skin import, a page whose LABEL line has
    // an unclosed quote keeps the objects read before the labels were reached.
    if (!whole && !(keepWhatWasRead && read.Opened))
        return false;
    Page->SetHasChange(true);
    if (screenType)
        Page->SetSCREENTYPE(*screenType);
    // The objects read are appended after the page's existing ones.
    TakeObjects(read.Objects, Page->Objects());
    // The return value tells whether the whole source was read, even when a partial read was kept.
    return whole;
}

using TFour = std::array<int, 4>;

/** Reads a popup source into read. */
bool ReadPopUpSource(const QString& FileName, TReadSource& read, std::optional<TFour>& location,
                     std::optional<TFour>& behaviour)
{
    const QString kind = QStringLiteral("Skin PopUp");
    // Four integers, each followed by ',' or ';'.
    const auto readFour = [](TSkinParser& p) {
        TFour values{};
        for (int& value : values)
            value = p.ReadInteger();
        return values;
    };
    return ReadSource(FileName, kind, [&](TSkinParser& p, const QString& folder) {
        read.Opened = true;
        // LOCATION is optional, while POPUP_BEHAVIOUR is required and marks the file as a popup
        // source; the Reset between the searches lets them come in either order.
        if (p.FindKeyword(QStringLiteral("LOCATION")) && p.NextToken() == u'=')
            location = readFour(p);
        p.Reset();
        if (!p.FindKeyword(QStringLiteral("POPUP_BEHAVIOUR"))) {
            WarnAboutFile(FileName, NotSourceText(kind));
            return false;
        }
        if (p.NextToken() == u'=')
            behaviour = readFour(p);
        p.Reset();
        // Unlike a page, a popup looks for its background from the top, and it takes no TODAY,
        // trash, lock or indicator objects.
        ReadBackground(p, folder, read.Objects);
        ReadPictureKinds(p, folder, read.Objects);
        return true;
    });
}

/** As ReadPageInto, for a popup source. */
bool ReadPopUpInto(TSkinPopUp* PopUp, const QString& FileName, bool keepWhatWasRead)
{
    if (!PopUp)
        return false;
    TReadSource read;
    std::optional<TFour> location, behaviour;
    const bool whole = ReadPopUpSource(FileName, read, location, behaviour);
    if (!whole && !(keepWhatWasRead && read.Opened))
        return false;
    PopUp->SetHasChange(true);
    if (location) {
        // LOCATION's four numbers are left, top, width and height, in that order.
        PopUp->SetLeft((*location)[0]);
        PopUp->SetTop((*location)[1]);
        PopUp->SetWidth((*location)[2]);
        PopUp->SetHeight((*location)[3]);
    }
    if (behaviour) {
        // POPUP_BEHAVIOUR's four numbers set the close rules in this order.
        PopUp->SetCLOSE_ANYCOMMAND((*behaviour)[0]);
        PopUp->SetCLOSE_FOCUSLOST((*behaviour)[1]);
        PopUp->SetCLOSE_OTHERPOPUPS((*behaviour)[2]);
        PopUp->SetCLOSE_INDICATOR((*behaviour)[3]);
    }
    TakeObjects(read.Objects, PopUp->Objects());
    return whole;
}

} // namespace

bool ReadPageTextFile(TSkinPage* Page, const QString& FileName)
{
    TLoadBudget budget;
    TLoadBudgetScope scope(budget);
    return ReadPageInto(Page, FileName, false);
}

bool ReadPopUpTextFile(TSkinPopUp* PopUp, const QString& FileName)
{
    TLoadBudget budget;
    TLoadBudgetScope scope(budget);
    return ReadPopUpInto(PopUp, FileName, false);
}

bool ReadSkinTextFile(TSkinComponent* Skin, const QString& FileName)
{
    if (!Skin)
        return false;
    // One TLoadBudgetScope spans the index and every page and popup read, because those reads go
    // through ReadPageInto and ReadPopUpInto directly and not through the public readers.
    TLoadBudget budget;
    TLoadBudgetScope scope(budget);
    // The index is read into a temporary skin, so a refused index leaves Skin unchanged.
    TSkinComponent read;
    CopySkinContent(read, *Skin);
    QString folder;
    const bool indexRead = ReadSource(FileName, QStringLiteral("Skin"), [&](TSkinParser& p, const QString& sourceFolder) {
        folder = sourceFolder;
        ReadSkinIndex(p, read);
        // A reset skin is titled "NoNameSkin": no usable TITLE line was found. An empty TITLE
        // would make the build folder the output folder itself.
        if (read.TITLE().isEmpty() || read.TITLE().compare(TSkinComponent::DefaultTitle, Qt::CaseInsensitive) == 0) {
            WarnAboutFile(FileName, QStringLiteral("is NOT Skin Source File."));
            return false;
        }
        if (const QString problem = SourceNameProblem(QStringLiteral("The skin's TITLE"), read.TITLE());
            !problem.isEmpty())
            throw ESkinSourceError(problem);
        return true;
    });
    if (!indexRead)
        return false;
    // A page or popup whose source is refused is reported (its own warning says why) and stays
    // with what was read into it; the rest of the skin is read all the same.
    for (int i = 0; i < read.SkinPagesList().Count(); ++i) {
        TSkinPage* page = read.SkinPagesList().Items(i);
        // Each listed FILENAME is looked up beside the index source, in the folder the index came
        // from.
        ReadPageInto(page, ListedSourcePath(folder, page->FILENAME()), true);
    }
    for (int i = 0; i < read.SkinPopUpsList().Count(); ++i) {
        TSkinPopUp* popup = read.SkinPopUpsList().Items(i);
        ReadPopUpInto(popup, ListedSourcePath(folder, popup->FILENAME()), true);
    }
    // Skin's pages and popups are replaced by those read.
    TakeImportedSkin(*Skin, read);
    return true;
}

bool ImportSkinTextFile(TSkinComponent& Skin, const QString& FileName, const QString& SkinsFolder)
{
    TSkinComponent read;
    // The skins folder is set before reading, and CopySkinContent inside ReadSkinTextFile carries
    // it into that reader's own temporary skin.
    read.SetSkinDirectory(SkinsFolder);
    if (!ReadSkinTextFile(&read, FileName))
        return false;
    TakeImportedSkin(Skin, read);
    return true;
}

TSkinPage* ImportPageTextFile(TSkinComponent& Skin, const QString& FileName)
{
    TSkinPagesList& pages = Skin.SkinPagesList();
    // The page is added before it is named, so the count includes it: with three pages, the new
    // one becomes Page4 with the file name Page4_File.
    TSkinPage* page = pages.Add();
    TAddedItemGuard guard(pages, page->Index());
    page->SetNAME(QStringLiteral("Page") + IntToStr(pages.Count()));
    page->SetFILENAME(page->NAME() + QStringLiteral("_File"));
    // On a refused read the guard deletes the added page and nullptr is returned; the page stays
    // only after Release.
    if (!ReadPageTextFile(page, FileName))
        return nullptr;
    guard.Release();
    return page;
}

TSkinPopUp* ImportPopUpTextFile(TSkinComponent& Skin, const QString& FileName)
{
    TSkinPopUpsList& popups = Skin.SkinPopUpsList();
    TSkinPopUp* popup = popups.Add();
    TAddedItemGuard guard(popups, popup->Index());
    // The fourth popup gets PopUp4_File, and a popup gets no name.
    popup->SetFILENAME(QStringLiteral("PopUp") + IntToStr(popups.Count()) + QStringLiteral("_File"));
    if (!ReadPopUpTextFile(popup, FileName))
        return nullptr;
    guard.Release();
    return popup;
}

void TakeImportedSkin(TSkinComponent& Skin, TSkinComponent& Read)
{
    // Moved, not copied: a large imported skin changes hands at once.
    Skin.SkinPagesList().Clear();
    Skin.SkinPopUpsList().Clear();
    Skin.TakeContent(Read);
    // After the move, Skin and every page and popup in it are marked changed.
    MarkRead(Skin);
}
