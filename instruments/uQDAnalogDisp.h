#pragma once
// Analog display and slider: a numeric input shown by a needle on a linear scale, or a knob
// the user drags to send a value on release, or both on one scale. The scale is a control of
// its own (TAnalogDisp) that keeps its face — background, ticks — in a cached pixmap, so a new
// value repaints only the strips the needle leaves and enters.

#include <QString>
#include <string>

#include "instruments/uAnalogDisp.h"
#include "instruments/uCaptionPart.h"
#include "instruments/uGaugeLayout.h"
#include "instruments/uOutputPart.h"
#include "instruments/uSettingsTable.h"
#include "painters/uScalePainter.h"

class QLabel;

class TQDAnalogDisp : public TQDKind<TQDAnalogDisp> {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = TCaptionPart::MaxUnit;

    TQDAnalogDisp();
    static const TSettingsTable<TQDAnalogDisp>& SettingsTable();

    void UpdateDisplay() override;
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void ShowCompileState() override;
    void LookChanged() override;

    // ---- accessors bound to file entries and property rows ----
    // The named setters write through the settings table (the property page's path).
    const std::string& GetOutDenom() const { return Output.Denom(); }
    void SetOutDenom(const std::string& name) { SettingsTable().Put(*this, "outDenom", name); }
    const std::string& GetOutSource() const { return Output.Source(); }
    void SetOutSource(const std::string& source) { SettingsTable().Put(*this, "outSource", source); }
    // At most 10 characters.
    void SetUnit(const std::string& unit) { SettingsTable().Put(*this, "unit", unit); }
    void SetShowName(bool show) { SettingsTable().Put(*this, "showName", show); }
    void SetShowOutName(bool show) { SettingsTable().Put(*this, "showOutName", show); }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    void SetShowOutSource(bool show) { SettingsTable().Put(*this, "showOutSource", show); }
    void SetShowUnit(bool show) { SettingsTable().Put(*this, "showUnit", show); }
    void SetShowNumeric(bool show) { SettingsTable().Put(*this, "showNumeric", show); }
    void SetScaleLabeling(bool show) { SettingsTable().Put(*this, "scaleLabeling", show); }
    int32_t GetMode() const { return Gauge->Mode; }
    void SetMode(int32_t mode);
    int32_t GetOrientation() const { return Gauge->Vertical ? 1 : 0; }
    void SetOrientation(int32_t orientation);
    void SetDecimals(int32_t decimals) { SettingsTable().Put(*this, "decimal", decimals); }
    void SetFixedDecimals(bool fixed) { SettingsTable().Put(*this, "fixedDecimal", fixed); }
    void SetMinScale(double v) { SettingsTable().Put(*this, "minScale", v); }
    void SetMaxScale(double v) { SettingsTable().Put(*this, "maxScale", v); }
    int32_t GetSliderSteps() const { return Gauge->SliderSteps; }
    void SetSliderSteps(int32_t steps) { SettingsTable().Put(*this, "slideSpacing", steps); }
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    // Colours, ticks and their spacing, as stored; written through the table ("spacing",
    // "needleColor", ...).
    const TScaleLook& GetLook() const { return Look; }
    void SetSpacing(int32_t spacing) { SettingsTable().Put(*this, "spacing", spacing); }
    void SetSubSpacing(int32_t subSpacing) { SettingsTable().Put(*this, "subspacing", subSpacing); }
    void SetThickness(double thickness) { SettingsTable().Put(*this, "thickness", thickness); }
    void SetNeedleColor(uint32_t color) { SettingsTable().Put(*this, "needleColor", color); }

    // Sends the value a pointer at fraction f of the scale stands for on the output channel (the
    // release of the knob). Returns the marker's outcome, or 0 when there is nothing to send.
    int SendFraction(double f);

    TAnalogDisp* Gauge;
    TOutputPart Output;
    QLabel* InLabel;
    QLabel* OutLabel;
    QLabel* InValueLabel;
    QLabel* OutValueLabel;
    TScaleMarks* Marks;
    int32_t HeaderHeight = 0;
    int32_t MarkHeight = 0;
    int32_t MarkMaxWidth = 0;

private:
    void ArrangeLabels();
    void ShowValueTexts();
    QString ValueText(double value) const;
    void SaveGaugeSize();
    void KeepGaugeSize();
    // A show flag or the mode changed (and is stored): the scale keeps its size, the
    // instrument grows or shrinks.
    void CaptionChanged();
    // The range changed: the needle and the knob move to their values on the new scale.
    void RangeChanged();
    // Decimals changed: labels and value texts are written again.
    void NumbersChanged();

    TScaleLook Look;
    TCaptionPart Caption;
    double MinScale = 0.0;
    double MaxScale = 100.0;
    bool ScaleLabeling = false;
    bool ShowNumeric = false;
    bool ShowOutName = false;
    bool ShowOutSource = false;
    int32_t Decimals = 2;
    bool FixedDecimals = false;
    TFont TextFont;
    int32_t SollGraphWidth = 0;
    int32_t SollGraphHeight = 0;
};
