#pragma once
// What the analog display's scale and the bar graph's bar share as controls: orientation,
// mode, and the mouse. In a mode with an output a left-button drag follows the pointer, and
// the release sends.

#include <QWidget>
#include <cstdint>

#include "instruments/uGaugeLayout.h"

class TGaugeControl : public QWidget {
    Q_OBJECT

public:
    TGaugeControl(QWidget* parent, int32_t mode, bool vertical);

    // A new mode ends a drag.
    void SetMode(int32_t mode);

    int32_t Mode;
    bool Vertical;
    bool Dragging = false;

protected:
    // The pointer at pos during a drag, release when the button went up there.
    virtual void Follow(const QPoint& pos, bool release) = 0;
    // The fraction a pointer at pos stands for on the pixels start … end along the long side
    // (a vertical control counts upwards), not snapped; false when the pointer is outside
    // across the control or the range has no length.
    bool PointerAlong(const QPoint& pos, int32_t start, int32_t end, double& f) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
