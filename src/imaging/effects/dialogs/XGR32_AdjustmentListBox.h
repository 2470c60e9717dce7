#pragma once
// The list of an adjustment dialog (the matrix presets, the standard effects) with the
// toolkit's list-box click: OnClick runs whenever the user picks an entry, by mouse or by
// keyboard, also when the entry clicked is the one already selected (picking an effect again
// brings its start values back); selecting in code runs nothing.

#include <QListWidget>

#include <functional>

class TAdjustmentListBox : public QListWidget {
public:
    explicit TAdjustmentListBox(QWidget* parent = nullptr);

    /** The selected entry; -1 while none is. */
    int ItemIndex() const;
    /** Selects an entry (-1 or an index outside the list: none) without running OnClick. */
    void SetItemIndex(int index);

    /** A fixed height that shows this many whole entries (call once the list is filled). */
    void SetVisibleRows(int rows);

    /** The user picked an entry. */
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Click();

    bool FInCode = false;
    // The press landed on the entry that was selected already: its release is a click that
    // changes no selection and must run OnClick itself.
    int FPressedSelectedRow = -1;
};
