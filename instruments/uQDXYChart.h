#pragma once
// XY chart: plots one expression against another, for up to four curves (characteristic
// curves, phase plots, positions). Each curve is an x and a y expression; curve 1's x is the
// instrument's own expression, the other seven are computed by hidden parts like the multi
// time chart's. The shared sampling thread reads x and y of every curve in one call at the
// sampling period while connected; the chart keeps the trail of the last N samples and draws
// the pixels they occupy, so its redraw does not grow with the trail.

#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/uXYModel.h"
#include "instruments/uSettingsTable.h"

class QLabel;
class TXYPlot;

class TQDXYChart : public TQDKind<TQDXYChart> {
    Q_OBJECT

public:
    enum TStyle : int32_t { stPoints = 0, stLines = 1 };
    static constexpr std::array<uint32_t, 4> DefaultColors{0x1C46F0, 0x926221, 0x0F8815, 0x4E34A7};

    TQDXYChart();
    ~TQDXYChart() override;
    static const TSettingsTable<TQDXYChart>& SettingsTable();

    void UpdateDisplay() override;
    bool WantsStartStop() const override { return true; }
    void Start() override;
    void Stop() override;
    void ResetValue() override;
    void NameChanged() override;
    void ShowCompileState() override;
    void PanelResize() override;

    // Curves shown, sampled and exported: 1 ... 4.
    int32_t GetCurves() const { return CurveCount; }
    void SetCurves(int32_t n);
    // Curve n (1..4): its x and y expressions.
    const std::string& GetCurveX(int n) const;
    void SetCurveX(int n, const std::string& source);
    const std::string& GetCurveY(int n) const;
    void SetCurveY(int n, const std::string& source);
    uint32_t GetCurveColor(int n) const { return Colors[n - 1]; }
    void SetCurveColor(int n, uint32_t color);
    double GetPeriod() const { return Model->GetPeriod(); }
    void SetPeriod(double seconds);
    int32_t GetTrail() const { return static_cast<int32_t>(Model->GetTrail()); }
    void SetTrail(int32_t n);
    double GetXMin() const { return Model->GetXMin(); }
    void SetXMin(double v);
    double GetXMax() const { return Model->GetXMax(); }
    void SetXMax(double v);
    double GetYMin() const { return Model->GetYMin(); }
    void SetYMin(double v);
    double GetYMax() const { return Model->GetYMax(); }
    void SetYMax(double v);
    bool GetAutoScale() const { return Model->GetAutoScale(); }
    void SetAutoScale(bool on);
    int32_t GetStyle() const { return Style; }
    void SetStyle(int32_t style);
    bool GetShowName() const { return ShowName; }
    void SetShowName(bool show);
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    uint32_t GetCurveBackColor() const { return CurveBack; }
    void SetCurveBackColor(uint32_t color);
    void SetBackColor(uint32_t color) override;

    // The trail of the shown curves to a CSV file; false when it could not be written.
    bool ExportCsv(const std::string& path) const;
    // Captions of the curves in the export: "Kurve n" after the name when there is one.
    std::vector<std::string> CurveCaptions() const;
    // The tooltip: a failed start, what the memory bound and the hand-over gave up.
    QString StateText() const;

    TXYModel& Chart() { return *Model; }
    TXYPlot* Plot = nullptr;
    QLabel* NameLabel = nullptr;

private:
    void MakeModel();
    void ExportRequested();
    // A setting the model keeps: stored there, then the plot and the layout follow.
    template <class V, class A> void SetOnModel(void (TXYModel::*set)(V), A value);
    TQDElement* PartX(int n) const { return n == 1 ? nullptr : Parts[2 * (n - 1) - 1]; }
    TQDElement* PartY(int n) const { return Parts[2 * (n - 1)]; }

    std::vector<TQDElement*> Parts; // y1, x2, y2, x3, y3, x4, y4
    std::unique_ptr<TXYModel> Model;
    int32_t CurveCount = 1;
    std::array<uint32_t, 4> Colors = DefaultColors;
    int32_t Style = stPoints;
    bool ShowName = false;
    TFont TextFont;
    uint32_t CurveBack = 0xFFFFFF;
};
