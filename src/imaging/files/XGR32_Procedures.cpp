#include "imaging/files/XGR32_Procedures.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Rounding.h"
#include "platform/formats/ImagingGraphics.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/DrawThreads.h"
#include "platform/gfx/Picture.h"
#include "platform/gfx/Resamplers.h"
#include "platform/gfx/SpanTransfer.h"
#include "platform/system/SystemClipboard.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Made on first use: the dialog is made while the program's globals are being constructed,
// when a global text defined further down would still be empty.
const QString& ExportFilterText()
{
    static const QString text = u"Windows BitMap 32 bit (*.bmp)|*.bmp|Truevision Targa Image 32bit (*.tga)|*.tga|"
                                "DirectDraw Surface 32bit (*.dds)|*.dds|Portable Network Graphics 32bit (*.png)|*.png|"
                                "Multiple Network Graphics 32bit (*.mng)|*.mng|JPEG Network Graphics 32bit (*.jng)|*.jng|"
                                "Graphics Interchange Format (*.gif)|*.gif|"
                                "Joint Photographic Experts Group Image (*.Jpeg)|*.Jpeg|"_s;
    return text;
}

std::unique_ptr<TExportSaveDialog>& ExportDialogHolder()
{
    static std::unique_ptr<TExportSaveDialog> dialog;
    return dialog;
}

// The dialog exists from unit start.
const bool ExportDialogCreated = (CreateExportDialog(), true);

struct TExportFormat {
    QString Extension;
    const TClassRef* GraphicClass;
};

const TExportFormat& ExportFormatEntry(int format)
{
    static const TExportFormat formats[8] = {
        {u".bmp"_s, &TImagingBitmap::StaticClass()}, {u".tga"_s, &TImagingTarga::StaticClass()},
        {u".dds"_s, &TImagingDDS::StaticClass()},    {u".png"_s, &TImagingPNG::StaticClass()},
        {u".mng"_s, &TImagingMNG::StaticClass()},    {u".jng"_s, &TImagingJNG::StaticClass()},
        {u".gif"_s, &TImagingGIF::StaticClass()},    {u".Jpeg"_s, &TImagingJpeg::StaticClass()},
    };
    return formats[std::clamp(format, 1, 8) - 1];
}

[[noreturn]] void RaiseAlphaBlockError(const QString& what)
{
    throw Exception(what + u", PasteBitmap32FromClipboard(const Dest: TBitmap32); (GR32_Extra/XGR32_Procedures)"_s);
}

// The mask's grey (61 R + 174 G + 21 B) div 256 as the alpha of the colour image: the
// working bitmap of MergeColorAndMask and DrawMaskedBitmap32.
void BuildMaskedImage(const TBitmap32& colorImage, const TBitmap32& mask, TBitmap32& work)
{
    work.SetSize(colorImage.Width(), colorImage.Height(), 0);
    TBitmap32 source;
    source.Assign(colorImage);
    source.SetDrawMode(TDrawMode::dmBlend);
    source.DrawTo(work, 0, 0);
    if (work.Width() != mask.Width() || work.Height() != mask.Height()) {
        // Sizes that differ are not settled: the colour content keeps its place, clipped.
        TBitmap32 resized(mask.Width(), mask.Height());
        resized.Clear(clTransparentWhite32);
        work.DrawTo(resized, 0, 0);
        work.Assign(resized);
    }
    const size_t n = size_t(mask.Width()) * size_t(mask.Height());
    for (size_t i = 0; i < n; ++i)
        work.Bits()[i] = SetAlpha(work.Bits()[i], Intensity(mask.Bits()[i]));
}

}

// --- files -------------------------------------------------------------------------------

