// Loading and saving 4096 x 4096 PNG, JPEG and TIFF files: the bare library decoding into a
// plain buffer (the reference), the decoder alone, the picture class (TPicture::LoadFromFile)
// and the image editor's LoadBitmap32FromFile; for saving the bare library encoding from a
// buffer, the encoder and the picture's graphic. Compare each path with its reference.
#include "imaging/files/XGR32_Procedures.h"
#include "platform/formats/ImagingGraphics.h"
#include "platform/formats/JpegCodec.h"
#include "platform/formats/PngCodec.h"
#include "platform/formats/TiffCodec.h"
#include "platform/gfx/Picture.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace {

// 4096 x 4096 is 16,777,216 pixels, the 16.78 megapixels that Rate counts per load or save.
constexpr int Size = 4096;

// Photographic in its statistics: smooth gradients, a ripple and a little noise per channel,
// and an alpha that varies across the image (a vignette) rather than flat colour.
const TBitmap32& Photo()
{
    // The lambda builds the picture once, on the first call, and later calls return the same
    // bitmap. Its build cost therefore falls before the first timed loop that needs it.
    static const TBitmap32* image = [] {
        auto* photo = new TBitmap32(Size, Size);
        TBitmap32& b = *photo;
        uint32_t noise = 12345;
        for (int y = 0; y < Size; ++y) {
            TColor32* row = b.ScanLine(y);
            for (int x = 0; x < Size; ++x) {
                noise = noise * 1664525u + 1013904223u;
                // The three high bits are taken because the low bits of this kind of generator
                // repeat with short periods.
                const int n = int(noise >> 29); // 0..7
                // A triangle wave of period 256 along x * 7 + y * 3, ranging over 0..127. With t =
                // that sum & 255, t = 100 gives 127 - 100 = 27 and t = 200 gives 200 & 127 = 72.
                const int ripple = int(((x * 7 + y * 3) & 255) > 127 ? ((x * 7 + y * 3) & 127) : 127 - ((x * 7 + y * 3) & 127));
                // The & 255 wraps instead of clamping. At x = 4095 with ripple 124 and n = 7, r =
                // 254 + 31 + 7 = 292, stored as 36.
                const int r = (x * 255 / Size + ripple / 4 + n) & 255;
                const int g = (y * 255 / Size + n * 2) & 255;
                const int bl = ((x + y) * 255 / (2 * Size) + ripple / 8) & 255;
                const int dx = x - Size / 2, dy = y - Size / 2;
                // Size * Size / 2 is the squared distance from the centre to a corner, so alpha
                // falls from 255 at the centre to 0 at the corners. At an edge's middle (dx =
                // 2048, dy = 0) it is 255 - 127 = 128. The products are 64-bit because 8,388,608 *
                // 255 exceeds the 32-bit int range.
                const int a = std::max(0, 255 - int((int64_t(dx) * dx + int64_t(dy) * dy) * 255 / (int64_t(Size) * Size / 2)));
                row[x] = Color32(uint8_t(r), uint8_t(g), uint8_t(bl), uint8_t(a));
            }
        }
        return photo;
    }();
    return *image;
}

QString FileOf(const char* name) { return QDir::tempPath() + QStringLiteral("/velmoran-bench-") + QLatin1String(name); }

