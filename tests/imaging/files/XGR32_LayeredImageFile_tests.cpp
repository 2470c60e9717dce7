/*
 * Tests the multi-layer image file, which is a 196-byte header record, then a block for the view's
 * background bitmap, then a 32-bit layer count and, for each bitmap layer, a layer record followed
 * by that layer's own block. A block is tagged values, then a raw 64-bit length, then a compressed
 * BMP image. The helpers build golden bytes by hand, split written blocks into their parts, write
 * files without the save's checks, and read through a stream whose bytes end where their
 * allocation ends. Reads have to place the layers they add among those the view already holds.
 * Damaged, truncated or hostile input has to fail with its message and leave TViewState unchanged.
 */
#include "imaging/files/XGR32_LayeredImageFile.h"

#include "imaging/layers/XGR32_ExtRubberBandLayer.h"
#include "imaging/layers/XGR32_GridLayer.h"
#include "platform/core/ValueStream.h"
#include "platform/core/ZlibStreams.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/widgets/ImageView.h"

#include "common/Fixtures.h"
#include "common/QtPrinters.h"
#include "common/TailBuffers.h"
#include "common/TestBytes.h"
#include "common/ZlibBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {


// Gives the four bytes of v taken as unsigned, least significant first, so -1 becomes four 0xFF
// bytes.
QByteArray Int32LE(int32_t v)
{
    QByteArray out;
    LE::Append32(out, uint32_t(v));
    return out;
}

// Writes the low 32 bits, then the high 32 bits, each little-endian, so -1 becomes the eight 0xFF
// bytes that the negative-length case stores.
QByteArray Int64LE(int64_t v) { return Int32LE(int32_t(uint64_t(v))) + Int32LE(int32_t(uint64_t(v) >> 32)); }

// The header record of the multi-layer image file, byte by byte from its table.
QByteArray GoldenHeader()
{
    // The record adds up to 196 bytes: 72 for the length-prefixed signature (25, its 25 characters
    // and 46 zeros), 4 for the kind, 4 for the version, 101 for the text, 3 more, and 12 for the
    // three values.
    return Bytes({25}) + QByteArray("Norvale Multi Layer Image") + Zeros(72 - 26) // signature
         + Bytes({0x97, 0xEF, 0x06, 0x00})                                       // 454551
         + Bytes({0x01, 0x00, 0x00, 0x00})                                       // version 1
         + Zeros(101)                                                            // empty text
         + Zeros(3)                                                              //
         + Bytes({0xF1, 0xD8, 0xFF, 0xFF, 0xF1, 0xD8, 0xFF, 0xFF, 0xF1, 0xD8, 0xFF, 0xFF}); // -9999 x 3
}

// A 32-bit bottom-up BMP file image of w x h pixels, rows given top row first.
QByteArray GoldenBmp32(int w, int h, const std::vector<TColor32>& topDownPixels)
{
    // At four bytes a pixel, a 2 x 1 image has 8 bytes of pixels, which makes the file 54 + 8 = 62
    // bytes.
    const int imageSize = 4 * w * h;
    // The 14-byte file header and the 40-byte info header make up the 54 bytes before the pixels,
    // with one plane, 32 bits per pixel and no compression.
    QByteArray bmp = QByteArray("BM") + Int32LE(54 + imageSize) + Zeros(4) + Int32LE(54) // file header
                   + Int32LE(40) + Int32LE(w) + Int32LE(h) + Bytes({1, 0, 32, 0})         // info header
                   + Int32LE(0) + Int32LE(imageSize) + Zeros(16);
    // BMP rows run bottom-up, so the last row of topDownPixels is written first.
    for (int row = h - 1; row >= 0; --row)
        for (int x = 0; x < w; ++x)
            bmp += Int32LE(int32_t(topDownPixels[size_t(row * w + x)]));
    return bmp;
}

// Splits a bitmap block at the stream's position into its value part (compared by hand) and
// the inflated image; the stream ends up after the block.
struct TBlockParts {
    QByteArray Values;
    // Holds the stored compressed length, read as a raw 64-bit value right after the value part.
    int64_t Length = 0;
    QByteArray Image;
};

TBlockParts SplitBlock(const QByteArray& bytes, int valueBytes)
{
    TBlockParts parts;
    parts.Values = bytes.left(valueBytes);
    TMemoryStream stream(bytes);
    stream.SetPosition(valueBytes);
    parts.Length = stream.ReadI64();
    // Inflates exactly Length bytes from just after the length field, with the output capped at 1
    // << 20 bytes.
    parts.Image = ZInflate(bytes.constData() + stream.Position(), parts.Length, 1 << 20);
    EXPECT_EQ(stream.Position() + parts.Length, bytes.size()) << "the block ends after its compressed bytes";
    return parts;
}

// A block written by hand, for damaged and foreign inputs.
struct TBlockSpec {
    // The defaults describe a valid 2 x 1 block with version 100. Each damaged case changes only
    // the field it needs.
    int64_t Version = 100, Width = 2, Height = 1, DrawMode = 0, CombineMode = 0, WrapMode = 0, MasterAlpha = 255,
            OuterColor = 0;
    QByteArray Image;      // the BMP image before compression
    // Added to the true compressed length before it is stored, so a large delta makes the length
    // point past the end of the file.
    int64_t LengthDelta = 0;
    bool Raw = false;      // Image is stored as given, not compressed
};

QByteArray BuildBlock(const TBlockSpec& layout)
{
    TMemoryStream stream;
    TWriter writer(stream);
    // Version, size and modes go out as 32-bit integers, and master alpha and outer colour as
    // 64-bit ones. This lets values the real writer never produces, such as 256 or -1, reach the
    // reader.
    for (int64_t v : {layout.Version, layout.Width, layout.Height, layout.DrawMode, layout.CombineMode, layout.WrapMode})
        writer.WriteInteger(int32_t(v));
    writer.WriteInt64(layout.MasterAlpha);
    writer.WriteInt64(layout.OuterColor);
    const QByteArray packed = layout.Raw ? layout.Image : Deflated(layout.Image);
    // The length is a raw, untagged 64-bit value that comes before the packed bytes, as SplitBlock
    // expects.
    stream.WriteI64(packed.size() + layout.LengthDelta);
    stream.WriteBytes(packed);
    return stream.Data();
}

// Every channel is computed from x, y and seed, so neighbouring pixels differ and so do images
// with other seeds. Channel values wrap at 256 through the uint8_t casts.
void FillVarying(TBitmap32& b, int w, int h, int seed)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(uint8_t(x * 37 + seed), uint8_t(y * 53 + seed * 3), uint8_t(x * y + seed),
                                     uint8_t(x * 11 + y * 29 + seed * 7)));
}

// Copies the pixels row after row into a vector, so whole images compare in one EXPECT_EQ and a
// failure prints them.
std::vector<TColor32> PixelsOf(const TBitmap32& b) { return {b.Bits(), b.Bits() + size_t(b.Width()) * b.Height()}; }

