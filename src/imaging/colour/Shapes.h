#pragma once
// Colour swatches: a filled rounded rectangle or rounded square with an optional drop shadow.
// TCustomShape is the headless figure (it paints itself into a bitmap of its size);
// TShapeControl is the windowless-looking widget that the forms place, showing the figure over
// its parent's background and passing the mouse on. It lives with the colour controls, its first
// users; the designer's settings and editor frames take it from here too.
//
// Use: make a TShapeControl with a TRoundRectShape or TRoundSquareShape, set the colour with
// Shape().SetBrushColor(c) and react to presses through Shape().OnMouseDown.

#include "platform/gfx/Canvas32.h"
#include "platform/widgets/MouseInput.h"

#include <QWidget>
#include <functional>
#include <memory>

class TCustomShape {
public:
    TCustomShape();
    virtual ~TCustomShape() = default;
    TCustomShape(const TCustomShape&) = delete;
    TCustomShape& operator=(const TCustomShape&) = delete;

    /** Setting either copies the value; a change repaints. */
    const TBrush32& Brush() const { return FBrush; }
    void SetBrush(const TBrush32& brush);
    void SetBrushColor(TColor color);
    const TPen32& Pen() const { return FPen; }
    void SetPen(const TPen32& pen);
    void SetPenColor(TColor color);

    bool Shadow() const { return FShadow; }
    void SetShadow(bool shadow);
    int ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int offset);
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor color);

    /** The control's size (65 x 65 for a new shape); the widget keeps it in step. */
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int width, int height);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    /** The toolkit may replicate the control (its replicatable style is set). */
    static constexpr bool Replicatable = true;

    /** Paints the figure into canvas (of the control's size): the shadow first, then the face.
     *  Pixels outside the figure are left as they are. */
    void Paint(TBitmap32& canvas);

    std::function<void(TCustomShape& sender)> OnInvalidate;
    std::function<void(TCustomShape& sender, TMouseButton, TShiftState, int x, int y)> OnMouseDown;
    std::function<void(TCustomShape& sender, TShiftState, int x, int y)> OnMouseMove;
    std::function<void(TCustomShape& sender, TMouseButton, TShiftState, int x, int y)> OnMouseUp;

protected:
    /** The canvas colours of the shadow (pen and brush in ShadowColor); descendants draw it. */
    virtual void DrawShadow(TCanvas32& canvas);
    /** The canvas colours of the face (Brush and Pen colours); descendants draw it. */
    virtual void DrawShape(TCanvas32& canvas);
    void Invalidate();

private:
    TBrush32 FBrush;
    TPen32 FPen;
    bool FShadow = true;
    int FShadowOffset = 2;
    TColor FShadowColor = clBtnShadow;
    int FWidth = 65;
    int FHeight = 65;
    bool FEnabled = true;
};

/** Figures take the whole control less the shadow offset and the pen; the shadow is the same
 *  figure moved by the offset right and down, painted first. */
class TRoundRectShape : public TCustomShape {
protected:
    void DrawShadow(TCanvas32& canvas) override;
    void DrawShape(TCanvas32& canvas) override;
};

class TRoundSquareShape : public TCustomShape {
protected:
    void DrawShadow(TCanvas32& canvas) override;
    void DrawShape(TCanvas32& canvas) override;
};

/** The widget of a shape: it takes the shape's size and shows the figure over its parent. */
class TShapeControl : public QWidget {
public:
    explicit TShapeControl(std::unique_ptr<TCustomShape> shape, QWidget* parent = nullptr);
    ~TShapeControl() override;

    TCustomShape& Shape() { return *FShape; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<TCustomShape> FShape;
};
