/*
 * Runs new, open, save and save as without blocking: dialogs and questions are opened, the call
 * returns, and the work goes on in their callbacks. An action that would lose changes is handed to
 * AskToSave as a function and runs once the project is unmodified, saved or discarded. Question
 * and AfterSaveAs carry that state between callbacks. Loading checks the file first, then empties
 * the open project, then reads. The title is set again whenever the modified flag, the name or the
 * language changes.
 */
#include "app/uFileHandlingUi.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <utility>

#include "app/uPages.h"
#include "ports/uPortList.h"
#include "core/uRecordFile.h"
#include "project/uProject.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheetBook.h"
#include "sheets/uTabLeiste.h"

const char* const TFileHandling::NotFoundReason = QT_TRANSLATE_NOOP("ufilehandling", "Datei nicht gefunden");
const char* const TFileHandling::SaveError =
    QT_TRANSLATE_NOOP("ufilehandling", "Fehler beim Speichern: Datei kann nicht geöffnet werden.");

namespace {
const char* const WindowTitle = "Quendar";
// The texts of this unit, in the catalogue context "ufilehandling".
struct TFileText {
    Q_DECLARE_TR_FUNCTIONS(ufilehandling)
};
QString Tr(const char* text) { return TFileText::tr(text); }
} // namespace

TFileHandling::TFileHandling(QWidget& window, IMainPages& pages, TProject& project, TPortList& ports, TRunSheet& sheets)
    : Window(window), Pages(pages), Project(project), Ports(ports), Sheets(sheets)
{
    // Both dialogs are children of the window and also owned by a unique_ptr. This object must
    // therefore go before the window deletes its children, or they would be freed twice.
    OpenDialog = std::make_unique<QFileDialog>(&Window, QString(), QDir::currentPath());
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(OpenDialog.get(), &QFileDialog::fileSelected, &Window, [this](const QString& name) { LoadProject(name); });

    SaveDialog = std::make_unique<QFileDialog>(&Window, QString(), QDir::currentPath());
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setDefaultSuffix("qndr");
    // No question before overwriting: saving replaces the file safely.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    QObject::connect(SaveDialog.get(), &QFileDialog::fileSelected, &Window, [this](const QString& name) {
        const bool saved = SaveTo(name);
        Pages.HideEditor();
        // The slot is emptied before the action runs, so the action is used once and may itself
        // set up another save. After a failed save it is dropped.
        auto next = std::exchange(AfterSaveAs, nullptr);
        if (saved && next)
            next();
    });
    QObject::connect(SaveDialog.get(), &QFileDialog::rejected, &Window, [this] {
        // A cancelled dialog also cancels the action that was waiting for the save.
        AfterSaveAs = nullptr;
        Pages.HideEditor();
    });
    Project.OnModifiedChanged = [this] { SetTitle(TitleWithName); };
    LangUpdate();
}

void TFileHandling::LangUpdate()
{
    OpenDialog->setWindowTitle(TFileText::tr("Öffnen"));
    SaveDialog->setWindowTitle(TFileText::tr("Speichern unter"));
    const QString filter = TFileText::tr("Quendar Projekt (*.qndr)");
    OpenDialog->setNameFilter(filter);
    SaveDialog->setNameFilter(filter);
    SetTitle(TitleWithName);
}

// The hook captures this object, and the project may live on, so it must not be left in place.
TFileHandling::~TFileHandling() { Project.OnModifiedChanged = nullptr; }

