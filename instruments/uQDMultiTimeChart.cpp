/*
 * Extends the time chart to four curves with separate expressions, switches and colours. Curve 1
 * is the instrument's own Source, and curves 2 to 4 live in the elements of Parts, so the curve
 * methods translate a curve number into one or the other. The settings table reaches sources and
 * switches through these methods, and ShowCompileState merges the four compile results into one
 * frame colour.
 */
#include "instruments/uQDMultiTimeChart.h"

#include <QCheckBox>
#include <QLabel>

#include "instruments/uChartPlot.h"
#include "base/uShape.h"

template class TQDKind<TQDMultiTimeChart, TQDChart>;

TQDMultiTimeChart::TQDMultiTimeChart()
    : TQDKind(nullptr, std::vector<std::string>{"QDMulTimeChrtCH2", "QDMulTimeChrtCH3", "QDMulTimeChrtCH4"})
{
    // The defaults put the four curves at offsets 0, 2, 4 and 6 from the same channel, so they
    // stay apart in the plot.
    Source = "#5";
    Parts[0]->SetSource("#5+2");
    Parts[1]->SetSource("#5+4");
    Parts[2]->SetSource("#5+6");
}

const std::string& TQDMultiTimeChart::GetCurveSource(int n) const
{
    // Parts starts at curve 2: n = 3 reads Parts[1], by default "#5+4". The caller must keep n
    // within 1 to 4, as it is not checked.
    return n == 1 ? Source : Parts[n - 2]->GetSource();
}

void TQDMultiTimeChart::SetCurveSource(int n, const std::string& source)
{
    if (n == 1)
        SetSource(source);
    else
        Parts[n - 2]->SetSource(source);
}

void TQDMultiTimeChart::SetCurveActive(int n, bool active)
{
    // Callers count curves from 1, the array and the plot from 0. Switching off changes only what
    // is shown; the expression in Source or Parts stays as it is.
    Active[n - 1] = active;
    Plot->SetCurveShown(n - 1, active);
    Refit();
}

void TQDMultiTimeChart::ShowCompileState()
{
    // An empty expression does not count as a failure: three compiled curves and one empty one
    // give CompiledColor, while a single filled one that did not compile gives FailedColor.
    bool allEmpty = SourceEmpty;
    bool usable = CompiledOk || SourceEmpty;
    for (const TQDElement* part : Parts) {
        allEmpty = allEmpty && part->SourceEmpty;
        usable = usable && (part->CompiledOk || part->SourceEmpty);
    }
    // allEmpty is tested first because usable is true as well when all four are empty.
    Frame->SetPenColor(allEmpty ? EmptyColor : usable ? CompiledColor : FailedColor);
}

const TSettingsTable<TQDMultiTimeChart>& TQDMultiTimeChart::SettingsTable()
{
    using T = TQDMultiTimeChart;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDMULTITIMECHART", "uqdmultitimechart");
        t.Title(QT_TRANSLATE_NOOP("uqdmultitimechart", "Mehrfach-Zeitdiagramm"));
        t.Line();
        t.Name({"showName", t.Access<bool>(&T::GetShowName, &T::SetShowName)});
        // The accessors capture n by value because they are called long after this loop has ended;
        // a reference would dangle. The number also forms the keys, such as "source2" and
        // "source2Active".
        for (int n = 1; n <= 4; ++n) {
            const std::string number = std::to_string(n);
            t.EingangUAuswahl(
                {"source" + number,
                 t.Access<std::string>([n](const T& o) { return o.GetCurveSource(n); },
                                       [n](T& o, const std::string& s) { o.SetCurveSource(n, s); })},
                {"source" + number + "Active",
                 t.Access<bool>([n](const T& o) { return o.GetCurveActive(n); },
                                [n](T& o, bool a) { o.SetCurveActive(n, a); })},
                TCaption("uqdmultitimechart", QT_TRANSLATE_NOOP("uqdmultitimechart", "Eingang Kanal %1"), n),
                Common(QT_TRANSLATE_NOOP("uqdcontrols", "Aktiv")));
        }
        t.UnitRow({"unit", t.Access<std::string>(&T::GetUnit, &T::SetUnit)},
                  {"showUnit", t.Access<bool>(&T::GetShowUnit, &T::SetShowUnit)});
        t.PlaceRows();
        ChartRows(t);
        // Colours are indexed from 0, unlike sources and switches, hence n - 1 here: "curve1Color"
        // is colour 0.
        for (int n = 1; n <= 4; ++n)
            t.Farbe(TCaption("uqdmultitimechart", QT_TRANSLATE_NOOP("uqdmultitimechart", "Farbe Messkurve %1"), n),
                    {"curve" + std::to_string(n) + "Color",
                     t.Access<uint32_t>([n](const T& o) { return o.GetCurveColor(n - 1); },
                                        [n](T& o, uint32_t c) { o.SetCurveColor(n - 1, c); })});
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        // The caption names the time chart's translation context, not this chart's own, so its
        // translation is looked up there.
        t.Farbe(TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Kurvenhintergrund")),
                {"curveBackColor", t.Access<uint32_t>(&T::GetCurveBackColor, &T::SetCurveBackColor)});
        t.BackColor();
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(
            160,
            QT_TRANSLATE_NOOP("uqdmultitimechart",
                              "Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich "
                              "aus der jeweiligen Formel bestimmen. Eine ausgeschaltete Kurve wird weiter "
                              "aufgezeichnet."));
        t.Line();
        t.FileOrder({"denom", "source1", "source2", "source3", "source4", "unit", "position", "size", "showName",
                     "showUnit", "source1Active", "source2Active", "source3Active", "source4Active", "dutycycle",
                     "scaleTMin", "scaleTMax", "scaleYMin", "scaleYMax", "spacing", "font", "bckGndColor",
                     "curveBackColor", "curve1Color", "curve2Color", "curve3Color", "curve4Color", "frameColor",
                     "framewidth"});
        return t;
    }();
    return table;
}
