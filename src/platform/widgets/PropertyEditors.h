#pragma once
// Property editors of the property inspector: one editor object per shown property, bound to the
// inspected objects and the property's published description. The inspector asks the editor for
// the value text, hands it typed or chosen texts, offers its value list in a drop-down, calls its
// dialog from the "..." button and lets it draw the value cell and the list rows. Descendants
// override the operations they change; the standard editors of each kind of property are here.

#include "platform/core/ClassRef.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class TCanvas;
class TELPropertyInspector;

/** The attribute flags; the values are those of the pack's set (the dialog flag is 4). */
enum TELPropAttr : unsigned {
    praValueList = 1u << 0,      // a drop-down of the value list
    praSubProperties = 1u << 1,  // the value is an object whose properties are rows below it
    praDialog = 1u << 2,         // a "..." button that calls Edit
    praMultiSelect = 1u << 3,    // shown when several objects are inspected
    praSortList = 1u << 4,       // the value list is sorted
    praReadOnly = 1u << 5,       // the text cannot be typed (the list and the dialog still work)
    praOwnerDrawValues = 1u << 6, // the list rows are drawn by ListDrawValue
};
using TELPropAttrs = unsigned;

/** The base of every property editor. A QObject only so that windows opened by an editor can
 *  hold it as a QPointer and see when the inspector has discarded it. */
class TELPropEditor : public QObject {
public:
    TELPropEditor() = default;
    ~TELPropEditor() override = default;

    /** Done by the inspector before any operation is called. */
    void Bind(TELPropertyInspector* inspector, std::vector<TPersistent*> objects, const TPropInfo& prop);

    /** The inspector that shows the editor's row; null once that inspector is gone. */
    TELPropertyInspector* Inspector() const { return FInspectorAlive ? FInspector : nullptr; }
    int ObjectCount() const { return int(FObjects.size()); }
    /** The inspected object at index, null outside the range. */
    TPersistent* GetObject(int index = 0) const;
    const TPropInfo& PropInfo() const { return *FProp; }
    const QString& PropName() const { return FProp->Name; }
    const QString& PropTypeName() const { return FProp->TypeName; }

    // The operations, in the pack's slot order.
    /** The value text of the first inspected object. */
    virtual QString GetValue();
    /** Converts the text and stores it on every inspected object. */
    virtual void SetValue(const QString& text);
    virtual TELPropAttrs GetAttrs();
    /** Appends the texts of the drop-down list. */
    virtual void GetValues(QStringList& values);
    /** The dialog behind the "..." button. */
    virtual void Edit();
    /** The width a list row of value asks for; width is what the inspector offers. */
    virtual int ListMeasureWidth(const QString& value, TCanvas& canvas, int width);
    /** The height a list row of value asks for; height is what the inspector offers. */
    virtual int ListMeasureHeight(const QString& value, TCanvas& canvas, int height);
    /** Draws one row of the drop-down list; the canvas carries the row's colours. */
    virtual void ListDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected);
    /** Draws the value cell; the canvas carries the cell's colours. */
    virtual void ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected);

    /** The value text when exactly one object is inspected, else empty. */
    QString EditorCommonValueText();
    /** Tells the inspector that the value changed (after a dialog or a direct change). */
    void Modified();

protected:
    QVariant GetVariantValue(int index = 0) const;
    /** Stores the value on every inspected object through the property's setter, then Modified. */
    void SetVariantValue(const QVariant& value);
    int GetOrdValue(int index = 0) const { return GetVariantValue(index).toInt(); }
    void SetOrdValue(int value) { SetVariantValue(QVariant(value)); }
    QString GetStrValue(int index = 0) const { return GetVariantValue(index).toString(); }
    void SetStrValue(const QString& value) { SetVariantValue(QVariant(value)); }
    /** The object a class property exposes on the object at index; null when none. */
    TPersistent* GetObjectValue(int index = 0) const;

private:
    // The inspector is only declared here: its QObject part tells whether it still exists.
    TELPropertyInspector* FInspector = nullptr;
    QPointer<QObject> FInspectorAlive;
    std::vector<TPersistent*> FObjects;
    const TPropInfo* FProp = nullptr;
};

/** The pack's routine of the same name: the editor's Modified. */
void EditorModified(TELPropEditor* editor);

/** Texts typed as they stand. */
class TELStringPropEditor : public TELPropEditor {
public:
    TELPropAttrs GetAttrs() override;
};

/** Integers as decimal text; a text that is not an integer raises the conversion error. */
class TELIntegerPropEditor : public TELPropEditor {
public:
    QString GetValue() override;
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
};

/** An enumeration chosen from its identifiers. */
class TELEnumPropEditor : public TELPropEditor {
public:
    QString GetValue() override;
    /** An identifier of the type, without regard to case; "Invalid property value" otherwise. */
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** False or True. */
class TELBoolPropEditor : public TELEnumPropEditor {
public:
    QString GetValue() override;
    void SetValue(const QString& text) override;
};

/** An object property: "(" + the object's class name + ")", and its own properties below. */
class TELClassPropEditor : public TELPropEditor {
public:
    QString GetValue() override;
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    /** The object the property exposes on the inspected object at index. */
    TPersistent* ValueObject(int index = 0) const { return GetObjectValue(index); }
};

/** A toolkit colour: its identifier or "$" and eight hexadecimal digits, the identifiers in the
 *  list with a swatch each, and the colour dialog. */
class TELColorPropEditor : public TELIntegerPropEditor {
public:
    QString GetValue() override;
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
    void Edit() override;
    int ListMeasureWidth(const QString& value, TCanvas& canvas, int width) override;
    void ListDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected) override;
    void ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected) override;
};

/** Any other kind of value: shown, not edited. */
class TELReadOnlyPropEditor : public TELPropEditor {
public:
    TELPropAttrs GetAttrs() override;
};

/** Writes text in the cell as the standard editors do: one pixel in from the left, centred
 *  in height, in the canvas's font colour over its brush. */
void DrawPropertyText(TCanvas& canvas, const QRect& rect, const QString& text);
