/*
 * Plots up to four pairs of expressions as XY curves and ties the drawing to a sampling model and
 * a settings table. The chart element and its hidden parts supply the values, TXYModel samples
 * them between Start and Stop, UpdateDisplay lets the model take in what has arrived, and TXYPlot
 * turns the model's occupancy counts into pixels at the next paint. A change in the number of
 * curves replaces model and plot together, so the chart keeps colours, font and style itself and
 * hands them on. The plot refers to the model and the model to the parts, which fixes the order of
 * teardown: plot, model, parts.
 */
#include "instruments/uQDXYChart.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "base/uShape.h"
#include "instruments/uChartPlot.h"
#include "painters/uToolkitBridge.h"

template class TQDKind<TQDXYChart>;

// The plot: background and grid, then per curve the pixels its points occupy (2 x 2 markers,
// as the time charts draw samples) and, in line style, the pixels the segments joining them
// pass. Both come from the model's occupancy counts, so a redraw costs the raster's pixels
// whether the trail holds ten thousand points or ten million.
class TXYPlot : public QWidget {
public:
    TXYPlot(TXYModel& model, QWidget* parent) : QWidget(parent), Model(model)
    {
        // Render covers the whole widget with its image, so Qt need not clear the background
        // before a paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::array<QColor, TXYModel::MaxCurves> Colors;
    int Shown = 1;
    QColor AreaColor = Qt::white;
    QColor BackColor{240, 240, 240};
    QFont MarkFont;
    QString Notice;
    std::function<void()> OnExport;

    // The margins follow the text: the left one fits the widest Y mark, the lower one a line of X
    // marks. With marks 30 pixels wide and a font height of 16, the area starts at (38, 10). The
    // floor of 3 leaves Inner at least one pixel each way, so ValueAt does not divide by zero in a
    // tiny window.
    QRect PlotArea() const
    {
        const QFontMetrics fm(MarkFont);
        const TXYModel::TRange y = Model.ViewY();
        int widest = 0;
        for (double v : TChartModel::Marks(y.Min, y.Max, Spacing))
            widest = std::max(widest, fm.horizontalAdvance(TChartPlot::MarkText(v, y.Max - y.Min)));
        const int left = widest + 8, top = fm.height() / 2 + 2;
        const int right = std::max(8, fm.horizontalAdvance(QStringLiteral("00000.0")) / 2 + 2);
        const int bottom = fm.height() + 6;
        return QRect(left, top, std::max(3, width() - left - right), std::max(3, height() - top - bottom));
    }
    // Where the points go: inside the area's border.
    QRect Inner() const { return PlotArea().adjusted(1, 1, -1, -1); }

    // Draws into an image kept between paints, then copies it to the widget. Later curves cover
    // earlier ones where they share a pixel.
    void Render(QPainter& p)
    {
        // RGB32 gives one 32-bit word per pixel, which DrawCurve relies on when it writes through
        // QRgb pointers.
        if (Image.size() != size())
            Image = QImage(size(), QImage::Format_RGB32);
        const QRect area = PlotArea(), inner = Inner();
        // The raster must match the inner area before the curves are drawn, as DrawCurve skips a
        // curve whose raster is larger than that area.
        Model.SetRaster(inner.width(), inner.height());
        {
            // The block ends this painter before DrawCurve writes to the same image's memory
            // directly.
            QPainter ip(&Image);
            DrawBackground(ip, area);
            if (!Notice.isEmpty()) {
                ip.setPen(QColor(200, 0, 0));
                ip.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, Notice);
            }
        }
        for (int c = 0; c < std::min(Shown, Model.Curves()); ++c)
            DrawCurve(c, inner);
        p.drawImage(0, 0, Image);
    }

private:
    static constexpr int Spacing = 5;

