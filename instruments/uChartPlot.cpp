/*
 * Plots the sample curves of a chart model and handles zooming, panning and the export menu.
 * Drawing has two layers: Back holds the grid and axis marks, and Cache is a copy of it with
 * notice and curves on top, both limited to the part View of the widget. Prepare brings them up to
 * date and returns the rectangle it changed; painting then just copies from Cache. When samples
 * were merely appended, Prepare redraws a strip at the right, using Bounds, the sample index at
 * which each pixel column starts. Setters mark the layers stale and leave the work to the next
 * Prepare.
 */
#include "instruments/uChartPlot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/uVisibleArea.h"
#include "propedit/uEEDialogs.h"

const QColor TChartPlot::GridColor(128, 128, 128);

namespace {
// Pixel coordinates of far-off values stay well inside what the painter takes.
constexpr double PixelLimit = 1.0e6;

int ToPixel(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::floor(std::clamp(v, -PixelLimit, PixelLimit)));
}
} // namespace

TChartPlot::TChartPlot(TChartModel& model, QWidget* parent) : QWidget(parent), Model(model)
{
    Colors.fill(QColor(240, 70, 28));
    MarkFont = QFont(QStringLiteral("Arial"), 10);
    // Back fills the whole widget with BackColor, so Qt need not erase it before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartPlot::SetCurveColor(int curve, QColor color)
{
    // curve indexes the array directly and must be a valid curve number.
    if (Colors[curve] == color)
        return;
    Colors[curve] = color;
    // Marks the curves alone as stale: the grid does not depend on their colour, so Back can be
    // kept.
    CurvesStale = true;
    update();
}

void TChartPlot::SetCurveShown(int curve, bool shown)
{
    if (Shown[curve] == shown)
        return;
    Shown[curve] = shown;
    CurvesStale = true;
    update();
}

void TChartPlot::SetAreaColor(QColor color)
{
    AreaColor = color;
    // The key that Prepare compares for Back holds no colour, so a new one has to be announced
    // here; the same goes for the back colour and the mark font.
    Invalidate();
    update();
}

void TChartPlot::SetBackColor(QColor color)
{
    BackColor = color;
    Invalidate();
    update();
}

void TChartPlot::SetMarkFont(const QFont& font)
{
    MarkFont = font;
    Invalidate();
    update();
}

void TChartPlot::SetNotice(const QString& text)
{
    if (NoticeText == text)
        return;
    NoticeText = text;
    CurvesStale = true;
    update();
}

QString TChartPlot::MarkText(double value, int decimals) { return QString::fromStdString(TickText(value, decimals)); }

// Finds the densest marks that fit by trying fewer and fewer, starting from one more than the
// spacing suggests. A mark needs the text height on the value axis, or the widest label on the
// time axis, plus the gap: 6 marks with 12 pixel high text need 6 * 20 = 120 pixels. The last
// resort, a count of 1, is returned without a fit test.
TAxisTicks TChartPlot::AxisTicks(double min, double max, int32_t spacing, int pixels, bool valueAxis) const
{
    const QFontMetrics fm(MarkFont);
    constexpr int Gap = 8;
    for (int n = TChartModel::MarkCount(spacing) + 1; n > 1; --n) {
        TAxisTicks ticks = RoundTicks(min, max, n);
        int room = fm.height();
        if (!valueAxis)
            for (double v : ticks.Values)
                room = std::max(room, fm.horizontalAdvance(MarkText(v, ticks.Decimals)));
        if (static_cast<int>(ticks.Values.size()) * (room + Gap) <= pixels)
            return ticks;
    }
    return RoundTicks(min, max, 1);
}

// The bottom margin depends on the font alone, while the left one depends on the value labels,
// whose number depends on the plot height. The call for the left margin therefore asks for the
// bottom one, and the recursion ends there.
int TChartPlot::Margin(bool left) const
{
    const QFontMetrics fm(MarkFont);
    if (!left)
        return fm.height() + 6;
    int widest = 0;
    // Must stay equal to the top in PlotArea; otherwise the marks measured here could differ from
    // those drawn, and labels might not fit the margin.
    const int top = fm.height() / 2 + 2;
    const TAxisTicks ticks = AxisTicks(Model.GetYMin(), Model.GetYMax(), Model.SpacingY, height() - top - Margin(false), true);
    for (double v : ticks.Values)
        widest = std::max(widest, fm.horizontalAdvance(MarkText(v, ticks.Decimals)));
    return widest + 8;
}

QRect TChartPlot::PlotArea() const
{
    const QFontMetrics fm(MarkFont);
    const int left = Margin(true);
    const int top = fm.height() / 2 + 2;
    // Independent of the window, so zooming around the cursor keeps the time under it.
    const int right = std::max(8, fm.horizontalAdvance(QStringLiteral("00000.0")) / 2 + 2);
    const int bottom = Margin(false);
    // At least one pixel each way, because the size is a divisor in TimeAt and a column count in
    // Prepare.
    return QRect(left, top, std::max(1, width() - left - right), std::max(1, height() - top - bottom));
}

// Linear from the plot's left edge: with left 40, width 200 and a window of 10 to 20 s, x 90 gives
// 10 + 50 * 10 / 200 = 12.5 s. An x outside the plot gives a time outside the window.
double TChartPlot::TimeAt(int x) const
{
    const QRect a = PlotArea();
    return Model.ViewTMin() + (x - a.left()) * (Model.ViewTMax() - Model.ViewTMin()) / a.width();
}

void TChartPlot::DrawBackground(QPainter& p, const QRect& area, double t0, double t1)
{
    p.fillRect(rect(), BackColor);
    p.fillRect(area, AreaColor);
    const QFontMetrics fm(MarkFont);
    p.setFont(MarkFont);
    p.setPen(QPen(GridColor, 1, Qt::SolidLine));
    const double y0 = Model.GetYMin(), y1 = Model.GetYMax();
    const TAxisTicks yTicks = AxisTicks(y0, y1, Model.SpacingY, area.height(), true);
    for (double v : yTicks.Values) {
        // Pixels grow downwards, so the distance is taken from the maximum: for 0 to 10 on 200
        // pixels, 7.5 lies 50 pixels below the top.
        const int y = area.top() + ToPixel((y1 - v) * area.height() / (y1 - y0));
        p.drawLine(area.left(), y, area.right(), y);
        const QString text = MarkText(v, yTicks.Decimals);
        p.setPen(Qt::black);
        p.drawText(area.left() - 4 - fm.horizontalAdvance(text), y + fm.ascent() / 2 - 1, text);
        p.setPen(QPen(GridColor, 1, Qt::SolidLine));
    }
    const TAxisTicks tTicks = AxisTicks(t0, t1, Model.SpacingX, area.width(), false);
    for (double t : tTicks.Values) {
        const int x = area.left() + ToPixel((t - t0) * area.width() / (t1 - t0));
        p.drawLine(x, area.top(), x, area.bottom());
        const QString text = MarkText(t, tTicks.Decimals);
        p.setPen(Qt::black);
        // Centred under its mark, but never cut at the widget's edges.
        const int w = fm.horizontalAdvance(text);
        p.drawText(std::clamp(x - w / 2, 0, std::max(0, width() - w)), area.bottom() + 3 + fm.ascent(), text);
        p.setPen(QPen(GridColor, 1, Qt::SolidLine));
    }
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the
    // reduction. The curves are clipped one pixel inside the area and leave this frame intact.
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

// Draws one curve from column from to the right edge. Columns with few samples get a marker per
// sample and joining lines; fuller ones collapse to one vertical span from minimum to maximum, so
// the cost follows the plot's width more than the number of samples. Bounds must be current, and
// clip must lie inside both area and View, because the fill steps write straight into the image.
void TChartPlot::DrawCurve(QPainter& p, int curve, const QRect& area, double t0, double t1, int from,
                           const QRect& clip)
{
    const TSampleStore& s = Model.Samples();
    const int w = area.width();
    const double y0 = Model.GetYMin(), y1 = Model.GetYMax();
    const double yScale = area.height() / (y1 - y0);
    const double xScale = w / (t1 - t0);
    auto py = [&](double v) { return area.top() + ToPixel((y1 - v) * yScale); };
    auto px = [&](uint64_t i) { return area.left() + ToPixel((static_cast<double>(s.TimeMs(i)) / 1000.0 - t0) * xScale); };

    Lines.clear();
    Rects.clear();
    // Column k + 1 holds the span of column k; one empty column stays at either end.
    SpanTop.assign(static_cast<std::size_t>(w) + 2, std::numeric_limits<int>::max());
    SpanBottom.assign(static_cast<std::size_t>(w) + 2, std::numeric_limits<int>::min());
    bool joined = false; // a previous point the next one is joined to
    QPoint prev;
    // A stored sample before the first column gives the curve something to join to, so the line
    // enters from the left instead of starting in mid-air.
    if (Bounds[from] > s.FirstIndex()) {
        const uint64_t i = Bounds[from] - 1;
        const double v = s.Value(curve, i);
        if (!std::isnan(v)) {
            joined = true;
            if (i < Bounds[0]) {
                // Left of the window the true position is used, so the line comes in at the right
                // slope and the clip cuts it.
                prev = QPoint(px(i), py(v));
            } else {
                // Left behind by the column that holds it, as the loop below leaves it.
                const auto col = std::upper_bound(Bounds.begin(), Bounds.begin() + from + 1, i) - Bounds.begin() - 1;
                prev = QPoint(area.left() + static_cast<int>(col), py(v));
            }
        }
    }
    // Covers the first columns, which the loop below would reach too early: it prefetches the
    // column PrefetchAhead further on, so between them each column is requested once.
    for (int col = from; col < std::min(w, from + PrefetchAhead); ++col)
        s.PrefetchRange(curve, Bounds[col]);
    for (int col = from; col < w; ++col) {
        if (col + PrefetchAhead < w)
            s.PrefetchRange(curve, Bounds[col + PrefetchAhead]);
        const uint64_t lo = Bounds[col], hi = Bounds[col + 1];
        if (lo == hi)
            continue;
        const int x = area.left() + col;
        if (hi - lo <= SparseLimit) {
            for (uint64_t i = lo; i < hi; ++i) {
                const double v = s.Value(curve, i);
                if (std::isnan(v)) {
                    // NaN marks a gap: the sample gets no marker and the next valid one starts a
                    // new line.
                    joined = false;
                    continue;
                }
                const QPoint pt(x, py(v));
                if (joined)
                    Lines.emplace_back(prev, pt);
                // Two by two pixels, covering x - 1 and x, the same width that a dense column's
                // span gets.
                Rects.emplace_back(pt.x() - 1, pt.y() - 1, 2, 2);
                prev = pt;
                joined = true;
            }
            continue;
        }
        const TChartModel::TColumn c = Model.Column(curve, lo, hi);
        // Joined to the column directly to the left, the span can absorb the connection. Across
        // empty columns a real line is needed, which the next statement adds.
        const bool adjacent = joined && !std::isnan(c.First) && prev.x() >= x - 1;
        if (joined && !std::isnan(c.First) && !adjacent)
            Lines.emplace_back(prev, QPoint(x, py(c.First)));
        if (!c.Range.Empty()) {
            // The column's range widened by the marker: what all its markers and lines cover.
            // The line from the previous column's last sample ends in this column as a
            // vertical stretch at this resolution: the range reaches up or down to it.
            int top = py(c.Range.Max), bottom = py(c.Range.Min);
            if (adjacent) {
                // Example: with the previous sample at row 80 and this column covering rows 100 to
                // 120, the span becomes 80 to 120.
                top = std::min(top, prev.y());
                bottom = std::max(bottom, prev.y());
            }
            // Covers x - 1 and x, top - 1 ... bottom: the column's markers.
            SpanTop[col + 1] = top - 1;
            SpanBottom[col + 1] = bottom;
        }
        // A column ending in NaN leaves prev at a meaningless row, which does no harm since joined
        // is then false.
        joined = !std::isnan(c.Last);
        prev = QPoint(x, py(c.Last));
    }
    // Bounds[w] is the first sample past the window; the line towards it lets the curve run up to
    // the right edge, where the clip ends it.
    if (joined && Bounds[w] < s.EndIndex()) {
        const double v = s.Value(curve, Bounds[w]);
        if (!std::isnan(v))
            Lines.emplace_back(prev, QPoint(px(Bounds[w]), py(v)));
    }
    p.setPen(QPen(Colors[curve], 1));
    p.drawLines(Lines.data(), static_cast<int>(Lines.size()));
    FillColumns(area, clip, Colors[curve].rgb());
    FillSpans(clip, Colors[curve].rgb());
}

void TChartPlot::FillColumns(const QRect& area, const QRect& clip, QRgb color)
{
    // Row by row over the plot, each pixel set where the span of its column or of the column
    // to its right covers it: a pass without branches that the compiler turns into vector
    // code, so the cost is that of the plot's pixels, whatever the spans hold.
    const int top = std::max(clip.top(), *std::min_element(SpanTop.begin(), SpanTop.end()));
    const int bottom = std::min(clip.bottom(), *std::max_element(SpanBottom.begin(), SpanBottom.end()));
    const int left = clip.left(), count = clip.width();
    if (count <= 0)
        return;
    // Pixel x belongs to columns x - area.left() and one more, kept at k + 1: see DrawCurve.
    const int* t0 = SpanTop.data() + (left - area.left() + 1);
    const int* b0 = SpanBottom.data() + (left - area.left() + 1);
    // The image holds the part View of the plot; clip lies inside it.
    const QPoint o = View.topLeft();
    uchar* bits = Cache.bits();
    const qsizetype stride = Cache.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + (y - o.y()) * stride) + (left - o.x());
        for (int i = 0; i < count; ++i) {
            const bool on = (static_cast<int>(y >= t0[i]) & static_cast<int>(y <= b0[i])) |
                            (static_cast<int>(y >= t0[i + 1]) & static_cast<int>(y <= b0[i + 1]));
            line[i] = on ? color : line[i];
        }
    }
}

