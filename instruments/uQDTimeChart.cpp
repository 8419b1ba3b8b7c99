/*
 * Records values over time, draws them as curves and exports them as CSV. TQDChart holds the
 * shared machinery: the chart itself is the source of the first curve and hidden parts are the
 * sources of further ones, a TChartModel samples them, and a TChartPlot draws from the model.
 * Start and Stop control the sampling, and UpdateDisplay redraws when the model reports something
 * new. TQDTimeChart is the kind without parts, so it has one curve; it adds the source to the
 * label and supplies its own curve name and settings table.
 */
#include "instruments/uQDTimeChart.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>

#include "instruments/uChartPlot.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"

// The second argument makes TQDChart the base of this kind, so a time chart inherits the model,
// the plot and the setters from it.
template class TQDKind<TQDTimeChart, TQDChart>;

namespace
{
} // namespace

// ---- TQDChart ----

TQDChart::TQDChart(QWidget* owner, const std::vector<std::string>& parts) : TQDElement(owner, ioNumericInput)
{
    IsInput = true;
    // The parts compute their curves like any instrument but are drawn by this one.
    for (const std::string& kind : parts) {
        auto* part = new TQDElement(this, ioNumericInput);
        part->KindName = kind;
        part->IsSubElement = true;
        part->hide();
        Parts.push_back(part);
    }
    // The position in this list is the curve index: 0 is the chart itself, 1 the first part. The
    // model gets plain pointers, so the parts have to outlive it.
    std::vector<const TElementBase*> sources{this};
    for (TQDElement* part : Parts)
        sources.push_back(part);
    Model = std::make_unique<TChartModel>(std::move(sources));
    TextFont = TFont{"Arial", 10, 0x000000, {}};
    Frame->SetBrushColor(DefaultChartBack);
    NameLabel = new QLabel(this);
    ApplyFont(NameLabel, TextFont);
    Plot = new TChartPlot(*Model, this);
    Plot->SetMarkFont(ToQFont(TextFont));
    Plot->SetBackColor(ToQColor(DefaultChartBack));
    Plot->SetAreaColor(ToQColor(CurveBack));
    // CurveColors needs an entry for each curve of the model, so a kind with more parts depends on
    // its size.
    for (int c = 0; c < Model->Curves(); ++c)
        Plot->SetCurveColor(c, ToQColor(CurveColors[c]));
    connect(Plot, &TChartPlot::ExportRequested, this, &TQDChart::ExportRequested);
    // Nothing is shown above the plot yet, so this base's label rule is the kinds' as well.
    Resize(300, 200);
    // During construction virtual calls still end in this class, so LabelText of a derived kind is
    // not used yet.
    NameChanged();
}

TQDChart::~TQDChart()
{
    // The sampling thread reads the parts: it ends first.
    Model.reset();
    // A deleted QObject removes itself from its parent's children, so Qt does not delete the parts
    // again afterwards.
    for (TQDElement* part : Parts)
        delete part;
}

void TQDChart::UpdateDisplay()
{
    // Dirty is left set on purpose (see the header).
    if (Model->Refresh() > 0) {
        // The tooltip tells of dropped and lost samples, so it is renewed together with the
        // curves.
        Plot->setToolTip(StateText());
        Plot->Refreshed();
    }
}

void TQDChart::Start()
{
    // Served from the first tick on, before any value has arrived.
    Dirty.store(true, std::memory_order_release);
    // A refused thread (a task limit) leaves this chart empty and says why; the program and
    // the other instruments go on.
    Model->Start();
    // Also called after a successful start: the empty string then clears the notice of an earlier
    // failed one.
    Plot->SetNotice(Model->StartFailed()
                        ? QCoreApplication::translate("uqdtimechart", "Abtastung nicht gestartet: kein Thread verfügbar")
                        : QString());
    Plot->setToolTip(StateText());
}

void TQDChart::Stop() { Model->Stop(); }

