#pragma once
// Draws a bar graph like an LED level meter: steps lit from the left or bottom end, the rest
// dark, with an optional glow around each run of steps. The glow reads back what is already
// drawn, so the bar is drawn into an image of its own; everything outside that image is
// clipped (small clearances would otherwise write beyond it).

#include <QImage>
#include <cstdint>

#include "core/uScale.h"

// What a bar looks like; colours $00BBGGRR.
struct TBarLook {
    uint32_t BackColor = 0x707070;
    uint32_t LightColor = 0x0080FF;
    uint32_t DarkColor = 0xE9E9E9;
    bool EffectA = true;  // glow around the lit steps
    bool EffectB = false; // glow around the unlit steps
    // Distance of the steps from the image's edges across the bar.
    int32_t Clearance = 5;
};

// Fills image with the back colour and draws steps (laid out along the image's long side:
// left to right, or top to bottom for a vertical bar) with lit of them lit.
void DrawBar(QImage& image, bool vertical, const TBarSteps& steps, int32_t lit, const TBarLook& look);