void TChartPlot::FillSpans(const QRect& clip, QRgb color)
{
    // One run of pixels per marker, written into the image (which holds the part View of the
    // plot; clip lies inside it): no painter call per sample.
    uchar* bits = Cache.bits();
    const qsizetype stride = Cache.bytesPerLine();
    const QPoint o = View.topLeft();
    for (const QRect& r : Rects) {
        const QRect c = r.intersected(clip);
        if (c.isEmpty())
            continue;
        for (int y = c.top(); y <= c.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + (y - o.y()) * stride);
            // QRect's right edge is inclusive and std::fill's end is not, hence the + 1.
            std::fill(line + (c.left() - o.x()), line + (c.right() + 1 - o.x()), color);
        }
    }
}

QRect TChartPlot::Prepare() { return Prepare(rect()); }

// Updates Back and Cache for at least the wanted part and returns what changed in widget
// coordinates, empty when Cache was already right. There are three outcomes: nothing to do, a full
// redraw, or a redraw of the strip where samples were appended. The state stored at the end is
// what the next call compares with, so anything that alters the picture must be in a key, in the
// sample range or in CurvesStale.
QRect TChartPlot::Prepare(const QRect& wanted)
{
    // The area depends on the value marks' widths: measured again only when they may change.
    const TAreaKey areaKey{size(), Model.GetYMin(), Model.GetYMax(), TChartModel::MarkCount(Model.SpacingY)};
    if (!(areaKey == AreaKey) || !AreaValid) {
        Area = PlotArea();
        AreaKey = areaKey;
        AreaValid = true;
    }
    // What is held grows to what is asked for (and what can be seen), never to more.
    const bool held = !View.isEmpty() && (View & rect()) == View && View.contains(wanted & rect());
    const QRect view = held ? View : CacheArea(this, wanted);
    if (view.isEmpty())
        return {};
    const QRect area = Area;
    const double t0 = Model.ViewTMin(), t1 = Model.ViewTMax();
    const TBackKey key{size(), view, t0, t1, Model.GetYMin(), Model.GetYMax(), TChartModel::MarkCount(Model.SpacingX),
                       TChartModel::MarkCount(Model.SpacingY)};
    const TSampleStore& s = Model.Samples();
    // Nothing drawn yet (an empty store) leaves nothing to continue from.
    bool whole = CurvesStale || view != View || s.FirstIndex() != CacheFirst || s.EndIndex() < CacheEnd ||
                 CacheEnd <= CacheFirst;
    const QPoint origin = view.topLeft();
    if (!(key == BackKey) || Back.isNull()) {
        Back = QPixmap(view.size());
        QPainter bp(&Back);
        bp.translate(-origin);
        DrawBackground(bp, area, t0, t1);
        BackKey = key;
        // The curves in Cache sit on the old grid and the old scale, so they have to be drawn
        // again too.
        whole = true;
    }
    if (!whole && s.EndIndex() == CacheEnd)
        return {};
    const bool drawable = t1 > t0 && Model.GetYMax() > Model.GetYMin() && s.Count() > 0;
    QRect changed = view;
    int from = 0;
    const int w = area.width();
    if (!whole) {
        if (!drawable)
            return {};
        // Only appended: the columns from the one of the previously newest sample on change,
        // and that column's spans reach one pixel to the left. The bounds before it stay.
        const uint64_t newest = CacheEnd - 1;
        // The previously newest sample was already at or past the right edge, so the appended ones
        // lie outside the window as well. CacheEnd still advances, and nothing is repainted.
        if (Bounds.size() != static_cast<std::size_t>(w) + 1 || newest >= Bounds[w]) {
            CacheEnd = s.EndIndex();
            return {};
        }
        // Finds the last column starting at or before that sample. With bounds 0, 4, 4, 9 and
        // newest 5, the first larger bound is entry 3, which gives column 2; the empty column 1 is
        // skipped.
        const int col = newest < Bounds[0]
                            ? 0
                            : static_cast<int>(std::upper_bound(Bounds.begin(), Bounds.end(), newest) - Bounds.begin() - 1);
        Model.ColumnBoundsFrom(t0, t1, w, col + 1, Bounds);
        const int left = std::max(area.left(), area.left() + col - 1);
        changed = QRect(QPoint(left, 0), QPoint(width() - 1, height() - 1)) & view;
        // Starts left of the cleared strip to rebuild the point that lines into it come from. For
        // col 50, pixels from 49 on are cleared and columns from 48 on are run again; the clip
        // protects what is further left.
        from = std::max(0, col - 2);
    } else if (drawable) {
        Model.ColumnBounds(t0, t1, w, Bounds);
    }
    if (Cache.size() != view.size())
        Cache = QImage(view.size(), QImage::Format_RGB32);
    View = view;
    if (!changed.isEmpty()) {
        QPainter cp(&Cache);
        cp.translate(-origin);
        cp.setClipRect(changed);
        // Copying the background erases the old curve pixels in the strip; without it, spans would
        // pile up over earlier ones.
        cp.drawPixmap(changed, Back, changed.translated(-origin));
        if (!NoticeText.isEmpty()) {
            cp.setPen(QColor(200, 0, 0));
            cp.setFont(MarkFont);
            cp.drawText(area.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, NoticeText);
        }
        if (drawable) {
            // Narrower than the clip used for background and notice, and also the limit for the
            // direct pixel writes, which the painter's own clip does not restrain.
            const QRect clip = area.adjusted(1, 1, -1, -1).intersected(changed);
            cp.setClipRect(clip);
            for (int c = 0; c < Model.Curves(); ++c)
                if (Shown[c])
                    DrawCurve(cp, c, area, t0, t1, from, clip);
        }
    }
    CurvesStale = false;
    // Recorded even when nothing could be drawn; with an empty store the two indices are equal,
    // which makes the next call a full redraw.
    CacheFirst = s.FirstIndex();
    CacheEnd = s.EndIndex();
    return changed;
}

