#pragma once
// The box of one interface on the interface page: kind, settings line, channel filter, status
// lamp and the reason of the last failure. A box lives in the page's box column and tells the
// column what happens to it.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>

#include "ports/uPorts.h"

class QLabel;
class TComPort;
class TMQTTPort;
class TTCPPort;
class TUDPPort;
class TPortBox;

// What a box needs from the column that shows it (the interface page).
class IPortBoxColumn {
public:
    virtual ~IPortBoxColumn() = default;
    // The widget the boxes are children of.
    virtual QWidget* ColumnWidget() const = 0;
    // A new box joins the column at its end; a freed one leaves it.
    virtual void BoxCreated(TPortBox* box) = 0;
    virtual void BoxGone(TPortBox* box) = 0;
    virtual void BoxClick(TPortBox* box) = 0;
    // The Delete key on a box: frees the marked box's interface.
    virtual void DeleteMarked() = 0;
    // The box showed its interface's failure again; resized: its height changed with it.
    virtual void BoxFailureShown(TPortBox* box, bool resized) = 0;
    // A setting of the box's interface was changed in the box: the project changed.
    virtual void BoxSettingChanged() = 0;
    // A replay jumped: every instrument goes back to its start value.
    virtual void ResetValues() = 0;
};

class TPortBox : public QWidget, public IPortBox {
    Q_OBJECT

public:
    static constexpr int BoxHeight = 55;
    // With the reason line under the settings line.
    static constexpr int FailureBoxHeight = 73;
    static constexpr int BoxWidth = 352;
    static constexpr uint32_t NormalColor = 0xDEDEDE;
    static constexpr uint32_t MarkedColor = 0xE1DEC4;

    TPortBox(IPortBoxColumn& column, TQDPort& port, int kind);
    ~TPortBox() override;

    // 1 serial, 2 UDP, 3 TCP, 4 MQTT, 5 replay; the settings page shown is Kind - 1 (a replay
    // is set up in its box).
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
    // The reason line and the lamp's tooltip from the interface's Failure, else from the
    // datagrams its sender check turned away.
    void ShowFailure();
    void ShowRefusedSenders(long long count, const std::string& latest) override;
    // What the reason line shows (empty: hidden).
    QString ReasonText() const;
    void SetMarked(bool marked);
    bool LampShown() const;
    uint32_t LampColor() const { return LampColour; }

protected:
    virtual QString Title() const = 0;
    virtual QString Info() const = 0;
    // Room under the settings and reason lines for a kind's own controls.
    virtual int ControlsHeight() const { return 0; }
    // The box took a new height: a kind's controls follow its bottom.
    virtual void Resized() {}
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    IPortBoxColumn& Column;

private:
    long long RefusedCount = 0;
    std::string RefusedSender;
    uint32_t Colour = NormalColor;
    uint32_t LampColour = 0;
};

class TPBCom : public TPortBox {
    Q_OBJECT

public:
    TPBCom(IPortBoxColumn& column, TComPort& port);

protected:
    QString Title() const override;
    QString Info() const override;
};

class TPBUDP : public TPortBox {
    Q_OBJECT

public:
    TPBUDP(IPortBoxColumn& column, TUDPPort& port);

protected:
    QString Title() const override;
    QString Info() const override;
};

class TPBTCP : public TPortBox {
    Q_OBJECT

public:
    TPBTCP(IPortBoxColumn& column, TTCPPort& port);
    // The title follows the role.
    void Refresh() override;
    // A server shows its peers while connected.
    void ShowPeers(int connected, long long refused) override;

protected:
    QString Title() const override;
    QString Info() const override;

private:
    int Peers = -1;
    long long Refused = 0;
};

class TPBMQTT : public TPortBox {
    Q_OBJECT

public:
    TPBMQTT(IPortBoxColumn& column, TMQTTPort& port);

protected:
    QString Title() const override;
    // Broker, topics and mode.
    QString Info() const override;
};
