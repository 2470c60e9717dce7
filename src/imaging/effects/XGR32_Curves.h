#pragma once
// The curves tool behind the "Adjust Curves" dialog, free of widgets: one tone curve per
// channel (a spline through up to 17 control points, or drawn freely), the lookup tables made
// from them, the picture's histogram and the two gradient bars beside the curve graph, and what
// a pointer on the graph does to the curves.
//
// Channels are 0 Value, 1 Red, 2 Green, 3 Blue and a fifth one the dialog never selects (it
// stays at identity and would carry alpha for four-channel tables). Graph y counts from the top,
// so a curve value is 255 - y.

#include "platform/gfx/Bitmap32.h"
#include "platform/widgets/MouseInput.h"

#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

constexpr int CurvesChannels = 5;
/** Control point slots per channel; slot k nominally belongs to x near 16 x k. */
constexpr int CurvesPoints = 17;

/** `CurveType` and `CurveKind` values. */
constexpr int CurveSmooth = 0;
constexpr int CurveFree = 1;
/** `HistogramScale` and `ScaleKind` values. */
constexpr int HistogramLinear = 0;
constexpr int HistogramLogarithmic = 1;
/** The flags of `TGimpCurvesTool32::Draw`. */
constexpr int CurvesDrawXBar = 1;
constexpr int CurvesDrawYBar = 2;
constexpr int CurvesDrawGraph = 4;

/** One control point; X = -1 marks an empty slot. */
struct TCurvePoint {
    int X = -1;
    int Y = -1;
    friend bool operator==(const TCurvePoint&, const TCurvePoint&) = default;
};

using TCurveTable = std::array<uint8_t, 256>;

/** The curves record. */
struct TGimpCurves {
    std::array<int, CurvesChannels> CurveType{};
    std::array<std::array<TCurvePoint, CurvesPoints>, CurvesChannels> Points{};
    /** The output for each input 0..255. */
    std::array<TCurveTable, CurvesChannels> Curve{};
};

/** Per-channel lookup tables and their count. */
struct TGimpLut {
    std::vector<TCurveTable> Luts;
    int NChannels = 0;
};

/** Counts the value, red, green and blue of a picture and draws one channel's counts as grey
 *  columns on white, 256 x 256. */
class TGimpHistogram32 {
public:
    static constexpr TColor32 BarColor = 0xFFBFBFBFu;
    static constexpr TColor32 BackColor = 0xFFFFFFFFu;
    static constexpr int Size = 256;
    /** The logarithm's base, as the tool has always used it (not quite e). */
    static constexpr double LogBase = 2.71828;

    TGimpHistogram32();
    TGimpHistogram32(const TGimpHistogram32&) = delete;
    TGimpHistogram32& operator=(const TGimpHistogram32&) = delete;

    /** Four tables of counts: red, green and blue at their values, and the largest of the three
     *  in the value table; alpha is ignored. */
    void Calculate(const TBitmap32& Bitmap);
    /** Clears the picture and draws channel's columns in the current scale. */
    void Draw(int Channel);
    /** The largest count of a channel; 0 before Calculate or for a channel out of range. */
    double GetMaximum(int Channel) const;
    /** Linear: the maximum; logarithmic: its logarithm when it is above 0, else 1. */
    double GetScaledMaximum(int Channel) const;

    int ScaleKind = HistogramLinear;
    /** 0 until computed, then 4. */
    int ChannelCount() const { return int(FCounts.size()); }
    double Count(int Channel, int Value) const;
    const TBitmap32& Picture() const { return FPicture; }

private:
    TBitmap32 FPicture;
    std::vector<std::array<double, 256>> FCounts;
};

/** The gradient bars beside the curve graph: 256 colours spread along a bitmap. */
class TGimpColorBar32 {
public:
    static constexpr int Horizontal = 0;
    static constexpr int Vertical = 1;

    struct TBarColor {
        uint8_t B = 0, G = 0, R = 0;
        friend bool operator==(const TBarColor&, const TBarColor&) = default;
    };

    /** Entry i = (r[i], g[i], b[i]). */
    void SetBars(std::span<const uint8_t, 256> R, std::span<const uint8_t, 256> G, std::span<const uint8_t, 256> B);
    /** A ramp: red for kind 1, green for 2, blue for 3, grey otherwise. */
    void SetChannelKind(int Kind);
    /** Horizontal: column x takes entry x * 256 div width; every row the first time, afterwards
     *  only the top half of the rows, so the bottom half keeps the first rendering (the
     *  identity the curves started from). Vertical: row y takes entry 255 - y * 256 div height,
     *  every column. Pixels keep their alpha; nothing on a bitmap without width or height. */
    void Render(TBitmap32& Bitmap);
    /** The next horizontal rendering writes every row again. */
    void RenderWholeAgain() { FDrawnOnce = false; }

    int Orientation = Horizontal;
    bool DrawnOnce() const { return FDrawnOnce; }
    const std::array<TBarColor, 256>& Colors() const { return FColors; }

private:
    bool FDrawnOnce = false;
    std::array<TBarColor, 256> FColors{};
};