void TChartPlot::Render(QPainter& p)
{
    Prepare();
    p.drawImage(View.topLeft(), Cache);
}

void TChartPlot::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect() & rect();
    if (r.isEmpty())
        return;
    // Also covers parts not held so far, for example after scrolling, so the copy below finds its
    // pixels in Cache.
    Prepare(r);
    QPainter p(this);
    p.drawImage(r, Cache, r.translated(-View.topLeft()));
}

void TChartPlot::Refreshed()
{
    // Only what changed goes to the screen; nothing is drawn for a plot nobody sees.
    const QRect changed = Prepare(VisibleArea(this));
    if (!changed.isEmpty())
        update(changed);
}

void TChartPlot::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    // An ordinary wheel notch is 120 units. The factor is 0.8 for one notch, 0.64 for two and 1.25
    // for one backwards, so a notch forth and back multiplies to 1.
    Model.ZoomAround(TimeAt(static_cast<int>(event->position().x())), std::pow(0.8, steps));
    update();
    emit ViewChanged();
    event->accept();
}

void TChartPlot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    Dragging = true;
    DragX = static_cast<int>(event->position().x());
}

void TChartPlot::mouseMoveEvent(QMouseEvent* event)
{
    if (!Dragging)
        return;
    const int x = static_cast<int>(event->position().x());
    if (x == DragX)
        return;
    // Passes the time between the two pointer places: with 10 s on 200 pixels, 20 pixels to the
    // right give -1 s, which keeps the grabbed time under the pointer. DragX then moves along,
    // since each step counts from the last one.
    Model.Pan(TimeAt(DragX) - TimeAt(x));
    DragX = x;
    update();
    emit ViewChanged();
}

