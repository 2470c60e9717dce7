#include "imaging/XGR32_LayeredImageFile.h"

#include "imaging/XGR32_ExtRubberBandLayer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ValueStream.h"
#include "platform/core/ZlibStreams.h"
#include "platform/formats/ImageLimits.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Picture.h"
#include "platform/widgets/ImageView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QString LayerClassName = QStringLiteral("TExtBitmapLayer");

// The leading integer of every bitmap block; readers take it without testing it.
constexpr int32_t BitmapBlockVersion = 100;

constexpr int BmpFileHeaderSize = 14;
constexpr int BmpInfoHeaderSize = 40;
constexpr int BmpHeadersSize = BmpFileHeaderSize + BmpInfoHeaderSize;
// Room above the 32-bit image for the larger headers, masks and palettes other writers of a
// BMP image may put in front of fewer bits per pixel.
constexpr int64_t BmpLayoutSlack = 2048;
// Deflate cannot shrink data by more than about 1032 to 1: a block whose pixels would need more
// is damaged, and is refused before its pixels are allocated.
constexpr int64_t MaxDeflateRatio = 1032;
constexpr int64_t DeflateRatioSlack = 4096;

// The fewest bytes a layer entry can take: a record of two empty texts, two Booleans and nine
// one-byte integers (26 bytes), a block of eight one-byte integers and the raw length (24).
constexpr int64_t MinLayerEntryBytes = 50;

int64_t ImageBytes(int64_t width, int64_t height) { return BmpHeadersSize + 4 * width * height; }

// The sizes of one bitmap against the limits every decoder shares.
bool WithinImageLimits(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= MaxImageDimension && height <= MaxImageDimension
        && width * height <= MaxImagePixels;
}

TFloat ReadFiniteSingle(TReader& reader)
{
    const float value = reader.ReadSingle();
    if (!std::isfinite(value))
        RaiseInvalidPropertyValue();
    return value;
}

int32_t ReadIntegerIn(TReader& reader, int32_t low, int32_t high)
{
    const int32_t value = reader.ReadInteger();
    if (value < low || value > high)
        RaiseInvalidPropertyValue();
    return value;
}

// --- bitmap block ----------------------------------------------------------------------

struct TBlockHead {
    int32_t Width = 0;
    int32_t Height = 0;
    TDrawMode DrawMode = TDrawMode::dmOpaque;
    TCombineMode CombineMode = TCombineMode::cmBlend;
    TWrapMode WrapMode = TWrapMode::wmClamp;
    uint8_t MasterAlpha = 255;
    TColor32 OuterColor = 0;
};

TBlockHead ReadBlockHead(TMemoryStream& stream)
{
    TReader reader(stream);
    TBlockHead head;
    reader.ReadInteger(); // BitmapBlockVersion
    head.Width = reader.ReadInteger();
    head.Height = reader.ReadInteger();
    head.DrawMode = TDrawMode(ReadIntegerIn(reader, 0, int(TDrawMode::dmTransparent)));
    head.CombineMode = TCombineMode(ReadIntegerIn(reader, 0, int(TCombineMode::cmMerge)));
    head.WrapMode = TWrapMode(ReadIntegerIn(reader, 0, int(TWrapMode::wmMirror)));
    const int64_t master = reader.ReadInt64();
    if (master < 0 || master > 255)
        RaiseInvalidPropertyValue();
    head.MasterAlpha = uint8_t(master);
    head.OuterColor = TColor32(uint64_t(reader.ReadInt64())); // its low 32 bits
    return head;
}

// The width and height a BMP file image announces, or (-1, -1) when it has no such header.
QSize AnnouncedBmpSize(const QByteArray& image)
{
    const auto* p = reinterpret_cast<const uint8_t*>(image.constData());
    if (image.size() < BmpFileHeaderSize + 12 || p[0] != 'B' || p[1] != 'M')
        return {-1, -1};
    if (LE::U32(p + BmpFileHeaderSize) == 12) // OS/2 core header: 16-bit sizes
        return {LE::U16(p + 18), LE::U16(p + 20)};
    const int64_t height = int32_t(LE::U32(p + 22));
    return {int32_t(LE::U32(p + 18)), int(std::min<int64_t>(std::abs(height), INT32_MAX))};
}

