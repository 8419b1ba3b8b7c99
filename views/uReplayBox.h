#pragma once
// The replay interface's box: besides the settings line, its controls. Before connecting they
// set the speed and the loop the file keeps; while it plays they pause and resume it, change
// its speed and seek with the position slider, which also shows where it stands.

#include <QCoreApplication>

#include "views/uPortBox.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;
class QTimer;
class TReplayPort;

class TPBReplay : public TPortBox {
    Q_OBJECT

public:
    TPBReplay(IPortBoxColumn& column, TReplayPort& port);

    QPushButton* PauseButton = nullptr;
    QComboBox* SpeedChoice = nullptr;
    QCheckBox* LoopCheck = nullptr;
    QSlider* PositionSlider = nullptr;
    QLabel* PositionLabel = nullptr;

    void Refresh() override;
    void LangUpdate() override;
    void ShowLamp(uint32_t color) override;
    // Position and state from the replay (the box's timer runs it while connected).
    void ShowPosition();
    // Continues from the slider's position; the values shown start again as "Werte löschen"
    // clears them, so nothing from the other time stays on the panel.
    void Seek(int seconds);

protected:
    QString Title() const override;
    QString Info() const override;
    int ControlsHeight() const override { return 52; }
    void Resized() override;

private:
    TReplayPort& Replay() const;
    void SpeedChosen(int index);

    QTimer* Tick = nullptr;
};
