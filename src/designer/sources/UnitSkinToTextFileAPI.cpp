/*
 * Turns a skin, its pages and popups into text-source lines and writes them, with every picture as
 * a bitmap, into a build folder. Each page or popup object is matched against the ObjectLines
 * table; its entry fills a TArgumentList, which checks every text and picture name with the
 * SkinSourceFormat rules and raises ESkinSourceError through Refuse on the first one that cannot
 * be carried. Lines collect in a TSkinTextStream, which turns them into Windows-1252 bytes with CR
 * LF and writes them atomically. WriteSkinSources builds and checks every stream and picture list
 * before it makes a folder, then writes everything unsynced and syncs once.
 */
#include "designer/sources/UnitSkinToTextFileAPI.h"

#include "designer/sources/SkinSourceFormat.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "imaging/files/XGR32_Procedures.h"
#include "platform/core/Convert.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

namespace {

using namespace SkinSource;

// The fourth header line: the maker's address, capitalised in the index source only.
const QString MakerAddress = QStringLiteral("http://www.velmoran.example/");

// Five comment lines in all, the last with no text; only the index source gets the first character
// of MakerAddress in upper case.
void AddHeader(TSkinTextStream& stream, const QString& kind, bool indexSource)
{
    AddCommentLine(stream, QStringLiteral("This is Zentrel \"%1\" File").arg(kind));
    AddCommentLine(stream, QStringLiteral("Build with Velmoran Project"));
    AddCommentLine(stream, QStringLiteral("Version: 2.350"));
    QString address = MakerAddress;
    if (indexSource)
        address[0] = address[0].toUpper();
    AddCommentLine(stream, address);
    AddCommentLine(stream, QString());
}

/** Makes folder and the folders on the way to it; raises the reason of the call that failed. */
void MakeFolders(const QString& folder)
{
    std::error_code error;
    // The error_code overload keeps a failure from throwing filesystem_error, so it is raised as
    // EFCreateError with the system's own message; a folder that already exists is no error. The
    // path goes through QFile::encodeName, the local 8-bit form of a file name.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        throw EFCreateError(QStringLiteral("Cannot create folder \"%1\". %2")
                                .arg(folder, QString::fromLocal8Bit(error.message().c_str())));
}

void Refuse(const QString& problem)
{
    // An empty problem means the value can be carried; any other stops the whole write with this
    // prefix, so every check in this file ends here.
    if (!problem.isEmpty())
        throw ESkinSourceError(QStringLiteral("The text sources were not written: ") + problem);
}

/** The arguments of one key line, each checked as it is added; What names the line's owner
 *  in a refusal ("object 3 on page "Main""). */
class TArgumentList {
public:
    explicit TArgumentList(QString owner) : FOwner(std::move(owner)) {}

    TArgumentList& Number(int value)
    {
        // Numbers are written in decimal and need no check.
        FArgs.append(IntToStr(value));
        return *this;
    }
    TArgumentList& Text(const char* field, const QString& value)
    {
        // The check comes before the append, so a refused value never reaches the list; the text
        // is quoted as it stands, since a source has no escape.
        Refuse(QuotedTextProblem(What(field), value));
        FArgs.append(Quoted(value));
        return *this;
    }
    TArgumentList& Bitmap(const char* field, const QString& name)
    {
        // The picture name is checked, but the argument carries the whole relative path: "Main"
        // gives "Bitmaps\Main.bmp" in quotation marks.
        Refuse(PictureNameProblem(What(field), name));
        FArgs.append(Quoted(BitmapArgument(name)));
        return *this;
    }
    // Commas with no blanks: 10, 20 and "x" give 10,20,"x".
    QString Joined() const { return FArgs.join(u','); }
    /** The single quoted argument without its quotation marks (BACKGROUND's value). */
    QString Unquoted() const { return FArgs.isEmpty() ? QString() : FArgs.first().mid(1, FArgs.first().size() - 2); }

private:
    static QString Quoted(const QString& value) { return u'"' + value + u'"'; }
    // Field "ImageName" and owner "object 2 (…) on page "Main"" give "ImageName of object 2 (…) on
    // page "Main"".
    QString What(const char* field) const { return QStringLiteral("%1 of %2").arg(QLatin1String(field), FOwner); }

    QString FOwner;
    QStringList FArgs;
};

// --- object lines ---------------------------------------------------------------------------

