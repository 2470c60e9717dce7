/*
 * Builds the property inspector's tree of rows for one or more selected objects and presents it to
 * Qt as a two-column item model (name and value). Build creates a new tree of TInspectorRow, each
 * row with a property editor bound to the objects, and can group the rows under category rows; it
 * then swaps the tree in with a model reset. Refresh reads every editor again and signals the rows
 * that changed, and it returns false when the tree's shape no longer fits the objects. setData
 * writes through the editor inside a TBusy scope, so a rebuild that happens during that write
 * leaves the old rows alive until the scope ends.
 */
#include "platform/widgets/InspectorModel.h"

#include "platform/core/Exceptions.h"
#include "platform/widgets/PropertyEditorRegistry.h"
#include "platform/widgets/PropertyInspector.h"
#include "platform/widgets/UiBoundary.h"

#include <algorithm>
#include <map>

namespace {

/** Object properties nest at most this deep; a deeper chain is shown collapsed without rows. */
constexpr int MaxNesting = 8;

// Case-insensitive, so "color" and "Color" sort together and stable_sort keeps their order of
// arrival.
bool ByCaption(const std::unique_ptr<TInspectorRow>& a, const std::unique_ptr<TInspectorRow>& b)
{
    return a->Caption.compare(b->Caption, Qt::CaseInsensitive) < 0;
}

// Must follow every reorder: index() and IndexOf use Index as the Qt row number, and parent()
// follows Parent.
void Renumber(TInspectorRow& parent)
{
    for (size_t i = 0; i < parent.Children.size(); ++i) {
        parent.Children[i]->Parent = &parent;
        parent.Children[i]->Index = int(i);
    }
}

/** The property as every object publishes it; null when one of them does not. */
bool AllPublish(const std::vector<TPersistent*>& objects, const TPropInfo* prop)
{
    // The same description, not just the same name: its getter casts to the class that
    // declares it, so only objects of that class (or derived) may be read through it.
    return std::all_of(objects.begin(), objects.end(),
                       [&](TPersistent* o) { return o->ClassType().FindProperty(prop->Name) == prop; });
}

} // namespace

TInspectorModel::TBusy::~TBusy()
{
    // Nested scopes each raise the count; the replaced trees are freed only when the outermost
    // scope ends, after every running editor has returned.
    if (--FModel.FBusy == 0)
        FModel.FRetired.clear();
}

TInspectorModel::TInspectorModel(TELPropertyInspector& inspector)
    : QAbstractItemModel(&inspector)
    , FInspector(inspector)
    , FRoot(std::make_unique<TInspectorRow>())
{
}

TInspectorModel::~TInspectorModel() = default;

void TInspectorModel::Build(const std::vector<TPersistent*>& objects, const TOptions& options)
{
    // The new tree is built entirely outside the model, so views see the old rows until the reset.
    auto root = std::make_unique<TInspectorRow>();
    if (!objects.empty()) {
        AddPropertyRows(*root, objects, options.ShowReadOnly, 0);
        if (options.ByCategory) {
            std::map<QString, std::unique_ptr<TInspectorRow>> categories;
            const TClassRef& cls = objects.front()->ClassType();
            for (auto& row : root->Children) {
                const QString name = PropertyCategory(cls, row->Caption);
                // Category names are keyed in lower case, so "Layout" and "layout" share one
                // category, which keeps the spelling seen first.
                auto& category = categories[name.toLower()];
                if (!category) {
                    category = std::make_unique<TInspectorRow>();
                    category->Caption = name;
                }
                category->Children.push_back(std::move(row));
                Renumber(*category);
            }
            root->Children.clear();
            for (auto& [key, category] : categories)
                root->Children.push_back(std::move(category));
            // The map orders by lower-case key; this sort then puts the categories in the same
            // case-insensitive order that the rows use.
            std::stable_sort(root->Children.begin(), root->Children.end(), ByCaption);
            Renumber(*root);
        }
    }
    beginResetModel();
    std::swap(FRoot, root);
    endResetModel();
    // The old rows may belong to an editor that is still running.
    if (FBusy > 0)
        FRetired.push_back(std::move(root));
}

