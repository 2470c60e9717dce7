/*
 * Imports skin source text files into the skin model. There are two kinds of source: an index
 * source, which gives the title, author, comment, menu colours and the names of the page and popup
 * sources, and page or popup sources, which list objects. Each reader first refuses a name with an
 * extension or a missing file. It then loads the text as Windows-1252, drops comment lines, ends
 * each line with ';', and lets TSkinParser scan it by keyword. Objects are gathered in a separate
 * list and handed over only once the whole source has parsed; an ESkinSourceError becomes a
 * warning dialog and a false result.
 */
#include "designer/UnitTextFileToSkinAPI.h"

#include "designer/SkinSourceFormat.h"
#include "designer/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imaging/XGR32_Procedures.h"
#include "platform/core/Convert.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <optional>

namespace {

using namespace SkinSource;

const QString Quote = QStringLiteral("\"");
const QString Separator = QStringLiteral(",");
// This is the ';' that PrepareLines appends to every nonempty line, which lets ReadSeparator treat
// it as the end of a value list.
const QString EndOfLine = QStringLiteral(";");

// --- warnings -------------------------------------------------------------------------------

QString InQuotes(const QString& text) { return Quote + text + Quote; }

// The lines are joined with carriage returns into one dialog message.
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
    // A source name must carry no extension. For example, "Page1.txt" is refused as not being a
    // source of that kind.
    if (!ExtractFileExt(fileName).isEmpty()) {
        WarnAboutFile(fileName, NotSourceText(kind));
        return std::nullopt;
    }
    // Separators are normalised only for the existence check; the warnings show the name as it was
    // given.
    const QString path = NormalizeSeparators(fileName);
    if (!QFileInfo(path).isFile()) {
        WarnNotFound(kind, fileName);
        return std::nullopt;
    }
    return path;
}

/** The prepared text of a source file (Windows-1252, lines ended by CR LF, LF or CR). */
QString LoadSourceText(const QString& path)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // Splits on any of the three line endings, so mixed files read the same. A trailing line
    // ending leaves an empty last element, which is removed next.
    QStringList lines = FromAnsi(ReadWholeFile(path, MaxSourceFileSize)).split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    TSkinParser::PrepareLines(lines);
    // Lines are rejoined with CR LF, so NextToken can tell that a token starts a line by the
    // character before it.
    return lines.join(QStringLiteral("\r\n"));
}

// --- pictures -------------------------------------------------------------------------------

/** Loads a picture of a source line; its name is the path's file name without extension. */
QString LoadPicture(TBitmap32& bitmap, const QString& folder, const QString& path)
{
    // The returned name drops folders and extension, so "img/Btn.bmp" gives "Btn".
    // SourcePicturePath may throw for a path that leaves the folder.
    LoadBitmap32FromFile(&bitmap, SourcePicturePath(folder, path));
    return ExtractFileBaseName(NormalizeSeparators(path));
}

// The model's rule for empty images: a picture without its file is 20 x 20 transparent
// white and its mask opaque black of the image's size, never an empty image.
void GiveImageDefault(TBitmap32& image)
{
    if (image.Empty())
        image.SetSize(20, 20, clTransparentWhite32);
}

void GiveMaskDefault(TBitmap32& mask, const TBitmap32& image)
{
    if (mask.Empty())
        mask.SetSize(image.Width(), image.Height(), clBlack32);
}

void GiveImageAndMaskDefaults(TBitmap32& image, TBitmap32& mask)
{
    GiveImageDefault(image);
    // The image default comes first, so a missing mask takes the 20 x 20 size of a defaulted
    // image.
    GiveMaskDefault(mask, image);
}

// --- objects --------------------------------------------------------------------------------

template <typename T>
T* AddObject(TPageObjectsList& objects)
{
    return static_cast<T*>(objects.Add(T::StaticClass()));
}

