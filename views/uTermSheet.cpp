/*
 * Arranges the terminal's work view: the byte box on the left, a note strip below it that takes
 * room only while it has text, and the command list under its header band on the right. Bytes go
 * straight on to TermBox, commands become table rows. Positions that depend on the sheet's size
 * are computed in resizeEvent, which ShowNote also calls when the strip appears or goes.
 */
#include "views/uTermSheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "views/uTermBox.h"

namespace {
constexpr int Margin = 16;
constexpr int HeaderHeight = 30;
constexpr int ListTop = 40;
constexpr int TextColumnWidth = 300;
constexpr int MarkColumnWidth = 24;
constexpr int NoteHeight = 24;

// The grey band above the command list.
class THeaderBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(244, 244, 244));
        p.setPen(QColor(173, 173, 173));
        // A one-pixel outline reaches one pixel past its rectangle at the right and bottom;
        // shrinking it keeps those edges inside the band.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};
} // namespace

TTerminalSheet::TTerminalSheet(QWidget* parent) : QWidget(parent)
{
    QFont f("Segoe UI");
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(15);
    // Child widgets inherit this font unless they set their own.
    setFont(f);
    TermBox = new TTermBox(this);
    TermBox->move(Margin, Margin);

    HeaderBand = new THeaderBand(this);
    HeaderBand->resize(ListWidth, HeaderHeight);
    CaptionCommands = new QLabel(HeaderBand);
    CaptionCommands->setGeometry(6, 0, ListWidth / 2, HeaderHeight);
    CaptionProcessed = new QLabel(HeaderBand);
    CaptionProcessed->setGeometry(ListWidth / 2, 0, ListWidth / 2 - 6, HeaderHeight);
    CaptionProcessed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Note = new QLabel(this);
    Note->setObjectName("TermNote");
    Note->setStyleSheet("QLabel { background: #fff4c8; border: 1px solid #d0b060; padding-left: 4px; }");
    Note->hide();

    CommandList = new QTableWidget(0, 2, this);
    CommandList->horizontalHeader()->hide();
    CommandList->verticalHeader()->hide();
    CommandList->setColumnWidth(0, TextColumnWidth);
    CommandList->setColumnWidth(1, MarkColumnWidth);
    CommandList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CommandList->setSelectionMode(QAbstractItemView::NoSelection);
    // Always shown, so the room for the two columns stays the same when the rows outgrow the list.
    CommandList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CommandList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal grid lines only.
    CommandList->setShowGrid(false);
    CommandList->setStyleSheet("QTableWidget::item { border-bottom: 1px solid #d8d8d8; }");
    CommandList->verticalHeader()->setDefaultSectionSize(22);
    Retranslate();
}

void TTerminalSheet::Retranslate()
{
    CaptionCommands->setText(tr("Gefilterte Befehle"));
    CaptionProcessed->setText(tr("verarbeitet"));
}

void TTerminalSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    // The base class still gets every event, as it handles other changes such as font and style.
    QWidget::changeEvent(event);
}

void TTerminalSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(209, 220, 233));
}

void TTerminalSheet::resizeEvent(QResizeEvent*)
{
    const int listLeft = width() - Margin - ListWidth;
    HeaderBand->move(listLeft, Margin);
    CommandList->setGeometry(listLeft, ListTop, ListWidth, std::max(0, height() - ListTop - Margin));
    // Three margins: left of the box, between box and list, and right of the list. A sheet too
    // narrow gives 0, not a negative width.
    const int boxWidth = std::max(0, width() - ListWidth - 3 * Margin);
    // Asks whether the note would show if the sheet did; plain isVisible is false while the sheet
    // is hidden, and the strip would get no room.
    const int noteSpace = Note->isVisibleTo(this) ? NoteHeight + 4 : 0;
    // At height 600 the box gets 600 - 32 = 568, or 540 with the note, which then runs from 560 to
    // 584 and leaves the bottom margin free.
    const int boxHeight = std::max(0, height() - 2 * Margin - noteSpace);
    TermBox->setGeometry(Margin, Margin, boxWidth, boxHeight);
    Note->setGeometry(Margin, Margin + boxHeight + 4, boxWidth, NoteHeight);
}

void TTerminalSheet::ShowNote(const QString& text)
{
    const bool wanted = !text.isEmpty();
    Note->setText(text);
    Note->setToolTip(text);
    if (Note->isVisibleTo(this) == wanted)
        return;
    Note->setVisible(wanted);
    // Passing null works only as long as resizeEvent leaves its event unused.
    resizeEvent(nullptr);
}

void TTerminalSheet::AddChar(unsigned char byte)
{
    TermBox->AddChar(byte);
}

void TTerminalSheet::AddSpecial(unsigned char byte, char16_t symbol)
{
    TermBox->AddSpecial(byte, symbol);
}

void TTerminalSheet::AddGlyph(unsigned char byte, char32_t glyph)
{
    TermBox->AddGlyph(byte, glyph);
}

void TTerminalSheet::AddCommandRow(const std::string& row, bool forwarded)
{
    QScrollBar* bar = CommandList->verticalScrollBar();
    // Read before the rows change, since removing and inserting them moves the bar's maximum. An
    // empty list counts as at the end.
    const bool atEnd = bar->value() >= bar->maximum();
    // Up to 51 rows; then every row moves up by one and the oldest goes.
    if (CommandList->rowCount() >= MaxRows)
        CommandList->removeRow(0);
    const int last = CommandList->rowCount();
    CommandList->insertRow(last);
    // The table takes ownership of the items, and removeRow or setRowCount deletes them.
    CommandList->setItem(last, 0, new QTableWidgetItem(QString::fromUtf8(row.data(), static_cast<int>(row.size()))));
    auto* mark = new QTableWidgetItem(forwarded ? "x" : "");
    mark->setTextAlignment(Qt::AlignCenter);
    CommandList->setItem(last, 1, mark);
    // A reader who scrolled up keeps the place; otherwise the newest command stays in sight.
    if (atEnd)
        CommandList->scrollToBottom();
}

void TTerminalSheet::ClearView()
{
    TermBox->Clear();
    CommandList->setRowCount(0);
}

void TTerminalSheet::ShowNewest()
{
    TermBox->ShowNewest();
    // Jumps to the end even if the reader had scrolled up, unlike AddCommandRow.
    CommandList->scrollToBottom();
}
