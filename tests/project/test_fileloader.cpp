#include "project/uFileLoader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/uRecordFile.h"
#include "project/uLineFile.h"
#include "project_support.h"

namespace {

enum TSpeed : int32_t { spOff, spSlow, spFast };

// One of every entry kind, with defaults that no test line produces by accident.
struct TSample {
    int32_t Count = 7;
    double Level = 1.5;
    bool Active = false;
    uint32_t Back = 0x00C0C0C0;
    int32_t X = 1;
    int32_t Y = 2;
    std::string Denom = "default";
    TFont Font{"Sans", 9, 0x00112233, {}};
    TSpeed Speed = spSlow;
};

class FileLoaderTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        TFLSection<TSample> s(Project.Sections, "QDSAMPLE", [this] {
            Created.push_back(std::make_unique<TSample>());
            return Created.back().get();
        });
        s.Integer("count", &TSample::Count);
        s.Real("level", &TSample::Level);
        s.Bool("active", &TSample::Active);
        s.Color("back", &TSample::Back);
        s.IntXY("pos", &TSample::X, &TSample::Y);
        s.String("denom", &TSample::Denom);
        s.Font("font", &TSample::Font);
        s.Enum("speed", {"off", "slow", "fast"}, &TSample::Speed);
        Section = &s.Set;
        Project.RegisterSaveProvider(TSavePhase::General, [this] {
            for (auto& sample : Saved)
                Project.SaveObject(Section, &sample);
        });
    }

    // The body lines Save writes for an object.
    std::vector<std::string> Body(TSample& sample)
    {
        std::vector<std::string> lines;
        for (const auto& entry : Section->Entries)
            lines.push_back(entry->Key + " " + entry->GetText(&sample));
        return lines;
    }

    // Applies one body line to a default object, as LoadSet would.
    TSample Parse(const std::string& line)
    {
        TSample sample;
        Section->ParseLine(&sample, line, 0);
        return sample;
    }

    TFLSet* Section = nullptr;
    std::vector<std::unique_ptr<TSample>> Created;
    std::vector<TSample> Saved;
};

// Kept: the line leaves every value as the factory made it. Otherwise the expected text is the
// key's line as it is written back, and no other value changes.
constexpr const char* Kept = nullptr;