// The files are written once per run, by the encoders under test.
const QString& PhotoFile(const char* extension)
{
    // Files are cached by extension. The first request encodes Photo() and writes it to the temp
    // directory; later requests return the stored path. References into the std::map stay valid as
    // new entries are added.
    static std::map<std::string, QString> files;
    QString& path = files[extension];
    if (path.isEmpty()) {
        path = FileOf((std::string("photo.") + extension).c_str());
        const std::string ext = extension;
        // Any extension other than png and jpg is written by the TIFF encoder.
        const QByteArray bytes = ext == "png" ? EncodePng(Photo()) : ext == "jpg" ? EncodeJpeg(Photo()) : EncodeTiff(Photo());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    return path;
}

// Reads the whole file into memory. It runs inside the timed loops, so each load time includes
// reading the file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void RegisterFormats()
{
    // The static flag runs the registrations once per process, even though every picture and
    // LoadBitmap32FromFile benchmark calls this function before its loop.
    static const bool done = [] {
        TPicture::RegisterFileFormat(QStringLiteral("png"), QStringLiteral("PNG"), TImagingPNG::StaticClass());
        TPicture::RegisterFileFormat(QStringLiteral("jpg"), QStringLiteral("JPEG"), TImagingJpeg::StaticClass());
        TPicture::RegisterFileFormat(QStringLiteral("tif"), QStringLiteral("TIFF"), TImagingGraphic::StaticClass());
        return true;
    }();
    (void)done;
}

void Rate(benchmark::State& state)
{
    // kIsRate divides by the elapsed time. For example, 10 iterations of 16.78 MP in 2 s report
    // 83.9 MPixels/s.
    state.counters["MPixels"] = benchmark::Counter(double(Size) * Size / 1e6 * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// --- the references: each library alone, file bytes read by the same call as the paths ----

void BM_PngLoadBare(benchmark::State& state)
{
    const QString path = PhotoFile("png");
    for (auto _ : state) {
        const QByteArray bytes = ReadAll(path);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.constData(), size_t(bytes.size()));
        // The format is set after the header is read and before finishing. BGRA yields 4 bytes per
        // pixel, which fills the uint32_t buffer; a stride of 0 lets libpng use the packed row
        // width.
        image.format = PNG_FORMAT_BGRA;
        std::vector<uint32_t> pixels(size_t(image.width) * image.height);
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        png_image_free(&image);
        benchmark::DoNotOptimize(pixels.data());
    }
    Rate(state);
}

void BM_JpegLoadBare(benchmark::State& state)
{
    const QString path = PhotoFile("jpg");
    for (auto _ : state) {
        const QByteArray bytes = ReadAll(path);
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The standard error manager ends the process on a decoding error, so a bad file stops the
        // whole run.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        // JCS_EXT_BGRA, a libjpeg-turbo extension, emits 4 bytes per pixel, so each scanline lands
        // directly in its row of the uint32_t buffer.
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        std::vector<uint32_t> pixels(size_t(cinfo.output_width) * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(cinfo.output_scanline) * cinfo.output_width);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
    Rate(state);
}

void BM_TiffLoadBare(benchmark::State& state)
{
    const QString path = PhotoFile("tif");
    for (auto _ : state) {
        // Unlike the PNG and JPEG references, this one lets libtiff open and read the file itself,
        // so ReadAll is not used here.
        TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
        uint32_t w = 0, h = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        std::vector<uint32_t> pixels(size_t(w) * h);
        // ORIENTATION_TOPLEFT returns the rows top-down, and the final 0 keeps reading past errors
        // instead of stopping.
        TIFFReadRGBAImageOriented(tif, w, h, pixels.data(), ORIENTATION_TOPLEFT, 0);
        TIFFClose(tif);
        benchmark::DoNotOptimize(pixels.data());
    }
    Rate(state);
}

// --- the paths ---------------------------------------------------------------------------

using TDecode = void (*)(const QByteArray&, TBitmap32&);
using TEncode = QByteArray (*)(const TBitmap32&);

void BM_Decoder(benchmark::State& state, TDecode decode, const char* extension)
{
    const QString path = PhotoFile(extension);
    for (auto _ : state) {
        TBitmap32 bitmap;
        // A fresh bitmap is made on each iteration, so its allocation is timed along with reading
        // and decoding.
        decode(ReadAll(path), bitmap);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    Rate(state);
}

void BM_PictureLoad(benchmark::State& state, const char* extension)
{
    // The picture picks its graphic class from the file extension, so the registrations must be in
    // place first.
    RegisterFormats();
    const QString path = PhotoFile(extension);
    for (auto _ : state) {
        TPicture picture;
        picture.LoadFromFile(path);
        benchmark::DoNotOptimize(picture.Graphic()->Bitmap().Bits());
    }
    Rate(state);
}

void BM_LoadBitmap32FromFile(benchmark::State& state, const char* extension)
{
    RegisterFormats();
    const QString path = PhotoFile(extension);
    for (auto _ : state) {
        TBitmap32 bitmap;
        LoadBitmap32FromFile(&bitmap, path);
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    Rate(state);
}

// Each format's reference comes first, followed by its decoder, picture and LoadBitmap32FromFile
// paths, so they appear together in the report.
BENCHMARK(BM_PngLoadBare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decoder, png, DecodePng, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureLoad, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBitmap32FromFile, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadBare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decoder, jpeg, DecodeJpeg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureLoad, jpeg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBitmap32FromFile, jpeg, "jpg")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffLoadBare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decoder, tiff, DecodeTiff, "tif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureLoad, tiff, "tif")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBitmap32FromFile, tiff, "tif")->Unit(benchmark::kMillisecond);

// --- saving ------------------------------------------------------------------------------

void BM_PngSaveBare(benchmark::State& state)
{
    const TBitmap32& photo = Photo();
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = Size;
        image.height = Size;
        image.format = PNG_FORMAT_BGRA;
        // PNG_IMAGE_PNG_SIZE_MAX sizes the buffer for the worst case. png_image_write_to_memory
        // then sets size to the bytes actually used.
        png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
        std::vector<uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, photo.Bits(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    Rate(state);
}

void BM_JpegSaveBare(benchmark::State& state)
{
    const TBitmap32& photo = Photo();
    for (auto _ : state) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        // jpeg_mem_dest allocates the output buffer and grows it as needed. It is released with
        // std::free at the end of each iteration.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = Size;
        cinfo.image_height = Size;
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_EXT_BGRA;
        // jpeg_set_defaults reads in_color_space, so it must be called after that field is set.
        // Quality 90 is then applied with baseline tables forced.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // Rows are passed straight from the bitmap, in the BGRA order declared above. The
            // const_cast only satisfies libjpeg's non-const row type.
            JSAMPROW row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(photo.ScanLine(int(cinfo.next_scanline))));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
    Rate(state);
}

void BM_TiffSaveBare(benchmark::State& state)
{
    const TBitmap32& photo = Photo();
    // This reference writes a real file, so unlike the PNG and JPEG references its time includes
    // the disk write.
    const QByteArray path = QFile::encodeName(FileOf("bare-save.tif"));
    std::vector<uint8_t> row(size_t(Size) * 4);
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.constData(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(Size));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(Size));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // A single strip holds the whole image, and EXTRASAMPLE_UNASSALPHA marks the fourth sample
        // as alpha that is not premultiplied.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(Size));
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        // libtiff is given R, G, B, A bytes, so each pixel is repacked into the row buffer as part
        // of the timed work.
        for (int y = 0; y < Size; ++y) {
            const TColor32* src = photo.ScanLine(y);
            for (int x = 0; x < Size; ++x) {
                row[size_t(x) * 4] = RedComponent(src[x]);
                row[size_t(x) * 4 + 1] = GreenComponent(src[x]);
                row[size_t(x) * 4 + 2] = BlueComponent(src[x]);
                row[size_t(x) * 4 + 3] = AlphaComponent(src[x]);
            }
            TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
        }
        TIFFClose(tif);
    }
    Rate(state);
}

void BM_Encoder(benchmark::State& state, TEncode encode)
{
    const TBitmap32& photo = Photo();
    for (auto _ : state) {
        const QByteArray bytes = encode(photo);
        benchmark::DoNotOptimize(bytes.constData());
    }
    Rate(state);
}

// Wraps EncodeJpeg in the one-argument shape that TEncode requires for BM_Encoder.
QByteArray EncodeJpegDefault(const TBitmap32& b) { return EncodeJpeg(b); }

// Saving through the picture's graphic writes the file (temporary file, then rename).
void BM_GraphicSave(benchmark::State& state, const TClassRef* graphicClass, const char* extension)
{
    // The graphic is created from the class reference and given the photo once, before the timed
    // loop. Every iteration then saves it to the same path.
    const auto instance = graphicClass->NewInstance();
    auto* graphic = ClassCast<TGraphic>(instance.get());
    graphic->Assign(&Photo());
    const QString path = FileOf(extension);
    for (auto _ : state)
        graphic->SaveToFile(path);
    Rate(state);
}

BENCHMARK(BM_PngSaveBare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encoder, png, EncodePng)->Unit(benchmark::kMillisecond);
// The third argument goes to FileOf, which produces names such as velmoran-bench-save.png in the
// temp directory.
BENCHMARK_CAPTURE(BM_GraphicSave, png, &TImagingPNG::StaticClass(), "save.png")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegSaveBare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encoder, jpeg, EncodeJpegDefault)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GraphicSave, jpeg, &TImagingJpeg::StaticClass(), "save.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffSaveBare)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Encoder, tiff, EncodeTiff)->Unit(benchmark::kMillisecond);

} // namespace
