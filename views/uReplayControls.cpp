/*
 * Lets the user steer a bound replay and mirrors its state back into the widgets. User actions go
 * straight to the port, and changes to speed or loop are then reported through SettingChanged. In
 * the other direction a timer, running while the replay is connected, polls the port. Updates from
 * the port must not look like user input, so signals are blocked or ones that code does not raise
 * are used.
 */
#include "views/uReplayControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "ports/uReplayPort.h"

namespace {
// The speeds offered; the file may hold any other factor, which is then added to them.
const char* const Speeds[] = {"0.1", "0.5", "1", "2", "5", "10", "100", "max"};
constexpr int PositionIntervalMs = 250;

// Minutes are not wrapped into hours: 125000000 us gives "2:05", 3725 s gives "62:05".
QString Clock(uint64_t us)
{
    const uint64_t s = us / 1000000;
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}
} // namespace

TReplayControls::TReplayControls(QWidget* parent) : QWidget(parent)
{
    resize(Width, Height);
    Tick = new QTimer(this);
    PauseButton = new QPushButton(this);
    PauseButton->setObjectName("ButtonReplayPause");
    PauseButton->setCheckable(true);
    PauseButton->setGeometry(0, 0, 64, 22);
    SpeedChoice = new QComboBox(this);
    SpeedChoice->setObjectName("ComboBoxReplaySpeed");
    SpeedChoice->setGeometry(68, 0, 64, 22);
    // The item's data keeps the bare text, which ShowSettings searches for and SpeedChosen stores;
    // the "×" is display only.
    for (const char* s : Speeds)
        SpeedChoice->addItem(s == std::string("max") ? QString("max") : QString(s) + "×", QString(s));
    LoopCheck = new QCheckBox(this);
    LoopCheck->setObjectName("CheckBoxReplayLoop");
    LoopCheck->setGeometry(138, 0, 88, 22);
    PositionSlider = new QSlider(Qt::Horizontal, this);
    PositionSlider->setObjectName("SliderReplayPosition");
    PositionSlider->setGeometry(0, 26, 140, 22);
    PositionLabel = new QLabel(this);
    PositionLabel->setObjectName("LabelReplayPosition");
    PositionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PositionLabel->setGeometry(144, 26, 82, 22);
    // Reaches ShowPosition, which uses the timer, slider and label, so all widgets must exist by
    // now.
    LangUpdate();
    ShowPosition();
    connect(PauseButton, &QPushButton::toggled, this, [this](bool on) {
        if (Port)
            Port->SetPaused(on);
        LangUpdate();
    });
    // activated comes from the user's choice alone, so setCurrentIndex in ShowSettings does not
    // write back to the port.
    connect(SpeedChoice, &QComboBox::activated, this, &TReplayControls::SpeedChosen);
    connect(LoopCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!Port)
            return;
        Port->SetLoop(on);
        if (SettingChanged)
            SettingChanged();
    });
    connect(PositionSlider, &QSlider::sliderReleased, this, [this] { Seek(PositionSlider->value()); });
    connect(Tick, &QTimer::timeout, this, &TReplayControls::ShowPosition);
}

// The port is not owned, and the timer keeps reading it: bind null or another port before it is
// destroyed.
void TReplayControls::Bind(TReplayPort* port)
{
    Port = port;
    ShowSettings();
    ShowRunning();
}

void TReplayControls::LangUpdate()
{
    PauseButton->setText(PauseButton->isChecked() ? tr("Weiter") : tr("Pause"));
    LoopCheck->setText(tr("Schleife"));
    ShowPosition();
}

void TReplayControls::ShowSettings()
{
    SpeedChoice->setEnabled(Port);
    LoopCheck->setEnabled(Port);
    if (!Port)
        return;
    const QString speed = QString::fromStdString(Port->Speed);
    // Speeds are compared as text, so "1.0" does not match "1" and gets its own entry. A stored
    // "3" is appended as "3×" after the eight offered speeds and stays in the list.
    if (SpeedChoice->currentData().toString() != speed) {
        int i = SpeedChoice->findData(speed);
        if (i < 0) {
            SpeedChoice->addItem(speed + "×", speed);
            i = SpeedChoice->count() - 1;
        }
        SpeedChoice->setCurrentIndex(i);
    }
    // Without the blocker, setChecked would emit toggled and report a setting change nobody made.
    const QSignalBlocker quiet(LoopCheck);
    LoopCheck->setChecked(Port->Loop);
}

void TReplayControls::SpeedChosen(int index)
{
    if (!Port)
        return;
    const std::string text = SpeedChoice->itemData(index).toString().toStdString();
    Port->Speed = text;
    Port->SetSpeedFactor(TReplayPort::ParseSpeed(text));
    if (SettingChanged)
        SettingChanged();
}

void TReplayControls::ShowRunning()
{
    if (Port && Port->Connected) {
        const QSignalBlocker quiet(PauseButton);
        PauseButton->setChecked(Port->Paused());
        Tick->start(PositionIntervalMs);
    } else {
        Tick->stop();
    }
    LangUpdate();
}

void TReplayControls::ShowPosition()
{
    const bool playing = Port && Port->Connected;
    PositionSlider->setEnabled(playing);
    PauseButton->setEnabled(playing);
    // Ends the polling even if the connection dropped without a call to ShowRunning.
    if (!playing && Tick->isActive())
        Tick->stop();
    if (!Port) {
        PositionLabel->clear();
        return;
    }
    if (playing && PauseButton->isChecked() != Port->Paused()) {
        // The other controls of the same replay paused or resumed it.
        const QSignalBlocker quiet(PauseButton);
        PauseButton->setChecked(Port->Paused());
        // The blocked signal would have updated the caption. LangUpdate calls this method again,
        // but the button now matches the port, so the nesting ends.
        LangUpdate();
    }
    // Read back at each tick because other controls may have changed the same replay.
    if (playing)
        ShowSettings();
    const int total = static_cast<int>(Port->Duration() / 1000000);
    PositionSlider->setRange(0, total);
    // While the user drags the handle, the tick must not pull it back.
    if (!PositionSlider->isSliderDown())
        PositionSlider->setValue(static_cast<int>(Port->Position() / 1000000));
    PositionLabel->setText(Port->Finished() ? tr("Ende") + " " + Clock(Port->Duration())
                                            : Clock(Port->Position()) + " / " + Clock(Port->Duration()));
}

void TReplayControls::Seek(int seconds)
{
    if (!Port)
        return;
    // Widened before multiplying: as a 32-bit int the product would overflow beyond 2147 seconds.
    Port->SeekTo(static_cast<uint64_t>(seconds) * 1000000);
    // What the instruments show came before the new position.
    if (Seeked)
        Seeked();
    ShowPosition();
}