void LoadBitmap32FromFile(TBitmap32* Bitmap, const QString& FileName)
{
    if (!Bitmap || FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return;
    TPicture picture;
    LoadPictureFile(picture, FileName);
    // The picture is ours alone: its pixels are moved, not copied (a 4096 x 4096 image is 64 MiB).
    picture.Graphic()->MovePixelsTo(*Bitmap);
}

void SaveBitmapWithPixelFormat(const TBitmap32* Bitmap, const QString& FileName, TPixelFormat PixelFormat,
                               TFileSync Sync)
{
    if (!Bitmap)
        return;
    WriteFileAtomically(FileName, EncodeBmp(*Bitmap, PixelFormat), Sync);
}

const QString ExportFilter = ExportFilterText();

TExportSaveDialog* ExportSaveDialog() { return ExportDialogHolder().get(); }

void CreateExportDialog()
{
    auto& dialog = ExportDialogHolder();
    if (dialog)
        return;
    dialog = std::make_unique<TExportSaveDialog>();
    dialog->Options.Filter = ExportFilterText();
    dialog->Options.OverwritePrompt = true;
}

void FreeExportDialog() { ExportDialogHolder().reset(); }

QString ExportExtension(int format) { return ExportFormatEntry(format).Extension; }

TExportTarget ExportTargetFor(const QString& chosenName, int filterIndex)
{
    const QString extension = ExtractFileExt(chosenName).toLower();
    int format = filterIndex;
    if (!extension.isEmpty())
        for (int i = 1; i <= 8; ++i)
            if (extension.compare(ExportExtension(i), Qt::CaseInsensitive) == 0) {
                format = i;
                break;
            }
    if (format < 1 || format > 8)
        format = 1;
    const QString fileName = extension.isEmpty() ? chosenName + ExportExtension(format)
                                                 : ChangeFileExt(chosenName, ExportExtension(format));
    return {format, fileName};
}

QByteArray EncodeExportFormat(const TBitmap32& bitmap, int format)
{
    auto instance = ExportFormatEntry(format).GraphicClass->NewInstance();
    auto* graphic = ClassCast<TGraphic>(instance.get());
    graphic->Assign(&bitmap);
    return graphic->SaveToBytes();
}

void SaveBitmap32AsDialog(const TBitmap32* Bitmap, const QString& FileName, const QString& InitialDir, int FilterIndex)
{
    TExportSaveDialog* dialog = ExportSaveDialog();
    if (!dialog || !Bitmap)
        return;
    if (dialog->Options.InitialDir.isEmpty())
        dialog->Options.InitialDir = InitialDir;
    dialog->Options.FileName = FileName;
    dialog->Options.FilterIndex = FilterIndex;
    const std::optional<TFileDialogChoice> choice = SaveFileChoice(dialog->Options);
    if (!choice)
        return;
    // The file type picked in the dialog decides where the name does not.
    dialog->Options.FilterIndex = choice->FilterIndex;
    const QString& chosen = choice->FileName;
    const TExportTarget target = ExportTargetFor(chosen, choice->FilterIndex);
    // The dialog asked about the typed name only; a replaced extension can point at another
    // existing file, which is not overwritten without asking.
    if (target.FileName != chosen && QFileInfo::exists(target.FileName)
        && MessageDlg(target.FileName + u" already exists.\nDo you want to replace it?"_s, TMsgDlgType::mtWarning,
                      mbYes | mbNo)
            != mrYes)
        return;
    WriteFileAtomically(target.FileName, EncodeExportFormat(*Bitmap, target.Format));
}

// --- clipboard ---------------------------------------------------------------------------

bool ClipboardHasBitmap() { return ClipboardHasImage(); }

QString GetAlphaClipboardFormat() { return AlphaClipboardFormatName(); }

void CopyBitmap32ToClipboard(const TBitmap32* Bitmap)
{
    if (!Bitmap || Bitmap->Empty())
        return;
    const QImage image = Bitmap->AsQImage();
    SetClipboardImage(image, GetAlphaClipboardFormat(), EncodeAlphaBlock(image));
}

void PasteBitmap32FromClipboard(TBitmap32* Dest)
{
    if (!Dest || !ClipboardHasBitmap())
        return;
    QImage image = ClipboardImage();
    Dest->BeginUpdate();
    struct TResume {
        TBitmap32* Dest;
        ~TResume()
        {
            Dest->EndUpdate();
            Dest->Changed();
        }
    } resume{Dest};
    Dest->FromQImage(image);
    const std::optional<QByteArray> block = ClipboardPrivateData(GetAlphaClipboardFormat());
    if (!block)
        return;
    switch (ApplyAlphaBlock(*block, image)) {
    case TAlphaBlockResult::CountMismatch: RaiseAlphaBlockError(u"Alpha count does not match Bitmap pixel count"_s);
    case TAlphaBlockResult::Truncated: RaiseAlphaBlockError(u"Alpha block is shorter than its count"_s);
    case TAlphaBlockResult::Applied: Dest->FromQImage(image); break;
    }
}

void RaiseLastOSErrorIfAny()
{
    const int code = errno;
    if (code == 0)
        return;
    throw Exception(u"System Error.  Code: %1.\n%2"_s.arg(code).arg(QString::fromLocal8Bit(std::strerror(code))));
}

// --- bitmap operations -------------------------------------------------------------------

void FitRectKeepAspect(const QRect& Source, const QRect& Target, QRect& Result)
{
    const int64_t sw = Source.width(), sh = Source.height(), tw = Target.width(), th = Target.height();
    if (sw == 0 || sh == 0)
        return;
    if (double(tw) / double(th) >= double(sw) / double(sh)) {
        const int w = int(Round(double(th) * double(sw) / double(sh)));
        Result = QRect(Target.left() + int((tw - w) / 2), Target.top(), w, int(th));
    } else {
        const int h = int(Round(double(tw) * double(sh) / double(sw)));
        Result = QRect(Target.left(), Target.top() + int((th - h) / 2), int(tw), h);
    }
}

bool ColorsMatch(TColor32 A, TColor32 B, int Tolerance)
{
    if (Tolerance <= 0)
        return A == B;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((A >> shift) & 0xFF), b = int((B >> shift) & 0xFF);
        if (b < a - Tolerance || b > a + Tolerance)
            return false;
    }
    return true;
}

