#pragma once
// Moving 32-bit images in and out of files and the system clipboard, the shared export
// dialog, the image editor's three colour settings, and small bitmap operations. It lives with
// the image files; the colour controls, the effects and the editors take it from here too.

#include "platform/core/Colors.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/widgets/ImageView.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

// --- colour settings (the image editor applies its settings into these) ----------------

/** The image editor's background colour. */
inline TColor32 BackgroundColorGlobal = 0x00FFFFFFu;
/** Blended over the part of an image view outside the image. */
inline TColor32 UnUsedFillColorGlobal = 0x7F3F3F3Fu;
/** The one-pixel frame around the image in that view. */
inline TColor32 UnUsedRectColorGlobal = 0xFF00FF00u;

/** The checkerboard pair: white and light grey, both opaque. */
constexpr TColor32 CheckerboardColors[2] = {0xFFFFFFFFu, 0xFFB0B0B0u};

// --- files -------------------------------------------------------------------------------

/** Loads any registered picture format; a missing file (or no bitmap) leaves Bitmap as it
 *  is. The file's size and pixels replace Bitmap's; a file that cannot be read raises
 *  "Cannot open "<file>": <reason>" (LoadPictureFile) and leaves Bitmap as it is. */
void LoadBitmap32FromFile(TBitmap32* Bitmap, const QString& FileName);
/** Writes a Windows bitmap file of the pixel format, whatever extension FileName has. */
void SaveBitmapWithPixelFormat(const TBitmap32* Bitmap, const QString& FileName, TPixelFormat PixelFormat,
                               TFileSync Sync = TFileSync::Synced);

/** The one export dialog of the program. */
struct TExportSaveDialog {
    TFileDialogOptions Options;
};
/** Made at unit start; null after FreeExportDialog. */
TExportSaveDialog* ExportSaveDialog();
/** Makes the dialog (nothing when it exists): the export filter, overwrite prompt on. */
void CreateExportDialog();
void FreeExportDialog();

/** The export filter text, formats numbered 1 to 8 in its order. */
extern const QString ExportFilter;
/** The extension written for an export format 1..8 (".bmp" ... ".Jpeg"). */
QString ExportExtension(int format);

struct TExportTarget {
    int Format = 1;   // 1..8
    QString FileName; // with the format's extension
};
/** The format and final name for a chosen name and filter index: the name's extension picks
 *  the format when it is one of the eight (without regard to case), else the filter index;
 *  a format outside 1..8 is 1; the extension is replaced by (or, when empty, gets) the
 *  format's extension. */
TExportTarget ExportTargetFor(const QString& chosenName, int filterIndex);
/** Encodes the bitmap in an export format 1..8 (a new graphic of the format). */
QByteArray EncodeExportFormat(const TBitmap32& bitmap, int format);
/** Asks for a name with the export dialog and exports Bitmap in the format of the name's
 *  extension, else of the file type picked in the dialog. When the final name differs from
 *  the chosen one and exists, asks before replacing it. */
void SaveBitmap32AsDialog(const TBitmap32* Bitmap, const QString& FileName, const QString& InitialDir, int FilterIndex);

// --- clipboard ---------------------------------------------------------------------------

/** True when the system clipboard offers an image. */
bool ClipboardHasBitmap();
/** The standard image (colours only) plus the alpha block; nothing for an empty bitmap. */
void CopyBitmap32ToClipboard(const TBitmap32* Bitmap);
/** Replaces Dest by the clipboard's image and restores its alpha from the alpha block.
 *  Raises the alpha-count error when the block's count differs from the image's pixel count
 *  or the block is shorter than its count (Dest then keeps the clipboard image). */
void PasteBitmap32FromClipboard(TBitmap32* Dest);
/** The private format's name ("Bitmap32 Alpha Channel"). */
QString GetAlphaClipboardFormat();
/** Raises "System Error.  Code: <n>.\n<message>" for the last OS error, when it is not 0. */
void RaiseLastOSErrorIfAny();

// --- bitmap operations -------------------------------------------------------------------

/** The largest rectangle of Source's aspect centred in Target; Result keeps its value when
 *  Source has no width or height. */
