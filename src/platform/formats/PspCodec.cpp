/*
 * Decodes layered raster files by walking a tree of blocks, each bounded by its parent's end. The
 * image block gives the canvas size, the compression and the bit depth. A layer-start block that
 * follows contains layer blocks, and each of those has channel blocks. The channels of a visible
 * layer are unpacked into up to four planes (alpha, red, green, blue) and blended onto the canvas
 * in file order, clipped to the canvas. After each block the reader seeks to that block's end, so
 * any fields it did not read are skipped.
 */
#include "platform/formats/PspCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/Picture.h"

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"PSP"_s;
constexpr int64_t PspPixelsPerByte = 1100; // zlib's best ratio

// The file: a 32-byte signature, major and minor version (16-bit little-endian), then blocks:
// "~BK\0", block id (2), for major version 3 an initial length (4), the block's length (4).
enum : int { BlockImage = 0, BlockLayerStart = 3, BlockLayer = 4, BlockChannel = 5 };
enum : int { CompressionNone = 0, CompressionRLE = 1, CompressionLZ77 = 2 };

// Start and End are offsets into the whole byte array, and End is Start plus the declared length.
struct TBlock {
    int Id;
    int64_t Start; // first byte after the header
    int64_t End;
};

// Returns false when fewer than 10 bytes remain before limit, so trailing bytes end the walk
// quietly. A wrong signature, or a block reaching past limit, fails instead. Versions up to 3
// carry an extra 32-bit field that is read and ignored.
bool NextBlock(TByteReader& in, int major, int64_t limit, TBlock& block)
{
    if (limit - in.Position() < 10)
        return false;
    if (in.U32LE() != 0x004B427Eu) // "~BK\0"
        in.Fail();
    block.Id = in.U16LE();
    if (major <= 3)
        in.U32LE();
    const uint32_t length = in.U32LE();
    block.Start = in.Position();
    block.End = block.Start + length;
    if (block.End > limit)
        in.Fail();
    return true;
}

// The most bytes a channel's data of `size` bytes can unpack to: RLE repeats one byte up to
// 127 times for two; zlib expands at most about 1032:1.
int64_t MostUnpacked(int64_t size, int compression)
{
    // For example, 100 packed bytes may claim at most 100 unpacked bytes raw, 6400 with RLE, and
    // 103264 with zlib.
    switch (compression) {
    case CompressionNone: return size;
    case CompressionRLE: return size * 64;
    default: return size * 1032 + 64;
    }
}

// `size` is what the file really holds, which may be less than the channel declares.
std::vector<uint8_t> Unpack(const uint8_t* data, int64_t size, uint32_t unpackedSize, int compression)
{
    // This is checked before out is allocated, so a channel cannot ask for more memory than its
    // data could fill.
    if (unpackedSize > MostUnpacked(size, compression))
        RaiseInvalidGraphic(FormatName);
    std::vector<uint8_t> out(unpackedSize);
    if (compression == CompressionNone) {
        if (size < unpackedSize)
            RaiseInvalidGraphic(FormatName);
        std::copy_n(data, unpackedSize, out.begin());
    } else if (compression == CompressionRLE) {
        // n > 128: the next byte n - 128 times; otherwise n bytes as they are.
        size_t o = 0;
        int64_t i = 0;
        // For example, n = 131 writes the next byte 3 times, and n = 5 copies 5 bytes. Output
        // stops at unpackedSize and leftover input is ignored, but output that stops short fails.
        while (o < out.size() && i < size) {
            const int n = data[i++];
            if (n > 128) {
                if (i >= size) RaiseInvalidGraphic(FormatName);
                const uint8_t v = data[i++];
                for (int k = 0; k < n - 128 && o < out.size(); ++k) out[o++] = v;
            } else {
                for (int k = 0; k < n && o < out.size(); ++k) {
                    if (i >= size) RaiseInvalidGraphic(FormatName);
                    out[o++] = data[i++];
                }
            }
        }
        if (o < out.size())
            RaiseInvalidGraphic(FormatName);
    } else if (compression == CompressionLZ77) {
        uLongf produced = unpackedSize;
        // zlib must fill exactly the declared size.
        if (uncompress(out.data(), &produced, data, uLong(size)) != Z_OK || produced != unpackedSize)
            RaiseInvalidGraphic(FormatName);
    } else {
        RaiseInvalidGraphic(FormatName);
    }
    return out;
}

}

