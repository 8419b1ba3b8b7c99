/*
 * Tests how TConsoleSheet builds its lines: text joins the last line until a new one starts, the
 * title stays apart, old lines are dropped and clearing leaves one blank.
 */
#include <gtest/gtest.h>

#include "views/uConsoleSheet.h"

TEST(ConsoleSheet, KeepsTheLatestLinesAndClearsToOneBlank)
{
    TConsoleSheet sheet(nullptr);
    sheet.Clear();
    EXPECT_EQ(sheet.Lines(), QStringList{" "});
    for (int i = 0; i < 250; ++i) {
        sheet.AppendToLastLine(std::to_string(i));
        sheet.StartNewLine();
    }
    const QStringList lines = sheet.Lines();
    // 201 lines at most before a new one is added: the oldest go.
    EXPECT_LE(lines.size(), TConsoleSheet::MaxLines + 1);
    // The last StartNewLine leaves an empty line open, so 249 stands second from the end.
    EXPECT_EQ(lines.last(), "");
    EXPECT_EQ(lines[lines.size() - 2], "249");
    EXPECT_FALSE(lines.contains("0"));
}

TEST(ConsoleSheet, TheTitleLineEndsBeforeTheFirstMessage)
{
    TConsoleSheet sheet(nullptr);
    ASSERT_EQ(sheet.Lines(), QStringList{"Konsole"});
    sheet.AppendToLastLine("Pumpe ");
    sheet.AppendToLastLine("an");
    sheet.StartNewLine();
    EXPECT_EQ(sheet.Lines(), (QStringList{"Konsole", "Pumpe an", ""}));
}