void TChartPlot::mouseReleaseEvent(QMouseEvent*) { Dragging = false; }

void TChartPlot::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt reports the second press as this event and not as a press, so moving with the button
    // still held does not pan away from the view set by Follow.
    Dragging = false;
    Model.Follow();
    update();
    emit ViewChanged();
}

void TChartPlot::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QCoreApplication::translate("uchartplot", "Daten exportieren…"), this, &TChartPlot::ExportRequested);
    // exec returns after the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

// write is moved into the callback, so it stays available whenever the picker calls back. It gets
// the chosen path as UTF-8 and reports failure by returning false, which brings up the warning;
// chart must still exist at that moment.
void AskAndExportCsv(QWidget* chart, std::function<bool(const std::string&)> write)
{
    TEEDialogs::Seam().PickFile(chart, QCoreApplication::translate("uqdtimechart", "Daten exportieren"),
                         QCoreApplication::translate("uqdtimechart", "CSV-Dateien (*.csv)"), QString(), true,
                         [chart, write = std::move(write)](const QString& path) {
                             if (!write(path.toStdString()))
                                 QMessageBox::warning(chart, QApplication::applicationName(),
                                                      QCoreApplication::translate("uqdtimechart", "Die Datei konnte nicht geschrieben werden."));
                         });
}

// Builds one line per condition that holds, in fixed order, so 500 dropped and none lost gives a
// single line. With nothing to report the text is empty, and Prepare draws no notice for an empty
// text.
QString ChartStateText(bool startFailed, uint64_t dropped, uint64_t lost)
{
    QStringList lines;
    if (startFailed)
        lines << QCoreApplication::translate("uqdtimechart", "Abtastung nicht gestartet: kein Thread verfügbar");
    if (dropped > 0)
        lines << QCoreApplication::translate("uqdtimechart", "Speichergrenze erreicht: %1 älteste Messwerte verworfen")
                     .arg(dropped);
    if (lost > 0)
        lines << QCoreApplication::translate("uqdtimechart", "%1 Messwerte verloren (Anzeige zu lange blockiert)")
                     .arg(lost);
    return lines.join('\n');
}
