#include "imaging/files/XGR32_LayeredImageFile.h"

#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/InputText.h"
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
    // A bitmap of width 0 has rows without pixels, and no memory to copy them into.
    if (width == 0)
        return;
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

// What one inflated image may hold at most: the largest 32-bit image with room for the larger
// layouts of other writers.
constexpr int64_t MaxInflatedImageBytes = BmpHeadersSize + 4 * MaxImagePixels + BmpLayoutSlack;

// Whether length compressed bytes can hold a 32-bit image of width x height pixels.
bool PlausibleForLength(int64_t width, int64_t height, int64_t length)
{
    return ImageBytes(width, height) <= length * MaxDeflateRatio + DeflateRatioSlack;
}

// The block's L bytes inflated and decoded into a fresh bitmap. The image gives the size: a
// stated width x height that differs from it is taken as a hint only, as the toolkit's own
// decode did, after the image's size is checked as strictly as a stated one (before its canvas
// is made and charged to the budget).
void DecodeBlockImage(const char* packed, int64_t length, int width, int height, TLayeredImageBudget& budget,
                      TBitmap32& out)
{
    const QByteArray image =
        ZInflate(packed, length, std::min(length * MaxDeflateRatio + DeflateRatioSlack, MaxInflatedImageBytes));
    if (IsPlainBmp32(image, width, height)) {
        out.SetSize(width, height);
        CopyBottomUpRows(image, out);
        return;
    }
    // An empty bitmap: its block holds the headers of a 0 x 0 image, or, written before, an
    // empty image. Nothing to decode.
    if (int64_t(width) * height == 0 && (image.isEmpty() || IsPlainBmp32(image, 0, 0))) {
        out.SetSize(width, height);
        return;
    }
    const QSize announced = AnnouncedBmpSize(image);
    if (announced != QSize(width, height)) {
        if (!WithinImageLimits(announced.width(), announced.height()) ||
            !PlausibleForLength(announced.width(), announced.height(), length))
            RaiseInvalidGraphic(QStringLiteral("Bitmap"));
        budget.Charge(int64_t(announced.width()) * announced.height());
    }
    // The general decoder's canvas is the announced size, checked and charged above.
    DecodeBmp(image, out);
}

// The pixels with every stored property (not the stretch filter, which files do not keep).
void MoveBitmap(TBitmap32& source, TBitmap32& target)
{
    target.SetDrawMode(source.DrawMode());
    target.SetCombineMode(source.CombineMode());
    target.SetWrapMode(source.WrapMode());
    target.SetMasterAlpha(source.MasterAlpha());
    target.SetOuterColor(source.OuterColor());
    target.TakePixels(source);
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
    if (!WithinImageLimits(width, height) || !PlausibleForLength(width, height, length))
        RaiseStreamReadError();
    budget.Charge(width * height);
    const char* packed = stream.Data().constData() + stream.Position();
    stream.Seek(length, TSeekOrigin::soCurrent);
    DecodeBlockImage(packed, length, int(width), int(height), budget, pixels);
}

