#pragma once
// The frame every instrument has: a fill and an outline inside the bounds.

#include <QRect>
#include <cstdint>

class QPainter;

// What a frame looks like: fill, outline colour and width; painted faces compare it to tell
// whether their cached picture is still right.
struct TFrameLook {
    uint32_t Fill = 0;
    uint32_t Pen = 0;
    int Width = -1;
    bool operator==(const TFrameLook&) const = default;
};

// Fills rect with fill ($00BBGGRR) and draws an outline of width pixels in pen inside it; a
// wide outline never spills over the edge, and width 0 draws none.
void PaintFrame(QPainter& p, const QRect& rect, uint32_t fill, uint32_t pen, int width);
