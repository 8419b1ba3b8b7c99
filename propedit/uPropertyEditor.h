#pragma once
// The property panel as the program sees it: set up, shown for an object (TEEListing::
// ShowListing), refreshed and hidden. This header also brings every row family and the
// listings, for a unit that builds pages; a unit that needs less includes the one it needs.

#include <QLabel>
#include <QLineEdit>

#include "propedit/uEEBinding.h"
#include "propedit/uEEChoiceRows.h"
#include "propedit/uEEDialogs.h"
#include "propedit/uEEEintrag.h"
#include "propedit/uEEFileRows.h"
#include "propedit/uEEListing.h"
#include "propedit/uEENumberRows.h"
#include "propedit/uEEPageRows.h"
#include "propedit/uEEStyleRows.h"
#include "propedit/uEETextRows.h"
#include "propedit/uPropertyForm.h"

class QWidget;

// The facade through which the program shows, hides and refreshes the panel.
class TPropertyEditor {
public:
    // Puts the property form into the window's panel (400 pixels wide, placed by geometry in
    // its parent) and empties the listing registry. Listings built before are dropped.
    static void EEInit(QWidget* panel);
    // Finishes a half-typed edit (it is written) and hides the panel.
    static void HideEditor();
    // Loads every row of the shown listing again from the edited object.
    static void RefreshEditor();
    // Stacks the visible rows of the current listing without gaps.
    static void ArrangeCurrent();
    static bool PanelVisible();

    static constexpr int PanelWidth = TPropertyForm::PanelWidth;
};