void DecodePsp(const QByteArray& bytes, TBitmap32& bitmap)
{
    TByteReader in(bytes, FormatName);
    if (QByteArray(reinterpret_cast<const char*>(in.Take(27)), 27) != "Paint Shop Pro Image File\n\x1a")
        in.Fail();
    // The header fields start at offset 32, after the padded signature.
    in.Seek(32);
    const int major = in.U16LE();
    in.U16LE();
    if (major < 3)
        in.Fail();

    TRawImage raw;
    int compression = 0, bitDepth = 0;
    TBlock block;
    // Blocks other than the image block and the layer-start block are skipped only by the seek at
    // the end of the loop.
    while (NextBlock(in, major, in.Size(), block)) {
        if (block.Id == BlockImage) {
            if (major > 3)
                in.U32LE(); // chunk size
            const int32_t width = in.I32LE(), height = in.I32LE();
            in.F64LE();
            in.U8();
            compression = in.U16LE();
            bitDepth = in.U16LE();
            if (bitDepth != 24)
                in.Fail();
            // The compression read here applies to every channel of every layer.
            raw.Allocate(FormatName, width, height, bytes.size(), PspPixelsPerByte, 0);
        } else if (block.Id == BlockLayerStart) {
            // A layer-start block that comes before any image block has no canvas to draw on.
            if (raw.Pixels.empty())
                in.Fail();
            TBlock layer;
            while (NextBlock(in, major, block.End, layer)) {
                if (layer.Id != BlockLayer) {
                    in.Seek(layer.End);
                    continue;
                }
                // Layer information: name, type, image rectangle, saved rectangle, opacity,
                // blend mode, flags (bit 0 visible).
                int64_t infoEnd = 0;
                // Newer versions open the layer information with its own length, so the fields
                // after the flags are later skipped by seeking to infoEnd. Version 3 has a fixed
                // 256-byte name instead.
                if (major > 3) {
                    const int64_t infoStart = in.Position();
                    infoEnd = infoStart + in.U32LE();
                    in.Skip(in.U16LE());
                } else {
                    in.Skip(256);
                }
                in.U8();
                int32_t rect[4];
                // These are the left, top, right and bottom of the image rectangle; width is right
                // minus left.
                for (int32_t& r : rect) r = in.I32LE();
                in.Skip(16);
                const int opacity = in.U8();
                in.U8();
                const bool visible = in.U8() & 1;
                if (major > 3) {
                    in.Seek(infoEnd);
                    in.U32LE(); // bitmap information chunk size
                } else {
                    // Version 3 has fixed fields, then a 16-bit count of 8-byte entries.
                    in.Skip(2 + 32 + 3);
                    in.Skip(in.U16LE() * 8);
                }
                in.U16LE(); // bitmap count
                const int channelCount = in.U16LE();
                const int64_t lw = int64_t(rect[2]) - rect[0], lh = int64_t(rect[3]) - rect[1];
                // The layer's size is limited before any plane sized from it is unpacked.
                if (lw < 0 || lh < 0 || lw > MaxImageDimension || lh > MaxImageDimension || lw * lh > MaxImagePixels)
                    in.Fail();
                // Alpha, red, green, blue: each at most twice the layer's pixels, so the canvas and
                // the planes stay within the image load limit.
                std::vector<uint8_t> planes[4];
                for (int c = 0; c < channelCount; ++c) {
                    TBlock channel;
                    if (!NextBlock(in, major, layer.End, channel))
                        break;
                    if (channel.Id == BlockChannel) {
                        if (major > 3)
                            in.U32LE();
                        const uint32_t packed = in.U32LE(), unpacked = in.U32LE();
                        const int bitmapType = in.U16LE(), channelType = in.U16LE();
                        if (unpacked > uint64_t(lw * lh) * 2 + 1024)
                            in.Fail();
                        // The data is taken from the end of the channel block, so header fields
                        // not read above are skipped. At most packed bytes are used, and fewer if
                        // the block is shorter.
                        const int64_t present = std::min<int64_t>(packed, channel.End - in.Position());
                        in.Seek(channel.End - present);
                        const uint8_t* data = in.Take(present);
                        // For bitmap type 0, the channel type picks red, green or blue (slots 1 to
                        // 3). Type 1 is the transparency mask in slot 0. Other channels are
                        // ignored, and a later channel for the same slot replaces an earlier one.
                        const int slot = bitmapType == 0 ? channelType : (bitmapType == 1 ? 0 : -1);
                        if (slot >= 0 && slot <= 3 && (bitmapType == 1 || slot > 0))
                            planes[slot] = Unpack(data, present, unpacked, compression);
                    }
                    in.Seek(channel.End);
                }
                in.Seek(layer.End);
                if (!visible || lw == 0 || lh == 0)
                    continue;
                // Only the part of the layer over the image is walked: a layer may claim far more.
                const int64_t x0 = std::max<int64_t>(rect[0], 0), x1 = std::min<int64_t>(rect[0] + lw, raw.Width);
                const int64_t y0 = std::max<int64_t>(rect[1], 0), y1 = std::min<int64_t>(rect[1] + lh, raw.Height);
                size_t rowBytes[4];
                for (int slot = 0; slot < 4; ++slot)
                    rowBytes[slot] = planes[slot].size() / size_t(lh);
                auto sample = [&](int slot, int64_t x, int64_t y, uint8_t fallback) {
                    return rowBytes[slot] >= size_t(lw) ? planes[slot][size_t(y) * rowBytes[slot] + size_t(x)] : fallback;
                };
                for (int64_t iy = y0; iy < y1; ++iy) {
                    for (int64_t ix = x0; ix < x1; ++ix) {
                        const int64_t x = ix - rect[0], y = iy - rect[1];
                        // The layer's opacity is applied to the mask's alpha before the pixel is
                        // merged with the canvas pixel below.
                        const uint8_t a = ApplyMasterAlpha(sample(0, x, y, 255), uint8_t(opacity));
                        const TColor32 f = Color32(sample(1, x, y, 0), sample(2, x, y, 0), sample(3, x, y, 0), a);
                        TColor32& b = raw.At(int(ix), int(iy));
                        b = MergeReg(f, b);
                    }
                }
            }
        }
        in.Seek(block.End);
    }
    // A file with no image block fails here.
    if (raw.Pixels.empty())
        in.Fail();
    raw.DeliverTo(bitmap);
}
