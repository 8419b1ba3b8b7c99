/*
 * Lays received bytes out in a grid of fixed-size cells and paints the part in view. Appending
 * stores the cell, recounts the lines, drops the oldest beyond the limits and marks the bitmap
 * stale; drawing waits until TTermArea's paint event asks Render for the bitmap. Render first
 * brings the scroll bar up to date, then copies the cell pictures that CellImage supplies. Lines
 * depends on both the cell count and the width, so a width change re-flows before the next paint.
 */
#include "views/uTermBox.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

namespace {
const QColor BandGrey(224, 224, 224);
const QColor LineGrey(128, 128, 128);
const QColor SpecialBack(240, 240, 240);
constexpr int BandHeight = 10;
// A wider area would make one line hold most of the cell limit; three lines must fit in it so
// the oldest line can always be removed.
constexpr int MaxCellsPerLine = TTermBox::MaxCells / 3;

QFont CellFont(const char* family, int points, QFont::StyleHint hint)
{
    QFont f(family);
    f.setStyleHint(hint);
    f.setPointSize(points);
    return f;
}
} // namespace

TTermArea::TTermArea(TTermBox& box, QWidget* parent) : QWidget(parent), Box(box)
{
    // Render's bitmap covers the whole area, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTermArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Box.Render());
}

TTermBox::TTermBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    DrawArea = new TTermArea(*this, this);
    Bar = new QScrollBar(Qt::Vertical, this);
    Bar->setRange(1, 1);
    Bar->setEnabled(false);
    connect(Bar, &QScrollBar::valueChanged, this, [this] { Invalidate(); });
    resize(278, 265);
}

int TTermBox::CellsPerLine() const
{
    // A width of 300 gives 300 / 14 = 21 cells; a width of 0 still gives 1, so callers can divide
    // by the result.
    return std::clamp(DrawArea->width() / CellWidth, 1, MaxCellsPerLine);
}

void TTermBox::AddChar(unsigned char byte)
{
    Append(TTermChar{byte, 0, false});
}

void TTermBox::AddSpecial(unsigned char byte, char16_t symbol)
{
    Append(TTermChar{byte, symbol, true});
}

void TTermBox::AddGlyph(unsigned char byte, char32_t glyph)
{
    TTermChar c{byte, 0, false};
    c.Decoded = true;
    c.Glyph = glyph;
    Append(c);
}

void TTermBox::Append(const TTermChar& c)
{
    Cells.push_back(c);
    const int perLine = CellsPerLine();
    // Rounds up: at 21 cells per line, 21 cells give 20 / 21 + 1 = 1 line and 22 give 2.
    Lines = (Count() - 1) / perLine + 1;
    TrimToLimits();
    Invalidate();
}

void TTermBox::TrimToLimits()
{
    // Both limits hold after every append and every re-flow: the oldest whole line goes.
    const int perLine = CellsPerLine();
    while (Lines >= 3 && (Lines > MaxLines || Count() > MaxCells)) {
        Cells.erase(Cells.begin(), Cells.begin() + perLine);
        --Lines;
    }
}

void TTermBox::Reflow()
{
    // Empty needs its own case: at one cell per line the formula would give -1 / 1 + 1 = 0 lines.
    Lines = Cells.empty() ? 1 : (Count() - 1) / CellsPerLine() + 1;
    TrimToLimits();
}

void TTermBox::Clear()
{
    Cells.clear();
    Lines = 1;
    Bar->setValue(1);
    Bar->setEnabled(false);
    Invalidate();
}

int TTermBox::FirstShownLine() const
{
    return Bar->isEnabled() ? Bar->value() : 1;
}

void TTermBox::ShowNewest()
{
    // Appending leaves the bar alone until the next Render, so its maximum must be refreshed
    // before jumping to it.
    UpdateScrollBar();
    Bar->setValue(Bar->maximum());
}

void TTermBox::Invalidate()
{
    BitmapValid = false;
    DrawArea->update();
}

void TTermBox::UpdateScrollBar()
{
    const int visible = VisibleLines();
    // This runs inside Render; an unblocked valueChanged would call Invalidate and ask for another
    // paint from within the paint.
    const QSignalBlocker quiet(Bar);
    if (Cells.empty() || Lines <= visible) {
        Bar->setRange(1, 1);
        Bar->setValue(1);
        Bar->setEnabled(false);
        return;
    }
    // The view does not follow new data by itself: the position counts from the oldest line.
    Bar->setRange(1, std::max(1, Lines - visible + 1));
    Bar->setPageStep(std::max(1, visible));
    Bar->setEnabled(true);
}

