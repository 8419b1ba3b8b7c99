/*
 * Two panel rows edit a bound colour and a bound TFont. Loading fills the edits and the swatch and
 * keeps a copy in DialogColor or DialogFont. A finished edit or an answered dialog updates that
 * copy, then hands the value to Put and calls EditDone. Since the font is written as a whole, its
 * copy carries along the parts that an edit does not touch.
 */
#include "propedit/uEEStyleRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include "base/uShape.h"
#include "expr/uValueText.h"
#include "propedit/uEEDialogs.h"
#include "propedit/uEENumberRows.h"
#include "propedit/uListingBuilder.h"

namespace {
constexpr uint32_t SwatchPen = 0xB3ADAB;
constexpr uint32_t SwatchUnloaded = 0x4080FF;
} // namespace

TEEEFarbe::TEEEFarbe(TBinding<uint32_t> color) : Color(std::move(color))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 90);
    Swatch = new TShape(this);
    Swatch->setGeometry(235, 8, 92, 26);
    Swatch->SetPenColor(SwatchPen);
    Swatch->SetBrushColor(SwatchUnloaded);
    Arrow = MakeArrowButton();
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEFarbe::EditingDone);
    connect(Swatch, &TShape::Clicked, this, &TEEEFarbe::RunDialog);
    connect(Arrow, &QToolButton::clicked, this, &TEEEFarbe::RunDialog);
}

TEEEFarbe* TEEEFarbe::Add(TListingBuilder& b, const QString& caption, TBinding<uint32_t> color)
{
    // Take may hand out a row from an earlier build, so the caption is set here and not in the
    // constructor.
    TEEEFarbe* row = Take<TEEEFarbe>(b, std::move(color));
    row->Caption->setText(Cut(caption, 32));
    return row;
}

void TEEEFarbe::LoadFrom(QObject* object)
{
    const uint32_t c = Color.Read(object);
    ShowText(Edit, QString::fromStdString(IntToHexText(c)));
    Swatch->SetBrushColor(c);
    DialogColor = c;
}

// Shared last step of typed and picked colours. It leaves the text in Edit alone, so RunDialog
// shows the new text before calling it.
void TEEEFarbe::Write(uint32_t color)
{
    Swatch->SetBrushColor(color);
    DialogColor = color;
    Put(Color, color);
    EditDone();
}

// Text that does not parse writes nothing: the swatch, DialogColor and the bound value keep the
// last good colour.
void TEEEFarbe::EditingDone()
{
    Edit->setModified(false);
    bool ok = false;
    const int32_t c = StrToIntTry(Edit->text().toStdString(), ok);
    // The cast keeps the bits: a result of -1 is written as 0xFFFFFFFF.
    if (ok)
        Write(static_cast<uint32_t>(c));
}

void TEEEFarbe::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

void TEEEFarbe::RunDialog()
{
    // The QPointer turns null when the object is destroyed, so the callback can detect that
    // without touching the object.
    QPointer<QObject> target = Target();
    TEEDialogs::Seam().PickColor(Edit, DialogColor, [this, target](uint32_t c) {
        // The panel may show another object by the time the user confirms.
        if (!target || target != Target())
            return;
        ShowText(Edit, QString::fromStdString(IntToHexText(c)));
        Write(c);
    });
}

// ---- font ----

TEEEFont::TEEEFont(TBinding<TFont> font) : Font(std::move(font))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    NameEdit = MakeEdit(140, 90);
    SizeEdit = MakeEdit(235, 35);
    Swatch = new TShape(this);
    Swatch->setGeometry(275, 8, 52, 26);
    Swatch->SetPenColor(SwatchPen);
    Swatch->SetBrushColor(SwatchUnloaded);
    Arrow = MakeArrowButton();
    // Each connection captures its own edit and clears only that one's mark; EditingDone then
    // reads both fields.
    for (QLineEdit* edit : {NameEdit, SizeEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            edit->setModified(false);
            EditingDone();
        });
    connect(Arrow, &QToolButton::clicked, this, &TEEEFont::RunFontDialog);
    connect(Swatch, &TShape::Clicked, this, &TEEEFont::RunColorDialog);
}

TEEEFont* TEEEFont::Add(TListingBuilder& b, const QString& caption, TBinding<TFont> font)
{
    TEEEFont* row = Take<TEEEFont>(b, std::move(font));
    row->Caption->setText(Cut(caption, 32));
    return row;
}

// Only the swatch maps the default to black. DialogFont keeps 0x20000000, so editing the name or
// size writes that value back unchanged.
void TEEEFont::ShowSwatch(uint32_t color) { Swatch->SetBrushColor(color == DefaultColor ? 0 : color); }

void TEEEFont::LoadFrom(QObject* object)
{
    const TFont f = Font.Read(object);
    ShowText(NameEdit, QString::fromStdString(f.Name));
    ShowText(SizeEdit, TEENumber<int32_t>::Text(f.Size));
    ShowSwatch(f.Color);
    DialogFont = f;
}

// Starts from DialogFont so that the colour survives. If the size text is rejected while the size
// is 10, the field shows 10 again and the name is still written.
void TEEEFont::EditingDone()
{
    TFont f = DialogFont;
    f.Name = NameEdit->text().toStdString();
    bool ok = false;
    const int32_t size = StrToIntCheck(SizeEdit->text().toStdString(), ok);
    if (ok)
        f.Size = size;
    else
        ShowText(SizeEdit, TEENumber<int32_t>::Text(f.Size));
    DialogFont = f;
    Put(Font, f);
    EditDone();
}

void TEEEFont::CommitPending()
{
    // One EditingDone call writes both fields, so both marks are cleared before it.
    if (NameEdit->isModified() || SizeEdit->isModified()) {
        NameEdit->setModified(false);
        SizeEdit->setModified(false);
        EditingDone();
    }
}

void TEEEFont::RunFontDialog()
{
    QPointer<QObject> target = Target();
    TEEDialogs::Seam().PickFont(NameEdit, DialogFont, [this, target](const TFont& chosen) {
        if (!target || target != Target())
            return;
        TFont f = chosen;
        // A chosen font without a name is shown and stored as "default".
        if (f.Name.empty())
            f.Name = "default";
        ShowSwatch(f.Color);
        ShowText(NameEdit, QString::fromStdString(f.Name));
        ShowText(SizeEdit, TEENumber<int32_t>::Text(f.Size));
        DialogFont = f;
        Put(Font, f);
        EditDone();
    });
}

void TEEEFont::RunColorDialog()
{
    QPointer<QObject> target = Target();
    // The default value is replaced by black only as the dialog's starting colour; DialogFont
    // changes only in the callback.
    const uint32_t start = DialogFont.Color == DefaultColor ? 0 : DialogFont.Color;
    TEEDialogs::Seam().PickColor(NameEdit, start, [this, target](uint32_t c) {
        if (!target || target != Target())
            return;
        ShowSwatch(c);
        DialogFont.Color = c;
        Put(Font, DialogFont);
        EditDone();
    });
}
