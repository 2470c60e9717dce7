/*
 * A tree view that shows the properties of the inspected objects as rows built by TInspectorModel
 * and painted by TInspectorDelegate together with its own drawRow and drawBranches. Changing the
 * object set, the arrangement or the shown kinds rebuilds the model. Expansion is then restored
 * from remembered lowercase keys, and the row with the same path is selected again. Editors report
 * changes through EditorModified, which refreshes the rows in place or rebuilds them while a TBusy
 * guard holds the model. The splitter is column 0's width and is dragged with the mouse near it.
 */
#include "platform/widgets/PropertyInspector.h"

#include "platform/widgets/Canvas.h"
#include "platform/widgets/InspectorDelegate.h"
#include "platform/widgets/InspectorModel.h"
#include "platform/widgets/UiBoundary.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {
/** How close to the splitter line the mouse must be to drag it, in pixels either side. */
constexpr int SplitterGrip = 3;
/** The narrowest either column may be made by dragging. */
constexpr int MinColumnWidth = 16;
/** Free pixels right of the longest name before the splitter. */
constexpr int NameRightMargin = 6;
}

TELPropertyInspector::TELPropertyInspector(QWidget* parent)
    : QTreeView(parent)
    , FModel(new TInspectorModel(*this))
    , FDelegate(new TInspectorDelegate(*this))
{
    // The category font starts as the widget's font in bold until SetCategoryFont replaces it.
    FCategoryFont = font();
    FCategoryFont.setBold(true);
    setModel(FModel);
    setItemDelegate(FDelegate);
    setHeaderHidden(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // AnyKeyPressed lets typing start an edit; the edit override further down sends it to the
    // value column.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(true);
    setUniformRowHeights(true);
    setIndentation(12);
    setExpandsOnDoubleClick(true);
    header()->setStretchLastSection(true);
    header()->setMinimumSectionSize(MinColumnWidth);
    setColumnWidth(0, 100);
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent needs to show the
    // split cursor near the splitter.
    viewport()->setMouseTracking(true);
    // Opaque painting skips the system's background fill; paintEvent and drawRow cover the
    // viewport themselves.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Expansion changes are recorded through NoteExpansion so that a later Rebuild can restore
    // them.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { NoteExpansion(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { NoteExpansion(index, false); });
    // Applies the initial colours to the palette.
    LookChanged();
}

TELPropertyInspector::~TELPropertyInspector()
{
    // The rows' editors point back here; they go before the view does.
    setModel(nullptr);
    // Deleted only after setModel(nullptr), so the view never holds a pointer to a destroyed
    // model.
    delete FModel;
}

// ---------------------------------------------------------------------------------------------
// The inspected set

void TELPropertyInspector::Clear()
{
    FObjects.clear();
    Rebuild();
}

void TELPropertyInspector::Add(TPersistent* object)
{
    // Null objects and objects already in the set are ignored without a rebuild.
    if (!object || std::find(FObjects.begin(), FObjects.end(), object) != FObjects.end())
        return;
    FObjects.push_back(object);
    Rebuild();
}

TPersistent* TELPropertyInspector::Objects(int index) const
{
    return index >= 0 && index < ObjectCount() ? FObjects[size_t(index)] : nullptr;
}

void TELPropertyInspector::Rebuild()
{
    // The current row's dotted path is taken before Build replaces the rows and invalidates their
    // indexes.
    const QString current = [&] {
        const TInspectorRow* row = RowOf(currentIndex());
        return row ? row->Path : QString();
    }();
    TInspectorModel::TOptions options;
    options.ByCategory = FArrangeKind == TELArrangeKind::akByCategory;
    // Of FPropKinds, only the pkReadOnly flag affects the build.
    options.ShowReadOnly = (FPropKinds & pkReadOnly) != 0;
    FModel->Build(FObjects, options);
    RestoreExpansion({});
    // When nothing was current, or the old path no longer exists, no row is selected.
    if (!current.isEmpty())
        if (const QModelIndex again = FindRow(current); again.isValid())
            setCurrentIndex(again);
}

void TELPropertyInspector::NoteExpansion(const QModelIndex& index, bool expanded)
{
    const TInspectorRow* row = RowOf(index);
    if (!row || FRestoring)
        return;
    // Categories are remembered when collapsed (they start expanded), properties when expanded.
    QSet<QString>& set = row->IsCategory() ? FCollapsedCategories : FExpandedPaths;
    // Keys are lowercased here and on lookup in RestoreExpansion, so the remembered state ignores
    // case.
    const QString key = (row->IsCategory() ? row->Caption : row->Path).toLower();
    // Collapsing a category inserts its caption and expanding it removes it again; expanding a
    // property inserts its path and collapsing it removes it.
    if (expanded == row->IsCategory())
        set.remove(key);
    else
        set.insert(key);
}

void TELPropertyInspector::RestoreExpansion(const QModelIndex& parent)
{
    FRestoring = true;
    for (int i = 0; i < FModel->rowCount(parent); ++i) {
        const QModelIndex index = FModel->index(i, 0, parent);
        const TInspectorRow* row = FModel->RowOf(index);
        if (row->IsCategory()) {
            // Category rows span both columns.
            setFirstColumnSpanned(i, parent, true);
            // A category is expanded only when FExpandedCategories is set and the user has not
            // collapsed that caption.
            setExpanded(index, FExpandedCategories && !FCollapsedCategories.contains(row->Caption.toLower()));
        } else if (!row->Children.empty()) {
            setExpanded(index, FExpandedPaths.contains(row->Path.toLower()));
        }
        // Recurses into every row, expanded or not, so nested rows get their state as well.
        RestoreExpansion(index);
    }
    FRestoring = false;
}

void TELPropertyInspector::UpdateItems()
{
    // When Refresh reports false, the rows are built again from scratch.
    if (!FModel->Refresh())
        Rebuild();
    viewport()->update();
}

void TELPropertyInspector::EditorModified(TELPropEditor& editor)
{
    // The rows may be built again below, the editor's with them: it is kept until this ends.
    TInspectorModel::TBusy busy(*FModel);
    // The object and the property name are read before the refresh and handed to OnModified after
    // it.
    TPersistent* object = editor.GetObject();
    const QString name = editor.PropName();
    UpdateItems();
    if (OnModified)
        OnModified(*this, object, name);
}

// ---------------------------------------------------------------------------------------------
// Rows

TInspectorRow* TELPropertyInspector::RowOf(const QModelIndex& index) const { return FModel->RowOf(index); }

QModelIndex TELPropertyInspector::FindRow(const QString& path) const
{
    const QStringList names = path.split(u'.');
    // Passes through category rows and matches one name per property level without regard to case.
    // For example, "Font.Size" finds a Font row and then its Size child.
    std::function<const TInspectorRow*(const TInspectorRow&, int)> find = [&](const TInspectorRow& parent,
                                                                             int level) -> const TInspectorRow* {
        for (const auto& child : parent.Children) {
            if (child->IsCategory()) {
                if (const TInspectorRow* found = find(*child, level))
                    return found;
            } else if (child->Caption.compare(names[level], Qt::CaseInsensitive) == 0) {
                return level + 1 == names.size() ? child.get() : find(*child, level + 1);
            }
        }
        return nullptr;
    };
    // The found row is asked for in column 1, the value column.
    return FModel->IndexOf(find(FModel->Root(), 0), 1);
}

TELPropEditor* TELPropertyInspector::RowEditor(const QModelIndex& index) const
{
    const TInspectorRow* row = RowOf(index);
    return row ? row->Editor.get() : nullptr;
}

void TELPropertyInspector::ExecuteDialog(const QModelIndex& index)
{
    TInspectorRow* row = RowOf(index);
    // Rows without an editor, or without the praDialog attribute, ignore the request.
    if (!row || !row->Editor || !(row->Attrs & praDialog))
        return;
    // The busy guard keeps the row's editor alive if Edit leads to a rebuild.
    TInspectorModel::TBusy busy(*FModel);
    TELPropEditor* editor = row->Editor.get();
    if (!RunGuarded([&] { editor->Edit(); }))
        UpdateItems();
}

// Four pixels more than the font's line height; for example, a 16-pixel font gives 20-pixel rows.
int TELPropertyInspector::RowHeight() const { return fontMetrics().height() + 4; }

QModelIndex TELPropertyInspector::ValueIndex(const QModelIndex& index) const
{
    const TInspectorRow* row = RowOf(index);
    // Category rows have no value cell, so their own index is kept.
    return row && !row->IsCategory() ? index.siblingAtColumn(1) : index;
}

// ---------------------------------------------------------------------------------------------
// Colours and flags

void TELPropertyInspector::LookChanged()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(FColor));
    p.setColor(QPalette::Window, ToQColor(FColor));
    p.setColor(QPalette::Text, ToQColor(FFontColor));
    // The style paints the selection under the branch marks; classic selection has none.
    const bool flat = FSelectionStyle == TELSelectionStyle::ssFlat;
    // Classic selection uses the normal background and text colours, so the style's highlight does
    // not show and drawRow draws a sunken frame instead.
    p.setColor(QPalette::Highlight, ToQColor(flat ? FFlatSelectionBackgroundColor : FColor));
    p.setColor(QPalette::HighlightedText, ToQColor(flat ? FFlatSelectionColor : FFontColor));
    setPalette(p);
    viewport()->update();
}

