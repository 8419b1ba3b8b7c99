// Project file: loading and saving a file of 1000 sections of 15 entries each, against reading
// and writing the same bytes without parsing, in the same run. The save baseline writes the way
// a save must (temporary file, sync, rename), so both sides pay the same disk costs; the run is
// made once in memory (/dev/shm) and once in the temporary folder on disk.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "project/uProject.h"

namespace {

constexpr int Sections = 1000;
// Runs per Best call. Two passes of four measurements make 2 * 4 * 30 = 240 timed runs per folder.
constexpr int Rounds = 30;

enum TLook : int32_t { lkFlat, lkRaised, lkSunken };

// An instrument-sized object: fifteen entries of every kind.
struct TGaugeLike {
    int32_t Left = 10, Top = 20, Width = 200, Height = 50;
    int32_t FrameWidth = 6;
    double Min = 0, Max = 100;
    bool ShowName = true, ShowUnit = false, ShowValue = true;
    uint32_t BackColor = 0x00F0F0F0, FrameColor = 0x00C0C0C0;
    std::string Denom = "Tank level", Source = "#12*2+1";
    TFont Font{"DejaVu Sans", 10, 0, {true, false, false, false}};
    TLook Look = lkRaised;
    int32_t Decimals = 2;
};

// The project the benchmark writes and reads.
TProject Project;
std::vector<TGaugeLike> Objects(Sections);
// Counts the objects handed out to the loader. It has to be 0 before a load, so that section i of
// the file lands in Objects[i].
std::size_t NextObject = 0;

// Describes the fifteen entries of a section and fills the objects. It has to run once before the
// first Run, since saving and loading both depend on this registration.
void Declare()
{
    // The loader gets existing objects in turn instead of new ones, so loads do not pay for
    // allocating them here. The modulo keeps the index in range even if more than 1000 sections
    // are read.
    TFLSection<TGaugeLike> s(Project.Sections, "QDGAUGE", [] { return &Objects[NextObject++ % Objects.size()]; });
    s.IntXY("position", &TGaugeLike::Left, &TGaugeLike::Top);
    s.IntXY("size", &TGaugeLike::Width, &TGaugeLike::Height);
    s.Integer("framewidth", &TGaugeLike::FrameWidth);
    s.Real("min", &TGaugeLike::Min);
    s.Real("max", &TGaugeLike::Max);
    s.Bool("showName", &TGaugeLike::ShowName);
    s.Bool("showUnit", &TGaugeLike::ShowUnit);
    s.Bool("showValue", &TGaugeLike::ShowValue);
    s.Color("backColor", &TGaugeLike::BackColor);
    s.Color("frameColor", &TGaugeLike::FrameColor);
    s.String("denom", &TGaugeLike::Denom);
    s.String("source", &TGaugeLike::Source);
    s.Font("font", &TGaugeLike::Font);
    // The names stand in the order of TLook's values: flat is 0, raised 1, sunken 2. Keep both
    // lists in step.
    s.Enum("look", {"flat", "raised", "sunken"}, &TGaugeLike::Look);
    s.Integer("decimals", &TGaugeLike::Decimals);
    TFLSet* section = &s.Set;
    Project.RegisterSaveProvider(TSavePhase::Sheets, [section] {
        for (auto& o : Objects)
            Project.SaveObject(section, &o);
    });
    // Gives the sections differing text and numbers: object 0 has Left -300 and Max 100, object
    // 999 has Left 6693 and Max 349.75.
    for (int i = 0; i < Sections; ++i) {
        Objects[i].Left = i * 7 - 300;
        Objects[i].Max = 100 + i * 0.25;
        Objects[i].Denom = "Tank " + std::to_string(i);
    }
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the fastest of the rounds, in milliseconds, because interruptions by other work only ever
// make a run slower.
double Best(const std::function<void()>& run)
{
    double best = 1e300;
    for (int i = 0; i < Rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, Ms(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// Reads the file in 64 KiB pieces without looking at the content. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& name)
{
    std::string bytes;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    auto chunk = std::make_unique<char[]>(1 << 16);
    ssize_t n;
    while ((n = ::read(fd, chunk.get(), 1 << 16)) > 0)
        bytes.append(chunk.get(), static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
}

void Run(const std::filesystem::path& folder)
{
    // mkdtemp replaces the six X in place, so from here on pattern holds the name of the new
    // folder.
    std::string pattern = (folder / "quendar-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::printf("%s: cannot create a folder, skipped\n", folder.c_str());
        return;
    }
    Project.SetFile(pattern + "/bench.qndr");
    if (!Project.SaveAll()) {
        std::printf("%s: cannot save, skipped\n", folder.c_str());
        return;
    }
    // These bytes are what the bare write puts down and what the final check compares against.
    const std::string bytes = ReadAll(Project.FileName());

    double load = 0, bareRead = 0, save = 0, bareWrite = 0;
    // Interleaved, so a change in machine load moves both sides.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass assigns its four results anew, so the printed figures come from the second
        // pass and the first serves as warm-up.
        load = Best([] {
            // Without the reset the count would run on across rounds, and the check after the
            // passes could not compare it with Sections.
            NextObject = 0;
            Project.LoadAll();
        });
        bareRead = Best([] {
            std::string b = ReadAll(Project.FileName());
            // Using the size also keeps the read from being a result nobody looks at.
            if (b.empty())
                std::abort();
        });
        save = Best([] { Project.SaveAll(); });
        // Puts the same bytes back under the project's own name, so the next pass loads an
        // unchanged project.
        bareWrite = Best([&bytes] {
            TSafeFileWriter w;
            w.Open(Project.FileName());
            w.Write(bytes);
            w.Commit();
        });
    }
    // Saving does not move NextObject, so it still tells how many sections the last load read.
    if (NextObject != Sections || ReadAll(Project.FileName()) != bytes)
        std::printf("  (the file did not read back to the same project)\n");

    std::printf("%s: %d sections x 15 entries, %zu bytes\n", folder.c_str(), Sections, bytes.size());
    std::printf("  load  %8.3f ms   bare read   %8.3f ms   ratio %5.2f\n", load, bareRead, load / bareRead);
    std::printf("  save  %8.3f ms   bare write  %8.3f ms   ratio %5.2f\n", save, bareWrite, save / bareWrite);
    // The ratio of the sums, not the mean of the two ratios: 2 + 4 ms against 1 + 3 ms gives 1.50,
    // so the slower operation weighs more.
    std::printf("  load+save %6.3f ms against %6.3f ms: ratio %5.2f (target <= 3)\n", load + save,
                bareRead + bareWrite, (load + save) / (bareRead + bareWrite));
    std::filesystem::remove_all(pattern);
}

} // namespace

int main()
{
    Declare();
    // The memory run is left out where this folder does not exist; the temporary folder is
    // measured either way.
    if (std::filesystem::is_directory("/dev/shm"))
        Run("/dev/shm");
    Run(std::filesystem::temp_directory_path());
    return 0;
}
