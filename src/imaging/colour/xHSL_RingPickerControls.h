#pragma once
// The widgets of the colour pickers (models in xHSL_RingPicker.h). Each widget shows its model,
// passes it the mouse (clamped while the cursor is confined), the arrow keys and the hint
// request, and takes the focus on every mouse press.
//
// Forms place a TnvHSLRingPickerControl and talk to its model:
//     auto* picker = new TnvHSLRingPickerControl(parent);
//     picker->Picker().SetSelectedColor(0x80FF8000);
//     picker->Picker().OnChange = [picker] { use(picker->Picker().SelectedColor()); };

#include "imaging/colour/xHSL_RingPicker.h"
#include "platform/widgets/CursorConfinement.h"
#include "platform/widgets/ImageControl.h"

#include <QWidget>
#include <memory>

class TnvHRingPickerControl : public QWidget {
public:
    /** Owns a new ring. */
    explicit TnvHRingPickerControl(QWidget* parent = nullptr);
    /** Shows a ring that outlives the widget (the composite's). */
    explicit TnvHRingPickerControl(TnvHRingPicker& ring, QWidget* parent = nullptr);
    ~TnvHRingPickerControl() override;

    TnvHRingPicker& Ring() { return *FRing; }
    const TCursorConfinement& Confinement() const { return FConfinement; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Bind();
    void TakeParentColor();

    std::unique_ptr<TnvHRingPicker> FOwned;
    TnvHRingPicker* FRing;
    TBitmap32 FCanvas;
    TCursorConfinement FConfinement{*this};
};

class TnvSLColorPicker32Control : public TImage32Control {
public:
    explicit TnvSLColorPicker32Control(QWidget* parent = nullptr);
    explicit TnvSLColorPicker32Control(TnvSLColorPicker32& square, QWidget* parent = nullptr);
    ~TnvSLColorPicker32Control() override;

    TnvSLColorPicker32& Square() { return static_cast<TnvSLColorPicker32&>(Image()); }
    const TCursorConfinement& Confinement() const { return FConfinement; }

protected:
    const TBitmap32& ScreenPicture() override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Bind();

    TCursorConfinement FConfinement{*this};
};

class TnvHSLRingPickerControl : public QWidget {
public:
    explicit TnvHSLRingPickerControl(QWidget* parent = nullptr);
    ~TnvHSLRingPickerControl() override;

    TnvHSLRingPicker& Picker() { return *FPicker; }
    TnvHRingPickerControl& RingControl() { return *FRingControl; }
    TnvSLColorPicker32Control& SLControl() { return *FSLControl; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Layout();
    void TakeBackground();

    std::unique_ptr<TnvHSLRingPicker> FPicker;
    TnvHRingPickerControl* FRingControl;
    TnvSLColorPicker32Control* FSLControl;
};

/** The toolkit colour of a Qt colour. */
TColor ToolkitColorOf(const QColor& color);
