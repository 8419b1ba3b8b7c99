#pragma once
// What the analog display and the bar graph share: their modes (a display, a slider that
// sends, or both) and the place of the graph inside the instrument.

#include <QRect>
#include <algorithm>
#include <cstdint>
#include <functional>

enum TGaugeMode : int32_t { gmIn = 0, gmOut = 1, gmInOut = 2 };

inline bool ModeHasInput(int32_t mode) { return mode != gmOut; }
inline bool ModeHasOutput(int32_t mode) { return mode == gmOut || mode == gmInOut; }

// The graph's place in an instrument of width w and height h inside a frame f wide: under the
// caption lines (header pixels high and 5 more below them, when there are any) and beside its
// marks. marks(longSide) lays the marks out for the graph's long side and says what they take
// across it: a column right of a vertical graph, a row under a horizontal one.
inline QRect GraphRect(int w, int h, int f, int header, bool vertical, const std::function<int(int)>& marks)
{
    const int top = header > 0 ? f + header + 5 : f;
    if (vertical) {
        const int graphH = std::max(0, h - top - f);
        return QRect(f, top, std::max(0, w - 2 * f - marks(graphH)), graphH);
    }
    const int graphW = std::max(0, w - 2 * f);
    return QRect(f, top, graphW, std::max(0, h - top - f - marks(graphW)));
}