void ReadBackground(TSkinParser& parser, const QString& folder, TPageObjectsList& objects)
{
    // There is no Reset here: the search starts wherever the caller left the parser.
    if (!parser.FindKeyword(QStringLiteral("BACKGROUND")))
        return;
    // ReadValue gives an empty text when "=" does not follow the keyword, so a bare BACKGROUND
    // makes nothing.
    const QString path = parser.ReadValue();
    if (path.isEmpty())
        return;
    // A background without its file makes no object.
    const QString file = SourcePicturePath(folder, path);
    if (!QFileInfo(file).isFile())
        return;
    auto* background = AddObject<TPageBackGround>(objects);
    background->SetImageName(LoadPicture(background->Bitmap, folder, path));
}

template <typename TObject, typename TRec, typename TRead, typename TApply>
void ReadObjectLines(TSkinParser& parser, const char* keyword, bool every, TRead read, TApply apply,
                     TPageObjectsList& objects)
{
    // Each kind rescans the whole source from its start. The order of calls in the caller
    // therefore decides the order of objects in the list, not their order in the file.
    parser.Reset();
    while (parser.FindKeyword(QLatin1String(keyword))) {
        // A fresh record is made for each line. When no "=" follows the keyword, the record is
        // applied with its constructed values.
        TRec rec;
        (parser.*read)(rec);
        apply(objects, rec);
        // With every false, only the first line of that keyword is read; later lines of the same
        // kind are ignored.
        if (!every)
            break;
    }
}

// These are the objects pages and popups share. Picture and button lines whose image name is empty
// are parsed but make no object.
void ReadPictureKinds(TSkinParser& p, const QString& folder, TPageObjectsList& objects)
{
    ReadObjectLines<TPagePicture, TPicture_Rec>(p, "PICTURE", true, &TSkinParser::ReadPicture,
        [&](TPageObjectsList& list, const TPicture_Rec& r) {
            if (!r.Image.isEmpty())
                TSkinParser::ApplyPicture(AddObject<TPagePicture>(list), folder, r);
        }, objects);
    ReadObjectLines<TPageMaskedPicture, TPicture_Masked_Rec>(p, "PICTURE_MASKED", true, &TSkinParser::ReadMaskedPicture,
        [&](TPageObjectsList& list, const TPicture_Masked_Rec& r) {
            if (!r.Image.isEmpty())
                TSkinParser::ApplyMaskedPicture(AddObject<TPageMaskedPicture>(list), folder, r);
        }, objects);
    ReadObjectLines<TUserButton, TButton_rec>(p, "BUTTON", true, &TSkinParser::ReadButton,
        [&](TPageObjectsList& list, const TButton_rec& r) {
            if (!r.Image.isEmpty())
                TSkinParser::ApplyButton(AddObject<TUserButton>(list), folder, r);
        }, objects);
    ReadObjectLines<TUserMaskedButton, TButton_Masked_rec>(p, "BUTTON_MASKED", true, &TSkinParser::ReadMaskedButton,
        [&](TPageObjectsList& list, const TButton_Masked_rec& r) {
            if (!r.Image.isEmpty())
                TSkinParser::ApplyMaskedButton(AddObject<TUserMaskedButton>(list), folder, r);
        }, objects);
    // Labels have no image check, so every LABEL line adds an object, even one without "=".
    ReadObjectLines<TPageLABEL, TPageLABEL_rec>(p, "LABEL", true, &TSkinParser::ReadLabel,
        [&](TPageObjectsList& list, const TPageLABEL_rec& r) {
            TSkinParser::ApplyLabel(AddObject<TPageLABEL>(list), r);
        }, objects);
}

