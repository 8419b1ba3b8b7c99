#pragma once
// Where new instruments go on a sheet: the first free spot of a visible area, so that nothing
// new lands on top of what is there. Plain rectangles in sheet pixels; the window measures.

#include <vector>

struct TPlaceRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    bool Overlaps(const TPlaceRect& o) const { return X < o.X + o.W && o.X < X + W && Y < o.Y + o.H && o.Y < Y + H; }
};

struct TPlacePoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPlacePoint&) const = default;
};

// The first top-left corner, row by row on a grid of step pixels from the area's corner, where
// a w x h rectangle lies inside area (keeping gap from its right and bottom edge) and keeps gap
// pixels from every taken rectangle. When none is free, the area's corner shifted by step for
// every taken rectangle there already, so a crowded area still shows each new one.
TPlacePoint FreeSpot(int w, int h, const TPlaceRect& area, const std::vector<TPlaceRect>& taken, int gap = 10,
                     int step = 10);

// count rectangles of w x h placed one after the other with FreeSpot, each taking its place
// before the next is sought: on an empty area a grid, row by row.
std::vector<TPlacePoint> FreeSpots(int count, int w, int h, const TPlaceRect& area, std::vector<TPlaceRect> taken,
                                   int gap = 10, int step = 10);