    void DrawBackground(QPainter& p, const QRect& area)
    {
        p.fillRect(rect(), BackColor);
        p.fillRect(area, AreaColor);
        const QFontMetrics fm(MarkFont);
        p.setFont(MarkFont);
        const TXYModel::TRange x = Model.ViewX(), y = Model.ViewY();
        for (double v : TChartModel::Marks(y.Min, y.Max, Spacing)) {
            // Y grows upwards while pixels grow downwards, hence the distance from y.Max. With a
            // range of -1 to 1 and a height of 200, the value 0.5 lies 50 pixels below the top.
            // The division needs Max above Min.
            const int py = area.top() + static_cast<int>(std::floor((y.Max - v) * area.height() / (y.Max - y.Min)));
            p.setPen(TChartPlot::GridColor);
            p.drawLine(area.left(), py, area.right(), py);
            const QString text = TChartPlot::MarkText(v, y.Max - y.Min);
            p.setPen(Qt::black);
            p.drawText(area.left() - 4 - fm.horizontalAdvance(text), py + fm.ascent() / 2 - 1, text);
        }
        for (double v : TChartModel::Marks(x.Min, x.Max, Spacing)) {
            const int px = area.left() + static_cast<int>(std::floor((v - x.Min) * area.width() / (x.Max - x.Min)));
            p.setPen(TChartPlot::GridColor);
            p.drawLine(px, area.top(), px, area.bottom());
            const QString text = TChartPlot::MarkText(v, x.Max - x.Min);
            p.setPen(Qt::black);
            p.drawText(px - fm.horizontalAdvance(text) / 2, area.bottom() + 3 + fm.ascent(), text);
        }
        p.setPen(TChartPlot::GridColor);
        p.setBrush(Qt::NoBrush);
        // An outlined rectangle covers one pixel more to the right and below than its size, so it
        // is shrunk to stay within the area. Inner leaves out just this border.
        p.drawRect(area.adjusted(0, 0, -1, -1));
    }

    // Row by row without branches (vector code): a pixel is set where a marker covers it (a
    // point in it, to its right, below it or below right) or a segment passes it.
    void DrawCurve(int curve, const QRect& inner)
    {
        // A point at raster pixel (10, 20) colours columns 9 and 10 in rows 19 and 20. The size
        // check keeps the direct writes below within the image.
        const int w = Model.RasterWidth(), h = Model.RasterHeight();
        if (w <= 0 || h <= 0 || w > inner.width() || h > inner.height())
            return;
        // Stands in for a row that does not exist: the one below the last, or the crossings when
        // the model returns none. The loop can then read all three rows without testing for them.
        Zeros.assign(static_cast<std::size_t>(w) + 1, 0);
        const QRgb color = Colors[curve].rgb();
        uchar* bits = Image.bits();
        const qsizetype stride = Image.bytesPerLine();
        for (int py = 0; py < h; ++py) {
            const uint32_t* here = Model.OccupancyRow(curve, py);
            const uint32_t* below = py + 1 < h ? Model.OccupancyRow(curve, py + 1) : Zeros.data();
            const uint32_t* crossed = Model.CrossingsRow(curve, py);
            if (!crossed)
                crossed = Zeros.data();
            auto* line = reinterpret_cast<QRgb*>(bits + (inner.top() + py) * stride) + inner.left();
            // Stops one short of the last column, because each pixel also looks at its right
            // neighbour.
            for (int px = 0; px + 1 < w; ++px) {
                // The counts are joined with a bitwise or, and the pixel is written either way,
                // with its old value when nothing covers it. A short-circuit test or a conditional
                // write would bring back the branches.
                const bool on = (here[px] | here[px + 1] | below[px] | below[px + 1] | crossed[px]) != 0;
                line[px] = on ? color : line[px];
            }
            // The last column has no right neighbour, so only the point here, the one below and
            // the segments count.
            if ((here[w - 1] | below[w - 1] | crossed[w - 1]) != 0)
                line[w - 1] = color;
        }
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Render(p);
    }
    // Turns a widget position into plot values, over the same inner area the raster covers. With a
    // left edge at 40, a width of 200 and an X range of 0 to 10, position 90 gives 2.5. Positions
    // outside the area give values beyond the range.
    std::pair<double, double> ValueAt(QPointF pos) const
    {
        const QRect a = Inner();
        const TXYModel::TRange x = Model.ViewX(), y = Model.ViewY();
        return {x.Min + (pos.x() - a.left()) * (x.Max - x.Min) / a.width(),
                y.Max - (pos.y() - a.top()) * (y.Max - y.Min) / a.height()};
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // Qt reports 120 for one notch of a common wheel; finer devices send fractions of it. Two
        // notches up give the factor 0.64, one notch down 1.25, so equal turns up and down cancel
        // out.
        const double steps = event->angleDelta().y() / 120.0;
        if (steps == 0)
            return;
        const auto [vx, vy] = ValueAt(event->position());
        Model.ZoomAround(vx, vy, std::pow(0.8, steps));
        update();
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        Dragging = true;
        DragAt = event->position();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!Dragging || event->position() == DragAt)
            return;
        // Both positions are converted with the view as it is before Pan; after it the old
        // position would stand for another value. DragAt then moves on, so each event pans by its
        // own small step: 50 pixels to the right at 0.05 per pixel hand over -2.5 for X.
        const auto [x0, y0] = ValueAt(DragAt);
        const auto [x1, y1] = ValueAt(event->position());
        Model.Pan(x0 - x1, y0 - y1);
        DragAt = event->position();
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override { Dragging = false; }
    // Qt sends the second press here instead of to mousePressEvent, and this override does not
    // pass it on. Moving with the button still held therefore does not pan away from the restored
    // view.
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        Dragging = false;
        Model.Follow();
        update();
    }
    // The menu lives on the stack: exec returns only once it is closed, and the action runs before
    // that.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu(this);
        menu.addAction(QCoreApplication::translate("uchartplot", "Daten exportieren…"), this, [this] {
            if (OnExport)
                OnExport();
        });
        menu.exec(event->globalPos());
    }

    // A reference, not owned: the plot has to be deleted before its model.
    TXYModel& Model;
    QImage Image;
    // Scratch row for DrawCurve, a member so that its memory is reused from curve to curve.
    std::vector<uint32_t> Zeros;
    bool Dragging = false;
    QPointF DragAt;
};