void ReplaceMatchingColors(TBitmap32* Bitmap, TColor32 Color, TColor32 FillColor, int Tolerance)
{
    if (!Bitmap)
        return;
    const size_t n = size_t(Bitmap->Width()) * size_t(Bitmap->Height());
    for (size_t i = 0; i < n; ++i)
        if (ColorsMatch(Bitmap->Bits()[i], Color, Tolerance))
            Bitmap->Bits()[i] = FillColor;
    Bitmap->Changed();
}

// The connected fill is a depth-first walk with an explicit stack in the order a recursive
// fill visits: up, down, right, left, then the diagonals (x+1, y-1), (x-1, y+1), (x+1, y+1),
// (x-1, y-1). Which pixels the limit leaves unfilled depends on that order.
void FloodFillBitmap32(TBitmap32* Bitmap, int X, int Y, bool Connected, TColor32 FillColor, int Tolerance)
{
    if (!Bitmap)
        return;
    const TColor32 start = Bitmap->Pixel(X, Y);
    if (!Connected) {
        ReplaceMatchingColors(Bitmap, start, FillColor, Tolerance);
        return;
    }
    if (start == FillColor)
        return;
    static const int dx[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    static const int dy[8] = {-1, 1, 0, 0, -1, 1, 1, -1};
    struct TFrame {
        int X, Y, Next;
    };
    std::vector<TFrame> stack;
    int filled = 0;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    auto enter = [&](int x, int y) {
        if (!inside(x, y) || Bitmap->Pixel(x, y) == FillColor || filled > FloodFillLimit - 1)
            return;
        ++filled;
        Bitmap->SetPixel(x, y, FillColor);
        stack.push_back({x, y, 0});
    };
    enter(X, Y);
    while (!stack.empty()) {
        TFrame& top = stack.back();
        if (top.Next == 8) {
            stack.pop_back();
            continue;
        }
        const int k = top.Next++;
        const int nx = top.X + dx[k], ny = top.Y + dy[k];
        if (inside(nx, ny) && Bitmap->Pixel(nx, ny) != FillColor && ColorsMatch(Bitmap->Pixel(nx, ny), start, Tolerance))
            enter(nx, ny);
    }
}

void MakeColorMask(const TBitmap32* Source, TBitmap32* Dest, TColor Color)
{
    if (!Source || !Dest || Source->Empty())
        return;
    // The 24-bit device bitmap keeps only the colour bits; the toolkit colour is $00BBGGRR.
    const TColor32 key = Color32(Color) & 0x00FFFFFFu;
    Dest->SetSize(Source->Width(), Source->Height());
    Dest->Clear(clTransparentWhite32);
    const size_t n = size_t(Source->Width()) * size_t(Source->Height());
    for (size_t i = 0; i < n; ++i)
        Dest->Bits()[i] = (Source->Bits()[i] & 0x00FFFFFFu) == key ? clWhite32 : clBlack32;
    Dest->Changed();
}

void MergeColorAndMask(TBitmap32* ColorImage, TBitmap32* Dest, TBitmap32* Mask)
{
    if (!ColorImage || !Dest || !Mask)
        return;
    if (ColorImage->Empty()) {
        ColorImage->SetSize(20, 20);
        ColorImage->Clear(clTransparentWhite32);
    }
    if (Mask->Empty()) {
        Mask->SetSize(ColorImage->Width(), ColorImage->Height());
        Mask->Clear(clBlack32);
    }
    TBitmap32 work;
    BuildMaskedImage(*ColorImage, *Mask, work);
    Dest->Assign(work);
}

void DrawMaskedBitmap32(const TBitmap32* Source, TBitmap32* Dest, const TBitmap32* Mask)
{
    if (!Source || !Dest || !Mask || Source->Empty() || Mask->Empty())
        return;
    TBitmap32 work;
    BuildMaskedImage(*Source, *Mask, work);
    work.SetDrawMode(TDrawMode::dmBlend);
    work.DrawTo(*Dest, 0, 0);
}

namespace {

// cos and sin of an angle in degrees. At whole quarter turns they are exactly -1, 0 or 1: there
// the shadow's half steps are exact halves, and the floating-point residue of cos and sin
// (1e-16 for sin 180) would round them to the wrong side.
void CosSinOfDegrees(double degrees, double& c, double& s)
{
    const double turn = std::fmod(degrees, 360.0);   // exact
    const double quarter = (turn < 0 ? turn + 360.0 : turn) / 90.0;
    if (quarter == std::floor(quarter)) {
        static constexpr int Cos[4] = {1, 0, -1, 0};
        static constexpr int Sin[4] = {0, 1, 0, -1};
        c = Cos[int(quarter) % 4];
        s = Sin[int(quarter) % 4];
        return;
    }
    const double radians = degrees * M_PI / 180.0;
    c = std::cos(radians);
    s = std::sin(radians);
}

} // namespace

namespace {

// Column and row directions of the shadow's pixel order by angle; the first range that holds
// wins, and an angle in none of them (below 0, from 361 on, not a number) draws nothing.
bool ShadowDirections(float Angle, bool& leftToRight, bool& topToBottom)
{
    if (Angle >= 90 && Angle < 181) { leftToRight = true; topToBottom = true; }
    else if (Angle >= 181 && Angle < 271) { leftToRight = false; topToBottom = true; }
    else if (Angle >= 271 && Angle < 361) { leftToRight = false; topToBottom = false; }
    else if (Angle >= 0 && Angle < 91) { leftToRight = true; topToBottom = false; }
    else return false;
    return true;
}

// Step k of a kept pixel at p writes one colour at p + (Dx, Dy). Among the steps that land on a
// pixel q, the one written last wins; its source p = q - (Dx, Dy) comes Later places after q
// in the pixel order (columns, each column's rows), the same for every q, so the winner is
// the first step of the list sorted by Later, downward, whose source lies inside and is kept.
struct TShadowStep {
    int Dx, Dy;
    TColor32 Color;
    int64_t Later;
};

std::vector<TShadowStep> ShadowSteps(int OffsetX, int OffsetY, int Steps, float Angle, TColor32 ShadowColor,
                                     bool leftToRight, bool topToBottom, int w, int h)
{
    double c, s;
    CosSinOfDegrees(double(Angle) + 135.0, c, s);
    const int shadowAlpha = AlphaComponent(ShadowColor);
    const int step = Steps > 0 ? int(Round(double(shadowAlpha) / Steps)) : 0;
    std::vector<std::pair<int64_t, int>> reached; // (displacement, k), k rising
    const TShadowStepRun run = ShadowStepRun(OffsetX, OffsetY, Steps, Angle, w, h);
    for (int64_t k = run.First; k <= run.Last; ++k) {
        const double d = double(k) / 2.0;
        const int64_t ax = int64_t(Round(d * (c + s))), ay = int64_t(Round(d * (c - s)));
        const int64_t dx = OffsetX - ax, dy = OffsetY + ay;
        if (std::abs(dx) < w && std::abs(dy) < h)
            reached.push_back({(dy + h) * (int64_t(w) * 2 + 1) + (dx + w), int(k)});
    }
    // The last k of each displacement is the one that stays.
    std::stable_sort(reached.begin(), reached.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<TShadowStep> steps;
    const int64_t sx = leftToRight ? 1 : -1, sy = topToBottom ? 1 : -1;
    for (size_t i = 0; i < reached.size(); ++i) {
        if (i + 1 < reached.size() && reached[i + 1].first == reached[i].first)
            continue;
        const int64_t key = reached[i].first, k = reached[i].second;
        const int dx = int(key % (int64_t(w) * 2 + 1) - w), dy = int(key / (int64_t(w) * 2 + 1) - h);
        // a falls by step at every step and stops at 0.
        const int64_t alpha = std::max<int64_t>(shadowAlpha - k * step, 0);
        steps.push_back({dx, dy, SetAlpha(ShadowColor, uint8_t(alpha)),
                         -(sx * dx * int64_t(h) + sy * dy)});
    }
    std::sort(steps.begin(), steps.end(), [](const TShadowStep& l, const TShadowStep& r) { return l.Later > r.Later; });
    return steps;
}

} // namespace

TShadowStepRun ShadowStepRun(int OffsetX, int OffsetY, int Steps, float Angle, int Width, int Height)
{
    TShadowStepRun run{0, int64_t(std::max(Steps, 0))};
    double c, s;
    CosSinOfDegrees(double(Angle) + 135.0, c, s);
    // Step k writes at an offset of (OffsetX - Round(k p / 2), OffsetY + Round(k q / 2)) from
    // its source, with p = c + s and q = c - s; only offsets inside (-Width, Width) x (-Height,
    // Height) reach the picture. The offsets move in proportion to k, so the steps that can
    // land form one run, found per axis with a pixel and a step to spare. p^2 + q^2 = 2, so
    // one axis at least moves by half a pixel a step and bounds the run by the picture's size.
    const auto keep = [&run](double offset, double size, double slope) {
        if (std::abs(slope) < 1e-6)
            return; // this axis hardly moves: the other one bounds the run
        double a = (offset - size - 1.0) * 2.0 / slope, b = (offset + size + 1.0) * 2.0 / slope;
        if (a > b)
            std::swap(a, b);
        const double first = std::floor(a) - 1.0, last = std::ceil(b) + 1.0;
        if (first > double(run.First))
            run.First = first > double(run.Last) ? run.Last + 1 : int64_t(first);
        if (last < double(run.Last))
            run.Last = last < double(run.First) ? run.First - 1 : int64_t(last);
    };
    keep(double(OffsetX), double(Width), c + s);
    keep(-double(OffsetY), double(Height), c - s);
    return run;
}

void MakeShadow(TBitmap32* Bitmap, int OffsetX, int OffsetY, int Steps, float Angle, TColor32 ShadowColor,
                uint8_t Threshold)
{
    if (!Bitmap)
        return;
    Steps = std::max(Steps, 0);
    bool leftToRight, topToBottom;
    if (!ShadowDirections(Angle, leftToRight, topToBottom))
        return;
    const int w = Bitmap->Width(), h = Bitmap->Height();
    const std::vector<TShadowStep> steps =
        ShadowSteps(OffsetX, OffsetY, Steps, Angle, ShadowColor, leftToRight, topToBottom, w, h);
    const auto rows = [&](const std::function<void(int first, int end)>& band) {
        ForEachDrawBand(0, h, DrawBandCount(int64_t(w) * h, h, true), [&](int, int first, int end) { band(first, end); });
    };

    // Which pixels are kept and cast a shadow, one byte each, taken before any row changes.
    std::vector<uint8_t> keptMask(size_t(w) * size_t(h));
    rows([&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const TColor32* src = Bitmap->ScanLine(y);
            uint8_t* m = keptMask.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                m[x] = AlphaComponent(src[x]) >= Threshold ? 1 : 0;
        }
    });
    // Row by row, the shadow row D (the steps in order of precedence, each filling the pixels
    // still open) and the kept row K (the kept pixels, transparent white elsewhere) are blended
    // onto the row as the two whole working bitmaps would be: D, then K on top. A pixel's result
    // depends on its own D, K and old value only, so no other row is waited for.
    const TSpanTransfer blend(TDrawMode::dmBlend, TCombineMode::cmBlend, 255);
    rows([&](int first, int end) {
        const size_t n = size_t(w);
        std::vector<uint8_t> open(n);
        std::vector<TColor32> shadowRow(n), keptRow(n);
        for (int y = first; y < end; ++y) {
            TColor32* row = Bitmap->ScanLine(y);
            const uint8_t* kept = keptMask.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x)
                keptRow[size_t(x)] = kept[x] ? row[x] : clTransparentWhite32;
            TColor32* d = shadowRow.data();
            std::fill(d, d + w, clTransparentWhite32);
            std::fill(open.begin(), open.end(), uint8_t(1));
            int left = w;
            for (const TShadowStep& st : steps) {
                const int sy = y - st.Dy;
                if (sy < 0 || sy >= h)
                    continue;
                const int from = std::max(0, st.Dx), to = std::min(w, w + st.Dx);
                const uint8_t* m = keptMask.data() + size_t(sy) * size_t(w) - st.Dx;
                uint8_t* o = open.data();
                const TColor32 color = st.Color;
                int taken = 0;
                for (int x = from; x < to; ++x) {
                    const uint8_t take = o[x] & m[x];
                    d[x] = take ? color : d[x];
                    o[x] = uint8_t(o[x] & ~take);
                    taken += take;
                }
                left -= taken;
                if (left == 0)
                    break;
            }
            blend(d, row, w);
            blend(keptRow.data(), row, w);
        }
    });
    Bitmap->Changed();
}

