#pragma once
// The interface page: one box per interface in a column on the left (uPortBox), and the
// settings of the marked interface on the right while the terminal is not connected
// (uPortSettings). It observes the interface list and gives every interface its box.

#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ports/uPortList.h"
#include "ports/uPorts.h"
#include "ports/uSerialLine.h"
#include "views/uPortBox.h"
#include "views/uPortFailureText.h"
#include "views/uPortSettings.h"

class QLineEdit;
class TComPort;
class TProject;
class TTCPPort;
class TMQTTPort;
class TReplayPort;
class TUDPPort;

class TInterfaceSheet : public QScrollArea,
                        public TPortSettingsForm,
                        public IPortListObserver,
                        public IPortBoxColumn {
    Q_OBJECT

public:
    static constexpr uint32_t FormColor = 0xD2EAEC;
    static constexpr int ColumnWidth = TPortBox::BoxWidth;

    // Shows ports: a box for every interface in it now and for each one added later.
    TInterfaceSheet(QWidget* parent, TPortList& ports, TProject& project);
    ~TInterfaceSheet() override;

    // ---- IPortListObserver ----
    void PortAdded(TQDPort& port) override;
    void PortsClearing() override { ClearSelection(); }
    void PortsCleared() override { Restack(); }
    void ProcessEvents() override;

    // Hides the settings notebook and unmarks any box.
    void ClearSelection();
    // Closes the gaps in the box column.
    void Restack();
    // Interfaces are added, deleted and edited only while the terminal is not connected.
    bool TerminalConnected() const { return Ports.Sink().Connected(); }
    TPortList& Ports;
    TProject& Project;
    // Puts every instrument back to its start value (the window sets it).
    std::function<void()> ValuesReset;

    // ---- the boxes ----
    // In creation order, which is the display order.
    std::vector<TPortBox*> BoxList;
    TPortBox* MarkedBox = nullptr;
    // The box whose interface the settings notebook edits; cleared when that box goes.
    TPortBox* EditedBox = nullptr;

    void Unmark();
    // Frees the marked box's interface (nothing while connected or with no box marked).
    void DeleteMarked() override;
    void RefreshAll();
    void LangUpdateAll();
    void LangUpdate();
    // Marks the box and, while not connected, opens its interface's settings.
    void BoxClick(TPortBox* box) override;
    // A box grew or shrank (its reason line came or went).
    void BoxResized();
    void BoxGone(TPortBox* box) override;

    // The ribbon's "Serielle", "UDP-Verbindung", "TCP-Verbindung" and "MQTT-Broker" (and the default interface
    // of a fresh start): nothing while connected. A new serial interface takes the first
    // listed device.
    TComPort* AddComPort();
    // A network interface added to a project whose only interface is the fresh start's serial
    // interface, still untouched, takes its place: the user chose the kind of line, and a
    // serial line nobody set up would fail every connect. "Serielle" brings it back.
    TUDPPort* AddUDPPort();
    TTCPPort* AddTCPPort();
    // The fresh start's serial interface while it is untouched (null otherwise).
    TQDPort* StartDefault = nullptr;
    TMQTTPort* AddMQTTPort();
    // "Wiedergabe": asks for a session capture (window-modal) and adds its replay.
    void AskReplayFile();
    // A replay of file (null while connected or for no file).
    TReplayPort* AddReplayPort(const QString& file);

    // ---- the settings notebook ----
    // The settings page of the edited interface's kind shows its values.
    void ShowEditedSettings();
    // "Andere Datei...": the edited replay plays another capture.
    void AskOtherReplayFile();
    // The serial devices the system lists, one per line (at most 100) with its stable name
    // and description where it has them, or "Keine Schnittstellen verfügbar". The stable
    // names head the port choice: picked there, they are what the interface stores.
    void UpdatePorts();
    // The device list; tests replace it.
    std::function<std::vector<TSerialDevice>()> ListDevices;

    QWidget* Form;
    QScrollArea* BoxArea;
    QWidget* BoxColumn;
    QWidget* FrameLine;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // How many stable device names UpdatePorts put at the head of the port choice.
    int ListedChoices = 0;

    // Frees StartDefault when it is still the only interface.
    void DropStartDefault();
    // ---- IPortBoxColumn ----
    QWidget* ColumnWidget() const override { return BoxColumn; }
    void BoxCreated(TPortBox* box) override;
    void BoxFailureShown(TPortBox* box, bool resized) override;
    void BoxSettingChanged() override;
    void ResetValues() override;

    std::unique_ptr<IPortBox> CreateBox(TQDPort& port);
    // The settings' fields report their edits to the handlers below.
    void ConnectSettings();
    bool Editable() const;
    // A setting of the edited interface changed: its last result no longer applies.
    void SettingEdited();
    // The fields of the edited interface's kind went to take(interface); a change counts.
    void KindEdited(int kind, const std::function<bool(TQDPort&)>& take);
    void ComboBoxEditingDone();
    void ParamsUDPPortEditingDone();
    void ParamsTCPPortEditingDone();
    void AnySenderChange(bool on);
    void ParamsMQTTPortEditingDone();
    // A new interface of a kind that needs nothing chosen for it.
    template <class Kind>
    Kind* AddKind();
    void ReconnectChange(bool on);
    void CheckBoxFilterChange(bool on);
    // A range field was left (with "#") or confirmed (without).
    void RangeEditDone(QLineEdit* field, bool withHash);
    // Digits and backspace only, and the "#" off while the field is edited.
    bool RangeFieldEvent(QLineEdit* field, QEvent* event);
    void ShowNotebookFailure();
};
