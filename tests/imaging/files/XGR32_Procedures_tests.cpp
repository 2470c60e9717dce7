#include "imaging/files/XGR32_Procedures.h"

#include "common/MarkedPicture.h"
#include "common/PixelChecks.h"
#include "common/TestFiles.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/formats/ImagingGraphics.h"
#include "platform/formats/PngCodec.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/DrawThreads.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <random>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

uint32_t Le32At(const QByteArray& b, int at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
        | uint32_t(uint8_t(b[at + 3])) << 24;
}

// --- export ------------------------------------------------------------------------------

TEST(ExportTarget, NameTable)
{
    struct TRow {
        QString Chosen;
        int Filter;
        int Format;
        QString File;
    };
    const TRow rows[] = {
        {u"pic"_s, 4, 4, u"pic.png"_s},
        {u"pic.PNG"_s, 1, 4, u"pic.png"_s},
        {u"pic.jpg"_s, 8, 8, u"pic.Jpeg"_s},  // ".jpg" is no match: the filter decides
        {u"pic.xyz"_s, 3, 3, u"pic.dds"_s},
        {u"pic."_s, 2, 2, u"pic.tga"_s},      // "." is an extension that matches nothing
        {u"pic.JPEG"_s, 1, 8, u"pic.Jpeg"_s},
        {u"dir.d/pic"_s, 7, 7, u"dir.d/pic.gif"_s},
        {u"pic"_s, 0, 1, u"pic.bmp"_s},       // outside 1..8: bitmap
        {u"pic.mng"_s, 9, 5, u"pic.mng"_s},
        {u"pic.tmp"_s, 9, 1, u"pic.bmp"_s},
    };
    for (const TRow& r : rows) {
        const TExportTarget t = ExportTargetFor(r.Chosen, r.Filter);
        EXPECT_EQ(t.Format, r.Format) << r.Chosen.toStdString() << " " << r.Filter;
        EXPECT_EQ(t.FileName, r.File) << r.Chosen.toStdString() << " " << r.Filter;
    }
}

// Each test runs in a process of its own: this one sees the dialog as the program starts with it.
TEST(ExportDialogAtStart, HasTheExportFilterAndTheOverwritePrompt)
{
    ASSERT_NE(ExportSaveDialog(), nullptr);
    EXPECT_EQ(ExportSaveDialog()->Options.Filter, ExportFilter);
    EXPECT_TRUE(ExportSaveDialog()->Options.Filter.startsWith(u"Windows BitMap 32 bit (*.bmp)|*.bmp|"_s));
    EXPECT_TRUE(ExportSaveDialog()->Options.OverwritePrompt);
}

class ExportDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeExportDialog();
        CreateExportDialog();
        Image.SetSize(2, 2);
        Image.Clear(0x80FF8040u);
    }
    QString Path(const QString& name) const { return QDir(Dir.path()).filePath(name); }

    QTemporaryDir Dir;
    TBitmap32 Image;
    TScriptedDialogsGuard Dialogs;
};

TEST_F(ExportDialog, WritesTheFormatOfTheExtensionUnderTheReplacedName)
{
    Dialogs->QueueFileName(Path(u"pic.PNG"_s));
    SaveBitmap32AsDialog(&Image, u"pic"_s, Dir.path(), 1);
    ASSERT_EQ(Dialogs->Calls().size(), 1u);
    const TFileDialogOptions& o = Dialogs->Calls()[0].Options;
    EXPECT_EQ(o.Filter, ExportFilter);
    EXPECT_EQ(o.FilterIndex, 1);
    EXPECT_EQ(o.FileName, u"pic"_s);
    EXPECT_TRUE(o.OverwritePrompt);
    const QByteArray written = ReadFile(Path(u"pic.png"_s));
    ASSERT_TRUE(written.startsWith("\x89PNG"));
    TBitmap32 back;
    DecodePng(written, back);
    EXPECT_EQ(back.Pixel(1, 1), 0x80FF8040u);
}

