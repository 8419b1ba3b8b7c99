// Random and mutated project files through the loader, the instruments they build (laid out
// and painted) and the saver.

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "core/uCommandQueue.h"
#include "fuzz/fuzzsupport.h"
#include "instruments/uQDNumericDisp.h"
#include "support/guifixture.h"

namespace {

// A project with every section the panel knows so far besides the demo's.
const char* const FullProject = "QDGENERAL\nshowCompileState true\nconsoleActive false\n"
                          "QDCOMPORT\nport \"/dev/null-nicht-da\"\nbaudrate 115200\nfilterActive true\nfilterBounds x=50 y=999\n"
                          "QDUDPPORT\nip \"127.0.0.1\"\nport \"0\"\nclientIp \"127.0.0.1\"\nclientPort \"9\"\n"
                          "QDSHEET\nname \"Anlage\"\nbckColor $00112233\npicMode stretch\n"
                          "QDNUMERICDISP\ndenom \"Tank\"\nsource \"#5+1\"\nunit \" l\"\nposition x=-12 y=40\nsize x=260 y=90\n"
                          "decimal 2\nframewidth 3\n"
                          "QDNUMERICOUT\ndenom \"Soll\"\nsource \"#25\"\nposition x=300 y=8\nedittext \"12,50\"\n"
                          "QDSHEET\nname \"Zwei\"\n"
                          "QDINOUT\ninSource \"#60*2\"\noutSource \"#120\"\n"
                          "QDFILEREC\nsource \"#60\"\nfile \"values.dat\"\nordinal true\n";

// A file that can't be opened gives an empty string, not an error, so a caller that needs the
// content checks for that itself.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream is closed at the end of the statement, so the file is complete on disk before
// the loader opens it. Earlier content is replaced.
void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

class FuzzProject : public GuiFixture {
protected:
    // The members are set up before this body runs: SavedDir holds the old directory and Dir
    // exists by the time the process moves into it.
    FuzzProject() { QDir::setCurrent(Dir.path()); }
    // The process leaves the temporary directory here, before the member Dir is destroyed and
    // removes it.
    ~FuzzProject() override { QDir::setCurrent(SavedDir); }

    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }

    // Disconnecting, clearing the ports and resetting the sheets come first, so that each input
    // starts without the connection and instruments of the one before.
    bool Load(const std::string& name)
    {
        Term.Disconnect();
        Ports.Clear();
        Book->ResetSheets();
        Project.SetFile(name);
        return Project.LoadAll();
    }
    bool Save(const std::string& name)
    {
        Project.SetFile(name);
        return Project.SaveAll();
    }

    // A line the loader knows: a section name, or a key of any section with an odd value.
    std::string KnownLine(TFuzzRun& run)
    {
        const TFLSet& set = *Project.Sections.All()[run.Pick(Project.Sections.All().size())];
        // A section without entries can only give its name, which also keeps the Pick below off an
        // empty list. Otherwise one line in four is a section name.
        if (set.Entries.empty() || run.Pick(4) == 0)
            return set.Name + "\n";
        const std::string& key = set.Entries[run.Pick(set.Entries.size())]->Key;
        const char* value = TMutator::Extremes[run.Pick(std::size(TMutator::Extremes))];
        // One in four has coordinates, such as "size x=-1 y=NaN", one in four a quoted value, and
        // half a bare one.
        switch (run.Pick(4)) {
        case 0:
            return key + " x=" + value + " y=" + TMutator::Extremes[run.Pick(std::size(TMutator::Extremes))] + "\n";
        case 1:
            return key + " \"" + value + "\"\n";
        default:
            return key + " " + value + "\n";
        }
    }