void TELPropertyInspector::SetColor(TColor value) { FColor = value; LookChanged(); }
void TELPropertyInspector::SetFontColor(TColor value) { FFontColor = value; LookChanged(); }
// Setters that only affect painting still go through LookChanged, whose viewport update repaints
// with the new value.
void TELPropertyInspector::SetValuesColor(TColor value) { FValuesColor = value; LookChanged(); }
void TELPropertyInspector::SetComponentRefColor(TColor value) { FComponentRefColor = value; LookChanged(); }
void TELPropertyInspector::SetComponentRefPropColor(TColor value) { FComponentRefPropColor = value; LookChanged(); }
void TELPropertyInspector::SetCategoryBackgroundColor(TColor value) { FCategoryBackgroundColor = value; LookChanged(); }
void TELPropertyInspector::SetGridColor(TColor value) { FGridColor = value; LookChanged(); }
void TELPropertyInspector::SetGutterColor(TColor value) { FGutterColor = value; LookChanged(); }
void TELPropertyInspector::SetGutterLineColor(TColor value) { FGutterLineColor = value; LookChanged(); }
void TELPropertyInspector::SetGridVisible(bool value) { FGridVisible = value; LookChanged(); }
void TELPropertyInspector::SetGutterVisible(bool value) { FGutterVisible = value; LookChanged(); }
void TELPropertyInspector::SetHighlightNonDefault(bool value) { FHighlightNonDefault = value; LookChanged(); }