struct TObjectLine {
    // Matched with InheritsFrom, so descendants count too; the casts in Arguments rely on it.
    const TClassRef& Class;
    const char* Keyword;
    // False for entries that only pages carry; FindObjectLine passes over them for popup objects.
    bool InPopUps;
    bool QuotedLine; // BACKGROUND: the bitmap path as a quoted key line
    // Appends the arguments in the order the line carries them; any Text or Bitmap call may raise
    // before the line is added.
    std::function<void(const TPageObject&, TArgumentList&)> Arguments;
};

int AlignmentCode(TLabelAlign align)
{
    // Centred gives 2, right-aligned 3, every other alignment 1.
    switch (align) {
    case TLabelAlign::taCentered: return 2;
    case TLabelAlign::taRightAligned: return 3;
    default: return 1;
    }
}

// TRASHICON, LOCKICON and PICTURE_MASKED.
void MaskedPictureArguments(const TPageObject& o, TArgumentList& a)
{
    const auto& p = static_cast<const TPageMaskedPicture&>(o);
    // X, Y, the picture, then its mask.
    a.Number(p.X()).Number(p.Y()).Bitmap("ImageName", p.ImageName()).Bitmap("MaskedName", p.MaskedName());
}

// Tested in this order; a descendant counts as its ancestor, so the lock icon must come
// before the masked picture and the buttons before the picture.
const std::vector<TObjectLine>& ObjectLines()
{
    // Built once, on the first call; FindObjectLine walks it from the top.
    static const std::vector<TObjectLine> lines = {
        {TPageBackGround::StaticClass(), "BACKGROUND", true, true,
         [](const TPageObject& o, TArgumentList& a) {
             // BACKGROUND carries only the bitmap path; QuotedLine turns it into one quoted value
             // instead of an argument list.
             a.Bitmap("ImageName", static_cast<const TPagePicture&>(o).ImageName());
         }},
        {TPageTrashIcon::StaticClass(), "TRASHICON", false, false,
         MaskedPictureArguments},
        {TPageTODAY::StaticClass(), "TODAY", false, false,
         [](const TPageObject& o, TArgumentList& a) {
             const auto& t = static_cast<const TPageTODAY&>(o);
             // The colours are already texts, so they are checked like any quoted text.
             a.Number(t.Y()).Number(t.Height()).Text("TextColor", t.TextColor());
             a.Text("SelectedTextColor", t.SelectedTextColor()).Text("HighlightColor", t.HighlightColor());
             a.Number(t.HighlightOpacity());
         }},
        {TPageTODAYINDICATOR::StaticClass(), "TODAYINDICATOR", false, false,
         [](const TPageObject& o, TArgumentList& a) {
             const auto& t = static_cast<const TPageTODAYINDICATOR&>(o);
             a.Number(t.X()).Number(t.Y());
             a.Bitmap("SelImageName", t.SelImageName()).Bitmap("SelMaskedImageName", t.SelMaskedImageName());
             a.Bitmap("DeSelImageName", t.DeSelImageName()).Bitmap("DeSelMaskedImageName", t.DeSelMaskedImageName());
             a.Bitmap("PressedImageName", t.PressedImageName());
             a.Bitmap("PressedMaskedImageName", t.PressedMaskedImageName());
             a.Number(t.TodayIndicatorType());
         }},
        {TPageMaskedCustomButton::StaticClass(), "BUTTON_MASKED", true, false,
         [](const TPageObject& o, TArgumentList& a) {
             const auto& b = static_cast<const TPageMaskedCustomButton&>(o);
             a.Number(b.X()).Number(b.Y()).Number(b.Command()).Text("CommandUID", b.CommandUID());
             a.Bitmap("ImageName", b.ImageName()).Bitmap("MaskedName", b.MaskedName());
             a.Bitmap("PressedName", b.PressedName()).Bitmap("MaskedPressedName", b.MaskedPressedName());
         }},
        {TPageCustomButton::StaticClass(), "BUTTON", true, false,
         [](const TPageObject& o, TArgumentList& a) {
             const auto& b = static_cast<const TPageCustomButton&>(o);
             a.Number(b.X()).Number(b.Y()).Number(b.Command()).Text("CommandUID", b.CommandUID());
             a.Bitmap("ImageName", b.ImageName()).Bitmap("PressedName", b.PressedName());
         }},
        {TPageLockIcon::StaticClass(), "LOCKICON", false, false,
         MaskedPictureArguments},
        {TPageMaskedPicture::StaticClass(), "PICTURE_MASKED", true, false,
         MaskedPictureArguments},
        {TPagePicture::StaticClass(), "PICTURE", true, false,
         [](const TPageObject& o, TArgumentList& a) {
             const auto& p = static_cast<const TPagePicture&>(o);
             a.Number(p.X()).Number(p.Y()).Bitmap("ImageName", p.ImageName());
         }},
        {TPageLABEL::StaticClass(), "LABEL", true, false,
         [](const TPageObject& o, TArgumentList& a) {
             const auto& l = static_cast<const TPageLABEL&>(o);
             a.Number(l.X()).Number(l.Y()).Number(l.Width()).Number(l.Height());
             a.Text("FontName", l.FontName()).Number(l.FontSize()).Text("TextColor", l.TextColor());
             // Bold is written as 1 or 0.
             a.Number(AlignmentCode(l.Align())).Number(l.IsBold() ? 1 : 0).Number(l.LabelType());
             a.Text("TextArgument", l.TextArgument());
         }},
    };
    return lines;
}

