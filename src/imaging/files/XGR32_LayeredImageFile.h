#pragma once
// The multi-layer image file (*.NVIx): a 196-byte header record, the view's base bitmap as a
// bitmap block, the number of bitmap layers (raw int32) and, for each bitmap layer from the
// bottom up, its layer record and its bitmap block. The matrix effect file begins with the same
// header record, filled with its own signature and kind number.
//
// Bitmap block: a value stream of integer 100, width, height, draw mode, combine mode, wrap
// mode, master alpha and outer colour (the last two as 64-bit values); then a raw int64 L and L
// bytes: the bitmap's 32-bit BMP file image (bottom-up, blue, green, red, alpha) as one zlib
// stream at level 9.
//
// Layer record: a value stream of the class name, the layer's name (wide text), Angle, Cropped,
// Scaled, LayerTag, PositionX/Y, ScaleX/Y, SkewX/Y, PivotX/Y. Visibility, layer options and
// stretch filters are not stored.

#include "imaging/layers/XGR32_ExtLayers.h"
#include "platform/core/Streams.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TCustomImage32;

/** The header record; all bytes not named by a field are 0. */
struct TImageFileHeader {
    /** Length byte, that many 8-bit characters, zero bytes. */
    std::array<uint8_t, 72> Signature{};
    int32_t Kind = 0;
    int32_t Version = 0;
    /** Length byte (0: empty), zero bytes. */
    std::array<uint8_t, 101> Text{};
    std::array<uint8_t, 3> Reserved{};
    std::array<int32_t, 3> Unused{};
};

constexpr int ImageFileHeaderSize = 196;
constexpr int32_t LayeredImageKind = 454551;
constexpr int32_t ImageFileHeaderVersion = 1;
/** What a fresh header holds in its three last numbers. */
constexpr int32_t ImageFileHeaderUnused = -9999;
/** The signature of the multi-layer image file. */
inline const QByteArray LayeredImageSignature = QByteArrayLiteral("Norvale Multi Layer Image");

/** Most pixels one load allocates over all its bitmaps (1 GiB of 32-bit pixels); every bitmap
 *  also stays within the image limits the codecs share. */
constexpr int64_t MaxLayeredImagePixels = int64_t(1) << 28;
/** Most bitmap layers one file may announce. */
constexpr int32_t MaxLayeredImageLayers = 65536;

/** Signature (cut to 71 characters), kind number, version 1, an empty text and -9999 three
 *  times; every other byte 0. */
void InitImageFileHeader(TImageFileHeader& Header, const QByteArray& Signature, int32_t Kind);
/** The header of the multi-layer image file. */
void InitLayeredImageHeader(TImageFileHeader& Header);
/** The 196 bytes of the record, little-endian. */
void WriteImageFileHeader(const TImageFileHeader& Header, TMemoryStream& Stream);
/** Reads 196 bytes over Header; raises "Stream read error" (and leaves Header as it was) when
 *  fewer remain, so a short stream is never taken for a known kind. */
void ReadImageFileHeader(TMemoryStream& Stream, TImageFileHeader& Header);

/** The pixels one load may still allocate; each bitmap is charged before it is allocated. */
class TLayeredImageBudget {
public:
    explicit TLayeredImageBudget(int64_t pixels = MaxLayeredImagePixels) : FPixels(pixels) {}
    /** Raises "Stream read error" when the pixels are not left. */
    void Charge(int64_t pixels);

private:
    int64_t FPixels;
};

/** One bitmap block at the stream's position. */
void WriteBitmap32Block(const TBitmap32& Bitmap, TMemoryStream& Stream);
/** Reads one bitmap block into Bitmap: its size, pixels (alpha kept), draw, combine and wrap
 *  modes, master alpha and outer colour; its stretch filter stays. A BMP image of another size
 *  than the block states gives the bitmap the image's size. Sizes are checked against what
 *  remains, the image limits and the budget before anything is allocated ("Stream read error";
 *  an image whose own size is beyond them "Bitmap image is not valid"); a value of the wrong
 *  kind or out of range raises "Invalid property value", damaged compressed data zlib's error.
 *  On any error Bitmap is left as it was. */
