#pragma once
// The skin's text sources, the form in which the phone shell's compiler tool reads a skin:
// the skin index source, one source per page and popup, and the build folder with a batch
// file and every picture as a bitmap file. Also the colour texts (RRGGBB) of labels, the
// TODAY list and the menu colours.
//
// Every source begins with five comment lines ("; " and a text), then key lines KEY=value;
// lines end with CR LF, the text is Windows-1252. See SkinSourceFormat.h for the texts a
// quoted argument can carry; a value it cannot carry is refused before anything is written.

#include "platform/core/Colors.h"
#include "platform/core/Paths.h"

#include <QString>
#include <QStringList>
#include <vector>

class TBitmap32;
class TPageObject;
class TSkinComponent;
class TSkinPage;
class TSkinPopUp;

/** The lines of one source, written in one piece. */
class TSkinTextStream {
public:
    void Add(const QString& line) { FLines.append(line); }
    const QStringList& Lines() const { return FLines; }
    int Count() const { return int(FLines.size()); }
    /** Every line followed by CR LF, the last one too, in Windows-1252. */
    QByteArray Bytes() const;
    /** Writes Bytes() to a temporary file renamed over the target; raises
     *  "Cannot create file "%s". %s". */
    void SaveToFile(const QString& fileName, TFileSync sync = TFileSync::Synced) const;

private:
    QStringList FLines;
};

/** The lowest and third byte exchanged, the second kept, the highest cleared. */
int SwapRedBlue(int Value);
/** Red (lowest byte), green, blue as six capital hexadecimal digits; the highest byte is
 *  ignored, so a system colour is written from its three low bytes. */
QString ColorToHexText(TColor Color);
/** "$" + Text as a hexadecimal integer, red and blue exchanged; raises the conversion error
 *  for a text that is not hexadecimal. */
TColor HexTextToColor(const QString& Text);

/** "; " + Text. */
void AddCommentLine(TSkinTextStream& Stream, const QString& Text);
/** The keyword in capitals, "=", the value. */
void AddKeyLine(TSkinTextStream& Stream, const QString& Key, const QString& Value);
/** The keyword in capitals, "=", the value between quotation marks. */
void AddQuotedKeyLine(TSkinTextStream& Stream, const QString& Key, const QString& Value);

/** The lines of the skin index source. Raises ESkinSourceError for a TITLE, FILENAME or text
 *  that the format cannot carry or that cannot name a file. */
TSkinTextStream SkinTextLines(const TSkinComponent& Skin);
/** The lines of a page or popup source; raises ESkinSourceError as above (the object texts
 *  and picture names). */
TSkinTextStream PageTextLines(const TSkinPage& Page);
TSkinTextStream PopUpTextLines(const TSkinPopUp& PopUp);

/** Writes the skin index source; nothing for no skin or an empty file name. The skin's TITLE
 *  must name a file, since the explorer names the source after it. No pictures are written. */
void WriteSkinTextFile(const TSkinComponent* Skin, const QString& FileName);
/** Writes a page or popup source under the same conditions; its FILENAME must name a file. */
void WritePageTextFile(const TSkinPage* Page, const QString& FileName);
void WritePopUpTextFile(const TSkinPopUp* PopUp, const QString& FileName);

/** Writes the build folder Dir/TITLE: the index source, every page and popup source, the
 *  batch file and every picture in Dir/TITLE/Bitmaps in the skin's pixel format; sets the
 *  skin's SkinDirectory to Dir. Nothing at all happens for no skin or a folder Dir that does
 *  not exist. Every name and text is checked first: ESkinSourceError is raised before any
 *  folder or file is made, so nothing is ever written outside the build folder. A folder that
 *  cannot be made raises "Cannot create folder "<folder>". <reason>" (EFCreateError).
 *  Synced waits once, after the last file, until all of them are on the disk (SyncFolder);
 *  a build that deletes them again (NotSynced) does not wait for them. A file or that wait
 *  that fails raises "Cannot create file ..." with the reason. */
void WriteSkinSources(TSkinComponent* Skin, const QString& Dir, TFileSync Sync = TFileSync::Synced);

/** One picture an object writes: its bitmap, its name (the file name without ".bmp") and the
 *  name field it comes from. */
struct TPictureFile {
    const TBitmap32* Bitmap;
    QString Name;
    const char* Field;
};
/** The pictures of an object in the order they are written; the first matching class decides
 *  (the TODAY indicator's six, a masked button's four, a button's two, a masked picture's two,
 *  a picture's one; none for labels and the TODAY list). */
std::vector<TPictureFile> PictureFiles(const TPageObject& Object);

/** The keyword of the object's line in a page or a popup source; empty when it writes none. */
QString ObjectKeyword(const TPageObject& Object, bool InPopUp);