// The layout every writer of this file produces: 40-byte header, 32 bits, uncompressed,
// bottom-up, nothing between the headers and the rows.
bool IsPlainBmp32(const QByteArray& image, int width, int height)
{
    const auto* p = reinterpret_cast<const uint8_t*>(image.constData());
    return image.size() == ImageBytes(width, height) && p[0] == 'B' && p[1] == 'M'
        && LE::U32(p + 10) == BmpHeadersSize && LE::U32(p + 14) == BmpInfoHeaderSize
        && int32_t(LE::U32(p + 18)) == width && int32_t(LE::U32(p + 22)) == height && LE::U16(p + 26) == 1
        && LE::U16(p + 28) == 32 && LE::U32(p + 30) == 0;
}

void CopyBottomUpRows(const QByteArray& image, TBitmap32& bitmap)
{
    const int width = bitmap.Width();
    const auto* rows = reinterpret_cast<const uint8_t*>(image.constData()) + BmpHeadersSize;
    for (int row = 0; row < bitmap.Height(); ++row) {
        const uint8_t* src = rows + size_t(row) * size_t(width) * 4;
        TColor32* dst = bitmap.ScanLine(bitmap.Height() - 1 - row);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(dst, src, size_t(width) * 4); // blue, green, red, alpha is 0xAARRGGBB
        } else {
            for (int x = 0; x < width; ++x)
                dst[x] = LE::U32(src + 4 * x);
        }
    }
}

// The block's L bytes inflated and decoded into a fresh width x height bitmap.
void DecodeBlockImage(const char* packed, int64_t length, int width, int height, TBitmap32& out)
{
    const int64_t expected = ImageBytes(width, height);
    const QByteArray image = ZInflate(packed, length, expected + BmpLayoutSlack);
    if (IsPlainBmp32(image, width, height)) {
        out.SetSize(width, height);
        CopyBottomUpRows(image, out);
        return;
    }
    // Any other BMP layout goes through the general decoder, once its announced size is known
    // to be the block's (so the decoder's canvas is what the budget was charged for).
    if (AnnouncedBmpSize(image) != QSize(width, height))
        RaiseInvalidGraphic(QStringLiteral("Bitmap"));
    DecodeBmp(image, out);
}

void HandOverBitmap(const TBlockHead& head, TBitmap32& pixels, TBitmap32& target)
{
    target.SetDrawMode(head.DrawMode);
    target.SetCombineMode(head.CombineMode);
    target.SetWrapMode(head.WrapMode);
    target.SetMasterAlpha(head.MasterAlpha);
    target.SetOuterColor(head.OuterColor);
    target.TakePixels(pixels);
}

// One block read into a head and a fresh bitmap, checked before anything is allocated.
void ReadBlockInto(TMemoryStream& stream, TLayeredImageBudget& budget, TBlockHead& head, TBitmap32& pixels)
{
    head = ReadBlockHead(stream);
    const int64_t length = stream.ReadI64();
    if (length < 0 || length > stream.Remaining())
        RaiseStreamReadError();
    const int64_t width = head.Width;
    const int64_t height = head.Height;
    if (!WithinImageLimits(width, height) || ImageBytes(width, height) > length * MaxDeflateRatio + DeflateRatioSlack)
        RaiseStreamReadError();
    budget.Charge(width * height);
    const char* packed = stream.Data().constData() + stream.Position();
    stream.Seek(length, TSeekOrigin::soCurrent);
    // An empty bitmap has no pixels to decode, whatever its compressed image holds.
    if (width * height == 0)
        pixels.SetSize(int(width), int(height));
    else
        DecodeBlockImage(packed, length, int(width), int(height), pixels);
}

// --- layers ----------------------------------------------------------------------------

std::vector<TExtBitmapLayer*> BitmapLayersOf(TCustomImage32& view)
{
    std::vector<TExtBitmapLayer*> layers;
    const TLayerCollection& collection = view.Layers();
    for (int i = 0; i < collection.Count(); ++i)
        if (auto* layer = dynamic_cast<TExtBitmapLayer*>(collection.Items(i)))
            layers.push_back(layer);
    return layers;
}

// Loaded layers go below the selection frame, which stays on top of the collection.
int InsertionIndex(const TLayerCollection& collection)
{
    for (int i = 0; i < collection.Count(); ++i)
        if (dynamic_cast<TExtRubberBandLayer*>(collection.Items(i)))
            return i;
    return collection.Count();
}

// A save writes only what a load takes again.
void CheckWritable(const TBitmap32& bitmap, TLayeredImageBudget& budget)
{
    if (!WithinImageLimits(bitmap.Width(), bitmap.Height()))
        throw EStreamError(SysTexts::StreamWrite);
    try {
        budget.Charge(int64_t(bitmap.Width()) * bitmap.Height());
    } catch (const EReadError&) {
        throw EStreamError(SysTexts::StreamWrite);
    }
}