void MakeShadowStepByStep(TBitmap32* Bitmap, int OffsetX, int OffsetY, int Steps, float Angle, TColor32 ShadowColor,
                          uint8_t Threshold)
{
    if (!Bitmap)
        return;
    Steps = std::max(Steps, 0);
    const int w = Bitmap->Width(), h = Bitmap->Height();
    bool leftToRight, topToBottom;
    if (!ShadowDirections(Angle, leftToRight, topToBottom))
        return;

    TBitmap32 kept(w, h), shadow(w, h);
    kept.Clear(clTransparentWhite32);
    shadow.Clear(clTransparentWhite32);
    kept.SetDrawMode(TDrawMode::dmBlend);
    shadow.SetDrawMode(TDrawMode::dmBlend);
    double c, s;
    CosSinOfDegrees(double(Angle) + 135.0, c, s);
    const int shadowAlpha = AlphaComponent(ShadowColor);
    const int step = Steps > 0 ? int(Round(double(shadowAlpha) / Steps)) : 0;
    for (int i = 0; i < w; ++i) {
        const int x = leftToRight ? i : w - 1 - i;
        for (int j = 0; j < h; ++j) {
            const int y = topToBottom ? j : h - 1 - j;
            const TColor32 p = Bitmap->Pixel(x, y);
            if (AlphaComponent(p) < Threshold)
                continue;
            kept.SetPixel(x, y, p);
            int a = shadowAlpha;
            for (int k = 0; k <= Steps; ++k) {
                const double d = k / 2.0;
                const int sx = x + OffsetX - int(Round(d * (c + s)));
                const int sy = y + OffsetY + int(Round(d * (c - s)));
                shadow.SetPixelS(sx, sy, SetAlpha(ShadowColor, Clamp255(a)));
                a = std::max(a - step, 0);
            }
        }
    }
    shadow.DrawTo(*Bitmap, 0, 0);
    kept.DrawTo(*Bitmap, 0, 0);
    Bitmap->Changed();
}

