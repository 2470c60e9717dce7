/*
 * Implements the base property editor and the standard editors. Bind gives the base its inspector,
 * objects and property description. By default reads call the property's Get on the first object,
 * and writes call its Set on every object and then Modified, which notifies the inspector. Typed
 * editors convert between text and the ordinal or variant value and raise on text they cannot
 * parse. The colour editor also draws a swatch beside its value in the list and in the cell.
 */
#include "platform/widgets/PropertyEditors.h"

#include "platform/core/Convert.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/PropertyInspector.h"

#include <QPainter>

void DrawPropertyText(TCanvas& canvas, const QRect& rect, const QString& text)
{
    // Centres vertically. For example, a rect 20 high at top 100 with text 14 high draws at y =
    // 100 + (20 - 14) / 2 = 103.
    const int y = rect.top() + (rect.height() - canvas.TextHeight(text)) / 2;
    canvas.TextRect(rect, rect.left() + 1, y, text);
}

// ---------------------------------------------------------------------------------------------
// TELPropEditor

void TELPropEditor::Bind(TELPropertyInspector* inspector, std::vector<TPersistent*> objects, const TPropInfo& prop)
{
    FInspector = inspector;
    // The QPointer is set from the same pointer and goes null when the inspector's QObject is
    // destroyed; Inspector() checks it before returning FInspector.
    FInspectorAlive = inspector;
    FObjects = std::move(objects);
    FProp = &prop;
}

TPersistent* TELPropEditor::GetObject(int index) const
{
    // An index out of range, including any index when no objects are bound, gives null instead of
    // touching FObjects.
    return index >= 0 && index < ObjectCount() ? FObjects[size_t(index)] : nullptr;
}

QString TELPropEditor::GetValue() { return GetVariantValue().toString(); }

void TELPropEditor::SetValue(const QString& text) { SetStrValue(text); }

// Editors using this default allow multiple selection; praReadOnly is added only when the property
// itself is read-only.
TELPropAttrs TELPropEditor::GetAttrs() { return praMultiSelect | (FProp->ReadOnly() ? praReadOnly : 0u); }

void TELPropEditor::GetValues(QStringList&) {}

void TELPropEditor::Edit() {}

int TELPropEditor::ListMeasureWidth(const QString&, TCanvas&, int width) { return width; }

int TELPropEditor::ListMeasureHeight(const QString&, TCanvas&, int height) { return height; }

void TELPropEditor::ListDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool)
{
    DrawPropertyText(canvas, rect, value);
}

void TELPropEditor::ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool)
{
    DrawPropertyText(canvas, rect, value);
}

// With several inspected objects the text is empty even if they all hold the same value, because
// GetValue only reads the first.
QString TELPropEditor::EditorCommonValueText() { return ObjectCount() == 1 ? GetValue() : QString(); }

void TELPropEditor::Modified()
{
    if (TELPropertyInspector* inspector = Inspector())
        inspector->EditorModified(*this);
}

void EditorModified(TELPropEditor* editor)
{
    if (editor)
        editor->Modified();
}

QVariant TELPropEditor::GetVariantValue(int index) const
{
    const TPersistent* object = GetObject(index);
    // No object at index, or no getter, gives an invalid QVariant, which the typed getters turn
    // into 0 or an empty string.
    return object && FProp->Get ? FProp->Get(*object) : QVariant();
}

void TELPropEditor::SetVariantValue(const QVariant& value)
{
    // Without a setter nothing is written and Modified is not called, so the inspector is not
    // refreshed.
    if (!FProp->Set)
        return;
    for (TPersistent* object : FObjects)
        FProp->Set(*object, value);
    Modified();
}

TPersistent* TELPropEditor::GetObjectValue(int index) const
{
    TPersistent* object = GetObject(index);
    return object && FProp->GetObject ? FProp->GetObject(*object) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The standard editors

TELPropAttrs TELStringPropEditor::GetAttrs() { return TELPropEditor::GetAttrs(); }

QString TELIntegerPropEditor::GetValue() { return IntToStr(GetOrdValue()); }

void TELIntegerPropEditor::SetValue(const QString& text) { SetOrdValue(StrToInt(text)); }

TELPropAttrs TELIntegerPropEditor::GetAttrs() { return TELPropEditor::GetAttrs(); }

QString TELEnumPropEditor::GetValue()
{
    const int ordinal = GetOrdValue();
    const QStringList& names = PropInfo().EnumNames;
    // An ordinal outside the name list is shown as its number. For example, 5 with three names
    // shows "5".
    return ordinal >= 0 && ordinal < names.size() ? names[ordinal] : IntToStr(ordinal);
}

void TELEnumPropEditor::SetValue(const QString& text)
{
    const QStringList& names = PropInfo().EnumNames;
    const QString wanted = text.trimmed();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(wanted, Qt::CaseInsensitive) == 0) {
            SetOrdValue(i);
            return;
        }
    // Reached only when no identifier matched the trimmed text, so nothing has been stored.
    RaiseInvalidPropertyValue();
}

