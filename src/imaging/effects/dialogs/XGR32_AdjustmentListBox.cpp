/*
 * Gives a single-selection list the list-box click. A change of selection by the user runs OnClick
 * through the selection signal, and a left press and release on the entry already selected runs it
 * through the mouse handlers. SetItemIndex selects under FInCode, so neither path fires for
 * selections made in code.
 */
#include "imaging/effects/dialogs/XGR32_AdjustmentListBox.h"

#include "platform/core/FlagScope.h"

#include <QMouseEvent>

TAdjustmentListBox::TAdjustmentListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current row, is the entry: a list that takes the focus gets a
    // current row of its own without the user choosing one.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!FInCode && ItemIndex() >= 0)
            Click();
    });
}

int TAdjustmentListBox::ItemIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void TAdjustmentListBox::SetItemIndex(int index)
{
    // While this scope lives the selection lambda sees FInCode, so the itemSelectionChanged that
    // clearSelection or setCurrentRow emits does not reach Click.
    const TFlagScope inCode(FInCode);
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

void TAdjustmentListBox::SetVisibleRows(int rows)
{
    // An empty list has no row to measure, so the font's line height is used. Example: 5 rows of
    // 18 pixels in a 1-pixel frame give 5 * 18 + 2 = 92.
    const int rowHeight = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
    setFixedHeight(rows * rowHeight + 2 * frameWidth());
}

void TAdjustmentListBox::mousePressEvent(QMouseEvent* event)
{
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    // Only a left press on an entry that is already selected is remembered; any other press stores
    // -1.
    FPressedSelectedRow = hit && hit->isSelected() && event->button() == Qt::LeftButton ? row(hit) : -1;
    QListWidget::mousePressEvent(event);
}

void TAdjustmentListBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Read and cleared before the base handler, so a later release never acts on an old press.
    const int pressed = FPressedSelectedRow;
    FPressedSelectedRow = -1;
    QListWidget::mouseReleaseEvent(event);
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    // A press on the selected entry changes no selection, so the selection signal stays silent and
    // only this path runs OnClick. It needs the same row under the release, and that row must
    // still be selected.
    if (pressed >= 0 && hit && row(hit) == pressed && ItemIndex() == pressed)
        Click();
}

void TAdjustmentListBox::Click()
{
    if (OnClick)
        OnClick();
}
