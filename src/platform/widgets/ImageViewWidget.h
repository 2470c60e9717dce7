#pragma once
// The widget that shows an image view model: it sizes the model's buffer to its viewport,
// lets the model compose the buffer (our own blend) and puts it on screen, and passes the
// mouse and wheel to the model. With a TImgView32 it shows scroll bars when the bitmap is
// larger than the viewport.

#include "platform/widgets/ImageView.h"

#include <QAbstractScrollArea>
#include <memory>
#include <optional>

class TImage32Widget : public QAbstractScrollArea {
public:
    /** Shows a new TImgView32. */
    explicit TImage32Widget(QWidget* parent = nullptr);
    /** Shows the given model (a TCustomImage32 for a view without scroll bars). */
    explicit TImage32Widget(std::unique_ptr<TCustomImage32> image, QWidget* parent = nullptr);
    ~TImage32Widget() override;

    TCustomImage32& Image() { return *FImage; }
    /** The model when it is a scrolling view, else nullptr. */
    TImgView32* ImgView() { return dynamic_cast<TImgView32*>(FImage.get()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Bind();
    void SyncScrollBars();

    std::unique_ptr<TCustomImage32> FImage;
    bool FSyncing = false;
};

/** The toolkit's button of a Qt button; none for the others. */
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button);
/** The toolkit's shift state of a Qt event's keys and buttons. */
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