// Creates the seven parts once, whatever the number of curves shown, then the label, and the model
// last because it takes pointers to the parts.
TQDXYChart::TQDXYChart() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    // PartX and PartY compute their index from this order: y1 is at 0, x2 at 1, y2 at 2 and so on
    // up to y4 at 6. Reordering the list would swap expressions between curves.
    for (const char* kind : {"QDXYChrtY1", "QDXYChrtX2", "QDXYChrtY2", "QDXYChrtX3", "QDXYChrtY3", "QDXYChrtX4",
                             "QDXYChrtY4"}) {
        auto* part = new TQDElement(this, ioNumericInput);
        part->KindName = kind;
        part->IsSubElement = true;
        part->hide();
        Parts.push_back(part);
    }
    // A phase plot of the demo's wave: #1 against #2.
    Source = "#1";
    PartY(1)->SetSource("#2");
    TextFont = TFont{"Arial", 10, 0x000000, {}};
    Frame->SetBrushColor(0xF0F0F0);
    NameLabel = new QLabel(this);
    ApplyFont(NameLabel, TextFont);
    MakeModel();
    Resize(300, 250);
    NameChanged();
}

// The plot goes first because it holds a reference to the model.
TQDXYChart::~TQDXYChart()
{
    // The sampling reads the parts: it ends first.
    delete Plot;
    Model.reset();
    // Deleted by hand so that they go after the model; left to the base destructor as Qt children,
    // their end would not be ordered here. Qt takes a deleted child off its parent's list, so none
    // is deleted twice.
    for (TQDElement* part : Parts)
        delete part;
}

// Builds a model for CurveCount curves with a plot to match, and swaps them for the current pair.
// It serves the constructor, where there is no old model, and SetCurves. Settings are carried
// over, the samples taken so far are not.
void TQDXYChart::MakeModel()
{
    std::vector<TXYModel::TSources> sources;
    // Curve 1 takes its x from the chart itself, for which PartX returns null. The cast gives both
    // arms of the choice one common type.
    for (int n = 1; n <= CurveCount; ++n)
        sources.push_back({n == 1 ? static_cast<const TElementBase*>(this) : PartX(n), PartY(n)});
    auto model = std::make_unique<TXYModel>(std::move(sources));
    // Noted before Stop below, which would make the answer false.
    const bool sampling = Model && Model->Sampling();
    if (Model) {
        Model->Stop();
        model->SetPeriod(Model->GetPeriod());
        model->SetTrail(Model->GetTrail());
        // The minimum is set again after the maximum because the first call still meets the new
        // model's default maximum. For a range of 20 to 30, the last call sets 20 with 30 already
        // in force, so the result holds even if a setter checks one bound against the other.
        model->SetXMin(Model->GetXMin());
        model->SetXMax(Model->GetXMax());
        model->SetXMin(Model->GetXMin());
        model->SetYMin(Model->GetYMin());
        model->SetYMax(Model->GetYMax());
        model->SetYMin(Model->GetYMin());
        model->SetAutoScale(Model->GetAutoScale());
    }
    // Must come before the assignment, which destroys the old model this plot refers to.
    delete Plot;
    Model = std::move(model);
    Plot = new TXYPlot(*Model, this);
    Plot->MarkFont = ToQFont(TextFont);
    Plot->BackColor = ToQColor(GetBackColor());
    Plot->AreaColor = ToQColor(CurveBack);
    for (int c = 0; c < 4; ++c)
        Plot->Colors[c] = ToQColor(Colors[c]);
    Plot->Shown = CurveCount;
    // Not among the values copied from the old model: the chart's own Style is the source.
    Model->SetJoined(Style == stLines);
    Plot->OnExport = [this] { ExportRequested(); };
    // Qt keeps a child hidden when it is added to a parent already on screen, as happens when
    // SetCurves rebuilds the plot.
    Plot->show();
    PanelResize();
    // Goes through the chart's Start, so the notice and tooltip of the new plot are set as well.
    if (sampling)
        Start();
}

