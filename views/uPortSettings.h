#pragma once
// The settings notebook of the interface page: one page per interface kind (serial line, UDP, TCP, MQTT,
// replay),
// each with its channel filter, and under it the reason the edited interface failed last.
//
// Like a form made with Qt's designer, it holds the fields, builds and translates them and
// moves values between them and an interface; the page inherits it, so the fields are the
// page's own, connects their signals and decides when values move.

#include <QCoreApplication>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TComPort;
class TMQTTPort;
class TQDPort;
class TReplayPort;
class TTCPPort;
class TUDPPort;

// A range field's channel: digits only; empty, invalid or 0 gives 1, above 999 gives 999. A
// digit run too long for 32 bits is a large number, not an invalid one.
int RangeFieldValue(const QString& text);

class TPortSettingsForm {
    Q_DECLARE_TR_FUNCTIONS(TPortSettingsForm)

public:
    static constexpr int NotebookHeightFiltered = 374;
    static constexpr int NotebookHeightPlain = 300;

    TPortSettingsForm() = default;
    TPortSettingsForm(const TPortSettingsForm&) = delete;
    TPortSettingsForm& operator=(const TPortSettingsForm&) = delete;

    // The pages, in the order of the boxes' kinds (serial first).
    QStackedWidget* Notebook1 = nullptr;
    // Under the settings: why the edited interface failed last.
    QLabel* NotebookFailure = nullptr;

    QPlainTextEdit* MemoPorts = nullptr;
    QPushButton* ButtonUpdate = nullptr;
    QComboBox* ComboBoxPort = nullptr;
    QComboBox* ComboBoxBaudrate = nullptr;
    QComboBox* ComboBoxDatenbit = nullptr;
    QComboBox* ComboBoxParity = nullptr;
    QComboBox* ComboBoxStoppbit = nullptr;
    QCheckBox* CheckBoxComFilter = nullptr;
    QLineEdit* EditComA = nullptr;
    QLineEdit* EditComB = nullptr;

    QComboBox* ComboBoxUDPLocalIP = nullptr;
    QLineEdit* EditUDPLocalPort = nullptr;
    QComboBox* ComboBoxUDPClientIP = nullptr;
    QLineEdit* EditUDPClientPort = nullptr;
    // "acceptAnySender": datagrams from any host, not only the remote address's.
    QCheckBox* CheckBoxUDPAnySender = nullptr;
    QCheckBox* CheckBoxUDPFilter = nullptr;
    QLineEdit* EditUDPA = nullptr;
    QLineEdit* EditUDPB = nullptr;

    QComboBox* ComboBoxTCPRole = nullptr;
    QComboBox* ComboBoxTCPHost = nullptr;
    QLineEdit* EditTCPPort = nullptr;
    QLineEdit* EditTCPMaxClients = nullptr;
    QLineEdit* EditTCPAcceptFrom = nullptr;
    QCheckBox* CheckBoxTCPFilter = nullptr;
    QLineEdit* EditTCPA = nullptr;
    QLineEdit* EditTCPB = nullptr;

    QComboBox* ComboBoxMQTTHost = nullptr;
    QLineEdit* EditMQTTPort = nullptr;
    QLineEdit* EditMQTTClientId = nullptr;
    QLineEdit* EditMQTTUser = nullptr;
    QLineEdit* EditMQTTPasswordFile = nullptr;
    QLineEdit* EditMQTTCaFile = nullptr;
    QComboBox* ComboBoxMQTTMode = nullptr;
    QLineEdit* EditMQTTTopicIn = nullptr;
    QLineEdit* EditMQTTTopicOut = nullptr;
    QComboBox* ComboBoxMQTTQos = nullptr;
    QCheckBox* CheckBoxMQTTFilter = nullptr;
    QLineEdit* EditMQTTA = nullptr;
    QLineEdit* EditMQTTB = nullptr;

    // The replay's file (chosen with the button; the box holds its speed and loop).
    QLineEdit* EditReplayFile = nullptr;
    QPushButton* ButtonReplayFile = nullptr;
    QCheckBox* CheckBoxReplayFilter = nullptr;
    QLineEdit* EditReplayA = nullptr;
    QLineEdit* EditReplayB = nullptr;

    // "autoReconnect" of each kind's page, in the order of the pages (a replay has none).
    QCheckBox* CheckBoxReconnect[4] = {};

protected:
    // Builds the notebook (hidden) and the reason line in form.
    void SetupSettings(QWidget* form);
    // Captions and the parity names in the current language; the chosen parity stays.
    void RetranslateSettings();

    // The fields show the interface's values.
    void ShowCom(const TComPort& com);
    void ShowUDP(const TUDPPort& udp);
    void ShowTCP(const TTCPPort& tcp);
    void ShowMQTT(const TMQTTPort& mqtt);
    void ShowReplay(const TReplayPort& replay);
    // The interface takes the fields' values; true when any of them changed. A baud rate that
    // is no number leaves the rate as it was, and the field shows it again.
    bool TakeCom(TComPort& com);
    // Settings that would send to the interface itself are not taken: the fields show the
    // interface's values again and UdpRefused names the refused remote address.
    bool TakeUDP(TUDPPort& udp);
    std::string UdpRefused;
    // A client's host and port, a server's address, port, peer limit (1 to 64; a field that is
    // no number keeps the limit) and accepted address.
    bool TakeTCP(TTCPPort& tcp);
    // Broker, identity, files, mode, topics and QoS. No password field: the password lives in
    // its file or is asked for at connect time.
    bool TakeMQTT(TMQTTPort& mqtt);
    // The server-only fields are editable for a server only.
    void ShowTCPRole(int role);

    // One of the channel range fields.
    bool IsRangeField(const QObject* object) const;
    // The lower bound's fields (the first of each filter group).
    bool IsLowerRangeField(const QLineEdit* field) const
    {
        return field == EditComA || field == EditUDPA || field == EditTCPA || field == EditMQTTA || field == EditReplayA;
    }

    // Set while the fields are filled from an interface: their signals are not edits then.
    bool Filling = false;

private:
    // Captions set in code, again after a language switch; Text is a source text of the
    // page's context.
    struct TCaption {
        QWidget* Widget;
        const char* Text;
    };
    QWidget* BuildComPage();
    QWidget* BuildReplayPage();
    QWidget* BuildUDPPage();
    QWidget* BuildTCPPage();
    QWidget* BuildMQTTPage();
    // What every kind's page shows: the reconnect check and the channel filter.
    void ShowCommon(const TQDPort& port, int page, QCheckBox* filter, QLineEdit* low, QLineEdit* high);
    // The "autoReconnect" check of a page, above its filter group.
    QCheckBox* BuildReconnect(QWidget* page);
    // The "Kanalfilter" group of one page: check box, the fixed broadcast range and the two
    // range fields.
    QGroupBox* BuildFilterGroup(QWidget* page, QCheckBox*& check, QLineEdit*& a, QLineEdit*& b);
    QLabel* AddLabel(QWidget* parent, const char* text, int x, int y, int w = 80);
    void FillParity();

    std::vector<TCaption> Captions;
};
