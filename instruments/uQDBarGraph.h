#pragma once
// Bar graph: a numeric input shown as a bar of lit steps, like an LED level meter, which can
// also be set with the mouse, sending the new value when the button is released. The bar is a
// control of its own (TBargraph) drawn into an image of its own; a new value repaints it only
// when the number of lit steps changes.

#include <atomic>
#include <string>

#include "instruments/uBargraph.h"
#include "instruments/uCaptionPart.h"
#include "instruments/uGaugeLayout.h"
#include "instruments/uOutputPart.h"
#include "instruments/uSettingsTable.h"
#include "painters/uBarPainter.h"

class QLabel;

class TQDBargraph : public TQDKind<TQDBargraph> {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = TCaptionPart::MaxUnit;

    TQDBargraph();
    static const TSettingsTable<TQDBargraph>& SettingsTable();

    // Values that arrive while the bar is an output only are ignored.
    void SetValue(double value) override;
    void UpdateDisplay() override;
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void LookChanged() override;

    // Sends the value at level (the release on the bar). Returns the marker's outcome, or 0
    // when there is nothing to send.
    int SendLevel(double level);

    // ---- accessors bound to file entries and property rows ----
    // The named setters write through the settings table (the property page's path).
    const std::string& GetOutSource() const { return Output.Source(); }
    void SetOutSource(const std::string& source) { SettingsTable().Put(*this, "outSource", source); }
    // At most 10 characters.
    void SetUnit(const std::string& unit) { SettingsTable().Put(*this, "unit", unit); }
    void SetShowUnit(bool show) { SettingsTable().Put(*this, "showUnit", show); }
    void SetShowMarks(bool show) { SettingsTable().Put(*this, "showMarks", show); }
    int32_t GetMode() const { return Bar->Mode; }
    void SetMode(int32_t mode);
    int32_t GetOrientation() const { return Bar->Vertical ? 1 : 0; }
    void SetOrientation(int32_t orientation);
    void SetMinScale(double v) { SettingsTable().Put(*this, "minScale", v); }
    void SetMaxScale(double v) { SettingsTable().Put(*this, "maxScale", v); }
    // Colours, steps and clearances, as stored; written through the table ("stepQty",
    // "clearance", ...).
    const TBarLook& GetLook() const { return Look; }
    void SetStepQty(int32_t v) { SettingsTable().Put(*this, "stepQty", v); }
    void SetStepClearance(int32_t v) { SettingsTable().Put(*this, "stepClearance", v); }
    void SetEffectA(bool on) { SettingsTable().Put(*this, "effectA", on); }
    void SetEffectB(bool on) { SettingsTable().Put(*this, "effectB", on); }
    void SetDarkColor(uint32_t c) { SettingsTable().Put(*this, "darkColor", c); }
    // Both clearances ("clearance" is one entry, x= and y=).
    void SetClearance(int32_t x, int32_t y);

    TBargraph* Bar;
    TOutputPart Output;
    QLabel* NameLabel;
    QLabel* MinLabel;
    QLabel* MaxLabel;
    int32_t NameHeight = 0;
    int32_t MarkRowHeight = 0;
    int32_t MarkColWidth = 0;
    int32_t MarkHeight = 0;
    int32_t MarkWidth = 0;

private:
    void BuildEndLabels();
    void PlaceEndLabels();
    void ShowValueLevel();
    // The range changed: the end labels and the bar follow.
    void RangeChanged();

    TBarLook Look;
    TCaptionPart Caption;
    double MinScale = 0.0;
    double MaxScale = 100.0;
    bool ShowMarks = false;
    // The mode as the receive threads see it.
    std::atomic<int32_t> InputMode{gmInOut};
};
