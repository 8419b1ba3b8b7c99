#pragma once
// The kind registry: one row per instrument kind, in the fixed class order. It drives the
// start-up registration of every kind (file section and property page), the rebuild of the
// pages after a language change and the add-instrument menus of the edit page.

#include <QString>
#include <cstdint>
#include <typeinfo>
#include <vector>

class TQDElement;

// The add-instrument menus of the edit page, in ribbon order.
enum TMenuGroup : uint8_t { mgAnalogDigital, mgCharts, mgText, mgSwitches, mgOptical, mgExtended };

struct TMenuGroupInfo {
    TMenuGroup Group;
    // The ribbon button's component name ("ButtonInstAD").
    const char* ObjectName;
    // Its caption, a source text of the context "ulangstrings".
    const char* Caption;
};
// The six menus in ribbon order.
const std::vector<TMenuGroupInfo>& MenuGroups();

struct TKindInfo {
    const std::type_info* Type;
    const char* ClassName;
    int32_t KindCode;
    const char* KindName;
    TMenuGroup Group;
    // Place of the menu item among all add-instrument items (numeric display 1 ... file
    // recorder 14): the menus list their kinds in this order.
    int MenuPlace;
    // The menu item's caption, a source text of the context "uinstruments".
    const char* Caption;
    // ElemCreate: a new instrument on the current sheet.
    TQDElement* (*Create)();
    void (*DeclareFileSection)();
    void (*BuildListing)();
};

// Every kind in class order.
const std::vector<TKindInfo>& InstrumentKinds();
// The row of a class, or null.
const TKindInfo* FindKind(const std::type_info& type);
// The kinds of one menu in menu order.
std::vector<const TKindInfo*> KindsOfMenu(TMenuGroup group);
// Captions in the current language.
QString KindCaption(const TKindInfo& kind);
QString MenuCaption(const TMenuGroupInfo& group);

// Builds every kind's property page, then declares their project-file sections, both in class
// order. Needs the property editor (InitPropertyEditor) first.
void InitInstruments();
// Rebuilds the pages' captions after a language change; rows keep their callbacks.
void RebuildInstrumentListings();
