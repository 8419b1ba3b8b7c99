#pragma once
// Conversions between the core's plain values and the toolkit's: colours are stored as
// $00BBGGRR (red in the low byte), fonts as a plain description.

#include <QColor>
#include <QFont>
#include <cstdint>

#include "core/uFont.h"

inline QColor ToQColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// a·t + b·(1 − t) per red, green and blue, t clamped to 0..1, truncated towards zero.
inline uint32_t BlendColor(uint32_t a, uint32_t b, double t)
{
    if (!(t >= 0.0))
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        result |= static_cast<uint32_t>(static_cast<int>(ca * t + cb * (1.0 - t))) << shift;
    }
    return result;
}

inline uint32_t FromQColor(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) | (static_cast<uint32_t>(c.blue()) << 16);
}

// The size is in points, the unit the toolkit reports for a font.
inline QFont ToQFont(const TFont& f)
{
    QFont q(QString::fromStdString(f.Name));
    if (f.Size > 0)
        q.setPointSize(f.Size);
    q.setBold(f.Style.Bold);
    q.setItalic(f.Style.Italic);
    q.setStrikeOut(f.Style.StrikeOut);
    q.setUnderline(f.Style.Underline);
    return q;
}

inline TFont FromQFont(const QFont& q, uint32_t color)
{
    TFont f;
    f.Name = q.family().toStdString();
    f.Size = q.pointSize() > 0 ? q.pointSize() : (q.pixelSize() * 3 + 2) / 4;
    f.Color = color;
    f.Style.Bold = q.bold();
    f.Style.Italic = q.italic();
    f.Style.StrikeOut = q.strikeOut();
    f.Style.Underline = q.underline();
    return f;
}
