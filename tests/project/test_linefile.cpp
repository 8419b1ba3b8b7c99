#include "project/uLineFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project_support.h"

namespace {

std::vector<std::string> ReadAllLines(TLineReader& reader)
{
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

TEST(LineReader, HandsBackOnePushedBackLine)
{
    TScratchDir dir;
    const std::string name = dir.File("lines.txt");
    WriteBytes(name, "a\r\n\nb\rc\n\r\nd");
    TLineReader reader;
    ASSERT_TRUE(reader.Open(name));
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "a");
    reader.UnreadLine("pushed");
    EXPECT_EQ(ReadAllLines(reader), (std::vector<std::string>{"pushed", "", "b", "c", "", "d"}));
    // Closing drops a line pushed back after the end.
    reader.UnreadLine("late");
    reader.Close();
    EXPECT_FALSE(reader.ReadLine(line));
}

TEST(LineReader, LineEndsSplitAcrossReadBlocksCountOnce)
{
    // Carriage return and line feed on both sides of every block boundary the reader might use.
    for (std::size_t firstLength : {4095u, 65535u, 65534u}) {
        SCOPED_TRACE(firstLength);
        TScratchDir dir;
        const std::string name = dir.File("lines.txt");
        WriteBytes(name, std::string(firstLength, 'a') + "\r\nnext\r\n");
        TLineReader reader;
        ASSERT_TRUE(reader.Open(name));
        EXPECT_EQ(ReadAllLines(reader), (std::vector<std::string>{std::string(firstLength, 'a'), "next"}));
    }
}

TEST(ProjectFile, OpeningOneWayEndsTheOther)
{
    TScratchDir dir;
    const std::string source = dir.File("source.qndr");
    const std::string target = dir.File("target.qndr");
    WriteBytes(source, "read\n");
    TProjectFile file;
    // A write begun after a read must still complete on Close, not end the read instead.
    ASSERT_TRUE(file.OpenRead(source));
    ASSERT_TRUE(file.OpenWrite(target));
    std::string line;
    EXPECT_FALSE(file.Reader.ReadLine(line));
    file.Writer.WriteLine("written");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(target), "written\n");
    // A read begun during a write drops the new version: the target keeps what it had.
    ASSERT_TRUE(file.OpenWrite(target));
    file.Writer.WriteLine("dropped");
    ASSERT_TRUE(file.OpenRead(source));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadBytes(target), "written\n");
    EXPECT_EQ(dir.Entries().size(), 2u);
}

} // namespace
