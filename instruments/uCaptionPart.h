#pragma once
// The caption part of the instruments that show their name, their expression and a unit
// (numeric display and output, gauge, bar graph, charts, string send): the fields with their
// show flags, the name-label rule they share and their rows on the property page.

#include <cstdint>
#include <string>

#include "instruments/uSettingsTable.h"

struct TCaptionPart {
    static constexpr std::size_t MaxUnit = 10;

    std::string UnitText;
    bool ShowName = false;
    bool ShowSource = false;
    bool ShowUnit = false;

    // "name=" then "expression=", each only when shown and not empty: "Temp=#5+1=".
    std::string NameText(const std::string& denom, const std::string& source) const
    {
        std::string text;
        if (ShowName && !denom.empty())
            text = denom + "=";
        if (ShowSource && !source.empty())
            text += source + "=";
        return text;
    }
    // The unit as shown behind the value: empty while hidden.
    const std::string& ShownUnit() const
    {
        static const std::string none;
        return ShowUnit ? UnitText : none;
    }

    // The three rows "Name"/"Zeigen", the expression ("Eingang" or, for an output, "Ausgang")
    // with "Zeigen", and "Einheit"/"Zeigen", with the entries "denom", "source", "unit",
    // "showName", "showSource", "showUnit". The flags relabel; unitEffect is what a changed
    // unit or unit flag needs on this kind.
    template <class T>
    static void Rows(TSettingsTable<T>& t, TCaptionPart T::*part, bool output, TEffect unitEffect)
    {
        t.NameRows({"showName", t.Field(part, &TCaptionPart::ShowName, efRelabel)},
                   {"showSource", t.Field(part, &TCaptionPart::ShowSource, efRelabel)}, output);
        t.UnitRow({"unit", t.Field(part, &TCaptionPart::UnitText, unitEffect, TSettingsTable<T>::CutTo(MaxUnit))},
                  {"showUnit", t.Field(part, &TCaptionPart::ShowUnit, unitEffect)});
    }
};
