#pragma once
// The channel list: shown in place of the property panel, every channel the project's
// instruments read and every channel they send on, built from a fresh compile. Clicking an
// entry marks the instruments of the current sheet that use the channel.

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <vector>

class TChannelTable;
class TTerminal;

// The list's texts, in the catalogue context "uchanneltable".
struct TChTableText {
    Q_DECLARE_TR_FUNCTIONS(uchanneltable)
};

// One entry: "#" and the channel number.
class TChannelSet : public QWidget {
    Q_OBJECT

public:
    static constexpr uint32_t NormalColor = 0xE0E0E0;
    static constexpr uint32_t HoverColour = 0xFEEFE7;
    static constexpr uint32_t SelectColour = 0xFBC7AA;

    TChannelSet(QWidget* parent, TChannelTable& table, int channel, int kind);

    const int Channel;
    // 1 input, 2 output.
    const int Kind;
    QLabel* Label;
    void SetColour(uint32_t colour);
    uint32_t Colour() const { return CurrentColour; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TChannelTable& Table;
    uint32_t CurrentColour = NormalColor;
};

// A header of the list.
class TChTitel : public QWidget {
    Q_OBJECT

public:
    explicit TChTitel(QWidget* parent);
    QLabel* LblTitel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct TChSetList {
    std::vector<TChannelSet*> Items;
    int Kind;
    // Adds an entry for channel unless it is there.
    void Add(QWidget* parent, TChannelTable& table, int channel);
    void Clear();
};

class TChannelTable : public QObject {
    Q_OBJECT

public:
    // The list lives in area (the window's PanelChannelArea, hidden here).
    // The list reads the channels of terminal, which it compiles before it is shown.
    TChannelTable(QWidget* area, TTerminal& terminal);
    ~TChannelTable() override;

    QWidget* PanelChannelArea;
    QScrollArea* ScrollBox1;
    TChTitel* InTitle;
    TChTitel* OutTitle;
    TChSetList InSets{{}, 1};
    TChSetList OutSets{{}, 2};
    // The entry last clicked, or null.
    TChannelSet* SelectedSet = nullptr;

    void ShowChannels();
    void HideChannels();
    void UpdateLanguage();
    // An entry was clicked: marks who uses its channel on the current sheet.
    void EntryClicked(TChannelSet* entry);
    bool Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    TTerminal& Terminal;
};

// The one channel list (null until the window creates it). Hidden on a project reset, when a
// sheet is deleted and by the edit-mode actions that show or hide the property panel.
extern TChannelTable* ChannelTable;
void HideChannels();
