#include "project/uFileLoader.h"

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

bool TFileLoad::Abandoned() { return Project.LoadAbandoned; }

bool TFileLoad::LoadAll(IFileUi* ui)
{
    Project.LoadedSections = 0;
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
            set->LoadSet(in, AbandonRequested);
            ++Project.LoadedSections;
        }
    }
    Loading = false;
    Project.File.Close();
    if (Finished)
        Finished();
    return !Project.LoadAbandoned;
}