// The name's extension decides first; without one, the file type picked in the dialog does,
// not the one the dialog was opened with.
TEST_F(ExportDialog, WritesTheFileTypePickedInTheDialog)
{
    struct TRow {
        QString Typed;
        int Picked;
        QString Written;
        const char* Signature;
    };
    const TRow rows[] = {
        {u"pic"_s, 4, u"pic.png"_s, "\x89PNG"},
        {u"other"_s, 7, u"other.gif"_s, "GIF89a"},
        {u"shot.bmp"_s, 4, u"shot.bmp"_s, "BM"},
        {u"photo.jpg"_s, 8, u"photo.Jpeg"_s, "\xFF\xD8"},
    };
    for (const TRow& r : rows) {
        Dialogs->QueueFileChoice(Path(r.Typed), r.Picked);
        SaveBitmap32AsDialog(&Image, u"pic"_s, Dir.path(), 1);
        EXPECT_TRUE(ReadFile(Path(r.Written)).startsWith(r.Signature)) << r.Typed.toStdString();
        EXPECT_EQ(ExportSaveDialog()->Options.FilterIndex, r.Picked);
    }
    EXPECT_FALSE(QFile::exists(Path(u"pic.bmp"_s)));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(ExportDialog, KeepsAnInitialFolderGivenEarlier)
{
    ExportSaveDialog()->Options.InitialDir = u"/earlier"_s;
    Dialogs->QueueFileName(std::nullopt);
    SaveBitmap32AsDialog(&Image, u"pic"_s, Dir.path(), 4);
    EXPECT_EQ(ExportSaveDialog()->Options.InitialDir, u"/earlier"_s);
    FreeExportDialog();
    CreateExportDialog();
    Dialogs->QueueFileName(std::nullopt);
    SaveBitmap32AsDialog(&Image, u"pic"_s, Dir.path(), 4);
    EXPECT_EQ(ExportSaveDialog()->Options.InitialDir, Dir.path());
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty()); // cancelled: nothing written
}

// The dialog asked about "pic.jpg"; the file written is "pic.Jpeg", which exists.
TEST_F(ExportDialog, AsksBeforeReplacingTheFinalName)
{
    WriteFile(Path(u"pic.Jpeg"_s), "old");
    Dialogs->QueueFileName(Path(u"pic.jpg"_s));
    Dialogs->QueueResult(mrNo);
    SaveBitmap32AsDialog(&Image, u"pic"_s, Dir.path(), 8);
    ASSERT_EQ(Dialogs->Calls().size(), 2u);
    EXPECT_EQ(Dialogs->Calls()[1].Kind, u"MessageDlg"_s);
    EXPECT_EQ(Dialogs->Calls()[1].Text, Path(u"pic.Jpeg"_s) + u" already exists.\nDo you want to replace it?"_s);
    EXPECT_EQ(ReadFile(Path(u"pic.Jpeg"_s)), QByteArray("old"));

    Dialogs->QueueFileName(Path(u"pic.jpg"_s));
    Dialogs->QueueResult(mrYes);
    SaveBitmap32AsDialog(&Image, u"pic"_s, Dir.path(), 8);
    EXPECT_TRUE(ReadFile(Path(u"pic.Jpeg"_s)).startsWith("\xFF\xD8"));
    EXPECT_FALSE(QFile::exists(Path(u"pic.jpg"_s)));
}

TEST_F(ExportDialog, EveryFormatWritesItsSignature)
{
    const char* signatures[8] = {"BM", "", "DDS ", "\x89PNG", "\x8AMNG", "\x8BJNG", "GIF89a", "\xFF\xD8"};
    for (int format = 1; format <= 8; ++format) {
        const QByteArray bytes = EncodeExportFormat(Image, format);
        EXPECT_TRUE(bytes.startsWith(signatures[format - 1])) << format;
        EXPECT_GT(bytes.size(), 18) << format;
    }
}

// --- files -------------------------------------------------------------------------------

TEST(ImageFiles, LoadThroughTheRegistryAndMissingFilesChangeNothing)
{
    // The image editor registers every format at start-up; this layer needs only one.
    TPicture::RegisterFileFormat(u"png"_s, u" Portable Network Graphics"_s, TImagingPNG::StaticClass());
    QTemporaryDir dir;
    TBitmap32 source(3, 1);
    source.Clear(0x40102030u);
    WriteFile(dir.filePath(u"x.png"_s), EncodePng(source));
    TBitmap32 bitmap(1, 1);
    bitmap.SetDrawMode(TDrawMode::dmBlend);
    int changes = 0;
    bitmap.OnChange = [&](TBitmap32&) { ++changes; };
    LoadBitmap32FromFile(&bitmap, dir.filePath(u"missing.png"_s));
    EXPECT_EQ(bitmap.Width(), 1);
    LoadBitmap32FromFile(&bitmap, dir.filePath(u"x.png"_s));
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Pixel(2, 0), 0x40102030u);
    EXPECT_EQ(bitmap.DrawMode(), TDrawMode::dmBlend);
    EXPECT_GE(changes, 1);
    WriteFile(dir.filePath(u"bad.png"_s), "\x89PNG\r\n\x1A\n broken");
    EXPECT_THROW(LoadBitmap32FromFile(&bitmap, dir.filePath(u"bad.png"_s)), Exception);
    EXPECT_EQ(bitmap.Width(), 3);
    // The message names the file and says why.
    try {
        LoadBitmap32FromFile(&bitmap, dir.filePath(u"bad.png"_s));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Cannot open \""_s + dir.filePath(u"bad.png"_s) + u"\": PNG image is not valid"_s);
    }
    TPicture::UnregisterGraphicClass(TImagingPNG::StaticClass());
}