void TInspectorModel::AddPropertyRows(TInspectorRow& parent, const std::vector<TPersistent*>& objects,
                                      bool showReadOnly, int depth)
{
    const TClassRef& cls = objects.front()->ClassType();
    for (const TPropInfo* prop : cls.Properties()) {
        // Read-only object properties are kept, since their sub-properties may still be writable.
        if (prop->ReadOnly() && prop->Kind != TTypeKind::tkClass && !showReadOnly)
            continue;
        if (objects.size() > 1 && !AllPublish(objects, prop))
            continue;
        auto row = std::make_unique<TInspectorRow>();
        row->Caption = prop->Name;
        // For example, a Name row under a Font row gets the path "Font.Name".
        row->Path = parent.Path.isEmpty() ? prop->Name : parent.Path + u'.' + prop->Name;
        row->Nested = depth > 0;
        row->Editor = CreatePropEditor(*prop, cls);
        row->Editor->Bind(&FInspector, objects, *prop);
        ReadRow(*row);
        // With several objects selected, only editors that accept a multiple selection keep their
        // row; the editor was still created and read first.
        if (objects.size() > 1 && !(row->Attrs & praMultiSelect))
            continue;
        // Nesting stops at depth MaxNesting, so rows at that depth show no children.
        if ((row->Attrs & praSubProperties) && prop->GetObject && depth < MaxNesting) {
            std::vector<TPersistent*> subObjects;
            for (TPersistent* object : objects)
                subObjects.push_back(prop->GetObject(*object));
            // An object that exposes itself (or an object above it) would nest without end.
            const bool cycle = std::any_of(subObjects.begin(), subObjects.end(), [&](TPersistent* sub) {
                // A missing sub-object on any of the selected objects also stops the nesting.
                if (!sub)
                    return true;
                for (const TInspectorRow* up = &parent; up; up = up->Parent)
                    if (up->Editor && up->Editor->GetObject() == sub)
                        return true;
                return std::find(objects.begin(), objects.end(), sub) != objects.end();
            });
            if (!cycle) {
                row->SubObject = subObjects.front();
                row->Parent = &parent;
                AddPropertyRows(*row, subObjects, showReadOnly, depth + 1);
            }
        }
        parent.Children.push_back(std::move(row));
    }
    // Each level is sorted on its own, once all of its rows are in.
    std::stable_sort(parent.Children.begin(), parent.Children.end(), ByCaption);
    Renumber(parent);
}

void TInspectorModel::ReadRow(TInspectorRow& row) const
{
    if (!row.Editor)
        return;
    try {
        row.Value = row.Editor->GetValue();
        row.Attrs = row.Editor->GetAttrs();
        const TPropInfo& prop = row.Editor->PropInfo();
        const TPersistent* object = row.Editor->GetObject();
        // NonDefault needs a declared default, a getter and a bound object; the current value of
        // that object is compared with the default.
        row.NonDefault = prop.Default.isValid() && prop.Get && object && prop.Get(*object) != prop.Default;
    } catch (const Exception& e) {
        // A getter that fails shows its message instead of a value and offers no editing.
        row.Value = e.Message();
        // praReadOnly without praValueList or praDialog makes CanEdit false, so the message cannot
        // be edited.
        row.Attrs = praReadOnly;
    } catch (const std::exception& e) {
        row.Value = QString::fromLocal8Bit(e.what());
        row.Attrs = praReadOnly;
    }
}

bool TInspectorModel::Refresh()
{
    bool changed = false;
    // The changed flag only serves the recursion; the result tells whether the tree still fits,
    // not whether any value changed.
    return RefreshRows(*FRoot, changed);
}