TEST_F(FileLoaderTest, EachKindReadsItsValueOrKeepsTheOldOne)
{
    struct {
        const char* line;
        const char* expected;
    } cases[] = {
        // Integers: digits, with "-" before a negative value (which earlier files could not
        // read back, so instruments at negative positions moved on every reload).
        {"count 42", "count 42"},
        {"count -5", "count -5"},
        {"count 2147483647", "count 2147483647"},
        {"count -2147483648", "count -2147483648"},
        {"count 0012", "count 12"},
        {"count 2147483648", Kept},
        {"count -2147483649", Kept},
        {"count +5", Kept},
        {"count - 5", Kept},
        {"count -", Kept},
        {"count 5 ", Kept},
        {"count 12a", Kept},
        {"count $10", Kept},
        {"count ", Kept},
        {"count", Kept},
        {"countdown 5", Kept},
        {"Count 5", Kept},
        {"count  5", Kept},
        // Reals: either decimal point, sign and exponent.
        {"level 12.5", "level 12.5"},
        {"level 12,5", "level 12.5"},
        {"level -1e3", "level -1000"},
        {"level abc", Kept},
        {"level 1.2.3", Kept},
        // Booleans: case-sensitive, judged by the start of the value.
        {"active true", "active true"},
        {"active trueish", "active true"},
        {"active TRUE", Kept},
        {"active yes", Kept},
        // Colours: "$" hexadecimal or signed decimal, $00BBGGRR.
        {"back $00FF0000", "back $00FF0000"},
        {"back 255", "back $000000FF"},
        {"back -1", "back $FFFFFFFF"},
        {"back $FFFFFFFFF", Kept},
        {"back blue", Kept},
        // Pairs: both parts or nothing; negative parts read back as written.
        {"pos x=50 y=999", "pos x=50 y=999"},
        {"pos x=-20 y=-7", "pos x=-20 y=-7"},
        {"pos x=5 y=6z", "pos x=5 y=6"},
        {"pos x=50", Kept},
        {"pos x=50 ", Kept},
        {"pos x= y=3", Kept},
        {"pos x=5 y=", Kept},
        {"pos y=3 x=4", Kept},
        {"pos x=5 z=6", Kept},
        {"pos x=- y=1", Kept},
        // Texts: everything between the first and the last double quote.
        {"denom \"Tank 1\"", "denom \"Tank 1\""},
        {"denom \"\"", "denom \"\""},
        {"denom \"say \"hi\"\"", "denom \"say \"hi\"\""},
        {"denom Tank 1", Kept},
        {"denom \"Tank 1", Kept},
        {"denom \"", Kept},
        // Fonts: parts found anywhere; what is missing comes from the default font.
        {"font size=12 color=$000000FF", "font name=\"DejaVu Sans\" size=12 color=$000000FF"},
        {"font plain", "font name=\"DejaVu Sans\" size=10 color=$00000000"},
        {"font ", "font name=\"DejaVu Sans\" size=10 color=$00000000"},
        {"font name=\"Mono\" size=8 color=$00000000 style=underline,bold",
         "font name=\"Mono\" size=8 color=$00000000 style=bold,underline"},
        {"font style=italic,strikeout name=\"A B\"",
         "font name=\"A B\" size=10 color=$00000000 style=italic,strikeout"},
        {"font name=\"\" size=x color=red", "font name=\"DejaVu Sans\" size=10 color=$00000000"},
        // A size at the very end of the value counts like any other.
        {"font name=\"Mono\" size=14", "font name=\"Mono\" size=14 color=$00000000"},
        // The parts are not looked for inside the quoted name.
        {"font name=\"size=3 style=bold\" size=7", "font name=\"size=3 style=bold\" size=7 color=$00000000"},
        {"font name=\"Mono size=11", "font name=\"DejaVu Sans\" size=11 color=$00000000"},
        // Enumerations: a name of the list, any letter case.
        {"speed fast", "speed fast"},
        {"speed OFF", "speed off"},
        {"speed turbo", Kept},
        {"speed ", Kept},
        {"speed fast ", Kept},
        // Unknown keys.
        {"colour $00FF0000", Kept},
        {"", Kept},
    };
    TSample fresh;
    const std::vector<std::string> defaults = Body(fresh);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TSample sample = Parse(c.line);
        std::vector<std::string> expected = defaults;
        if (c.expected) {
            std::string key = std::string(c.expected).substr(0, std::string(c.expected).find(' '));
            for (auto& line : expected)
                if (line.starts_with(key + " "))
                    line = c.expected;
        }
        EXPECT_EQ(Body(sample), expected);
    }
}

TEST_F(FileLoaderTest, WritesEachKindInItsForm)
{
    TSample sample;
    sample.Count = -12;
    sample.Level = 0.1;
    sample.Active = true;
    sample.Back = 0x00ABCDEF;
    sample.X = -3;
    sample.Y = 40;
    sample.Denom = "Tank \"A\"  \t\r\n";
    sample.Font = {"DejaVu Sans", 10, 0, {true, true, false, false}};
    sample.Speed = spFast;
    EXPECT_EQ(Body(sample), (std::vector<std::string>{
                                "count -12",
                                "level 0.1",
                                "active true",
                                "back $00ABCDEF",
                                "pos x=-3 y=40",
                                "denom \"Tank \"A\"\"",
                                "font name=\"DejaVu Sans\" size=10 color=$00000000 style=bold,italic",
                                "speed fast",
                            }));
    sample.Font.Style = {true, true, true, true};
    sample.Font.Name = "Two\nLines";
    EXPECT_EQ(Body(sample)[6],
              "font name=\"TwoLines\" size=10 color=$00000000 style=bold,italic,strikeout,underline");
}

TEST_F(FileLoaderTest, LineEndsInsideATextCannotStartANewLine)
{
    // Written as is, this text would put a header of its own into the file.
    Saved.resize(1);
    Saved[0].Denom = "one\nQDSAMPLE\r\ncount 99";
    std::string text = SaveText(Project);
    EXPECT_NE(text.find("denom \"oneQDSAMPLEcount 99\"\n"), std::string::npos);
    ASSERT_TRUE(LoadText(Project, text));
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0]->Count, 7);
}