// Repaints only when Refresh reports something above 0, so ticks without news cost no drawing. The
// tooltip is renewed with it, since the counts it shows may have changed.
void TQDXYChart::UpdateDisplay()
{
    // Served on every tick while connected, as the time charts.
    if (Model->Refresh() > 0) {
        Plot->setToolTip(StateText());
        Plot->update();
    }
}

// UpdateDisplay does not clear Dirty, so setting it once here is enough to be served on the
// following ticks. A start that succeeds also wipes the notice of an earlier failed one.
void TQDXYChart::Start()
{
    Dirty.store(true, std::memory_order_release);
    Model->Start();
    Plot->Notice = Model->StartFailed()
                       ? QCoreApplication::translate("uqdtimechart", "Abtastung nicht gestartet: kein Thread verfügbar")
                       : QString();
    Plot->setToolTip(StateText());
    Plot->update();
}

void TQDXYChart::Stop() { Model->Stop(); }

void TQDXYChart::ResetValue()
{
    Model->Reset();
    Plot->setToolTip(StateText());
    Plot->update();
}

// The layout follows because a visible label takes its height from the plot.
void TQDXYChart::NameChanged()
{
    NameLabel->setText(QString::fromStdString(Denom));
    NameLabel->setVisible(ShowName);
    PanelResize();
}

// The frame shows one verdict: the empty colour when no shown curve has an expression, the failed
// colour when at least one that is not empty did not compile, else the compiled colour. One empty
// expression among compiled ones thus still counts as compiled.
void TQDXYChart::ShowCompileState()
{
    // All expressions of the shown curves together, as the multi time chart judges its four.
    bool allEmpty = SourceEmpty;
    // The chart's own state stands for curve 1's x, which the loop meets as a null part and skips.
    bool usable = CompiledOk || SourceEmpty;
    for (int n = 1; n <= CurveCount; ++n)
        for (const TQDElement* part : {PartX(n), PartY(n)})
            if (part) {
                allEmpty = allEmpty && part->SourceEmpty;
                usable = usable && (part->CompiledOk || part->SourceEmpty);
            }
    Frame->SetPenColor(allEmpty ? EmptyColor : usable ? CompiledColor : FailedColor);
}

// A layout may be asked for before MakeModel has created the plot, hence the early return. At 300
// x 250 with a frame of 2 and no name, the plot gets 296 x 246 at (2, 2); a label 20 high moves it
// to y = 22 and leaves 226.
void TQDXYChart::PanelResize()
{
    if (!Plot)
        return;
    const int f = UsedFrameWidth();
    int top = f;
    if (ShowName) {
        const int h = TextHeightOf(NameLabel->font()) + 4;
        NameLabel->setGeometry(f + 3, f, std::max(0, width() - 2 * f - 6), h);
        top += h;
    }
    Plot->setGeometry(f, top, std::max(0, width() - 2 * f), std::max(0, height() - top - f));
}

const std::string& TQDXYChart::GetCurveX(int n) const { return n == 1 ? Source : PartX(n)->GetSource(); }

// n runs from 1 to 4 and is not checked here. Curve 1 has no x part, so its expression goes to the
// chart itself.
void TQDXYChart::SetCurveX(int n, const std::string& source)
{
    if (n == 1)
        SetSource(source);
    else
        PartX(n)->SetSource(source);
}

const std::string& TQDXYChart::GetCurveY(int n) const { return PartY(n)->GetSource(); }

void TQDXYChart::SetCurveY(int n, const std::string& source) { PartY(n)->SetSource(source); }