void ReadBitmap32Block(TBitmap32& Bitmap, TMemoryStream& Stream, TLayeredImageBudget& Budget);
void ReadBitmap32Block(TBitmap32& Bitmap, TMemoryStream& Stream);

/** One layer record (without the bitmap block). */
void WriteLayerRecord(const TExtBitmapLayer& Layer, TMemoryStream& Stream);
/** Reads one layer record into Layer through its setters; a non-finite number raises
 *  "Invalid property value". */
void ReadLayerRecord(TMemoryStream& Stream, TExtBitmapLayer& Layer);

/** A whole multi-layer file read, not yet handed to a view: the base bitmap with its modes and
 *  the bitmap layers from the bottom up, made outside any collection. */
struct TLayeredImageContent {
    TBitmap32 Background;
    std::vector<std::unique_ptr<TExtBitmapLayer>> Layers;
};

/** The whole file at the stream's position: nothing unless both are given. A view that would not
 *  open again raises ESaveRefusedError with the reason (LayeredImageUnwritableReason) and
 *  writes nothing. */
void WriteLayeredImage(TCustomImage32* View, TMemoryStream* Stream);
/** Reads the whole file at the stream's position into Content (which it replaces); false, with
 *  Content and the stream after the header untouched, for a header of another kind. Every
 *  layer entry is checked: a layer beyond the image limits is refused (LayerBeyondLimitsText). */
bool ReadLayeredImage(TMemoryStream& Stream, TLayeredImageContent& Content);
/** The base bitmap of the view takes Content's (size, pixels, draw, combine and wrap modes,
 *  master alpha, outer colour; its stretch filter stays) and the layers go above those the view
 *  holds, below its selection frame when it has one; one repaint. Content is left empty. */
void HandOverLayeredImage(TLayeredImageContent& Content, TCustomImage32& View);

/** Reads the whole file at the stream's position into the view: the base bitmap is replaced
 *  and the bitmap layers are added above those the view holds, below its selection frame when
 *  it has one. Nothing unless both are given. A header of another kind ends reading silently.
 *  All or nothing: layers and bitmaps are read into scratch objects and handed to the view only
 *  once the whole file has been read, so an error leaves the view as it was. */
void ReadLayeredImage(TCustomImage32* View, TMemoryStream* Stream);

/** Why the view would not open again once written, or empty when it would: a bitmap beyond the
 *  image limits ("the image holds N pixels; at most M can be saved.", "the layer "<name>"
 *  ..."), more pixels than one load takes, more layers than a file may announce, or a layer
 *  beyond the image limits. */
QString LayeredImageUnwritableReason(TCustomImage32& View);
/** The part of it that the sizes decide, from the base bitmap's size and each layer's name and
 *  bitmap size (bottom up). */
QString LayeredImageSizesReason(const QSize& Background, const std::vector<std::pair<QString, QSize>>& Layers);

/** Assembles the file in memory and writes it in one piece (temporary file, then rename), so a
 *  failed save leaves an old file whole. Nothing unless both are given. A view that would not
 *  open again is refused before anything is written: ESaveRefusedError "Cannot save "<file>":
 *  <reason>". */
void SaveLayeredImageToFile(TCustomImage32* View, const QString& FileName);
/** Reads the file whole, then ReadLayeredImage; a missing file raises the file-open error, a
 *  file that cannot be read "Cannot open "<file>": <reason>" (EReadError). */
void LoadLayeredImageFromFile(TCustomImage32* View, const QString& FileName);
/** The same into Content (see ReadLayeredImage): false for a file of another kind. */
bool LoadLayeredImageFromFile(const QString& FileName, TLayeredImageContent& Content);

/** Appends the whole of Source (from position 0) as one level-9 zlib stream to Dest. */
void CompressMemoryStream(const TMemoryStream& Source, TMemoryStream& Dest);
/** Inflates the rest of Source into Dest and puts Dest at position 0 (also when nothing was
 *  left); the output is capped as every inflate is. */
void DecompressMemoryStream(TMemoryStream& Source, TMemoryStream& Dest);
