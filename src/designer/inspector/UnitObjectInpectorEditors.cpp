/*
 * Implements the inspector's property editors for page objects and registers them. Directory
 * picking serves the skin folder, command lists serve buttons, and font, size, type and
 * text-argument lists serve labels. The TODAY indicator gets a type list, and six-hex-digit colour
 * texts get a swatch. The list editors offer texts from shared tables such as button commands,
 * label fonts and label types, and SetValue turns the chosen text back into a stored value.
 * RegisterObjectInspectorEditors binds each editor to one class and property name, then registers
 * the 32-bit colour and bitmap editors.
 */
#include "designer/inspector/UnitObjectInpectorEditors.h"

#include "designer/app/ProgramModule.h"
#include "designer/inspector/ExtraTBitMap32PropertyEditor.h"
#include "designer/inspector/ExtraTColor32PropertyEditor.h"
#include "designer/sources/UnitSkinToTextFileAPI.h"
#include "document/XSkin.h"
#include "document/XSkinPageObjects.h"
#include "document/XSkinXButtonCommands.h"
#include "document/XSkinXLabelFonts.h"
#include "document/XSkinXLabelTextArguments.h"
#include "platform/core/Convert.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/PropertyEditorRegistry.h"

namespace {

// This is the first entry of the button command list. Both command editors accept it in any letter
// case and then clear the command UID.
const QString CustomOrNone = QStringLiteral("Custom or None");

bool IsCustomOrNone(const QString& text) { return text.compare(CustomOrNone, Qt::CaseInsensitive) == 0; }

/** A label of type 6 whose text argument holds one of the shell's date formats. */
bool IsCustomDateLabel(const TPageLABEL* label) { return label && label->LabelType() == LabelTypeCustomDate; }

} // namespace

// For "12 - Clock" the dash is at index 3, and left(2) gives "12". For "-5" the dash is at 0, the
// clamped length 0 gives an empty text, and the default is returned. A text with no dash, such as
// "7", is returned whole.
QString LeadingNumberText(const QString& text, const QString& defaultText)
{
    // The list texts read "<number> - <text>": the number is what stands before the blank
    // that precedes the first dash.
    const qsizetype dash = text.indexOf(u'-');
    const QString number = dash < 0 ? text : text.left(std::max<qsizetype>(dash - 1, 0));
    return number.isEmpty() ? defaultText : number;
}

QStringList TodayIndicatorTypeTexts()
{
    QStringList texts;
    // Produces "1 - " followed by the description of type 1, up to type 6. This range matches the
    // default "1" that SetValue uses.
    for (int type = 1; type <= 6; ++type)
        texts.append(IntToStr(type) + QStringLiteral(" - ") + TPageTODAYINDICATOR::TypeDescription(type));
    return texts;
}

// ---------------------------------------------------------------------------------------------
// TsDirectoryProperty

TELPropAttrs TsDirectoryProperty::GetAttrs() { return praDialog; }

void TsDirectoryProperty::Edit()
{
    const QString current = GetStrValue();
    // The skin module's folder dialog is used when the module exists, otherwise the plain picker.
    // No result means no choice, and the property is left as it was.
    const std::optional<QString> chosen =
        SkinModule() ? SkinModule()->FolderDialog1Execute(current) : PickFolder(QString(), current);
    if (chosen)
        SetStrValue(*chosen);
}

// ---------------------------------------------------------------------------------------------
// Button commands

void TSButtonCommandProperty::SetValue(const QString& text)
{
    // With nothing inspected, no text is looked up or converted.
    if (ObjectCount() == 0)
        return;
    auto* button = ClassCast<TPageCustomButton>(GetObject());
    // A known command name sets both the command code and its UID, so the two stay paired. An
    // object that is not a button gets only the code.
    const int slot = FindButtonCommand(text);
    if (slot >= 0) {
        const TButtonCommandRec& command = ButtonCommandTable()[size_t(slot)];
        if (button)
            button->SetCommandUID(command.UID);
        SetOrdValue(command.Command);
        return;
    }
    if (IsCustomOrNone(text)) {
        if (button)
            button->SetCommandUID(QString());
        SetOrdValue(0);
        return;
    }
    // Converted first: a text that is no number changes neither the code nor the parameter.
    const int code = StrToInt(text);
    if (button)
        button->SetCommandUID(QString());
    SetOrdValue(code);
}

TELPropAttrs TSButtonCommandProperty::GetAttrs() { return TELIntegerPropEditor::GetAttrs() | praValueList; }

void TSButtonCommandProperty::GetValues(QStringList& values)
{
    values.append(CustomOrNone);
    // Only commands without a UID are listed here. Those with one are offered by the UID editor,
    // filtered by the button's current command.
    for (const TButtonCommandRec& command : ButtonCommandTable())
        if (!command.Name.isEmpty() && command.UID.isEmpty())
            values.append(command.Name);
}