// Out-of-range counts are clamped: 0 becomes 1. An unchanged count returns early and so keeps the
// trail, which a rebuild would drop. The parts of curves no longer shown keep their expressions,
// which return when the count is raised again.
void TQDXYChart::SetCurves(int32_t n)
{
    n = std::clamp<int32_t>(n, 1, TXYModel::MaxCurves);
    if (n == CurveCount)
        return;
    // Set first, because MakeModel and ShowCompileState both read it.
    CurveCount = n;
    MakeModel();
    ShowCompileState();
    Changed(efRedraw);
}

// Curves count from 1, the arrays from 0. The colour is kept in the chart as well as in the plot,
// so a plot made later by MakeModel gets it too.
void TQDXYChart::SetCurveColor(int n, uint32_t color)
{
    Colors[n - 1] = color;
    Plot->Colors[n - 1] = ToQColor(color);
    Plot->update();
    Refit();
}

void TQDXYChart::SetPeriod(double seconds)
{
    Model->SetPeriod(seconds);
    Refit();
}

// V and A are deduced separately, so the value may differ in type from the setter's parameter and
// is converted in the call. With a single type parameter such a pair would not compile.
template <class V, class A> void TQDXYChart::SetOnModel(void (TXYModel::*set)(V), A value)
{
    (Model.get()->*set)(value);
    Plot->update();
    Refit();
}

void TQDXYChart::SetTrail(int32_t n) { SetOnModel(&TXYModel::SetTrail, n); }

void TQDXYChart::SetXMin(double v) { SetOnModel(&TXYModel::SetXMin, v); }

void TQDXYChart::SetXMax(double v) { SetOnModel(&TXYModel::SetXMax, v); }

void TQDXYChart::SetYMin(double v) { SetOnModel(&TXYModel::SetYMin, v); }

void TQDXYChart::SetYMax(double v) { SetOnModel(&TXYModel::SetYMax, v); }

void TQDXYChart::SetAutoScale(bool on) { SetOnModel(&TXYModel::SetAutoScale, on); }

// Values other than stLines fall back to points, so Style holds one of the two known values.
void TQDXYChart::SetStyle(int32_t style)
{
    Style = style == stLines ? stLines : stPoints;
    Model->SetJoined(Style == stLines);
    Plot->update();
    Refit();
}

void TQDXYChart::SetShowName(bool show)
{
    ShowName = show;
    NameChanged();
    Refit();
}

// The label's height depends on the font, so the layout is redone. The plot's margins need no call
// of their own: PlotArea measures MarkFont anew at each paint.
void TQDXYChart::SetTextFont(const TFont& font)
{
    TextFont = font;
    ApplyFont(NameLabel, font);
    Plot->MarkFont = ToQFont(font);
    PanelResize();
    Plot->update();
    Refit();
}

void TQDXYChart::SetCurveBackColor(uint32_t color)
{
    CurveBack = color;
    Plot->AreaColor = ToQColor(color);
    Plot->update();
    Refit();
}

void TQDXYChart::SetBackColor(uint32_t color)
{
    TQDElement::SetBackColor(color);
    Plot->BackColor = ToQColor(color);
    Plot->update();
}

// Gives one caption per shown curve, matching the curves the model was built with: "Kurve 2"
// without a name, "Pumpe Kurve 2" when the chart is called Pumpe.
std::vector<std::string> TQDXYChart::CurveCaptions() const
{
    std::vector<std::string> captions;
    for (int n = 1; n <= CurveCount; ++n) {
        const std::string curve = QCoreApplication::translate("uqdxychart", "Kurve %1").arg(n).toStdString();
        captions.push_back(Denom.empty() ? curve : Denom + " " + curve);
    }
    return captions;
}

bool TQDXYChart::ExportCsv(const std::string& path) const { return Model->ExportCsv(path, CurveCaptions()); }

QString TQDXYChart::StateText() const
{
    return ChartStateText(Model->StartFailed(), Model->Dropped(), Model->Lost());
}

void TQDXYChart::ExportRequested()
{
    AskAndExportCsv(this, [this](const std::string& path) { return ExportCsv(path); });
}

