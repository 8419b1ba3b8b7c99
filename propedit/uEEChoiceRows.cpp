/*
 * Turns a user's choice, a ticked box or a picked list item, into a write on the shown object. Add
 * gets the row from the builder and sets its texts, LoadFrom copies the object's value into the
 * control, and a user's change goes through Put and then EditDone, which may reload the page.
 * Setting a control from code must not count as a user's change: the check box ensures this by the
 * signal it listens to, the list by the Filling flag.
 */
#include "propedit/uEEChoiceRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "propedit/uListingBuilder.h"

TEEEAuswahlFeld::TEEEAuswahlFeld(TBinding<bool> flag) : Flag(std::move(flag))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Check = new QCheckBox(this);
    Check->setGeometry(145, 9, 60, 20);
    // setChecked does not emit clicked, so LoadFrom writes nothing back to the object.
    connect(Check, &QCheckBox::clicked, this, &TEEEAuswahlFeld::Apply);
}

TEEEAuswahlFeld* TEEEAuswahlFeld::Add(TListingBuilder& b, const QString& caption, const QString& checkCaption,
                                      TBinding<bool> flag)
{
    TEEEAuswahlFeld* row = Take<TEEEAuswahlFeld>(b, std::move(flag));
    row->Caption->setText(caption);
    row->Check->setText(checkCaption);
    row->FitCheck(row->Check);
    return row;
}

void TEEEAuswahlFeld::LoadFrom(QObject* object) { Check->setChecked(Flag.Read(object)); }

void TEEEAuswahlFeld::Apply()
{
    Put(Flag, Check->isChecked());
    EditDone();
}

TEEEAuswahlbox::TEEEAuswahlbox(TBinding<int32_t> index) : Index(std::move(index))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Box = new QComboBox(this);
    Box->setGeometry(140, 6, 220, 28);
    Box->setEditable(false);
    connect(Box, &QComboBox::currentIndexChanged, this, &TEEEAuswahlbox::SelectionChanged);
}

TEEEAuswahlbox* TEEEAuswahlbox::Add(TListingBuilder& b, const QString& caption, const QStringList& items,
                                    TBinding<int32_t> index)
{
    TEEEAuswahlbox* row = Take<TEEEAuswahlbox>(b, std::move(index));
    row->Caption->setText(caption);
    row->Filling = true;
    // A rebuilt row keeps its selection by index: with index 2 selected, three new items keep it,
    // two give -1 (nothing selected). A new row starts at -1 and is put back there, as addItems
    // alone would select the first item.
    const int selected = row->Box->currentIndex();
    row->Box->clear();
    row->Box->addItems(items);
    row->Box->setCurrentIndex(selected < row->Box->count() ? selected : -1);
    row->Filling = false;
    return row;
}

void TEEEAuswahlbox::LoadFrom(QObject* object)
{
    Filling = true;
    Box->setCurrentIndex(Index.Read(object));
    Filling = false;
}

void TEEEAuswahlbox::SelectionChanged(int index)
{
    // Clearing, filling and loading the box emit this signal too; without Filling they would write
    // to the object.
    if (Filling || index < 0)
        return;
    Put(Index, index);
    EditDone();
}
