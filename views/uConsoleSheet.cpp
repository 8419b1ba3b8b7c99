/*
 * Shows the console text inside a painted frame. Pieces are appended to the last line, and
 * StartNewLine opens the next one and drops the oldest when full. ShowsTitle holds while the memo
 * contains just its title: the first piece, a new line or Clear ends it, and a language change
 * rewrites the text only until then.
 */
#include "views/uConsoleSheet.h"

#include <utility>

#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace {
constexpr int Margin = 16;
constexpr int Inner = 8;
} // namespace

TConsoleSheet::TConsoleSheet(QWidget* parent) : QWidget(parent)
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f("Lucida Console");
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(17);
    Memo1->setFont(f);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, QColor(71, 71, 71));
    pal.setColor(QPalette::Text, QColor(255, 255, 236));
    Memo1->setPalette(pal);
    Memo1->setPlainText(tr("Konsole"));
}

void TConsoleSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(209, 220, 233));
    p.fillRect(rect().adjusted(Margin, Margin, -Margin, -Margin), QColor(108, 108, 108));
}

void TConsoleSheet::resizeEvent(QResizeEvent*)
{
    // The inset is 16 + 8 = 24 pixels on each side, so a 400 x 300 sheet leaves 352 x 252 for the
    // text.
    Memo1->setGeometry(rect().adjusted(Margin + Inner, Margin + Inner, -Margin - Inner, -Margin - Inner));
}

void TConsoleSheet::AppendToLastLine(std::string_view piece)
{
    if (piece.empty())
        return;
    // A cursor of its own leaves the user's selection in the memo from being replaced.
    QTextCursor c(Memo1->document());
    c.movePosition(QTextCursor::End);
    // The title is a line of its own: the first message begins below it.
    if (std::exchange(ShowsTitle, false))
        c.insertBlock();
    c.insertText(QString::fromUtf8(piece.data(), static_cast<int>(piece.size())));
}

void TConsoleSheet::StartNewLine()
{
    ShowsTitle = false;
    QTextDocument* doc = Memo1->document();
    // Counted before the insertion: the document grows to MaxLines + 1 blocks, and from then on
    // each new line removes one.
    const bool full = doc->blockCount() > MaxLines;
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    if (full) {
        QTextCursor first(doc->firstBlock());
        first.select(QTextCursor::BlockUnderCursor);
        // Extends the selection to the start of the next block, so the line break goes too and no
        // empty line stays on top.
        first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        first.removeSelectedText();
    }
    ScrollToEnd();
}

void TConsoleSheet::ScrollToEnd()
{
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TConsoleSheet::Clear()
{
    // Keeps a later language change from bringing the title back over the cleared text.
    ShowsTitle = false;
    Memo1->setPlainText(" ");
}

void TConsoleSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ShowsTitle)
        Memo1->setPlainText(tr("Konsole"));
    QWidget::changeEvent(event);
}

QStringList TConsoleSheet::Lines() const
{
    return Memo1->toPlainText().split('\n');
}