void TELPropertyInspector::SetFlatSelectionBackgroundColor(TColor value)
{
    FFlatSelectionBackgroundColor = value;
    LookChanged();
}

void TELPropertyInspector::SetFlatSelectionColor(TColor value)
{
    FFlatSelectionColor = value;
    LookChanged();
}

void TELPropertyInspector::SetCategoryFont(const QFont& font, TColor color)
{
    FCategoryFont = font;
    FCategoryFontColor = color;
    LookChanged();
}

void TELPropertyInspector::SetSelectionStyle(TELSelectionStyle value)
{
    FSelectionStyle = value;
    LookChanged();
}

void TELPropertyInspector::SetExpandedCategories(bool value)
{
    FExpandedCategories = value;
    // Forgets the categories the user collapsed, so every category follows the new setting.
    FCollapsedCategories.clear();
    RestoreExpansion({});
}

void TELPropertyInspector::SetArrangeKind(TELArrangeKind value)
{
    // An unchanged value returns early and avoids a rebuild.
    if (FArrangeKind == value)
        return;
    FArrangeKind = value;
    Rebuild();
}

void TELPropertyInspector::SetPropKinds(TELPropKinds value)
{
    if (FPropKinds == value)
        return;
    FPropKinds = value;
    Rebuild();
}

int TELPropertyInspector::Splitter() const { return columnWidth(0); }

// Widths below MinColumnWidth are raised to 16.
void TELPropertyInspector::SetSplitter(int value) { setColumnWidth(0, std::max(value, MinColumnWidth)); }

