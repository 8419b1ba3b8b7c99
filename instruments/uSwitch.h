#pragma once
// One self-drawn key of a switch bar, and the bar's maths that needs no toolkit: how the bar
// is split among its switches, the grey shading of a released key, and what a click on a
// switch sends in each mode.

#include <QFont>
#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// The switch bar's modes, in the order of the file's names and the page's items.
enum TSwitchMode : int32_t {
    smXor = 0,       // one switch pressed at a time; sends its index
    smSwitchBar = 1, // each switch toggles; sends its index and new state digit
    smDip = 2,       // each switch toggles; sends the sum of 2^i over the pressed ones
};

namespace SwitchBar {

constexpr int MaxSwitches = 10;

// One switch's place along the bar.
struct TSpan {
    int Offset;
    int Size;
    bool operator==(const TSpan&) const = default;
};

// Splits length pixels among n switches: length div n each, the first (length mod n) one
// pixel more, side by side from 0. A switch never gets less than one pixel: on a bar too
// small for its switches they run past its end rather than vanish.
std::vector<TSpan> Spans(int length, int n);

// Grey level (red = green = blue) of row y of a released key h pixels high, for the shaded
// rows 1 … h − 2: 245 down to 221 over the upper part, 220 down to 205 over the lower part.
int ReleasedGrey(int y, int h);

// The pressed states of the ten switches and what a click sends.
struct TSwitchStates {
    std::array<bool, MaxSwitches> Pressed{true};
    int32_t XorIndex = 0;

    // A click on switch i (0 ≤ i < count) in mode: changes the states and gives the value text
    // of the command ("2", "31", "5"); false when nothing is to be sent (the pressed switch of
    // the XOR mode clicked again). The states change whether or not the command goes out.
    bool Click(int i, int32_t count, int32_t mode, std::string& valueText);
};

} // namespace SwitchBar

// A key drawn in its released (raised) or pressed (sunken) look with its caption centred.
class TSwitch : public QWidget {
    Q_OBJECT

public:
    explicit TSwitch(QWidget* parent = nullptr);

    bool Pressed() const { return IsPressed; }
    // Ignores an unchanged value; otherwise stores it and repaints.
    void SetPressed(bool pressed);
    const QString& Caption() const { return CaptionText; }
    void SetCaption(const QString& caption);
    // The caption's font and colour.
    void SetTextFont(const QFont& font, const QColor& color);

    // Draws a key of w × h pixels at (0, 0).
    static void Paint(QPainter& p, int w, int h, bool pressed, const QString& caption, const QFont& font,
                      const QColor& color);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsPressed = false;
    bool MouseDown = false;
    QString CaptionText;
    QColor TextColor{Qt::black};
};