// The table is built on the first call and then shared by all charts of this kind. That works
// because its entries hold accessors that are handed the chart, not values of one chart.
const TSettingsTable<TQDXYChart>& TQDXYChart::SettingsTable()
{
    using T = TQDXYChart;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDXYCHART", "uqdxychart");
        t.Title(QT_TRANSLATE_NOOP("uqdxychart", "XY-Diagramm"));
        t.Line();
        t.Name({"showName", t.Access<bool>(&T::GetShowName, &T::SetShowName)});
        // Through their When condition, the curve rows below depend on this number.
        t.Feld<int32_t>(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Anzahl Kurven")),
                        {"curves", t.Access<int32_t>(&T::GetCurves, &T::SetCurves)})
            .Reshows();
        // Rows are made for all possible curves, and the condition picks the visible ones from the
        // chart's current count. The lambdas capture n by value because they outlive the loop.
        for (int n = 1; n <= TXYModel::MaxCurves; ++n) {
            const std::string number = std::to_string(n);
            auto shown = [n](const T& o) { return n <= o.CurveCount; };
            t.Zeichenfeld(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Kurve %1 X"), n),
                          {"x" + number, t.Access<std::string>([n](const T& o) { return o.GetCurveX(n); },
                                                               [n](T& o, const std::string& s) { o.SetCurveX(n, s); })})
                .When(shown);
            t.Zeichenfeld(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Kurve %1 Y"), n),
                          {"y" + number, t.Access<std::string>([n](const T& o) { return o.GetCurveY(n); },
                                                               [n](T& o, const std::string& s) { o.SetCurveY(n, s); })})
                .When(shown);
            t.Farbe(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Farbe Kurve %1"), n),
                    {"color" + number, t.Access<uint32_t>([n](const T& o) { return o.GetCurveColor(n); },
                                                          [n](T& o, uint32_t c) { o.SetCurveColor(n, c); })})
                .When(shown);
        }
        t.PlaceRows();
        // Captions shared with the time chart use its translation context, so one translation
        // serves both.
        t.Feld<double>(TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Abtastperiode/Sek")),
                       {"dutycycle", t.Access<double>(&T::GetPeriod, &T::SetPeriod)});
        t.Feld<int32_t>(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Spur (Punkte)")),
                        {"trail", t.Access<int32_t>(&T::GetTrail, &T::SetTrail)});
        t.Line();
        t.Paar<double>(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Bereich X")),
                       TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Min")),
                       TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Max")),
                       {"scaleXMin", t.Access<double>(&T::GetXMin, &T::SetXMin)},
                       {"scaleXMax", t.Access<double>(&T::GetXMax, &T::SetXMax)});
        t.Paar<double>(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Bereich Y")),
                       TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Min")),
                       TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Max")),
                       {"scaleYMin", t.Access<double>(&T::GetYMin, &T::SetYMin)},
                       {"scaleYMax", t.Access<double>(&T::GetYMax, &T::SetYMax)});
        t.AuswahlFeld(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Skalierung")),
                      TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "automatisch")),
                      {"autoScale", t.Access<bool>(&T::GetAutoScale, &T::SetAutoScale)});
        // Captions and keywords stand in the order of TStyle's values, 0 for points and 1 for
        // lines; the three have to be changed together.
        t.Auswahlbox(TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Darstellung")),
                     {TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Punkte")),
                      TCaption("uqdxychart", QT_TRANSLATE_NOOP("uqdxychart", "Linien"))},
                     {"style", t.Access<int32_t>(&T::GetStyle, &T::SetStyle)}, {"points", "lines"});
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Farbe(TCaption("uqdtimechart", QT_TRANSLATE_NOOP("uqdtimechart", "Kurvenhintergrund")),
                {"curveBackColor", t.Access<uint32_t>(&T::GetCurveBackColor, &T::SetCurveBackColor)});
        t.BackColor();
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(170, QT_TRANSLATE_NOOP("uqdxychart",
                                              "Zeichnet für jede Kurve den Wert Y über dem Wert X, beide im selben "
                                              "Augenblick mit der Abtastperiode abgetastet, solange die "
                                              "Schnittstellen verbunden sind. Die Spur hält die letzten Punkte.\n"
                                              "Mausrad: zoomen, Ziehen: verschieben, Doppelklick: wieder die "
                                              "Bereiche zeigen."));
        t.Line();
        // Has its own order, apart from that of the rows: position and size, for instance, follow
        // the curves. The keys of all four curves are listed, whatever number is shown.
        t.FileOrder({"denom", "showName", "curves", "x1", "y1", "color1", "x2", "y2", "color2", "x3", "y3", "color3",
                     "x4", "y4", "color4", "position", "size", "dutycycle", "trail", "scaleXMin", "scaleXMax",
                     "scaleYMin", "scaleYMax", "autoScale", "style", "font", "curveBackColor", "bckGndColor",
                     "frameColor", "framewidth"});
        return t;
    }();
    return table;
}