// An image editor's view: the grid at the bottom, bitmap layers, the selection frame on top.
struct TEditorView {
    // The layers end up as a grid at index 0, a 4 x 4 bitmap layer at 1 and a rubber-band frame at
    // 2 bound to that layer. A read has to add its layers between index 1 and the frame.
    TEditorView()
    {
        View.SetSize(80, 60);
        FillVarying(View.Bitmap(), 20, 10, 1);
        Grid = View.Layers().Add<TGridLayer>();
        TExtBitmapLayer* layer = View.Layers().Add<TExtBitmapLayer>();
        FillVarying(layer->Bitmap(), 4, 4, 2);
        Frame = View.Layers().Add<TExtRubberBandLayer>();
        Frame->SetChildLayer(layer);
    }
    // Returns null when the layer at index is not a TExtBitmapLayer.
    TExtBitmapLayer* BitmapLayer(int index) const { return dynamic_cast<TExtBitmapLayer*>(View.Layers().Items(index)); }

    TCustomImage32 View;
    TGridLayer* Grid = nullptr;
    TExtRubberBandLayer* Frame = nullptr;
};

// What a failed load must leave alone.
struct TViewState {
    // Records the layer pointers rather than copies of the layers, so a read that added, removed
    // or replaced any layer is caught by the comparison.
    explicit TViewState(const TCustomImage32& view)
        : Width(view.Bitmap().Width())
        , Height(view.Bitmap().Height())
        , Pixels(PixelsOf(view.Bitmap()))
        , DrawMode(view.Bitmap().DrawMode())
        , MasterAlpha(view.Bitmap().MasterAlpha())
    {
        for (int i = 0; i < view.Layers().Count(); ++i)
            Layers.push_back(view.Layers().Items(i));
    }
    // Compares member by member, so one assertion shows that a failed read left the background and
    // the layer list untouched.
    friend bool operator==(const TViewState&, const TViewState&) = default;

    int Width, Height;
    std::vector<TColor32> Pixels;
    TDrawMode DrawMode;
    uint8_t MasterAlpha;
    std::vector<const TCustomLayer*> Layers;
};

QByteArray FileOf(TCustomImage32& view)
{
    TMemoryStream stream;
    WriteLayeredImage(&view, &stream);
    return stream.Data();
}

// A file of a 3 x 2 background and two layers of 2 x 2 and 3 x 1, for damage.
QByteArray SampleFile()
{
    // Layer i is (2 + i) x (2 - i), giving 2 x 2 and 3 x 1. They are named L0 and L1 and turned 10
    // and 20 degrees, so each has a transform to check.
    TCustomImage32 view;
    FillVarying(view.Bitmap(), 3, 2, 5);
    for (int i = 0; i < 2; ++i) {
        TExtBitmapLayer* layer = view.Layers().Add<TExtBitmapLayer>();
        FillVarying(layer->Bitmap(), 2 + i, 2 - i, 6 + i);
        layer->SetLayerName(QStringLiteral("L%1").arg(i));
        layer->SetAngle(10.0f * float(i + 1));
    }
    return FileOf(view);
}

// A file of a 2 x 2 background and the given layers, written entry by entry without the save's
// checks (as a file from elsewhere may hold anything).
QByteArray RawFileOf(const std::vector<const TExtBitmapLayer*>& layers)
{
    // The background is a white 2 x 2, kept apart from the layers so that only the layers given
    // decide whether the read is refused.
    TBitmap32 background(2, 2);
    background.Clear(clWhite32);
    TImageFileHeader header;
    InitLayeredImageHeader(header);
    TMemoryStream stream;
    WriteImageFileHeader(header, stream);
    WriteBitmap32Block(background, stream);
    // The count is a raw 32-bit value, followed by each given layer's record and block, and
    // nothing checks that the layers are within the limits.
    stream.WriteI32(int32_t(layers.size()));
    for (const TExtBitmapLayer* layer : layers) {
        WriteLayerRecord(*layer, stream);
        WriteBitmap32Block(layer->Bitmap(), stream);
    }
    return stream.Data();
}