// For example, with indentation 12, depth 1 and a 60-pixel name: 24 + 2 + 60 + 6 = 92.
int TELPropertyInspector::NameColumnWidthFor(const QString& name, int depth) const
{
    // As drawRow and the delegate lay a name out: the branch indent, two pixels, the text, and
    // room for the grid line at the splitter.
    return indentation() * (depth + 1) + 2 + fontMetrics().horizontalAdvance(name) + NameRightMargin;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TELPropertyInspector::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The rows are painted here rather than by the style: in the inspector's own colours, and
    // without the style's per-row work (a refresh repaints every row).
    const TInspectorRow* row = RowOf(index);
    if (!row)
        return;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    const bool flat = FSelectionStyle == TELSelectionStyle::ssFlat;
    // full spans the whole viewport width, not only this cell's rect.
    const QRect full(0, option.rect.top(), viewport()->width(), option.rect.height());
    // Category rows always take the category background, even when selected.
    const TColor background = row->IsCategory()       ? FCategoryBackgroundColor
                              : selected && flat ? FFlatSelectionBackgroundColor
                                                 : FColor;
    int depth = 0;
    // Counts ancestors below the root: a top-level row has depth 0, and a property inside a
    // category has depth 1.
    for (const TInspectorRow* up = row->Parent; up && up->Parent; up = up->Parent)
        ++depth;
    const int left = columnViewportPosition(0);
    const int indent = indentation() * (depth + 1);
    // The cells fill themselves; only the branch area left of them is filled here.
    painter->fillRect(QRect(0, full.top(), left + indent, full.height()), ToQColor(background));
    QStyleOptionViewItem cell = option;
    // The selected flag is set from the selection model for both cells.
    cell.state.setFlag(QStyle::State_Selected, selected);
    if (row->IsCategory()) {
        // A category's single cell runs from after the indent to the right edge.
        cell.rect = QRect(left + indent, full.top(), full.right() + 1 - left - indent, full.height());
        itemDelegate()->paint(painter, cell, index.siblingAtColumn(0));
    } else {
        // The name cell is narrowed by the indent, so every row's value column starts at column
        // 0's width.
        cell.rect = QRect(left + indent, full.top(), columnWidth(0) - indent, full.height());
        itemDelegate()->paint(painter, cell, index.siblingAtColumn(0));
        cell.rect = QRect(columnViewportPosition(1), full.top(), columnWidth(1), full.height());
        itemDelegate()->paint(painter, cell, index.siblingAtColumn(1));
    }
    // Branches are drawn last, over the indent area, so the gutter and the triangle sit on top of
    // the filled background.
    drawBranches(painter, QRect(left, full.top(), indent, full.height()), index);

    if (FGridVisible) {
        painter->setPen(ToQColor(FGridColor));
        painter->drawLine(full.left(), full.bottom(), full.right(), full.bottom());
        if (!row->IsCategory()) {
            // The vertical grid line falls one pixel left of the value column, on the splitter.
            const int x = columnViewportPosition(1) - 1;
            painter->drawLine(x, full.top(), x, full.bottom());
        }
    }
    if (selected && !flat && !row->IsCategory()) {
        // The classic selection: the name cell sunk into the grid.
        const QRect name(left, full.top(), columnWidth(0) - 1, full.height() - 1);
        // The frame stops one pixel short at the right and bottom. Shadow on the top and left with
        // highlight on the bottom and right gives the sunken look.
        painter->setPen(ToQColor(clBtnShadow));
        painter->drawLine(name.topLeft(), name.topRight());
        painter->drawLine(name.topLeft(), name.bottomLeft());
        painter->setPen(ToQColor(clBtnHighlight));
        painter->drawLine(name.bottomLeft(), name.bottomRight());
        painter->drawLine(name.topRight(), name.bottomRight());
    }
}

