/*
 * These rows bind a string to a line edit, some with a check box for a bool, and four of them are
 * fixed input and output variants with a sign and a row colour. LoadFrom fills the widgets; a
 * finished edit runs EditingDone, which passes the text to Put and then calls EditDone.
 * CommitPending takes the same path for text still marked as modified. The text is not checked
 * here, so an empty one is passed on too.
 */
#include "propedit/uEETextRows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "propedit/uListingBuilder.h"

namespace {
constexpr uint32_t InputRowColor = 0xFEEDDC;
constexpr uint32_t OutputRowColor = 0xDCFEDF;
} // namespace

TEEEZeichenfeld::TEEEZeichenfeld(TBinding<std::string> text) : Text(std::move(text))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 220);
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEZeichenfeld::EditingDone);
}

TEEEZeichenfeld* TEEEZeichenfeld::Add(TListingBuilder& b, const QString& caption, TBinding<std::string> text)
{
    TEEEZeichenfeld* row = Take<TEEEZeichenfeld>(b, std::move(text));
    row->Caption->setText(caption);
    return row;
}

void TEEEZeichenfeld::LoadFrom(QObject* object) { ShowText(Edit, QString::fromStdString(Text.Read(object))); }

void TEEEZeichenfeld::EditingDone()
{
    // The mark is cleared before the write, so a later CommitPending does not write the same text
    // again.
    Edit->setModified(false);
    Put(Text, Edit->text().toStdString());
    EditDone();
}

void TEEEZeichenfeld::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl(TBinding<std::string> text, TBinding<bool> flag)
    : Text(std::move(text)), Flag(std::move(flag))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 150);
    Check = new QCheckBox(this);
    Check->setGeometry(300, 9, 60, 20);
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEZeichenUAuswahl::EditingDone);
    // clicked is emitted for user actions but not for setChecked, so LoadFrom can set the box
    // without writing the flag back.
    connect(Check, &QCheckBox::clicked, this, [this](bool on) {
        Put(Flag, on);
        EditDone();
    });
}

void TEEEZeichenUAuswahl::SetCaptions(const QString& caption, const QString& checkCaption)
{
    Caption->setText(caption);
    Check->setText(checkCaption);
    // Comes after setText because the box is fitted to its new caption.
    FitCheck(Check);
}

TEEEZeichenUAuswahl* TEEEZeichenUAuswahl::Add(TListingBuilder& b, const QString& caption, const QString& checkCaption,
                                              TBinding<std::string> text, TBinding<bool> flag)
{
    TEEEZeichenUAuswahl* row = Take<TEEEZeichenUAuswahl>(b, std::move(text), std::move(flag));
    row->SetCaptions(caption, checkCaption);
    return row;
}

void TEEEZeichenUAuswahl::LoadFrom(QObject* object)
{
    ShowText(Edit, QString::fromStdString(Text.Read(object)));
    Check->setChecked(Flag.Read(object));
}

// Writes the text alone; the flag has its own write in the click handler.
void TEEEZeichenUAuswahl::EditingDone()
{
    Edit->setModified(false);
    Put(Text, Edit->text().toStdString());
    EditDone();
}

// Only the text can be pending, as a click on the check box is written at once.
void TEEEZeichenUAuswahl::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl(TBinding<std::string> text, TBinding<bool> flag)
    : TEEEZeichenUAuswahl(std::move(text), std::move(flag))
{
    // The label ends at 126 + 13 = 139, just before the edit at 140, and the right alignment keeps
    // the sign beside it.
    Sign = MakeLabel(126, 10, 13, 20);
    Sign->setText(QStringLiteral("="));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRowColor(InputRowColor);
}

TEEEEingangUAuswahl* TEEEEingangUAuswahl::Add(TListingBuilder& b, TBinding<std::string> text, TBinding<bool> flag)
{
    TEEEEingangUAuswahl* row = Take<TEEEEingangUAuswahl>(b, std::move(text), std::move(flag));
    // The texts are translated on each Add, so a rebuild after a language change gives a reused
    // row its new captions.
    row->SetCaptions(QCoreApplication::translate("upropertyeditor", "Eingang"),
                     QCoreApplication::translate("upropertyeditor", "Zeigen"));
    // A new row has this colour from its constructor; on a rebuild this sets it again on the row
    // handed out.
    row->SetRowColor(InputRowColor);
    return row;
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl(TBinding<std::string> text, TBinding<bool> flag)
    : TEEEZeichenUAuswahl(std::move(text), std::move(flag))
{
    // Wider than the input row's label to hold two characters, but with the same right end: 114 +
    // 25 = 139.
    Sign = MakeLabel(114, 10, 25, 20);
    Sign->setText(QStringLiteral("=>"));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRowColor(OutputRowColor);
}

TEEEAusgangUAuswahl* TEEEAusgangUAuswahl::Add(TListingBuilder& b, TBinding<std::string> text, TBinding<bool> flag)
{
    TEEEAusgangUAuswahl* row = Take<TEEEAusgangUAuswahl>(b, std::move(text), std::move(flag));
    row->SetCaptions(QCoreApplication::translate("upropertyeditor", "Ausgang"),
                     QCoreApplication::translate("upropertyeditor", "Zeigen"));
    row->SetRowColor(OutputRowColor);
    return row;
}

// Also runs as the base part of TEEEAusgang, which then replaces the sign and the colour set here.
TEEEEingang::TEEEEingang(TBinding<std::string> text) : Text(std::move(text))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Sign = MakeLabel(126, 10, 13, 20);
    Sign->setText(QStringLiteral("="));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit = MakeEdit(140, 220);
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEEingang::EditingDone);
    SetRowColor(InputRowColor);
}

TEEEEingang* TEEEEingang::Add(TListingBuilder& b, TBinding<std::string> text)
{
    TEEEEingang* row = Take<TEEEEingang>(b, std::move(text));
    row->Caption->setText(QCoreApplication::translate("upropertyeditor", "Eingang"));
    row->SetRowColor(InputRowColor);
    return row;
}

void TEEEEingang::LoadFrom(QObject* object) { ShowText(Edit, QString::fromStdString(Text.Read(object))); }

void TEEEEingang::EditingDone()
{
    Edit->setModified(false);
    Put(Text, Edit->text().toStdString());
    EditDone();
}

void TEEEEingang::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

// The base constructor has already made the widgets and connected the edit, so loading, writing
// and committing are inherited and only the looks change here.
TEEEAusgang::TEEEAusgang(TBinding<std::string> text) : TEEEEingang(std::move(text))
{
    // Moves the left edge from 126 to 114 and keeps the right end at 139.
    Sign->setGeometry(114, 10, 25, 20);
    Sign->setText(QStringLiteral("=>"));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRowColor(OutputRowColor);
}

TEEEAusgang* TEEEAusgang::Add(TListingBuilder& b, TBinding<std::string> text)
{
    TEEEAusgang* row = Take<TEEEAusgang>(b, std::move(text));
    row->Caption->setText(QCoreApplication::translate("upropertyeditor", "Ausgang"));
    row->SetRowColor(OutputRowColor);
    return row;
}
