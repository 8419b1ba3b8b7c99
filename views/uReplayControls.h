#pragma once
// The controls of a replay: pause and resume, the speed, the loop, and a position slider that
// seeks and shows where the replay stands, with the position and the total time. Before a
// connect they set what the file keeps (speed, loop); while the replay plays they work on it
// at once. The interface page's replay box and the run page's "Wiedergabe" group each hold one.

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class TReplayPort;

class TReplayControls : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = 226;
    static constexpr int Height = 48;

    explicit TReplayControls(QWidget* parent);

    // The replay worked on; null leaves the controls disabled.
    void Bind(TReplayPort* port);
    TReplayPort* Bound() const { return Port; }

    QPushButton* PauseButton = nullptr;
    QComboBox* SpeedChoice = nullptr;
    QCheckBox* LoopCheck = nullptr;
    QSlider* PositionSlider = nullptr;
    QLabel* PositionLabel = nullptr;

    // A setting the file keeps (speed, loop) was changed here.
    std::function<void()> SettingChanged;
    // After a jump to another position: the owner puts the instruments back to their start
    // values.
    std::function<void()> Seeked;

    // Speed and loop as the replay holds them (a factor from a file is added to the choice).
    void ShowSettings();
    // Connected or not: the position follows while the replay plays, the pause button is
    // released at every connect.
    void ShowRunning();
    // Position and state from the replay.
    void ShowPosition();
    // Continues from this second; the values shown start again as "Werte löschen" clears
    // them, so nothing from the other time stays on the panel.
    void Seek(int seconds);
    void LangUpdate();

private:
    void SpeedChosen(int index);

    TReplayPort* Port = nullptr;
    QTimer* Tick = nullptr;
};
