#pragma once
// The run page's "Wiedergabe" group: while a replay plays, its controls (pause, speed, loop,
// position) sit above the panel, so the user need not leave it to pause or seek. Shown only
// while connected with a replay (with several, it works on the first), in the place of a
// group that a replay makes idle (the manual commands: the replay drives the values).

#include <QObject>

#include "views/uConnectionView.h"

class QWidget;
class TPortList;
class TProject;
class TReplayControls;
class TReplayPort;
class TRibbonBuilder;

class TReplayGroup : public QObject, public IConnectionView {
    Q_OBJECT

public:
    // Stands in for standIn (same place) while shown.
    TReplayGroup(TRibbonBuilder& builder, QWidget* standIn, TPortList& ports, TProject& project);

    QWidget* Group = nullptr;
    TReplayControls* Controls = nullptr;

    // IConnectionView
    void ConnectionStarted() override;
    void ConnectionStopped() override;
    void ShowIndicator() override {}
    void Drain() override {}

private:
    TReplayPort* PlayingReplay() const;

    TPortList& Ports;
    TProject& Project;
    QWidget* StandIn;
};
