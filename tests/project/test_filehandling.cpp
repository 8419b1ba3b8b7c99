/*
 * Checks how project paths are split and joined, in what order sections reach the file, how a save
 * replaces the previous file, and which files the record functions agree to open. Two fixtures
 * build on ProjectTest and register save providers on its Project. SaveAll runs these providers,
 * and SaveText and LoadText carry the text through a scratch folder and back. Loading runs the
 * factories registered in SetUp, which append to the fixture's own sheets. The record-file test
 * uses no project and calls the free functions directly on files, pipes and folders.
 */
#include "project/uFileHandling.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ports/uComPort.h"
#include "ports/uUDPPort.h"
#include "ports/uPortKinds.h"
#include "project_support.h"

namespace {

// The cut falls behind the last slash or backslash, and the separator stays, so folder plus name
// gives a full path again. Dots play no part: "/home/us.er/tank" gives "/home/us.er/". A name
// without a separator gives an empty folder.
TEST(FileNames, ExtractPathGivesTheDirectoryOfAnyPath)
{
    struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"/home/user/tank.qndr", "/home/user/"},
        {"tank.qndr", ""},
        {"/home/user/tank", "/home/user/"},
        {"/home/us.er/tank.qndr", "/home/us.er/"},
        {"/home/us.er/tank", "/home/us.er/"},
        {"sub/pic.png", "sub/"},
        {"/tank.qndr", "/"},
        {"/home/user/", "/home/user/"},
        {"C:\\Projekte\\tank.qndr", "C:\\Projekte\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractPath(c.name), c.path);
    }
}

TEST(FileNames, SetProjectFileKeepsTheDirectoryInStep)
{
    TProject Project;
    Project.SetFile("/home/us.er/tank.qndr");
    EXPECT_EQ(Project.FileName(), "/home/us.er/tank.qndr");
    EXPECT_EQ(Project.FileDir(), "/home/us.er/");
    Project.SetFile("");
    EXPECT_EQ(Project.FileDir(), "");
}

