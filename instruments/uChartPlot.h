#pragma once
// The plot of the time charts: for every pixel column the range of the samples that fall into
// it, so a redraw costs the same for ten thousand samples as for ten million. Where samples
// are sparse each gets its 2 x 2 marker and lines join them; where they are denser than the
// markers, the markers merge into the column's range widened by the marker, which is the same
// picture. Background, plot area, grid and mark labels change only with the window and are
// kept in a pixmap.
//
// The curves are kept in an image as well. A refresh that only added samples redraws just the
// columns from the previously newest sample on (a followed chart grows at its right end);
// zoom, pan, resize, a page jump, dropped history and every setting redraw it whole. The
// column spans are written straight into the image row by row, in one pass without branches
// over the plot's pixels, so a dense chart costs what its pixels cost.
//
// The mouse zooms the time axis (wheel, around the cursor), pans it (drag) and goes back to
// following the newest page (double-click); the context menu offers the CSV export.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/uAxisTicks.h"
#include "core/uChartModel.h"

class TChartPlot : public QWidget {
    Q_OBJECT

public:
    // Up to this many samples in a column are drawn one by one.
    static constexpr uint64_t SparseLimit = 3;
    // Columns whose store reads start ahead of the one being worked out.
    static constexpr int PrefetchAhead = 8;
    static const QColor GridColor;

    TChartPlot(TChartModel& model, QWidget* parent = nullptr);

    void SetCurveColor(int curve, QColor color);
    void SetCurveShown(int curve, bool shown);
    bool CurveShown(int curve) const { return Shown[curve]; }
    void SetAreaColor(QColor color);
    void SetBackColor(QColor color);
    void SetMarkFont(const QFont& font);
    // A line drawn over the plot area (why nothing is sampled); empty: none.
    void SetNotice(const QString& text);
    const QString& Notice() const { return NoticeText; }

    // The whole plot into p over the widget's rectangle (also for off-screen use).
    void Render(QPainter& p);
    // Brings the cached image of the whole plot up to date; returns the rectangle that changed
    // (empty: none).
    QRect Prepare();
    // The same for what a paint of wanted needs: the cache covers wanted and what can be seen
    // of the plot, not the whole plot (which may be 9000 x 9000); an empty wanted on a hidden
    // plot draws nothing.
    QRect Prepare(const QRect& wanted);
    // The cached image as Prepare left it, and the part of the plot it holds.
    const QImage& Image() const { return Cache; }
    const QRect& ImageArea() const { return View; }
    // After a refresh tick: brings the image up to date and repaints only what changed.
    void Refreshed();
    // The next Prepare redraws the curves whole (the background stays).
    void RedrawCurves() { CurvesStale = true; }
    // Where the samples go, inside the mark labels.
    QRect PlotArea() const;
    // Time at a widget x coordinate in the shown window.
    double TimeAt(int x) const;
    // Forgets the cached background and curves (after a setting the key does not cover changed).
    void Invalidate()
    {
        BackKey = {};
        AreaValid = false;
        CurvesStale = true;
    }
    // The marks of an axis pixels long: round steps, at most spacing + 1 of them and fewer
    // while their labels (side by side along a time axis, stacked along a value axis) would
    // touch.
    TAxisTicks AxisTicks(double min, double max, int32_t spacing, int pixels, bool valueAxis) const;
    // Text of one axis mark.
    static QString MarkText(double value, int decimals);

signals:
    void ExportRequested();
    // Zoom, pan or follow changed the shown window.
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct TBackKey {
        QSize Size;
        QRect View;
        double T0 = 0, T1 = 0, Y0 = 0, Y1 = 0;
        int MarksX = 0, MarksY = 0;
        bool operator==(const TBackKey& o) const
        {
            return Size == o.Size && View == o.View && T0 == o.T0 && T1 == o.T1 && Y0 == o.Y0 && Y1 == o.Y1 && MarksX == o.MarksX &&
                   MarksY == o.MarksY;
        }
    };
    void DrawBackground(QPainter& p, const QRect& area, double t0, double t1);
    // Columns from `from` on; the state joining them to what is left of them is what a whole
    // redraw has there.
    void DrawCurve(QPainter& p, int curve, const QRect& area, double t0, double t1, int from, const QRect& clip);
    // The dense columns' spans, row by row.
    void FillColumns(const QRect& area, const QRect& clip, QRgb color);
    // The sparse samples' markers.
    void FillSpans(const QRect& clip, QRgb color);
    int Margin(bool left) const;

    TChartModel& Model;
    std::array<QColor, TSampleStore::MaxCurves> Colors;
    std::array<bool, TSampleStore::MaxCurves> Shown{true, true, true, true};
    QColor AreaColor = Qt::white;
    QColor BackColor{240, 240, 240};
    QFont MarkFont;
    QString NoticeText;

    QPixmap Back;
    TBackKey BackKey;
    struct TAreaKey {
        QSize Size;
        double Y0 = 0, Y1 = 0;
        int MarksY = 0;
        bool operator==(const TAreaKey& o) const
        {
            return Size == o.Size && Y0 == o.Y0 && Y1 == o.Y1 && MarksY == o.MarksY;
        }
    };
    TAreaKey AreaKey;
    QRect Area;
    bool AreaValid = false;
    QImage Cache;
    // The part of the plot Back and Cache hold.
    QRect View;
    bool CurvesStale = true;
    // The store's index range the cached curves show.
    uint64_t CacheFirst = 0, CacheEnd = 0;
    // Kept between redraws: a redraw allocates nothing once they have grown.
    std::vector<uint64_t> Bounds;
    std::vector<QLine> Lines;
    std::vector<QRect> Rects;
    // Per column of the area (shifted by one) the dense span's rows, top > bottom when none.
    std::vector<int> SpanTop, SpanBottom;

    bool Dragging = false;
    int DragX = 0;
};

// "Daten exportieren" of both chart kinds: asks for a CSV file over the chart (window-modal)
// and writes it with write, warning when the file could not be written.
void AskAndExportCsv(QWidget* chart, std::function<bool(const std::string& path)> write);
// What a chart of either kind says of its sampling: a failed start, values dropped at the
// memory bound and values lost at the hand-over, a line each (empty when all is well).
QString ChartStateText(bool startFailed, uint64_t dropped, uint64_t lost);