void TSButtonCommandUIDProperty::SetValue(const QString& text)
{
    if (ObjectCount() == 0)
        return;
    const int slot = FindButtonCommand(text);
    if (slot >= 0)
        SetStrValue(ButtonCommandTable()[size_t(slot)].UID);
    else if (IsCustomOrNone(text))
        SetStrValue(QString());
    else
        SetStrValue(text);
}

TELPropAttrs TSButtonCommandUIDProperty::GetAttrs() { return TELStringPropEditor::GetAttrs() | praValueList; }

void TSButtonCommandUIDProperty::GetValues(QStringList& values)
{
    const auto* button = ClassCast<TPageCustomButton>(GetObject());
    if (!button)
        return;
    // Lists the named commands that carry a UID and whose code equals the button's Command, so the
    // choices follow the command set first. An object that is not a button gets an empty list.
    for (const TButtonCommandRec& command : ButtonCommandTable())
        if (!command.Name.isEmpty() && command.Command == button->Command() && !command.UID.isEmpty())
            values.append(command.Name);
}

// ---------------------------------------------------------------------------------------------
// Labels

TELPropAttrs TSLabelFontNameProperty::GetAttrs() { return TELStringPropEditor::GetAttrs() | praValueList; }

void TSLabelFontNameProperty::GetValues(QStringList& values)
{
    for (const TFontsRec& font : LabelFonts())
        if (!font.Name.isEmpty())
            values.append(font.Name);
}

TELPropAttrs TSLabelFontSizeProperty::GetAttrs() { return TELIntegerPropEditor::GetAttrs() | praValueList; }

void TSLabelFontSizeProperty::GetValues(QStringList& values)
{
    const auto* label = ClassCast<TPageLABEL>(GetObject());
    if (!label)
        return;
    // Sizes follow the label's current font. A font name that is not among LabelFonts gives an
    // empty list, and SizeCount bounds how many Sizes are read.
    const int slot = IndexOfLabelFont(label->FontName());
    if (slot < 0)
        return;
    const TFontsRec& font = LabelFonts()[size_t(slot)];
    for (int i = 0; i < font.SizeCount; ++i)
        values.append(IntToStr(font.Sizes[size_t(i)]));
}

void TSLabelTypeProperty::SetValue(const QString& text)
{
    // Choosing "3 - ..." stores 3, and a text whose number part is empty stores 0.
    TELIntegerPropEditor::SetValue(LeadingNumberText(text, QStringLiteral("0")));
}

TELPropAttrs TSLabelTypeProperty::GetAttrs() { return TELIntegerPropEditor::GetAttrs() | praValueList; }

void TSLabelTypeProperty::GetValues(QStringList& values)
{
    const auto& types = LabelTypes();
    // The slot index is the label type number. Slots without a description are skipped, so the
    // listed numbers can have gaps.
    for (int slot = 0; slot < MaxLabelTypes; ++slot)
        if (!types[size_t(slot)].Description.isEmpty())
            values.append(IntToStr(slot) + QStringLiteral(" - ") + types[size_t(slot)].Description);
}

void TSLabelTextArgumentProperty::SetValue(const QString& text)
{
    // For a custom-date label, the example chosen from the list is turned into its date format
    // before it is stored. Other labels store the text unchanged.
    const bool customDate = IsCustomDateLabel(ClassCast<TPageLABEL>(GetObject()));
    TELStringPropEditor::SetValue(customDate ? GetDateFormatFromExample(text) : text);
}

TELPropAttrs TSLabelTextArgumentProperty::GetAttrs() { return TELStringPropEditor::GetAttrs() | praValueList; }

void TSLabelTextArgumentProperty::GetValues(QStringList& values)
{
    if (!IsCustomDateLabel(ClassCast<TPageLABEL>(GetObject())))
        return;
    const TTextArgumentRec& dates = LabelTypes()[LabelTypeCustomDate];
    // Only the first FormatCount examples of the custom-date entry are offered.
    for (int i = 0; i < dates.FormatCount; ++i)
        values.append(dates.Examples[size_t(i)]);
}

// ---------------------------------------------------------------------------------------------
// TODAY indicator

void TSTodayIndicatorTypeProperty::SetValue(const QString& text)
{
    TELIntegerPropEditor::SetValue(LeadingNumberText(text, QStringLiteral("1")));
}

TELPropAttrs TSTodayIndicatorTypeProperty::GetAttrs() { return TELIntegerPropEditor::GetAttrs() | praValueList; }

void TSTodayIndicatorTypeProperty::GetValues(QStringList& values) { values.append(TodayIndicatorTypeTexts()); }

// ---------------------------------------------------------------------------------------------
// Six-hex-digit colours

TELPropAttrs TSHexTextColorProperty::GetAttrs() { return praDialog; }

