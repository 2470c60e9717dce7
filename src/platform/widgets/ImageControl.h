#pragma once
// A small control that shows an image view model without scroll bars or frame: swatches,
// checkerboard panels and the colour square. The model's size follows the widget's; the
// widget starts at the model's size. Descendants take the mouse and keys themselves where the
// control's behaviour is its own; by default the mouse goes to the model's layers and events.

#include "platform/widgets/ImageView.h"

#include <QWidget>
#include <memory>

class TImage32Control : public QWidget {
public:
    /** Owns the model. */
    explicit TImage32Control(std::unique_ptr<TCustomImage32> image, QWidget* parent = nullptr);
    /** Shows a model that something else owns and that outlives the widget. */
    explicit TImage32Control(TCustomImage32& image, QWidget* parent = nullptr);
    ~TImage32Control() override;

    TCustomImage32& Image() { return *FImage; }

protected:
    /** The picture put on screen, of the widget's size: the model's buffer by default. */
    virtual const TBitmap32& ScreenPicture();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TCustomImage32> FOwned;
    TCustomImage32* FImage;
};