TEST_F(FileLoaderTest, EnumerationOutsideItsNamesWritesAnEmptyValue)
{
    TSample sample;
    sample.Speed = static_cast<TSpeed>(9);
    Saved.push_back(sample);
    std::string text = SaveText(Project);
    // The line loses its trailing blank and then names no value.
    EXPECT_NE(text.find("\nspeed\n"), std::string::npos);
    ASSERT_TRUE(LoadText(Project, text));
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0]->Speed, spSlow);
}

TEST_F(FileLoaderTest, SavedValuesReadBackUnchanged)
{
    TSample a;
    a.Count = -2147483647 - 1;
    a.Level = -1.0 / 3.0;
    a.Active = true;
    a.Back = 0xFFFFFFFF;
    a.X = -250;
    a.Y = -1;
    a.Denom = "quoted \"inner\" text, \xC3\xA4\xFF raw bytes";
    a.Font = {"Noto Mono", -13, 0x00ECFFFF, {false, true, false, true}};
    a.Speed = spOff;
    TSample b;
    b.Denom = "";
    b.Level = 1e300;
    Saved = {a, b};
    std::string text = SaveText(Project);
    ASSERT_TRUE(LoadText(Project, text));
    ASSERT_EQ(Created.size(), 2u);
    EXPECT_EQ(Body(*Created[0]), Body(a));
    EXPECT_EQ(Body(*Created[1]), Body(b));
    EXPECT_EQ(Created[0]->Denom, a.Denom);
    // And the file written from what was read is the same file.
    Saved = {*Created[0], *Created[1]};
    EXPECT_EQ(SaveText(Project), text);
}

TEST_F(FileLoaderTest, TextsLoseTrailingBlanksAndCharactersBelowBlank)
{
    struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"Tank 1   ", "\"Tank 1\""},
        {"a\tb", "\"ab\""},
        {"  lead", "\"  lead\""},
        {std::string("nul\0byte", 8), "\"nulbyte\""},
        {"\x7F\xC3\xA4", "\"\x7F\xC3\xA4\""},
        {" \t ", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TSample sample;
        sample.Denom = c.text;
        EXPECT_EQ(Body(sample)[5], "denom " + c.written);
    }
}

TEST_F(FileLoaderTest, EntriesInAnyOrderMissingOrRepeated)
{
    ASSERT_TRUE(LoadText(Project, "QDSAMPLE\n"
                         "speed fast\n"
                         "denom \"reversed\"\n"
                         "pos x=3 y=4\n"
                         "back 255\n"
                         "active true\n"
                         "level 2.5\n"
                         "count 9\n"
                         "QDSAMPLE\n"
                         "level 4\n"
                         "count 1\n"
                         "count 2\n"));
    ASSERT_EQ(Created.size(), 2u);
    TSample expected;
    expected.Count = 9;
    expected.Level = 2.5;
    expected.Active = true;
    expected.Back = 0xFF;
    expected.X = 3;
    expected.Y = 4;
    expected.Denom = "reversed";
    expected.Speed = spFast;
    EXPECT_EQ(Body(*Created[0]), Body(expected));
    // Missing entries keep the factory's values; a repeated key is applied twice, the last wins.
    TSample second;
    second.Level = 4;
    second.Count = 2;
    EXPECT_EQ(Body(*Created[1]), Body(second));
}

TEST_F(FileLoaderTest, ParseLineTriesTheExpectedEntryFirstThenSearches)
{
    TSample sample;
    const TFileObject object(&sample);
    EXPECT_EQ(Section->ParseLine(object, "count 3", 0), 1u);
    EXPECT_EQ(Section->ParseLine(object, "level 3", 1), 2u);
    // Out of order: found by the search, the next expected entry follows the one found.
    EXPECT_EQ(Section->ParseLine(object, "speed fast", 2), 8u);
    EXPECT_EQ(Section->ParseLine(object, "active true", 8), 3u);
    // An unknown key leaves the expectation where it was.
    EXPECT_EQ(Section->ParseLine(object, "unknown 1", 3), 3u);
    EXPECT_EQ(sample.Count, 3);
    EXPECT_EQ(sample.Level, 3);
    EXPECT_EQ(sample.Speed, spFast);
    EXPECT_TRUE(sample.Active);
}