void FitRectKeepAspect(const QRect& Source, const QRect& Target, QRect& Result);
/** With Tolerance <= 0, A = B; otherwise every channel of B within A's +- Tolerance. */
bool ColorsMatch(TColor32 A, TColor32 B, int Tolerance);
/** Every pixel matching Color becomes FillColor; the bitmap reports one change. */
void ReplaceMatchingColors(TBitmap32* Bitmap, TColor32 Color, TColor32 FillColor, int Tolerance);
/** Most pixels a connected fill changes. */
constexpr int FloodFillLimit = 30001;
/** Fills from (X, Y), which must lie in the bitmap; see the .cpp for the visiting order. */
void FloodFillBitmap32(TBitmap32* Bitmap, int X, int Y, bool Connected, TColor32 FillColor, int Tolerance);
/** A mask of Source: white (opaque) where the pixel's colour is Color, black elsewhere. */
void MakeColorMask(const TBitmap32* Source, TBitmap32* Dest, TColor Color);
/** Dest := ColorImage with the mask's grey as alpha (empty images get their defaults first). */
void MergeColorAndMask(TBitmap32* ColorImage, TBitmap32* Dest, TBitmap32* Mask);
/** Draws Source onto Dest at (0, 0), blended, with the mask's grey as alpha. */
void DrawMaskedBitmap32(const TBitmap32* Source, TBitmap32* Dest, const TBitmap32* Mask);
/** A fading drop shadow under the pixels whose alpha is at least Threshold. Each shadow pixel
 *  is worked out once, from the step whose write would come last, and blended at once, in
 *  bands of rows on the drawing threads. */
void MakeShadow(TBitmap32* Bitmap, int OffsetX, int OffsetY, int Steps, float Angle, TColor32 ShadowColor,
                uint8_t Threshold);
/** The steps First..Last (within 0..Steps; none when First > Last) of MakeShadow whose writes
 *  can land in a picture of Width x Height: MakeShadow walks only these, so offsets and step
 *  counts near the integer limits cost no more than the picture's size. */
struct TShadowStepRun {
    int64_t First;
    int64_t Last;
};
TShadowStepRun ShadowStepRun(int OffsetX, int OffsetY, int Steps, float Angle, int Width, int Height);
/** The same, writing every step of every kept pixel in the pixel order: the reference that
 *  MakeShadow's bytes are held to. */
void MakeShadowStepByStep(TBitmap32* Bitmap, int OffsetX, int OffsetY, int Steps, float Angle, TColor32 ShadowColor,
                          uint8_t Threshold);
/** New size, cleared to $00FFFFFF, then the old content copied in (alpha kept): Mode -1
 *  stretches it over the new size with the bitmap's own stretch filter; an anchor 0..8 (the
 *  resize dialog's buttons in rows from the top left; the layer panel passes 0) places it
 *  unscaled at AnchoredOrigin, cut where it does not fit. Any other mode leaves it cleared. */
void ResizeBitmap32(TBitmap32* Bitmap, int NewWidth, int NewHeight, int Mode);
/** Where an anchored picture's top-left corner lands in the new size: 0 top left, 4 centred,
 *  8 bottom right, after the three-by-three layout. Negative where the new size is smaller. */
QPoint AnchoredOrigin(int Anchor, int OldWidth, int OldHeight, int NewWidth, int NewHeight);
/** Paints the view's base bitmap and visible layers into Target at scale 1; an empty Target
 *  first becomes a copy of the base bitmap. */
void FlattenImageViewTo(TCustomImage32* View, TBitmap32* Target);
/** The toolkit colour of the base-bitmap pixel under the control point; false outside it. */
bool GetImageViewColorAt(TCustomImage32* View, int X, int Y, TColor& Color);
/** Turns a first background-clearing stage into a custom stage (the view's paint-stage
 *  event then draws the background). */
void EnableCustomBackgroundStage(TCustomImage32* View);
/** The paint-stage event's checkerboard (see PaintCheckerboard), corners from the view's
 *  mapping, painted only inside the view's paint clip and not where the bitmap stage after
 *  Stage covers it with opaque pixels (TCustomImage32::ShowingUnderBitmap): a custom stage that
 *  does no more than this may be marked KeepsToClip. */
void PaintCheckerboardStage(TCustomImage32* View, TBitmap32& Buffer, int Stage, int CellShift);
/** The checkerboard background of an image view's buffer: cells of 2^CellShift pixels
 *  (CellShift clamped to 1..10), then the unused-area colour outside the image whose control
 *  corners are TopLeft (bitmap point 0, 0) and BottomRight (bitmap width, height), then the frame. */
void PaintCheckerboard(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift);
/** The same, writing only inside Clip. */
void PaintCheckerboard(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift, const QRect& Clip);
/** The same, the cells inside BitmapRect painted only in the columns Under gives for each row
 *  of Clip (top first; see TCustomImage32::ShowingUnderBitmap). */
void PaintCheckerboard(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift, const QRect& Clip,
                       const QRect& BitmapRect, const std::vector<TCustomImage32::TRowSpan>& Under);