// Header fields of a bitmap file per pixel format, whatever the name's extension.
TEST(ImageFiles, SaveBitmapWithPixelFormatHeaders)
{
    struct TRow {
        TPixelFormat Format;
        int Bits;
        uint32_t Compression;
        uint32_t OffBits;
        uint32_t Stride; // for a width of 3
    };
    const TRow rows[] = {
        {TPixelFormat::pf1bit, 1, 0, 14 + 40 + 8, 4},    {TPixelFormat::pf4bit, 4, 0, 14 + 40 + 64, 4},
        {TPixelFormat::pf8bit, 8, 0, 14 + 40 + 1024, 4}, {TPixelFormat::pf15bit, 16, 0, 54, 8},
        {TPixelFormat::pf16bit, 16, 3, 54 + 12, 8},      {TPixelFormat::pf24bit, 24, 0, 54, 12},
        {TPixelFormat::pf32bit, 32, 0, 54, 12},
    };
    QTemporaryDir dir;
    TBitmap32 image(3, 2);
    image.Clear(0xFF808080u);
    for (const TRow& r : rows) {
        const QString name = dir.filePath(u"skin.png"_s);
        SaveBitmapWithPixelFormat(&image, name, r.Format);
        const QByteArray b = ReadFile(name);
        ASSERT_GE(b.size(), 54);
        EXPECT_EQ(b.left(2), QByteArray("BM"));
        EXPECT_EQ(Le32At(b, 2), uint32_t(b.size())) << r.Bits;
        EXPECT_EQ(Le32At(b, 10), r.OffBits) << r.Bits;
        EXPECT_EQ(Le32At(b, 14), 40u);
        EXPECT_EQ(Le32At(b, 18), 3u);
        EXPECT_EQ(Le32At(b, 22), 2u);
        EXPECT_EQ(uint8_t(b[28]), r.Bits);
        EXPECT_EQ(Le32At(b, 30), r.Compression) << r.Bits;
        EXPECT_EQ(uint32_t(b.size()), r.OffBits + 2 * r.Stride) << r.Bits;
    }
}

// --- bitmap operations -------------------------------------------------------------------

TEST(FloodFill, ConnectedFillStopsAtTheLimit)
{
    TBitmap32 bitmap(300, 300);
    bitmap.Clear(clWhite32);
    FloodFillBitmap32(&bitmap, 150, 150, true, clRed32, 0);
    int filled = 0;
    for (int i = 0; i < 300 * 300; ++i)
        filled += bitmap.Bits()[i] == clRed32;
    EXPECT_EQ(filled, FloodFillLimit);
    EXPECT_EQ(FloodFillLimit, 30001);
}

// The walk goes up before anything else: in a column longer than the limit, every pixel
// above the start is filled and only the rest of the limit goes below it.
TEST(FloodFill, VisitsUpBeforeDown)
{
    TBitmap32 column(1, 40000);
    column.Clear(clWhite32);
    FloodFillBitmap32(&column, 0, 20000, true, clRed32, 0);
    EXPECT_EQ(column.Pixel(0, 0), clRed32);
    int below = 0;
    for (int y = 20001; y < 40000; ++y)
        below += column.Pixel(0, y) == clRed32;
    EXPECT_EQ(below, FloodFillLimit - 20001);
    EXPECT_EQ(column.Pixel(0, 20001 + below), clWhite32);
}

// In a row the walk goes right before left.
TEST(FloodFill, VisitsRightBeforeLeft)
{
    TBitmap32 row(40000, 1);
    row.Clear(clWhite32);
    FloodFillBitmap32(&row, 20000, 0, true, clRed32, 0);
    EXPECT_EQ(row.Pixel(39999, 0), clRed32);
    EXPECT_EQ(row.Pixel(0, 0), clWhite32);
    EXPECT_EQ(row.Pixel(20000 - (FloodFillLimit - 20000), 0), clRed32);
    EXPECT_EQ(row.Pixel(20000 - (FloodFillLimit - 20000) - 1, 0), clWhite32);
}

