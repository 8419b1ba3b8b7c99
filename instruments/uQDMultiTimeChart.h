#pragma once
// Multi time chart: the time chart with four curves, each computed from its own expression.
// Curve 1 is the instrument's own expression; curves 2 to 4 are computed by three hidden parts
// that are compiled and dispatched like any instrument and read by the sampling thread. A
// curve that is switched off is still sampled and shows again whole when switched on.

#include "instruments/uQDTimeChart.h"

class TQDMultiTimeChart : public TQDKind<TQDMultiTimeChart, TQDChart> {
    Q_OBJECT

public:
    TQDMultiTimeChart();
    static const TSettingsTable<TQDMultiTimeChart>& SettingsTable();
    // The four expressions together: grey when all are empty, light green when each one is
    // compiled or empty, light red otherwise.
    void ShowCompileState() override;

    // Curve n (1..4).
    const std::string& GetCurveSource(int n) const;
    void SetCurveSource(int n, const std::string& source);
    bool GetCurveActive(int n) const { return Active[n - 1]; }
    void SetCurveActive(int n, bool active);
    TQDElement* Part(int n) const { return Parts[n - 2]; }

private:
    std::array<bool, 4> Active{true, true, true, true};
};
