#pragma once
// Reading skin text sources (see UnitSkinToTextFileAPI.h) back into the skin model: a skin
// index source with every page and popup source it lists, or one page or popup source.
//
// The reader looks for each keyword in a fixed order and reads what follows it, so a page's
// objects come back grouped by kind: background, TODAY, trash icon, lock icon, pictures,
// masked pictures, buttons, masked buttons, labels, TODAY indicators. Keywords count only as
// the first word of a line, so a word in a name or a text never stands for a line.
//
// A reader that fails leaves its target as it was: the source is read into fresh objects
// that are handed over only when everything was read. Refusals are warning boxes through the
// dialog service and answer False; a malformed number or colour raises the toolkit's
// conversion error, which reaches the caller.

#include <QString>
#include <QStringList>

class TPageLABEL;
class TPageMaskedPicture;
class TPagePicture;
class TPageTODAY;
class TPageTODAYINDICATOR;
class TSkinComponent;
class TSkinPage;
class TSkinPopUp;
class TUserButton;
class TUserMaskedButton;

struct TPicture_Rec {
    int X = 0, Y = 0;
    QString Image;
};
struct TPicture_Masked_Rec {
    int X = 0, Y = 0;
    QString Image, Mask;
};
struct TButton_rec {
    int X = 0, Y = 0, Command = 0;
    QString CommandUID, Image, Pressed;
};
struct TButton_Masked_rec {
    int X = 0, Y = 0, Command = 0;
    QString CommandUID, Image, Mask, Pressed, PressedMask;
};
// A TODAY, LABEL or TODAYINDICATOR keyword without "=" still makes an object; its numbers
// are then the class defaults and its texts empty.
struct TPageLABEL_rec {
    int X = 0, Y = 0, Width = 30, Height = 20;
    QString FontName;
    int FontSize = 10;
    QString TextColor;
    int Alignment = 1, Bold = 0, LabelType = 1;
    QString TextArgument;
};
struct TPageTODAY_rec {
    int Y = 28, Height = 240;
    QString TextColor, SelectedTextColor, HighlightColor;
    int HighlightOpacity = 70;
};
struct TTodayIndicator_rec {
    int X = 0, Y = 0;
    QString Sel, SelMask, DeSel, DeSelMask, Pressed, PressedMask;
    int IndicatorType = 1;
};

/** The tokenizer and line readers of a source. */
class TSkinParser {
public:
    TSkinParser() = default;

    /** Removes every comment line (its first non-blank character is ";") and appends ";" to
     *  every remaining line that is not empty: the ";" marks the end of a line. */
    static void PrepareLines(QStringList& Lines);
    /** Takes the prepared lines joined with CR LF, and resets. */
    void SetText(const QString& Text);
    /** Back to the start of the text. */
    void Reset();

    /** The next token (see SkinSourceFormat.h), also appended to the accumulator; blanks, CR
     *  and LF before it are skipped unless a quoted text is being read (a tab is not skipped).
     *  Empty at the end of the text. */
    QString NextToken();
    /** The last token equals S without regard to case; with "" it tells the end of the text. */
    bool TokenIs(const QString& S) const;
    /** Clears the accumulator and reads to the next line that begins with Keyword (without
     *  regard to case); the position stays behind it. False at the end of the text. */
    bool FindKeyword(const QString& Keyword);
    /** A quoted text whose opening quotation mark was read, then its separator. Raises
     *  ESkinSourceError for a text not closed on its line or of more than 100 tokens. */
    QString ReadString();
    /** A decimal integer (a "-" or "+" may stand before it), then its separator; raises the
     *  toolkit's integer conversion error for anything else. */
    int ReadInteger();
    /** "=" and a quoted text; empty when no "=" follows. */
    QString ReadValue();
    /** The opening quotation mark (raises ESkinSourceError for anything else) and ReadString. */
    QString ReadQuoted();