TEST_F(FileLoaderTest, SectionStructure)
{
    struct {
        const char* name;
        std::string text;
        std::vector<int32_t> counts; // Count of each object created, in order
    } cases[] = {
        {"two headers in a row give a default object for the first",
         "QDSAMPLE\nQDSAMPLE\ncount 5\n", {7, 5}},
        {"lines before the first header are ignored", "count 3\nxyz\n\nQDSAMPLE\ncount 4\n", {4}},
        {"empty lines are ignored everywhere", "\n\nQDSAMPLE\n\n\ncount 4\n\n", {4}},
        {"an undeclared section's body is skipped",
         "QDSAMPLE\ncount 1\nQDOTHER\ncount 2\nQDSAMPLE\ncount 3\n", {1, 3}},
        {"a line beginning with Q ends the section", "QDSAMPLE\ncount 1\nQuark\ncount 2\n", {1}},
        {"a header with trailing garbage still opens its section", "QDSAMPLE xyz\ncount 6\n", {6}},
        {"a header may not be indented", " QDSAMPLE\ncount 6\n", {}},
        {"carriage returns, line feeds and both end lines",
         "QDSAMPLE\r\ncount 1\rQDSAMPLE\rcount 2\nQDSAMPLE\n\rcount 3", {1, 2, 3}},
        {"a truncated last line is read", "QDSAMPLE\ncount 12", {12}},
        {"a truncated last text is not", "QDSAMPLE\ncount 12\ndenom \"abc", {12}},
        {"a file without any section", "just text\n", {}},
        {"an empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Created.clear();
        ASSERT_TRUE(LoadText(Project, c.text));
        std::vector<int32_t> counts;
        for (const auto& s : Created)
            counts.push_back(s->Count);
        EXPECT_EQ(counts, c.counts);
    }
}

class CountingFileUi : public IFileUi {
public:
    explicit CountingFileUi(const TProject& project) : Project(project) {}
    void HideEditor() override
    {
        ++Hidden;
        LoadingWhenHidden = Project.Loading();
    }
    const TProject& Project;
    int Hidden = 0;
    bool LoadingWhenHidden = true;
};

TEST_F(FileLoaderTest, LoadingIsSetOnlyWhileAFileIsRead)
{
    // The property panel goes first: it must not show an object of the project being replaced.
    CountingFileUi ui(Project);
    std::vector<bool> seen;
    TFLSection<TSample> probe(Project.Sections, "QDPROBE", [&] {
        seen.push_back(Project.Loading());
        Created.push_back(std::make_unique<TSample>());
        return Created.back().get();
    });
    ASSERT_TRUE(LoadText(Project, "QDPROBE\nQDPROBE\n", &ui));
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(Project.Loading());
    EXPECT_EQ(ui.Hidden, 1);
    EXPECT_FALSE(ui.LoadingWhenHidden);
}

namespace {
// Asked once per line read; says yes from the given call on.
int AbandonAfter = 0;
int AbandonAsked = 0;
bool AbandonNow() { return ++AbandonAsked > AbandonAfter; }
} // namespace

TEST_F(FileLoaderTest, ALoadIsAbandonedWhenAskedBetweenLines)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "QDSAMPLE\ncount " + std::to_string(i) + "\n";
    struct {
        int after; // lines read before the request
        std::size_t created;
    } cases[] = {{0, 0}, {3, 1}, {1500, 500}}; // three lines asked per section
    Project.AbandonRequested = &AbandonNow;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        Created.clear();
        AbandonAfter = c.after;
        AbandonAsked = 0;
        EXPECT_FALSE(LoadText(Project, text));
        EXPECT_TRUE(Project.Abandoned());
        EXPECT_FALSE(Project.Loading());
        EXPECT_EQ(Created.size(), c.created);
    }
    // Nobody asking: the whole file, and the flag is clear again.
    Project.AbandonRequested = nullptr;
    Created.clear();
    EXPECT_TRUE(LoadText(Project, text));
    EXPECT_FALSE(Project.Abandoned());
    ASSERT_EQ(Created.size(), 1000u);
    EXPECT_EQ(Created.back()->Count, 999);
}

