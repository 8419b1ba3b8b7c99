#pragma once
// What of a widget can be seen: its rectangle clipped to every ancestor's (a sheet's viewport
// among them), at most the screen's size. Instruments may be up to 9000 x 9000 pixels; what
// they cache of their look covers this part only, so a large instrument on a small sheet costs
// what the sheet shows, not what the file says.

#include <QRect>

class QWidget;

// In widget coordinates; empty while the widget is not shown (or lies wholly outside its
// ancestors).
QRect VisibleArea(const QWidget* widget);

// Whether the widget has more pixels than its screen: what cannot be held as one picture of it.
bool LargerThanScreen(const QWidget* widget);

// What a cache should cover to serve a paint of wanted: the visible area together with wanted
// (a grab or a render paints parts nobody sees), within the widget.
QRect CacheArea(const QWidget* widget, const QRect& wanted);

#include <QPixmap>
#include <functional>

class QPainter;

// A picture of part of a widget, drawn once and copied from while it covers what a paint asks
// for: the fixed parts of an instrument's look (frame, captions) held for its visible part only.
class TPartPixmap {
public:
    // Whether what is held serves a paint of wanted at the widget's device pixel ratio.
    bool Covers(const QRect& wanted, qreal ratio) const
    {
        return !Pixmap.isNull() && Pixmap.devicePixelRatio() == ratio && Held.contains(wanted);
    }
    // Draws what a paint of wanted needs (see CacheArea) with draw, which paints in widget
    // coordinates at the widget's device pixel ratio.
    void Build(const QWidget* widget, const QRect& wanted, const std::function<void(QPainter&)>& draw);
    // Copies part (widget coordinates, inside what is held) onto p.
    void Copy(QPainter& p, const QRect& part) const;
    void Forget();
    // What is held, in widget coordinates, and its size in device pixels.
    const QRect& Area() const { return Held; }
    QSize PixelSize() const { return Pixmap.size(); }

private:
    QPixmap Pixmap;
    QRect Held;
};
