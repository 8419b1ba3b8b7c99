#pragma once
// New, open, save and save as from the main window: the dialogs, the messages, the busy panel
// and the window titles. The file format itself lives in the project framework.

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "project/uFileHandling.h"
#include "project/uFileLoader.h"

class IMainPages;
class TPortList;
class TProject;
class TRunSheet;

class TFileHandling {
public:
    // Dialogs and messages open over window; project is the one opened, saved and made new; a
    // new or loaded project empties ports and shows the first of sheets.
    TFileHandling(QWidget& window, IMainPages& pages, TProject& project, TPortList& ports, TRunSheet& sheets);
    ~TFileHandling();

    void NewProject();
    // Asks for a file (without blocking the event loop) and loads it.
    void OpenProject();
    void SaveProjectAs();
    void SaveProject();
    // "Neu" and "Öffnen" as the buttons and keys give them: with unsaved changes the user is
    // asked first (AskToSave).
    void AskNewProject();
    void AskOpenProject();
    // When the project has unsaved changes, asks "Änderungen an »name« speichern?" with
    // Speichern / Verwerfen / Abbrechen, window-modal and without blocking the event loop;
    // then runs next after a successful save or a discard, and nothing after a cancel or a
    // failed or cancelled save. Without changes, runs next at once.
    void AskToSave(std::function<void()> next);
    // The name the title and the question use: the file name without folder and extension,
    // at most 32 characters; "Unbenannt" before the project has a file.
    QString ProjectName() const;
    // Loads the named file in place of the open project. A file that cannot be a project
    // (unreadable, empty, no section) leaves the open project untouched and says which file and
    // why; damaged lines skipped in a file that loads are counted in the status line.
    bool LoadProject(const QString& name);
    // The reason a checked file cannot be opened, in the current language.
    static QString LoadProblemText(const TLoadCheck& check);
    // Saves to the current file name; shows the save error when it fails.
    bool SaveTo(const QString& name);
    // The window title: "name - Quendar" or "Quendar", and "name* - Quendar" while the
    // project has unsaved changes.
    void SetTitle(bool withName);
    // Dialog titles, the file filter and the window title in the current language.
    void LangUpdate();

    // Source texts; shown translated.
    static const char* const NotFoundReason;
    static const char* const SaveError;

private:
    void ShowError(const QString& text);
    // Saves (through the save dialog when the project has no file yet); next follows only a
    // save that succeeded.
    void SaveThen(std::function<void()> next);

    QWidget& Window;
    IMainPages& Pages;
    TProject& Project;
    TPortList& Ports;
    TRunSheet& Sheets;
    bool TitleWithName = false;
    // What follows the save dialog that AskToSave opened.
    std::function<void()> AfterSaveAs;
    QPointer<QMessageBox> Question;
    std::unique_ptr<QFileDialog> OpenDialog;
    std::unique_ptr<QFileDialog> SaveDialog;
};
