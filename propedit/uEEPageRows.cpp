/*
 * Makes the rows that only show something: a bold heading, a thin line and a read-only text. Their
 * constructors take no binding; what they display is set by Add, again on each rebuild, when Take
 * hands back the existing row.
 */
#include "propedit/uEEPageRows.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>

#include "base/uShape.h"
#include "propedit/uListingBuilder.h"

namespace {
constexpr uint32_t LineColor = 0xC0C0C0;
} // namespace

TEEETitel::TEEETitel()
{
    Caption = MakeLabel(10, 10, 200, 20);
    QFont f = Caption->font();
    f.setBold(true);
    Caption->setFont(f);
}

TEEETitel* TEEETitel::Add(TListingBuilder& b, const QString& caption)
{
    TEEETitel* row = Take<TEEETitel>(b);
    row->Caption->setText(Cut(caption, 32));
    return row;
}

// One pixel high instead of the usual 40, so the line takes hardly any room in the stack.
TEEELinie::TEEELinie() : TEEEintrag(1)
{
    auto* line = new TShape(this);
    line->setGeometry(10, 0, 350, 1);
    line->SetPenColor(LineColor);
    line->SetBrushColor(LineColor);
}

TEEELinie* TEEELinie::Add(TListingBuilder& b) { return Take<TEEELinie>(b); }

TEEEBeschreibung::TEEEBeschreibung(int height) : TEEEintrag(height)
{
    Text = new QPlainTextEdit(this);
    Text->setGeometry(6, 10, 360, height);
    Text->setReadOnly(true);
    Text->setFrameShape(QFrame::NoFrame);
    Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read-only text could still be focused and selected; disabling prevents both.
    Text->setEnabled(false);
    Text->setBackgroundVisible(false);
    QPalette pal = Text->palette();
    // Lets the row's own colour show behind the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    Text->setPalette(pal);
}

TEEEBeschreibung* TEEEBeschreibung::Add(TListingBuilder& b, int height, const QString& text)
{
    // The height counts only for a new row; a rebuilt one keeps its old height and gets just the
    // new text.
    TEEEBeschreibung* row = Take<TEEEBeschreibung>(b, height);
    row->Text->setPlainText(text);
    return row;
}