TEST(FloodFill, SameColourToleranceAndUnconnected)
{
    TBitmap32 bitmap(4, 1);
    bitmap.SetPixel(0, 0, 0xFF101010u);
    bitmap.SetPixel(1, 0, 0xFF1A1A1Au); // differs by 10
    bitmap.SetPixel(2, 0, 0xFF1B1B1Bu); // differs by 11
    bitmap.SetPixel(3, 0, 0xFF101010u);
    TBitmap32 copy;
    copy.Assign(bitmap);
    FloodFillBitmap32(&copy, 0, 0, true, 0xFF101010u, 10);
    EXPECT_EQ(copy.Pixel(1, 0), 0xFF1A1A1Au); // fill colour = start colour: nothing
    FloodFillBitmap32(&copy, 0, 0, true, clRed32, 0);
    EXPECT_EQ(copy.Pixel(0, 0), clRed32);
    EXPECT_EQ(copy.Pixel(1, 0), 0xFF1A1A1Au);
    copy.Assign(bitmap);
    FloodFillBitmap32(&copy, 0, 0, true, clRed32, 10);
    EXPECT_EQ(copy.Pixel(1, 0), clRed32);
    EXPECT_EQ(copy.Pixel(2, 0), 0xFF1B1B1Bu);
    EXPECT_EQ(copy.Pixel(3, 0), 0xFF101010u); // not connected past (2, 0)
    copy.Assign(bitmap);
    int changes = 0;
    copy.OnChange = [&](TBitmap32&) { ++changes; };
    FloodFillBitmap32(&copy, 0, 0, false, clRed32, 0);
    EXPECT_EQ(copy.Pixel(3, 0), clRed32);
    EXPECT_EQ(changes, 1);
}

TEST(BitmapOperations, FitRectKeepAspect)
{
    QRect result(1, 2, 3, 4);
    FitRectKeepAspect(QRect(0, 0, 100, 50), QRect(0, 0, 300, 300), result);
    EXPECT_EQ(result, QRect(0, 75, 300, 150));
    FitRectKeepAspect(QRect(0, 0, 50, 100), QRect(10, 0, 300, 300), result);
    EXPECT_EQ(result, QRect(10 + 75, 0, 150, 300));
    const QRect kept = result;
    FitRectKeepAspect(QRect(0, 0, 0, 100), QRect(0, 0, 300, 300), result);
    EXPECT_EQ(result, kept);
}

TEST(BitmapOperations, ColourMaskMergeAndMaskedDraw)
{
    TBitmap32 source(2, 1);
    source.SetPixel(0, 0, 0x00112233u); // alpha is ignored: the colour matches
    source.SetPixel(1, 0, 0xFF112234u);
    TBitmap32 mask;
    MakeColorMask(&source, &mask, TColor(0x00332211));
    EXPECT_EQ(mask.Pixel(0, 0), clWhite32);
    EXPECT_EQ(mask.Pixel(1, 0), clBlack32);

    TBitmap32 colour(2, 1), emptyMask, merged;
    colour.Clear(0xFF405060u);
    MergeColorAndMask(&colour, &merged, &emptyMask);
    EXPECT_EQ(emptyMask.Width(), 2);
    EXPECT_EQ(emptyMask.Pixel(0, 0), clBlack32);
    EXPECT_EQ(merged.Pixel(1, 0), 0x00405060u);
    MergeColorAndMask(&colour, &merged, &mask);
    EXPECT_EQ(merged.Pixel(0, 0), 0xFF405060u);
    EXPECT_EQ(merged.Pixel(1, 0), 0x00405060u);

    TBitmap32 dest(2, 1);
    dest.Clear(0xFF000000u);
    DrawMaskedBitmap32(&colour, &dest, &mask);
    EXPECT_EQ(dest.Pixel(0, 0), 0xFF405060u);
    EXPECT_EQ(dest.Pixel(1, 0), 0xFF000000u);
}

TEST(BitmapOperations, ShadowAnglesAndSteps)
{
    TBitmap32 bitmap(5, 5);
    bitmap.Clear(0x00FFFFFFu);
    bitmap.SetPixel(1, 1, clRed32);
    TBitmap32 before;
    before.Assign(bitmap);
    for (float angle : {400.0f, -1.0f}) {
        MakeShadow(&bitmap, 2, 2, 3, angle, 0xFF000000u, 128);
        for (int i = 0; i < 25; ++i)
            ASSERT_EQ(bitmap.Bits()[i], before.Bits()[i]) << angle;
    }
    MakeShadow(&bitmap, 2, 1, 0, 45.0f, 0xC0000000u, 128);
    EXPECT_EQ(bitmap.Pixel(1, 1), clRed32);                         // kept on top
    EXPECT_EQ(AlphaComponent(bitmap.Pixel(3, 2)), 0xC0);            // one shadow pixel, full alpha
    EXPECT_EQ(bitmap.Pixel(3, 2), 0xC03F3F3Fu); // black blended over transparent white
    int shadowPixels = 0;
    for (int i = 0; i < 25; ++i)
        shadowPixels += AlphaComponent(bitmap.Bits()[i]) != 0;
    EXPECT_EQ(shadowPixels, 2);
}

