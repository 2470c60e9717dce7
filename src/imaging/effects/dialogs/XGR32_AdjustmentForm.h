#pragma once
// The thin widget layer every adjustment dialog stands on: a modal tool window with OK and
// Cancel that opens where the last such dialog was closed, the protocol of working on the
// caller's bitmap (see XGR32_AdjustmentProtocol.h), coalesced live previews, and the parameter
// rows of a slider and a number edit paired by tag.

#include "imaging/effects/XGR32_AdjustmentProtocol.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>

class QAbstractSlider;
class QAbstractSpinBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;

/** A modal tool window: OK (the default button, result OK) and Cancel (result Cancel); the
 *  close box and Escape are Cancel. Opened where the last adjustment dialog was closed. */
class TAdjustmentToolDialog : public QDialog {
public:
    explicit TAdjustmentToolDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Tool);

    /** Closing in any way runs FormClose with the modal result (mrOk or mrCancel) while the
     *  dialog is still where it was. An error of FormClose goes to the error box and the
     *  dialog closes all the same. */
    void done(int result) override;
    void reject() override;

    /** The window this dialog stays above (the editor it works for); keeps the window flags. */
    void SetOwner(QWidget* owner);

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    /** StoreDialogPosition, then the dialog's own closing steps. */
    virtual void FormClose(int modalResult);
    /** RestoreDialogPosition, then modal unless visible already; True when closed with OK.
     *  Each opening has OK as its default button and the focus on the first control; once the
     *  dialog is gone, the window it works for is active again. */
    bool ShowAtSharedPosition();
    /** OK and Cancel right-aligned in a row, after leading (when given) on the left. */
    QWidget* ButtonRow(QWidget* leading = nullptr);

private:
    void FocusAsAtFirstOpening();
};

/** One parameter: a caption, a slider (Tag = the row number, 1, 2, ...) and a number edit (Tag
 *  = 20 + the row number) with the same range, optionally "Min: " and "Max: " labels. A float
 *  edit shows slider / Factor with its decimals (gamma: slider 0..5000, edit 0..5.000). The
 *  edit keeps what it holds within its range, so a typed value beyond it never reaches the
 *  operation: the edit shows the value used. */
struct TAdjustmentRowSpec {
    QString Caption;
    QString Name;          ///< object name of the edit ("cEditInt1"); the slider gets "s" + Name
    double Min = 0;        ///< in edit units
    double Max = 0;
    double Start = 0;
    int Decimals = 0;      ///< 0: an integer edit
    double Factor = 1;     ///< slider units per edit unit
    bool MinMaxLabels = false;
};

class TAdjustmentRow {
public:
    /** The row's value as the edit holds it. */
    double Value() const;
    int IntValue() const;
    /** Sets the edit (and so, through the change handler, the slider). */
    void SetValue(double value);
    /** New range and value for both controls, and the Min/Max labels' texts. */
    void SetRange(double min, double max, double value);
    /** Shows or hides the slider, the edit and the labels together. */
    void SetVisible(bool visible);
    bool IsVisible() const;

    int Number = 0;
    QLabel* Caption = nullptr;
    QAbstractSlider* Slider = nullptr;
    QSpinBox* IntEdit = nullptr;        ///< one of these two is set
    QDoubleSpinBox* FloatEdit = nullptr;
    QLabel* MinLabel = nullptr;
    QLabel* MaxLabel = nullptr;
    double Factor = 1;

private:
    friend class TAdjustmentForm;
    /** Copies the control of the sender's tag into the other one of the row. */
    void CopyFrom(int tag);
    QAbstractSpinBox* Edit() const;
};

/** An adjustment dialog: the protocol on the caller's bitmap, previews of the dialog's
 *  operation, and its parameter rows. */
class TAdjustmentForm : public TAdjustmentToolDialog {
public:
    explicit TAdjustmentForm(QWidget* parent = nullptr,
                             TAdjustmentProtocol::TPreviewBase base = TAdjustmentProtocol::TPreviewBase::RestoreCopy,
                             TAdjustmentProtocol::TCopies copies = TAdjustmentProtocol::TCopies::Freed,
                             Qt::WindowFlags flags = Qt::Tool);

    TAdjustmentProtocol& Protocol() { return FProtocol; }
    const TAdjustmentProtocol& Protocol() const { return FProtocol; }
    bool Updating() const { return FProtocol.Updating(); }

    /** The parameter rows, in row order (row k is Rows()[k - 1]). */
    const std::deque<TAdjustmentRow>& Rows() const { return FRows; }
    TAdjustmentRow& Row(int number) { return FRows.at(size_t(number - 1)); }

    /** The change handler all parameter controls share: nothing while updating; the control of
     *  the sender's tag (1.. a slider, 21.. an edit; 0 for no sender) is copied into its row's
     *  other control, then a preview is asked for. */
    void ChangeHandler(int senderTag);

    /** Asks for a preview; a burst of requests (a slider dragged over a large picture) runs
     *  one preview of the latest values once the events of the moment are handled. */
    void RequestPreview();
    /** Runs the preview asked for, if any, now. */
    void FlushPreview();
    /** Runs a preview now: the base back into the target, then ApplyOperation. */
    void RunPreview();
    bool PreviewPending() const { return FPreviewPending; }

    /** Apply: what the target shows (a pending preview run first) becomes what Cancel
     *  restores. */
    void ApplyPreview();

protected:
    /** The dialog's operation with the current control values. */
    virtual void ApplyOperation(TBitmap32& target) = 0;

    /** The execute steps: Begin on the bitmap (False for none), firstPreview (the list entry's
     *  handler or the change handler with no sender), the position, the modal showing; True
     *  when closed with OK. */
    bool ExecuteOn(TBitmap32* bitmap, const std::function<void()>& firstPreview);
    /** Reset: the restore copy back into the target, the controls set (updating) and one
     *  preview of what they now hold, even when no control changed. */
    void ResetTo(const std::function<void()>& setControls);

    /** Adds a row to the grid (caption, slider, edit, labels in columns 0..4) and connects its
     *  controls to the change handler. */
    TAdjustmentRow& AddRow(QGridLayout& grid, const TAdjustmentRowSpec& spec, QAbstractSlider* slider = nullptr);

    /** An "Apply" button (hint "Apply Current Effect") that runs ApplyPreview. */
    QPushButton* MakeApplyButton(const QString& objectName);

    /** Runs previews under the hourglass cursor (the long ones). */
    bool HourGlassPreviews = false;

    /** StoreDialogPosition; a pending preview runs first, then the protocol keeps (OK) or
     *  restores the target. */
    void FormClose(int modalResult) override;

private:
    TAdjustmentProtocol FProtocol;
    std::deque<TAdjustmentRow> FRows; // stable addresses: the controls' handlers keep them
    bool FPreviewPending = false;
};
