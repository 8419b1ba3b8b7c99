#include "project/uFileLoader.h"

#include <cerrno>
#include <string>

#include "project/uFileHandling.h"
#include "project/uLineFile.h"

bool Loading = false;

namespace {

// The project file of the process and what the last load saw. One for the process because a
// project is read or written as a whole, and save providers write through SaveObject without
// being handed the file.
struct TOpenProject {
    TProjectFile File;
    int LoadedSections = 0;
    int DamagedLines = 0;
    bool LoadAbandoned = false;
};

TOpenProject Project;

} // namespace

bool SaveObject(const TFLSet* section, TFileObject object)
{
    if (!section)
        return false;
    return section->Save(object, Project.File.Writer);
}

bool (*TFileLoad::AbandonRequested)() = nullptr;
void (*TFileLoad::Finished)() = nullptr;

bool TFileLoad::SaveAll()
{
    // The file is opened before anything is written, so an unwritable place writes nothing.
    if (!Project.File.OpenWrite(FileName))
        return false;
    RunSaveProviders();
    return Project.File.Close();
}

void TFileLoad::WriteLine(std::string_view text) { Project.File.Writer.WriteLine(text); }

int TFileLoad::SectionsLoaded() { return Project.LoadedSections; }

int TFileLoad::DamagedLines() { return Project.DamagedLines; }

TLoadCheck TFileLoad::Check(const std::string& name)
{
    TLoadCheck check;
    TLineReader in;
    errno = 0;
    if (!in.Open(name)) {
        check.Problem = TLoadCheck::Unreadable;
        check.Error = errno;
        return check;
    }
    std::string line;
    int number = 0;
    while (in.ReadLine(line)) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (check.Line == 0)
            check.Line = number;
        if (line.front() == 'Q' && TFLSet::Find(line))
            return {};
    }
    check.Problem = check.Line == 0 ? TLoadCheck::Empty : TLoadCheck::NotProject;
    return check;
}

bool TFileLoad::Abandoned() { return Project.LoadAbandoned; }

bool TFileLoad::LoadAll(IFileUi* ui)
{
    Project.LoadedSections = 0;
    Project.DamagedLines = 0;
    Project.LoadAbandoned = false;
    if (ui)
        ui->HideEditor();
    TLineReader& in = Project.File.Reader;
    if (!Project.File.OpenRead(FileName))
        return false;
    Loading = true;
    std::string line;
    while (in.ReadLine(line)) {
        // A long load must not keep the program from ending when it is asked to.
        if (AbandonRequested && AbandonRequested()) {
            Project.LoadAbandoned = true;
            break;
        }
        // Every section name begins with "Q"; other lines outside a section are skipped.
        if (line.empty() || line.front() != 'Q')
            continue;
        if (const TFLSet* set = TFLSet::Find(line)) {
            Project.DamagedLines += set->LoadSet(in, AbandonRequested);
            ++Project.LoadedSections;
        } else {
            // A cut header: the body that follows is skipped with it.
            ++Project.DamagedLines;
        }
    }
    Loading = false;
    Project.File.Close();
    if (Finished)
        Finished();
    return !Project.LoadAbandoned;
}
