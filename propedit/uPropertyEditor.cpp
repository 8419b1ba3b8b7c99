#include "propedit/uPropertyEditor.h"

void TPropertyEditor::EEInit(QWidget* panel)
{
    TEEListing::DropAll();
    CurrentObject = nullptr;
    delete PropertyForm.data();
    PropertyForm = panel ? new TPropertyForm(panel) : nullptr;
    // The rows never show stale values: a move or resize of the edited object that the panel
    // did not make itself (arrow keys, dragging, anything else) reloads them at once.
    if (PropertyForm)
        QObject::connect(PropertyForm, &TPropertyForm::ObjectMoved, PropertyForm, [](QObject* object) {
            if (!PanelWriting() && object == CurrentObject.data())
                RefreshEditor();
        });
}

bool TPropertyEditor::PanelVisible() { return PropertyForm && !PropertyForm->Panel()->isHidden(); }

void TPropertyEditor::HideEditor()
{
    if (!PanelVisible())
        return;
    // A value typed but not confirmed is written before the panel goes, as leaving the field
    // would have done.
    if (CurrentListing)
        for (TEEEintrag* row : CurrentListing->Entries)
            row->CommitPending();
    PropertyForm->Panel()->hide();
}

void TPropertyEditor::RefreshEditor() { TEEListing::ReloadShown(); }

void TPropertyEditor::ArrangeCurrent() { TEEListing::Arrange(CurrentListing); }
