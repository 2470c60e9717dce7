#include "platform/widgets/InspectorDelegate.h"

#include "platform/widgets/Canvas.h"
#include "platform/widgets/InspectorModel.h"
#include "platform/widgets/PropertyInspector.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TInspectorValueEditor

namespace {

/** The narrowest a drop-down of a value cell becomes in a narrow cell. */
constexpr int MinComboWidth = 40;

/** A value cell's drop-down, as wide as the value it shows (and some room to type more), so
 *  its button sits beside the value rather than at the far edge of a wide cell; its list is
 *  as wide as the longest entry. */
class TValueComboBox : public QComboBox {
public:
    explicit TValueComboBox(QWidget* parent) : QComboBox(parent)
    {
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        connect(this, &QComboBox::currentTextChanged, this, [this] { updateGeometry(); });
        connect(this, &QComboBox::editTextChanged, this, [this] { updateGeometry(); });
    }

    QSize sizeHint() const override
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const QFontMetrics metrics = fontMetrics();
        const int room = isEditable() ? 2 * metrics.averageCharWidth() : 0;
        const int text = std::max(metrics.horizontalAdvance(currentText()) + room, metrics.averageCharWidth());
        const QSize size = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), this);
        return {std::max(size.width(), MinComboWidth), QComboBox::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {MinComboWidth, QComboBox::minimumSizeHint().height()}; }

    void showPopup() override
    {
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, view()->sizeHintForIndex(model()->index(i, modelColumn())).width());
        view()->setMinimumWidth(widest + view()->verticalScrollBar()->sizeHint().width());
        QComboBox::showPopup();
    }
};

} // namespace

TInspectorValueEditor::TInspectorValueEditor(TELPropEditor& editor, TELPropAttrs attrs, bool canType, QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (attrs & praValueList) {
        FCombo = new TValueComboBox(this);
        FCombo->setFrame(false);
        FCombo->setEditable(canType);
        FCombo->setMaxVisibleItems(12);
        QStringList values;
        try {
            editor.GetValues(values);
        } catch (...) {
            // A list that cannot be made leaves the text and the dialog usable.
            values.clear();
        }
        if (attrs & praSortList)
            values.sort(Qt::CaseInsensitive);
        FCombo->addItems(values);
        if (attrs & praOwnerDrawValues)
            FCombo->setItemDelegate(new TInspectorListDelegate(editor, FCombo));
        if (canType) {
            // What is typed is taken as typed: no completion to a list entry, no new entries.
            FCombo->setInsertPolicy(QComboBox::NoInsert);
            FCombo->setCompleter(nullptr);
            FLineEdit = FCombo->lineEdit();
        }
        connect(FCombo, &QComboBox::activated, this, [this](int) { Commit(TCommit::Stay); });
        FCombo->installEventFilter(this);
        layout->addWidget(FCombo);
        layout->addStretch(1);
        setFocusProxy(FCombo);
    } else {
        FLineEdit = new QLineEdit(this);
        FLineEdit->setFrame(false);
        FLineEdit->setReadOnly(!canType);
        layout->addWidget(FLineEdit, 1);
        setFocusProxy(FLineEdit);
    }
    if (FLineEdit)
        FLineEdit->installEventFilter(this);
    if (attrs & praDialog) {
        FButton = new QToolButton(this);
        FButton->setText(QStringLiteral("..."));
        FButton->setFocusPolicy(Qt::NoFocus);
        FButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        FButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(FButton, &QToolButton::clicked, this, [this] {
            FDone = true;
            if (OnDialog)
                OnDialog();
        });
        layout->addWidget(FButton);
    }
}

QString TInspectorValueEditor::Text() const
{
    if (FLineEdit)
        return FLineEdit->text();
    return FCombo->currentText();
}

void TInspectorValueEditor::SetText(const QString& text)
{
    if (FCombo) {
        const int index = FCombo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index >= 0 || !FLineEdit) {
            // A value that the fixed list does not hold is shown as the one extra entry, so
            // that taking the editor's text gives it back unchanged.
            if (index < 0 && !text.isEmpty()) {
                FCombo->insertItem(0, text);
                FCombo->setCurrentIndex(0);
            } else {
                FCombo->setCurrentIndex(index);
            }
        } else {
            FCombo->setCurrentIndex(-1);
            FCombo->setEditText(text);
        }
        return;
    }
    FLineEdit->setText(text);
    FLineEdit->selectAll();
}

void TInspectorValueEditor::Commit(TCommit how)
{
    if (FDone)
        return;
    FDone = true;
    if (OnCommit)
        OnCommit(how);
}

bool TInspectorValueEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if ((key->modifiers() & Qt::ControlModifier) && FButton) {
                FButton->click();
                return true;
            }
            Commit(TCommit::Stay);
            return true;
        case Qt::Key_Escape:
            if (!FDone) {
                FDone = true;
                if (OnCancel)
                    OnCancel();
            }
            return true;
        case Qt::Key_Tab:
            Commit(TCommit::NextRow);
            return true;
        case Qt::Key_Backtab:
            Commit(TCommit::PreviousRow);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // The combo box's own list takes the focus while it is open.
        if (focus->reason() == Qt::PopupFocusReason)
            return false;
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == this)
                return false;
        Commit(TCommit::Stay);
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TInspectorDelegate

namespace {
/** A name two pixels in from the left; the whole cell is filled (no pixel of it is left to the
 *  view, which does not fill its background). */
void DrawNameText(TCanvas& canvas, const QRect& rect, const QString& text)
{
    canvas.TextRect(rect, rect.left() + 2, rect.top() + (rect.height() - canvas.TextHeight(text)) / 2, text);
}
}