// TODAY, TRASHICON and LOCKICON are each read once. The trash and lock icons use the
// masked-picture line layout.
void ReadPageOnlyKinds(TSkinParser& p, const QString& folder, TPageObjectsList& objects)
{
    ReadObjectLines<TPageTODAY, TPageTODAY_rec>(p, "TODAY", false, &TSkinParser::ReadToday,
        [&](TPageObjectsList& list, const TPageTODAY_rec& r) { TSkinParser::ApplyToday(AddObject<TPageTODAY>(list), r); },
        objects);
    ReadObjectLines<TPageTrashIcon, TPicture_Masked_Rec>(p, "TRASHICON", false, &TSkinParser::ReadMaskedPicture,
        [&](TPageObjectsList& list, const TPicture_Masked_Rec& r) {
            if (!r.Image.isEmpty())
                TSkinParser::ApplyMaskedPicture(AddObject<TPageTrashIcon>(list), folder, r);
        }, objects);
    ReadObjectLines<TPageLockIcon, TPicture_Masked_Rec>(p, "LOCKICON", false, &TSkinParser::ReadMaskedPicture,
        [&](TPageObjectsList& list, const TPicture_Masked_Rec& r) {
            if (!r.Image.isEmpty())
                TSkinParser::ApplyMaskedPicture(AddObject<TPageLockIcon>(list), folder, r);
        }, objects);
}

void ReadTodayIndicators(TSkinParser& p, const QString& folder, TPageObjectsList& objects)
{
    // Every TODAYINDICATOR line adds an object without checking its names; empty pictures get
    // defaults in ApplyTodayIndicator.
    ReadObjectLines<TPageTODAYINDICATOR, TTodayIndicator_rec>(p, "TODAYINDICATOR", true,
        &TSkinParser::ReadTodayIndicator, [&](TPageObjectsList& list, const TTodayIndicator_rec& r) {
            TSkinParser::ApplyTodayIndicator(AddObject<TPageTODAYINDICATOR>(list), folder, r);
        }, objects);
}

/** Hands the objects read over to the page or popup, at the end of its list. */
void TakeObjects(TPageObjectsList& read, TPageObjectsList& target)
{
    // Relies on Extract taking item 0 out of read, so the count drops on each pass. Objects keep
    // their order and land after those already in target.
    while (read.Count() > 0)
        target.Append(read.Extract(read.Items(0)));
}

// --- skin -----------------------------------------------------------------------------------

using TColorSetter = void (TSkinComponent::*)(TColor);
// The order matches the six positions of a UICOLORS line: background, foreground, highlight,
// highlight text, dialog background, button face.
constexpr TColorSetter MenuColorSetters[6] = {
    &TSkinComponent::SetColorForBackground,    &TSkinComponent::SetColorForForeground,
    &TSkinComponent::SetColorForHighlight,     &TSkinComponent::SetColorForHighlightText,
    &TSkinComponent::SetColorForDialogBackground, &TSkinComponent::SetColorForButtonFace};

