#pragma once
// Draws a bar graph like an LED level meter: steps lit from the left or bottom end, the rest
// dark, with an optional glow around each run of steps. The glow reads back what is already
// drawn, so the bar is drawn into an image of its own; everything outside that image is
// clipped (small clearances would otherwise write beyond it).

#include <QImage>
#include <algorithm>
#include <cstdint>

#include "core/uScale.h"

// What a bar looks like; colours $00BBGGRR. Values as stored (a file's are kept as written);
// drawing uses clamped copies.
struct TBarLook {
    uint32_t BackColor = 0x707070;
    uint32_t LightColor = 0x0080FF;
    uint32_t DarkColor = 0xE9E9E9;
    bool EffectA = true;  // glow around the lit steps
    bool EffectB = false; // glow around the unlit steps
    // Distance of the steps from the image's edges, across x and y.
    int32_t ClearanceX = 5;
    int32_t ClearanceY = 5;
    // Gap between two steps, and how many steps.
    int32_t StepClearance = 2;
    int32_t StepQty = 10;

    // A clearance as drawn on a bar of that length: 0 … length.
    static int32_t Used(int32_t clearance, int32_t length) { return std::clamp(clearance, 0, std::max(0, length)); }
};

// Fills image with the back colour and draws steps (laid out along the image's long side:
// left to right, or top to bottom for a vertical bar) with lit of them lit; the steps keep
// the look's clearance across the bar from the image's edges.
void DrawBar(QImage& image, bool vertical, const TBarSteps& steps, int32_t lit, const TBarLook& look);
// The same for part of a bar of size full: image holds the part from origin on (in the whole
// bar's coordinates) and gets exactly the pixels the whole bar has there.
void DrawBarPart(QImage& image, QPoint origin, QSize full, bool vertical, const TBarSteps& steps, int32_t lit,
                 const TBarLook& look);
