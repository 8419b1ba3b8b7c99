/*
 * Lets the user start and stop the port list's session capture and shows how it goes. Ticking the
 * box only opens a file dialog; its answer reaches StartInto, which starts the capture and then
 * sets the tick and the timer. The timer calls ShowState, which reads its figures afresh from
 * Ports.Capture(). Where the code sets the box itself, its signals are blocked so that Toggled
 * does not run again.
 */
#include "views/uCaptureGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <cstring>

#include "core/uRecordFile.h"
#include "ports/uPortList.h"
#include "propedit/uEEDialogs.h"
#include "views/uRibbonBuilder.h"

namespace {
// Often enough to see the capture grow, rarely enough to cost nothing.
constexpr int StateIntervalMs = 500;

// Switches unit at 1024 * 1024 bytes: 1536 gives "1.5 KB" and 1572864 gives "1.5 MB".
QString Size(uint64_t bytes)
{
    if (bytes < 1024 * 1024)
        return QCoreApplication::translate("TCaptureGroup", "%1 KB").arg(static_cast<double>(bytes) / 1024, 0, 'f', 1);
    return QCoreApplication::translate("TCaptureGroup", "%1 MB").arg(static_cast<double>(bytes) / (1024 * 1024), 0, 'f', 1);
}
} // namespace

TCaptureGroup::TCaptureGroup(TRibbonBuilder& builder, QWidget* page, int x, TPortList& ports) : QObject(page), Ports(ports)
{
    QWidget* g = builder.AddGroup(page, tr, QT_TR_NOOP("Sitzung"), x, 168);
    Toggle = new QCheckBox(g);
    Toggle->setObjectName("CheckBoxSessionCapture");
    Toggle->setGeometry(6, 4, 158, 24);
    State = new QLabel(g);
    State->setObjectName("LabelSessionCapture");
    State->setGeometry(6, 28, 158, 40);
    State->setWordWrap(true);
    QFont f = State->font();
    f.setPointSize(7);
    State->setFont(f);
    builder.Texts([this] {
        Toggle->setText(QCoreApplication::translate("TCaptureGroup", "Sitzung aufzeichnen"));
        ShowState();
    });
    connect(Toggle, &QCheckBox::toggled, this, &TCaptureGroup::Toggled);
    Tick = new QTimer(this);
    connect(Tick, &QTimer::timeout, this, &TCaptureGroup::ShowState);
}

TCaptureGroup::~TCaptureGroup() = default;

void TCaptureGroup::Toggled(bool on)
{
    // The capture stops before the state line is rebuilt, so the line shows the ended state; with
    // the timer off, no later tick would do it.
    if (!on) {
        Ports.StopCapture();
        Tick->stop();
        ShowState();
        return;
    }
    if (Ports.Capture().Active())
        return;
    // Ticked only once a capture runs; the dialog opens window-modal and answers later.
    {
        // Unblocked, clearing the tick would emit toggled(false) and run the stop branch above.
        // The scope ends before the dialog opens, so the user's next click is heard again.
        const QSignalBlocker quiet(Toggle);
        Toggle->setChecked(false);
    }
    TEEDialogs::Seam().PickFile(Toggle->window(), QCoreApplication::translate("TCaptureGroup", "Sitzung aufzeichnen"),
                         QCoreApplication::translate("TCaptureGroup", "Sitzungsaufzeichnungen (*.qcap)"), QString(), true,
                         [this](const QString& file) { StartInto(file); });
}

void TCaptureGroup::StartInto(QString path)
{
    // The dialog answers later, so a capture may have started since it was opened.
    if (Ports.Capture().Active())
        return;
    // "run" becomes "run.qcap"; a name that already ends so is kept.
    if (!path.endsWith(".qcap"))
        path += ".qcap";
    int error = 0;
    // Cleared before the attempt, because ShowState prefers a refusal to the figures of an ended
    // capture.
    Refusal.clear();
    if (!Ports.StartCapture(path.toStdString(), error)) {
        // NotARegularFile has its own message; other codes go to strerror as system errors.
        Refusal = error == NotARegularFile
                      ? QCoreApplication::translate("TCaptureGroup", "Nicht aufgezeichnet: %1 ist keine gewöhnliche Datei").arg(path)
                      : QCoreApplication::translate("TCaptureGroup", "Nicht aufgezeichnet: %1 (%2)")
                            .arg(path, QString::fromLocal8Bit(std::strerror(error)));
    } else {
        const QSignalBlocker quiet(Toggle);
        Toggle->setChecked(true);
        Tick->start(StateIntervalMs);
    }
    ShowState();
}

void TCaptureGroup::ShowState()
{
    const TSessionCapture& capture = Ports.Capture();
    QString text;
    // A running capture shows its figures. When idle, a refusal wins over the previous capture's
    // result, and before any capture the line is simply empty.
    if (!capture.Active() && (capture.Path().empty() || !Refusal.isEmpty())) {
        text = Refusal;
    } else {
        const QString file = QString::fromStdString(capture.Path()).section('/', -1);
        text = capture.Active() ? QCoreApplication::translate("TCaptureGroup", "%1: %2, %3 verloren")
                                : QCoreApplication::translate("TCaptureGroup", "Beendet: %1, %2, %3 verloren");
        text = text.arg(file, Size(capture.BytesWritten())).arg(capture.Lost());
        if (capture.WriteError() != 0)
            text += " – " + QCoreApplication::translate("TCaptureGroup", "Schreibfehler: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(capture.WriteError())));
    }
    State->setText(text);
    State->setToolTip(text);
}
