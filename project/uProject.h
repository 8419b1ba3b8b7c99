#pragma once
// The open project: its file and folder, whether it changed since it was last saved, loaded
// or created, the parts that write it (save providers, in file order), the section kinds it is
// read through, and the reading and writing of the whole file. The session owns one; a test
// builds as many as it needs.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "project/uFileSection.h"
#include "project/uLineFile.h"

class TProject {
public:
    TProject() = default;
    TProject(const TProject&) = delete;
    TProject& operator=(const TProject&) = delete;

    // ---- file and folder ----
    // Full name of the project file (empty for a new project) and its directory part, with the
    // final separator. Set together through SetFile.
    const std::string& FileName() const { return Name; }
    const std::string& FileDir() const { return Dir; }
    void SetFile(std::string name);
    // Name without its directory when that directory is the project's; otherwise unchanged.
    std::string MakeRelative(std::string_view name) const;
    // Empty for an empty name; the project folder + name when name has no directory;
    // otherwise name unchanged.
    std::string MakeAbsolute(std::string_view name) const;
    // A log or record file's path resolved against the project's folder.
    std::string RecordFilePath(std::string_view name) const { return ::RecordFilePath(name, Dir); }

    // ---- changed since saved ----
    // Every edit path (adding, deleting, moving, pasting, property, sheet and background
    // changes, general settings, interfaces) calls MarkModified; save, load and a new project
    // clear the flag.
    bool Modified() const { return IsModified; }
    void MarkModified() { SetModified(true); }
    void ClearModified() { SetModified(false); }
    // Told whenever the flag flips (the window title shows it).
    std::function<void()> OnModifiedChanged;

    // ---- what the file holds ----
    // Section kinds, declared by the session's parts at start-up.
    TFileSections Sections;
    // A provider writes its sections with SaveObject. Within a phase, providers run in
    // registration order.
    void RegisterSaveProvider(TSavePhase phase, TSaveProvider provider);
    void ClearSaveProviders() { SaveProviders.clear(); }

    // ---- reading and writing ----
    // Writes the whole project to FileName in file order through the save providers; a failed
    // save leaves the previous file as it was.
    bool SaveAll();
    // Writes one object through its section into the file being saved. False when the object
    // has none, which is a programming error: its class never declared its section.
    bool SaveObject(const TFLSet* section, TFileObject object);
    // Writes a line into the file being saved: the text without trailing blanks and control
    // characters, then a line end.
    void WriteLine(std::string_view text) { File.Writer.WriteLine(text); }
    // Reads the whole file FileName through the sections; false when it cannot be opened or
    // the load was abandoned.
    bool LoadAll(IFileUi* ui = nullptr);
    // Whether name can be loaded at all: readable, not empty, with at least one section.
    TLoadCheck Check(const std::string& name) const;
    // True while LoadAll reads: what relayouts on every change waits until the file is
    // complete. Instruments and sheets ask it through their sheet.
    bool Loading() const { return IsLoading; }
    // Sections the last LoadAll recognised: none means the file was no project at all.
    int SectionsLoaded() const { return LoadedSections; }
    // Lines the last LoadAll skipped as damaged (cut or unreadable values, unknown headers).
    int DamagedLines() const { return Damaged; }
    // Asked between lines while a project is read; true ends the load where it is (the
    // program is being ended by a signal). Null: never.
    bool (*AbandonRequested)() = nullptr;
    // Whether the last LoadAll stopped because AbandonRequested said so.
    bool Abandoned() const { return LoadAbandoned; }
    // Called when LoadAll has read the file (or stopped early), Loading already false: the
    // window shows what was read.
    std::function<void()> Finished;

private:
    void SetModified(bool modified);
    void RunSaveProviders();

    std::string Name;
    std::string Dir;
    bool IsModified = false;
    bool IsLoading = false;
    std::vector<std::pair<TSavePhase, TSaveProvider>> SaveProviders;
    TProjectFile File;
    int LoadedSections = 0;
    int Damaged = 0;
    bool LoadAbandoned = false;
};