    // Each reads "=" and then its arguments; without "=" the record stays as it was.
    void ReadPicture(TPicture_Rec& Rec);
    void ReadMaskedPicture(TPicture_Masked_Rec& Rec);
    void ReadButton(TButton_rec& Rec);
    void ReadMaskedButton(TButton_Masked_rec& Rec);
    void ReadLabel(TPageLABEL_rec& Rec);
    void ReadToday(TPageTODAY_rec& Rec);
    void ReadTodayIndicator(TTodayIndicator_rec& Rec);

    // Copy a record into a new object; pictures are loaded from Folder + path through the
    // picture formats. A path that leaves Folder raises ESkinSourceError; a missing file
    // gives the image its default (20 x 20 transparent white, a mask opaque black).
    static void ApplyPicture(TPagePicture* Object, const QString& Folder, const TPicture_Rec& Rec);
    static void ApplyMaskedPicture(TPageMaskedPicture* Object, const QString& Folder, const TPicture_Masked_Rec& Rec);
    static void ApplyButton(TUserButton* Object, const QString& Folder, const TButton_rec& Rec);
    static void ApplyMaskedButton(TUserMaskedButton* Object, const QString& Folder, const TButton_Masked_rec& Rec);
    static void ApplyLabel(TPageLABEL* Object, const TPageLABEL_rec& Rec);
    static void ApplyToday(TPageTODAY* Object, const TPageTODAY_rec& Rec);
    static void ApplyTodayIndicator(TPageTODAYINDICATOR* Object, const QString& Folder, const TTodayIndicator_rec& Rec);

    const QString& Accumulator() const { return FAccumulator; }
    const QString& LastToken() const { return FLastToken; }

private:
    /** Reads the separator after a value: "," or the end of the line. */
    void ReadSeparator();

    QString FText;
    qsizetype FPos = 0;
    bool FKeepBlanks = false;
    QString FAccumulator;
    QString FLastToken;
    bool FLastTokenStartsLine = false;
};

/** The full path of a picture argument inside Folder ("\" and "/" separate folders; empty
 *  for an empty argument); raises ESkinSourceError when a part of it is no plain name, so the
 *  path cannot leave Folder. */
QString SourcePicturePath(const QString& Folder, const QString& Path);

/** Reads a skin index source and every page and popup source it lists into Skin (which the
 *  caller has reset), within one load budget (LoadBudget.h). A page or popup whose source is
 *  refused is reported with its warning and stays with what was read into it; the rest is
 *  read. False after a reported refusal of the index source; Skin then is as it was, as it is
 *  after a conversion error, which is raised. */
bool ReadSkinTextFile(TSkinComponent* Skin, const QString& FileName);
/** Reads a page or popup source into Page / PopUp, within a load budget of its own; False
 *  after a reported refusal, with the target as it was. */
bool ReadPageTextFile(TSkinPage* Page, const QString& FileName);
bool ReadPopUpTextFile(TSkinPopUp* PopUp, const QString& FileName);

/** Takes over the content of a skin read whole from its sources (title, texts, colours, folder,
 *  pixel format, pages and popups, which replace Skin's own), marked as changed. Read is left
 *  empty: nothing is copied. */
void TakeImportedSkin(TSkinComponent& Skin, TSkinComponent& Read);
/** The whole-skin import: a reset skin whose SkinDirectory is SkinsFolder, read from the
 *  source, replaces Skin's content only when it was read whole. */
bool ImportSkinTextFile(TSkinComponent& Skin, const QString& FileName, const QString& SkinsFolder);
/** The page and popup imports: a new page named "Page" + the new number of pages (FILENAME
 *  that name + "_File"), or a popup with FILENAME "PopUp" + number + "_File", is added to the
 *  skin only when its source was read; answers it, or null. */
TSkinPage* ImportPageTextFile(TSkinComponent& Skin, const QString& FileName);
TSkinPopUp* ImportPopUpTextFile(TSkinComponent& Skin, const QString& FileName);
