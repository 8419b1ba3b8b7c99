#include <gtest/gtest.h>

#include <QScrollBar>

#include "views/uTermBox.h"
#include "views/uTermSheet.h"

namespace {

// A box whose drawing area is exactly `areaWidth` pixels wide.
void SizeArea(TTermBox& box, int areaWidth, int height = 265)
{
    // A hidden widget gets its resize only when shown.
    box.show();
    box.resize(areaWidth + box.ScrollBar()->sizeHint().width(), height);
    ASSERT_EQ(box.Area()->width(), areaWidth);
}

void Fill(TTermBox& box, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        box.AddChar(static_cast<unsigned char>('a' + i % 26));
}

} // namespace

TEST(TermBox, CellsFlowByWidthOnly)
{
    TTermBox box(nullptr);
    SizeArea(box, 140);
    EXPECT_EQ(box.CellsPerLine(), 10);
    Fill(box, 10);
    EXPECT_EQ(box.LineCount(), 1);
    box.AddChar('k'); // the 11th byte starts line 2
    EXPECT_EQ(box.LineCount(), 2);
    // A line feed is one cell with its picture; it does not break the line.
    box.AddSpecial('\n', u'\u240A');
    EXPECT_EQ(box.LineCount(), 2);
    EXPECT_EQ(box.Count(), 12);
    EXPECT_TRUE(box.Cell(11).Special);
    EXPECT_EQ(box.Cell(11).Byte, 0x0A);
    EXPECT_EQ(box.Cell(11).Symbol, u'\u240A');
}

TEST(TermBox, LimitsHoldAtEveryWidth)
{
    struct {
        int areaWidth;
        int maxLines;
        int maxCells;
    } cases[] = {
        {140, 200, 2000},                 // lines bind
        {14 * 300, 117, 35000},           // cells bind, mid-line as well (300 does not divide 35000)
        {5, 200, 200},                    // narrower than one cell: one cell per line
        {0, 200, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.areaWidth);
        TTermBox box(nullptr);
        SizeArea(box, c.areaWidth);
        EXPECT_GE(box.CellsPerLine(), 1);
        int maxCount = 0, maxLines = 0;
        for (int i = 0; i < 40000; ++i) {
            box.AddChar('x');
            maxCount = std::max(maxCount, box.Count());
            maxLines = std::max(maxLines, box.LineCount());
        }
        EXPECT_LE(maxLines, c.maxLines);
        EXPECT_LE(maxCount, c.maxCells);
        EXPECT_LE(maxCount, TTermBox::MaxCells);
        EXPECT_GE(maxCount, c.maxCells - box.CellsPerLine());
        // The paint walks the visible lines and ends.
        box.Render();
        EXPECT_LE(box.LinesDrawn(), box.VisibleLines() + 1);
    }
}

TEST(TermBox, WideningReflowsAndNarrowingKeepsTheLimits)
{
    TTermBox box(nullptr);
    SizeArea(box, 140, 300); // ten lines visible
    Fill(box, 150);
    box.Render();
    EXPECT_EQ(box.LineCount(), 15);
    EXPECT_TRUE(box.ScrollBar()->isEnabled());
    EXPECT_EQ(box.ScrollBar()->maximum(), 15 - 10 + 1);

    SizeArea(box, 280, 300);
    box.Render();
    EXPECT_EQ(box.LineCount(), 8);
    EXPECT_FALSE(box.ScrollBar()->isEnabled());

    // Back to one cell per line: the oldest lines go at once, the newest stay.
    SizeArea(box, 10, 300);
    EXPECT_EQ(box.LineCount(), 150);
    Fill(box, 100);
    EXPECT_EQ(box.LineCount(), 200);
    EXPECT_EQ(box.Count(), 200);
}

TEST(TermBox, ScrollPositionCountsFromTheOldestLine)
{
    TTermBox box(nullptr);
    SizeArea(box, 140, 300);
    Fill(box, 300); // 30 lines, 10 visible
    box.Render();
    EXPECT_EQ(box.FirstShownLine(), 1);
    box.ScrollBar()->setValue(5);
    box.Render();
    EXPECT_EQ(box.FirstShownLine(), 5);
    box.ShowNewest();
    EXPECT_EQ(box.FirstShownLine(), 21);
    box.Clear();
    box.Render();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(box.LineCount(), 1);
    EXPECT_FALSE(box.ScrollBar()->isEnabled());
    box.Clear(); // on an empty box
    EXPECT_EQ(box.Count(), 0);
    EXPECT_FALSE(box.ScrollBar()->isEnabled());
}

TEST(TermBox, DrawsCellsWithTheirBandAndSpecialBackground)
{
    TTermBox box(nullptr);
    SizeArea(box, 140, 60);
    box.AddChar('A');
    box.AddSpecial('\r', u'\u240D');
    const QImage& img = box.Render();
    // Ordinary cell: grey band on top, white below, grey bottom row; special: light grey.
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(224, 224, 224));
    EXPECT_EQ(QColor(img.pixel(1, 29)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(img.pixel(14 + 1, 28)), QColor(240, 240, 240));
    // Past the last cell the line background continues; the second line is empty.
    EXPECT_EQ(QColor(img.pixel(100, 1)), QColor(224, 224, 224));
    EXPECT_EQ(QColor(img.pixel(100, 45)), QColor(Qt::white));
    // Glyph and hex digits leave dark pixels in the first cell.
    int dark = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 14; ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
}

TEST(TerminalSheet, ListKeepsFiftyOneRows)
{
    TTerminalSheet sheet(nullptr);
    sheet.show();
    sheet.resize(900, 400);
    for (int i = 1; i <= 53; ++i)
        sheet.AddCommandRow(std::to_string(i) + " | '#5F1;'", i % 2 == 0);
    ASSERT_EQ(sheet.CommandList->rowCount(), TTerminalSheet::MaxRows);
    EXPECT_EQ(sheet.CommandList->item(0, 0)->text(), "3 | '#5F1;'");
    EXPECT_EQ(sheet.CommandList->item(50, 0)->text(), "53 | '#5F1;'");
    EXPECT_EQ(sheet.CommandList->item(50, 1)->text(), "");
    EXPECT_EQ(sheet.CommandList->item(49, 1)->text(), "x");
    // Devices send their texts in UTF-8.
    sheet.AddCommandRow("54 | '#4SL\xC3\xA4uft;'", false);
    EXPECT_EQ(sheet.CommandList->item(50, 0)->text(), QString::fromUtf8("54 | '#4SLäuft;'"));
    sheet.ClearView();
    EXPECT_EQ(sheet.CommandList->rowCount(), 0);
}

TEST(TerminalSheet, LayoutFollowsThePage)
{
    TTerminalSheet sheet(nullptr);
    sheet.show();
    sheet.resize(900, 400);
    EXPECT_EQ(sheet.TermBox->geometry(), QRect(16, 16, 900 - 350 - 48, 400 - 32));
    EXPECT_EQ(sheet.CommandList->geometry(), QRect(900 - 16 - 350, 40, 350, 400 - 56));
    EXPECT_EQ(sheet.HeaderBand->geometry(), QRect(900 - 16 - 350, 16, 350, 30));
    EXPECT_EQ(sheet.CaptionCommands->text(), "Gefilterte Befehle");
    EXPECT_EQ(sheet.CaptionProcessed->text(), "verarbeitet");
}
