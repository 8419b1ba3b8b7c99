/*
 * Splits a bar into switch spans, turns clicks into pressed states and value texts, and draws and
 * operates a single key. The maths in namespace SwitchBar knows nothing of the widget; Paint calls
 * into it for the grey of each released row. A left click on TSwitch emits Clicked but leaves
 * IsPressed alone until SetPressed is called, which schedules the repaint that ends in Paint.
 */
#include "instruments/uSwitch.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "painters/uToolkitBridge.h"

namespace SwitchBar {

std::vector<TSpan> Spans(int length, int n)
{
    std::vector<TSpan> spans;
    if (n <= 0)
        return spans;
    length = std::max(0, length);
    const int each = length / n, extra = length % n;
    int at = 0;
    for (int i = 0; i < n; ++i) {
        // 10 pixels for 3 switches give each = 3 and extra = 1, so sizes 4, 3, 3 at 0, 4, 7; 2
        // pixels for 4 switches give four spans of 1, ending at 4.
        const int size = std::max(1, each + (i < extra ? 1 : 0));
        spans.push_back({at, size});
        at += size;
    }
    return spans;
}

int ReleasedGrey(int y, int h)
{
    // The floors of 2 keep the divisors a − 1 and b − 1 above zero. With h = 22, a is 8 and b is
    // 12: row 1 gives 245, row 2 gives 242 (−24 / 7 cut to −3), row 9 gives 220 and row 20 gives
    // 205.
    const int a = std::max(2, static_cast<int>((h - 2) * 0.4));
    const int b = std::max(2, h - 2 - a);
    // Integer division truncates toward zero, as the shading steps want.
    if (y <= a)
        return 245 + ((y - 1) * -24) / (a - 1);
    return 220 + ((y - a - 1) * -15) / (b - 1);
}

bool TSwitchStates::Click(int i, int32_t count, int32_t mode, std::string& valueText)
{
    if (i < 0 || i >= count || i >= MaxSwitches)
        return false;
    if (mode == smXor) {
        if (i == XorIndex)
            return false;
        // XorIndex is a public field, so its range is checked before it serves as an index.
        if (XorIndex >= 0 && XorIndex < MaxSwitches)
            Pressed[XorIndex] = false;
        XorIndex = i;
        Pressed[i] = true;
        valueText = std::to_string(i);
        return true;
    }
    Pressed[i] = !Pressed[i];
    if (mode == smSwitchBar) {
        valueText = std::to_string(i) + (Pressed[i] ? "1" : "0");
        return true;
    }
    // Any other mode lands here. Switches at or beyond count are left out of the sum; with 0 and 2
    // pressed, 1 + 4 sends "5".
    int32_t sum = 0;
    for (int k = 0; k < std::min(count, MaxSwitches); ++k)
        if (Pressed[k])
            sum += 1 << k;
    valueText = std::to_string(sum);
    return true;
}

} // namespace SwitchBar

// Paint covers the whole key, so Qt need not clear the background first.
TSwitch::TSwitch(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TSwitch::SetPressed(bool pressed)
{
    if (pressed == IsPressed)
        return;
    IsPressed = pressed;
    update();
}

void TSwitch::SetCaption(const QString& caption)
{
    if (caption == CaptionText)
        return;
    CaptionText = caption;
    update();
}

void TSwitch::SetTextFont(const QFont& font, const QColor& color)
{
    setFont(font);
    TextColor = color;
    update();
}

void TSwitch::Paint(QPainter& p, int w, int h, bool pressed, const QString& caption, const QFont& font,
                    const QColor& color)
{
    if (w <= 0 || h <= 0)
        return;
    // Lines of one pixel, each covering its start up to but not including its end.
    auto hline = [&](int x0, int x1, int y, uint32_t c) {
        if (x1 < x0) { // drawn from x0 leftwards: x1 + 1 … x0
            std::swap(x0, x1);
            ++x0;
            ++x1;
        }
        if (x1 > x0)
            p.fillRect(x0, y, x1 - x0, 1, ToQColor(c));
    };
    auto vline = [&](int x, int y0, int y1, uint32_t c) {
        if (y1 > y0)
            p.fillRect(x, y0, 1, y1 - y0, ToQColor(c));
    };
    if (pressed) {
        p.fillRect(0, 0, w, h, ToQColor(0xFAB387));
        hline(0, w - 1, 0, 0xB09C82);
        vline(0, 0, h - 1, 0xB09C82);
        vline(w - 1, 0, h - 1, 0xF5EDE2);
        // An end below the start draws leftwards: from w − 1 to −1 covers columns 0 … w − 1, so
        // this light edge also takes the bottom left corner.
        hline(w - 1, -1, h - 1, 0xF5EDE2);
        hline(1, w - 2, 1, 0xB8A78F);
        vline(1, 1, h - 2, 0xB8A78F);
        vline(w - 2, 1, h - 2, 0xEBDBC7);
        hline(w - 2, 0, h - 2, 0xEBDBC7);
    } else {
        // What the edges and shaded rows leave (the last column and row of a tiny key).
        p.fillRect(0, 0, w, h, ToQColor(0xA0A0A0));
        hline(0, w - 1, 0, 0xFFFFFF);
        vline(0, 0, h - 1, 0xFFFFFF);
        vline(w - 1, 0, h - 1, 0xA0A0A0);
        hline(w - 1, -1, h - 1, 0xA0A0A0);
        for (int y = 1; y <= h - 2; ++y) {
            const uint32_t g = static_cast<uint32_t>(std::clamp(SwitchBar::ReleasedGrey(y, h), 0, 255));
            hline(1, w - 1, y, g | (g << 8) | (g << 16));
        }
    }
    if (caption.isEmpty())
        return;
    const QFontMetrics fm(font);
    const int x = (w - fm.horizontalAdvance(caption)) / 2;
    const int y = (h - fm.height()) / 2;
    p.setFont(font);
    p.setPen(color);
    p.drawText(x, y + fm.ascent(), caption);
}

void TSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint(p, width(), height(), IsPressed, CaptionText, font(), TextColor);
}

void TSwitch::mousePressEvent(QMouseEvent* event)
{
    MouseDown = event->button() == Qt::LeftButton;
}

void TSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release here even when the pointer has left the key, so dragging off before
    // letting go cancels the click.
    const bool click = MouseDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    MouseDown = false;
    if (click)
        emit Clicked();
}