namespace {

void PaintCheckerboardWithin(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift, const QRect& Clip,
                             const QRect& BitmapRect, const std::vector<TCustomImage32::TRowSpan>* Under)
{
    const int n = std::clamp(CellShift, 1, 10);
    const QRect clip = Clip & Buffer.BoundsRect();
    if (clip.isEmpty())
        return;
    const int bw = Buffer.Width(), bh = Buffer.Height();
    // Row y uses pattern A when bit n of y is set: A(x) = pair[bit n of x], B(x) the other. The
    // two rows are made once and copied down the clip, in bands on the drawing threads.
    const int from = clip.left(), w = clip.width();
    std::vector<TColor32> patterns(size_t(2) * size_t(w));
    for (int x = from; x < from + w; ++x) {
        const int colBit = (x >> n) & 1;
        patterns[size_t(x - from)] = CheckerboardColors[1 - colBit];
        patterns[size_t(w + x - from)] = CheckerboardColors[colBit];
    }
    const int end = from + w;
    ForEachDrawBand(clip.top(), clip.bottom() + 1, DrawBandCount(int64_t(w) * clip.height(), clip.height(), true),
                    [&](int, int first, int last) {
                        for (int y = first; y < last; ++y) {
                            const TColor32* pattern = patterns.data() + ((y >> n) & 1) * w;
                            TColor32* row = Buffer.ScanLine(y);
                            const auto paint = [&](int a, int b) {
                                a = std::max(a, from);
                                b = std::min(b, end);
                                if (a < b)
                                    std::copy(pattern + (a - from), pattern + (b - from), row + a);
                            };
                            if (!Under || y < BitmapRect.top() || y > BitmapRect.bottom()) {
                                paint(from, end);
                                continue;
                            }
                            const TCustomImage32::TRowSpan& under = (*Under)[size_t(y - clip.top())];
                            paint(from, BitmapRect.left());
                            paint(under.From, under.To);
                            paint(RectRight(BitmapRect), end);
                        }
                    });
    // Each blend with its far edges outside, cut to the clip; blended as FillRectT blends in
    // cmBlend, without setting the buffer's combine mode: areas of one buffer are painted at
    // once.
    bool blended = false;
    const auto blend = [&](int x1, int y1, int x2, int y2, TColor32 color) {
        x1 = std::max({x1, clip.left(), 0});
        y1 = std::max({y1, clip.top(), 0});
        x2 = std::min({x2, RectRight(clip), bw});
        y2 = std::min({y2, RectBottom(clip), bh});
        for (int y = y1; y < y2; ++y) {
            TColor32* row = Buffer.ScanLine(y);
            for (int x = x1; x < x2; ++x)
                row[x] = CombinePixel(color, row[x], TCombineMode::cmBlend, Buffer.MasterAlpha());
        }
        blended = blended || (x1 < x2 && y1 < y2);
    };
    const int l = TopLeft.x(), t = TopLeft.y(), r = BottomRight.x(), b = BottomRight.y();
    blend(0, 0, bw - 1, t - 1, UnUsedFillColorGlobal);
    blend(0, b + 1, bw - 1, bh - 1, UnUsedFillColorGlobal);
    blend(0, t - 1, l - 1, b + 1, UnUsedFillColorGlobal);
    blend(r + 1, t - 1, bw - 1, b + 1, UnUsedFillColorGlobal);
    // The frame: blended like the fill, one pixel just inside (l-1, t-1, r+1, b+1).
    blend(l - 1, t - 1, r + 1, t, UnUsedRectColorGlobal);
    blend(l - 1, b, r + 1, b + 1, UnUsedRectColorGlobal);
    blend(l - 1, t, l, b, UnUsedRectColorGlobal);
    blend(r, t, r + 1, b, UnUsedRectColorGlobal);
    if (blended)
        Buffer.Changed();
}

} // namespace

