#pragma once
// Draws what moves on an analog scale: the needle of the input and the knob of the slider,
// over a face drawn before. Lines "across the short side from a to b" cover a … b − 1.

#include <QSize>
#include <cstdint>

class QPainter;

// The needle at n along the long side: needleColor lines across the whole short side at
// n − h … n − 1 and n + 1 … n + h, h = (tickWidth + 2) div 2; on n only the two 4-pixel ends,
// and between them a centre line in a 40 % blend of the needle over under, the face colour
// at the centre of line n, so that a tick under the needle shows through.
void DrawNeedle(QPainter& p, QSize size, bool vertical, int32_t n, int tickWidth, uint32_t needleColor,
                uint32_t under);

// The slider knob at k: nine shaded lines k − 4 … k + 4 from 1 to short side − 1, a groove
// at k from 4 to short side − 4 and two highlight pixels at 3 and short side − 4.
void DrawKnob(QPainter& p, QSize size, bool vertical, int32_t k);

// How far the needle reaches on either side of its centre line, for repainting only its strip.
inline int NeedleHalfWidth(int tickWidth) { return (tickWidth + 2) / 2; }
constexpr int KnobHalfWidth = 4;
