/*
 * Decodes the first image of a GIF through giflib, and encodes a bitmap as a single-image GIF89a,
 * both entirely in memory. For reading, ReadInput feeds giflib from a TMemoryInput. The record
 * loop keeps the transparent index from graphics control extensions until it reaches an image
 * descriptor, whose lines it places on the logical screen. For writing, the encoder builds an
 * exact or quantised palette and adds a transparent entry when needed. It then pads the palette to
 * a power of two and emits the screen, the optional control extension, the image and its lines;
 * WriteOutput collects these bytes in TOutput.
 */
#include "platform/formats/GifCodec.h"

#include "platform/formats/ImageLimits.h"
#include "platform/gfx/Picture.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {
const QString FormatName = u"GIF"_s;
// LZW with 12-bit codes: one code stands for at most 4096 pixels.
constexpr int64_t GifPixelsPerByte = 2800;

struct TMemoryInput {
    const QByteArray* Bytes;
    qsizetype Pos = 0;
};

// Copies up to count bytes and fewer at the end of the data. The short count it returns is how
// giflib sees that the input has run out.
int ReadInput(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* in = static_cast<TMemoryInput*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(count, in->Bytes->size() - in->Pos);
    if (n > 0)
        std::memcpy(buffer, in->Bytes->constData() + in->Pos, size_t(n));
    in->Pos += std::max<qsizetype>(n, 0);
    return int(std::max<qsizetype>(n, 0));
}

// Closes the decoder on every way out of DecodeGif, including the exceptions that Check raises.
struct TGifReader {
    GifFileType* Gif = nullptr;
    ~TGifReader()
    {
        int err = 0;
        if (Gif)
            DGifCloseFile(Gif, &err);
    }
};

// Turns every giflib failure into the format's invalid-graphic error.
void Check(int result)
{
    if (result == GIF_ERROR)
        RaiseInvalidGraphic(FormatName);
}

struct TOutput {
    QByteArray Bytes;
};

int WriteOutput(GifFileType* gif, const GifByteType* buffer, int count)
{
    static_cast<TOutput*>(gif->UserData)->Bytes.append(reinterpret_cast<const char*>(buffer), count);
    return count;
}

}

void DecodeGif(const QByteArray& bytes, TBitmap32& bitmap)
{
    TMemoryInput input{&bytes};
    int err = 0;
    TGifReader reader;
    reader.Gif = DGifOpen(&input, ReadInput, &err);
    if (!reader.Gif)
        RaiseInvalidGraphic(FormatName);
    GifFileType* gif = reader.Gif;

    // -1 means no transparent index. Each graphics control extension with the transparency bit
    // replaces it, so the last one before the image counts.
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        Check(DGifGetRecordType(gif, &type));
        if (type == TERMINATE_RECORD_TYPE)
            RaiseInvalidGraphic(FormatName); // no image at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            Check(DGifGetExtension(gif, &code, &ext));
            // ext[0] is the block length and bit 0 of ext[1] is the transparency flag; ext[4] is
            // the transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1))
                transparent = ext[4];
            while (ext) Check(DGifGetExtensionNext(gif, &ext));
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        Check(DGifGetImageDesc(gif));
        const GifImageDesc& desc = gif->Image;
        // Prefers the frame's local colour map, falling back to the global one; with neither, the
        // file is refused.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width < 1 || desc.Height < 1)
            RaiseInvalidGraphic(FormatName);
        int screenW = gif->SWidth, screenH = gif->SHeight;
        if (screenW < desc.Left + desc.Width || screenH < desc.Top + desc.Height) {
            // A frame outside its screen: the screen grows to hold it, as browsers do.
            screenW = std::max(screenW, desc.Left + desc.Width);
            screenH = std::max(screenH, desc.Top + desc.Height);
        }
        // Checks the frame's own size against the file size, then allocates the whole screen,
        // where the area the frame leaves uncovered stays transparent.
        CheckImageSize(FormatName, desc.Width, desc.Height, bytes.size(), GifPixelsPerByte);
        TRawImage raw;
        raw.Allocate(FormatName, screenW, screenH, bytes.size(), GifPixelsPerByte, 0);
        std::vector<GifPixelType> line(size_t(desc.Width));
        auto putLine = [&](int y) {
            Check(DGifGetLine(gif, line.data(), desc.Width));
            TColor32* dst = raw.Row(desc.Top + y) + desc.Left;
            for (int x = 0; x < desc.Width; ++x) {
                const int index = line[size_t(x)];
                // Palette indices beyond the map's colours read as transparent, just like the
                // transparent index.
                if (index == transparent || index >= map->ColorCount)
                    dst[x] = 0;
                else
                    dst[x] = Color32(map->Colors[index].Red, map->Colors[index].Green, map->Colors[index].Blue);
            }
        };
        if (desc.Interlace) {
            // The four interlace passes. For a height of 5 the rows arrive in the order 0, 4, 2,
            // 1, 3.
            static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < desc.Height; y += step[pass])
                    putLine(y);
        } else {
            for (int y = 0; y < desc.Height; ++y)
                putLine(y);
        }
        raw.DeliverTo(bitmap);
        return;
    }
}