TELPropAttrs TELEnumPropEditor::GetAttrs() { return TELPropEditor::GetAttrs() | praValueList | praReadOnly; }

void TELEnumPropEditor::GetValues(QStringList& values) { values.append(PropInfo().EnumNames); }

// Reads the variant as a bool rather than as an ordinal, so the text comes from BoolToStr and not
// from the property's name list; the drop-down still comes from the inherited GetValues.
QString TELBoolPropEditor::GetValue() { return BoolToStr(GetVariantValue().toBool()); }

void TELBoolPropEditor::SetValue(const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        SetVariantValue(QVariant(true));
    else if (wanted.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        SetVariantValue(QVariant(false));
    else
        RaiseInvalidPropertyValue();
}

QString TELClassPropEditor::GetValue()
{
    const TPersistent* value = GetObjectValue();
    return value ? u'(' + value->ClassName() + u')' : QString();
}

void TELClassPropEditor::SetValue(const QString&) {}

TELPropAttrs TELClassPropEditor::GetAttrs()
{
    TELPropAttrs attrs = praMultiSelect | praReadOnly;
    const TPersistent* value = GetObjectValue();
    // Sub-property rows are offered only when the first object's value exists and its class
    // publishes at least one property.
    if (value && !value->ClassType().Properties().empty())
        attrs |= praSubProperties;
    return attrs;
}

TELPropAttrs TELReadOnlyPropEditor::GetAttrs() { return praReadOnly; }

// ---------------------------------------------------------------------------------------------
// TELColorPropEditor

QString TELColorPropEditor::GetValue() { return ColorToString(GetOrdValue()); }

void TELColorPropEditor::SetValue(const QString& text) { SetOrdValue(StringToColor(text.trimmed())); }

TELPropAttrs TELColorPropEditor::GetAttrs()
{
    return TELPropEditor::GetAttrs() | praValueList | praDialog | praOwnerDrawValues;
}

void TELColorPropEditor::GetValues(QStringList& values)
{
    int count = 0;
    // ColorIdentTable reports its length through count, and the names are appended in table order.
    const TColorIdent* table = ColorIdentTable(count);
    for (int i = 0; i < count; ++i)
        values.append(QLatin1String(table[i].Name));
}

void TELColorPropEditor::Edit()
{
    if (const std::optional<TColor> chosen = PickColor(GetOrdValue()))
        SetOrdValue(*chosen);
}

int TELColorPropEditor::ListMeasureWidth(const QString& value, TCanvas& canvas, int width)
{
    // Adds the text height to the offered width to leave room for the swatch at the left of the
    // row.
    return width + canvas.TextHeight(value);
}

void TELColorPropEditor::ListDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool)
{
    // A square swatch at the left end, framed in the text colour; a text that names no
    // colour gets an empty frame.
    const int side = rect.height();
    const TColor background = canvas.BrushColor();
    const TColor pen = canvas.PenColor();
    // Text that StringToColor rejects by throwing an Exception leaves the optional empty, so the
    // frame is drawn in the background colour, as it also is for clNone and clDefault.
    const std::optional<TColor> color = [&]() -> std::optional<TColor> {
        try {
            return StringToColor(value.trimmed());
        } catch (const Exception&) {
            return std::nullopt;
        }
    }();
    canvas.SetPenColor(canvas.FontColor());
    canvas.SetBrushColor(color && *color != clNone && *color != clDefault ? *color : background);
    canvas.Rectangle(rect.left() + 1, rect.top() + 1, rect.left() + side - 1, rect.bottom());
    // The brush and pen are put back so the text, and anything drawn after it, uses the canvas's
    // own colours.
    canvas.SetBrushColor(background);
    canvas.SetPenColor(pen);
    DrawPropertyText(canvas, QRect(QPoint(rect.left() + side, rect.top()), rect.bottomRight()), value);
}

void TELColorPropEditor::ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected)
{
    ListDrawValue(value, canvas, rect, selected);
}