bool TInspectorModel::RefreshRows(TInspectorRow& parent, bool& changed)
{
    for (auto& child : parent.Children) {
        TInspectorRow& row = *child;
        if (row.Editor) {
            const QString oldValue = row.Value;
            const TELPropAttrs oldAttrs = row.Attrs;
            const bool oldNonDefault = row.NonDefault;
            ReadRow(row);
            // A row that gains or loses sub-properties changes the tree's shape; false stops at
            // once and leaves the rows after it unread.
            if ((row.Attrs & praSubProperties) != (oldAttrs & praSubProperties))
                return false;
            if (row.SubObject || !row.Children.empty()) {
                const TPropInfo& prop = row.Editor->PropInfo();
                TPersistent* object = row.Editor->GetObject();
                // A different object behind a nested row means that its children describe the
                // wrong object.
                if (!prop.GetObject || !object || prop.GetObject(*object) != row.SubObject)
                    return false;
            }
            if (row.Value != oldValue || row.Attrs != oldAttrs || row.NonDefault != oldNonDefault) {
                changed = true;
                // Both columns are signalled, since the value, the bold non-default state and the
                // editability can all change.
                emit dataChanged(IndexOf(&row, 0), IndexOf(&row, 1));
            }
        }
        if (!RefreshRows(row, changed))
            return false;
    }
    return true;
}

TInspectorRow* TInspectorModel::RowOf(const QModelIndex& index) const
{
    // An index from another model carries a pointer of another type, so it is refused.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TInspectorRow*>(index.internalPointer());
}

QModelIndex TInspectorModel::IndexOf(const TInspectorRow* row, int column) const
{
    if (!row || row == FRoot.get())
        return {};
    return createIndex(row->Index, column, const_cast<TInspectorRow*>(row));
}

QModelIndex TInspectorModel::index(int row, int column, const QModelIndex& parent) const
{
    const TInspectorRow* p = parent.isValid() ? RowOf(parent) : FRoot.get();
    if (!p || row < 0 || row >= int(p->Children.size()) || column < 0 || column > 1)
        return {};
    // The index stores the child row itself, which RowOf reads back.
    return createIndex(row, column, p->Children[size_t(row)].get());
}

QModelIndex TInspectorModel::parent(const QModelIndex& child) const
{
    const TInspectorRow* row = RowOf(child);
    // Rows directly under the hidden root have no parent index, as Qt expects of top-level rows.
    if (!row || !row->Parent || row->Parent == FRoot.get())
        return {};
    return IndexOf(row->Parent, 0);
}

int TInspectorModel::rowCount(const QModelIndex& parent) const
{
    // Only the name column has children, as Qt tree views expect.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const TInspectorRow* p = parent.isValid() ? RowOf(parent) : FRoot.get();
    return p ? int(p->Children.size()) : 0;
}

int TInspectorModel::columnCount(const QModelIndex&) const { return 2; }

bool TInspectorModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TInspectorModel::data(const QModelIndex& index, int role) const
{
    const TInspectorRow* row = RowOf(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == 0 ? row->Caption : row->Value;
    case Qt::ToolTipRole:
        return index.column() == 1 && !row->IsCategory() ? QVariant(row->Value) : QVariant();
    case RowRole:
        // Gives the raw row pointer to code that holds only a QVariant.
        return QVariant::fromValue(static_cast<void*>(const_cast<TInspectorRow*>(row)));
    default:
        return {};
    }
}

bool TInspectorModel::CanEdit(const TInspectorRow& row)
{
    if (!row.Editor)
        return false;
    // A dialog keeps the row editable even when the property itself is read-only.
    if (row.Attrs & praDialog)
        return true;
    if (row.Editor->PropInfo().ReadOnly())
        return false;
    return (row.Attrs & praValueList) || !(row.Attrs & praReadOnly);
}

Qt::ItemFlags TInspectorModel::flags(const QModelIndex& index) const
{
    const TInspectorRow* row = RowOf(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 1 && CanEdit(*row))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TInspectorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TInspectorRow* row = RowOf(index);
    if (role != Qt::EditRole || index.column() != 1 || !row || !row->Editor)
        return false;
    const QString text = value.toString();
    // Unchanged text is not written, so a value is not set again just because the editor closed.
    if (text == row->Value)
        return false;
    TBusy busy(*this);
    TELPropEditor* editor = row->Editor.get();
    const bool done = RunGuarded([&] { editor->SetValue(text); });
    // After a failed write, the inspector is asked to update its items, so the cell does not keep
    // the rejected text.
    if (!done)
        FInspector.UpdateItems();
    return done;
}
