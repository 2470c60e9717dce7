#pragma once
// The property inspector control: the published properties of the inspected objects as rows
// of a name column and a value column with a movable splitter between them, arranged by name or
// by category, object properties expandable into their own rows. Each row's property editor
// (see PropertyEditorRegistry.h) gives the value text, the inline editor (a text, a drop-down
// of its value list, a "..." button for its dialog) and may draw the cell itself.
//
// Keys as in Qt's item views: arrows move and expand, Enter or typing edits, Escape drops the
// typed text, Tab and Shift+Tab move to the next and previous row (taking the text when
// editing), Ctrl+Enter opens the row's dialog. A change that fails is shown in an error box and
// the property keeps its value.
//
// The inspector keeps plain references to the inspected objects: the host clears it (or
// inspects another object) before an inspected object goes away.

#include "platform/core/ClassRef.h"
#include "platform/core/Colors.h"
#include "platform/widgets/Canvas.h"

#include <QFont>
#include <QSet>
#include <QTreeView>
#include <functional>
#include <vector>

class TELPropEditor;
class TInspectorDelegate;
class TInspectorModel;
struct TInspectorRow;

enum class TELArrangeKind { akByCategory, akByName };
enum class TELSelectionStyle { ssClassic, ssFlat };

enum TELPropKind : unsigned {
    pkProperties = 1u << 0, // the properties that can be written
    pkReadOnly = 1u << 1,   // and those that cannot
};
using TELPropKinds = unsigned;

class TELPropertyInspector : public QTreeView {
public:
    explicit TELPropertyInspector(QWidget* parent = nullptr);
    ~TELPropertyInspector() override;

    // The inspected set.
    /** Empties the inspected set and the rows. */
    void Clear();
    /** Adds an object to the inspected set and builds the rows again. */
    void Add(TPersistent* object);
    int ObjectCount() const { return int(FObjects.size()); }
    TPersistent* Objects(int index) const;
    /** Reads every value again and repaints; the rows, what is expanded and the scroll
     *  position stay. */
    void UpdateItems();
    /** Builds the rows again (what was expanded is expanded again). */
    void Rebuild();

    /** Raised after a cell, a list or a dialog changed a property: the object whose property
     *  changed (for a row below an object property, that object) and the property's name. */
    std::function<void(TELPropertyInspector& sender, TPersistent* object, const QString& propName)> OnModified;

