#pragma once
// A project file is plain text: a header line with a section name, then one "key value" line
// per setting. The open project (uProject) reads it through the declared sections and writes
// it through its save providers; this header holds what a caller of a load needs beside it.
//
// The parts below: the value codecs (uValueCodecs), the entries that bind a key to accessors
// (uFileEntry), the sections and their registry (uFileSection) and the line reader and writer
// (uLineFile). Including this header brings the sections' declaration API.

#include <string>

#include "project/uFileSection.h"

// What a load needs from the window.
class IFileUi {
public:
    virtual ~IFileUi() = default;
    // The property panel shows one object's values; it must not outlive a reload.
    virtual void HideEditor() = 0;
};

// Why a file cannot be opened as a project, found before anything of the open project is
// touched. Line: the first line with content, for a file that holds no section.
struct TLoadCheck {
    enum TProblem { None, Unreadable, Empty, NotProject };
    TProblem Problem = None;
    int Line = 0;
    // The system's reason for Unreadable.
    int Error = 0;
};

// Whether name can be loaded through sections: readable, not empty, with at least one
// section header they know.
TLoadCheck CheckProjectFile(const std::string& name, const TFileSections& sections);
