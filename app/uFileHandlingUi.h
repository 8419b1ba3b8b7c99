#pragma once
// New, open, save and save as from the main window: the dialogs, the messages, the busy panel
// and the window titles. The file format itself lives in the project framework.

#include <QFileDialog>
#include <QString>
#include <memory>

#include "project/uFileHandling.h"

class TMainForm;

class TFileHandling {
public:
    explicit TFileHandling(TMainForm& form);
    ~TFileHandling();

    void NewProject();
    // Asks for a file (without blocking the event loop) and loads it.
    void OpenProject();
    void SaveProjectAs();
    void SaveProject();
    // Clears the project and loads the named file; shows the open error when it fails (with
    // the file's name when it came from the command line).
    bool LoadProject(const QString& name, bool nameInMessage);
    // Saves to the current file name; shows the save error when it fails.
    bool SaveTo(const QString& name);
    void SetTitle(bool withName);

    static const char* const OpenError;
    static const char* const SaveError;

private:
    void ShowError(const QString& text);

    TMainForm& Form;
    std::unique_ptr<QFileDialog> OpenDialog;
    std::unique_ptr<QFileDialog> SaveDialog;
};
