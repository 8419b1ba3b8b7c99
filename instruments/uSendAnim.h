#pragma once
// The send-feedback marker: a short coloured bar that runs across the top of an instrument
// and vanishes, telling the user whether a command went out.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "base/uShape.h"
#include <cstdint>

class QWidget;

// Outcomes of a send attempt.
enum TSendOutcome : int {
    soSent = 1,     // green: an interface took the command
    soNotSent = 2,  // yellow: not connected, or no interface took it
    soUnusable = 3, // red: the output is not usable (no valid channel or value)
};

class TAnim : public QObject {
    Q_OBJECT

public:
    // Starts the marker on host (an instrument, or any strip such as the window's simulation
    // panels); hostWidth stands for the instrument's width. The marker frees itself.
    static TAnim* Create(QWidget* host, int outcome, int height, int hostWidth);

    // Marker colours by outcome, $00BBGGRR.
    static constexpr uint32_t SentColor = 0x008000;
    static constexpr uint32_t NotSentColor = 0x00FFFF;
    static constexpr uint32_t UnusableColor = 0x0000FF;
    static constexpr int MarkerWidth = 40;
    static constexpr int TickMs = 25;
    static constexpr int Ticks = 6;

    int Outcome() const { return OutcomeValue; }
    // The marker bar; null once the marker has run out.
    TShape* Shape() const { return Bar; }
    ~TAnim() override;

private:
    TAnim(QWidget* host, int outcome, int height, int hostWidth);
    void Tick();

    int OutcomeValue;
    int Step;
    int Count = 0;
    QPointer<TShape> Bar;
    QTimer Timer;
};
