#pragma once
// A text field drawn straight onto an instrument's face, where a label widget would cost a
// widget of its own (and a paint pass of its own) on every refresh.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

struct TTextField {
    QRect Rect;
    QString Text;
    QFont Font;
    QColor Color;
    // Qt::Alignment flags.
    int Align = 0;

    // Draws the text inside Rect, clipped to it: what does not fit is cut, as a label cuts it.
    void Paint(QPainter& p) const;
};
