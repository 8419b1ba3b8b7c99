/*
 * One static table drives whatever must treat all instrument kinds alike: property pages,
 * project-file sections, menus and the lookup of a class's row. Kind fills a row from the class's
 * own static functions, so in this code a new kind needs just its include and its row. The tables
 * are built on first use and not changed afterwards, so pointers into them stay valid while the
 * program runs. Captions are stored as source texts and translated each time they are asked for.
 */
#include "instruments/uInstruments.h"

#include <QCoreApplication>
#include <algorithm>

#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBarGraph.h"
#include "instruments/uQDButton.h"
#include "instruments/uQDFileRec.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uQDPicture.h"
#include "instruments/uQDRemoteLabel.h"
#include "instruments/uQDStringSend.h"
#include "instruments/uQDSwitch.h"
#include "instruments/uQDTimeChart.h"
#include "instruments/uQDXYChart.h"
#include "instruments/uQDled.h"

namespace {

// T must have static ElemCreate, DeclareFileSection and BuildListing functions; a class without
// one of them fails to compile here. The row keeps the text pointers without copying, so pass
// string literals.
template <class T>
TKindInfo Kind(const char* className, int32_t code, const char* name, TMenuGroup group, int menuPlace,
               const char* caption)
{
    // The values follow the member order of TKindInfo. The lambda captures nothing and so converts
    // to the plain function pointer Create; its cast brings the result of each class's ElemCreate
    // to the common TQDElement*.
    return {&typeid(T), className, code, name, group, menuPlace, caption,
            [](IInstrumentHost* host) { return static_cast<TQDElement*>(T::ElemCreate(host)); }, &T::DeclareFileSection, &T::BuildListing};
}

} // namespace

const std::vector<TMenuGroupInfo>& MenuGroups()
{
    static const std::vector<TMenuGroupInfo> groups = {
        {mgAnalogDigital, "ButtonInstAD", QT_TRANSLATE_NOOP("ulangstrings", "Analog/Digital")},
        {mgCharts, "ButtonInstChart", QT_TRANSLATE_NOOP("ulangstrings", "Diagramme")},
        {mgText, "ButtonInstText", QT_TRANSLATE_NOOP("ulangstrings", "Textinstrumente")},
        {mgSwitches, "ButtonInstSwitches", QT_TRANSLATE_NOOP("ulangstrings", "Schaltinstrumente")},
        {mgOptical, "ButtonInstOpt", QT_TRANSLATE_NOOP("ulangstrings", "Optische Instr.")},
        {mgExtended, "ButtonInstExt", QT_TRANSLATE_NOOP("ulangstrings", "Erweiterte Instr.")},
    };
    return groups;
}

