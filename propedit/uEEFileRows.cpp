#include "propedit/uEEFileRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "project/uProject.h"
#include "propedit/uEEDialogs.h"

TEEEBildDatei::TEEEBildDatei(TBinding<std::string> text, bool save) : Text(std::move(text)), SaveDialog(save)
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 187);
    Arrow = MakeArrowButton();
    Problem = MakeLabel(140, 27, 187, 13);
    QFont small = Problem->font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.8);
    Problem->setFont(small);
    Problem->setStyleSheet(QStringLiteral("color: #C00000"));
    Problem->hide();
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEBildDatei::EditingDone);
    connect(Arrow, &QToolButton::clicked, this, &TEEEBildDatei::RunDialog);
}

TEEEBildDatei* TEEEBildDatei::Add(const QString& caption, TBinding<std::string> text)
{
    TEEEBildDatei* row = Take<TEEEBildDatei>(std::move(text), false);
    if (row)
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
    Edit->setModified(false);
    Text.Write(Target(), Edit->text().toStdString());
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
    const std::string folder = PanelProject ? PanelProject->FileDir() : std::string();
    const QString dir = folder.empty() ? QDir::currentPath() : QString::fromStdString(folder);
    const QString title = SaveDialog ? QCoreApplication::translate("upropertyeditor", "Dateiname")
                                     : QCoreApplication::translate("upropertyeditor", "Bilddatei auswählen");
    const QString filter = SaveDialog
        ? QString()
        : QCoreApplication::translate("upropertyeditor", "Bildformate (*.png *.bmp *.jpg *.jpeg)");
    QPointer<QObject> target = Target();
    TEEDialogs::PickFile(Edit, title, filter, dir, SaveDialog, [this, target](const QString& chosen) {
        if (!target || target != Target())
            return;
        FileNameText = RelativeTo(chosen.toStdString(), PanelProject ? PanelProject->FileDir() : std::string());
        ShowText(Edit, QString::fromStdString(FileNameText));
        Text.Write(Target(), FileNameText);
        ShowProblem(Target());
        EditDone();
    });
}

TEEEDateiauswahl::TEEEDateiauswahl(TBinding<std::string> text) : TEEEBildDatei(std::move(text), true) {}

TEEEDateiauswahl* TEEEDateiauswahl::Add(const QString& caption, TBinding<std::string> text)
{
    TEEEDateiauswahl* row = Take<TEEEDateiauswahl>(std::move(text));
    if (row)
        row->Caption->setText(Cut(caption, 32));
    return row;
}
