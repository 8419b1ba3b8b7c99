/*
 * Edits numbers in three layouts: one field, a labelled pair and two captioned fields. The classes
 * here place the controls and decide when to apply; the header's templates convert the text and
 * write it. Both editingFinished and CommitPending clear the modified mark before calling Apply,
 * so text already applied is no longer pending. Single fields and doubles call EditDone inside
 * Apply, while for pairs it is called here, after Apply.
 */
#include "propedit/uEENumberRows.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <string>

#include "expr/uValueText.h"

// ---- numbers ----

QString TEENumber<int32_t>::Text(int32_t v) { return QString::number(v); }

bool TEENumber<int32_t>::Read(const QLineEdit* edit, int32_t& value)
{
    bool ok = false;
    const int32_t v = StrToIntCheck(edit->text().toStdString(), ok);
    if (ok)
        value = v;
    return ok;
}

QString TEENumber<double>::Text(double v)
{
    bool ok = false;
    std::string text = FloatToTextCheck(v, ok);
    // A number the conversion refuses is shown as an empty field.
    return ok ? QString::fromStdString(text) : QString();
}

bool TEENumber<double>::Read(const QLineEdit* edit, double& value)
{
    bool ok = false;
    const double v = StrToFloatCheck(edit->text().toStdString(), ok);
    // Too large for a double: no setting could be saved and read back with it.
    ok = ok && std::isfinite(v);
    // A text that fails either test leaves the caller's value untouched.
    if (ok)
        value = v;
    return ok;
}

// ---- single number fields ----

TEEEEinfachFeld::TEEEEinfachFeld()
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 90);
    connect(Edit, &QLineEdit::editingFinished, this, [this] {
        // The mark goes even when the text does not convert: it stays in the field, but
        // CommitPending will not try it again.
        Edit->setModified(false);
        Apply();
    });
}

void TEEEEinfachFeld::CommitPending()
{
    if (Edit->isModified()) {
        Edit->setModified(false);
        Apply();
    }
}

// ---- pairs ----

TEEEPaarFeld::TEEEPaarFeld()
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    // The second label and edit repeat the first 115 pixels further right (145 to 260, 195 to
    // 310), and the last edit ends at 360 of the row's 380 pixels.
    Label1 = MakeLabel(145, 10, 50, 20);
    Edit1 = MakeEdit(195, 50);
    Label2 = MakeLabel(260, 10, 50, 20);
    Edit2 = MakeEdit(310, 50);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        Edit1->setModified(false);
        Apply(1);
        EditDone();
    });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] {
        Edit2->setModified(false);
        Apply(2);
        EditDone();
    });
}

void TEEEPaarFeld::SetCaptions(const QString& caption, const QString& label1, const QString& label2)
{
    Caption->setText(Cut(caption, 32));
    Label1->setText(Cut(label1, 10));
    Label2->setText(Cut(label2, 10));
}

void TEEEPaarFeld::CommitPending()
{
    bool applied = false;
    if (Edit1->isModified()) {
        Edit1->setModified(false);
        Apply(1);
        applied = true;
    }
    if (Edit2->isModified()) {
        Edit2->setModified(false);
        Apply(2);
        applied = true;
    }
    if (applied)
        EditDone();
}

// ---- doubles ----

TEEEDoppelFeld::TEEEDoppelFeld()
{
    Caption1 = MakeLabel(10, 10, CaptionWidth, 20);
    Edit1 = MakeEdit(140, 50);
    Caption2 = MakeLabel(200, 10, 110, 20);
    Edit2 = MakeEdit(310, 50);
    // Each edit clears its own mark, but Apply takes no field number: it converts and writes both
    // fields, whichever finished.
    for (QLineEdit* edit : {Edit1, Edit2})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            edit->setModified(false);
            Apply();
        });
}

void TEEEDoppelFeld::SetCaptions(const QString& caption1, const QString& caption2)
{
    Caption1->setText(Cut(caption1, 32));
    Caption2->setText(Cut(caption2, 32));
}

void TEEEDoppelFeld::CommitPending()
{
    // One modified field is enough, and a single Apply covers both, so both marks are cleared
    // first.
    if (Edit1->isModified() || Edit2->isModified()) {
        Edit1->setModified(false);
        Edit2->setModified(false);
        Apply();
    }
}