// One row per kind, in the fixed class order. A kind that arrives takes its place below
// (the comment at that place holds its row); blank lines keep the rows apart, so kinds added
// side by side merge without conflict.
const std::vector<TKindInfo>& InstrumentKinds()
{
    // The row order is not the order of the codes: 7 and 0 stand after 11. Sorting the rows by
    // code would change the order in which pages and file sections are registered.
    static const std::vector<TKindInfo> kinds = {
        Kind<TQDAnalogDisp>("TQDAnalogDisp", 1, "QDAnalogDisp", mgAnalogDigital, 3, QT_TRANSLATE_NOOP("uinstruments", "Analogeanzeige/-schieber")),

        Kind<TQDNumericDisp>("TQDNumericDisp", 2, "QDNumericDisp", mgAnalogDigital, 1,
                             QT_TRANSLATE_NOOP("uinstruments", "Numerische Anzeige")),

        Kind<TQDTimeChart>("TQDTimeChart", 3, "QDTimeChart", mgCharts, 5, QT_TRANSLATE_NOOP("uinstruments", "Zeitdiagramm")),

        Kind<TQDMultiTimeChart>("TQDMultiTimeChart", 4, "QDMultiTimeChart", mgCharts, 6, QT_TRANSLATE_NOOP("uinstruments", "Mehrfachzeitdiagramm")),

        Kind<TQDRemoteLabel>("TQDRemoteLabel", 5, "QDRemoteLabel", mgText, 7,
                             QT_TRANSLATE_NOOP("uinstruments", "Fernanzeige")),

        Kind<TQDStringSend>("TQDStringSend", 6, "QDStringSend", mgText, 8,
                            QT_TRANSLATE_NOOP("uinstruments", "Zeichenausgabe")),

        Kind<TQDButton>("TQDButton", 8, "QDButton", mgSwitches, 9, QT_TRANSLATE_NOOP("uinstruments", "Taster")),

        Kind<TQDled>("TQDled", 9, "QDLed", mgOptical, 11, QT_TRANSLATE_NOOP("uinstruments", "LED-Anzeige")),

        Kind<TQDFileRec>("TQDFileRec", 10, "QDFileRec", mgExtended, 14,
                         QT_TRANSLATE_NOOP("uinstruments", "Dateirekorder")),

        Kind<TQDPicture>("TQDPicture", 11, "QDPicture", mgOptical, 12,
                         QT_TRANSLATE_NOOP("uinstruments", "Bildanzeige")),

        Kind<TQDSwitch>("TQDSwitch", 7, "QDSwitch", mgSwitches, 10, QT_TRANSLATE_NOOP("uinstruments", "Schaltleiste")),

        Kind<TQDInOut>("TQDInOut", 0, "QDInOut", mgExtended, 13, QT_TRANSLATE_NOOP("uinstruments", "E/A-Kanal")),

        Kind<TQDBargraph>("TQDBargraph", 13, "QDBarGraph", mgAnalogDigital, 4, QT_TRANSLATE_NOOP("uinstruments", "Balkenanzeige")),

        Kind<TQDNumericOut>("TQDNumericOut", 14, "QDNumericOut", mgAnalogDigital, 2,
                            QT_TRANSLATE_NOOP("uinstruments", "Numerische Ausgabe")),

        Kind<TQDXYChart>("TQDXYChart", 15, "QDXYChart", mgCharts, 15, QT_TRANSLATE_NOOP("uinstruments", "XY-Diagramm")),
    };
    return kinds;
}

const TKindInfo* FindKind(const std::type_info& type)
{
    // Compares the type_info objects and not their addresses, as one type may have several. The
    // match is exact: a class derived from a listed kind gets null unless it has a row of its own.
    for (const TKindInfo& k : InstrumentKinds())
        if (*k.Type == type)
            return &k;
    return nullptr;
}

std::vector<const TKindInfo*> KindsOfMenu(TMenuGroup group)
{
    std::vector<const TKindInfo*> kinds;
    for (const TKindInfo& k : InstrumentKinds())
        if (k.Group == group)
            kinds.push_back(&k);
    // Rows arrive in class order, for mgAnalogDigital with the places 3, 1, 4, 2, and leave as 1,
    // 2, 3, 4. std::sort does not keep equal elements in order, so places within a menu must
    // differ.
    std::sort(kinds.begin(), kinds.end(), [](const TKindInfo* a, const TKindInfo* b) { return a->MenuPlace < b->MenuPlace; });
    return kinds;
}

QString KindCaption(const TKindInfo& kind) { return QCoreApplication::translate("uinstruments", kind.Caption); }

QString MenuCaption(const TMenuGroupInfo& group) { return QCoreApplication::translate("ulangstrings", group.Caption); }

void InitInstruments(TPropertyEditor& editor)
{
    for (const TKindInfo& k : InstrumentKinds())
        editor.DefinePage(*k.Type, k.BuildListing);
}

void DeclareInstrumentSections(TFileSections& sections, const std::function<IInstrumentHost*()>& where)
{
    // where is handed on without being called, so no host needs to exist yet at this point.
    for (const TKindInfo& k : InstrumentKinds())
        k.DeclareFileSection(sections, where);
}