// The outcome of reading bytes into a view: the exception's message, or empty.
// The bytes end where their allocation ends, so that a read past them is reported.
QString ReadMessage(TCustomImage32& view, const QByteArray& bytes)
{
    // Wrapping the bytes makes any read past their end fault, not just read into spare memory. So
    // a reader that overreads fails here as well as returning the wrong result.
    const TTailBytes input(bytes);
    TMemoryStream stream(input);
    try {
        // Only an Exception is caught, so any other failure escapes and fails the test. An empty
        // result means the file was taken.
        ReadLayeredImage(&view, &stream);
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(XGR32_LayeredImageFile, HeaderRecordByTheTable)
{
    TImageFileHeader header;
    InitLayeredImageHeader(header);
    TMemoryStream stream;
    WriteImageFileHeader(header, stream);
    // The writer fills exactly ImageFileHeaderSize bytes, and the golden comparison then pins each
    // of them to the table.
    ASSERT_EQ(stream.Size(), ImageFileHeaderSize);
    EXPECT_EQ(stream.Data(), GoldenHeader());

    // Another file's signature and kind: the same record otherwise; a signature that does not
    // fit keeps its first 71 characters.
    InitImageFileHeader(header, QByteArray(90, 'x'), 222221);
    TMemoryStream other;
    WriteImageFileHeader(header, other);
    // The 90-character signature is cut to 71 and its length byte says 71, so 1 + 71 fills the
    // field up to the kind at offset 72. Kind 222221 goes out as 0x0003640D, least significant
    // byte first. Everything from offset 76 on is the golden record.
    const QByteArray expected = Bytes({71}) + QByteArray(71, 'x') + Bytes({0x0D, 0x64, 0x03, 0x00}) + GoldenHeader().mid(76);
    EXPECT_EQ(other.Data(), expected);

    TImageFileHeader read;
    other.SetPosition(0);
    ReadImageFileHeader(other, read);
    EXPECT_EQ(read.Kind, 222221);
    EXPECT_EQ(read.Signature, header.Signature);
    // Reading gives back the kind, the signature and the unused bytes as they were written.
    EXPECT_EQ(read.Unused, header.Unused);
}

TEST(XGR32_LayeredImageFile, EmptyViewIsHeaderBackgroundBlockAndCountZero)
{
    TCustomImage32 view;
    view.Bitmap().SetSize(2, 1);
    view.Bitmap().SetPixel(0, 0, 0x80112233u);
    view.Bitmap().SetPixel(1, 0, 0x00FFFFFFu);
    view.Layers().Add<TGridLayer>();            // not a bitmap layer: neither written nor counted
    view.Layers().Add<TExtRubberBandLayer>();
    const QByteArray file = FileOf(view);

    // A file with no layers still holds the 196-byte header, the 17 value bytes, the 8-byte length
    // and the 4-byte count, plus the compressed image.
    ASSERT_GT(file.size(), 196 + 17 + 8 + 4);
    EXPECT_EQ(file.left(196), GoldenHeader());
    EXPECT_EQ(file.right(4), Zeros(4)) << "count 0";
    // The block lies between the header and the final count. Its value part here is 17 bytes: six
    // small integers of two bytes each, a three-byte master alpha and a two-byte outer colour.
    const TBlockParts block = SplitBlock(file.mid(196, file.size() - 196 - 4), 17);
    // 100, width 2, height 1, opaque, blend, clamp, master alpha 255 (two bytes), outer colour 0.
    EXPECT_EQ(block.Values, Bytes({0x02, 100, 0x02, 2, 0x02, 1, 0x02, 0, 0x02, 0, 0x02, 0, 0x03, 0xFF, 0x00, 0x02, 0}));
    // Pixel 1 is fully transparent white, and its colour bytes are stored too, because the image
    // keeps all 32 bits.
    EXPECT_EQ(block.Image, GoldenBmp32(2, 1, {0x80112233u, 0x00FFFFFFu}));

    TCustomImage32 back;
    // The grid layer already in back has to stay, and a count of 0 adds no bitmap layers.
    back.Layers().Add<TGridLayer>();
    TMemoryStream stream(file);
    ReadLayeredImage(&back, &stream);
    EXPECT_EQ(back.Layers().Count(), 1) << "no layers added";
    EXPECT_EQ(PixelsOf(back.Bitmap()), PixelsOf(view.Bitmap()));
    // Reading stops exactly after the count, at the end of the file.
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(XGR32_LayeredImageFile, BitmapBlockCarriesModesMasterAlphaAndOuterColour)
{
    struct Case {
        TDrawMode Draw;
        TCombineMode Combine;
        TWrapMode Wrap;
        uint8_t Master;
        TColor32 Outer;
        QByteArray Values; // after 100, width 1, height 1
    };
    const Case cases[] = {
        // An outer colour above the 32-bit signed range goes as a 64-bit value (tag 19).
        {TDrawMode::dmBlend, TCombineMode::cmMerge, TWrapMode::wmRepeat, 128, 0xFF000000u,
         Bytes({0x02, 1, 0x02, 1, 0x02, 1, 0x03, 0x80, 0x00, 0x13, 0x00, 0x00, 0x00, 0xFF, 0, 0, 0, 0})},
        // $00FFFFFF fits in four bytes.
        {TDrawMode::dmTransparent, TCombineMode::cmBlend, TWrapMode::wmMirror, 7, 0x00FFFFFFu,
         Bytes({0x02, 3, 0x02, 0, 0x02, 2, 0x02, 7, 0x04, 0xFF, 0xFF, 0xFF, 0x00})},
        {TDrawMode::dmCustom, TCombineMode::cmBlend, TWrapMode::wmClamp, 0, 0x7FFFFFFFu,
         Bytes({0x02, 2, 0x02, 0, 0x02, 0, 0x02, 0, 0x04, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const Case& c : cases) {
        TBitmap32 bitmap(1, 1);
        bitmap.SetPixel(0, 0, 0x12345678u);
        bitmap.SetDrawMode(c.Draw);
        bitmap.SetCombineMode(c.Combine);
        bitmap.SetWrapMode(c.Wrap);
        bitmap.SetMasterAlpha(c.Master);
        bitmap.SetOuterColor(c.Outer);
        // A linear stretch filter is set so that the read can show the filter is not carried: it
        // comes back as nearest.
        bitmap.SetStretchFilter(TStretchFilter::sfLinear);
        TMemoryStream stream;
        WriteBitmap32Block(bitmap, stream);
        // The value part is the six bytes of 100, width 1 and height 1, followed by the case's
        // mode, alpha and colour bytes.
        const int valueBytes = 6 + int(c.Values.size());
        const TBlockParts parts = SplitBlock(stream.Data(), valueBytes);
        EXPECT_EQ(parts.Values, Bytes({0x02, 100, 0x02, 1, 0x02, 1}) + c.Values) << c.Outer;
        EXPECT_EQ(parts.Image, GoldenBmp32(1, 1, {0x12345678u}));

        TBitmap32 back;
        stream.SetPosition(0);
        ReadBitmap32Block(back, stream);
        EXPECT_EQ(back.DrawMode(), c.Draw);
        EXPECT_EQ(back.CombineMode(), c.Combine);
        EXPECT_EQ(back.WrapMode(), c.Wrap);
        EXPECT_EQ(back.MasterAlpha(), c.Master);
        EXPECT_EQ(back.OuterColor(), c.Outer);
        EXPECT_EQ(back.StretchFilter(), TStretchFilter::sfNearest) << "stretch filters are not stored";
        EXPECT_EQ(back.Pixel(0, 0), 0x12345678u);
    }
}

TEST(XGR32_LayeredImageFile, LayerRecordWithEveryFieldSet)
{
    TExtBitmapLayer layer(nullptr);
    layer.SetLayerName(QStringLiteral("Sky"));
    layer.SetAngle(30.5f);
    layer.SetCropped(true);
    layer.SetScaled(true);
    layer.SetLayerTag(200);
    layer.SetPosition(12.25f, -3.5f);
    layer.SetScaling(2.0f, 0.5f);
    layer.SetSkew(0.25f, -0.125f);
    layer.SetPivot(8.0f, 4.0f);
    TMemoryStream stream;
    // The record carries no bitmap, since that goes in its own block after the record, and it has
    // no length field. The reader has to walk the tagged values in this order.
    WriteLayerRecord(layer, stream);
    const QByteArray expected = Bytes({0x06, 15}) + QByteArray("TExtBitmapLayer") // class name
                              + Bytes({0x06, 3}) + QByteArray("Sky")             // name
                              + Bytes({0x0F, 0x00, 0x00, 0xF4, 0x41})           // angle 30.5
                              + Bytes({0x09, 0x09})                             // cropped, scaled
                              + Bytes({0x03, 0xC8, 0x00})                       // tag 200
                              + Bytes({0x0F, 0x00, 0x00, 0x44, 0x41, 0x0F, 0x00, 0x00, 0x60, 0xC0}) // 12.25, -3.5
                              + Bytes({0x0F, 0x00, 0x00, 0x00, 0x40, 0x0F, 0x00, 0x00, 0x00, 0x3F}) // 2, 0.5
                              + Bytes({0x0F, 0x00, 0x00, 0x80, 0x3E, 0x0F, 0x00, 0x00, 0x00, 0xBE}) // 0.25, -0.125
                              + Bytes({0x0F, 0x00, 0x00, 0x00, 0x41, 0x0F, 0x00, 0x00, 0x80, 0x40}); // 8, 4
    EXPECT_EQ(stream.Data(), expected);

    TExtBitmapLayer back(nullptr);
    stream.SetPosition(0);
    ReadLayerRecord(stream, back);
    EXPECT_EQ(back.Name(), layer.Name());
    EXPECT_EQ(back.TransformValues(), layer.TransformValues());
    EXPECT_TRUE(back.Cropped());
    EXPECT_TRUE(back.Scaled());
    EXPECT_EQ(back.LayerTag(), 200);
    // The reader consumes exactly the bytes of the record and no more.
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST(XGR32_LayeredImageFile, NamesBeyondSevenBitsTravelAsWideOrUtf8Text)
{
    struct Case {
        QString Name;
        uint8_t Tag;
    };
    // In these cases, text goes as UTF-8 (tag 20) only when UTF-8 is strictly shorter than two
    // bytes per character. Equal lengths go as wide text (tag 18), and so does the empty name, at
    // 0 against 0. A seven-bit name goes as plain text (tag 6).
    const Case cases[] = {
        {QStringLiteral("ЖЖ"), 18},                     // as long in UTF-8 as twice its length
        {QStringLiteral("Wolke ä"), 20},                 // shorter in UTF-8
        {QStringLiteral("plain"), 6},
        {QString(), 18},                                 // the empty wide text
    };
    for (const Case& c : cases) {
        TExtBitmapLayer layer(nullptr);
        layer.SetLayerName(c.Name);
        TMemoryStream stream;
        WriteLayerRecord(layer, stream);
        // Offset 17 holds the name's tag, because the class name before it takes 2 + 15 bytes.
        EXPECT_EQ(uint8_t(stream.Data().at(17)), c.Tag) << c.Name.toStdString();
        TExtBitmapLayer back(nullptr);
        stream.SetPosition(0);
        ReadLayerRecord(stream, back);
        EXPECT_EQ(back.Name(), c.Name);
    }
}

TEST(XGR32_LayeredImageFile, RoundTripOfAlphaBackgroundAndThreeTransformedLayers)
{
    TCustomImage32 view;
    FillVarying(view.Bitmap(), 31, 17, 3);
    // A background master alpha other than 255 shows that the block's values are applied to the
    // background as well.
    view.Bitmap().SetMasterAlpha(200);
    std::vector<TExtBitmapLayer*> layers;
    // The three layers are 5 x 9, 12 x 7 and 19 x 5. Each has its own combine mode, alpha, tag,
    // angle, position, scale, pivot anchor and flags, so a field that got swapped between layers
    // would show.
    for (int i = 0; i < 3; ++i) {
        TExtBitmapLayer* layer = view.Layers().Add<TExtBitmapLayer>();
        FillVarying(layer->Bitmap(), 5 + 7 * i, 9 - 2 * i, 10 * i);
        layer->Bitmap().SetDrawMode(TDrawMode::dmBlend);
        layer->Bitmap().SetCombineMode(i == 1 ? TCombineMode::cmMerge : TCombineMode::cmBlend);
        layer->Bitmap().SetMasterAlpha(uint8_t(100 + i));
        // The check mark takes every name beyond seven bits.
        layer->SetLayerName(QStringLiteral("Layer %1 ✓").arg(i));
        layer->SetLayerTag(uint8_t(i * 100));
        layer->SetAngle(-45.0f + 37.5f * float(i));
        layer->SetPosition(1.5f * float(i), -2.25f);
        layer->SetScaling(1.0f + float(i) / 4, 0.75f);
        layer->SetSkew(i == 2 ? 0.5f : 0.0f, 0.0f);
        layer->SetPivotAnchor(i);
        layer->SetCropped(i == 0);
        layer->SetScaled(i != 1);
        layers.push_back(layer);
    }
    const QByteArray file = FileOf(view);

    // The target already holds a grid, a bitmap layer and a frame, so the read has to slot its
    // layers in among them.
    TEditorView target;
    TMemoryStream stream(file);
    ReadLayeredImage(&target.View, &stream);
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_EQ(PixelsOf(target.View.Bitmap()), PixelsOf(view.Bitmap()));
    EXPECT_EQ(target.View.Bitmap().Width(), 31);
    EXPECT_EQ(target.View.Bitmap().MasterAlpha(), 200);
    // grid, the layer that was there, the three read, the frame
    ASSERT_EQ(target.View.Layers().Count(), 6);
    // The grid stays first and the frame stays last.
    EXPECT_EQ(target.View.Layers().Items(0), target.Grid);
    EXPECT_EQ(target.View.Layers().Items(5), target.Frame);
    for (int i = 0; i < 3; ++i) {
        // The read layers sit at indexes 2, 3 and 4, in file order, after the bitmap layer that
        // was already there.
        const TExtBitmapLayer* read = target.BitmapLayer(2 + i);
        ASSERT_NE(read, nullptr);
        const TExtBitmapLayer* written = layers[size_t(i)];
        EXPECT_EQ(read->Name(), written->Name());
        EXPECT_EQ(read->TransformValues(), written->TransformValues()) << i;
        EXPECT_EQ(read->LayerTag(), written->LayerTag());
        EXPECT_EQ(read->Cropped(), written->Cropped());
        EXPECT_EQ(read->Scaled(), written->Scaled());
        EXPECT_EQ(PixelsOf(read->Bitmap()), PixelsOf(written->Bitmap())) << i;
        EXPECT_EQ(read->Bitmap().Width(), written->Bitmap().Width());
        EXPECT_EQ(read->Bitmap().CombineMode(), written->Bitmap().CombineMode());
        EXPECT_EQ(read->Bitmap().MasterAlpha(), written->Bitmap().MasterAlpha());
        // Each read layer has to belong to the target's collection, not to a temporary one used
        // while reading.
        EXPECT_EQ(read->LayerCollection(), &target.View.Layers());
        EXPECT_TRUE(read->Visible());
    }
    // A bound frame still edits its child; the loaded layers draw like the written ones.
    EXPECT_EQ(target.Frame->ChildLayer(), target.BitmapLayer(1));
    TBitmap32 a(40, 40), b(40, 40);
    a.Clear(clWhite32);
    b.Clear(clWhite32);
    // The third layer is both turned and skewed. Drawing it from both sides at the same offset
    // onto white must give equal pixels, which shows the read transform draws and does not only
    // compare equal.
    layers[2]->DrawTransformedTo(a, 10, 10);
    target.BitmapLayer(4)->DrawTransformedTo(b, 10, 10);
    EXPECT_EQ(PixelsOf(a), PixelsOf(b));
}

TEST(XGR32_LayeredImageFile, ReadingAddsToTheLayersTheViewHolds)
{
    const QByteArray file = SampleFile();
    TCustomImage32 view;
    for (int pass = 1; pass <= 2; ++pass) {
        TMemoryStream stream(file);
        ReadLayeredImage(&view, &stream);
        // Each pass adds the file's two layers and keeps those read before, giving 2 and then 4.
        EXPECT_EQ(view.Layers().Count(), 2 * pass);
    }
    int repaints = 0;
    // OnChange counts repaints, so a read that notified once per layer or per block would give
    // more than 1.
    view.OnChange = [&](TCustomImage32&) { ++repaints; };
    TMemoryStream stream(file);
    ReadLayeredImage(&view, &stream);
    EXPECT_EQ(repaints, 1) << "the view changes once, when the whole file is read";
}

TEST(XGR32_LayeredImageFile, AnotherKindNumberChangesNothing)
{
    QByteArray file = SampleFile();
    // The matrix effect file's kind number in an otherwise whole multi-layer image.
    file.replace(72, 4, Int32LE(222221));
    TEditorView editor;
    const TViewState before(editor.View);
    TMemoryStream stream(file);
    ReadLayeredImage(&editor.View, &stream);
    EXPECT_EQ(TViewState(editor.View), before);
    EXPECT_EQ(stream.Position(), 196) << "nothing after the header is read";
}

TEST(XGR32_LayeredImageFile, EveryTruncationFailsAndLeavesTheViewAsItWas)
{
    const QByteArray file = SampleFile();
    TEditorView editor;
    const TViewState before(editor.View);
    // Every prefix, from no bytes up to one byte short, has to fail. The same editor is reused, so
    // a partial change from one length would also spoil the checks at every later length.
    for (int length = 0; length < file.size(); ++length) {
        const QString message = ReadMessage(editor.View, file.left(length));
        ASSERT_FALSE(message.isEmpty()) << "a file cut at " << length << " was taken";
        ASSERT_EQ(TViewState(editor.View), before) << length;
    }
    // The whole file reads without error, which shows that each earlier failure came from the
    // length alone.
    EXPECT_TRUE(ReadMessage(editor.View, file).isEmpty());
}

TEST(XGR32_LayeredImageFile, DamagedFilesGiveTheirErrorAndLeaveTheViewAsItWas)
{
    const QByteArray header = GoldenHeader();
    const QByteArray image = GoldenBmp32(2, 1, {0xFF102030u, 0x80405060u});
    // A valid 2 x 1 block with the default values. Each case below differs from it in one thing.
    const QByteArray goodBlock = BuildBlock({.Image = image});
    // Puts one block and a count of 0 after the header, so the only fault is the one in the block.
    const auto withBlock = [&](const TBlockSpec& layout) { return header + BuildBlock(layout) + Zeros(4); };
    // After a good background block comes the given count and 60 zero bytes, too few for the
    // layers that a large count announces.
    const auto withCount = [&](int32_t count) { return header + goodBlock + Int32LE(count) + Zeros(60); };
    // A count of 1, then a layer record with a valid class and name but a quiet NaN as its angle,
    // then zeros for what follows.
    QByteArray nanAngle = header + goodBlock + Int32LE(1);
    {
        TMemoryStream record;
        TWriter writer(record);
        writer.WriteString(QStringLiteral("TExtBitmapLayer"));
        writer.WriteWideString(QStringLiteral("x"));
        writer.WriteSingle(std::numeric_limits<float>::quiet_NaN());
        nanAngle += record.Data() + Zeros(60);
    }
    const QString readError = QStringLiteral("Stream read error");
    const QString invalidValue = QStringLiteral("Invalid property value");

    struct Case {
        const char* What;
        QByteArray File;
        QString Message;
    };
    // Sizes: 40000 a side is over 32768, 20000 x 20000 is over the pixel limit, and 4000 x 4000
    // passes both limits but is more than the few compressed bytes could hold, so all three are
    // read errors. Modes outside their tables, an alpha of 256 and a NaN angle are invalid
    // property values.
    const Case cases[] = {
        {"shorter than the header", header.left(195), readError},
        {"header only", header, readError},
        {"huge length", withBlock({.Image = image, .LengthDelta = int64_t(1) << 40}), readError},
        {"negative length", header + BuildBlock({.Image = image}).left(17) + Int64LE(-1) + Zeros(40), readError},
        {"huge size", withBlock({.Width = 40000, .Height = 2, .Image = image}), readError},
        {"more pixels than the limits", withBlock({.Width = 20000, .Height = 20000, .Image = image}), readError},
        {"more pixels than the data can hold", withBlock({.Width = 4000, .Height = 4000, .Image = image}), readError},
        {"negative width", withBlock({.Width = -2, .Image = image}), readError},
        {"huge count", withCount(std::numeric_limits<int32_t>::max()), readError},
        {"more layers than bytes", withCount(100), readError},
        {"negative count", withCount(-1), readError},
        {"draw mode beyond the table", withBlock({.DrawMode = 4, .Image = image}), invalidValue},
        {"combine mode beyond the table", withBlock({.CombineMode = 2, .Image = image}), invalidValue},
        {"wrap mode beyond the table", withBlock({.WrapMode = -1, .Image = image}), invalidValue},
        {"master alpha beyond a byte", withBlock({.MasterAlpha = 256, .Image = image}), invalidValue},
        {"a text where the width stands", header + Bytes({0x02, 100, 0x06, 0x00}) + Zeros(40), invalidValue},
        {"an angle that is no number", nanAngle, invalidValue},
        {"damaged compressed data", withBlock({.Image = QByteArray("\x78\xDA not deflate"), .Raw = true}),
         QStringLiteral("data error")},
        // Its image may be of another size than the block states, but it must be an image.
        {"no image in a block", withBlock({.Width = 1, .Image = Zeros(3000)}), QStringLiteral("Bitmap image is not valid")},
    };
    // One editor serves every case, so a change left behind by any case would fail all the
    // comparisons after it.
    TEditorView editor;
    const TViewState before(editor.View);
    for (const Case& c : cases) {
        // The message is compared exactly, so each kind of damage has to report its own error
        // rather than a general one.
        EXPECT_EQ(ReadMessage(editor.View, c.File), c.Message) << c.What;
        EXPECT_EQ(TViewState(editor.View), before) << c.What;
    }
}

TEST(XGR32_LayeredImageFile, EmptyBitmapsAreStoredAsTheHeadersOfANoughtByNoughtImage)
{
    // The 54 bytes of a 0 x 0 32-bit bitmap file image, as the file's table has every block
    // hold: "BM", file size 54, reserved, pixels at 54; header 40, width 0, height 0, one
    // plane, 32 bits, uncompressed, image size 0, resolutions 0, colours 0.
    const QByteArray golden = QByteArray("BM") + Bytes({0x36, 0, 0, 0}) + Zeros(4) + Bytes({0x36, 0, 0, 0})
                            + Bytes({0x28, 0, 0, 0}) + Zeros(4) + Zeros(4) + Bytes({0x01, 0x00, 0x20, 0x00})
                            + Zeros(4) + Zeros(4) + Zeros(16);
    ASSERT_EQ(golden.size(), 54);
    // A 0 x 0 and a 5 x 0 bitmap are both stored with the 54-byte image of 0 x 0. Only the width
    // among the values differs.
    for (const QSize size : {QSize(0, 0), QSize(5, 0)}) {
        TBitmap32 empty;
        empty.SetSize(size.width(), size.height());
        TMemoryStream stream;
        WriteBitmap32Block(empty, stream);
        // 100, width, height, opaque, blend, clamp, master alpha 255, outer colour 0.
        const QByteArray values = Bytes({0x02, 100, 0x02, uint8_t(size.width()), 0x02, 0, 0x02, 0, 0x02, 0, 0x02, 0, 0x03,
                                         0xFF, 0x00, 0x02, 0});
        const TBlockParts parts = SplitBlock(stream.Data(), int(values.size()));
        EXPECT_EQ(parts.Values, values);
        EXPECT_EQ(parts.Image, golden) << size.width();

        // back starts as 3 x 3, so the read has to resize it to the stored empty size.
        TBitmap32 back(3, 3);
        stream.SetPosition(0);
        ReadBitmap32Block(back, stream);
        EXPECT_EQ(back.Width(), size.width());
        EXPECT_EQ(back.Height(), 0);
    }

    // A view with an empty background and an empty layer travels whole.
    TCustomImage32 view;
    // An empty background and one empty layer, so both kinds of block hold the 0 x 0 image.
    view.Layers().Add<TExtBitmapLayer>()->SetLayerName(QStringLiteral("none"));
    TCustomImage32 back;
    // back is filled first, so an empty result shows that the read really replaced the background.
    FillVarying(back.Bitmap(), 2, 2, 0);
    TMemoryStream file(FileOf(view));
    ReadLayeredImage(&back, &file);
    EXPECT_TRUE(back.Bitmap().Empty());
    ASSERT_EQ(back.Layers().Count(), 1);
    EXPECT_TRUE(dynamic_cast<TExtBitmapLayer*>(back.Layers().Items(0))->Bitmap().Empty());

    // Another writer's block of a 0 x 5 bitmap holds the headers of a 0 x 5 image (a valid
    // file): it reads as a bitmap of that size, with no row copied into rows that have no
    // pixels.
    TCustomImage32 tall;
    ASSERT_TRUE(ReadMessage(tall, GoldenHeader() + BuildBlock({.Width = 0, .Height = 5, .Image = GoldenBmp32(0, 5, {})}) +
                                      Zeros(4))
                    .isEmpty());
    EXPECT_EQ(tall.Bitmap().Width(), 0);
    EXPECT_EQ(tall.Bitmap().Height(), 5);

    // Blocks written before held an empty image for an empty bitmap: they still read.
    TCustomImage32 old;
    FillVarying(old.Bitmap(), 2, 2, 0);
    // The block's compressed part has zero length here, and the read has to accept it rather than
    // treat it as damaged data.
    TMemoryStream before(GoldenHeader() + BuildBlock({.Width = 0, .Height = 0, .Image = QByteArray()}) + Zeros(4));
    ReadLayeredImage(&old, &before);
    EXPECT_TRUE(old.Bitmap().Empty());
    // The zero-length part and the count are read exactly, with nothing left over.
    EXPECT_EQ(before.Remaining(), 0);
}

TEST(XGR32_LayeredImageFile, ABlockIsReadWithTheSizeItsImageDecodesTo)
{
    TBitmap32 source;
    FillVarying(source, 3, 2, 9);
    TBitmap32 opaque;
    // The opaque copy sets every alpha to 0xFF, because a 24-bit image has no alpha to carry.
    opaque.Assign(source);
    for (int i = 0; i < 6; ++i)
        opaque.Bits()[i] |= 0xFF000000u;
    struct Case {
        const char* What;
        int Width, Height;   // as the block states them
        QByteArray Image;
        const TBitmap32& Expected;
    };
    const Case cases[] = {
        {"a 24-bit image of 3 x 2 in a block of 2 x 2", 2, 2, EncodeBmp(source, TPixelFormat::pf24bit), opaque},
        {"a 32-bit image of 3 x 2 in a block of 1 x 1", 1, 1, EncodeBmp32(source), source},
        {"a 32-bit image of 3 x 2 in a block of 0 x 0", 0, 0, EncodeBmp32(source), source},
    };
    for (const Case& c : cases) {
        TCustomImage32 view;
        const QString message = ReadMessage(
            view, GoldenHeader() + BuildBlock({.Width = c.Width, .Height = c.Height, .Image = c.Image}) + Zeros(4));
        ASSERT_TRUE(message.isEmpty()) << c.What << ": " << message.toStdString();
        EXPECT_EQ(view.Bitmap().Width(), 3) << c.What;
        EXPECT_EQ(view.Bitmap().Height(), 2) << c.What;
        // In every case the image's own 3 x 2 wins over the size the block states.
        EXPECT_EQ(PixelsOf(view.Bitmap()), PixelsOf(c.Expected)) << c.What;
    }

    // An image whose own size is beyond the limits, or beyond what its bytes can make, is
    // refused before its canvas is made.
    QByteArray wide = EncodeBmp32(TBitmap32(1, 1));
    // Offset 18 of a BMP file is the width in the info header and 22 is the height. 40000 is over
    // the side limit, and 4000 x 4000 is more pixels than the bytes of a 1 x 1 image can make.
    wide.replace(18, 4, Int32LE(40000));
    QByteArray large = EncodeBmp32(TBitmap32(1, 1));
    large.replace(18, 4, Int32LE(4000));
    large.replace(22, 4, Int32LE(4000));
    TEditorView editor;
    const TViewState before(editor.View);
    for (const QByteArray& image : {wide, large}) {
        EXPECT_EQ(ReadMessage(editor.View, GoldenHeader() + BuildBlock({.Width = 1, .Height = 1, .Image = image}) + Zeros(4)),
                  QStringLiteral("Bitmap image is not valid"));
        EXPECT_EQ(TViewState(editor.View), before);
    }
}

TEST(XGR32_LayeredImageFile, TransformsBeyondTheImageLimitsAreRefused)
{
    // A layer whose turned, scaled and skewed bitmap is larger than the largest picture
    // (32768 a side, 2^26 pixels) or lies where no image reaches (outside -32768 .. 65536)
    // is refused when read; its neighbours at the limits are taken.
    struct Case {
        const char* What;
        QSize Bitmap;
        TLayerTransformValues Values;
        bool Taken;
    };
    // These build values with only the position, or only the scale, set, and leave the rest of the
    // transform at its defaults.
    const auto at = [](TFloat x, TFloat y) { return TLayerTransformValues{.PositionX = x, .PositionY = y}; };
    const auto scaled = [](TFloat x, TFloat y) { return TLayerTransformValues{.ScaleX = x, .ScaleY = y}; };
    // A 2 x 2 scaled by 4096 is 8192 a side, 2^26 pixels, the most taken, while 4097 gives 8194.
    // Scaled 16384 by 0.5 it is 32768 x 1, and 16385 makes 32770. A 2-pixel bitmap at 65534 ends
    // at 65536, while at 65535 it ends one past.
    const Case cases[] = {
        {"scaled to 32000 x 32000 pixels", {2, 2}, scaled(16000, 16000), false},
        {"scaled to 8192 x 8192 pixels", {2, 2}, scaled(4096, 4096), true},
        {"scaled to 8194 x 8194 pixels", {2, 2}, scaled(4097, 4097), false},
        {"scaled to 32768 x 1", {2, 2}, scaled(16384, 0.5f), true},
        {"scaled to 32770 x 1", {2, 2}, scaled(16385, 0.5f), false},
        {"scaled to no number", {2, 2}, scaled(3e38f, 3e38f), false},
        {"skewed far", {2, 2}, TLayerTransformValues{.SkewX = 1e6f}, false},
        {"turned and scaled", {100, 50}, TLayerTransformValues{.Angle = 45, .ScaleX = 3, .ScaleY = 3}, true},
        {"at 3e9", {1, 1}, at(3e9f, 0), false},
        {"reaching 65536", {2, 2}, at(65534, 0), true},
        {"reaching 65537", {2, 2}, at(65535, 0), false},
        {"at -32768", {2, 2}, at(0, -32768), true},
        {"at -32769", {2, 2}, at(0, -32769), false},
        {"an empty bitmap at 70000", {0, 0}, at(70000, 0), false},
    };
    for (const Case& c : cases) {
        TExtBitmapLayer layer(nullptr);
        layer.SetLayerName(QStringLiteral("far"));
        layer.Bitmap().SetSize(c.Bitmap.width(), c.Bitmap.height(), clRed32);
        layer.AssignTransformValues(c.Values);
        // The predicate and a read of the same layer must agree in every case.
        EXPECT_EQ(LayerWithinImageLimits(layer), c.Taken) << c.What;
        TEditorView editor;
        const TViewState before(editor.View);
        const QString message = ReadMessage(editor.View, RawFileOf({&layer}));
        if (c.Taken) {
            EXPECT_TRUE(message.isEmpty()) << c.What << ": " << message.toStdString();
            // A taken layer makes four: the grid, the editor's layer, the read layer and the
            // frame.
            EXPECT_EQ(editor.View.Layers().Count(), 4) << c.What;
        } else {
            EXPECT_EQ(message, QStringLiteral("Layer \"far\" is scaled, turned or placed beyond the image limits")) << c.What;
            EXPECT_EQ(TViewState(editor.View), before) << c.What;
        }
    }
}

TEST(XGR32_LayeredImageFile, OtherBmpLayoutsAndEmptyBitmapsAreRead)
{
    TBitmap32 source(3, 2);
    FillVarying(source, 3, 2, 9);
    TBitmap32 opaque;
    opaque.Assign(source);
    for (int i = 0; i < 6; ++i)
        opaque.Bits()[i] |= 0xFF000000u;

    TCustomImage32 view;
    TMemoryStream stream(GoldenHeader() + BuildBlock({.Width = 3, .Height = 2, .Image = EncodeBmp(source, TPixelFormat::pf24bit)})
                         + Zeros(4));
    ReadLayeredImage(&view, &stream);
    EXPECT_EQ(PixelsOf(view.Bitmap()), PixelsOf(opaque)) << "a 24-bit image reads as opaque";

    TCustomImage32 empty;
    TCustomImage32 back;
    FillVarying(back.Bitmap(), 2, 2, 0);
    TMemoryStream file(FileOf(empty));
    ReadLayeredImage(&back, &file);
    EXPECT_TRUE(back.Bitmap().Empty());
}

TEST(XGR32_LayeredImageFile, OldDrawModesAreKeptAndShown)
{
    // Files may hold layers in the transparent draw mode or with the merge combine mode: both
    // come back as stored and draw as the platform's own draw does.
    TCustomImage32 view;
    view.Bitmap().SetSize(4, 1, clWhite32);
    TExtBitmapLayer* transparent = view.Layers().Add<TExtBitmapLayer>();
    transparent->Bitmap().SetSize(2, 1);
    transparent->Bitmap().SetPixel(0, 0, clRed32);
    transparent->Bitmap().SetPixel(1, 0, clBlue32);
    // Pixel 1 is blue, the outer colour, so in transparent mode it is left out and the white shows
    // through.
    transparent->Bitmap().SetDrawMode(TDrawMode::dmTransparent);
    transparent->Bitmap().SetOuterColor(clBlue32);
    TExtBitmapLayer* merged = view.Layers().Add<TExtBitmapLayer>();
    // The layer is black at half alpha, drawn with merge, and placed at x 2 so that it covers
    // pixels 2 and 3.
    merged->Bitmap().SetSize(2, 1, 0x80000000u);
    merged->Bitmap().SetDrawMode(TDrawMode::dmBlend);
    merged->Bitmap().SetCombineMode(TCombineMode::cmMerge);
    merged->SetPosition(2, 0);

    TCustomImage32 back;
    TMemoryStream stream(FileOf(view));
    ReadLayeredImage(&back, &stream);
    ASSERT_EQ(back.Layers().Count(), 2);
    TBitmap32 shown;
    shown.SetSize(4, 1);
    back.PaintTo(shown, QRect(0, 0, 4, 1));
    EXPECT_EQ(shown.Pixel(0, 0), clRed32);
    EXPECT_EQ(shown.Pixel(1, 0), clWhite32) << "the outer colour is left out";
    // Both covered pixels equal MergeReg of the layer's colour over the white background.
    EXPECT_EQ(shown.Pixel(2, 0), MergeReg(0x80000000u, clWhite32));
    EXPECT_EQ(shown.Pixel(3, 0), MergeReg(0x80000000u, clWhite32));
}

TEST(XGR32_LayeredImageFile, SaveAndLoadFiles)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("picture.NVIx"));
    TCustomImage32 view;
    FillVarying(view.Bitmap(), 6, 5, 4);
    TExtBitmapLayer* layer = view.Layers().Add<TExtBitmapLayer>();
    FillVarying(layer->Bitmap(), 3, 3, 8);
    SaveLayeredImageToFile(&view, name);
    // A second save over an existing file has to replace it.
    SaveLayeredImageToFile(&view, name); // replaces it
    QFile written(name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), FileOf(view));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("picture.NVIx")})
        << "no temporary file is left";

    TCustomImage32 back;
    LoadLayeredImageFromFile(&back, name);
    EXPECT_EQ(PixelsOf(back.Bitmap()), PixelsOf(view.Bitmap()));
    ASSERT_EQ(back.Layers().Count(), 1);

    // A missing file raises EFOpenError and is not reported as a read error.
    EXPECT_THROW(LoadLayeredImageFromFile(&back, dir.filePath(QStringLiteral("missing.NVIx"))), EFOpenError);
    // Without a view or a name nothing happens.
    SaveLayeredImageToFile(nullptr, name);
    SaveLayeredImageToFile(&view, QString());
    LoadLayeredImageFromFile(nullptr, name);
    TMemoryStream stream;
    WriteLayeredImage(&view, nullptr);
    WriteLayeredImage(nullptr, &stream);
    ReadLayeredImage(nullptr, &stream);
    // None of the null calls wrote anything into the stream.
    EXPECT_EQ(stream.Size(), 0);
}

TEST(XGR32_LayeredImageFile, SaveRefusesWhatALoadWouldNotTake)
{
    TCustomImage32 view;
    // A width of 40000 is over the 32768 a side that a load takes, so the write is refused.
    view.Bitmap().SetSize(40000, 1);
    TMemoryStream stream;
    EXPECT_THROW(WriteLayeredImage(&view, &stream), ESaveRefusedError);
    EXPECT_EQ(stream.Size(), 0) << "nothing is written";
}

TEST(XGR32_LayeredImageFile, SaveSaysWhyTheImageCannotBeSaved)
{
    using TLayers = std::vector<std::pair<QString, QSize>>;
    struct Case {
        QSize Background;
        TLayers Layers;
        QString Reason;
    };
    const TLayers fiveLarge(5, {QStringLiteral("big"), QSize(8000, 8000)});
    // 10000^2 = 100000000 is over the 67108864 (2^26) allowed per bitmap. A background and five
    // layers of 8000^2 make 6 x 64000000 = 384000000, over the 268435456 (2^28) allowed in all. An
    // 8192^2 background and layer hold 2^26 each and 2^27 together, so they give no reason.
    const Case cases[] = {
        {{10000, 10000}, {}, QStringLiteral("the image holds 100000000 pixels; at most 67108864 can be saved.")},
        {{40000, 1}, {}, QStringLiteral("the image is 40000 x 1 pixels; at most 32768 pixels a side can be saved.")},
        {{8000, 8000}, fiveLarge, QStringLiteral("the image holds 384000000 pixels; at most 268435456 can be saved.")},
        {{64, 64}, {{QStringLiteral("sky"), QSize(9000, 9000)}},
         QStringLiteral("the layer \"sky\" holds 81000000 pixels; at most 67108864 can be saved.")},
        {{64, 64}, {{QStringLiteral("sky"), QSize(1, 33000)}},
         QStringLiteral("the layer \"sky\" is 1 x 33000 pixels; at most 32768 pixels a side can be saved.")},
        {{8192, 8192}, {{QStringLiteral("sky"), QSize(8192, 8192)}}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayeredImageSizesReason(c.Background, c.Layers), c.Reason) << c.Reason.toStdString();

    // The save names the file and writes nothing.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("wide.NVIx"));
    TCustomImage32 wide;
    wide.Bitmap().SetSize(40000, 1);
    TCustomImage32 far;
    far.Bitmap().SetSize(4, 4);
    TExtBitmapLayer* layer = far.Layers().Add<TExtBitmapLayer>();
    layer->Bitmap().SetSize(2, 2);
    layer->SetLayerName(QStringLiteral("far"));
    // A position of 1e6 lies beyond where any image reaches, even though the bitmap is only 2 x 2.
    layer->SetPosition(1e6f, 0);
    const std::pair<TCustomImage32*, QString> refused[] = {
        {&wide, QStringLiteral("the image is 40000 x 1 pixels; at most 32768 pixels a side can be saved.")},
        {&far, QStringLiteral("the layer \"far\" is scaled, turned or placed beyond the image limits.")},
    };
    for (const auto& [view, reason] : refused) {
        QString message;
        try {
            SaveLayeredImageToFile(view, name);
        } catch (const ESaveRefusedError& e) {
            message = e.Message();
        }
        // The refusal puts the file name in front of the reason and ends the reason with a full
        // stop.
        EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": %2").arg(name, reason));
        // A refused save leaves no file, not even an empty one.
        EXPECT_FALSE(QFile::exists(name));
    }
}

TEST(XGR32_LayeredImageFile, MemoryStreamCompression)
{
    TMemoryStream source(QByteArray(5000, 'q') + QByteArray("end"));
    // The source position 100 does not limit what is packed: the round trip gives back the whole
    // source.
    source.SetPosition(100);
    TMemoryStream packed(QByteArray("ab"));
    // Packing starts at position 2, so the "ab" before it stays as it was.
    packed.SetPosition(2);
    CompressMemoryStream(source, packed);
    EXPECT_EQ(packed.Data().left(2), QByteArray("ab"));
    // Index 3 is the second byte of the compressed data, which starts at 2.
    EXPECT_EQ(uint8_t(packed.Data().at(3)), 0xDA) << "level 9";
    packed.SetPosition(2);
    TMemoryStream unpacked;
    DecompressMemoryStream(packed, unpacked);
    EXPECT_EQ(unpacked.Data(), source.Data());
    // The unpacked stream is rewound to 0 so it can be read straight away.
    EXPECT_EQ(unpacked.Position(), 0);
    TMemoryStream nothing;
    // packed has already been read through, so a second call gives an empty stream.
    DecompressMemoryStream(packed, nothing);
    EXPECT_EQ(nothing.Size(), 0);
}

TEST(XGR32_LayeredImageFile, HostileFilesAreRefusedWithTheirError)
{
    const QString readError = QStringLiteral("Stream read error");
    struct Case {
        const char* Name;
        QString Message;
    };
    // matrix_effect_kind reads without error and changes nothing, since another kind number only
    // stops the read after the header.
    const Case cases[] = {
        {"short_header.nvix", readError},
        {"truncated_in_layer_block.nvix", readError},
        {"length_beyond_file.nvix", readError},
        {"size_beyond_limits.nvix", readError},
        {"pixels_beyond_data.nvix", readError},
        {"count_beyond_bytes.nvix", readError},
        {"nan_angle.nvix", QStringLiteral("Invalid property value")},
        {"draw_mode_beyond_table.nvix", QStringLiteral("Invalid property value")},
        {"damaged_deflate.nvix", QStringLiteral("data error")},
        // An RLE image announcing 8000 x 8000 pixels inside a block of 2 x 2: refused before
        // the decoder makes its canvas.
        {"rle_canvas_beyond_block.nvix", QStringLiteral("Bitmap image is not valid")},
        {"matrix_effect_kind.nvix", QString()},
        // Layers that "Copy to Clipboard" turned into 4 GiB, a corner far outside an int, and a
        // selection frame of no number.
        {"nvix_copylayer_4GiB.NVIx", QStringLiteral("Layer \"\" is scaled, turned or placed beyond the image limits")},
        {"nvix_copylayer_far_layer.NVIx", QStringLiteral("Layer \"\" is scaled, turned or placed beyond the image limits")},
        {"nvix_select_nan_frame.NVIx", QStringLiteral("Layer \"L\" is scaled, turned or placed beyond the image limits")},
        {"huge_scale.nvix", QStringLiteral("Layer \"L\" is scaled, turned or placed beyond the image limits")},
        {"nvix_bitflip_then_save.NVIx", QStringLiteral("data error")},
    };
    // One editor serves every fixture, so each failure has to leave it exactly as it was.
    TEditorView editor;
    const TViewState before(editor.View);
    for (const Case& c : cases) {
        EXPECT_EQ(ReadMessage(editor.View, HostileFixture(QStringLiteral("nvix"), QLatin1String(c.Name))), c.Message)
            << c.Name;
        EXPECT_EQ(TViewState(editor.View), before) << c.Name;
    }
}

TEST(XGR32_LayeredImageFile, ExtremeValuesWithinTheLimitsLoadAndDraw)
{
    // A layer scaled to the largest picture, turned and at the far edge of the limits.
    TExtBitmapLayer layer(nullptr);
    layer.Bitmap().SetSize(2, 2, clRed32);
    layer.SetScaling(4096, 4096);
    // -32768 is the lowest position taken, and 65536 - 8192 puts the right edge of the 8192-wide
    // scaled layer at 65536, the highest reach.
    layer.SetPosition(-32768, 65536 - 8192);
    TEditorView editor;
    EXPECT_TRUE(ReadMessage(editor.View, RawFileOf({&layer})).isEmpty());
    ASSERT_EQ(editor.View.Layers().Count(), 4);
    EXPECT_EQ(editor.BitmapLayer(2)->ScaleX(), 4096);
    // Binding the frame to the loaded layer makes the paint draw the frame around that extreme
    // transform as well.
    editor.Frame->SetChildLayer(editor.BitmapLayer(2));
    editor.View.Invalidate();
    // This has no expectation of its own: painting the layer and its frame must simply complete.
    editor.View.PaintBuffer();
}

TEST(XGR32_LayeredImageFile, AFileThatCannotBeReadIsNamedAndLeavesTheViewAsItWas)
{
    QTemporaryDir dir;
    struct Case {
        const char* Fixture;
        QString Reason;
    };
    const Case cases[] = {
        {"nvix_bitflip_then_save.NVIx", QStringLiteral("data error")},
        {"nvix_copylayer_4GiB.NVIx", QStringLiteral("Layer \"\" is scaled, turned or placed beyond the image limits")},
    };
    for (const Case& c : cases) {
        const QString name = dir.filePath(QLatin1String(c.Fixture));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The fixture bytes go to a real file, so the load goes through its file path.
        file.write(HostileFixture(QStringLiteral("nvix"), QLatin1String(c.Fixture)));
        file.close();
        TEditorView editor;
        const TViewState before(editor.View);
        QString message;
        try {
            LoadLayeredImageFromFile(&editor.View, name);
        } catch (const EReadError& e) {
            message = e.Message();
        }
        // The load puts "Cannot open" and the file name in front of the reader's own message.
        EXPECT_EQ(message, QStringLiteral("Cannot open \"%1\": %2").arg(name, c.Reason));
        EXPECT_EQ(TViewState(editor.View), before);
    }
}