void TSHexTextColorProperty::Edit()
{
    // A text that is no colour raises the conversion error before the dialog opens.
    const TColor current = HexTextToColor(GetStrValue());
    // A cancelled dialog leaves the text unchanged. A chosen colour is written back in the same
    // six-digit form.
    if (const std::optional<TColor> chosen = PickColor(current))
        SetStrValue(ColorToHexText(*chosen));
}

void TSHexTextColorProperty::ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool)
{
    DrawHexTextColorSwatch(value, canvas, rect);
}

void DrawHexTextColorSwatch(const QString& value, TCanvas& canvas, const QRect& rect)
{
    // In the toolkit's terms: the cell is (L, T)-(R, B) without its right and bottom edges,
    // and the swatch is the square (L, T)-(S, B) at its left end.
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right() + 1;
    const int b = rect.bottom() + 1;
    // For a rect from (10,20) to (109,35), r is 110, b is 36 and s is 26, which gives a 16-pixel
    // square at the left.
    const int s = l + (b - t);
    const TColor pen = canvas.PenColor();
    const TColor brush = canvas.BrushColor();
    // The pen takes the brush colour, so this rectangle blanks the square in the background colour
    // with no visible outline.
    canvas.SetPenColor(brush);
    canvas.Rectangle(l, t, s, b - 1);
    // A text that is no colour leaves the square empty: painting cannot report it.
    std::optional<TColor> color;
    try {
        color = HexTextToColor(value);
    } catch (const Exception&) {
    }
    if (color) {
        // The low byte is read as red, the next as green and the third as blue. Any channel above
        // 192 gives a black outline, so pale colours stay visible: for 0xFFFFFF, red is 255 and
        // the pen is black. Otherwise the outline is the colour itself.
        const int red = *color & 0xFF;
        const int green = (*color >> 8) & 0xFF;
        const int blue = (*color >> 16) & 0xFF;
        canvas.SetBrushColor(*color);
        canvas.SetPenColor(red > 192 || green > 192 || blue > 192 ? clBlack : *color);
        canvas.Rectangle(l + 1, t + 1, s - 1, b - 2);
    }
    // Pen and brush are restored so the caller's canvas is left as it was. The text starts one
    // pixel right of the square and one pixel below the top.
    canvas.SetBrushColor(brush);
    canvas.SetPenColor(pen);
    canvas.TextRect(QRect(QPoint(s, t), QPoint(r - 1, b - 1)), s + 1, t + 1, value);
}

// ---------------------------------------------------------------------------------------------

void RegisterObjectInspectorEditors()
{
    // The static flag makes every call after the first do nothing, so each editor is added only
    // once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const QString string = QStringLiteral("string");
    const QString integer = QStringLiteral("Integer");
    AddInspectorEditor<TsDirectoryProperty>(string, &TSkinComponent::StaticClass(), QStringLiteral("SkinDirectory"));
    AddInspectorEditor<TSButtonCommandProperty>(integer, &TPageCustomButton::StaticClass(), QStringLiteral("Command"));
    AddInspectorEditor<TSButtonCommandUIDProperty>(string, &TPageCustomButton::StaticClass(), QStringLiteral("CommandUID"));
    AddInspectorEditor<TSLabelFontNameProperty>(string, &TPageLABEL::StaticClass(), QStringLiteral("FontName"));
    AddInspectorEditor<TSLabelFontSizeProperty>(integer, &TPageLABEL::StaticClass(), QStringLiteral("FontSize"));
    // One hex colour editor serves the label's TextColor as well as three properties of the TODAY
    // object.
    AddInspectorEditor<TSHexTextColorProperty>(string, &TPageLABEL::StaticClass(), QStringLiteral("TextColor"));
    AddInspectorEditor<TSLabelTypeProperty>(integer, &TPageLABEL::StaticClass(), QStringLiteral("LabelType"));
    AddInspectorEditor<TSLabelTextArgumentProperty>(string, &TPageLABEL::StaticClass(), QStringLiteral("TextArgument"));
    AddInspectorEditor<TSHexTextColorProperty>(string, &TPageTODAY::StaticClass(), QStringLiteral("TextColor"));
    AddInspectorEditor<TSHexTextColorProperty>(string, &TPageTODAY::StaticClass(), QStringLiteral("SelectedTextColor"));
    AddInspectorEditor<TSHexTextColorProperty>(string, &TPageTODAY::StaticClass(), QStringLiteral("HighlightColor"));
    AddInspectorEditor<TSTodayIndicatorTypeProperty>(integer, &TPageTODAYINDICATOR::StaticClass(),
                                                     QStringLiteral("TodayIndicatorType"));
    // The 32-bit colour and bitmap editors are registered last, after every page-object editor.
    RegisterColor32PropertyEditor();
    RegisterBitmap32PropertyEditor();
}