TEST_F(FileLoaderTest, AMissingFileIsAFailure)
{
    TScratchDir dir;
    Project.SetFile(dir.File("absent.qndr"));
    EXPECT_FALSE(Project.LoadAll());
    EXPECT_FALSE(Project.Loading());
    // A folder or a device is no project file either (a device could be read forever).
    Project.SetFile(dir.Path.string());
    EXPECT_FALSE(Project.LoadAll());
    Project.SetFile("/dev/zero");
    EXPECT_FALSE(Project.LoadAll());
    // A named pipe without a writer once held the open for good.
    Project.SetFile(dir.File("pipe.qndr"));
    ASSERT_EQ(::mkfifo(Project.FileName().c_str(), 0600), 0);
    EXPECT_FALSE(Project.LoadAll());
    EXPECT_FALSE(Project.Loading());
}

TEST_F(FileLoaderTest, TheCheckSaysWhyAFileIsNoProjectBeforeAnythingIsRead)
{
    TScratchDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe.qndr").c_str(), 0600), 0);
    struct {
        const char* name;
        const char* bytes; // null: not written
        TLoadCheck::TProblem problem;
        int line;
    } cases[] = {
        {"absent.qndr", nullptr, TLoadCheck::Unreadable, 0},
        {"pipe.qndr", nullptr, TLoadCheck::Unreadable, 0},
        {"empty.qndr", "", TLoadCheck::Empty, 0},
        {"blank.qndr", "\n  \r\n\t\n", TLoadCheck::Empty, 0},
        {"garbage.qndr", "\n\x01\x02 random \xff\n#5F1;\n", TLoadCheck::NotProject, 2},
        {"unknown.qndr", "QDNOSUCH\ncount 1\n", TLoadCheck::NotProject, 1},
        {"late.qndr", "junk\n\nQDSAMPLE\ncount 1\n", TLoadCheck::None, 0},
        {"sample.qndr", "QDSAMPLE\ncount 1\n", TLoadCheck::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            WriteBytes(dir.File(c.name), c.bytes);
        const TLoadCheck check = Project.Check(dir.File(c.name));
        EXPECT_EQ(check.Problem, c.problem);
        EXPECT_EQ(check.Line, c.line);
        // Checking reads nothing into the project.
        EXPECT_TRUE(Created.empty());
    }
    EXPECT_EQ(Project.Check(dir.File("absent.qndr")).Error, ENOENT);
    EXPECT_EQ(Project.Check(dir.File("pipe.qndr")).Error, NotARegularFile);
}

TEST_F(FileLoaderTest, DamagedLinesAreCountedNotSilentlySkipped)
{
    struct {
        const char* text;
        int damaged;
    } cases[] = {
        {"QDSAMPLE\ncount 1\npos x=5 y=6\n", 0},
        // Cut inside a value, before the value, inside the key, inside a header.
        {"QDSAMPLE\ncount 1\npos x=5\n", 1},
        {"QDSAMPLE\ncount 1\npos\n", 1},
        {"QDSAMPLE\ncount 1\npo", 1},
        {"QDSAMPLE\ncount 1\nQDSAMP", 1},
        {"QDSAMPLE\ncount x\nlevel y\nspeed\n", 3},
        // A key a newer version added is no damage, nor is a blank line.
        {"QDSAMPLE\ncount 1\nnewkey 4\n\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(LoadText(Project, c.text));
        EXPECT_EQ(Project.DamagedLines(), c.damaged);
    }
}

TEST_F(FileLoaderTest, TheLongestDeclaredNameTakesTheHeader)
{
    std::vector<std::unique_ptr<TSample>> longer;
    TFLSection<TSample> s(Project.Sections, "QDSAMPLEX", [&] {
        longer.push_back(std::make_unique<TSample>());
        return longer.back().get();
    });
    s.Integer("count", &TSample::Count);
    ASSERT_TRUE(LoadText(Project, "QDSAMPLEX\ncount 2\nQDSAMPLE\ncount 1\n"));
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_EQ(longer[0]->Count, 2);
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0]->Count, 1);
}