QByteArray EncodeGif(const TBitmap32& bitmap)
{
    const int w = bitmap.Width(), h = bitmap.Height();
    // GIF stores widths and heights in 16 bits.
    if (bitmap.Empty() || w > 65535 || h > 65535)
        throw EInvalidGraphic(u"GIF image could not be written"_s);
    const size_t count = size_t(w) * size_t(h);
    const TColor32* px = bitmap.Bits();

    bool hasTransparent = false;
    std::unordered_map<TColor32, int> exact;
    // Collects distinct opaque colours with alpha stripped, stopping at 256. The next loop then
    // finishes looking for transparency.
    for (size_t i = 0; i < count && exact.size() <= 255; ++i) {
        if (AlphaComponent(px[i]) < 128)
            hasTransparent = true;
        else
            exact.emplace(px[i] & 0x00FFFFFFu, 0);
    }
    for (size_t i = 0; i < count && !hasTransparent; ++i)
        hasTransparent = AlphaComponent(px[i]) < 128;

    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices(count);
    // At most 255 colours leaves room for the transparent entry. Sorting the colours gives the
    // same palette for the same image.
    if (exact.size() <= 255) {
        std::vector<TColor32> colours;
        for (const auto& entry : exact)
            colours.push_back(entry.first);
        std::sort(colours.begin(), colours.end());
        for (TColor32 c : colours) {
            exact[c] = int(palette.size());
            palette.push_back({RedComponent(c), GreenComponent(c), BlueComponent(c)});
        }
        for (size_t i = 0; i < count; ++i)
            indices[i] = AlphaComponent(px[i]) < 128 ? 0 : GifByteType(exact[px[i] & 0x00FFFFFFu]);
    } else {
        std::vector<GifByteType> r(count), g(count), b(count);
        for (size_t i = 0; i < count; ++i) {
            r[i] = RedComponent(px[i]);
            g[i] = GreenComponent(px[i]);
            b[i] = BlueComponent(px[i]);
        }
        // The quantiser is asked for at most 255 colours, for the same reason.
        int size = 255;
        palette.resize(256);
        if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, r.data(), g.data(), b.data(), indices.data(),
                              palette.data()) == GIF_ERROR)
            throw EInvalidGraphic(u"GIF image could not be written"_s);
        palette.resize(size_t(size));
    }
    // The transparent index is the one after the colours.
    const int transparentIndex = int(palette.size());
    if (hasTransparent) {
        palette.push_back({0, 0, 0});
        for (size_t i = 0; i < count; ++i)
            if (AlphaComponent(px[i]) < 128)
                indices[i] = GifByteType(transparentIndex);
    }
    // The colour map size must be a power of two, at least 2. Three colours plus transparency give
    // 4, and five give 8; the padding entries are black.
    int mapSize = 2;
    while (mapSize < int(palette.size()))
        mapSize *= 2;
    palette.resize(size_t(mapSize), GifColorType{0, 0, 0});

    TOutput output;
    int err = 0;
    GifFileType* gif = EGifOpen(&output, WriteOutput, &err);
    if (!gif)
        throw EInvalidGraphic(u"GIF image could not be written"_s);
    ColorMapObject* map = GifMakeMapObject(mapSize, palette.data());
    bool ok = map != nullptr;
    // Marks the file as GIF89a, the version that carries the transparency extension.
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR;
    if (ok && hasTransparent) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = transparentIndex;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(w), w) != GIF_ERROR;
    // The map is freed and the file closed even after a failure. A close that fails also counts as
    // a failure.
    if (map)
        GifFreeMapObject(map);
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        ok = false;
    if (!ok)
        throw EInvalidGraphic(u"GIF image could not be written"_s);
    return output.Bytes;
}