void TELPropertyInspector::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const TInspectorRow* row = RowOf(index);
    if (!row)
        return;
    // The gutter is one indentation-wide strip at the left of rect with a line on its right edge;
    // category rows get none.
    if (FGutterVisible && !row->IsCategory()) {
        const int width = indentation();
        painter->fillRect(QRect(rect.left(), rect.top(), width, rect.height()), ToQColor(FGutterColor));
        painter->setPen(ToQColor(FGutterLineColor));
        painter->drawLine(rect.left() + width - 1, rect.top(), rect.left() + width - 1, rect.bottom());
    }
    if (row->Children.empty())
        return;
    // A triangle in the row's text colour, pointing down when the row is expanded.
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    const TColor color = row->IsCategory()                                              ? FCategoryFontColor
                         : selected && FSelectionStyle == TELSelectionStyle::ssFlat ? FFlatSelectionColor
                                                                                     : FFontColor;
    // The mark sits in the last indentation-wide slot of rect, next to the row's text.
    const QRectF mark(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    const QPointF c = mark.center();
    // r is a quarter of the smaller side; for example, a 12 by 20 slot gives r = 3.
    const qreal r = std::min(mark.width(), mark.height()) / 4.0;
    // A collapsed row's triangle points right.
    const QPolygonF triangle = isExpanded(index)
                                   ? QPolygonF({QPointF(c.x() - r, c.y() - r / 2), QPointF(c.x() + r, c.y() - r / 2),
                                                QPointF(c.x(), c.y() + r)})
                                   : QPolygonF({QPointF(c.x() - r / 2, c.y() - r), QPointF(c.x() - r / 2, c.y() + r),
                                                QPointF(c.x() + r, c.y())});
    // Painter state is saved so that antialiasing, pen and brush do not carry into later painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQColor(color));
    painter->drawPolygon(triangle);
    painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

void TELPropertyInspector::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter outside an edit is handled here: with Ctrl it opens the dialog, otherwise it
    // starts editing the value cell.
    if (state() != EditingState && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const QModelIndex index = ValueIndex(currentIndex());
        if (event->modifiers() & Qt::ControlModifier)
            ExecuteDialog(index);
        else if (index.isValid())
            QTreeView::edit(index);
        // Accepted even when there is no valid index, so the key never reaches the base view.
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TELPropertyInspector::paintEvent(QPaintEvent* event)
{
    // The viewport is not filled by the widget system (every pixel is painted here once): the
    // rows paint themselves, and the space below the last row is filled in the row colour.
    QModelIndex last = FModel->index(FModel->rowCount() - 1, 0);
    // Finds the last visible row by descending through the last children of expanded rows.
    while (last.isValid() && isExpanded(last) && FModel->rowCount(last) > 0)
        last = FModel->index(FModel->rowCount(last) - 1, 0, last);
    // An empty model fills the whole viewport.
    const int bottom = last.isValid() ? visualRect(last).bottom() + 1 : 0;
    if (bottom < viewport()->height()) {
        QPainter painter(viewport());
        painter.fillRect(QRect(0, bottom, viewport()->width(), viewport()->height() - bottom), ToQColor(FColor));
    }
    QTreeView::paintEvent(event);
}

// For example, with a 100-pixel name column, x from 97 to 103 grabs the splitter.
bool TELPropertyInspector::NearSplitter(int x) const { return std::abs(x - columnWidth(0)) <= SplitterGrip; }

void TELPropertyInspector::mousePressEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    // A press near the splitter is consumed before the base view can change the selection.
    if (event->button() == Qt::LeftButton && NearSplitter(x)) {
        FDraggingSplitter = true;
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
    // A persistent index keeps the position valid if the base handler's work changes the rows.
    const QPersistentModelIndex index(indexAt(event->position().toPoint()));
    // A single left click on an editable value cell starts editing at once.
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() == 1 && state() != EditingState
        && (index.flags() & Qt::ItemIsEditable))
        QTreeView::edit(index);
}

void TELPropertyInspector::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (FDraggingSplitter) {
        // Keeps at least MinColumnWidth on both sides; for example, a 200-pixel viewport clamps x
        // to 16..184, and the max keeps the bounds ordered in viewports narrower than 32.
        SetSplitter(std::clamp(x, MinColumnWidth, std::max(MinColumnWidth, viewport()->width() - MinColumnWidth)));
        event->accept();
        return;
    }
    // Outside a drag, the cursor shows the split shape near the splitter and is reset elsewhere.
    if (NearSplitter(x))
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
    QTreeView::mouseMoveEvent(event);
}

void TELPropertyInspector::mouseReleaseEvent(QMouseEvent* event)
{
    // Ends a splitter drag without passing the release to the base view.
    if (FDraggingSplitter) {
        FDraggingSplitter = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

QModelIndex TELPropertyInspector::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Tab and Shift+Tab step through the rows, staying in the value column.
    if (cursorAction == MoveNext || cursorAction == MovePrevious) {
        // Steps through visible rows from the name column, so categories are included and keep
        // their own index through ValueIndex.
        const QModelIndex current = currentIndex().siblingAtColumn(0);
        const QModelIndex next = cursorAction == MoveNext ? indexBelow(current) : indexAbove(current);
        // Past the first or last row, an invalid index is returned.
        return next.isValid() ? ValueIndex(next) : QModelIndex();
    }
    return QTreeView::moveCursor(cursorAction, modifiers);
}

// Double-clicking a name also arrives here and edits its value.
bool TELPropertyInspector::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Typing on a row, or F2, edits its value whichever cell is current.
    return QTreeView::edit(ValueIndex(index), trigger, event);
}
