/*
 * Holds the two tables that tie each inspector setting to its settings field and its inspector
 * setter, and moves the group along them. Of reads the fields into a look, StoreInto writes a look
 * back into the fields, and ApplyTo calls each setter with the look's value. All three walk the
 * slots by index, so position i in Colors and Flags always means slot i of its table. Reordering a
 * table therefore changes which stored value feeds which setter and which caption the page shows.
 */
#include "designer/inspector/InspectorSettingsSlots.h"

#include "platform/widgets/PropertyInspector.h"

namespace {
using S = TCommonProgramSettings;
using I = TELPropertyInspector;

// The dots line the captions up in the toolkit's proportional font; they are the page's texts.
const std::array<TInspectorColorSlot, InspectorColorCount> kColorSlots{{
    {"Background Color", &S::BackgroundColor, &I::SetColor},
    {"Properties Color..................", &S::PropertiesColor, &I::SetFontColor},
    {"Values Color......................", &S::ValuesColor, &I::SetValuesColor},
    {"Component Property Color....", &S::CompRefColor, &I::SetComponentRefColor},
    {"Component Property Child Color", &S::CompRefChildColor, &I::SetComponentRefPropColor},
    {"Category Background Color", &S::CategoryBackgroundColor, &I::SetCategoryBackgroundColor},
    {"Gutter Color.................", &S::GutterColor, &I::SetGutterColor},
    {"Gutter Line Color...........", &S::GutterLineColor, &I::SetGutterLineColor},
    {"Grid Color....................", &S::GridColor, &I::SetGridColor},
    {"Flat Selection Background", &S::SelectionBackgroundColor, &I::SetFlatSelectionBackgroundColor},
    {"Flat Selection Color", &S::SelectionColor, &I::SetFlatSelectionColor},
}};

// Flags use plain functions rather than member pointers because two of them turn the bool into a
// two-valued setting: categories on means arranged by category, and off means by name. Flat
// selection on means ssFlat, and off means ssClassic.
const std::array<TInspectorFlagSlot, InspectorFlagCount> kFlagSlots{{
    {"cGridVisible", "Grid Visible", &S::GridVisible, [](I& i, bool on) { i.SetGridVisible(on); }},
    {"cGutterVisible", "Gutter Visible", &S::GutterVisible, [](I& i, bool on) { i.SetGutterVisible(on); }},
    {"cShowCategories", "Show Categories", &S::ShowCategories,
     [](I& i, bool on) { i.SetArrangeKind(on ? TELArrangeKind::akByCategory : TELArrangeKind::akByName); }},
    {"cExpandedCategories", "Expanded Categories", &S::ExpandedCategories,
     [](I& i, bool on) { i.SetExpandedCategories(on); }},
    {"cSelectionStyleFlat", "Selection Style Flat", &S::SelectionStyleFlat,
     [](I& i, bool on) { i.SetSelectionStyle(on ? TELSelectionStyle::ssFlat : TELSelectionStyle::ssClassic); }},
}};
} // namespace

const std::array<TInspectorColorSlot, InspectorColorCount>& InspectorColorSlots() { return kColorSlots; }

const std::array<TInspectorFlagSlot, InspectorFlagCount>& InspectorFlagSlots() { return kFlagSlots; }

TInspectorLook TInspectorLook::Of(const TCommonProgramSettings& settings)
{
    TInspectorLook look;
    // settings.*Field reads through the member pointer, so adding a slot to a table needs no code
    // here or in StoreInto.
    for (size_t i = 0; i < kColorSlots.size(); ++i)
        look.Colors[i] = settings.*kColorSlots[i].Field;
    for (size_t i = 0; i < kFlagSlots.size(); ++i)
        look.Flags[i] = settings.*kFlagSlots[i].Field;
    return look;
}

void TInspectorLook::StoreInto(TCommonProgramSettings& settings) const
{
    for (size_t i = 0; i < kColorSlots.size(); ++i)
        settings.*kColorSlots[i].Field = Colors[i];
    for (size_t i = 0; i < kFlagSlots.size(); ++i)
        settings.*kFlagSlots[i].Field = Flags[i];
}

void TInspectorLook::ApplyTo(TELPropertyInspector& inspector) const
{
    for (size_t i = 0; i < kColorSlots.size(); ++i)
        (inspector.*kColorSlots[i].Apply)(Colors[i]);
    for (size_t i = 0; i < kFlagSlots.size(); ++i)
        kFlagSlots[i].Apply(inspector, Flags[i]);
}
