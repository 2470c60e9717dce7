/*
 * Holds one static list of formats, each with a name, extensions, a content test, a decoder and an
 * optional encoder, and the graphic classes that use it. The generic TImagingGraphic first tries
 * its own format, then the first entry whose test accepts the bytes, then the first entry that
 * lists the file's extension. The specific classes are defined by one macro and map to a list
 * entry through GraphicClassFormat by class identity. They decode with that entry alone, and
 * encode with its encoder when it has one.
 */
#include "platform/formats/ImagingGraphics.h"

#include "platform/core/Paths.h"
#include "platform/formats/DdsCodec.h"
#include "platform/formats/GifCodec.h"
#include "platform/formats/Jpeg2000Codec.h"
#include "platform/formats/JpegCodec.h"
#include "platform/formats/JngCodec.h"
#include "platform/formats/MngCodec.h"
#include "platform/formats/PcxCodec.h"
#include "platform/formats/PngChunks.h"
#include "platform/formats/PngCodec.h"
#include "platform/formats/PnmCodec.h"
#include "platform/formats/PsdCodec.h"
#include "platform/formats/TgaCodec.h"
#include "platform/formats/TiffCodec.h"
#include "platform/gfx/BmpCodec.h"

using namespace Qt::StringLiterals;

namespace {

auto StartsWith(QByteArray signature)
{
    // The signature is moved into the lambda, so the returned test owns it.
    return [signature = std::move(signature)](const QByteArray& bytes) { return bytes.startsWith(signature); };
}

bool IsPortableMap(const QByteArray& bytes)
{
    // Requires a byte beyond the "P" and its digit. All four portable-map entries share this test,
    // so content detection picks the first of them, which decodes with DecodePnm like the rest.
    return bytes.size() > 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7';
}

bool IsTiff(const QByteArray& bytes)
{
    // The explicit lengths keep the zero bytes inside the signatures.
    return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
}

bool IsJpeg2000(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\x00\x00\x00\x0CjP  \r\n\x87\n", 12))
        || bytes.startsWith(QByteArray("\xFF\x4F\xFF\x51", 4));
}

bool Never(const QByteArray&) { return false; }

// The list, in the pack's order; registration walks it from the last entry down, so an
// extension listed twice goes to the earlier entry.
const std::vector<TImagingFormat>& Formats()
{
    // Built once on first use. FindImagingFormat and GraphicClassFormat hand out pointers into it,
    // and those pointers stay valid for the rest of the run.
    static const std::vector<TImagingFormat> formats{
        {u"Windows Bitmap Image"_s, {u"bmp"_s, u"dib"_s}, StartsWith("BM"),
         [](const QByteArray& b, TBitmap32& bmp) { DecodeBmp(b, bmp); }, EncodeBmp32},
        {u"JPEG Image"_s, {u"jpg"_s, u"jpeg"_s, u"jfif"_s, u"jpe"_s}, StartsWith("\xFF\xD8\xFF"), DecodeJpeg,
         [](const TBitmap32& bmp) { return EncodeJpeg(bmp); }},
        {u"Portable Network Graphics"_s, {u"png"_s}, StartsWith(PngSignature), DecodePng, EncodePng},
        {u"Multiple Network Graphics"_s, {u"mng"_s}, StartsWith(MngSignature), DecodeMng, EncodeMng},
        {u"JPEG Network Graphics"_s, {u"jng"_s}, StartsWith(JngSignature), DecodeJng,
         [](const TBitmap32& bmp) { return EncodeJng(bmp); }},
        {u"Graphics Interchange Format"_s, {u"gif"_s}, StartsWith("GIF8"), DecodeGif, EncodeGif},
        {u"DirectDraw Surface"_s, {u"dds"_s}, StartsWith("DDS "), DecodeDds, EncodeDds},
        {u"Photoshop Image"_s, {u"psd"_s, u"pdd"_s}, StartsWith("8BPS"), DecodePsd, {}},
        {u"Tagged Image File Format"_s, {u"tif"_s, u"tiff"_s}, IsTiff, DecodeTiff, {}},
        {u"JPEG 2000 Image"_s, {u"jp2"_s, u"j2k"_s, u"j2c"_s, u"jpx"_s, u"jpc"_s}, IsJpeg2000, DecodeJpeg2000, {}},
        {u"Portable Bit Map"_s, {u"pbm"_s}, IsPortableMap, DecodePnm, {}},
        {u"Portable Gray Map"_s, {u"pgm"_s}, IsPortableMap, DecodePnm, {}},
        {u"Portable Pixel Map"_s, {u"ppm"_s, u"pnm"_s}, IsPortableMap, DecodePnm, {}},
        {u"Portable Arbitrary Map"_s, {u"pam"_s}, IsPortableMap, DecodePnm, {}},
        // Formats without a signature come last: only their extension finds them.
        {u"ZSoft Paintbrush Image"_s, {u"pcx"_s}, Never, DecodePcx, {}},
        {u"Truevision Targa Image"_s, {u"tga"_s}, Never, DecodeTga, EncodeTga},
    };
    return formats;
}

}

