/*
 * Runs the rows that name a file, typed or picked in a dialog. A typed name is written by
 * EditingDone as it stands, while a picked one arrives later in RunDialog's callback and passes
 * through RelativeTo first. Both ways then refresh the problem text and call EditDone. The two row
 * kinds differ in the SaveDialog flag given to the constructor, which selects the dialog's title,
 * filter and mode.
 */
#include "propedit/uEEFileRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "project/uFileHandling.h"
#include "propedit/uEEDialogs.h"
#include "propedit/uListingBuilder.h"

TEEEBildDatei::TEEEBildDatei(TBinding<std::string> text, bool save) : Text(std::move(text)), SaveDialog(save)
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 187);
    Arrow = MakeArrowButton();
    Problem = MakeLabel(140, 27, 187, 13);
    QFont small = Problem->font();
    // A font sized in pixels reports -1 here and keeps its size; one of 10 points becomes 8.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.8);
    Problem->setFont(small);
    Problem->setStyleSheet(QStringLiteral("color: #C00000"));
    Problem->hide();
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEBildDatei::EditingDone);
    connect(Arrow, &QToolButton::clicked, this, &TEEEBildDatei::RunDialog);
}

TEEEBildDatei* TEEEBildDatei::Add(TListingBuilder& b, const QString& caption, TBinding<std::string> text)
{
    TEEEBildDatei* row = Take<TEEEBildDatei>(b, std::move(text), false);
    row->Caption->setText(Cut(caption, 32));
    return row;
}

void TEEEBildDatei::LoadFrom(QObject* object)
{
    FileNameText = Text.Read(object);
    ShowText(Edit, QString::fromStdString(FileNameText));
    ShowProblem(object);
}

void TEEEBildDatei::ShowProblem(QObject* object)
{
    // Without ProblemOf the label stays hidden, as the constructor left it.
    if (!ProblemOf)
        return;
    const QString problem = object ? ProblemOf(object) : QString();
    Problem->setText(problem);
    Problem->setToolTip(problem);
    Edit->setToolTip(problem);
    Problem->setVisible(!problem.isEmpty());
}

void TEEEBildDatei::EditingDone()
{
    // Cleared before the write, so that a later CommitPending does not take the same text for a
    // pending edit.
    Edit->setModified(false);
    Put(Text, Edit->text().toStdString());
    ShowProblem(Target());
    EditDone();
}

void TEEEBildDatei::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

void TEEEBildDatei::RunDialog()
{
    const std::string folder = Folder();
    // Without a project folder the dialog starts in the working directory.
    const QString dir = folder.empty() ? QDir::currentPath() : QString::fromStdString(folder);
    const QString title = SaveDialog ? QCoreApplication::translate("upropertyeditor", "Dateiname")
                                     : QCoreApplication::translate("upropertyeditor", "Bilddatei auswählen");
    const QString filter = SaveDialog
        ? QString()
        : QCoreApplication::translate("upropertyeditor", "Bildformate (*.png *.bmp *.jpg *.jpeg)");
    // The program runs on while the dialog is open, so the object may be deleted or another one
    // shown before the answer comes. QPointer turns null on deletion, and the comparison in the
    // callback drops a choice made for an object no longer shown.
    QPointer<QObject> target = Target();
    TEEDialogs::Seam().PickFile(Edit, title, filter, dir, SaveDialog, [this, target](const QString& chosen) {
        if (!target || target != Target())
            return;
        // The folder is asked for again, since it may have changed while the dialog was open.
        FileNameText = RelativeTo(chosen.toStdString(), Folder());
        ShowText(Edit, QString::fromStdString(FileNameText));
        Put(Text, FileNameText);
        ShowProblem(Target());
        EditDone();
    });
}

TEEEDateiauswahl::TEEEDateiauswahl(TBinding<std::string> text) : TEEEBildDatei(std::move(text), true) {}

TEEEDateiauswahl* TEEEDateiauswahl::Add(TListingBuilder& b, const QString& caption, TBinding<std::string> text)
{
    // Take uses the kind named here for the row's identity, so these rows are counted apart from
    // the picture rows.
    TEEEDateiauswahl* row = Take<TEEEDateiauswahl>(b, std::move(text));
    row->Caption->setText(Cut(caption, 32));
    return row;
}