TEST(BitmapOperations, ShadowAtRightAnglesStepsLikeExactArithmetic)
{
    // At these angles cos and sin of (Angle + 135) degrees are -1, 0 or 1, so the half steps
    // d (c + s) and d (c - s) are exact halves, which round to even: the floating-point values
    // of cos and sin nudge them to either side.
    struct TAngleCase {
        float Angle;
        int C, S;   // cos and sin of Angle + 135 degrees
    };
    const TAngleCase cases[] = {{45.0f, -1, 0}, {135.0f, 0, -1}, {225.0f, 1, 0}, {315.0f, 0, 1}};
    constexpr int Size = 13, X = 6, Y = 6, Steps = 5;
    for (const TAngleCase& c : cases) {
        TBitmap32 bitmap(Size, Size);
        bitmap.Clear(0x00FFFFFFu);
        bitmap.SetPixel(X, Y, clRed32);
        MakeShadow(&bitmap, 0, 0, Steps, c.Angle, 0xFF000000u, 128);
        // The alpha each pixel should show: the last shadow step written there, the kept pixel on top.
        int expected[Size][Size] = {};
        int alpha = 255;
        for (int i = 0; i <= Steps; ++i) {
            const double d = i / 2.0;
            const int sx = X - int(std::nearbyint(d * (c.C + c.S)));
            const int sy = Y + int(std::nearbyint(d * (c.C - c.S)));
            expected[sy][sx] = alpha;
            alpha = std::max(alpha - 51, 0);
        }
        expected[Y][X] = 255;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                EXPECT_EQ(AlphaComponent(bitmap.Pixel(x, y)), expected[y][x]) << "angle " << c.Angle << " at " << x << "," << y;
    }
}

TEST(BitmapOperations, CheckerboardCellsFillAndFrame)
{
    UnUsedFillColorGlobal = 0x7F3F3F3Fu;
    UnUsedRectColorGlobal = 0xFF00FF00u;
    TBitmap32 buffer(40, 40);
    PaintCheckerboard(buffer, QPoint(100, 100), QPoint(200, 200), 0); // image outside: all fill
    EXPECT_NE(buffer.Pixel(0, 0), 0xFFB0B0B0u);
    PaintCheckerboard(buffer, QPoint(-10, -10), QPoint(100, 100), 0); // cells of 2, image covers all
    EXPECT_EQ(buffer.Pixel(0, 0), 0xFFB0B0B0u);  // top-left cell grey
    EXPECT_EQ(buffer.Pixel(1, 1), 0xFFB0B0B0u);
    EXPECT_EQ(buffer.Pixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(buffer.Pixel(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(buffer.Pixel(2, 2), 0xFFB0B0B0u);
    PaintCheckerboard(buffer, QPoint(-10, -10), QPoint(100, 100), 20); // cells of 1024
    EXPECT_EQ(buffer.Pixel(39, 39), 0xFFB0B0B0u);
    PaintCheckerboard(buffer, QPoint(10, 10), QPoint(20, 20), 3);
    EXPECT_EQ(buffer.Pixel(9, 15), 0xFF00FF00u);  // frame column at TL.x - 1
    EXPECT_EQ(buffer.Pixel(20, 15), 0xFF00FF00u); // and at BR.x
    EXPECT_EQ(buffer.Pixel(15, 15), 0xFFB0B0B0u); // inside: checkerboard, cell (1, 1) of 8 is grey
    EXPECT_EQ(buffer.Pixel(17, 12), 0xFFFFFFFFu); // cell (2, 1) white
    EXPECT_NE(buffer.Pixel(3, 3), 0xFFB0B0B0u);   // outside: the fill blended over the grey
}

}

namespace {

TEST(ViewOperations, ResizeStretchesOnlyWithModeMinusOne)
{
    TBitmap32 bitmap(2, 2);
    bitmap.SetStretchFilter(TStretchFilter::sfNearest);
    bitmap.SetPixel(0, 0, clRed32);
    bitmap.SetPixel(1, 0, clGreen32);
    bitmap.SetPixel(0, 1, clBlue32);
    bitmap.SetPixel(1, 1, clWhite32);
    ResizeBitmap32(&bitmap, 4, 4, -1);
    ASSERT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Pixel(0, 0), clRed32);
    EXPECT_EQ(bitmap.Pixel(1, 1), clRed32); // nearest: no smoothing
    EXPECT_EQ(bitmap.Pixel(2, 1), clGreen32);
    EXPECT_EQ(bitmap.Pixel(3, 3), clWhite32);
    // A mode that is neither -1 nor an anchor gives the new size, cleared.
    ResizeBitmap32(&bitmap, 3, 1, 9);
    ASSERT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Pixel(0, 0), clTransparentWhite32);
}

// Compares every pixel: the marked picture with its top-left at origin, cut at the edges, and
// transparent white everywhere else.
void ExpectPlacedAt(const TBitmap32& bitmap, QPoint origin, const std::string& what)
{
    int wrong = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int sx = x - origin.x(), sy = y - origin.y();
            const bool inside = sx >= 0 && sy >= 0 && sx < 10 && sy < 10;
            const TColor32 want = inside ? Marked(sx, sy) : clTransparentWhite32;
            if (bitmap.Pixel(x, y) != want && wrong++ < 3)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ")";
        }
}