const TObjectLine* FindObjectLine(const TPageObject& object, bool inPopUp)
{
    // The first matching entry wins; in a popup the page-only entries are passed over, so such an
    // object may still match a later ancestor's entry. Null means the object writes no line.
    for (const TObjectLine& line : ObjectLines())
        if ((line.InPopUps || !inPopUp) && object.InheritsFrom(line.Class))
            return &line;
    return nullptr;
}

QString OwnerText(const TPageObject& object, int index, const QString& container)
{
    // Counted from 1: index 2 on page "Main" gives "object 3 (class name) on page "Main"".
    return QStringLiteral("object %1 (%2) on %3").arg(index + 1).arg(object.ClassName(), container);
}

void AddObjectLines(TSkinTextStream& stream, const TPageObjectsList& objects, bool inPopUp, const QString& container)
{
    // i counts every object, with a line or without, so the number in a refusal is the object's
    // place in the list.
    for (int i = 0; i < objects.Count(); ++i) {
        const TPageObject& object = *objects.Items(i);
        const TObjectLine* line = FindObjectLine(object, inPopUp);
        if (!line)
            continue;
        TArgumentList args(OwnerText(object, i, container));
        // Arguments may raise; the line is added only after all its arguments have passed.
        line->Arguments(object, args);
        const QString keyword = QLatin1String(line->Keyword);
        if (line->QuotedLine)
            AddQuotedKeyLine(stream, keyword, args.Unquoted());
        else
            AddKeyLine(stream, keyword, args.Joined());
    }
}

// The FILENAME is not checked here; these texts only name the container in messages.
QString PageText(const TSkinPage& page) { return QStringLiteral("page \"%1\"").arg(page.FILENAME()); }
QString PopUpText(const TSkinPopUp& popup) { return QStringLiteral("popup \"%1\"").arg(popup.FILENAME()); }

// --- pictures -------------------------------------------------------------------------------

struct TPictureJob {
    // Points into the page object, which must outlive the write.
    const TBitmap32* Bitmap;
    QString FileName; // inside the bitmap folder
};

/** Checks every picture name of the objects (also of objects that write no line) and lists
 *  the files to write. */
void CollectPictures(const TPageObjectsList& objects, const QString& container, std::vector<TPictureJob>& jobs)
{
    for (int i = 0; i < objects.Count(); ++i) {
        const TPageObject& object = *objects.Items(i);
        for (const TPictureFile& file : PictureFiles(object)) {
            // Refusals here come while WriteSkinSources is still assembling, before any folder is
            // made.
            Refuse(PictureNameProblem(
                QStringLiteral("%1 of %2").arg(QLatin1String(file.Field), OwnerText(object, i, container)), file.Name));
            jobs.push_back({file.Bitmap, file.Name + BitmapExtension});
        }
    }
}

} // namespace