/** Everything the reader may change, copied from source to dest (pages and popups replaced). */
void CopySkinContent(TSkinComponent& dest, const TSkinComponent& source)
{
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

// Each keyword is searched from the start of the text, so the first matching line wins and lines
// may come in any order. A missing keyword leaves the skin's value as it was.
void ReadSkinIndex(TSkinParser& p, TSkinComponent& skin)
{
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
    if (p.FindKeyword(QStringLiteral("UICOLORS")) && p.NextToken() == u'=') {
        // The colours fill the six menu colours by position; "" leaves one unchanged.
        for (TColorSetter setter : MenuColorSetters) {
            const QString text = p.ReadQuoted();
            if (!text.isEmpty())
                (skin.*setter)(HexTextToColor(text));
            // ReadQuoted has already consumed the token after the text, so this tests whether that
            // token was ",". A ";" ends the list early: for example, two colours set only the
            // background and foreground.
            if (!p.TokenIs(Separator))
                break;
        }
    }

    p.Reset();
    // A PAGE line holds "=", a number, the file and the name. The number is read and discarded,
    // and a line missing the file or the name adds no page.
    while (p.FindKeyword(QStringLiteral("PAGE"))) {
        if (p.NextToken() != u'=')
            continue;
        p.ReadInteger();
        const QString fileName = p.ReadQuoted();
        const QString name = p.ReadQuoted();
        if (fileName.isEmpty() || name.isEmpty())
            continue;
        TSkinPage* page = skin.SkinPagesList().Add();
        page->SetNAME(name);
        page->SetFILENAME(fileName);
        // Index() + 1 gives a 1-based number for the message, so the third page reports "page 3".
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
        // The popup line's second text is read only to move past it; it is not stored.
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
    const QString found = FindFileIgnoringCase(path);
    // Falls back to the plain path when no case-insensitive match exists, so the not-found warning
    // names that path.
    return found.isEmpty() ? path : found;
}

/** Removes an item added for an import unless it is released. */
template <typename TList>
class TAddedItemGuard {
public:
    // The index is the item's position at construction, so nothing may be inserted before the item
    // while the guard lives.
    TAddedItemGuard(TList& list, int index) : FList(list), FIndex(index) {}
    ~TAddedItemGuard()
    {
        if (FIndex >= 0)
            FList.Delete(FIndex);
    }
    // Setting the index to -1 makes the destructor delete nothing.
    void Release() { FIndex = -1; }

private:
    TList& FList;
    int FIndex;
};

} // namespace

// --- TSkinParser ----------------------------------------------------------------------------

void TSkinParser::PrepareLines(QStringList& Lines)
{
    // Walks backwards so that removeAt does not shift lines still to be checked. A line whose
    // first non-blank character is ";" is a comment and is dropped.
    for (qsizetype i = Lines.size() - 1; i >= 0; --i) {
        const QString trimmed = Lines[i].trimmed();
        if (trimmed.startsWith(u';'))
            Lines.removeAt(i);
    }
    // For example, TITLE = "X" becomes TITLE = "X"; while empty lines stay empty.
    for (QString& line : Lines)
        if (!line.isEmpty())
            line += u';';
}

void TSkinParser::SetText(const QString& Text)
{
    FText = Text;
    // Resetting here makes parsing of the new text begin at its first character with no leftover
    // token.
    Reset();
}

void TSkinParser::Reset()
{
    FPos = 0;
    FKeepBlanks = false;
    FAccumulator.clear();
    FLastToken.clear();
    FLastTokenStartsLine = false;
}

// Skips spaces and line breaks unless FKeepBlanks is set, as it is inside quoted text.
// FLastTokenStartsLine is true when only spaces lie between the token and the previous line break
// or the text start, which keeps FindKeyword from matching a word inside a value. Every token is
// appended to FAccumulator, from which ReadString and ReadInteger rebuild their text.
QString TSkinParser::NextToken()
{
    if (!FKeepBlanks)
        while (FPos < FText.size() && (FText[FPos] == u' ' || FText[FPos] == u'\r' || FText[FPos] == u'\n'))
            ++FPos;
    // An empty token signals the end of the text to every caller.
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
    FLastTokenStartsLine = before == 0 || FText[before - 1] == u'\n' || FText[before - 1] == u'\r';
    FLastToken = FText.mid(start, FPos - start);
    FAccumulator += FLastToken;
    return FLastToken;
}

bool TSkinParser::TokenIs(const QString& S) const { return FLastToken.compare(S, Qt::CaseInsensitive) == 0; }

// Consumes tokens until one that starts a line equals Keyword, ignoring case. A false result
// leaves the parser at the end of the text, which is why callers Reset before searching again.
bool TSkinParser::FindKeyword(const QString& Keyword)
{
    FAccumulator.clear();
    for (;;) {
        if (NextToken().isEmpty())
            return false;
        if (FLastTokenStartsLine && TokenIs(Keyword))
            return true;
    }
}

// Called after the opening quote has been consumed. With blanks kept, tokens accumulate until the
// closing quote, which chopped(1) then removes. For "My Skin", the tokens My, a space, Skin and
// the quote build the accumulated text, and the result is My Skin.
QString TSkinParser::ReadString()
{
    FAccumulator.clear();
    FKeepBlanks = true;
    for (int count = 0;; ++count) {
        const QString token = NextToken();
        if (token == Quote)
            break;
        // A line break or the end of text before the closing quote throws. The message rebuilds
        // the text read so far, without the break token and without the ";" that PrepareLines
        // added.
        if (token.isEmpty() || token == u'\r' || token == u'\n') {
            FKeepBlanks = false;
            QString text = FAccumulator;
            text.chop(token.size());
            if (text.endsWith(EndOfLine))
                text.chop(1);
            throw ESkinSourceError(QStringLiteral("The quoted text \"%1\" is not closed on its line.").arg(text));
        }
        // This triggers once MaxQuotedTextTokens tokens have gone by without a closing quote. The
        // message quotes the first 40 characters.
        if (count == MaxQuotedTextTokens) {
            FKeepBlanks = false;
            throw ESkinSourceError(
                QStringLiteral("The quoted text \"%1...\" is longer than %2 words, numbers, blanks and signs.")
                    .arg(FAccumulator.left(40))
                    .arg(MaxQuotedTextTokens));
        }
    }
    // Blanks are skipped again before ReadSeparator, so spaces before the "," are allowed.
    FKeepBlanks = false;
    const QString result = FAccumulator.chopped(1);
    ReadSeparator();
    return result;
}

// After a value, accepts ",", the ";" that ends a line, or the end of text; anything else throws.
// The separator stays as FLastToken, which the UICOLORS loop tests.
void TSkinParser::ReadSeparator()
{
    const QString token = NextToken();
    if (token.isEmpty() || token == Separator || token == EndOfLine)
        return;
    throw ESkinSourceError(QStringLiteral("A \",\" or the end of the line was expected, found \"%1\".").arg(token));
}

// A sign is a token of its own, and both tokens go into the accumulator, so "-" followed by "5"
// converts as -5.
int TSkinParser::ReadInteger()
{
    FAccumulator.clear();
    const QString first = NextToken();
    if (first == u'-' || first == u'+')
        NextToken();
    const int value = StrToInt(FAccumulator);
    ReadSeparator();
    return value;
}

// Without "=" the result is empty, and the token that was there has still been consumed.
QString TSkinParser::ReadValue()
{
    if (NextToken() != u'=')
        return QString();
    return ReadQuoted();
}

QString TSkinParser::ReadQuoted()
{
    const QString token = NextToken();
    if (token != Quote)
        throw ESkinSourceError(token.isEmpty()
                                   ? QStringLiteral("A text in quotation marks was expected at the end of the source.")
                                   : QStringLiteral("A text in quotation marks was expected, found \"%1\".").arg(token));
    return ReadString();
}

// Without "=" the record keeps its constructed values. Otherwise the fields are read in line
// order, with each read consuming its trailing separator; the other Read methods work the same
// way.
void TSkinParser::ReadPicture(TPicture_Rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.X = ReadInteger();
    Rec.Y = ReadInteger();
    Rec.Image = ReadQuoted();
}

void TSkinParser::ReadMaskedPicture(TPicture_Masked_Rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.X = ReadInteger();
    Rec.Y = ReadInteger();
    Rec.Image = ReadQuoted();
    Rec.Mask = ReadQuoted();
}

void TSkinParser::ReadButton(TButton_rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.X = ReadInteger();
    Rec.Y = ReadInteger();
    Rec.Command = ReadInteger();
    Rec.CommandUID = ReadQuoted();
    Rec.Image = ReadQuoted();
    Rec.Pressed = ReadQuoted();
}

void TSkinParser::ReadMaskedButton(TButton_Masked_rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.X = ReadInteger();
    Rec.Y = ReadInteger();
    Rec.Command = ReadInteger();
    Rec.CommandUID = ReadQuoted();
    Rec.Image = ReadQuoted();
    Rec.Mask = ReadQuoted();
    Rec.Pressed = ReadQuoted();
    Rec.PressedMask = ReadQuoted();
}

// A LABEL line gives X, Y, width, height, font name, font size, text colour, alignment, bold, type
// and text argument.
void TSkinParser::ReadLabel(TPageLABEL_rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.X = ReadInteger();
    Rec.Y = ReadInteger();
    Rec.Width = ReadInteger();
    Rec.Height = ReadInteger();
    Rec.FontName = ReadQuoted();
    Rec.FontSize = ReadInteger();
    Rec.TextColor = ReadQuoted();
    Rec.Alignment = ReadInteger();
    Rec.Bold = ReadInteger();
    Rec.LabelType = ReadInteger();
    Rec.TextArgument = ReadQuoted();
}

void TSkinParser::ReadToday(TPageTODAY_rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.Y = ReadInteger();
    Rec.Height = ReadInteger();
    Rec.TextColor = ReadQuoted();
    Rec.SelectedTextColor = ReadQuoted();
    Rec.HighlightColor = ReadQuoted();
    Rec.HighlightOpacity = ReadInteger();
}

void TSkinParser::ReadTodayIndicator(TTodayIndicator_rec& Rec)
{
    if (NextToken() != u'=')
        return;
    Rec.X = ReadInteger();
    Rec.Y = ReadInteger();
    Rec.Sel = ReadQuoted();
    Rec.SelMask = ReadQuoted();
    Rec.DeSel = ReadQuoted();
    Rec.DeSelMask = ReadQuoted();
    Rec.Pressed = ReadQuoted();
    Rec.PressedMask = ReadQuoted();
    Rec.IndicatorType = ReadInteger();
}

void TSkinParser::ApplyPicture(TPagePicture* Object, const QString& Folder, const TPicture_Rec& Rec)
{
    // A null object is ignored. The image default is applied after loading, so a missing file
    // still leaves a 20 x 20 image.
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

// Buttons have no masks, so both states get only the image default.
void TSkinParser::ApplyButton(TUserButton* Object, const QString& Folder, const TButton_rec& Rec)
{
    if (!Object)
        return;
    Object->SetX(Rec.X);
    Object->SetY(Rec.Y);
    Object->SetCommand(Rec.Command);
    Object->SetCommandUID(Rec.CommandUID);
    Object->SetImageName(LoadPicture(Object->Bitmap, Folder, Rec.Image));
    Object->SetPressedName(LoadPicture(Object->PressedBitmap, Folder, Rec.Pressed));
    GiveImageDefault(Object->Bitmap);
    GiveImageDefault(Object->PressedBitmap);
}

void TSkinParser::ApplyMaskedButton(TUserMaskedButton* Object, const QString& Folder, const TButton_Masked_rec& Rec)
{
    if (!Object)
        return;
    Object->SetX(Rec.X);
    Object->SetY(Rec.Y);
    Object->SetCommand(Rec.Command);
    Object->SetCommandUID(Rec.CommandUID);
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
    // Alignment and bold are reset first, so every label starts left-aligned and not bold.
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
    // An alignment of 2 centres the text and 3 right-aligns it; any other number, including 1,
    // keeps left alignment. Bold applies only when the number is exactly 1.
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
    Object->SetSelImageName(LoadPicture(Object->SelBitmap, Folder, Rec.Sel));
    Object->SetSelMaskedImageName(LoadPicture(Object->SelMaskedBitmap, Folder, Rec.SelMask));
    Object->SetDeSelImageName(LoadPicture(Object->DeSelBitmap, Folder, Rec.DeSel));
    Object->SetDeSelMaskedImageName(LoadPicture(Object->DeSelMaskedBitmap, Folder, Rec.DeSelMask));
    Object->SetPressedImageName(LoadPicture(Object->PressedBitmap, Folder, Rec.Pressed));
    Object->SetPressedMaskedImageName(LoadPicture(Object->PressedMaskedBitmap, Folder, Rec.PressedMask));
    Object->SetTodayIndicatorType(Rec.IndicatorType);
    // Each of the three states gets its image default before its mask default, so a missing mask
    // takes its image's size.
    GiveImageAndMaskDefaults(Object->SelBitmap, Object->SelMaskedBitmap);
    GiveImageAndMaskDefaults(Object->DeSelBitmap, Object->DeSelMaskedBitmap);
    GiveImageAndMaskDefaults(Object->PressedBitmap, Object->PressedMaskedBitmap);
}

// --- readers --------------------------------------------------------------------------------

QString SourcePicturePath(const QString& Folder, const QString& Path)
{
    // Every part of the path, split on "/" after separator normalisation, must pass
    // IsSafePathComponent, or the read throws. An existing file matching case-insensitively is
    // preferred.
    const QStringList parts = NormalizeSeparators(Path).split(u'/');
    for (const QString& part : parts)
        if (!IsSafePathComponent(part))
            throw ESkinSourceError(
                QStringLiteral("The picture path \"%1\" does not stay inside the folder of the source.").arg(Path));
    const QString path = Folder + parts.join(u'/');
    const QString found = FindFileIgnoringCase(path);
    return found.isEmpty() ? path : found;
}

bool ReadPageTextFile(TSkinPage* Page, const QString& FileName)
{
    if (!Page)
        return false;
    const QString kind = QStringLiteral("Skin Page");
    const auto path = OpenSource(FileName, kind);
    if (!path)
        return false;
    const QString folder = ExtractFilePath(*path);
    TSkinParser p;
    p.SetText(LoadSourceText(*path));
    TPageObjectsList objects;
    // Left empty when FULLSCREEN has no "=", so the page keeps its current screen type.
    std::optional<int> screenType;
    try {
        if (!p.FindKeyword(QStringLiteral("FULLSCREEN"))) {
            WarnAboutFile(FileName, NotSourceText(kind));
            return false;
        }
        if (p.NextToken() == u'=')
            screenType = p.ReadInteger();
        // The background is looked for behind the FULLSCREEN line only.
        ReadBackground(p, folder, objects);
        // Objects are added in this order: background, today, trash, lock, pictures, masked
        // pictures, buttons, masked buttons, labels, indicators.
        ReadPageOnlyKinds(p, folder, objects);
        ReadPictureKinds(p, folder, objects);
        ReadTodayIndicators(p, folder, objects);
    } catch (const ESkinSourceError& e) {
        WarnAboutFile(FileName, e.Message());
        return false;
    }
    // The page is changed only after the whole source has parsed, so a refusal or parse error
    // leaves it untouched.
    Page->SetHasChange(true);
    if (screenType)
        Page->SetSCREENTYPE(*screenType);
    TakeObjects(objects, Page->Objects());
    return true;
}

bool ReadPopUpTextFile(TSkinPopUp* PopUp, const QString& FileName)
{
    if (!PopUp)
        return false;
    const QString kind = QStringLiteral("Skin PopUp");
    const auto path = OpenSource(FileName, kind);
    if (!path)
        return false;
    const QString folder = ExtractFilePath(*path);
    TSkinParser p;
    p.SetText(LoadSourceText(*path));
    TPageObjectsList objects;
    std::optional<std::array<int, 4>> location;
    std::array<int, 4> behaviour{};
    bool behaviourRead = false;
    try {
        if (p.FindKeyword(QStringLiteral("LOCATION")) && p.NextToken() == u'=')
            location = std::array<int, 4>{p.ReadInteger(), p.ReadInteger(), p.ReadInteger(), p.ReadInteger()};
        // Needed because a failed LOCATION search leaves the parser at the end of the text.
        p.Reset();
        if (!p.FindKeyword(QStringLiteral("POPUP_BEHAVIOUR"))) {
            WarnAboutFile(FileName, NotSourceText(kind));
            return false;
        }
        if (p.NextToken() == u'=') {
            for (int& rule : behaviour)
                rule = p.ReadInteger();
            behaviourRead = true;
        }
        p.Reset();
        // Unlike the page reader, this one searches for the background from the top of the text.
        ReadBackground(p, folder, objects);
        ReadPictureKinds(p, folder, objects);
    } catch (const ESkinSourceError& e) {
        WarnAboutFile(FileName, e.Message());
        return false;
    }
    PopUp->SetHasChange(true);
    if (location) {
        PopUp->SetLeft((*location)[0]);
        PopUp->SetTop((*location)[1]);
        PopUp->SetWidth((*location)[2]);
        PopUp->SetHeight((*location)[3]);
    }
    if (behaviourRead) {
        PopUp->SetCLOSE_ANYCOMMAND(behaviour[0]);
        PopUp->SetCLOSE_FOCUSLOST(behaviour[1]);
        PopUp->SetCLOSE_OTHERPOPUPS(behaviour[2]);
        PopUp->SetCLOSE_INDICATOR(behaviour[3]);
    }
    TakeObjects(objects, PopUp->Objects());
    return true;
}

bool ReadSkinTextFile(TSkinComponent* Skin, const QString& FileName)
{
    if (!Skin)
        return false;
    const QString kind = QStringLiteral("Skin");
    const auto path = OpenSource(FileName, kind);
    if (!path)
        return false;
    const QString folder = ExtractFilePath(*path);
    TSkinParser p;
    p.SetText(LoadSourceText(*path));
    // The copy begins with the target's content, including its pages and popups, so whatever the
    // index does not set keeps the target's values. The target is written only after every source
    // has read.
    TSkinComponent read;
    CopySkinContent(read, *Skin);
    try {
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
    } catch (const ESkinSourceError& e) {
        WarnAboutFile(FileName, e.Message());
        return false;
    }
    // A page or popup whose source is refused fails the whole import (its own warning says why).
    for (int i = 0; i < read.SkinPagesList().Count(); ++i) {
        TSkinPage* page = read.SkinPagesList().Items(i);
        if (!ReadPageTextFile(page, ListedSourcePath(folder, page->FILENAME())))
            return false;
    }
    for (int i = 0; i < read.SkinPopUpsList().Count(); ++i) {
        TSkinPopUp* popup = read.SkinPopUpsList().Items(i);
        if (!ReadPopUpTextFile(popup, ListedSourcePath(folder, popup->FILENAME())))
            return false;
    }
    CopySkinContent(*Skin, read);
    MarkRead(*Skin);
    return true;
}

bool ImportSkinTextFile(TSkinComponent& Skin, const QString& FileName, const QString& SkinsFolder)
{
    TSkinComponent read;
    read.SetSkinDirectory(SkinsFolder);
    // Reads into a fresh skin, so none of Skin's current pages or popups are kept. On success
    // SkinsFolder becomes Skin's SkinDirectory.
    if (!ReadSkinTextFile(&read, FileName))
        return false;
    CopySkinContent(Skin, read);
    MarkRead(Skin);
    return true;
}

TSkinPage* ImportPageTextFile(TSkinComponent& Skin, const QString& FileName)
{
    TSkinPagesList& pages = Skin.SkinPagesList();
    TSkinPage* page = pages.Add();
    TAddedItemGuard guard(pages, page->Index());
    // The new page is named after the new count: with two pages already present it becomes
    // "Page3", with file "Page3_File".
    page->SetNAME(QStringLiteral("Page") + IntToStr(pages.Count()));
    page->SetFILENAME(page->NAME() + QStringLiteral("_File"));
    // On failure the guard deletes the added page, so a nullptr result leaves the list as it was.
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
    // A popup gets only a file name, such as "PopUp2_File" when one popup already existed.
    popup->SetFILENAME(QStringLiteral("PopUp") + IntToStr(popups.Count()) + QStringLiteral("_File"));
    if (!ReadPopUpTextFile(popup, FileName))
        return nullptr;
    guard.Release();
    return popup;
}
