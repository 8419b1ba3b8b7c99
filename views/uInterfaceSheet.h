#pragma once
// The interface page: one box per interface in a column on the left (kind, settings line,
// channel filter, status lamp and the reason of the last failure), and the settings of the
// marked interface on the right while the terminal is not connected. It observes the
// interface list and gives every interface its box.

#include <QCoreApplication>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ports/uPortList.h"
#include "ports/uPorts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TComPort;
class TUDPPort;
class TInterfaceSheet;

// The reason of an interface's last failure in the user's words ("Port 15005 ist bereits
// belegt"); empty when there is none.
QString FailureText(const TQDPort& port);
// The main status label after a failure: "Verbindung fehlgeschlagen: UDP 127.0.0.1/15005 –
// Port bereits belegt" (a line lost while connected: "Verbindung abgebrochen: ...").
QString FailureStatusText(const TQDPort& port);

// A range field's channel: digits only; empty, invalid or 0 gives 1, above 999 gives 999. A
// digit run too long for 32 bits is a large number, not an invalid one.
int RangeFieldValue(const QString& text);

class TPortBox : public QWidget, public IPortBox {
    Q_OBJECT

public:
    static constexpr int BoxHeight = 55;
    // With the reason line under the settings line.
    static constexpr int FailureBoxHeight = 73;
    static constexpr uint32_t NormalColor = 0xDEDEDE;
    static constexpr uint32_t MarkedColor = 0xE1DEC4;

    TPortBox(TInterfaceSheet& sheet, TQDPort& port, int kind);
    ~TPortBox() override;

    // 1 serial, 2 UDP; the settings page shown is Kind - 1.
    const int Kind;
    TQDPort* const Port;
    QLabel* TitleLabel;
    QLabel* InfoLabel;
    QLabel* FilterLabel;
    QLabel* Icon;
    QWidget* Lamp;
    // The reason of the last failure, under the settings line; hidden when there is none.
    QLabel* FailureLabel;

    // Settings line and filter label from the interface.
    virtual void Refresh();
    virtual void LangUpdate();
    void ShowLamp(uint32_t color) override;
    void HideLamp() override;
    // The reason line and the lamp's tooltip from the interface's Failure.
    void ShowFailure();
    void SetMarked(bool marked);
    bool LampShown() const;
    uint32_t LampColor() const { return LampColour; }

protected:
    virtual QString Title() const = 0;
    virtual QString Info() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TInterfaceSheet& Sheet;
    uint32_t Colour = NormalColor;
    uint32_t LampColour = 0;
};

class TPBCom : public TPortBox {
    Q_OBJECT

public:
    TPBCom(TInterfaceSheet& sheet, TComPort& port);

protected:
    QString Title() const override;
    QString Info() const override;
};

class TPBUDP : public TPortBox {
    Q_OBJECT

public:
    TPBUDP(TInterfaceSheet& sheet, TUDPPort& port);

protected:
    QString Title() const override;
    QString Info() const override;
};

class TInterfaceSheet : public QScrollArea, public IPortListObserver {
    Q_OBJECT

public:
    static constexpr uint32_t FormColor = 0xD2EAEC;
    static constexpr int ColumnWidth = 352;
    static constexpr int NotebookHeightFiltered = 344;
    static constexpr int NotebookHeightPlain = 270;

    // Shows ports: a box for every interface in it now and for each one added later.
    TInterfaceSheet(QWidget* parent, TPortList& ports);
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

    // ---- the boxes ----
    // In creation order, which is the display order.
    std::vector<TPortBox*> BoxList;
    TPortBox* MarkedBox = nullptr;
    // The box whose interface the settings notebook edits; cleared when that box goes.
    TPortBox* EditedBox = nullptr;

    void Unmark();
    // Frees the marked box's interface (nothing while connected or with no box marked).
    void DeleteMarked();
    void RefreshAll();
    void LangUpdateAll();
    void LangUpdate();
    // Marks the box and, while not connected, opens its interface's settings.
    void BoxClick(TPortBox* box);
    // A box grew or shrank (its reason line came or went).
    void BoxResized();
    void BoxGone(TPortBox* box);

    // The ribbon's "Serielle" and "UDP-Verbindung" (and the default interface of a fresh
    // start): nothing while connected. A new serial interface takes the first listed device.
    TComPort* AddComPort();
    TUDPPort* AddUDPPort();

    // ---- the settings notebook ----
    void ComPortSettingUpdate();
    void UDPSettingUpdate();
    // The serial devices the system lists, one per line (at most 100), or "Keine
    // Schnittstellen verfügbar".
    void UpdatePorts();
    // The device list; tests replace it.
    std::function<std::vector<std::string>()> ListDevices;

    QWidget* Form;
    QScrollArea* BoxArea;
    QWidget* BoxColumn;
    QWidget* FrameLine;
    QStackedWidget* Notebook1;
    // Under the settings: why the edited interface failed last.
    QLabel* NotebookFailure;

    QPlainTextEdit* MemoPorts;
    QPushButton* ButtonUpdate;
    QComboBox* ComboBoxPort;
    QComboBox* ComboBoxBaudrate;
    QComboBox* ComboBoxDatenbit;
    QComboBox* ComboBoxParity;
    QComboBox* ComboBoxStoppbit;
    QCheckBox* CheckBoxComFilter;
    QLineEdit* EditComA;
    QLineEdit* EditComB;

    QComboBox* ComboBoxUDPLocalIP;
    QLineEdit* EditUDPLocalPort;
    QComboBox* ComboBoxUDPClientIP;
    QLineEdit* EditUDPClientPort;
    QCheckBox* CheckBoxUDPFilter;
    QLineEdit* EditUDPA;
    QLineEdit* EditUDPB;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<IPortBox> CreateBox(TQDPort& port);
    // Captions set in code, again after a language switch; Text is a source text
    // (QT_TR_NOOP) of this page's context.
    struct TCaption {
        QWidget* Widget;
        const char* Text;
    };
    QWidget* BuildComPage();
    QWidget* BuildUDPPage();
    // The "Kanalfilter" group of one page: check box, the fixed broadcast range and the two
    // range fields.
    QGroupBox* BuildFilterGroup(QWidget* page, QCheckBox*& check, QLineEdit*& a, QLineEdit*& b);
    QLabel* AddLabel(QWidget* parent, const char* text, int x, int y, int w = 80);
    void Retranslate();
    void FillParity();
    bool Editable() const;
    // A setting of the edited interface changed: its last result no longer applies.
    void SettingEdited();
    void ComboBoxEditingDone();
    void ParamsUDPPortEditingDone();
    void CheckBoxFilterChange(bool on);
    // A range field was left (with "#") or confirmed (without).
    void RangeEditDone(QLineEdit* field, bool withHash);
    void ShowNotebookFailure();

    std::vector<TCaption> Captions;
    bool Filling = false;
};