// MakeRelative shortens a name only if the file lies directly in the project folder; one in a
// subfolder keeps its full path. MakeAbsolute puts the folder before bare names only, so
// "record.dat" becomes "/home/user/record.dat" while "sub/pic.png" stays, as does the empty name.
TEST(FileNames, RelativeAndAbsoluteNamesFollowTheProjectFolder)
{
    struct {
        const char* fileDir;
        const char* name;
        const char* relative;
        const char* absolute;
    } cases[] = {
        {"/home/user/", "/home/user/pic.png", "pic.png", "/home/user/pic.png"},
        {"/home/user/", "record.dat", "record.dat", "/home/user/record.dat"},
        {"/home/user/", "/home/user/sub/pic.png", "/home/user/sub/pic.png", "/home/user/sub/pic.png"},
        {"/home/user/", "/other/pic.png", "/other/pic.png", "/other/pic.png"},
        {"/home/user/", "sub/pic.png", "sub/pic.png", "sub/pic.png"},
        {"/home/user/", "", "", ""},
        // A dot in the project folder no longer loses the folder.
        {"/home/us.er/", "/home/us.er/pic.png", "pic.png", "/home/us.er/pic.png"},
        {"/home/us.er/", "record.dat", "record.dat", "/home/us.er/record.dat"},
        // A new project has no folder: names stay as they are.
        {"", "record.dat", "record.dat", "record.dat"},
        {"", "/tmp/record.dat", "/tmp/record.dat", "/tmp/record.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fileDir) + " | " + c.name);
        TProject project;
        // With an empty fileDir this sets the bare name "tank.qndr", whose folder is empty, as in
        // a project not yet saved.
        project.SetFile(std::string(c.fileDir) + "tank.qndr");
        EXPECT_EQ(project.MakeRelative(c.name), c.relative);
        EXPECT_EQ(project.MakeAbsolute(c.name), c.absolute);
    }
}

// The last dot counts only behind the last separator: "tank.v2.qndr" loses just ".qndr", and the
// dot in "/home/us.er/tank" is left alone. A name that is all extension becomes empty.
TEST(FileNames, StripExtensionCutsOnlyTheLastComponent)
{
    struct {
        const char* name;
        const char* stripped;
    } cases[] = {
        {"tank.qndr", "tank"},
        {"tank", "tank"},
        {"tank.v2.qndr", "tank.v2"},
        {"/home/user/tank.qndr", "/home/user/tank"},
        {"/home/us.er/tank", "/home/us.er/tank"},
        {".qndr", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripExtension(c.name), c.stripped);
    }
}

// ---- saving ----

// Stand-ins for the sheets and instruments, which the window provides: a sheet's section is
// followed by the sections of its instruments, each written through the instrument's own.
struct TFakeElement {
    // Sheets own their elements through pointers to this base, so deleting a derived element needs
    // the virtual destructor.
    virtual ~TFakeElement() = default;
    // Not owned. The derived constructor sets it, and the save provider uses it to write an
    // element without knowing its type.
    TFLSet* FileSection = nullptr;
    int32_t Left = 0;
};

// Set by SetUp and read by the constructors below, which take no arguments. Elements must
// therefore be created after SetUp has declared the sections of the current test's Project.
TFLSet* NumericSection = nullptr;
TFLSet* LedSection = nullptr;

struct TFakeNumeric : TFakeElement {
    TFakeNumeric() { FileSection = NumericSection; }
    double Value = 0;
};
struct TFakeLed : TFakeElement {
    TFakeLed() { FileSection = LedSection; }
    uint32_t OnColor = 0x00FF00;
};

// Owns its elements; their order here is the order in which their sections are written.
struct TFakeSheet {
    std::string Name;
    std::vector<std::unique_ptr<TFakeElement>> Elements;
};

class SaveOrderTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // Start-up declares the sheet first; the file order does not depend on that.
        TFLSection<TFakeSheet> sheet(Project.Sections, "QDSHEET", [this] {
            // The new sheet becomes the last one, and so the current one for the element sections
            // that follow it in the file.
            Sheets.push_back(std::make_unique<TFakeSheet>());
            return Sheets.back().get();
        });
        sheet.String("name", &TFakeSheet::Name);
        // The provider runs long after the local sheet object is gone, so it captures this pointer
        // by value instead of the object.
        TFLSet* sheetSection = &sheet.Set;
        // Writes a sheet and then all its elements before the next sheet. Position is the only
        // link between them: on loading, an element joins the sheet read last.
        Project.RegisterSaveProvider(TSavePhase::Sheets, [this, sheetSection] {
            for (auto& s : Sheets) {
                Project.SaveObject(sheetSection, s.get());
                for (auto& e : s->Elements)
                    Project.SaveObject(e->FileSection, e.get());
            }
        });
        DeclareSettingsSection(Settings, Project);
        DeclarePortSections(ports, Project);
        // Left is inherited, so &TFakeNumeric::Left has the type of a member of TFakeElement; the
        // second template argument names that base.
        TFLSection<TFakeNumeric, TFakeElement> numeric(Project.Sections, "QDNUMERICDISP", [this] {
            return OnCurrentSheet(std::make_unique<TFakeNumeric>());
        });
        numeric.Integer("left", &TFakeNumeric::Left);
        numeric.Real("value", &TFakeNumeric::Value);
        NumericSection = &numeric.Set;
        TFLSection<TFakeLed, TFakeElement> led(Project.Sections, "QDLED", [this] {
            return OnCurrentSheet(std::make_unique<TFakeLed>());
        });
        led.Integer("left", &TFakeLed::Left);
        led.Color("onColor", &TFakeLed::OnColor);
        LedSection = &led.Set;
    }

    // Serves both the factories and the tests. It needs at least one sheet, since back() on an
    // empty vector is undefined. The sheet takes ownership; the returned pointer only borrows.
    template <class T>
    T* OnCurrentSheet(std::unique_ptr<T> element)
    {
        // Taken before the move, which leaves element empty.
        T* e = element.get();
        Sheets.back()->Elements.push_back(std::move(element));
        return e;
    }

    std::vector<std::unique_ptr<TFakeSheet>> Sheets;
};

// Collects the section header lines, here those starting with "QD", in file order.
std::vector<std::string> Headers(const std::string& text)
{
    std::vector<std::string> headers;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        // Without a final newline end is npos; the length is then far too large, and substr stops
        // at the end of the text.
        std::string line = text.substr(begin, end - begin);
        if (line.starts_with("QD"))
            headers.push_back(line);
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return headers;
}

