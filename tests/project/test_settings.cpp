/*
 * Checks how the settings section is written to and read from project text. The fixture ties
 * Settings to Project, so LoadText changes the live settings and SaveText turns them back into
 * lines that are compared as whole strings. The order of the lines, the quoting and the colour
 * format therefore count as much as the values. A recording view checks which fields are announced
 * during a load.
 */
#include "project/uSettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "project_support.h"

namespace {

// The section of a fresh start, on a screen where the console font has the size 13.
const char* const FreshGeneral = "QDGENERAL\n"
                                 "showCompileState true\n"
                                 "consoleActive false\n"
                                 "consoleRecActive false\n"
                                 "consoleRecFile \"ConsoleLog.txt\"\n"
                                 "consoleFont name=\"Lucida Console\" size=13 color=$00ECFFFF\n"
                                 "consoleBackColor $00474747\n"
                                 "terminalCaptureFile \"TerminalCapture.bin\"\n";

class SettingsTest : public ProjectTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the section is then declared on Project, before any test
        // body loads or saves.
        ProjectTest::SetUp();
        DeclareSettingsSection(Settings, Project);
    }
};

TEST_F(SettingsTest, AFreshStartWritesTheDefaults) { EXPECT_EQ(SaveText(Project), FreshGeneral); }

TEST_F(SettingsTest, ReadingChangesTheLiveSettingsAndSavesBackByteForByte)
{
    // Every value differs from the fresh section, so a line skipped on reading shows up. Both file
    // names contain a space, which the quotes must carry through.
    const char* changed = "QDGENERAL\n"
                          "showCompileState false\n"
                          "consoleActive true\n"
                          "consoleRecActive true\n"
                          "consoleRecFile \"/var/log/quendar console.txt\"\n"
                          "consoleFont name=\"DejaVu Sans Mono\" size=11 color=$0000FF00 style=bold,underline\n"
                          "consoleBackColor $00000000\n"
                          "terminalCaptureFile \"/var/log/bench run.bin\"\n";
    ASSERT_TRUE(LoadText(Project, changed));
    EXPECT_FALSE(Settings.ShowCompileState());
    EXPECT_TRUE(Settings.ConsoleActive());
    EXPECT_TRUE(Settings.ConsoleRecActive());
    EXPECT_EQ(Settings.ConsoleRecFile(), "/var/log/quendar console.txt");
    // The first and fourth style flags stand for bold and underline, matching
    // "style=bold,underline".
    EXPECT_EQ(Settings.ConsoleFont(), (TFont{"DejaVu Sans Mono", 11, 0x0000FF00, {true, false, false, true}}));
    EXPECT_EQ(Settings.ConsoleBackColor(), 0u);
    EXPECT_EQ(Settings.TerminalCaptureFile(), "/var/log/bench run.bin");
    EXPECT_EQ(SaveText(Project), changed);

    // The fresh font line has no style part, so loading it must also clear the bold and underline
    // set above.
    ASSERT_TRUE(LoadText(Project, FreshGeneral));
    EXPECT_EQ(SaveText(Project), FreshGeneral);
}

class RecordingView : public TSettings::IView {
public:
    void SettingChanged(TSettings::TField field) override { Fields.push_back(field); }
    std::vector<TSettings::TField> Fields;
};

TEST_F(SettingsTest, TheWindowHearsOfEverySettingRead)
{
    RecordingView view;
    Settings.View = &view;
    // Also values equal to the current ones: the check boxes and swatches follow the file.
    ASSERT_TRUE(LoadText(Project, std::string(FreshGeneral) + "consoleActive true\n"));
    // Calls are expected in line order, with repeats kept: the appended consoleActive line gives
    // an eighth entry.
    EXPECT_EQ(view.Fields, (std::vector<TSettings::TField>{
                               TSettings::sfShowCompileState, TSettings::sfConsoleActive,
                               TSettings::sfConsoleRecActive, TSettings::sfConsoleRecFile,
                               TSettings::sfConsoleFont, TSettings::sfConsoleBackColor,
                               TSettings::sfTerminalCaptureFile, TSettings::sfConsoleActive}));
    // The view is a local object, so it is detached before it goes out of scope.
    Settings.View = nullptr;
}

TEST_F(SettingsTest, AFontLineWithoutPartsGivesTheDefaultFont)
{
    ASSERT_TRUE(LoadText(Project, "QDGENERAL\nconsoleFont plain\n"));
    EXPECT_EQ(Settings.ConsoleFont(), DefaultFont);
    // A setting the section leaves out stays at its default.
    EXPECT_TRUE(Settings.ShowCompileState());
}

} // namespace
