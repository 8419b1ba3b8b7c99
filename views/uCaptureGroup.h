#pragma once
// The run page's "Sitzung" group: the toggle that captures every interface's received bytes
// into a session capture (.qcap), and a line that tells how it goes: how much is written,
// how many records were lost, or why nothing is captured.

#include <QCoreApplication>
#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QTimer;
class QWidget;
class TPortList;
class TRibbonBuilder;

class TCaptureGroup : public QObject {
    Q_OBJECT

public:
    TCaptureGroup(TRibbonBuilder& builder, QWidget* page, int x, TPortList& ports);
    ~TCaptureGroup() override;

    QCheckBox* Toggle = nullptr;
    QLabel* State = nullptr;
    // The reason the last start failed (empty: none); shown until the next start.
    QString Refusal;

    // The state line, in the language of the moment.
    void ShowState();

private:
    void Toggled(bool on);
    // Starts the capture into the chosen file; the toggle shows whether it runs.
    void StartInto(QString path);

    TPortList& Ports;
    QTimer* Tick = nullptr;
};
