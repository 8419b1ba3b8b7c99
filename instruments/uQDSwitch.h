#pragma once
// Switch bar: a row or column of 1 to 10 switches that sends a numeric command to the output
// channel whenever one is clicked. The mode decides which switches can be pressed together
// and what is sent: the index (XOR), index and new state ("31", switch bar) or the sum of
// 2^i over the pressed switches (DIP).

#include <array>
#include <string>

#include "instruments/uQDControls.h"
#include "instruments/uSettingsTable.h"
#include "instruments/uSwitch.h"

class QLabel;

class TQDSwitch : public TQDKind<TQDSwitch> {
    Q_OBJECT

public:
    static constexpr int32_t MaxSwitches = SwitchBar::MaxSwitches;

    TQDSwitch();
    static const TSettingsTable<TQDSwitch>& SettingsTable();

    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    // The copy takes the stored height as it is; the name header does not grow it again.
    TQDElement* Duplicate() override;

    // The switches' shared click handler; returns the marker's outcome, 0 when nothing was
    // to be sent.
    int ButtonClick(int index);

    int32_t GetSwitchQty() const { return SwitchQty; }
    // Outside 1 … 10 ignored.
    void SetSwitchQty(int32_t n) { SettingsTable().Put(*this, "switchQty", n); }
    // 0 horizontal, 1 vertical; keeps the first switch's size.
    int32_t GetIsVert() const { return Vertical ? 1 : 0; }
    void SetIsVert(int32_t v) { SettingsTable().Put(*this, "orientation", v); }
    int32_t GetSwitchMode() const { return SwitchMode; }
    void SetSwitchMode(int32_t m) { SettingsTable().Put(*this, "mode", m); }
    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show) { SettingsTable().Put(*this, "showDenom", show); }
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    // Caption of switch i; writes beyond the switch count are ignored.
    std::string GetCaption(int i) const;
    void SetCaption(int i, const std::string& caption);
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    int32_t GetHeaderHeight() const { return HeaderHeight; }
    bool IsPressed(int i) const { return States.Pressed[i]; }

    std::array<TSwitch*, MaxSwitches> Switches{};
    QLabel* NameLabel;

private:
    void StoreSwitchQty(int32_t n);
    void StoreIsVert(int32_t v);
    void ShowStates();

    int32_t SwitchQty = 2;
    SwitchBar::TSwitchStates States;
    bool Vertical = false;
    int32_t SwitchMode = smXor;
    bool ShowSource = false;
    bool ShowDenom = false;
    int32_t HeaderHeight = 0;
    TFont TextFont;
    // Set while a copy takes its settings: like a project being read, the stored size is
    // already the final one.
    bool Restoring = false;
};