TEST_F(SaveOrderTest, SectionsFollowTheFileLayoutAndReadBack)
{
    Sheets.push_back(std::make_unique<TFakeSheet>());
    Sheets.back()->Name = "Tank";
    OnCurrentSheet(std::make_unique<TFakeNumeric>())->Left = -30;
    Sheets.push_back(std::make_unique<TFakeSheet>());
    Sheets.back()->Name = "Pumps";
    // Differs from the default 0x00FF00, so a colour lost on the way would show after loading.
    OnCurrentSheet(std::make_unique<TFakeLed>())->OnColor = 0xFF;
    ports.Add<TComPort>();
    ports.Add<TUDPPort>();

    std::string text = SaveText(Project);
    EXPECT_EQ(Headers(text), (std::vector<std::string>{"QDGENERAL", "QDCOMPORT", "QDUDPPORT", "QDSHEET",
                                                        "QDNUMERICDISP", "QDSHEET", "QDLED"}));

    // Emptied so that what is checked below can come only from the text.
    Sheets.clear();
    ports.Clear();
    ASSERT_TRUE(LoadText(Project, text));
    ASSERT_EQ(Sheets.size(), 2u);
    EXPECT_EQ(Sheets[0]->Name, "Tank");
    ASSERT_EQ(Sheets[0]->Elements.size(), 1u);
    EXPECT_EQ(Sheets[0]->Elements[0]->Left, -30);
    ASSERT_EQ(Sheets[1]->Elements.size(), 1u);
    // The cast holds because the QDLED factory creates TFakeLed and the second sheet received just
    // that section.
    EXPECT_EQ(static_cast<TFakeLed*>(Sheets[1]->Elements[0].get())->OnColor, 0xFFu);
    ASSERT_EQ(ports.Count(), 2u);
    // Saving what was loaded must give the same bytes, which also covers fields not checked one by
    // one.
    EXPECT_EQ(SaveText(Project), text);
}

// ---- the replace-on-success write ----

class SafeSaveTest : public ProjectTest {
protected:
    // The provider reads Lines when the save runs, so a test can still change the amount after
    // SetUp.
    void SetUp() override
    {
        ProjectTest::SetUp();
        Project.RegisterSaveProvider(TSavePhase::General, [this] {
            for (int i = 0; i < Lines; ++i)
                Project.WriteLine("line " + std::to_string(i));
        });
    }
    int Lines = 3;
    TScratchDir Dir;
};

TEST_F(SafeSaveTest, ASaveReplacesTheFileAndKeepsItsPermissions)
{
    Project.SetFile(Dir.File("tank.qndr"));
    WriteBytes(Project.FileName(), "old\n");
    ASSERT_EQ(::chmod(Project.FileName().c_str(), 0640), 0);
    ASSERT_TRUE(Project.SaveAll());
    EXPECT_EQ(ReadBytes(Project.FileName()), "line 0\nline 1\nline 2\n");
    struct stat st {};
    ASSERT_EQ(::stat(Project.FileName().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A single entry shows that the save left no temporary file beside the target.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"tank.qndr"});
}

// Renaming a new file onto the link's own name would replace the link and leave the real file old,
// so both are checked.
TEST_F(SafeSaveTest, SavingThroughALinkReplacesTheLinkedFile)
{
    std::string real = Dir.File("real.qndr");
    WriteBytes(real, "old\n");
    std::filesystem::create_symlink(real, Dir.File("link.qndr"));
    Project.SetFile(Dir.File("link.qndr"));
    ASSERT_TRUE(Project.SaveAll());
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.File("link.qndr")));
    EXPECT_EQ(ReadBytes(real), "line 0\nline 1\nline 2\n");
}

TEST_F(SafeSaveTest, AnUnwritableFolderFailsAndCreatesNoFile)
{
    std::string target;
    std::filesystem::path folder = Dir.Path / "locked";
    if (::geteuid() == 0) {
        // Permissions do not stop the superuser; a folder of the process table does.
        target = "/proc/quendar-test.qndr";
    } else {
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0555);
        target = (folder / "tank.qndr").string();
    }
    Project.SetFile(target);
    EXPECT_FALSE(Project.SaveAll());
    EXPECT_FALSE(std::filesystem::exists(target));
    if (std::filesystem::exists(folder)) {
        // Not even a temporary file may remain. The superuser's case never creates this folder and
        // skips the block.
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        ::chmod(folder.c_str(), 0755);
    }
}

