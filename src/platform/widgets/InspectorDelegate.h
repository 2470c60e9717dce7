#pragma once
// The cells of the property inspector: how rows are painted in the inspector's colours, and the
// inline editor of a value cell (a text, a drop-down of the editor's value list, a "..." button
// for its dialog), built from the property editor's attributes.

#include "platform/widgets/PropertyEditors.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QToolButton;
class TELPropertyInspector;

/** The inline editor of one value cell. Keys are handled here rather than by the view's
 *  delegate, since the keys reach the inner line edit or combo box first. */
class TInspectorValueEditor : public QWidget {
public:
    /** canType: the text may be typed; otherwise the list or the dialog alone change it. */
    TInspectorValueEditor(TELPropEditor& editor, TELPropAttrs attrs, bool canType, QWidget* parent);

    QString Text() const;
    void SetText(const QString& text);

    QLineEdit* LineEdit() const { return FLineEdit; }
    QComboBox* ComboBox() const { return FCombo; }
    QToolButton* DialogButton() const { return FButton; }

    /** Enter, a choice from the list, Tab (next row), Backtab (previous row) or the focus
     *  leaving the editor: take the text. */
    enum class TCommit { Stay, NextRow, PreviousRow };
    std::function<void(TCommit)> OnCommit;
    /** Escape: drop the text. */
    std::function<void()> OnCancel;
    /** The "..." button or Ctrl+Enter. */
    std::function<void()> OnDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Commit(TCommit how);

    QLineEdit* FLineEdit = nullptr;
    QComboBox* FCombo = nullptr;
    QToolButton* FButton = nullptr;
    bool FDone = false;
};

/** Paints the rows and makes the inline editors. */
class TInspectorDelegate : public QStyledItemDelegate {
public:
    explicit TInspectorDelegate(TELPropertyInspector& inspector);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TELPropertyInspector& FInspector;
};

/** Draws the rows of a drop-down list through the property editor (owner-drawn values). */
class TInspectorListDelegate : public QStyledItemDelegate {
public:
    TInspectorListDelegate(TELPropEditor& editor, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<TELPropEditor> FEditor;
};
