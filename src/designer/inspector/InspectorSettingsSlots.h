#pragma once
// The inspector group of the program settings (eleven colours, five flags) as tables: which
// settings field drives which look of the property inspector, and how the settings page
// names it. The object inspector frames and the settings page's sample inspector both apply
// the group through these tables, so the two always show a setting alike.

#include "kernel/FCommonProgramVars.h"

#include <array>

class TELPropertyInspector;

struct TInspectorColorSlot {
    /** The swatch's caption on the settings page ("Values Color......................"). */
    const char* Caption;
    TColor TCommonProgramSettings::*Field;
    void (TELPropertyInspector::*Apply)(TColor);
};

struct TInspectorFlagSlot {
    /** The check box's object name and caption on the settings page. */
    const char* Name;
    const char* Caption;
    bool TCommonProgramSettings::*Field;
    void (*Apply)(TELPropertyInspector&, bool);
};

constexpr int InspectorColorCount = 11;
constexpr int InspectorFlagCount = 5;

/** In the group's order; swatch tag i + 1 is slot i. */
const std::array<TInspectorColorSlot, InspectorColorCount>& InspectorColorSlots();
const std::array<TInspectorFlagSlot, InspectorFlagCount>& InspectorFlagSlots();

/** The group as values, apart from a settings object (what a page shows before it is stored). */
struct TInspectorLook {
    std::array<TColor, InspectorColorCount> Colors{};
    std::array<bool, InspectorFlagCount> Flags{};

    static TInspectorLook Of(const TCommonProgramSettings& settings);
    void StoreInto(TCommonProgramSettings& settings) const;
    void ApplyTo(TELPropertyInspector& inspector) const;
};
