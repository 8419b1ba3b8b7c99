/*
 * Slides a coloured bar to the right along the top of the host on a timer, then schedules the
 * marker's own deletion, which takes the bar along.
 */
#include "instruments/uSendAnim.h"

#include "base/uShape.h"

TAnim* TAnim::Create(QWidget* host, int outcome, int height, int hostWidth)
{
    return new TAnim(host, outcome, height, hostWidth);
}

TAnim::TAnim(QWidget* host, int outcome, int height, int hostWidth)
    : QObject(host), OutcomeValue(outcome), Step(MarkerWidth / 3)
{
    Bar = new TShape(host);
    // Six steps of 40 / 3 = 13 pixels move the left edge from hostWidth - 80 to hostWidth - 2.
    Bar->setGeometry(hostWidth - 80, 0, MarkerWidth, height);
    Bar->SetPenWidth(0);
    switch (outcome) {
    case soSent:
        Bar->SetBrushColor(SentColor);
        break;
    case soNotSent:
        Bar->SetBrushColor(NotSentColor);
        break;
    case soUnusable:
        Bar->SetBrushColor(UnusableColor);
        break;
    default:
        break;
    }
    Bar->raise();
    Bar->show();
    Timer.setInterval(TickMs);
    connect(&Timer, &QTimer::timeout, this, &TAnim::Tick);
    Timer.start();
}

TAnim::~TAnim() { delete Bar.data(); }

void TAnim::Tick()
{
    // The QPointer is null if the bar was destroyed elsewhere first.
    if (Bar)
        Bar->move(Bar->x() + Step, Bar->y());
    if (++Count >= Ticks) {
        Timer.stop();
        deleteLater();
    }
}
