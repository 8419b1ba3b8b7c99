#include "views/uReplayBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "ports/uReplayPort.h"
#include "project/uFileHandling.h"
#include "sheets/uSheet.h"

namespace {
// The speeds offered; the file may hold any other factor, which is then added to them.
const char* const Speeds[] = {"0.1", "0.5", "1", "2", "5", "10", "100", "max"};
constexpr int PositionIntervalMs = 250;

QString Clock(uint64_t us)
{
    const uint64_t s = us / 1000000;
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}
} // namespace

TPBReplay::TPBReplay(IPortBoxColumn& column, TReplayPort& port) : TPortBox(column, port, 5)
{
    Tick = new QTimer(this);
    TitleLabel->setText(Title());
    Icon->setText("▶");
    Icon->setAlignment(Qt::AlignCenter);
    PauseButton = new QPushButton(this);
    PauseButton->setObjectName("ButtonReplayPause");
    PauseButton->setCheckable(true);
    SpeedChoice = new QComboBox(this);
    SpeedChoice->setObjectName("ComboBoxReplaySpeed");
    for (const char* s : Speeds)
        SpeedChoice->addItem(s == std::string("max") ? QString("max") : QString(s) + "×", QString(s));
    LoopCheck = new QCheckBox(this);
    LoopCheck->setObjectName("CheckBoxReplayLoop");
    PositionSlider = new QSlider(Qt::Horizontal, this);
    PositionSlider->setObjectName("SliderReplayPosition");
    PositionSlider->setEnabled(false);
    PositionLabel = new QLabel(this);
    PositionLabel->setObjectName("LabelReplayPosition");
    PositionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LangUpdate();
    Resized();
    ShowPosition();
    connect(PauseButton, &QPushButton::toggled, this, [this](bool on) {
        Replay().SetPaused(on);
        LangUpdate();
    });
    connect(SpeedChoice, &QComboBox::activated, this, &TPBReplay::SpeedChosen);
    connect(LoopCheck, &QCheckBox::toggled, this, [this](bool on) {
        // Taken at the next connect; a replay running now plays on as it was started.
        Replay().Loop = on;
        InfoLabel->setText(Info());
        MarkProjectModified();
    });
    connect(PositionSlider, &QSlider::sliderReleased, this, [this] { Seek(PositionSlider->value()); });
    connect(Tick, &QTimer::timeout, this, &TPBReplay::ShowPosition);
}

TReplayPort& TPBReplay::Replay() const { return *static_cast<TReplayPort*>(Port); }

void TPBReplay::Resized()
{
    const int top = height() - ControlsHeight();
    PauseButton->setGeometry(55, top, 70, 22);
    SpeedChoice->setGeometry(130, top, 70, 22);
    LoopCheck->setGeometry(206, top, 134, 22);
    PositionSlider->setGeometry(55, top + 26, 200, 22);
    PositionLabel->setGeometry(258, top + 26, 84, 22);
}

void TPBReplay::LangUpdate()
{
    TPortBox::LangUpdate();
    PauseButton->setText(PauseButton->isChecked() ? QCoreApplication::translate("TInterfaceSheet", "Weiter")
                                                  : QCoreApplication::translate("TInterfaceSheet", "Pause"));
    LoopCheck->setText(QCoreApplication::translate("TInterfaceSheet", "Schleife"));
}

void TPBReplay::Refresh()
{
    TPortBox::Refresh();
    const QString speed = QString::fromStdString(Replay().Speed);
    int i = SpeedChoice->findData(speed);
    if (i < 0) {
        SpeedChoice->addItem(speed + "×", speed);
        i = SpeedChoice->count() - 1;
    }
    SpeedChoice->setCurrentIndex(i);
    const QSignalBlocker quiet(LoopCheck);
    LoopCheck->setChecked(Replay().Loop);
}

void TPBReplay::SpeedChosen(int index)
{
    const std::string text = SpeedChoice->itemData(index).toString().toStdString();
    Replay().Speed = text;
    Replay().SetSpeedFactor(TReplayPort::ParseSpeed(text));
    InfoLabel->setText(Info());
    MarkProjectModified();
}

void TPBReplay::ShowLamp(uint32_t color)
{
    TPortBox::ShowLamp(color);
    // Lamps come with every connect and disconnect: the position follows while it plays.
    if (Replay().Connected) {
        const QSignalBlocker quiet(PauseButton);
        PauseButton->setChecked(false);
        LangUpdate();
        Tick->start(PositionIntervalMs);
    } else {
        Tick->stop();
    }
    ShowPosition();
}

void TPBReplay::ShowPosition()
{
    const TReplayPort& r = Replay();
    const bool playing = r.Connected;
    PositionSlider->setEnabled(playing);
    PauseButton->setEnabled(playing);
    if (!playing && Tick->isActive())
        Tick->stop();
    const int total = static_cast<int>(r.Duration() / 1000000);
    PositionSlider->setRange(0, total);
    if (!PositionSlider->isSliderDown())
        PositionSlider->setValue(static_cast<int>(r.Position() / 1000000));
    QString text = Clock(r.Position()) + " / " + Clock(r.Duration());
    if (r.Finished())
        text = QCoreApplication::translate("TInterfaceSheet", "Ende") + " " + Clock(r.Duration());
    PositionLabel->setText(text);
}

void TPBReplay::Seek(int seconds)
{
    Replay().SeekTo(static_cast<uint64_t>(seconds) * 1000000);
    ResetAllValues();
    ShowPosition();
}

QString TPBReplay::Title() const { return QCoreApplication::translate("TInterfaceSheet", "Wiedergabe"); }

QString TPBReplay::Info() const
{
    const TReplayPort& r = Replay();
    QString info = QString::fromStdString(r.File).section('/', -1) + " | " + QString::fromStdString(r.Speed) + " |";
    if (r.Loop)
        info += " " + QCoreApplication::translate("TInterfaceSheet", "Schleife");
    if (r.Connected && r.SentNowhere > 0)
        info += " " + QCoreApplication::translate("TInterfaceSheet", "%1 gesendet (verworfen)").arg(r.SentNowhere.load());
    return info;
}