void PaintCheckerboard(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift, const QRect& Clip)
{
    PaintCheckerboardWithin(Buffer, TopLeft, BottomRight, CellShift, Clip, QRect(), nullptr);
}

void PaintCheckerboard(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift, const QRect& Clip,
                       const QRect& BitmapRect, const std::vector<TCustomImage32::TRowSpan>& Under)
{
    PaintCheckerboardWithin(Buffer, TopLeft, BottomRight, CellShift, Clip, BitmapRect, &Under);
}

void PaintCheckerboard(TBitmap32& Buffer, QPoint TopLeft, QPoint BottomRight, int CellShift)
{
    PaintCheckerboard(Buffer, TopLeft, BottomRight, CellShift, Buffer.BoundsRect());
}

// --- operations on an image view and on bitmap sizes ---------------------------------------

void ResizeBitmap32(TBitmap32* Bitmap, int NewWidth, int NewHeight, int Mode)
{
    if (!Bitmap)
        return;
    TBitmap32 copy;
    copy.Assign(*Bitmap); // keeps the bitmap's own stretch filter
    Bitmap->SetSize(NewWidth, NewHeight);
    Bitmap->Clear(clTransparentWhite32);
    if (copy.Empty() || Bitmap->Empty())
        return;
    // Copied, not blended: the old pixels keep their alpha.
    copy.SetDrawMode(TDrawMode::dmOpaque);
    if (Mode == -1) {
        StretchDraw(copy, *Bitmap, QRect(0, 0, NewWidth, NewHeight));
    } else if (Mode >= 0 && Mode <= 8) {
        const QPoint at = AnchoredOrigin(Mode, copy.Width(), copy.Height(), NewWidth, NewHeight);
        copy.DrawTo(*Bitmap, at.x(), at.y());
        Bitmap->Changed();
    }
}