TEST_F(FileLoaderTest, OverlongLinesAreSkippedWhole)
{
    const std::size_t max = TLineReader::MaxLineLength;
    auto denom = [](std::size_t lineLength) {
        return "denom \"" + std::string(lineLength - 8, 'a') + "\"";
    };
    struct {
        const char* name;
        std::string text;
        std::size_t denomLength; // 0: kept
    } cases[] = {
        {"at the limit", "QDSAMPLE\n" + denom(max) + "\ncount 1\n", max - 8},
        {"one past the limit", "QDSAMPLE\n" + denom(max + 1) + "\ncount 1\n", 0},
        {"a 10 MB line", "QDSAMPLE\n" + denom(10'000'000) + "\r\ncount 1\n", 0},
        {"a 10 MB last line without line end", "QDSAMPLE\ncount 1\n" + denom(10'000'000), 0},
        // Cutting a long digit run would give a different number.
        {"a long integer", "QDSAMPLE\ncount 1\ncount " + std::string(max, '0') + "5\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Created.clear();
        ASSERT_TRUE(LoadText(Project, c.text));
        ASSERT_EQ(Created.size(), 1u);
        EXPECT_EQ(Created[0]->Count, 1);
        if (c.denomLength)
            EXPECT_EQ(Created[0]->Denom.size(), c.denomLength);
        else
            EXPECT_EQ(Created[0]->Denom, "default");
    }
}

TEST_F(FileLoaderTest, AFileOfLineEndsOnlyIsReadInOnePass)
{
    // Millions of empty lines of each kind; a reader that searched each line end from scratch
    // would take hours over the carriage returns.
    for (char end : {'\r', '\n'}) {
        SCOPED_TRACE(static_cast<int>(end));
        Created.clear();
        ASSERT_TRUE(LoadText(Project, "QDSAMPLE" + std::string(4'000'000, end) + "count 3\n"));
        ASSERT_EQ(Created.size(), 1u);
        EXPECT_EQ(Created[0]->Count, 3);
    }
}

TEST_F(FileLoaderTest, BytesAreTakenAsTheyAre)
{
    constexpr char bytes[] = "QDSAMPLE\ndenom \"a\0b\xFF\xFE\"\ncount\0 3\ncount 4\n";
    ASSERT_TRUE(LoadText(Project, std::string(bytes, sizeof bytes - 1)));
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0]->Denom, std::string("a\0b\xFF\xFE", 5));
    EXPECT_EQ(Created[0]->Count, 4);
}

// Text and colour entries tell their accessors which of several keys is meant.
struct TSwitchBar {
    std::string Captions[3] = {"a", "b", "c"};
    uint32_t Colors[3] = {1, 2, 3};
    int32_t Used = 3;
};

TEST_F(FileLoaderTest, EntriesOfUnusedSlotsAreNotWrittenButRead)
{
    std::vector<std::unique_ptr<TSwitchBar>> bars;
    TFLSection<TSwitchBar> s(Project.Sections, "QDSWITCHES", [&] {
        bars.push_back(std::make_unique<TSwitchBar>());
        return bars.back().get();
    });
    for (int i = 0; i < 3; ++i) {
        s.String(
            "caption" + std::to_string(i + 1), [i](const TSwitchBar& b) { return b.Captions[i]; },
            [i](TSwitchBar& b, const std::string& t) { b.Captions[i] = t; });
        s.Color(
            "color" + std::to_string(i + 1), [i](const TSwitchBar& b) { return b.Colors[i]; },
            [i](TSwitchBar& b, uint32_t c) { b.Colors[i] = c; });
    }
    TSwitchBar bar;
    bar.Captions[2] = "third";
    bar.Colors[1] = 0xFF;
    // The third switch is not in use: its entries are not written.
    s.Set.Entries[4]->Store = false;
    s.Set.Entries[5]->Store = false;
    Project.RegisterSaveProvider(TSavePhase::Sheets, [&] { Project.SaveObject(&s.Set, &bar); });
    EXPECT_EQ(SaveText(Project), "QDSWITCHES\ncaption1 \"a\"\ncolor1 $00000001\ncaption2 \"b\"\n"
                          "color2 $000000FF\n");

    ASSERT_TRUE(LoadText(Project, "QDSWITCHES\ncolor3 $00000009\ncaption2 \"B\"\ncaption3 \"C\"\n"));
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->Captions[0], "a");
    EXPECT_EQ(bars[0]->Captions[1], "B");
    EXPECT_EQ(bars[0]->Captions[2], "C");
    EXPECT_EQ(bars[0]->Colors[2], 9u);

    // A copy takes every entry, stored or not.
    TSwitchBar copy;
    EXPECT_TRUE(s.Set.ValueCopy(&copy, &bar));
    EXPECT_EQ(copy.Captions[2], "third");
    EXPECT_EQ(copy.Colors[1], 0xFFu);
}

