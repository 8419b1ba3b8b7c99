#pragma once
// Time chart: plots its input expression over time. It does not draw each value that arrives:
// its sampling thread reads the current value at the sampling period while connected, and
// every refresh tick moves the samples into the store and redraws. The window shows one page
// of the time scale and jumps a page on when the newest sample passes its end.
//
// TQDChart holds what the time chart and the multi time chart share; the multi chart adds
// three parts that compute curves 2 to 4.

#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/uChartModel.h"
#include "instruments/uSettingsTable.h"

class QLabel;
class TChartPlot;

class TQDChart : public TQDElement {
    Q_OBJECT

public:
    static constexpr uint32_t DefaultChartBack = 0xF0F0F0;
    static constexpr uint32_t DefaultCurveBack = 0xFFFFFF;
    // $00BBGGRR of RGB (240, 70, 28), (33, 98, 146), (21, 136, 15), (167, 52, 78).
    static constexpr std::array<uint32_t, 4> DefaultCurveColors{0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7};

    ~TQDChart() override;

    // Moves the handed-over samples into the store and redraws. Dirty stays set: a chart is
    // served on every tick while connected, whether or not its inputs deliver.
    void UpdateDisplay() override;
    bool WantsStartStop() const override { return true; }
    void Start() override;
    void Stop() override;
    // The time starts again from 0 with an empty chart at the scales.
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void SetBackColor(uint32_t color) override;

    double GetPeriod() const { return Model->GetPeriod(); }
    void SetPeriod(double seconds);
    double GetTMin() const { return Model->GetTMin(); }
    void SetTMin(double v);
    double GetTMax() const { return Model->GetTMax(); }
    void SetTMax(double v);
    double GetYMin() const { return Model->GetYMin(); }
    void SetYMin(double v);
    double GetYMax() const { return Model->GetYMax(); }
    void SetYMax(double v);
    int32_t GetSpacingX() const { return Model->SpacingX; }
    void SetSpacingX(int32_t v);
    int32_t GetSpacingY() const { return Model->SpacingY; }
    void SetSpacingY(int32_t v);
    const std::string& GetUnit() const { return UnitText; }
    void SetUnit(const std::string& unit);
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show);
    bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool show);
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    uint32_t GetCurveBackColor() const { return CurveBack; }
    void SetCurveBackColor(uint32_t color);
    uint32_t GetCurveColor(int curve) const { return CurveColors[curve]; }
    void SetCurveColor(int curve, uint32_t color);

    // Writes every sample to a CSV file; false when it could not be written.
    bool ExportCsv(const std::string& path) const;
    // Column names of the export: the curves' captions (here their expressions).
    virtual std::vector<std::string> CurveNames() const;
    // The tooltip: what the bounded store and the hand-over had to give up, if anything.
    QString StateText() const;

    TChartModel& Chart() { return *Model; }
    QLabel* NameLabel;
    TChartPlot* Plot;

    // parts: kind names of the sub-instruments that compute curves 2, 3, ... (public only so
    // that the kinds' base can forward to it; a chart is made as one of the two kinds).
    TQDChart(QWidget* owner, const std::vector<std::string>& parts);

protected:
    // The name label's text: name, " in " unit, " =" expression, as shown.
    virtual QString LabelText() const;
    virtual bool LabelShown() const { return ShowName || ShowUnit; }
    void ExportRequested();

    std::vector<TQDElement*> Parts;
    std::unique_ptr<TChartModel> Model;
    std::string UnitText;
    bool ShowName = false;
    bool ShowUnit = false;
    TFont TextFont;
    uint32_t CurveBack = DefaultCurveBack;
    std::array<uint32_t, 4> CurveColors = DefaultCurveColors;
};

// The rows both chart pages share, from "Abtastperiode/Sek" to the line after "Skalenteilung".
template <class T>
void ChartRows(TSettingsTable<T>& t)
{
    auto cap = [](const char* text) { return TCaption("uqdtimechart", text); };
    t.template Feld<double>(cap(QT_TRANSLATE_NOOP("uqdtimechart", "Abtastperiode/Sek")),
                            {"dutycycle", t.template Access<double>(&T::GetPeriod, &T::SetPeriod)});
    t.Line();
    t.template Paar<double>(cap(QT_TRANSLATE_NOOP("uqdtimechart", "Zeitskala X")),
                            cap(QT_TRANSLATE_NOOP("uqdtimechart", "Min")),
                            cap(QT_TRANSLATE_NOOP("uqdtimechart", "Max")),
                            {"scaleTMin", t.template Access<double>(&T::GetTMin, &T::SetTMin)},
                            {"scaleTMax", t.template Access<double>(&T::GetTMax, &T::SetTMax)});
    t.template Paar<double>(cap(QT_TRANSLATE_NOOP("uqdtimechart", "Werteskala Y")),
                            cap(QT_TRANSLATE_NOOP("uqdtimechart", "Min")),
                            cap(QT_TRANSLATE_NOOP("uqdtimechart", "Max")),
                            {"scaleYMin", t.template Access<double>(&T::GetYMin, &T::SetYMin)},
                            {"scaleYMax", t.template Access<double>(&T::GetYMax, &T::SetYMax)});
    t.Line();
    t.IntXY(cap(QT_TRANSLATE_NOOP("uqdtimechart", "Skalenteilung")), cap(QT_TRANSLATE_NOOP("uqdtimechart", "Zeit X")),
            cap(QT_TRANSLATE_NOOP("uqdtimechart", "Wert Y")), "spacing",
            t.template Access<int32_t>(&T::GetSpacingX, &T::SetSpacingX),
            t.template Access<int32_t>(&T::GetSpacingY, &T::SetSpacingY));
    t.Line();
}

class TQDTimeChart : public TQDKind<TQDTimeChart, TQDChart> {
    Q_OBJECT

public:
    TQDTimeChart();
    static const TSettingsTable<TQDTimeChart>& SettingsTable();

    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show);
    uint32_t GetCurve1Color() const { return GetCurveColor(0); }
    void SetCurve1Color(uint32_t color) { SetCurveColor(0, color); }
    // The one curve's caption is the chart's name, else its expression.
    std::vector<std::string> CurveNames() const override;

protected:
    QString LabelText() const override;
    bool LabelShown() const override { return ShowName || ShowUnit || ShowSource; }

private:
    bool ShowSource = false;
};
