#include "core/uPlacement.h"

#include <algorithm>

TPlacePoint FreeSpot(int w, int h, const TPlaceRect& area, const std::vector<TPlaceRect>& taken, int gap, int step)
{
    step = std::max(1, step);
    auto freeAt = [&](int x, int y) {
        // The gap is kept around the new one: grown by it, it must touch nothing.
        const TPlaceRect grown{x - gap, y - gap, w + 2 * gap, h + 2 * gap};
        return std::none_of(taken.begin(), taken.end(), [&](const TPlaceRect& t) { return grown.Overlaps(t); });
    };
    for (int y = area.Y + gap; y + h + gap <= area.Y + area.H; y += step)
        for (int x = area.X + gap; x + w + gap <= area.X + area.W; x += step)
            if (freeAt(x, y))
                return {x, y};
    // No room: a cascade from the corner, one step further while one sits there already.
    int shift = 0;
    auto occupied = [&](int at) {
        return std::any_of(taken.begin(), taken.end(), [&](const TPlaceRect& t) {
            return t.X == area.X + gap + at && t.Y == area.Y + gap + at;
        });
    };
    while (occupied(shift))
        shift += step;
    return {area.X + gap + shift, area.Y + gap + shift};
}

std::vector<TPlacePoint> FreeSpots(int count, int w, int h, const TPlaceRect& area, std::vector<TPlaceRect> taken,
                                   int gap, int step)
{
    std::vector<TPlacePoint> spots;
    for (int i = 0; i < count; ++i) {
        const TPlacePoint p = FreeSpot(w, h, area, taken, gap, step);
        spots.push_back(p);
        taken.push_back({p.X, p.Y, w, h});
    }
    return spots;
}
