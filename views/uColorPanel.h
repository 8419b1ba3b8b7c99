#pragma once
// A plain panel filled with one colour: the connection lamp, the alive indicator, the floating
// bars' ground, the pages' indicators and the console's colour swatches.

#include <QWidget>
#include <cstdint>
#include <functional>

class TColorPanel : public QWidget {
public:
    // The window's ground colour, and the grey of an indicator that is off.
    static constexpr uint32_t Silver = 0x00C0C0C0;
    static constexpr uint32_t IndicatorOff = 0x00B4B4B4;

    explicit TColorPanel(QWidget* parent, uint32_t color = Silver) : QWidget(parent), Color(color) {}
    void SetColor(uint32_t color);
    uint32_t GetColor() const { return Color; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t Color;
};

// A colour panel to click on: its outline lights up under the pointer, a release of the mouse
// button runs OnClick.
class TColorSwatch : public TColorPanel {
public:
    using TColorPanel::TColorPanel;
    std::function<void()> OnClick;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