    // Every random choice is drawn from the run's generator, here and in the mutator, so a seed
    // and an input number are enough to get the same text again.
    std::string Generate(TFuzzRun& run, TMutator& mutator)
    {
        std::string text = run.Pick(2) ? Demo : std::string(FullProject);
        if (run.Pick(3) == 0) {
            // Known lines in a random order, sections and keys mixed.
            text.clear();
            for (std::size_t n = 1 + run.Pick(40); n > 0; --n)
                text += KnownLine(run);
            return text;
        }
        for (std::size_t n = run.Pick(4); n > 0; --n) {
            // Goes in after the next line end, so that known lines stay whole: a pick of 4 in
            // "QDGENERAL\n..." finds the line end at 9 and inserts at 10. With no line end left,
            // it is appended.
            const std::size_t at = text.find('\n', run.Pick(text.size()));
            text.insert(at == std::string::npos ? text.size() : at + 1, KnownLine(run));
        }
        return mutator.Mutate(text);
    }

    // Whatever was loaded before, a valid project loads and its instruments compute.
    void ValidProjectStillWorks(TFuzzRun& run)
    {
        const std::string name = PathOf("valid.qndr");
        WriteFile(name, FullProject);
        ASSERT_TRUE(Load(name)) << run.Describe();
        CompileAll(Term);
        ASSERT_FALSE(Book->Sheets.empty());
        ASSERT_FALSE(Book->Sheets[0]->Elements.empty());
        auto* display = dynamic_cast<TQDNumericDisp*>(Book->Sheets[0]->Elements[0]);
        ASSERT_NE(display, nullptr) << run.Describe();
        Term.ProcessCommand("#5F1;", nullptr, true);
        // The display's source is "#5+1", so the 1 received on channel 5 must show as 2.
        EXPECT_EQ(display->Value(), 2.0) << run.Describe();
    }

    // Inputs of one seed: each is loaded, used, saved and read back.
    void FuzzWithSeed(uint32_t seed, int count)
    {
        TFuzzRun run("project", seed, count);
        TMutator mutator(run);
        const std::string name = PathOf("fuzz.qndr");
        const std::string saved = PathOf("saved.qndr");
        const std::string again = PathOf("again.qndr");
        for (int i = 0; i < run.Count; ++i) {
            const std::string text = Generate(run, mutator);
            // Called before the loader sees the text, so that a crash or hang from here on is
            // reported with this input.
            run.Begin(i, text);
            WriteFile(name, text);
            EXPECT_TRUE(Load(name)) << run.Describe();
            CompileAll(Term);
            Term.ProcessCommand("#5F1;", nullptr, true);
            Term.RefreshDisplays();
            Client->grab();
            // What was loaded is saved, and that reads back to the very same file.
            ASSERT_TRUE(Save(saved)) << run.Describe();
            ASSERT_TRUE(Load(saved)) << run.Describe();
            ASSERT_TRUE(Save(again)) << run.Describe();
            // Two saves are compared, not the save with the input, whose damaged text need not
            // come back as it was.
            ASSERT_EQ(ReadFile(again), ReadFile(saved)) << run.Describe();
            run.End();
            // With 75 inputs this runs after the 50th and once more after the loop.
            if (i % 50 == 49)
                ValidProjectStillWorks(run);
            // A failed ASSERT leaves only the function it stands in, so the loop has to ask.
            if (HasFatalFailure())
                return;
        }
        ValidProjectStillWorks(run);
    }

    std::string Demo = ReadFile(QUENDAR_SOURCE_DIR "/examples/demo.qndr");
    QString SavedDir = QDir::currentPath();
    QTemporaryDir Dir;
};

} // namespace

TEST_F(FuzzProject, MutatedProjectFiles)
{
    ASSERT_FALSE(Demo.empty());
    // 777 once led to frame widths at the integer extremes.
    const std::vector<uint32_t> seeds = FuzzSeeds("project", {20261215, 777});
    for (const uint32_t seed : seeds) {
        // Two seeds get 75 inputs each; a single seed from the environment gets all 150.
        FuzzWithSeed(seed, 150 / static_cast<int>(seeds.size()));
        if (HasFatalFailure())
            return;
    }
}