TEST_F(FileLoaderTest, ValueCopyCopiesEveryEntry)
{
    TSample source;
    source.Count = -1;
    source.Level = 9.25;
    source.Active = true;
    source.Back = 0x123456;
    source.X = -7;
    source.Y = 8;
    source.Denom = "copied";
    source.Font = {"Mono", 20, 0xFF, {false, false, true, false}};
    source.Speed = spFast;
    TSample target;
    EXPECT_TRUE(Section->ValueCopy(&target, &source));
    EXPECT_EQ(Body(target), Body(source));
}

// Instruments are handed to the framework as their common base; the section takes only its own.
struct TBase {
    virtual ~TBase() = default;
    int32_t Left = 0;
};
struct TGauge : TBase {
    int32_t Needle = 0;
};
struct TLamp : TBase {
    int32_t Needle = 0;
};

TEST_F(FileLoaderTest, ASectionTakesOnlyObjectsOfItsClass)
{
    TFLSection<TGauge, TBase> s(Project.Sections, "QDGAUGE", [] { return nullptr; });
    s.Integer("left", &TGauge::Left);
    s.Integer("needle", &TGauge::Needle);
    TGauge gauge;
    gauge.Left = -4;
    gauge.Needle = 5;
    TLamp lamp;
    TBase* asBase = &gauge;
    TBase* lampAsBase = &lamp;
    EXPECT_NE(s.Set.Resolve(&gauge), nullptr);
    EXPECT_EQ(s.Set.Resolve(asBase), static_cast<void*>(asBase));
    EXPECT_EQ(s.Set.Resolve(lampAsBase), nullptr);
    EXPECT_EQ(s.Set.Resolve(&lamp), nullptr);
    TSample unrelated;
    EXPECT_EQ(s.Set.Resolve(&unrelated), nullptr);

    TGauge copy;
    EXPECT_TRUE(s.Set.ValueCopy(static_cast<TBase*>(&copy), asBase));
    EXPECT_EQ(copy.Needle, 5);
    EXPECT_FALSE(s.Set.ValueCopy(&copy, &lamp));
    EXPECT_FALSE(Project.SaveObject(&s.Set, &lamp));
    EXPECT_FALSE(Project.SaveObject(nullptr, &gauge));
}

TEST_F(FileLoaderTest, AFactoryWithoutObjectSkipsItsSection)
{
    TFLSection<TSample> none(Project.Sections, "QDNONE", [] { return nullptr; });
    none.Integer("count", &TSample::Count);
    ASSERT_TRUE(LoadText(Project, "QDNONE\ncount 1\nQDSAMPLE\ncount 2\n"));
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0]->Count, 2);
}

// Damaged and foreign files: whatever the bytes, loading ends, keeps every line within the
// limit, and applies values only through the declared entries.
TEST_F(FileLoaderTest, RandomAndDamagedFilesLoadWhatTheyCan)
{
    std::mt19937 random(20240611);
    const std::vector<std::string> pieces = {
        "QDSAMPLE", "QDSAMPLE ", "QD", "Q", "count ", "count -", "level ", "active ", "back $",
        "pos x=", " y=", "denom \"", "\"", "font name=\"", " size=", " color=", " style=bold,",
        "speed ", "fast", "12", "-7", "99999999999", ",5", "\r", "\n", "\r\n", " ", std::string(1, '\0'),
        "\xFF\xFE", "\xC3", "true", "$00FF00FF",
    };
    auto randomText = [&](std::size_t length) {
        std::string text;
        if (random() % 4 == 0) {
            for (std::size_t i = 0; i < length; ++i)
                text += static_cast<char>(random() % 256);
        } else {
            while (text.size() < length)
                text += pieces[random() % pieces.size()];
        }
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        Created.clear();
        std::string text = randomText(random() % 4000);
        ASSERT_TRUE(LoadText(Project, text)) << round;
        // Each created object started from a header line.
        std::size_t headers = 0;
        for (std::size_t at = text.find("QDSAMPLE"); at != std::string::npos;
             at = text.find("QDSAMPLE", at + 1))
            ++headers;
        EXPECT_LE(Created.size(), headers);
        // Single lines straight into the entries, as ParseLine gets them.
        for (int i = 0; i < 20; ++i) {
            std::string line = randomText(random() % 64);
            Parse(line);
        }
    }
}

} // namespace