std::vector<TPictureFile> PictureFiles(const TPageObject& o)
{
    // Tested from the most derived class down, since a descendant also passes an ancestor's cast;
    // the first match returns.
    if (const auto* t = dynamic_cast<const TPageMaskedPicture3Stages*>(&o))
        return {{&t->SelBitmap, t->SelImageName(), "SelImageName"},
                {&t->SelMaskedBitmap, t->SelMaskedImageName(), "SelMaskedImageName"},
                {&t->DeSelBitmap, t->DeSelImageName(), "DeSelImageName"},
                {&t->DeSelMaskedBitmap, t->DeSelMaskedImageName(), "DeSelMaskedImageName"},
                {&t->PressedBitmap, t->PressedImageName(), "PressedImageName"},
                {&t->PressedMaskedBitmap, t->PressedMaskedImageName(), "PressedMaskedImageName"}};
    // Files are written in this order: picture, pressed, mask, pressed mask, which differs from
    // the argument order of the BUTTON_MASKED line.
    if (const auto* b = dynamic_cast<const TPageMaskedCustomButton*>(&o))
        return {{&b->Bitmap, b->ImageName(), "ImageName"},
                {&b->PressedBitmap, b->PressedName(), "PressedName"},
                {&b->MaskBitmap, b->MaskedName(), "MaskedName"},
                {&b->MaskPressedBitmap, b->MaskedPressedName(), "MaskedPressedName"}};
    if (const auto* b = dynamic_cast<const TPageCustomButton*>(&o))
        return {{&b->Bitmap, b->ImageName(), "ImageName"}, {&b->PressedBitmap, b->PressedName(), "PressedName"}};
    if (const auto* p = dynamic_cast<const TPageMaskedPicture*>(&o))
        return {{&p->Bitmap, p->ImageName(), "ImageName"}, {&p->MaskBitmap, p->MaskedName(), "MaskedName"}};
    if (const auto* p = dynamic_cast<const TPagePicture*>(&o))
        return {{&p->Bitmap, p->ImageName(), "ImageName"}};
    // Labels, the TODAY list and every other object have no picture file.
    return {};
}

// --- text stream and colour texts -----------------------------------------------------------

QByteArray TSkinTextStream::Bytes() const
{
    QString text;
    for (const QString& line : FLines)
        text += line + QStringLiteral("\r\n");
    return ToAnsi(text);
}

void TSkinTextStream::SaveToFile(const QString& fileName, TFileSync sync) const
{
    WriteFileAtomically(fileName, Bytes(), sync);
}