TEST(ViewOperations, AnAnchorPlacesTheOldPictureUnscaledAfterTheThreeByThreeLayout)
{
    struct Case {
        int Anchor;
        int NewWidth, NewHeight;
        QPoint Origin;
    };
    const Case cases[] = {
        // Growing to 30 x 20: columns at 0, 10, 20 and rows at 0, 5, 10.
        {0, 30, 20, {0, 0}},   {1, 30, 20, {10, 0}},  {2, 30, 20, {20, 0}},
        {3, 30, 20, {0, 5}},   {4, 30, 20, {10, 5}},  {5, 30, 20, {20, 5}},
        {6, 30, 20, {0, 10}},  {7, 30, 20, {10, 10}}, {8, 30, 20, {20, 10}},
        // Shrinking cuts: the centre's odd spare pixel goes as the toolkit's div truncates.
        {0, 4, 6, {0, 0}},     {4, 4, 6, {-3, -2}},   {8, 4, 6, {-6, -4}},
        {4, 7, 13, {-1, 1}},   {5, 10, 10, {0, 0}},
    };
    for (const Case& c : cases) {
        TBitmap32 bitmap;
        MakeMarked(bitmap);
        ResizeBitmap32(&bitmap, c.NewWidth, c.NewHeight, c.Anchor);
        const std::string what = "anchor " + std::to_string(c.Anchor) + " to " + std::to_string(c.NewWidth) + " x "
            + std::to_string(c.NewHeight);
        ASSERT_EQ(bitmap.Width(), c.NewWidth) << what;
        ASSERT_EQ(bitmap.Height(), c.NewHeight) << what;
        EXPECT_EQ(AnchoredOrigin(c.Anchor, 10, 10, c.NewWidth, c.NewHeight), c.Origin) << what;
        ExpectPlacedAt(bitmap, c.Origin, what);
    }
}

TEST(ViewOperations, AnAnchoredResizeOfAnEmptyBitmapGivesAClearedOne)
{
    TBitmap32 bitmap;
    bitmap.SetDrawMode(TDrawMode::dmBlend);
    ResizeBitmap32(&bitmap, 5, 3, 4);
    ASSERT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Pixel(2, 1), clTransparentWhite32);
    EXPECT_EQ(bitmap.DrawMode(), TDrawMode::dmBlend) << "the bitmap's own drawing properties stay";
    ResizeBitmap32(nullptr, 5, 3, 4);
}

TEST(ViewOperations, ColourUnderPointIsThePixelShownAtFractionalZoom)
{
    // A picker reads what the user sees: at 1.5 and 1.04^5 every control pixel over the image
    // gives the colour shown there.
    for (float zoom : {1.5f, 0.5f, float(std::pow(1.04, 5))}) {
        TCustomImage32 view;
        view.SetSize(40, 30);
        view.SetScaleMode(TScaleMode::smScale);
        view.SetScale(zoom);
        view.Bitmap().SetSize(13, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                view.Bitmap().SetPixel(x, y, Color32(uint8_t(x * 19), uint8_t(y * 27), uint8_t(x + y)));
        const TBitmap32& shown = view.PaintBuffer();
        const QRect r = view.GetBitmapRect() & shown.BoundsRect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                TColor colour = 0;
                ASSERT_TRUE(GetImageViewColorAt(&view, x, y, colour)) << zoom << " at " << x << "," << y;
                ASSERT_EQ(colour, WinColor(shown.Pixel(x, y))) << zoom << " at " << x << "," << y;
            }
    }
}

