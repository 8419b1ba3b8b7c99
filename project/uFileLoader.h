#pragma once
// A project file is plain text: a header line with a section name, then one "key value" line
// per setting. This is the whole-file level: reading a project through the declared sections
// and writing it through the registered save providers (uFileHandling).
//
// The parts below it: the value codecs (uValueCodecs), the entries that bind a key to
// accessors (uFileEntry), the sections and their registry (uFileSection) and the line reader
// and writer (uLineFile). Including this header brings the sections' declaration API.

#include <string_view>

#include "project/uFileSection.h"

// True while a project file is being read; instruments that relayout on every change wait
// until the file is complete.
extern bool Loading;

// What the framework needs from the window (handed to TFileLoad::LoadAll).
class IFileUi {
public:
    virtual ~IFileUi() = default;
    // The property panel shows one object's values; it must not outlive a reload.
    virtual void HideEditor() = 0;
};

// Writes one object through its section into the file being saved. False when the object has
// none, which is a programming error: its class never declared its section.
bool SaveObject(const TFLSet* section, TFileObject object);

// Why a file cannot be opened as a project, found before anything of the open project is
// touched. Line: the first line with content, for a file that holds no section.
struct TLoadCheck {
    enum TProblem { None, Unreadable, Empty, NotProject };
    TProblem Problem = None;
    int Line = 0;
    // The system's reason for Unreadable.
    int Error = 0;
};

// Reads and writes the project file FileName (see uFileHandling), one at a time.
class TFileLoad {
public:
    // Writes the whole project in file order through the registered save providers.
    static bool SaveAll();
    // Writes a line into the file being saved: the text without trailing blanks and control
    // characters, then a line end.
    static void WriteLine(std::string_view text);
    // Reads a whole project file; false when it cannot be opened or the load was abandoned.
    static bool LoadAll(IFileUi* ui = nullptr);
    // Sections the last LoadAll recognised: none means the file was no project at all.
    static int SectionsLoaded();
    // Lines the last LoadAll skipped as damaged (cut or unreadable values, unknown headers).
    static int DamagedLines();
    // Whether name can be loaded at all: readable, not empty, with at least one section.
    static TLoadCheck Check(const std::string& name);
    // Asked between lines while a project is read; true ends the load where it is (the
    // program is being ended by a signal). Null: never.
    static bool (*AbandonRequested)();
    // Whether the last LoadAll stopped because AbandonRequested said so.
    static bool Abandoned();
    // Called when LoadAll has read the file (or stopped early), Loading already false: the
    // window shows what was read. Null: nothing to do.
    static void (*Finished)();
};