int SwapRedBlue(int Value)
{
    // Exchanges the lowest and third byte and drops the highest: 0x11223344 gives 0x00443322.
    const auto v = uint32_t(Value);
    return int(((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu));
}

QString ColorToHexText(TColor Color)
{
    const auto v = uint32_t(Color);
    // Lowest byte first: 0x00FF8000 gives "0080FF", that is red 00, green 80, blue FF.
    return IntToHex(v & 0xFFu, 2) + IntToHex((v >> 8) & 0xFFu, 2) + IntToHex((v >> 16) & 0xFFu, 2);
}

// The reverse of ColorToHexText: "0080FF" is read as $0080FF, and the swap gives back 0x00FF8000.
TColor HexTextToColor(const QString& Text) { return SwapRedBlue(StringToColor(u'$' + Text)); }

void AddCommentLine(TSkinTextStream& Stream, const QString& Text) { Stream.Add(QStringLiteral("; ") + Text); }

void AddKeyLine(TSkinTextStream& Stream, const QString& Key, const QString& Value)
{
    // Only the key is put in capitals; the value goes as it is, so callers check it first.
    Stream.Add(Key.toUpper() + u'=' + Value);
}

void AddQuotedKeyLine(TSkinTextStream& Stream, const QString& Key, const QString& Value)
{
    // The value is not checked here; each caller checks it beforehand.
    Stream.Add(Key.toUpper() + QStringLiteral("=\"") + Value + u'"');
}

// --- sources --------------------------------------------------------------------------------

TSkinTextStream SkinTextLines(const TSkinComponent& Skin)
{
    TSkinTextStream stream;
    AddHeader(stream, QStringLiteral("Skin"), true);
    // All three texts are checked before their lines are added; TITLE also names the index source
    // and the build folder, so it must be a file name.
    Refuse(SourceNameProblem(QStringLiteral("The skin's TITLE"), Skin.TITLE()));
    Refuse(QuotedTextProblem(QStringLiteral("The skin's AUTHOR"), Skin.AUTHOR()));
    Refuse(QuotedTextProblem(QStringLiteral("The skin's COMMENT"), Skin.COMMENT()));
    AddQuotedKeyLine(stream, QStringLiteral("TITLE"), Skin.TITLE());
    AddQuotedKeyLine(stream, QStringLiteral("AUTHOR"), Skin.AUTHOR());
    AddQuotedKeyLine(stream, QStringLiteral("COMMENT"), Skin.COMMENT());

    // Every one of the six positions is written once any colour is set, "" for a colour that
    // is none: the reader fills the colours by position and leaves a colour unchanged for "".
    const TColor colors[6] = {Skin.ColorForBackground(),    Skin.ColorForForeground(),
                              Skin.ColorForHighlight(),     Skin.ColorForHighlightText(),
                              Skin.ColorForDialogBackground(), Skin.ColorForButtonFace()};
    // With all six colours at clNone the line is left out.
    if (std::any_of(std::begin(colors), std::end(colors), [](TColor c) { return c != clNone; })) {
        QStringList texts;
        for (TColor color : colors)
            texts.append(u'"' + (color == clNone ? QString() : ColorToHexText(color)) + u'"');
        AddKeyLine(stream, QStringLiteral("UICOLORS"), texts.join(u','));
    }

    const TSkinPagesList& pages = Skin.SkinPagesList();
    for (int i = 0; i < pages.Count(); ++i) {
        const TSkinPage& page = *pages.Items(i);
        // Numbered from 1: a second page with FILENAME Main and NAME Start gives
        // PAGE=2,"Main","Start".
        Refuse(SourceNameProblem(QStringLiteral("The FILENAME of page %1").arg(i + 1), page.FILENAME()));
        Refuse(QuotedTextProblem(QStringLiteral("The NAME of page %1").arg(i + 1), page.NAME()));
        AddKeyLine(stream, QStringLiteral("PAGE"),
                   QStringLiteral("%1,\"%2\",\"%3\"").arg(i + 1).arg(page.FILENAME(), page.NAME()));
    }
    const TSkinPopUpsList& popups = Skin.SkinPopUpsList();
    for (int i = 0; i < popups.Count(); ++i) {
        const TSkinPopUp& popup = *popups.Items(i);
        // A popup's NAME is not written, so only its FILENAME is checked; the third argument is
        // always empty.
        Refuse(SourceNameProblem(QStringLiteral("The FILENAME of popup %1").arg(i + 1), popup.FILENAME()));
        AddKeyLine(stream, QStringLiteral("POPUP"), QStringLiteral("%1,\"%2\",\"\"").arg(i + 1).arg(popup.FILENAME()));
    }
    return stream;
}

TSkinTextStream PageTextLines(const TSkinPage& Page)
{
    TSkinTextStream stream;
    AddHeader(stream, QStringLiteral("Skin Page"), false);
    // SCREENTYPE carries the kind of screen; the Boolean FULLSCREEN property is not written.
    AddKeyLine(stream, QStringLiteral("FULLSCREEN"), IntToStr(Page.SCREENTYPE()));
    // false: every entry of the table applies.
    AddObjectLines(stream, Page.Objects(), false, PageText(Page));
    return stream;
}

TSkinTextStream PopUpTextLines(const TSkinPopUp& PopUp)
{
    TSkinTextStream stream;
    AddHeader(stream, QStringLiteral("Skin PopUp"), false);
    // Left, top, width, height, in this fixed order.
    AddKeyLine(stream, QStringLiteral("LOCATION"),
               QStringLiteral("%1,%2,%3,%4").arg(PopUp.Left()).arg(PopUp.Top()).arg(PopUp.Width()).arg(PopUp.Height()));
    AddKeyLine(stream, QStringLiteral("POPUP_BEHAVIOUR"),
               QStringLiteral("%1,%2,%3,%4")
                   .arg(PopUp.CLOSE_ANYCOMMAND())
                   .arg(PopUp.CLOSE_FOCUSLOST())
                   .arg(PopUp.CLOSE_OTHERPOPUPS())
                   .arg(PopUp.CLOSE_INDICATOR()));
    // true: the page-only entries are skipped.
    AddObjectLines(stream, PopUp.Objects(), true, PopUpText(PopUp));
    return stream;
}

void WriteSkinTextFile(const TSkinComponent* Skin, const QString& FileName)
{
    // No skin or no file name writes nothing and raises nothing.
    if (!Skin || FileName.isEmpty())
        return;
    // TITLE is checked inside SkinTextLines, before any byte is written.
    SkinTextLines(*Skin).SaveToFile(NormalizeSeparators(FileName));
}

void WritePageTextFile(const TSkinPage* Page, const QString& FileName)
{
    if (!Page || FileName.isEmpty())
        return;
    // Checked before the lines are built, so a refusal leaves the target file untouched.
    Refuse(SourceNameProblem(QStringLiteral("The FILENAME of %1").arg(PageText(*Page)), Page->FILENAME()));
    PageTextLines(*Page).SaveToFile(NormalizeSeparators(FileName));
}

void WritePopUpTextFile(const TSkinPopUp* PopUp, const QString& FileName)
{
    if (!PopUp || FileName.isEmpty())
        return;
    Refuse(SourceNameProblem(QStringLiteral("The FILENAME of %1").arg(PopUpText(*PopUp)), PopUp->FILENAME()));
    PopUpTextLines(*PopUp).SaveToFile(NormalizeSeparators(FileName));
}

void WriteSkinSources(TSkinComponent* Skin, const QString& Dir, TFileSync Sync)
{
    const QString dir = NormalizeSeparators(Dir);
    // A Dir that does not exist returns without error and without writing; it is not created.
    if (!Skin || dir.isEmpty() || !QFileInfo(dir).isDir())
        return;

    // Everything is assembled and checked before the first folder is made.
    struct TSource {
        QString FileName;
        TSkinTextStream Lines;
        std::vector<TPictureJob> Pictures;
    };
    std::vector<TSource> sources;
    // The index source comes first, named after TITLE and with no pictures; SkinTextLines checks
    // TITLE as it builds.
    sources.push_back({Skin->TITLE(), SkinTextLines(*Skin), {}});
    // Lines and picture list are both built here, so every refusal for a page or popup comes
    // before the folders are made.
    const auto addItem = [&](const TSkinCollectionItem& item, TSkinTextStream lines, const QString& container) {
        TSource source{item.FILENAME(), std::move(lines), {}};
        CollectPictures(item.Objects(), container, source.Pictures);
        sources.push_back(std::move(source));
    };
    const TSkinPagesList& pages = Skin->SkinPagesList();
    // Pages before popups, the order the index source lists them in.
    for (int i = 0; i < pages.Count(); ++i)
        addItem(*pages.Items(i), PageTextLines(*pages.Items(i)), PageText(*pages.Items(i)));
    const TSkinPopUpsList& popups = Skin->SkinPopUpsList();
    for (int i = 0; i < popups.Count(); ++i)
        addItem(*popups.Items(i), PopUpTextLines(*popups.Items(i)), PopUpText(*popups.Items(i)));

    // TITLE is one checked name, so the build folder sits directly inside dir.
    const QString buildFolder = JoinPath(dir, Skin->TITLE());
    const QString bitmapFolder = JoinPath(buildFolder, BitmapFolder);
    // The folder's own failure is the one to report: the first file would only say that its
    // folder is missing.
    MakeFolders(bitmapFolder);
    // Set only after the folders exist, so a refusal or a folder failure leaves SkinDirectory as
    // it was.
    Skin->SetSkinDirectory(Dir);

    // The disk is waited for once, after the last file, for all of them together.
    const TFileSync eachFile = TFileSync::NotSynced;
    // The batch file holds one line, the tool's command followed by TITLE, ending in CR LF.
    WriteFileAtomically(JoinPath(buildFolder, Skin->TITLE() + QStringLiteral(".bat")),
                        ToAnsi(QStringLiteral("Brixel.exe ") + Skin->TITLE() + QStringLiteral("\r\n")), eachFile);
    // Each source, then its pictures; pages before popups. A later file of the same name
    // replaces an earlier one.
    const TPixelFormat format = BitmapFileFormat(Skin->PixelFormat());
    for (const TSource& source : sources) {
        // source.FileName is TITLE or a FILENAME, each checked as a single name, so every file
        // lands inside the build folder.
        source.Lines.SaveToFile(JoinPath(buildFolder, source.FileName), eachFile);
        for (const TPictureJob& picture : source.Pictures)
            SaveBitmapWithPixelFormat(picture.Bitmap, JoinPath(bitmapFolder, picture.FileName), format, eachFile);
    }
    // Every file was written unsynced, so this one wait covers them all; NotSynced returns without
    // waiting.
    if (Sync == TFileSync::Synced)
        SyncFolder(buildFolder);
}

QString ObjectKeyword(const TPageObject& Object, bool InPopUp)
{
    // The same lookup as AddObjectLines, so the keyword is the one that object's line would carry.
    const TObjectLine* line = FindObjectLine(Object, InPopUp);
    return line ? QLatin1String(line->Keyword) : QString();
}