TEST(ViewOperations, FlattenColourUnderPointAndCustomStage)
{
    TCustomImage32 view;
    view.SetSize(50, 50);
    view.Bitmap().SetSize(4, 3);
    view.Bitmap().Clear(0xFF112233u);
    view.Bitmap().SetPixel(3, 2, 0xFF445566u);
    TBitmap32 flat;
    FlattenImageViewTo(&view, &flat);
    ASSERT_EQ(flat.Width(), 4);
    EXPECT_EQ(flat.Pixel(3, 2), 0xFF445566u);

    TColor colour = 0;
    const QPoint inside = view.BitmapToControl(QPoint(3, 2));
    ASSERT_TRUE(GetImageViewColorAt(&view, inside.x(), inside.y(), colour));
    EXPECT_EQ(colour, TColor(0x00665544));
    const QPoint right = view.BitmapToControl(QPoint(4, 0)), below = view.BitmapToControl(QPoint(0, 3));
    EXPECT_FALSE(GetImageViewColorAt(&view, right.x(), right.y(), colour));
    EXPECT_FALSE(GetImageViewColorAt(&view, below.x(), below.y(), colour));
    EXPECT_FALSE(GetImageViewColorAt(nullptr, 0, 0, colour));

    ASSERT_EQ(view.PaintStages().Items(0).Stage, PST_CLEAR_BACKGND);
    EnableCustomBackgroundStage(&view);
    EXPECT_EQ(view.PaintStages().Items(0).Stage, PST_CUSTOM);

    TBitmap32 buffer(50, 50);
    PaintCheckerboardStage(&view, buffer, 0, 3);
    const QPoint tl = view.BitmapToControl(QPoint(0, 0));
    EXPECT_EQ(buffer.Pixel(tl.x() - 1, tl.y() + 1), UnUsedRectColorGlobal);
}

}

namespace {

// A picture of random colours whose alphas are 0, 255 or anything, in patches, so that kept
// and open pixels both come in runs and alone.
void FillShadowPicture(TBitmap32& b, int w, int h, uint32_t seed)
{
    b.SetSize(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t n = random();
            const int patch = ((x / 5) ^ (y / 3) ^ int(seed)) % 3;
            const uint32_t alpha = patch == 0 ? 0 : patch == 1 ? 255 : n >> 24;
            b.SetPixel(x, y, (n & 0x00FFFFFFu) | alpha << 24);
        }
}

} // namespace

TEST(BitmapOperations, ShadowGivesTheBytesOfWritingEveryStepInOrder)
{
    struct TShadowCase {
        int OffsetX, OffsetY, Steps;
        float Angle;
        TColor32 Color;
        int Threshold;
    };
    const TShadowCase cases[] = {
        {0, 0, 10, 135.0f, 0xFF000000u, 255}, {1, 1, 2, 135.0f, 0xFF000000u, 255},
        {3, -2, 7, 33.3f, 0xC0102030u, 128},  {-4, 5, 40, 200.0f, 0x80FF0000u, 1},
        {0, 0, 0, 271.0f, 0xFFFFFFFFu, 0},    {2, 2, 100, 300.0f, 0x07000000u, 200},
        {-1, 0, 3, 90.0f, 0x00000000u, 128},  {50, -60, 5, 0.0f, 0xFF000000u, 255},
        {6, 6, 1000, 359.9f, 0xFF00FF00u, 64}, {0, 0, 25, 180.5f, 0xFE000000u, 255},
        {1, 2, 9, 360.0f, 0xFF000000u, 100},
        // Offsets beyond the picture: only steps far from the first come back into it.
        {400, 10, 1200, 270.0f, 0xFF000000u, 128}, {-300, 250, 900, 45.0f, 0xC0203040u, 128},
    };
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 7}, {5, 5}, {64, 33}, {211, 97}};
    const int threads = DrawThreads();
    const int64_t from = DrawThreadsFrom();
    // Bands on four threads even for these small pictures.
    SetDrawThreads(4);
    SetDrawThreadsFrom(1);
    uint32_t seed = 3;
    for (auto [w, h] : sizes)
        for (const TShadowCase& c : cases) {
            TBitmap32 fast, reference;
            FillShadowPicture(fast, w, h, seed++);
            fast.SetOuterColor(0x12345678u);
            reference.Assign(fast);
            MakeShadow(&fast, c.OffsetX, c.OffsetY, c.Steps, c.Angle, c.Color, uint8_t(c.Threshold));
            MakeShadowStepByStep(&reference, c.OffsetX, c.OffsetY, c.Steps, c.Angle, c.Color, uint8_t(c.Threshold));
            int bad = 0;
            while (bad < w * h && fast.Bits()[bad] == reference.Bits()[bad])
                ++bad;
            EXPECT_EQ(bad, w * h) << w << " x " << h << ", angle " << c.Angle << ", steps " << c.Steps
                                  << ": pixel " << bad << " differs";
            EXPECT_EQ(fast.DrawMode(), reference.DrawMode());
        }
    SetDrawThreads(threads);
    SetDrawThreadsFrom(from);
}

