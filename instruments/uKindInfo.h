#pragma once
// What the kind registry (uInstruments) holds of one instrument kind, and the lookup of a
// class's row. Kept apart from the registry, which includes every kind, so that the kinds'
// common base can read its own row without depending on all the others.

#include <cstdint>
#include <functional>
#include <typeinfo>

class IInstrumentHost;
class TFileSections;
class TListingBuilder;
class TQDElement;

// The add-instrument menus of the edit page, in ribbon order.
enum TMenuGroup : uint8_t { mgAnalogDigital, mgCharts, mgText, mgSwitches, mgOptical, mgExtended };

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
    // ElemCreate: a new instrument on a sheet (unplaced without one).
    TQDElement* (*Create)(IInstrumentHost* host);
    void (*DeclareFileSection)(TFileSections& sections, const std::function<IInstrumentHost*()>& where);
    // The kind's property page, into the builder of the editor that shows it.
    void (*BuildListing)(TListingBuilder&);
};

// The row of a class, or null (defined with the rows, in uInstruments.cpp).
const TKindInfo* FindKind(const std::type_info& type);
