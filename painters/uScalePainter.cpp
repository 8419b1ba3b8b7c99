/*
 * Turns scale positions into pixels: DrawScale paints the background and ticks, while labels take
 * two steps. LayoutScaleLabels measures and thins them into TScaleLabels, and DrawScaleLabels
 * places them from those stored sizes, so both need the same font and orientation.
 */
#include "painters/uScalePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

QColor StoredColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// The inner max keeps the upper bound at 1 or more, as clamp needs when the short side is 0.
int TickWidth(double thickness, int shortSide) { return std::clamp(NearestEven(thickness), 1, std::max(1, shortSide)); }

namespace {

// A line of width pixels across the short side at pos (centred as a wide pen is), from a to b.
void Across(QPainter& p, bool vertical, int pos, int width, int a, int b, const QColor& c)
{
    if (b <= a)
        return;
    // A width of 3 at 10 covers 9 … 11; a width of 2 covers 9 and 10, leaning to the lower side.
    const int first = pos - width / 2;
    if (vertical)
        p.fillRect(a, first, b - a, width, c);
    else
        p.fillRect(first, a, width, b - a, c);
}

} // namespace

void DrawScale(QPainter& p, QSize size, bool vertical, const TScaleAxis& axis, const TScaleLook& look)
{
    p.fillRect(QRect(QPoint(0, 0), size), StoredColor(look.BackColor));
    const int shortSide = vertical ? size.width() : size.height();
    const QColor tick = StoredColor(look.TickColor);
    const int major = TickWidth(look.Thickness, shortSide);
    const int minor = TickWidth(look.SubThickness, shortSide);
    for (int32_t pos : axis.MajorTicks())
        Across(p, vertical, pos, major, 4, shortSide - 4, tick);
    for (int32_t pos : axis.MinorTicks())
        Across(p, vertical, pos, minor, 6, shortSide - 6, tick);
}

TScaleLabels LayoutScaleLabels(const TScaleAxis& axis, double min, double max, int32_t decimals, bool fixed,
                               const QFont& font, bool vertical)
{
    TScaleLabels l;
    const QFontMetrics metrics(font);
    l.Height = metrics.boundingRect(QStringLiteral("Qg")).height();
    // Both ends of the range carry a label, so a Spacing of 4 gives five.
    for (int32_t i = 0; i <= axis.Spacing; ++i) {
        const QString text =
            QString::fromStdString(LabelText(LabelValue(min, max, axis.Spacing, i), decimals, fixed));
        l.Texts.push_back(text);
        l.Positions.push_back(axis.LabelPosition(i));
        l.Widths.push_back(metrics.horizontalAdvance(text));
    }
    // Thinning needs all the widths, so it follows the loop. Hidden labels keep their entries,
    // because the vectors share one index, but do not count towards MaxWidth.
    l.Shown = ThinLabels(l.Positions, l.Widths, vertical, l.Height);
    for (std::size_t i = 0; i < l.Texts.size(); ++i)
        if (l.Shown[i])
            l.MaxWidth = std::max(l.MaxWidth, l.Widths[i]);
    return l;
}

void DrawScaleLabels(QPainter& p, const TScaleLabels& labels, const QRect& area, bool vertical, int offset,
                     const QFont& font, const QColor& color)
{
    p.save();
    p.setFont(font);
    p.setPen(color);
    for (std::size_t i = 0; i < labels.Texts.size(); ++i) {
        if (!labels.Shown[i])
            continue;
        const int w = labels.Widths[i];
        const int h = labels.Height;
        // On a vertical scale with offset 5, position 50 and height 12, the box starts 49 below
        // area.top(), which puts its middle on the tick.
        QRect box;
        if (vertical)
            box = QRect(area.left(), area.top() + offset + labels.Positions[i] - h / 2, w, h);
        else
            box = QRect(area.left() + offset + labels.Positions[i] - w / 2, area.top(), w, h);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, labels.Texts[i]);
    }
    p.restore();
}
