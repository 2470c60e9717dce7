#pragma once
// The inspector's editors for the skin objects' own properties: drop-down lists from the label
// font, label type and button command tables, the skin folder through the data module's folder
// picker, and the six-hex-digit text colours through the colour dialog with a swatch in the cell.

#include "platform/widgets/PropertyEditors.h"

/** The skin's folder: the data module's folder picker, opened at the current value. */
class TsDirectoryProperty : public TELStringPropEditor {
public:
    TELPropAttrs GetAttrs() override;
    void Edit() override;
};

/** A button's command: "Custom or None" and the commands without a fixed parameter; a chosen
 *  name sets the command's code and its parameter. */
class TSButtonCommandProperty : public TELIntegerPropEditor {
public:
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** A button's command parameter: the commands of the button's code that carry one. */
class TSButtonCommandUIDProperty : public TELStringPropEditor {
public:
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** A label's font: the label fonts. */
class TSLabelFontNameProperty : public TELStringPropEditor {
public:
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** A label's font size: the sizes its font offers. */
class TSLabelFontSizeProperty : public TELIntegerPropEditor {
public:
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** A label's type: "i - Description" for every type; the leading number is stored. */
class TSLabelTypeProperty : public TELIntegerPropEditor {
public:
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** A label's text argument: for a custom date label the example dates, stored as their formats. */
class TSLabelTextArgumentProperty : public TELStringPropEditor {
public:
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** The TODAY indicator's type: the six views; the leading number is stored. */
class TSTodayIndicatorTypeProperty : public TELIntegerPropEditor {
public:
    void SetValue(const QString& text) override;
    TELPropAttrs GetAttrs() override;
    void GetValues(QStringList& values) override;
};

/** A colour as six hexadecimal digits RRGGBB: the colour dialog and a swatch in the cell. */
class TSHexTextColorProperty : public TELStringPropEditor {
public:
    TELPropAttrs GetAttrs() override;
    void Edit() override;
    void ValuesDrawValue(const QString& value, TCanvas& canvas, const QRect& rect, bool selected) override;
};

/** The list texts of the TODAY indicator types, "1 - Show Summary at TODAY object" first. */
QStringList TodayIndicatorTypeTexts();

/** The number a list text of label types or indicator types stands for: the text before the
 *  blank that precedes its first "-", or the whole text when it holds none; defaultText when
 *  that is empty. */
QString LeadingNumberText(const QString& text, const QString& defaultText);

/** Draws the swatch of a six-hex-digit colour text and the text beside it in a value cell. */
void DrawHexTextColorSwatch(const QString& value, TCanvas& canvas, const QRect& rect);

/** The twelve registrations for the skin objects' properties, in their order, then the editors
 *  of TColor32 and TBitmap32 properties; calling it again changes nothing. */
void RegisterObjectInspectorEditors();
