#include "app/uFileHandlingUi.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include "app/uMain.h"
#include "ports/uPorts.h"
#include "project/uFileLoader.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uTabLeiste.h"

const char* const TFileHandling::OpenError = "Fehler beim Öffnen der Datei.";
const char* const TFileHandling::SaveError = "Fehler beim Speichern: Datei kann nicht geöffnet werden.";

namespace {
const char* const WindowTitle = "Quendar";
}

TFileHandling::TFileHandling(TMainForm& form) : Form(form)
{
    OpenDialog = std::make_unique<QFileDialog>(&Form, "Öffnen", QDir::currentPath(), "Quendar Projekt (*.qndr)");
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    QObject::connect(OpenDialog.get(), &QFileDialog::fileSelected, &Form, [this](const QString& name) { LoadProject(name, false); });

    SaveDialog = std::make_unique<QFileDialog>(&Form, "Speichern unter", QDir::currentPath(), "Quendar Projekt (*.qndr)");
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setDefaultSuffix("qndr");
    // No question before overwriting: saving replaces the file safely.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    QObject::connect(SaveDialog.get(), &QFileDialog::fileSelected, &Form, [this](const QString& name) {
        SaveTo(name);
        Form.HideEditor();
    });
    QObject::connect(SaveDialog.get(), &QFileDialog::rejected, &Form, [this] { Form.HideEditor(); });
}

TFileHandling::~TFileHandling() = default;

void TFileHandling::ShowError(const QString& text)
{
    // Shown without blocking: the event loop (and any connection) keeps running.
    auto* box = new QMessageBox(QMessageBox::Critical, text, text, QMessageBox::Ok, &Form);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName("ErrorMessage");
    box->open();
}

void TFileHandling::NewProject()
{
    Form.Disconnect();
    Form.HideEditor();
    TQDPort::FreeAll();
    ResetSheets();
    SetProjectFile("");
    Form.SelectPage(TMainForm::pgEdit);
    SetTitle(false);
}

void TFileHandling::OpenProject()
{
    OpenDialog->open();
}

bool TFileHandling::LoadProject(const QString& name, bool nameInMessage)
{
    NewProject();
    SetProjectFile(name.toStdString());
    Form.ShowBusy(true);
    // A file without a single known section is no project: say so rather than show nothing.
    const bool ok = TFileLoad::LoadAll() && TFileLoad::SectionsLoaded() > 0;
    Form.ShowBusy(false);
    // Abandoned for a signal: the program is about to end, no message.
    if (TFileLoad::Abandoned())
        return false;
    if (!ok)
        ShowError(nameInMessage ? QString(OpenError).chopped(1) + " \"" + name + "\"" : QString(OpenError));
    Form.SelectPage(TMainForm::pgEdit);
    Form.RunSheetHost->TabLeiste->SelectTab(0);
    SetTitle(true);
    return ok;
}

void TFileHandling::SaveProjectAs()
{
    SaveDialog->open();
}

bool TFileHandling::SaveTo(const QString& name)
{
    SetProjectFile(name.toStdString());
    const bool ok = TFileLoad::SaveAll();
    SetTitle(true);
    if (!ok)
        ShowError(SaveError);
    return ok;
}

void TFileHandling::SaveProject()
{
    if (FileName.empty()) {
        SaveProjectAs();
        return;
    }
    SaveTo(QString::fromStdString(FileName));
    Form.HideEditor();
}

void TFileHandling::SetTitle(bool withName)
{
    // On this desktop the window title is also what the task bar shows.
    if (!withName) {
        Form.setWindowTitle(WindowTitle);
        return;
    }
    const QString n = QString::fromStdString(StripExtension(MakeRelative(FileName))).left(32);
    Form.setWindowTitle(n + " - " + WindowTitle);
}