    // Colours and flags.
    TColor Color() const { return FColor; }
    /** The background of the rows. */
    void SetColor(TColor value);
    TColor FontColor() const { return FFontColor; }
    /** The property names. */
    void SetFontColor(TColor value);
    TColor ValuesColor() const { return FValuesColor; }
    void SetValuesColor(TColor value);
    TColor ComponentRefColor() const { return FComponentRefColor; }
    /** The values of object properties. */
    void SetComponentRefColor(TColor value);
    TColor ComponentRefPropColor() const { return FComponentRefPropColor; }
    /** The names of the rows below an object property. */
    void SetComponentRefPropColor(TColor value);
    TColor CategoryBackgroundColor() const { return FCategoryBackgroundColor; }
    void SetCategoryBackgroundColor(TColor value);
    const QFont& CategoryFont() const { return FCategoryFont; }
    TColor CategoryFontColor() const { return FCategoryFontColor; }
    void SetCategoryFont(const QFont& font, TColor color);
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor value);
    TColor GutterColor() const { return FGutterColor; }
    void SetGutterColor(TColor value);
    TColor GutterLineColor() const { return FGutterLineColor; }
    void SetGutterLineColor(TColor value);
    TColor FlatSelectionBackgroundColor() const { return FFlatSelectionBackgroundColor; }
    void SetFlatSelectionBackgroundColor(TColor value);
    TColor FlatSelectionColor() const { return FFlatSelectionColor; }
    void SetFlatSelectionColor(TColor value);
    bool GridVisible() const { return FGridVisible; }
    void SetGridVisible(bool value);
    bool GutterVisible() const { return FGutterVisible; }
    /** A strip at the left of every row in the gutter colour, with a line at its right edge. */
    void SetGutterVisible(bool value);
    bool ExpandedCategories() const { return FExpandedCategories; }
    /** Whether category rows start expanded. */
    void SetExpandedCategories(bool value);
    TELArrangeKind ArrangeKind() const { return FArrangeKind; }
    void SetArrangeKind(TELArrangeKind value);
    TELSelectionStyle SelectionStyle() const { return FSelectionStyle; }
    /** Flat: the selected row in the flat selection colours; classic: a sunken frame around
     *  the selected row's name. */
    void SetSelectionStyle(TELSelectionStyle value);
    TELPropKinds PropKinds() const { return FPropKinds; }
    void SetPropKinds(TELPropKinds value);
    bool HighlightNonDefault() const { return FHighlightNonDefault; }
    /** Values that differ from the property's default are written in bold. */
    void SetHighlightNonDefault(bool value);
    /** The width of the name column. */
    int Splitter() const;
    void SetSplitter(int value);
    /** The name column's width that shows a property name whole on a row of that depth (0 for
     *  the top rows), in the inspector's font. */
    int NameColumnWidthFor(const QString& name, int depth = 0) const;

    // Rows.
    /** The value cell of the row of the property at path (names from the top row down,
     *  joined by ".", without regard to case); invalid when there is no such row. */
    QModelIndex FindRow(const QString& path) const;
    /** The row's property editor; null for a category row or an invalid index. */
    TELPropEditor* RowEditor(const QModelIndex& index) const;
    /** Runs the dialog of the row's editor, as the "..." button does. */
    void ExecuteDialog(const QModelIndex& index);
    /** The height of every row. */
    int RowHeight() const;

    /** Called by a property editor when its value changed. */
    void EditorModified(TELPropEditor& editor);

    /** The row behind a model index of this inspector (for its delegate). */
    TInspectorRow* RowOf(const QModelIndex& index) const;
    /** The laid-out texts of the cells (for its delegate). */
    TTextLayoutCache& TextCache() const { return FTextCache; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void LookChanged();
    void NoteExpansion(const QModelIndex& index, bool expanded);
    void RestoreExpansion(const QModelIndex& parent);
    bool NearSplitter(int x) const;
    QModelIndex ValueIndex(const QModelIndex& index) const;

    TInspectorModel* FModel;
    TInspectorDelegate* FDelegate;
    std::vector<TPersistent*> FObjects;
    /** Paths of the expanded property rows and names of the collapsed categories. */
    QSet<QString> FExpandedPaths;
    QSet<QString> FCollapsedCategories;
    bool FRestoring = false;
    bool FDraggingSplitter = false;
    mutable TTextLayoutCache FTextCache;

    TColor FColor = clBtnFace;
    TColor FFontColor = clBlack;
    TColor FValuesColor = clNavy;
    TColor FComponentRefColor = clMaroon;
    TColor FComponentRefPropColor = clGreen;
    TColor FCategoryBackgroundColor = clHighlight;
    QFont FCategoryFont;
    TColor FCategoryFontColor = clHighlightText;
    TColor FGridColor = clCream;
    TColor FGutterColor = clBtnShadow;
    TColor FGutterLineColor = clBtnShadow;
    TColor FFlatSelectionBackgroundColor = clHighlight;
    TColor FFlatSelectionColor = clHighlightText;
    bool FGridVisible = true;
    bool FGutterVisible = false;
    bool FExpandedCategories = true;
    TELArrangeKind FArrangeKind = TELArrangeKind::akByName;
    TELSelectionStyle FSelectionStyle = TELSelectionStyle::ssClassic;
    TELPropKinds FPropKinds = pkProperties;
    bool FHighlightNonDefault = true;
};