struct TLoadedLayers {
    TBlockHead BackgroundHead;
    TBitmap32 Background;
    std::vector<std::unique_ptr<TExtBitmapLayer>> Layers;
};

} // namespace

// --- header ------------------------------------------------------------------------------

void InitImageFileHeader(TImageFileHeader& Header, const QByteArray& Signature, int32_t Kind)
{
    Header = TImageFileHeader{};
    const int length = int(std::min<qsizetype>(Signature.size(), qsizetype(Header.Signature.size()) - 1));
    Header.Signature[0] = uint8_t(length);
    std::copy_n(Signature.constData(), length, Header.Signature.begin() + 1);
    Header.Kind = Kind;
    Header.Version = ImageFileHeaderVersion;
    Header.Unused.fill(ImageFileHeaderUnused);
}

void InitLayeredImageHeader(TImageFileHeader& Header)
{
    InitImageFileHeader(Header, LayeredImageSignature, LayeredImageKind);
}

void WriteImageFileHeader(const TImageFileHeader& Header, TMemoryStream& Stream)
{
    Stream.Write(Header.Signature.data(), int64_t(Header.Signature.size()));
    Stream.WriteI32(Header.Kind);
    Stream.WriteI32(Header.Version);
    Stream.Write(Header.Text.data(), int64_t(Header.Text.size()));
    Stream.Write(Header.Reserved.data(), int64_t(Header.Reserved.size()));
    for (int32_t value : Header.Unused)
        Stream.WriteI32(value);
}

void ReadImageFileHeader(TMemoryStream& Stream, TImageFileHeader& Header)
{
    if (Stream.Remaining() < ImageFileHeaderSize)
        RaiseStreamReadError();
    TImageFileHeader read;
    Stream.ReadBuffer(read.Signature.data(), int64_t(read.Signature.size()));
    read.Kind = Stream.ReadI32();
    read.Version = Stream.ReadI32();
    Stream.ReadBuffer(read.Text.data(), int64_t(read.Text.size()));
    Stream.ReadBuffer(read.Reserved.data(), int64_t(read.Reserved.size()));
    for (int32_t& value : read.Unused)
        value = Stream.ReadI32();
    Header = read;
}

void TLayeredImageBudget::Charge(int64_t pixels)
{
    if (pixels < 0 || pixels > FPixels)
        RaiseStreamReadError();
    FPixels -= pixels;
}

// --- bitmap block --------------------------------------------------------------------------

void WriteBitmap32Block(const TBitmap32& Bitmap, TMemoryStream& Stream)
{
    TWriter writer(Stream);
    writer.WriteInteger(BitmapBlockVersion);
    writer.WriteInteger(Bitmap.Width());
    writer.WriteInteger(Bitmap.Height());
    writer.WriteInteger(int(Bitmap.DrawMode()));
    writer.WriteInteger(int(Bitmap.CombineMode()));
    writer.WriteInteger(int(Bitmap.WrapMode()));
    writer.WriteInt64(Bitmap.MasterAlpha());
    writer.WriteInt64(int64_t(Bitmap.OuterColor())); // unsigned: $FF000000 needs 64 bits
    const QByteArray image = EncodeBmp32(Bitmap);
    QByteArray packed;
    ZDeflate(image.constData(), image.size(), 9, packed);
    Stream.WriteI64(packed.size());
    Stream.WriteBytes(packed);
}


void ReadBitmap32Block(TBitmap32& Bitmap, TMemoryStream& Stream, TLayeredImageBudget& Budget)
{
    TBlockHead head;
    TBitmap32 pixels;
    ReadBlockInto(Stream, Budget, head, pixels);
    HandOverBitmap(head, pixels, Bitmap);
}

void ReadBitmap32Block(TBitmap32& Bitmap, TMemoryStream& Stream)
{
    TLayeredImageBudget budget;
    ReadBitmap32Block(Bitmap, Stream, budget);
}

// --- layer record ------------------------------------------------------------------------

void WriteLayerRecord(const TExtBitmapLayer& Layer, TMemoryStream& Stream)
{
    TWriter writer(Stream);
    writer.WriteString(LayerClassName);
    writer.WriteWideString(Layer.Name());
    writer.WriteSingle(Layer.Angle());
    writer.WriteBoolean(Layer.Cropped());
    writer.WriteBoolean(Layer.Scaled());
    writer.WriteInteger(Layer.LayerTag());
    for (TFloat value : {Layer.PositionX(), Layer.PositionY(), Layer.ScaleX(), Layer.ScaleY(), Layer.SkewX(),
                         Layer.SkewY(), Layer.PivotX(), Layer.PivotY()})
        writer.WriteSingle(value);
}