int ImagingFormatCount() { return int(Formats().size()); }

const TImagingFormat& ImagingFormat(int index)
{
    if (index < 0 || index >= ImagingFormatCount())
        RaiseListIndexError(index);
    return Formats()[size_t(index)];
}

const TImagingFormat* FindImagingFormat(const QString& name)
{
    // This is an exact, case-sensitive match on Name, and the first entry with that name wins.
    for (const TImagingFormat& f : Formats())
        if (f.Name == name)
            return &f;
    return nullptr;
}

// --- TImagingGraphic --------------------------------------------------------------------

const TClassRef& TImagingGraphic::StaticClass()
{
    // Registered with TGraphic as its parent and a factory that makes a fresh TImagingGraphic.
    static const TClassRef cls(u"TImagingGraphic"_s, &TGraphic::StaticClass(),
                               [] { return std::make_unique<TImagingGraphic>(); });
    return cls;
}

void TImagingGraphic::LoadFromFile(const QString& fileName)
{
    // Stored without the dot, so "photo.PCX" stores "PCX". It is set before the base load because
    // the extension fallback in Decode reads it.
    FFileExtension = ExtractFileExt(fileName).mid(1);
    TGraphic::LoadFromFile(fileName);
}

void TImagingGraphic::Decode(const QByteArray& bytes, TBitmap32& bitmap) const
{
    // A specific class decodes with its own format even when the bytes match another one.
    if (const TImagingFormat* own = OwnFormat()) {
        own->Decode(bytes, bitmap);
        return;
    }
    // List order decides, so a PNG file named .jpg is still found by its signature.
    for (const TImagingFormat& f : Formats())
        if (f.Test(bytes)) {
            f.Decode(bytes, bitmap);
            return;
        }
    // Reached only when no signature matched, as for pcx and tga, whose tests are Never. Matching
    // ignores case.
    for (const TImagingFormat& f : Formats())
        if (f.Extensions.contains(FFileExtension, Qt::CaseInsensitive)) {
            f.Decode(bytes, bitmap);
            return;
        }
    throw EInvalidGraphic(u"Unknown picture file extension (."_s + FFileExtension + u")"_s);
}

QByteArray TImagingGraphic::Encode(const TBitmap32& bitmap) const
{
    const TImagingFormat* own = OwnFormat();
    // The generic class and read-only formats fall back to the base class's encoder.
    if (!own || !own->Encode)
        return TGraphic::Encode(bitmap);
    return own->Encode(bitmap);
}

// --- the specific classes ---------------------------------------------------------------

#define VELMORAN_IMAGING_CLASS_IMPL(Name)                                                            \
    const TClassRef& Name::StaticClass()                                                                         \
    {                                                                                                            \
        static const TClassRef cls(u"" #Name ""_s, &TImagingGraphic::StaticClass(),                            \
                                   [] { return std::make_unique<Name>(); });                                     \
        return cls;                                                                                              \
    }

// Each of these classes registers under its own name with TImagingGraphic as its parent.
VELMORAN_IMAGING_CLASS_IMPL(TImagingBitmap)
VELMORAN_IMAGING_CLASS_IMPL(TImagingJpeg)
VELMORAN_IMAGING_CLASS_IMPL(TImagingPNG)
VELMORAN_IMAGING_CLASS_IMPL(TImagingMNG)
VELMORAN_IMAGING_CLASS_IMPL(TImagingJNG)
VELMORAN_IMAGING_CLASS_IMPL(TImagingGIF)
VELMORAN_IMAGING_CLASS_IMPL(TImagingTarga)
VELMORAN_IMAGING_CLASS_IMPL(TImagingDDS)

#undef VELMORAN_IMAGING_CLASS_IMPL

const TImagingFormat* GraphicClassFormat(const TClassRef& graphicClass)
{
    // Each name must equal the Name of a list entry, or the lookup below returns null for that
    // class.
    static const std::vector<std::pair<const TClassRef*, QString>> own{
        {&TImagingBitmap::StaticClass(), u"Windows Bitmap Image"_s},
        {&TImagingJpeg::StaticClass(), u"JPEG Image"_s},
        {&TImagingPNG::StaticClass(), u"Portable Network Graphics"_s},
        {&TImagingMNG::StaticClass(), u"Multiple Network Graphics"_s},
        {&TImagingJNG::StaticClass(), u"JPEG Network Graphics"_s},
        {&TImagingGIF::StaticClass(), u"Graphics Interchange Format"_s},
        {&TImagingTarga::StaticClass(), u"Truevision Targa Image"_s},
        {&TImagingDDS::StaticClass(), u"DirectDraw Surface"_s},
    };
    // Compared by address, since each StaticClass returns one static TClassRef.
    for (const auto& [cls, name] : own)
        if (cls == &graphicClass)
            return FindImagingFormat(name);
    return nullptr;
}