void TQDChart::ResetValue()
{
    Model->Reset();
    Plot->setToolTip(StateText());
    // Shows the emptied chart at once instead of waiting for UpdateDisplay to find new samples.
    Plot->update();
}

// The name "Druck" and the unit "bar" give "Druck in bar". An empty unit is left out along with
// its " in ", even when ShowUnit is set.
QString TQDChart::LabelText() const
{
    QString text;
    if (ShowName)
        text = QString::fromStdString(Denom);
    if (ShowUnit && !UnitText.empty())
        text += QStringLiteral(" in ") + QString::fromStdString(UnitText);
    return text;
}

void TQDChart::NameChanged()
{
    NameLabel->setText(LabelText());
    NameLabel->setVisible(LabelShown());
    // The top edge of the plot depends on whether the label is shown, so the layout has to follow
    // the visibility.
    PanelResize();
}

// With a frame of 2 and a text height of 16 the label takes 20, the plot starts at 22, and a chart
// 200 high leaves it 200 - 22 - 2 = 176. Without a label the plot starts right below the frame.
void TQDChart::PanelResize()
{
    const int f = UsedFrameWidth();
    int top = f;
    if (LabelShown()) {
        const int h = TextHeightOf(NameLabel->font()) + 4;
        NameLabel->setGeometry(f + 3, f, std::max(0, width() - 2 * f - 6), h);
        top += h;
    }
    Plot->setGeometry(f, top, std::max(0, width() - 2 * f), std::max(0, height() - top - f));
}

void TQDChart::SetBackColor(uint32_t color)
{
    TQDElement::SetBackColor(color);
    // The plot keeps a background colour of its own, so the base class call alone would leave it
    // in the old one.
    Plot->SetBackColor(ToQColor(color));
}

// Asks for no repaint, unlike the axis setters; the plot follows when UpdateDisplay next finds
// something new.
void TQDChart::SetPeriod(double seconds)
{
    Model->SetPeriod(seconds);
    Refit();
}

// The limits live in the model, not in the chart. This setter and the ones for the other limits
// change them there and then ask the plot to redraw.
void TQDChart::SetTMin(double v)
{
    Model->SetTMin(v);
    Plot->update();
    Refit();
}

void TQDChart::SetTMax(double v)
{
    Model->SetTMax(v);
    Plot->update();
    Refit();
}

void TQDChart::SetYMin(double v)
{
    Model->SetYMin(v);
    Plot->update();
    Refit();
}

void TQDChart::SetYMax(double v)
{
    Model->SetYMax(v);
    Plot->update();
    Refit();
}

void TQDChart::SetSpacingX(int32_t v)
{
    Model->SpacingX = v;
    Plot->update();
    Refit();
}

void TQDChart::SetSpacingY(int32_t v)
{
    Model->SpacingY = v;
    Plot->update();
    Refit();
}

void TQDChart::SetUnit(const std::string& unit)
{
    UnitText = unit;
    // The unit is part of the label text, and filling or emptying it can change the space the plot
    // gets.
    NameChanged();
    Refit();
}

void TQDChart::SetShowName(bool show)
{
    ShowName = show;
    NameChanged();
    Refit();
}

void TQDChart::SetShowUnit(bool show)
{
    ShowUnit = show;
    NameChanged();
    Refit();
}

void TQDChart::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(NameLabel, font);
    Plot->SetMarkFont(ToQFont(font));
    // Comes after ApplyFont, since the label's height is measured with the font it has at that
    // moment.
    PanelResize();
    Refit();
}

void TQDChart::SetCurveBackColor(uint32_t color)
{
    CurveBack = color;
    Plot->SetAreaColor(ToQColor(color));
    Refit();
}

// The index goes straight into CurveColors, so the caller must pass the number of an existing
// curve.
void TQDChart::SetCurveColor(int curve, uint32_t color)
{
    CurveColors[curve] = color;
    Plot->SetCurveColor(curve, ToQColor(color));
    Refit();
}