TInspectorDelegate::TInspectorDelegate(TELPropertyInspector& inspector)
    : QStyledItemDelegate(&inspector)
    , FInspector(inspector)
{
}

void TInspectorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TInspectorRow* row = FInspector.RowOf(index);
    if (!row)
        return;
    const bool selected = option.state & QStyle::State_Selected;
    const bool flat = FInspector.SelectionStyle() == TELSelectionStyle::ssFlat;
    TCanvas canvas(*painter);
    canvas.SetFont(option.font);
    canvas.SetTextCache(&FInspector.TextCache());
    if (row->IsCategory()) {
        canvas.SetBrushColor(FInspector.CategoryBackgroundColor());
        canvas.SetFontColor(FInspector.CategoryFontColor());
        canvas.SetFont(FInspector.CategoryFont());
        DrawNameText(canvas, option.rect, row->Caption);
    } else if (index.column() == 0) {
        canvas.SetBrushColor(selected && flat ? FInspector.FlatSelectionBackgroundColor() : FInspector.Color());
        canvas.SetFontColor(selected && flat ? FInspector.FlatSelectionColor()
                            : row->Nested    ? FInspector.ComponentRefPropColor()
                                             : FInspector.FontColor());
        // A long name is cut at the splitter, as the value is at the edge.
        DrawNameText(canvas, option.rect, row->Caption);
    } else {
        const bool isObject = row->Editor->PropInfo().Kind == TTypeKind::tkClass;
        canvas.SetBrushColor(selected && flat ? FInspector.FlatSelectionBackgroundColor() : FInspector.Color());
        canvas.SetFontColor(selected && flat ? FInspector.FlatSelectionColor()
                            : isObject       ? FInspector.ComponentRefColor()
                                             : FInspector.ValuesColor());
        canvas.SetPenColor(canvas.FontColor());
        if (FInspector.HighlightNonDefault() && row->NonDefault) {
            QFont bold = option.font;
            bold.setBold(true);
            canvas.SetFont(bold);
        }
        // The view does not fill its background, and an editor need not fill the whole cell.
        canvas.FillRect(option.rect);
        // An editor may change the painter through the canvas; the next cell must not see it.
        painter->save();
        try {
            row->Editor->ValuesDrawValue(row->Value, canvas, option.rect, selected);
        } catch (...) {
            // Painting cannot show an error box (it would paint again); the cell stays as far
            // as it was drawn.
        }
        painter->restore();
    }
}

QSize TInspectorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {option.fontMetrics.horizontalAdvance(index.data().toString()) + 6, FInspector.RowHeight()};
}

QWidget* TInspectorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const TInspectorRow* row = FInspector.RowOf(index);
    if (!row || !row->Editor || !TInspectorModel::CanEdit(*row))
        return nullptr;
    TELPropEditor& editor = *row->Editor;
    const bool writable = !editor.PropInfo().ReadOnly();
    TELPropAttrs attrs = row->Attrs;
    if (!writable)
        attrs &= ~TELPropAttrs(praValueList);
    const bool canType = writable && !(attrs & praReadOnly);
    auto* widget = new TInspectorValueEditor(editor, attrs, canType, parent);
    widget->setFont(FInspector.font());
    auto* self = const_cast<TInspectorDelegate*>(this);
    widget->OnCommit = [self, widget](TInspectorValueEditor::TCommit how) {
        emit self->commitData(widget);
        // A change handler that inspected another object has already let the editor go
        // (the view hides the editors it releases).
        if (widget->isHidden())
            return;
        emit self->closeEditor(widget, how == TInspectorValueEditor::TCommit::NextRow       ? EditNextItem
                                       : how == TInspectorValueEditor::TCommit::PreviousRow ? EditPreviousItem
                                                                                             : NoHint);
    };
    widget->OnCancel = [self, widget] { emit self->closeEditor(widget, RevertModelCache); };
    const QPersistentModelIndex target(index);
    widget->OnDialog = [self, widget, target] {
        // The inline editor goes first (it is deleted later, not while its button's signal
        // runs); the dialog may then change the value it showed.
        emit self->closeEditor(widget, NoHint);
        self->FInspector.ExecuteDialog(target);
    };
    return widget;
}

void TInspectorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* widget = dynamic_cast<TInspectorValueEditor*>(editor))
        widget->SetText(index.data(Qt::EditRole).toString());
}

void TInspectorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* widget = dynamic_cast<TInspectorValueEditor*>(editor))
        model->setData(index, widget->Text(), Qt::EditRole);
}

void TInspectorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

// ---------------------------------------------------------------------------------------------
// TInspectorListDelegate

TInspectorListDelegate::TInspectorListDelegate(TELPropEditor& editor, QObject* parent)
    : QStyledItemDelegate(parent)
    , FEditor(&editor)
{
}

void TInspectorListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!FEditor) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    TCanvas canvas(*painter);
    canvas.SetFont(option.font);
    canvas.SetBrushColor(selected ? clHighlight : clWindow);
    canvas.SetFontColor(selected ? clHighlightText : clWindowText);
    canvas.SetPenColor(canvas.FontColor());
    canvas.FillRect(option.rect);
    try {
        FEditor->ListDrawValue(index.data().toString(), canvas, option.rect, selected);
    } catch (...) {
        // As for the value cells: no error box while painting.
    }
    painter->restore();
}

QSize TInspectorListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!FEditor)
        return size;
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    TCanvas canvas(painter);
    canvas.SetFont(option.font);
    const QString text = index.data().toString();
    try {
        size.setHeight(FEditor->ListMeasureHeight(text, canvas, size.height()));
        size.setWidth(FEditor->ListMeasureWidth(text, canvas, size.width()));
    } catch (...) {
        // The offered size stands.
    }
    return size;
}
