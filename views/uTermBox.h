#pragma once
// The terminal's byte display: every received byte is one cell holding its glyph (or a picture
// for control characters) and, above it, its value as two hexadecimal digits. Cells are laid
// out by width only; a bounded history of lines can be scrolled through.
//
// Cell i lies on line i / cells-per-line (the first line is always full once a second one
// exists), so finding the first visible cell costs nothing and a paint draws only the visible
// lines, whatever the history holds.

#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <deque>
#include <unordered_map>

// One received byte.
struct TTermChar {
    unsigned char Byte = 0;
    // Picture drawn for a special cell.
    char16_t Symbol = 0;
    // The cell shows the symbol instead of the byte.
    bool Special = false;
    // The cell is a byte of a UTF-8 character: the first shows Glyph, the others none.
    bool Decoded = false;
    char32_t Glyph = 0;
};

class TTermBox;

// The drawing area left of the scroll bar.
class TTermArea : public QWidget {
    Q_OBJECT
public:
    TTermArea(TTermBox& box, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TTermBox& Box;
};

class TTermBox : public QWidget {
    Q_OBJECT
public:
    explicit TTermBox(QWidget* parent);

    static constexpr int CellWidth = 14;
    static constexpr int LineHeight = 30;
    static constexpr int MaxLines = 200;
    static constexpr int MaxCells = 35000;

    void AddChar(unsigned char byte);
    void AddSpecial(unsigned char byte, char16_t symbol);
    void AddGlyph(unsigned char byte, char32_t glyph);
    void Clear();
    // Scrolls to the last lines.
    void ShowNewest();

    int Count() const { return static_cast<int>(Cells.size()); }
    // Lines the cells occupy at the current width (at least 1).
    int LineCount() const { return Lines; }
    // At least one, also in an area narrower than one cell.
    int CellsPerLine() const;
    // Whole lines that fit into the box's height.
    int VisibleLines() const { return height() / LineHeight; }
    const TTermChar& Cell(int i) const { return Cells[static_cast<std::size_t>(i)]; }
    // The 1-based number of the first line shown (1 = oldest kept line).
    int FirstShownLine() const;
    QScrollBar* ScrollBar() const { return Bar; }
    TTermArea* Area() const { return DrawArea; }

    // Draws the visible lines into the off-screen bitmap and brings the scroll bar up to date;
    // the area copies the bitmap. Returns the bitmap.
    const QImage& Render();
    // Lines drawn by the last Render.
    int LinesDrawn() const { return LastLinesDrawn; }
    // Marks the bitmap stale and asks for a paint.
    void Invalidate();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Append(const TTermChar& c);
    void TrimToLimits();
    void Reflow();
    void UpdateScrollBar();
    const QImage& CellImage(const TTermChar& c);

    std::deque<TTermChar> Cells;
    int Lines = 1;
    int LastWidth = -1;
    TTermArea* DrawArea = nullptr;
    QScrollBar* Bar = nullptr;
    QImage Bitmap;
    bool BitmapValid = false;
    int LastLinesDrawn = 0;
    // A cell's picture depends on its byte (and symbol) only: drawn once, then copied.
    std::array<QImage, 256> OrdinaryCells;
    std::array<QImage, 256> SpecialCells;
    std::array<char16_t, 256> SpecialSymbols{};
    // Cells of UTF-8 characters by byte and character; bounded, since text may hold many.
    std::unordered_map<uint32_t, QImage> DecodedCells;
    static constexpr std::size_t MaxDecodedCells = 2048;
    QImage Uncached;
    QImage LineBackground;
};