namespace {

// Where step k of a shadow at Angle writes, from its source pixel.
std::pair<double, double> ShadowStepOffset(int OffsetX, int OffsetY, float Angle, int64_t k)
{
    const double theta = (double(Angle) + 135.0) * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    return {OffsetX - std::nearbyint(double(k) / 2.0 * (c + s)), OffsetY + std::nearbyint(double(k) / 2.0 * (c - s))};
}

} // namespace

// With offsets and a step count near the integer limits, walking every step took 20 to 37 s;
// only the steps that can land in the picture are walked now, a run no longer than a few times
// the picture's size, and no step left out can land.
TEST(BitmapOperations, ShadowWalksOnlyTheStepsThatCanLandInThePicture)
{
    struct TCase {
        int OffsetX, OffsetY, Steps;
        float Angle;
    };
    const TCase cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, 135.0f}, {INT_MIN, INT_MIN, INT_MAX, 135.0f}, {INT_MAX, 0, INT_MAX, 270.0f},
        {1000000000, 0, INT_MAX, 270.0f},    {0, -1500000000, INT_MAX, 90.5f},    {0, 0, INT_MAX, 135.0f},
        {-7, 3, INT_MAX, 45.0f},             {INT_MIN, 5, INT_MAX, 0.0f},         {12, -9, INT_MAX, 333.3f},
        {3, 4, 10, 200.0f},
    };
    for (const auto& [w, h] : {std::pair{1, 1}, {40, 30}, {211, 97}})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.OffsetX) + ", " + std::to_string(c.OffsetY) + " at " +
                         std::to_string(c.Angle) + " on " + std::to_string(w) + " x " + std::to_string(h));
            const TShadowStepRun run = ShadowStepRun(c.OffsetX, c.OffsetY, c.Steps, c.Angle, w, h);
            EXPECT_GE(run.First, 0);
            EXPECT_LE(run.Last, c.Steps);
            EXPECT_LE(run.Last - run.First + 1, 4 * (std::max(w, h) + 3));
            const auto lands = [&](int64_t k) {
                const auto [dx, dy] = ShadowStepOffset(c.OffsetX, c.OffsetY, c.Angle, k);
                return std::abs(dx) < w && std::abs(dy) < h;
            };
            for (int64_t k : {int64_t(0), int64_t(c.Steps), run.First - 1, run.First - 2, run.First - 5, run.Last + 1,
                              run.Last + 2, run.Last + 5, (run.First + run.Last) / 2 + 3 * int64_t(c.Steps / 7)})
                if (k >= 0 && k <= c.Steps && (k < run.First || k > run.Last)) {
                    EXPECT_FALSE(lands(k)) << k;
                }
        }

    // The pictures are those of walking every step: offsets of a milliard, 2^31 - 1 steps, the
    // shadow's alpha constant (its fall per step rounds to 0); the same shadow as a small one.
    struct TSame {
        int OffsetX, Steps;
        float Angle;
        int SmallOffsetX, SmallSteps;
    };
    const TSame same[] = {
        {1000000000, INT_MAX, 270.0f, 39, 600},    // a run of steps far out smears a row over the picture
        {2000000000, INT_MAX, 90.0f, 2000000000, 0}, // running away: no step lands
    };
    for (const TSame& c : same) {
        TBitmap32 big, small;
        FillShadowPicture(big, 40, 30, 11);
        small.Assign(big);
        MakeShadow(&big, c.OffsetX, 0, c.Steps, c.Angle, 0xFF000000u, 128);
        MakeShadowStepByStep(&small, c.SmallOffsetX, 0, c.SmallSteps, c.Angle, 0xFF000000u, 128);
        EXPECT_TRUE(SamePixels(big, small)) << c.OffsetX;
    }
}
