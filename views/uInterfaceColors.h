#pragma once
// The colours the interface page, its boxes and its settings share.

#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <cstdint>

#include "painters/uToolkitBridge.h"

// The reason of a failure, wherever it is shown.
constexpr uint32_t FailureTextColor = 0x0000B0;

// Fills the widget's background with color ($00BBGGRR).
inline void PaintBackground(QWidget* widget, uint32_t color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// Writes the label's text in the colour of a failure's reason.
inline void PaintFailureText(QLabel* label)
{
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, ToQColor(FailureTextColor));
    label->setPalette(red);
}
