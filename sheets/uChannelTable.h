#pragma once
// The channel list: shown in place of the property panel, every channel the project's
// instruments read and every channel they send on, built from a fresh compile. Clicking an
// entry marks the instruments of the current sheet that use the channel.

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class TChannelTable;
class TQDElement;
class TSheetBook;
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
    // 1 input, 2 output, 3 received since the last connect.
    const int Kind;
    QLabel* Label;
    // "empfangen": a value arrived on the channel since the last connect.
    QLabel* Mark;
    void SetReceived(bool received);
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
    // The list lives in area (the window's PanelChannelArea, hidden here). It reads the
    // channels of terminal, which it compiles before it is shown, and the instruments of
    // book, which hides it through its HideChannels.
    TChannelTable(QWidget* area, TTerminal& terminal, TSheetBook& book);
    ~TChannelTable() override;

    QWidget* PanelChannelArea;
    QScrollArea* ScrollBox1;
    TChTitel* InTitle;
    TChTitel* OutTitle;
    TChSetList InSets{{}, 1};
    TChSetList OutSets{{}, 2};
    // The quick start: the channels that received values since the last connect, and a
    // numeric display (with a time chart on request) for each of them.
    TChTitel* RecvTitle;
    TChSetList RecvSets{{}, 3};
    QPushButton* ButtonCreate;
    QCheckBox* CheckChart;
    // After the displays were made (the window shows them live).
    std::function<void()> DisplaysCreated;
    // The entry last clicked, or null.
    TChannelSet* SelectedSet = nullptr;

    void ShowChannels();
    void HideChannels();
    void UpdateLanguage();
    // An entry was clicked: marks who uses its channel on the current sheet.
    void EntryClicked(TChannelSet* entry);
    bool Shown() const;
    // "Anzeigen erzeugen": for each received channel a numeric display "Kanal n" (and a time
    // chart when CheckChart is on) in a grid on the free, visible part of the current sheet.
    // Returns the instruments made.
    std::vector<TQDElement*> CreateDisplays();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    TTerminal& Terminal;
    TSheetBook& Book;
};