void TFileHandling::ShowError(const QString& text)
{
    // Shown without blocking: the event loop (and any connection) keeps running.
    auto* box = new QMessageBox(QMessageBox::Critical, text, text, QMessageBox::Ok, &Window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("ErrorMessage");
    box->open();
}

void TFileHandling::NewProject()
{
    // The connection ends before its ports are removed.
    Pages.Disconnect();
    Pages.HideEditor();
    Ports.Clear();
    Sheets.Book->ResetSheets();
    Project.SetFile("");
    Pages.SelectPage(TPages::pgEdit);
    // Cleared after the steps above, so that nothing they change counts as unsaved. The title
    // comes last because clearing the flag may call SetTitle through the hook with the previous
    // choice of name.
    Project.ClearModified();
    SetTitle(false);
}

void TFileHandling::OpenProject()
{
    OpenDialog->open();
}

void TFileHandling::AskNewProject()
{
    AskToSave([this] { NewProject(); });
}

void TFileHandling::AskOpenProject()
{
    AskToSave([this] { OpenProject(); });
}

QString TFileHandling::ProjectName() const
{
    if (Project.FileName().empty())
        return TFileText::tr("Unbenannt");
    return QString::fromStdString(StripExtension(Project.MakeRelative(Project.FileName()))).left(32);
}

void TFileHandling::AskToSave(std::function<void()> next)
{
    if (!Project.Modified()) {
        next();
        return;
    }
    // One question at a time: a second request while it is open is the same request.
    if (Question)
        return;
    auto* box = new QMessageBox(QMessageBox::Question, WindowTitle,
                                TFileText::tr("Änderungen an »%1« speichern?").arg(ProjectName()), QMessageBox::NoButton, &Window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("SaveQuestion");
    QPushButton* save = box->addButton(TFileText::tr("Speichern"), QMessageBox::AcceptRole);
    QPushButton* discard = box->addButton(TFileText::tr("Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(TFileText::tr("Abbrechen"), QMessageBox::RejectRole);
    save->setObjectName("Speichern");
    discard->setObjectName("Verwerfen");
    cancel->setObjectName("Abbrechen");
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    // The answer is acted on after the box has gone, from the one event loop.
    QObject::connect(box, &QDialog::finished, &Window, [this, box, save, discard, next = std::move(next)] {
        Question = nullptr;
        // Cancel and Escape match neither branch below, so next is dropped and the project stays
        // as it is.
        QAbstractButton* answer = box->clickedButton();
        if (answer == save)
            QTimer::singleShot(0, &Window, [this, next] { SaveThen(next); });
        else if (answer == discard)
            QTimer::singleShot(0, &Window, next);
    });
    Question = box;
    box->open();
}

void TFileHandling::SaveThen(std::function<void()> next)
{
    if (Project.FileName().empty()) {
        SaveProjectAs();
        // Set after SaveProjectAs, which empties the slot. The dialog only opens there, so its
        // answer cannot arrive before this line.
        AfterSaveAs = std::move(next);
        return;
    }
    // On failure SaveTo has already shown the error, and next does not run: the unsaved changes
    // are still there.
    if (SaveTo(QString::fromStdString(Project.FileName())))
        next();
}

QString TFileHandling::LoadProblemText(const TLoadCheck& check)
{
    switch (check.Problem) {
    case TLoadCheck::None:
        return {};
    case TLoadCheck::Unreadable:
        if (check.Error == ENOENT)
            return Tr(NotFoundReason);
        // The error field holds either a system error number or this marker, so both are compared
        // in the same place.
        if (check.Error == NotARegularFile)
            return TFileText::tr("keine gewöhnliche Datei (Pipe, Gerät oder Ordner)");
        if (check.Error == EACCES || check.Error == EPERM)
            return TFileText::tr("keine Leseberechtigung");
        return TFileText::tr("nicht lesbar");
    case TLoadCheck::Empty:
        return TFileText::tr("die Datei ist leer");
    case TLoadCheck::NotProject:
        return TFileText::tr("keine Projektdatei (Zeile %1 beginnt keinen Abschnitt)").arg(check.Line);
    }
    return {};
}

bool TFileHandling::LoadProject(const QString& name)
{
    // Everything that can refuse the file is asked first: a failed open leaves the open
    // project, its name, its file and its unsaved changes as they were.
    const TLoadCheck check = Project.Check(name.toStdString());
    if (check.Problem != TLoadCheck::None) {
        // Both texts are filled in by one call, so a "%2" inside a file name is not taken for a
        // placeholder.
        ShowError(TFileText::tr("Fehler beim Öffnen der Datei \"%1\": %2").arg(name, LoadProblemText(check)));
        return false;
    }
    NewProject();
    // Must follow NewProject, which empties the file name.
    Project.SetFile(name.toStdString());
    Pages.ShowBusy(true);
    // Reading without an error is not enough: a load that yields no section counts as failed.
    const bool ok = Project.LoadAll(&Pages) && Project.SectionsLoaded() > 0;
    // Comes before every return below, so the busy display is taken down after an abandoned or
    // failed load too.
    Pages.ShowBusy(false);
    // Abandoned for a signal: the program is about to end, no message.
    if (Project.Abandoned())
        return false;
    Pages.SelectPage(TPages::pgEdit);
    Sheets.TabLeiste->SelectTab(0);
    if (!ok) {
        // Readable a moment ago and not now: the half-read project must not pass for the file.
        ShowError(TFileText::tr("Fehler beim Öffnen der Datei \"%1\": %2").arg(name, TFileText::tr("nicht lesbar")));
        // Without a file name, a later save opens the save dialog instead of writing the half-read
        // project over the file.
        Project.SetFile("");
        Project.ClearModified();
        SetTitle(false);
        return false;
    }
    if (const int damaged = Project.DamagedLines())
        Pages.ShowStatusNote(TFileText::tr("»%1« geladen, %2 beschädigte Zeilen übersprungen").arg(ProjectName()).arg(damaged));
    // What was just read is what the file holds.
    Project.ClearModified();
    SetTitle(true);
    return ok;
}

void TFileHandling::SaveProjectAs()
{
    // A save as asked for directly has nothing to follow it. SaveThen sets its own action after
    // this call.
    AfterSaveAs = nullptr;
    SaveDialog->open();
}

bool TFileHandling::SaveTo(const QString& name)
{
    Project.SetFile(name.toStdString());
    const bool ok = Project.SaveAll();
    // After a failed save the project stays modified, so the title keeps its mark and the next new
    // or open asks again.
    if (ok)
        Project.ClearModified();
    SetTitle(true);
    if (!ok)
        ShowError(Tr(SaveError));
    return ok;
}

void TFileHandling::SaveProject()
{
    if (Project.FileName().empty()) {
        SaveProjectAs();
        return;
    }
    SaveTo(QString::fromStdString(Project.FileName()));
    Pages.HideEditor();
}

void TFileHandling::SetTitle(bool withName)
{
    // Remembered for the calls that have no choice of their own, from the modified hook and the
    // language change.
    TitleWithName = withName;
    // On this desktop the window title is also what the task bar shows. A changed project
    // always shows its name, with the mark of unsaved changes.
    const bool modified = Project.Modified();
    // For a file "bench.qndr": with the name and unchanged it is "bench - Quendar", changed
    // "bench* - Quendar". A new project shows "Quendar", and once changed "Unbenannt* - Quendar"
    // in German, even though withName is false.
    if (!withName && !modified) {
        Window.setWindowTitle(WindowTitle);
        return;
    }
    Window.setWindowTitle(ProjectName() + (modified ? "*" : "") + " - " + WindowTitle);
}