/** The curves of one showing of the dialog, made from the picture it adjusts. */
class TGimpCurvesTool32 {
public:
    static constexpr int BarLength = 256;
    static constexpr int BarThickness = 12;

    /** Copies Bitmap as the source, makes the bar pictures and runs Init. */
    explicit TGimpCurvesTool32(const TBitmap32& Bitmap);
    ~TGimpCurvesTool32();
    TGimpCurvesTool32(const TGimpCurvesTool32&) = delete;
    TGimpCurvesTool32& operator=(const TGimpCurvesTool32&) = delete;

    /** Tables gone, value channel, linear histogram, smooth kind, every channel reset and
     *  smooth, the histogram computed from the source and drawn for the value channel. */
    void Init();

    /** Nothing for the current channel; otherwise that channel takes the chosen kind and the
     *  histogram is drawn for it. */
    void SetChannel(int n);
    void SetHistogramScale(int s);
    /** Makes the current channel smooth or free; made smooth, it takes nine control points
     *  from its curve at x = 0, 32, ..., 224, 255 (odd slots keep what they had). */
    void SetCurveType(int k);
    void ResetChannel();
    void ResetAllChannels();
    /** Recomputes a smooth channel's curve from its control points; nothing for a free one. */
    void CalculateCurve(int c);

    /** CurvesDrawGraph: the histogram and the curve graph onto Graph; CurvesDrawXBar: the
     *  horizontal bar onto XBar, the channel's curve in the channel's colour (grey for the value
     *  channel) above the channel's ramp; CurvesDrawYBar: the channel's ramp onto YBar. Missing
     *  bitmaps are left out. */
    void Draw(int Flags, TBitmap32* Graph, TBitmap32* XBar, TBitmap32* YBar);
    /** The curve graph alone (grid, curve, control points) on a picture of any size. */
    void DrawCurveGraph(TBitmap32& Graph) const;

    /** Dest becomes the source with red, green and blue through their own curve and then the
     *  value curve; alpha kept. */
    void ApplyCurves(TBitmap32& Dest);
    void CalcLut(int Count);
    void FreeLut();
    /** One input (0..1) through the chain of curves of table c out of Count. */
    double LutValue(int Count, int c, double v) const;

    // The graph under the pointer (the dialog's mouse handlers call these).

    /** Pointer (X, Y) on a graph picture of W x H in curve coordinates, each 0..255; y from
     *  the top. */
    static QPoint GraphCoordinates(int X, int Y, int W, int H);
    /** The used slot nearest to x (lowest on ties), or slot (x + 8) div 16 when that one is more
     *  than 8 away. */
    int NearestPoint(int x) const;
    /** Button down at (x, y): smooth, grabs the nearest slot (made there when empty) between
     *  its neighbours' limits; free, draws the dot. Recomputes the curve. */
    void GraphMouseDown(int x, int y);
    /** Pointer at (x, y). While dragging, moves the grabbed point (gone while beyond a
     *  neighbour) or draws the free stroke from the last position. Answers the screen cursor to
     *  set, if any. */
    std::optional<TCursor> GraphMouseMove(int x, int y, bool Dragging);
    /** Button up: nothing grabbed. */
    void GraphMouseUp() { FGrabPoint = -1; }

    TGimpCurves Curves;

    int Channel() const { return FChannel; }
    int CurveKind() const { return FCurveKind; }
    int HistogramScale() const { return FHistogramScale; }
    int GrabPoint() const { return FGrabPoint; }
    int LastY() const { return FLastY; }
    int Leftmost() const { return FLeftmost; }
    int Rightmost() const { return FRightmost; }
    const TGimpLut& Lut() const { return FLut; }
    const TGimpHistogram32& Histogram() const { return *FHistogram; }
    const TGimpColorBar32& ColorBar() const { return *FColorBar; }
    const TBitmap32& Source() const { return FSource; }
    const TBitmap32& XBarPicture() const { return FXBar; }
    const TBitmap32& YBarPicture() const { return FYBar; }

private:
    void ResetCurve(int c);
    void PlotCurve(int c, const TCurvePoint& p1, const TCurvePoint& p2, const TCurvePoint& p3, const TCurvePoint& p4);
    void DrawFreeStroke(int x, int y);

    TGimpLut FLut;
    int FChannel = 0;
    std::unique_ptr<TGimpHistogram32> FHistogram;
    std::unique_ptr<TGimpColorBar32> FColorBar;
    TBitmap32 FXBar;
    /** The channel kind whose ramp the bottom half of FXBar shows; -1 before the first drawing. */
    int FXBarKind = -1;
    TBitmap32 FYBar;
    TBitmap32 FSource;
    int FHistogramScale = HistogramLinear;
    int FCurveKind = CurveSmooth;
    int FGrabPoint = -1;
    int FLastY = 0;
    int FLeftmost = -1;
    int FRightmost = 256;
};
