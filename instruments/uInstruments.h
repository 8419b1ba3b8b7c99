#pragma once
// The kind registry: one row per instrument kind, in the fixed class order. It drives the
// start-up registration of every kind (file section and property page) and the add-instrument
// menus of the edit page.

#include <QString>
#include <functional>
#include <vector>

#include "instruments/uKindInfo.h"

class TPropertyEditor;

struct TMenuGroupInfo {
    TMenuGroup Group;
    // The ribbon button's component name ("ButtonInstAD").
    const char* ObjectName;
    // Its caption, a source text of the context "ulangstrings".
    const char* Caption;
};
// The six menus in ribbon order.
const std::vector<TMenuGroupInfo>& MenuGroups();

// Every kind in class order.
const std::vector<TKindInfo>& InstrumentKinds();
// The kinds of one menu in menu order.
std::vector<const TKindInfo*> KindsOfMenu(TMenuGroup group);
// Captions in the current language.
QString KindCaption(const TKindInfo& kind);
QString MenuCaption(const TMenuGroupInfo& group);

// Defines every kind's property page in editor (each is built on its first show).
void InitInstruments(TPropertyEditor& editor);
// Declares every kind's project-file section in sections, in class order; instruments read
// from a file go to where() (the visible sheet of the book that reads them).
void DeclareInstrumentSections(TFileSections& sections, const std::function<IInstrumentHost*()>& where);