QPoint AnchoredOrigin(int Anchor, int OldWidth, int OldHeight, int NewWidth, int NewHeight)
{
    // Column and row of the anchor: 0 keeps the left (top) edge, 1 centres, 2 keeps the right
    // (bottom) edge. Centring divides as the toolkit's div does, truncating toward zero.
    const auto offset = [](int place, int oldSide, int newSide) {
        const int spare = newSide - oldSide;
        return place == 0 ? 0 : place == 1 ? spare / 2 : spare;
    };
    return {offset(Anchor % 3, OldWidth, NewWidth), offset(Anchor / 3, OldHeight, NewHeight)};
}

void FlattenImageViewTo(TCustomImage32* View, TBitmap32* Target)
{
    if (!View || !Target)
        return;
    if (Target->Empty())
        Target->Assign(View->Bitmap());
    View->PaintTo(*Target, QRect(0, 0, View->Bitmap().Width(), View->Bitmap().Height()));
}

bool GetImageViewColorAt(TCustomImage32* View, int X, int Y, TColor& Color)
{
    if (!View || View->Bitmap().Empty())
        return false;
    const QPoint p = View->ControlToBitmap(QPoint(X, Y));
    if (p.x() < 0 || p.y() < 0 || p.x() >= View->Bitmap().Width() || p.y() >= View->Bitmap().Height())
        return false;
    Color = WinColor(View->Bitmap().Pixel(p.x(), p.y()));
    return true;
}

void EnableCustomBackgroundStage(TCustomImage32* View)
{
    if (View && View->PaintStages().Count() > 0 && View->PaintStages().Items(0).Stage == PST_CLEAR_BACKGND)
        View->PaintStages().Items(0).Stage = PST_CUSTOM;
}

void PaintCheckerboardStage(TCustomImage32* View, TBitmap32& Buffer, int Stage, int CellShift)
{
    if (!View)
        return;
    const QPoint topLeft = View->BitmapToControl(QPoint(0, 0));
    const QPoint bottomRight = View->BitmapToControl(QPoint(View->Bitmap().Width(), View->Bitmap().Height()));
    // Stage: the stage being run. What the bitmap drawn next covers is not painted.
    const QRect clip = View->PaintClip(Buffer) & Buffer.BoundsRect();
    PaintCheckerboard(Buffer, topLeft, bottomRight, CellShift, clip, View->GetBitmapRect(),
                      View->ShowingUnderBitmap(Stage, clip));
}
