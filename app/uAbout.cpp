#include "app/uAbout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Über Quendar");
    resize(722, 545);
    setModal(true);
    auto* title = new QLabel("Quendar - Vorversion", this);
    QFont f = title->font();
    f.setPointSize(18);
    f.setBold(true);
    title->setFont(f);
    title->setGeometry(24, 24, 674, 40);
    Text = new QPlainTextEdit(this);
    Text->setReadOnly(true);
    Text->setGeometry(24, 80, 674, 400);
    auto* close = new QPushButton("Schließen", this);
    close->setGeometry(598, 496, 100, 30);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    UpdateVersionText();
}

void TFormAbout::UpdateVersionText()
{
    Text->setPlainText(QString("Version: ") + "V0.50" + " (Linux32)\n" + "Datum: " + "02.07.2016");
}
