#include "instruments/uChartPlot.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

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
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartPlot::SetCurveColor(int curve, QColor color)
{
    if (Colors[curve] == color)
        return;
    Colors[curve] = color;
    update();
}

void TChartPlot::SetCurveShown(int curve, bool shown)
{
    if (Shown[curve] == shown)
        return;
    Shown[curve] = shown;
    update();
}

void TChartPlot::SetAreaColor(QColor color)
{
    AreaColor = color;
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

QString TChartPlot::MarkText(double value, int decimals) { return QString::fromStdString(TickText(value, decimals)); }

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

int TChartPlot::Margin(bool left) const
{
    const QFontMetrics fm(MarkFont);
    if (!left)
        return fm.height() + 6;
    int widest = 0;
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
    return QRect(left, top, std::max(1, width() - left - right), std::max(1, height() - top - bottom));
}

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
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

void TChartPlot::DrawCurve(QPainter& p, int curve, const QRect& area, double t0, double t1)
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
    bool joined = false; // a previous point the next one is joined to
    QPoint prev;
    if (Bounds[0] > s.FirstIndex()) {
        const uint64_t i = Bounds[0] - 1;
        const double v = s.Value(curve, i);
        if (!std::isnan(v)) {
            prev = QPoint(px(i), py(v));
            joined = true;
        }
    }
    for (int col = 0; col < w; ++col) {
        const uint64_t from = Bounds[col], to = Bounds[col + 1];
        if (from == to)
            continue;
        const int x = area.left() + col;
        if (to - from <= SparseLimit) {
            for (uint64_t i = from; i < to; ++i) {
                const double v = s.Value(curve, i);
                if (std::isnan(v)) {
                    joined = false;
                    continue;
                }
                const QPoint pt(x, py(v));
                if (joined)
                    Lines.emplace_back(prev, pt);
                Rects.emplace_back(pt.x() - 1, pt.y() - 1, 2, 2);
                prev = pt;
                joined = true;
            }
            continue;
        }
        const TChartModel::TColumn c = Model.Column(curve, from, to);
        const bool adjacent = joined && !std::isnan(c.First) && prev.x() >= x - 1;
        if (joined && !std::isnan(c.First) && !adjacent)
            Lines.emplace_back(prev, QPoint(x, py(c.First)));
        if (!c.Range.Empty()) {
            // The column's range widened by the marker: what all its markers and lines cover.
            // The line from the previous column's last sample ends in this column as a
            // vertical stretch at this resolution: the range reaches up or down to it.
            int top = py(c.Range.Max), bottom = py(c.Range.Min);
            if (adjacent) {
                top = std::min(top, prev.y());
                bottom = std::max(bottom, prev.y());
            }
            Rects.emplace_back(x - 1, top - 1, 2, bottom - top + 2);
        }
        joined = !std::isnan(c.Last);
        prev = QPoint(x, py(c.Last));
    }
    if (joined && Bounds[w] < s.EndIndex()) {
        const double v = s.Value(curve, Bounds[w]);
        if (!std::isnan(v))
            Lines.emplace_back(prev, QPoint(px(Bounds[w]), py(v)));
    }
    p.setPen(QPen(Colors[curve], 1));
    p.drawLines(Lines.data(), static_cast<int>(Lines.size()));
    // Solid fills: the cheapest way to the pixels, whatever the column heights.
    for (const QRect& r : Rects)
        p.fillRect(r, Colors[curve]);
}

void TChartPlot::Render(QPainter& p)
{
    const QRect area = PlotArea();
    const double t0 = Model.ViewTMin(), t1 = Model.ViewTMax();
    const TBackKey key{size(), t0, t1, Model.GetYMin(), Model.GetYMax(), TChartModel::MarkCount(Model.SpacingX),
                       TChartModel::MarkCount(Model.SpacingY)};
    if (!(key == BackKey) || Back.isNull()) {
        Back = QPixmap(size());
        QPainter bp(&Back);
        DrawBackground(bp, area, t0, t1);
        BackKey = key;
    }
    p.drawPixmap(0, 0, Back);
    if (!(t1 > t0) || !(Model.GetYMax() > Model.GetYMin()) || Model.Samples().Count() == 0)
        return;
    Model.ColumnBounds(t0, t1, area.width(), Bounds);
    p.save();
    p.setClipRect(area.adjusted(1, 1, -1, -1));
    for (int c = 0; c < Model.Curves(); ++c)
        if (Shown[c])
            DrawCurve(p, c, area, t0, t1);
    p.restore();
}

void TChartPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Render(p);
}

void TChartPlot::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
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
    Model.Pan(TimeAt(DragX) - TimeAt(x));
    DragX = x;
    update();
    emit ViewChanged();
}

void TChartPlot::mouseReleaseEvent(QMouseEvent*) { Dragging = false; }

void TChartPlot::mouseDoubleClickEvent(QMouseEvent*)
{
    Dragging = false;
    Model.Follow();
    update();
    emit ViewChanged();
}

void TChartPlot::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QCoreApplication::translate("uchartplot", "Daten exportieren…"), this, &TChartPlot::ExportRequested);
    menu.exec(event->globalPos());
}