void ReadLayerRecord(TMemoryStream& Stream, TExtBitmapLayer& Layer)
{
    // Every value is read before the first is set, so a record that breaks off changes nothing.
    TReader reader(Stream);
    reader.ReadString(); // the class name: every entry is a bitmap layer
    const QString name = reader.ReadWideString();
    const TFloat angle = ReadFiniteSingle(reader);
    const bool cropped = reader.ReadBoolean();
    const bool scaled = reader.ReadBoolean();
    const uint8_t tag = uint8_t(reader.ReadInteger()); // a byte: higher bits are dropped
    TFloat v[8];
    for (TFloat& value : v)
        value = ReadFiniteSingle(reader);
    Layer.SetLayerName(name);
    Layer.SetAngle(angle);
    Layer.SetCropped(cropped);
    Layer.SetScaled(scaled);
    Layer.SetLayerTag(tag);
    Layer.SetPosition(v[0], v[1]);
    Layer.SetScaling(v[2], v[3]);
    Layer.SetSkew(v[4], v[5]);
    Layer.SetPivot(v[6], v[7]);
}

// --- the file ----------------------------------------------------------------------------

void WriteLayeredImage(TCustomImage32* View, TMemoryStream* Stream)
{
    if (!View || !Stream)
        return;
    const std::vector<TExtBitmapLayer*> layers = BitmapLayersOf(*View);
    TLayeredImageBudget budget;
    CheckWritable(View->Bitmap(), budget);
    for (const TExtBitmapLayer* layer : layers)
        CheckWritable(layer->Bitmap(), budget);
    if (layers.size() > size_t(MaxLayeredImageLayers))
        throw EStreamError(SysTexts::StreamWrite);

    TImageFileHeader header;
    InitLayeredImageHeader(header);
    WriteImageFileHeader(header, *Stream);
    WriteBitmap32Block(View->Bitmap(), *Stream);
    Stream->WriteI32(int32_t(layers.size()));
    for (const TExtBitmapLayer* layer : layers) {
        WriteLayerRecord(*layer, *Stream);
        WriteBitmap32Block(layer->Bitmap(), *Stream);
    }
}

void ReadLayeredImage(TCustomImage32* View, TMemoryStream* Stream)
{
    if (!View || !Stream)
        return;
    TImageFileHeader header;
    InitLayeredImageHeader(header);
    ReadImageFileHeader(*Stream, header);
    if (header.Kind != LayeredImageKind)
        return;

    TLayeredImageBudget budget;
    TLoadedLayers loaded;
    ReadBlockInto(*Stream, budget, loaded.BackgroundHead, loaded.Background);
    const int32_t count = Stream->ReadI32();
    if (count < 0 || count > MaxLayeredImageLayers || count * MinLayerEntryBytes > Stream->Remaining())
        RaiseStreamReadError();
    loaded.Layers.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Made outside any collection: a layer read so far tells no view about itself.
        auto layer = std::make_unique<TExtBitmapLayer>(nullptr);
        ReadLayerRecord(*Stream, *layer);
        ReadBitmap32Block(layer->Bitmap(), *Stream, budget);
        loaded.Layers.push_back(std::move(layer));
    }

    // The whole file is read: only now does the view change, in one repaint.
    View->BeginUpdate();
    HandOverBitmap(loaded.BackgroundHead, loaded.Background, View->Bitmap());
    TLayerCollection& collection = View->Layers();
    int at = InsertionIndex(collection);
    for (std::unique_ptr<TExtBitmapLayer>& layer : loaded.Layers)
        collection.Insert(at++, std::move(layer));
    View->EndUpdate();
}

void SaveLayeredImageToFile(TCustomImage32* View, const QString& FileName)
{
    if (!View || FileName.isEmpty())
        return;
    TMemoryStream stream;
    WriteLayeredImage(View, &stream);
    stream.SaveToFile(FileName);
}

void LoadLayeredImageFromFile(TCustomImage32* View, const QString& FileName)
{
    if (!View || FileName.isEmpty())
        return;
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    ReadLayeredImage(View, &stream);
}

void CompressMemoryStream(const TMemoryStream& Source, TMemoryStream& Dest) { CompressStream(Source, Dest); }

void DecompressMemoryStream(TMemoryStream& Source, TMemoryStream& Dest) { DecompressStream(Source, Dest); }
