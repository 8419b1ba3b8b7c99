/*
 * Lays out a modal box with a title, a read-only text and a close button at fixed positions, and
 * keeps all wording in one routine that the constructor and every language change run.
 */
#include "app/uAbout.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent)
{
    resize(722, 545);
    setModal(true);
    Title = new QLabel(this);
    QFont f = Title->font();
    f.setPointSize(18);
    f.setBold(true);
    Title->setFont(f);
    Title->setGeometry(24, 24, 674, 40);
    Text = new QPlainTextEdit(this);
    Text->setReadOnly(true);
    Text->setGeometry(24, 80, 674, 400);
    Close = new QPushButton(this);
    Close->setGeometry(598, 496, 100, 30);
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    Retranslate();
}

void TFormAbout::Retranslate()
{
    setWindowTitle(tr("Über Quendar"));
    Title->setText(tr("Quendar - Vorversion"));
    Close->setText(tr("Schließen"));
    UpdateVersionText();
}

void TFormAbout::UpdateVersionText()
{
    Text->setPlainText(tr("Version: ") + "V0.50" + " (Linux32)\n" + tr("Datum: ") + "02.07.2016");
}

void TFormAbout::changeEvent(QEvent* event)
{
    // Sent when the application's translators change. The event still goes on to QDialog, so the
    // base class can react too.
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QDialog::changeEvent(event);
}