// The headers of the 32-bit file image of a bitmap without pixels: 14 + 40 bytes, size 0 x 0,
// one plane, 32 bits, uncompressed, as the file's table has every block hold a file image.
QByteArray EmptyBmp32Image()
{
    QByteArray image;
    image.reserve(BmpHeadersSize);
    image.append("BM", 2);
    LE::Append32(image, BmpHeadersSize); // file size
    LE::Append32(image, 0);              // reserved
    LE::Append32(image, BmpHeadersSize); // offset of the pixels
    LE::Append32(image, BmpInfoHeaderSize);
    LE::Append32(image, 0);              // width
    LE::Append32(image, 0);              // height
    LE::Append16(image, 1);              // planes
    LE::Append16(image, 32);             // bits per pixel
    for (int i = 0; i < 6; ++i)          // compression, image size, resolutions, colours
        LE::Append32(image, 0);
    return image;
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

// "the image" for the base bitmap, "the layer "<name>"" for a layer's.
QString BitmapWhat(const QString* layerName)
{
    return layerName ? QStringLiteral("the layer \"%1\"").arg(InputExcerpt(*layerName)) : QStringLiteral("the image");
}

// Why one bitmap would not be read again, or empty.
QString BitmapUnwritableReason(const QSize& size, const QString* layerName)
{
    const int64_t w = size.width();
    const int64_t h = size.height();
    if (w > MaxImageDimension || h > MaxImageDimension)
        return QStringLiteral("%1 is %2 x %3 pixels; at most %4 pixels a side can be saved.")
            .arg(BitmapWhat(layerName))
            .arg(w)
            .arg(h)
            .arg(MaxImageDimension);
    if (w * h > MaxImagePixels)
        return QStringLiteral("%1 holds %2 pixels; at most %3 can be saved.").arg(BitmapWhat(layerName)).arg(w * h).arg(MaxImagePixels);
    return {};
}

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
    const QByteArray image = Bitmap.Empty() ? EmptyBmp32Image() : EncodeBmp32(Bitmap);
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

QString LayeredImageSizesReason(const QSize& Background, const std::vector<std::pair<QString, QSize>>& Layers)
{
    QString reason = BitmapUnwritableReason(Background, nullptr);
    int64_t pixels = int64_t(Background.width()) * Background.height();
    for (const auto& [name, size] : Layers) {
        if (reason.isEmpty())
            reason = BitmapUnwritableReason(size, &name);
        pixels += int64_t(size.width()) * size.height();
    }
    if (!reason.isEmpty())
        return reason;
    if (pixels > MaxLayeredImagePixels)
        return QStringLiteral("the image holds %1 pixels; at most %2 can be saved.").arg(pixels).arg(MaxLayeredImagePixels);
    if (Layers.size() > size_t(MaxLayeredImageLayers))
        return QStringLiteral("the image holds %1 layers; at most %2 can be saved.").arg(Layers.size()).arg(MaxLayeredImageLayers);
    return {};
}

QString LayeredImageUnwritableReason(TCustomImage32& View)
{
    const std::vector<TExtBitmapLayer*> layers = BitmapLayersOf(View);
    std::vector<std::pair<QString, QSize>> sizes;
    sizes.reserve(layers.size());
    for (const TExtBitmapLayer* layer : layers)
        sizes.emplace_back(layer->Name(), QSize(layer->Bitmap().Width(), layer->Bitmap().Height()));
    if (QString reason = LayeredImageSizesReason(QSize(View.Bitmap().Width(), View.Bitmap().Height()), sizes);
        !reason.isEmpty())
        return reason;
    for (const TExtBitmapLayer* layer : layers)
        if (!LayerWithinImageLimits(*layer))
            return QStringLiteral("the layer \"%1\" is scaled, turned or placed beyond the image limits.")
                .arg(InputExcerpt(layer->Name()));
    return {};
}

void WriteLayeredImage(TCustomImage32* View, TMemoryStream* Stream)
{
    if (!View || !Stream)
        return;
    if (const QString reason = LayeredImageUnwritableReason(*View); !reason.isEmpty())
        throw ESaveRefusedError(reason);
    const std::vector<TExtBitmapLayer*> layers = BitmapLayersOf(*View);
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

bool ReadLayeredImage(TMemoryStream& Stream, TLayeredImageContent& Content)
{
    TImageFileHeader header;
    InitLayeredImageHeader(header);
    ReadImageFileHeader(Stream, header);
    if (header.Kind != LayeredImageKind)
        return false;

    TLayeredImageBudget budget;
    TLayeredImageContent read;
    TBlockHead backgroundHead;
    TBitmap32 background;
    ReadBlockInto(Stream, budget, backgroundHead, background);
    HandOverBitmap(backgroundHead, background, read.Background);
    const int32_t count = Stream.ReadI32();
    if (count < 0 || count > MaxLayeredImageLayers || count * MinLayerEntryBytes > Stream.Remaining())
        RaiseStreamReadError();
    read.Layers.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // Made outside any collection: a layer read so far tells no view about itself.
        auto layer = std::make_unique<TExtBitmapLayer>(nullptr);
        ReadLayerRecord(Stream, *layer);
        ReadBitmap32Block(layer->Bitmap(), Stream, budget);
        // A place or size that no image reaches would make copies and frames of gigabytes,
        // or of no number at all.
        if (!LayerWithinImageLimits(*layer))
            throw EReadError(LayerBeyondLimitsText(*layer));
        read.Layers.push_back(std::move(layer));
    }
    MoveBitmap(read.Background, Content.Background);
    Content.Layers = std::move(read.Layers);
    return true;
}

void HandOverLayeredImage(TLayeredImageContent& Content, TCustomImage32& View)
{
    // Only now does the view change, in one repaint.
    View.BeginUpdate();
    MoveBitmap(Content.Background, View.Bitmap());
    TLayerCollection& collection = View.Layers();
    int at = InsertionIndex(collection);
    for (std::unique_ptr<TExtBitmapLayer>& layer : Content.Layers)
        collection.Insert(at++, std::move(layer));
    Content.Layers.clear();
    View.EndUpdate();
}

void ReadLayeredImage(TCustomImage32* View, TMemoryStream* Stream)
{
    if (!View || !Stream)
        return;
    TLayeredImageContent content;
    if (ReadLayeredImage(*Stream, content))
        HandOverLayeredImage(content, *View);
}

void SaveLayeredImageToFile(TCustomImage32* View, const QString& FileName)
{
    if (!View || FileName.isEmpty())
        return;
    TMemoryStream stream;
    try {
        WriteLayeredImage(View, &stream);
    } catch (const ESaveRefusedError& e) {
        throw ESaveRefusedError(CannotSaveText(FileName, e.Message()));
    }
    stream.SaveToFile(FileName);
}

bool LoadLayeredImageFromFile(const QString& FileName, TLayeredImageContent& Content)
{
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    try {
        return ReadLayeredImage(stream, Content);
    } catch (const Exception& e) {
        throw EReadError(CannotOpenText(FileName, e.Message()));
    }
}

void LoadLayeredImageFromFile(TCustomImage32* View, const QString& FileName)
{
    if (!View || FileName.isEmpty())
        return;
    TLayeredImageContent content;
    if (LoadLayeredImageFromFile(FileName, content))
        HandOverLayeredImage(content, *View);
}

void CompressMemoryStream(const TMemoryStream& Source, TMemoryStream& Dest) { CompressStream(Source, Dest); }

void DecompressMemoryStream(TMemoryStream& Source, TMemoryStream& Dest) { DecompressStream(Source, Dest); }
