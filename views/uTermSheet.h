#pragma once
// The terminal page: the byte box on the left and, on the right under a header band, the list
// of commands cut from the chosen interface's stream with their running number and the mark
// of those that reached an instrument.

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include "core/uTerm.h"

class TTermBox;

class TTerminalSheet : public QWidget, public ITermView {
    Q_OBJECT
public:
    explicit TTerminalSheet(QWidget* parent);

    // Rows the list keeps; older ones move out at the top.
    static constexpr int MaxRows = 51;
    static constexpr int ListWidth = 350;

    // ITermView
    void AddChar(unsigned char byte) override;
    void AddSpecial(unsigned char byte, char16_t symbol) override;
    void AddGlyph(unsigned char byte, char32_t glyph) override;
    void AddCommandRow(const std::string& row, bool forwarded) override;
    void ClearView() override;
    void ShowNewest() override;

    void Retranslate();
    // A line under the byte box about the chosen interface (datagrams it turned away); empty
    // hides it.
    void ShowNote(const QString& text);

    QLabel* Note = nullptr;

    TTermBox* TermBox = nullptr;
    QTableWidget* CommandList = nullptr;
    QWidget* HeaderBand = nullptr;
    QLabel* CaptionCommands = nullptr;
    QLabel* CaptionProcessed = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
};