// Lists the names in the order in which the constructor passed the sources to the model, so that
// each name meets its own curve in the export.
std::vector<std::string> TQDChart::CurveNames() const
{
    std::vector<std::string> names{Source};
    for (const TQDElement* part : Parts)
        names.push_back(part->GetSource());
    return names;
}

// CurveNames is virtual, so a kind can choose its own names without touching the export.
bool TQDChart::ExportCsv(const std::string& path) const { return Model->ExportCsv(path, CurveNames()); }

QString TQDChart::StateText() const
{
    return ChartStateText(Model->StartFailed(), Model->Dropped(), Model->Lost());
}

void TQDChart::ExportRequested()
{
    AskAndExportCsv(this, [this](const std::string& path) { return ExportCsv(path); });
}

// ---- TQDTimeChart ----

TQDTimeChart::TQDTimeChart() : TQDKind(nullptr, std::vector<std::string>{}) {}

// Appends the source to the base text: "Druck in bar" with the source "#5" becomes "Druck in bar
// =#5".
QString TQDTimeChart::LabelText() const
{
    QString text = TQDChart::LabelText();
    if (ShowSource)
        text += QStringLiteral(" =") + QString::fromStdString(Source);
    return text;
}

// Returns exactly one name because this kind has no parts. Without an instrument name the source
// stands in for it.
std::vector<std::string> TQDTimeChart::CurveNames() const { return {Denom.empty() ? Source : Denom}; }

void TQDTimeChart::SetShowSource(bool show)
{
    ShowSource = show;
    NameChanged();
    Refit();
}

const TSettingsTable<TQDTimeChart>& TQDTimeChart::SettingsTable()
{
    using T = TQDTimeChart;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDTIMECHART", "uqdtimechart");
        t.Title(QT_TRANSLATE_NOOP("uqdtimechart", "Zeitdiagramm"));
        t.Line();
        // These rows go through the setters instead of the bare fields, so a change also renews
        // the label, the layout and the fit.
        t.NameRows({"showName", t.Access<bool>(&T::GetShowName, &T::SetShowName)},
                   {"showSource", t.Access<bool>(&T::GetShowSource, &T::SetShowSource)});
        t.UnitRow({"unit", t.Access<std::string>(&T::GetUnit, &T::SetUnit)},
                  {"showUnit", t.Access<bool>(&T::GetShowUnit, &T::SetShowUnit)});
        t.PlaceRows();
        ChartRows(t);
        t.Farbe(QT_TRANSLATE_NOOP("uqdtimechart", "Farbe Messkurve"),
                {"curveColor", t.Access<uint32_t>(&T::GetCurve1Color, &T::SetCurve1Color)});
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Farbe(QT_TRANSLATE_NOOP("uqdtimechart", "Kurvenhintergrund"),
                {"curveBackColor", t.Access<uint32_t>(&T::GetCurveBackColor, &T::SetCurveBackColor)});
        t.BackColor();
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(180,
                      QT_TRANSLATE_NOOP("uqdtimechart",
                                        "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten "
                                        "Berechnungsvorschrift bestimmen. Die Werte werden mit der Abtastperiode "
                                        "abgetastet, solange die Schnittstellen verbunden sind.\n"
                                        "Mausrad: Zeitachse zoomen, Ziehen: verschieben, Doppelklick: wieder der "
                                        "neuesten Seite folgen."));
        t.Line();
        // The keys from dutycycle to spacing have no row of their own above; they belong to the
        // rows that ChartRows adds.
        t.FileOrder({"denom", "source", "unit", "position", "size", "showName", "showSource", "showUnit", "dutycycle",
                     "scaleTMin", "scaleTMax", "scaleYMin", "scaleYMax", "spacing", "font", "bckGndColor",
                     "curveBackColor", "curveColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}
