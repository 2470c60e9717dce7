#pragma once
// The rows of the property inspector as an item model: category rows, one row per shown
// property with its editor, and the rows of an object property's own properties below it.
// Column 0 is the name, column 1 the value text as last read.

#include "platform/widgets/PropertyEditors.h"

#include <QAbstractItemModel>
#include <memory>
#include <vector>

class TELPropertyInspector;

struct TInspectorRow {
    TInspectorRow* Parent = nullptr;
    int Index = 0; // among the parent's children
    std::vector<std::unique_ptr<TInspectorRow>> Children;
    /** The property's name, or the category's. */
    QString Caption;
    /** Names from the top row down, joined by "." ("Font.Size"); categories are not part of it. */
    QString Path;
    /** Null for a category row. */
    std::unique_ptr<TELPropEditor> Editor;
    /** The object a sub-property row's parent exposed when the rows were built. */
    TPersistent* SubObject = nullptr;
    /** A row below an object property. */
    bool Nested = false;

    // As last read by Refresh.
    QString Value;
    TELPropAttrs Attrs = 0;
    bool NonDefault = false;

    bool IsCategory() const { return !Editor; }
};

class TInspectorModel : public QAbstractItemModel {
public:
    enum : int { RowRole = Qt::UserRole + 1 };

    explicit TInspectorModel(TELPropertyInspector& inspector);
    ~TInspectorModel() override;

    struct TOptions {
        bool ByCategory = false;
        bool ShowReadOnly = true;
    };
    /** New rows for the objects (the first one's class gives the properties; with several
     *  objects only those all of them publish, with editors that allow several). */
    void Build(const std::vector<TPersistent*>& objects, const TOptions& options);
    /** Re-reads every value and attribute; false when an object property now exposes another
     *  object than its rows were built for (the rows must be built again). */
    bool Refresh();

    /** While held, rows that a rebuild drops are kept alive: an editor may be running. */
    class TBusy {
    public:
        explicit TBusy(TInspectorModel& model) : FModel(model) { ++FModel.FBusy; }
        ~TBusy();
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;

    private:
        TInspectorModel& FModel;
    };

    TInspectorRow* RowOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TInspectorRow* row, int column) const;
    const TInspectorRow& Root() const { return *FRoot; }
    /** Refreshes one row (the value it shows and its attributes). */
    void ReadRow(TInspectorRow& row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /** Hands a typed or chosen text to the row's editor, unless it is the text shown already.
     *  An error is shown in an error box; the property keeps its value then. */
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

    /** True when the row offers an inline editor (a text, a list or a dialog). */
    static bool CanEdit(const TInspectorRow& row);

private:
    void AddPropertyRows(TInspectorRow& parent, const std::vector<TPersistent*>& objects, bool showReadOnly, int depth);
    bool RefreshRows(TInspectorRow& parent, bool& changed);

    TELPropertyInspector& FInspector;
    std::unique_ptr<TInspectorRow> FRoot;
    std::vector<std::unique_ptr<TInspectorRow>> FRetired;
    int FBusy = 0;
};
