#pragma once
// LED: a single lamp whose whole face takes one of up to ten light colours, or its off colour,
// selected by the value of its input expression.

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "instruments/uSettingsTable.h"

class QLabel;

class TQDled : public TQDKind<TQDled> {
    Q_OBJECT

public:
    static constexpr int32_t MaxColors = 10;
    // Index 0 is the off colour, 1 .. 10 the light colours ($BBGGRR).
    static constexpr std::array<uint32_t, MaxColors + 1> DefaultColors = {
        0x001122, 0x07F113, 0x0000FF, 0x00FFFF, 0x0080FF, 0xFF5413,
        0x8000FF, 0xFFFF00, 0x008080, 0x008000, 0xF5F5F5};
    static constexpr uint32_t LabelColor = 0x808080;

    TQDled();
    static const TSettingsTable<TQDled>& SettingsTable();

    void UpdateDisplay() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    int32_t GetColorQty() const { return ColorQty; }
    // 1 .. 10; other counts are ignored. Shows the rows and stores the entries of the colours
    // in use.
    void SetColorQty(int32_t count) { SettingsTable().Put(*this, "colorQty", count); }
    // index 0 (off) .. 10; the face follows at once when it shows that colour.
    uint32_t GetLedColor(int32_t index) const;
    void SetLedColor(int32_t index, uint32_t color);
    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show) { SettingsTable().Put(*this, "showDenom", show); }
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    const TFont& GetLabelFont() const { return LabelFont; }
    void SetLabelFont(const TFont& font);

    // The colour index the face shows.
    int32_t ShownIndex() const { return Shown; }
    uint32_t FaceColor() const;

    QLabel* NameLabel;

private:
    void StoreColorQty(int32_t count);

    std::array<uint32_t, MaxColors + 1> LedColors = DefaultColors;
    int32_t ColorQty = 1;
    bool ShowSource = false;
    bool ShowDenom = false;
    int32_t Shown = 0;
    TFont LabelFont;
};