void TTermBox::resizeEvent(QResizeEvent*)
{
    const int barWidth = Bar->sizeHint().width();
    DrawArea->setGeometry(0, 0, std::max(0, width() - barWidth), height());
    Bar->setGeometry(width() - barWidth, 0, barWidth, height());
    // Height does not affect the line breaks, only width does. LastWidth starts at -1, so the
    // first resize always re-flows.
    if (DrawArea->width() != LastWidth) {
        LastWidth = DrawArea->width();
        Reflow();
    }
    Invalidate();
}

const QImage& TTermBox::CellImage(const TTermChar& c)
{
    QImage* slot = nullptr;
    if (c.Decoded) {
        // A full cache is emptied as a whole, so a returned reference must be used before the next
        // call.
        if (DecodedCells.size() >= MaxDecodedCells)
            DecodedCells.clear();
        // A Unicode character needs at most 21 bits, so the byte sits above it and no two pairs
        // share a key.
        slot = &DecodedCells[(static_cast<uint32_t>(c.Byte) << 21) | c.Glyph];
    } else if (!c.Special)
        slot = &OrdinaryCells[c.Byte];
    else if (SpecialCells[c.Byte].isNull() || SpecialSymbols[c.Byte] == c.Symbol) {
        // The first symbol seen for a byte keeps the slot; a different one for the same byte is
        // redrawn into Uncached each time.
        slot = &SpecialCells[c.Byte];
        SpecialSymbols[c.Byte] = c.Symbol;
    } else
        slot = &Uncached;
    if (!slot->isNull() && slot != &Uncached)
        return *slot;

    QImage img(CellWidth, LineHeight, QImage::Format_RGB32);
    QPainter p(&img);
    if (c.Special) {
        p.fillRect(img.rect(), SpecialBack);
        p.setFont(CellFont("Arial Unicode MS", 12, QFont::SansSerif));
        p.setPen(Qt::black);
        p.drawText(QRect(0, 8, 15, 20), Qt::AlignCenter, QString(QChar(c.Symbol)));
    } else {
        p.fillRect(img.rect(), Qt::white);
        p.fillRect(0, 0, CellWidth, BandHeight, BandGrey);
        p.fillRect(0, LineHeight - 1, CellWidth, 1, LineGrey);
        p.setFont(CellFont("Lucida Console", 11, QFont::Monospace));
        p.setPen(Qt::black);
        // A UTF-8 character shows on its first byte; the bytes after it show their value only.
        const QString glyph = c.Decoded ? (c.Glyph ? QString::fromUcs4(&c.Glyph, 1) : QString())
                                        : QString(QChar(static_cast<char16_t>(c.Byte)));
        p.drawText(QRect(0, 11, 15, LineHeight - 11), Qt::AlignHCenter | Qt::AlignTop, glyph);
    }
    p.setFont(CellFont("Segoe UI", 6, QFont::SansSerif));
    p.setPen(Qt::black);
    static constexpr char Hex[] = "0123456789ABCDEF";
    // The high four bits come first: 0x1B gives index 1 and index 11, shown as 1B.
    const char digits[3] = {Hex[c.Byte >> 4], Hex[c.Byte & 15], 0};
    p.drawText(QRect(0, -2, CellWidth, 14), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(digits));
    p.end();
    *slot = img;
    return *slot;
}

const QImage& TTermBox::Render()
{
    // Comes before the early return and before FirstShownLine, which reads the bar's state and
    // position.
    UpdateScrollBar();
    // A QImage without width or height is null and cannot be painted on, hence at least one pixel.
    const QSize size = DrawArea->size().expandedTo(QSize(1, 1));
    if (BitmapValid && Bitmap.size() == size)
        return Bitmap;
    if (Bitmap.size() != size)
        Bitmap = QImage(size, QImage::Format_RGB32);
    Bitmap.fill(Qt::white);
    LastLinesDrawn = 0;
    BitmapValid = true;
    if (Cells.empty())
        return Bitmap;

    const int width = size.width();
    if (LineBackground.width() != width) {
        LineBackground = QImage(width, LineHeight, QImage::Format_RGB32);
        LineBackground.fill(Qt::white);
        QPainter lp(&LineBackground);
        lp.fillRect(0, 0, width, BandHeight, BandGrey);
        lp.fillRect(0, LineHeight - 1, width, 1, LineGrey);
    }
    const int perLine = CellsPerLine();
    QPainter p(&Bitmap);
    std::size_t index = static_cast<std::size_t>(FirstShownLine() - 1) * perLine;
    // Only the lines inside the box are drawn.
    for (int y = 0; y < height() && index < Cells.size(); y += LineHeight) {
        p.drawImage(0, y, LineBackground);
        for (int k = 0; k < perLine && index < Cells.size(); ++k, ++index) {
            const int x = k * CellWidth;
            // A cell that would pass the width is not drawn (an area narrower than one cell
            // still holds one cell per line).
            if (x + CellWidth <= width)
                p.drawImage(x, y, CellImage(Cells[index]));
        }
        ++LastLinesDrawn;
    }
    return Bitmap;
}