// The 100000 lines come to about 1.09 MB, far over the 4096 bytes allowed, so the save has to fail
// in the middle of writing.
TEST_F(SafeSaveTest, ASaveThatFailsHalfWayLeavesThePreviousFile)
{
    Project.SetFile(Dir.File("tank.qndr"));
    WriteBytes(Project.FileName(), "previous project\n");
    // A file-size limit makes the writes fail after a few kilobytes, like a full disk.
    Lines = 100000;
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered; the unchanged hard limit lets an ordinary process raise it
    // again afterwards.
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // SaveAll can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept in a variable so that the limit and the handler are restored before any check prints or
    // reads files.
    bool saved = Project.SaveAll();
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(Project.FileName()), "previous project\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"tank.qndr"});
}

// A file cannot be renamed onto a directory, so the save must report failure, keep the directory
// and clear away whatever it wrote beside it.
TEST_F(SafeSaveTest, AFolderInTheWayOfTheTargetFailsCleanly)
{
    Project.SetFile(Dir.File("tank.qndr"));
    std::filesystem::create_directory(Project.FileName());
    EXPECT_FALSE(Project.SaveAll());
    EXPECT_TRUE(std::filesystem::is_directory(Project.FileName()));
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"tank.qndr"});
}

TEST_F(SafeSaveTest, WrittenLinesLoseTrailingBlanks)
{
    Project.SetFile(Dir.File("tank.qndr"));
    // Removes the provider from SetUp, whose three lines would otherwise be in the file too.
    Project.ClearSaveProviders();
    Project.RegisterSaveProvider(TSavePhase::General, [this] {
        Project.WriteLine("key value  \t\r");
        Project.WriteLine("");
    });
    ASSERT_TRUE(Project.SaveAll());
    // Space, tab and carriage return at the end are gone, the blank inside stays, and the empty
    // line is still written as a line.
    EXPECT_EQ(ReadBytes(Project.FileName()), "key value\n\n");
}

} // namespace

// ---- files that must never block ----

TEST(RecordFiles, OnlyRegularFilesAreOpenedAndNothingBlocks)
{
    TScratchDir dir;
    const std::string fresh = dir.File("new.txt");
    const std::string existing = dir.File("old.txt");
    const std::string fifo = dir.File("pipe");
    const std::string fifoRead = dir.File("pipe-with-reader");
    // Opening a pipe for writing normally waits until a reader appears, so a blocking open would
    // hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(fifoRead.c_str(), 0600), 0);
    // A reader on the second pipe: a writer's open would succeed there and must still refuse.
    const int reader = ::open(fifoRead.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The rows run in order and share files: the second leaves "x" in old.txt, and the third
    // writes "kept" afresh before appending.
    struct {
        std::string path;
        bool append;
        int error;          // 0: opened
        std::string before; // of a regular file
        std::string after;
    } cases[] = {
        {fresh, false, 0, "", "x"},
        {existing, false, 0, "kept?", "x"},
        {existing, true, 0, "kept", "keptx"},
        {fifo, false, NotARegularFile, "", ""},
        {fifoRead, true, NotARegularFile, "", ""},
        {"/dev/null", false, NotARegularFile, "", ""},
        {dir.Path.string(), false, NotARegularFile, "", ""},
        {dir.File("no/such/folder/x.txt"), false, ENOENT, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + (c.append ? " append" : ""));
        if (!c.before.empty())
            WriteBytes(c.path, c.before);
        // A value no row expects, so a successful open must set the error to 0 itself.
        int error = 12345;
        std::FILE* f = OpenRecordFile(c.path, c.append, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(f != nullptr, c.error == 0);
        if (!f)
            continue;
        // One character tells the modes apart: "kept?" becomes "x" when truncated, "kept" becomes
        // "keptx" when appended.
        std::fputs("x", f);
        std::fclose(f);
        EXPECT_EQ(ReadBytes(c.path), c.after);
    }
    // Nothing was written into the pipe (end of file or nothing there).
    char byte;
    // A read gives 0 when no writer is left and -1 when one is open but has sent nothing; 1 would
    // mean a byte arrived.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);

    // Reading takes only an existing regular file.
    int error = 0;
    int fd = OpenRegularForReading(fifo, error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, NotARegularFile);
    // The file still exists from the loop. The error holds NotARegularFile from the call before,
    // so success must reset it to 0.
    fd = OpenRegularForReading(existing, error);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(error, 0);
    ::close(fd);
}
