/*
 * Exercises the instrument kit from two sides: through a probe kind whose whole behaviour comes
 * from one settings table, and through the real kinds in the registry. The probe's table is the
 * shared source for its editor page, its file section and its setter path, so a value can be
 * followed from Put into a field, out to a project file, back into a new element and onto a page
 * row. The fixture registers the page and section before a test body runs, because saving, loading
 * and showing a probe depend on both. The last test leaves the tables aside and deletes displays
 * while a second thread feeds the channel they read.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/uCommandQueue.h"
#include "instruments/uDeleteRule.h"
#include "instruments/uInstruments.h"
#include "instruments/uQDFileRec.h"
#include "instruments/uQDInOut.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uSettingsTable.h"
#include "support/guifixture.h"

namespace {

// A kind made only of what the kit offers: indexed colours up to a count, an enumeration, a
// real pair and a field whose change relabels. It counts what its effects call.
class TKitProbe : public TQDKind<TKitProbe> {
public:
    // The numeric values double as positions in the word list of the mode setting: mdBlink is 2,
    // and the third word there is Blink, which is what the file holds.
    enum TMode : int32_t { mdOff, mdOn, mdBlink };

    TKitProbe() : TQDKind(nullptr, ioNumericInput) { Resize(100, 40); }
    static const TSettingsTable<TKitProbe>& SettingsTable();

    // The first two overrides only count and leave out the base work, while UpdateDisplay counts
    // and then still runs the base version.
    void NameChanged() override { ++Relabels; }
    void PanelResize() override { ++Relayouts; }
    void UpdateDisplay() override
    {
        ++Redraws;
        TQDElement::UpdateDisplay();
    }

    int32_t Count = 2;
    // Ten slots match the upper limit of the count setting, so an index below a clamped Count
    // stays inside the array.
    uint32_t Colors[10] = {};
    int32_t Mode = mdOff;
    double Low = 0, High = 100;
    bool ShowName = false;
    int Relabels = 0, Relayouts = 0, Redraws = 0;
};

const TSettingsTable<TKitProbe>& TKitProbe::SettingsTable()
{
    using T = TKitProbe;
    // Built once, on the first call, and kept until the program ends; later calls hand out the
    // same table, so references to it stay valid.
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDKITPROBE", "test");
        t.Title("Probe");
        t.Line();
        t.Name({"showName", t.Field(&T::ShowName, efRelabel)});
        // The filter runs on the value before it is stored: 40 becomes 10, -3 becomes 0, and 7
        // stays 7.
        t.Feld<int32_t>("Anzahl", {"count", t.Field(&T::Count, efRelayout, std::function<int32_t(const int32_t&)>(
                                                                   [](const int32_t& n) { return std::clamp(n, 0, 10); }))});
        // Each accessor captures i by value because it outlives the loop. Captions count from 1
        // and keys from 0, so "Farbe 1" belongs to color0. The When condition is evaluated against
        // the element at hand: with Count 2 it holds for color0 and color1 and fails from color2
        // on.
        for (int i = 0; i < 10; ++i)
            t.Farbe(TCaption("test", "Farbe %1", i + 1),
                    {"color" + std::to_string(i), t.Access<uint32_t>([i](const T& o) { return o.Colors[i]; },
                                                                     [i](T& o, uint32_t c) { o.Colors[i] = c; }, efRedraw)})
                .When([i](const T& o) { return i < o.Count; });
        t.Auswahlbox("Modus", {"Aus", "Ein", "Blinken"}, {"mode", t.Field(&T::Mode, efRedraw)}, {"Off", "On", "Blink"});
        t.Paar<double>("Bereich", "Min", "Max", {"min", t.Field(&T::Low, efRedraw)}, {"max", t.Field(&T::High, efRedraw)});
        t.Position();
        t.Line();
        // The file order is independent of the page order: showName is declared right after the
        // title and line but stored last. The keys must be spelled as in the entries above; count
        // comes before the colours.
        t.FileOrder({"denom", "position", "count", "color0", "color1", "color2", "color3", "color4", "color5", "color6",
                     "color7", "color8", "color9", "mode", "min", "max", "showName"});
        return t;
    }();
    return table;
}

std::string ReadAll(const std::string& name)
{
    // A file that cannot be opened gives an empty string, so a missing file shows up as a failed
    // search in the caller and not as an error here.
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Kit : public GuiFixture {
protected:
    Kit()
    {
        Editor->DefinePage(typeid(TKitProbe), &TKitProbe::BuildListing);
        // The host is looked up through Book at the time of the call, not captured now, so
        // elements loaded after a sheet reset go to the sheet that is current then.
        TKitProbe::DeclareFileSection(Project.Sections, [this]() -> IInstrumentHost* { return Book->Current; });
    }
    std::string SaveProject()
    {
        const std::string name = Dir.filePath("kit.qndr").toStdString();
        Project.SetFile(name);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(Project.SaveAll());
        return name;
    }
    // Each test gets its own fixture and so its own directory, which is removed with it; project
    // files cannot leak from one test into the next.
    QTemporaryDir Dir;
};

} // namespace

// Instantiates the template's members for the probe, including those no test calls, so a member
// that does not compile for a plain kind breaks the build. It stands outside the unnamed namespace
// because an explicit instantiation must be placed in a namespace enclosing the template.
template class TQDKind<TKitProbe>;

TEST_F(Kit, RegistryHoldsTheKindsInClassOrderAndDrivesTheirIdentity)
{
    // The fixed class order of all kinds; the registry holds those built so far, in this order.
    const std::vector<std::string> classOrder{"QDAnalogDisp", "QDNumericDisp", "QDTimeChart", "QDMultiTimeChart",
                                              "QDRemoteLabel", "QDStringSend", "QDButton", "QDLed", "QDFileRec",
                                              "QDPicture", "QDSwitch", "QDInOut", "QDBarGraph", "QDNumericOut",
                                              "QDXYChart"};
    // Tests for a subsequence: each search starts behind the previous hit. Against A B C, the
    // names A C pass, while C A and A A fail; an empty list passes.
    auto inOrder = [](const std::vector<std::string>& names, const std::vector<std::string>& order) {
        auto at = order.begin();
        for (const std::string& n : names) {
            at = std::find(at, order.end(), n);
            if (at == order.end())
                return false;
            // Stepping past the hit is what makes a repeated name fail.
            ++at;
        }
        return true;
    };
    std::vector<std::string> names;
    for (const TKindInfo& k : InstrumentKinds())
        names.push_back(k.KindName);
    EXPECT_TRUE(inOrder(names, classOrder)) << ::testing::PrintToString(names);
    // The order check alone would accept gaps, so each of the names is also required to be
    // present.
    for (const char* built : {"QDAnalogDisp", "QDNumericDisp", "QDTimeChart", "QDMultiTimeChart", "QDRemoteLabel",
                              "QDStringSend", "QDButton", "QDLed", "QDFileRec", "QDPicture", "QDSwitch", "QDInOut",
                              "QDBarGraph", "QDNumericOut", "QDXYChart"})
        EXPECT_NE(std::find(names.begin(), names.end(), built), names.end()) << built;

    for (const TKindInfo& k : InstrumentKinds()) {
        SCOPED_TRACE(k.KindName);
        TQDElement* e = k.Create(Book->Current);
        ASSERT_NE(e, nullptr);
        // Compares addresses: the lookup by dynamic type must return the registry's own entry, not
        // an equal copy.
        EXPECT_EQ(FindKind(typeid(*e)), &k);
        EXPECT_EQ(e->KindCode, k.KindCode);
        EXPECT_EQ(e->KindName, k.KindName);
        ASSERT_NE(e->FileSection, nullptr);
        EXPECT_NE(Editor->Page(typeid(*e)), nullptr);
        EXPECT_EQ(e->Sheet, Book->Current);
        // Asks for visibility relative to the surface, so the check does not need a window on the
        // screen.
        EXPECT_TRUE(e->isVisibleTo(Book->Current->Surface));
        TQDElement* copy = e->Duplicate();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*e));
    }

    // Each menu lists its kinds in menu order.
    auto menu = [](TMenuGroup group) {
        std::vector<std::string> kinds;
        for (const TKindInfo* k : KindsOfMenu(group))
            kinds.push_back(k->KindName);
        return kinds;
    };
    // Menu order is separate from class order: QDAnalogDisp leads the class order but comes third
    // here. The six lists together hold 4+3+2+2+2+2 = 15 different kinds, so each kind sits in
    // exactly one menu.
    EXPECT_EQ(menu(mgAnalogDigital),
              (std::vector<std::string>{"QDNumericDisp", "QDNumericOut", "QDAnalogDisp", "QDBarGraph"}));
    EXPECT_EQ(menu(mgCharts), (std::vector<std::string>{"QDTimeChart", "QDMultiTimeChart", "QDXYChart"}));
    EXPECT_EQ(menu(mgExtended), (std::vector<std::string>{"QDInOut", "QDFileRec"}));
    EXPECT_EQ(menu(mgOptical), (std::vector<std::string>{"QDLed", "QDPicture"}));
    EXPECT_EQ(menu(mgText), (std::vector<std::string>{"QDRemoteLabel", "QDStringSend"}));
    EXPECT_EQ(menu(mgSwitches), (std::vector<std::string>{"QDButton", "QDSwitch"}));
    EXPECT_STREQ(MenuGroups().front().ObjectName, "ButtonInstAD");
    EXPECT_EQ(MenuGroups().size(), 6u);
}

TEST_F(Kit, SectionsFollowTheFileOrderAndPagesThePageOrder)
{
    // The file order of the numeric display differs from its page order (the unit is stored
    // third, shown fifth); the table holds both.
    EXPECT_EQ(TQDNumericDisp::SettingsTable().FileKeys(),
              (std::vector<std::string>{"denom", "source", "unit", "position", "size", "showName", "showSource",
                                        "showUnit", "decimal", "fixedDecimal", "font", "bckGndColor", "frameColor",
                                        "framewidth"}));
    std::vector<std::string> keys;
    const TFLSet* section = Project.Sections.Find(TQDNumericDisp::SettingsTable().Section());
    ASSERT_NE(section, nullptr);
    for (const auto& entry : section->Entries)
        keys.push_back(entry->Key);
    EXPECT_EQ(keys, TQDNumericDisp::SettingsTable().FileKeys());
    const std::vector<TEEEintrag*>& rows = Editor->Page(typeid(TQDNumericDisp))->Entries;
    // Must stop the test on a mismatch, because the fixed indices below would otherwise read past
    // the end. There are 19 rows for 14 file keys, so a row index cannot be derived from a key's
    // place in the file.
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_NE(dynamic_cast<TEEEZeichenUAuswahl*>(rows[4]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEIntFeld*>(rows[9]), nullptr);
    EXPECT_NE(dynamic_cast<TEEEBeschreibung*>(rows[17]), nullptr);
}

TEST_F(Kit, OneSetterPathAppliesTheEffectOfEachSetting)
{
    auto* p = TKitProbe::ElemCreate(Book->Current);
    const TSettingsTable<TKitProbe>& t = TKitProbe::SettingsTable();
    struct {
        const char* key;
        int relabels, relayouts, redraws;
    } cases[] = {{"showName", 1, 0, 0}, {"count", 0, 1, 0}, {"mode", 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Creating the probe and the previous case may have moved the counters, so each case
        // starts from zero.
        p->Relabels = p->Relayouts = p->Redraws = 0;
        // The value type has to fit the field: bool for showName, int32_t for the others. Each
        // value also differs from the one held before: false to true, 2 to 1, and 0 to 1.
        if (std::string(c.key) == "showName")
            t.Put(*p, c.key, true);
        else
            t.Put<int32_t>(*p, c.key, 1);
        EXPECT_EQ(p->Relabels, c.relabels);
        EXPECT_EQ(p->Relayouts, c.relayouts);
        EXPECT_EQ(p->Redraws, c.redraws);
    }
    // A limit belongs to the setting: the count is clamped on every path, file included.
    t.Put<int32_t>(*p, "count", 40);
    EXPECT_EQ(p->Count, 10);
}

TEST_F(Kit, IndexedEntriesAreStoredAndShownUpToTheirCount)
{
    auto* p = TKitProbe::ElemCreate(Book->Current);
    // Written straight into the fields, past the setter path, so no clamping or effect takes part
    // in what is saved.
    p->Count = 2;
    p->Colors[0] = 0x11;
    p->Colors[1] = 0x22;
    p->Colors[2] = 0x33; // beyond the count: neither saved nor shown
    p->Mode = TKitProbe::mdBlink;
    const std::string text = ReadAll(SaveProject());
    EXPECT_NE(text.find("color1 $00000022\n"), std::string::npos);
    EXPECT_EQ(text.find("color2"), std::string::npos);
    EXPECT_NE(text.find("mode Blink\n"), std::string::npos);
    const std::size_t at = text.find("QDKITPROBE\n");
    ASSERT_NE(at, std::string::npos);
    // Cuts the text from the section name up to the first colour, which pins the exact start of
    // the section: key order, the empty denom and the position of a probe that was never moved.
    EXPECT_EQ(text.substr(at, text.find("color0") - at), "QDKITPROBE\ndenom \"\"\nposition x=0 y=0\ncount 2\n");

    // Emptying the sheets first makes element 0 the loaded probe; p is not used after this point.
    Book->ResetSheets();
    Project.SetFile(Dir.filePath("kit.qndr").toStdString());
    ASSERT_TRUE(Project.LoadAll());
    auto* back = dynamic_cast<TKitProbe*>(Book->Current->Elements.at(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Colors[1], 0x22u);
    // The third colour was 0x33 when saved, so zero here is the new element's own default and
    // shows that the value did not travel through the file.
    EXPECT_EQ(back->Colors[2], 0u);
    EXPECT_EQ(back->Mode, TKitProbe::mdBlink);

    // The page shows two colour rows for this probe, four for one with four colours, no gaps.
    ASSERT_TRUE(Editor->Show(back));
    // Collects the rows afresh on each call, since showing another element changes which are
    // hidden. isHidden looks at the row's own state, whereas isVisible would also depend on the
    // windows around it.
    auto colourRows = [this] {
        std::vector<TEEEFarbe*> shown;
        for (TEEEintrag* row : Editor->Page(typeid(TKitProbe))->Entries)
            if (auto* c = dynamic_cast<TEEEFarbe*>(row); c && !c->isHidden())
                shown.push_back(c);
        return shown;
    };
    ASSERT_EQ(colourRows().size(), 2u);
    EXPECT_EQ(colourRows()[1]->Edit->text(), "$00000022");
    EXPECT_EQ(colourRows()[1]->Identity, "color1");
    auto* four = TKitProbe::ElemCreate(Book->Current);
    four->Count = 4;
    Editor->Show(four);
    const auto shown = colourRows();
    ASSERT_EQ(shown.size(), 4u);
    // The fourth row begins exactly where the third ends, so hidden rows take no space between
    // them.
    EXPECT_EQ(shown[3]->y(), shown[2]->y() + shown[2]->height());
}

TEST_F(Kit, RebuiltPagesFindTheirRowsByIdentity)
{
    TEEListing* listing = Editor->Page(typeid(TKitProbe));
    ASSERT_NE(listing, nullptr);
    // A copy of the pointers, so the later comparison proves that the very same row objects are
    // still in place, not just equal ones.
    const std::vector<TEEEintrag*> before = listing->Entries;
    // A language change builds the page again: the same rows, in the same places.
    Editor->Recaption();
    EXPECT_EQ(Editor->Page(typeid(TKitProbe)), listing);
    EXPECT_EQ(listing->Entries, before);

    // Rows are found by identity, not by place: a builder that skips a row and adds the next
    // ones still captions each row it means, and a row the listing lacks is added at its end.
    TEEEAuswahlFeld* extra = nullptr;
    {
        // The builder works on the existing listing, and its scope ends before the results are
        // inspected. NameNext gives the identity for the Add that follows it, so the two must stay
        // paired; mode is deliberately handled before title, against the page order.
        TListingBuilder b(*listing);
        b.NameNext("mode");
        TEEEAuswahlbox::Add(b, "Modus neu", {"A", "B"}, {});
        b.NameNext("title");
        TEEETitel::Add(b, "Titel neu");
        b.NameNext("extra");
        extra = TEEEAuswahlFeld::Add(b, "Neu", {}, {});
    }
    auto* mode = dynamic_cast<TEEEAuswahlbox*>(listing->Find("mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Caption->text(), "Modus neu");
    EXPECT_EQ(mode->Box->count(), 2);
    EXPECT_EQ(dynamic_cast<TEEETitel*>(listing->Entries[0])->Caption->text(), "Titel neu");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(listing->Entries.back(), extra);
    // Three Adds but only one new row: mode and title were found and reused.
    EXPECT_EQ(listing->Entries.size(), before.size() + 1);
}

// Instruments are deleted while receive threads dispatch to them only under the terminal
// lock: a thread storing values into a display's channel never reaches a deleted one.
TEST_F(Kit, DeletingWhileConnectedWaitsForTheReceivePath)
{
    std::vector<TQDNumericDisp*> displays;
    for (int i = 0; i < 40; ++i) {
        displays.push_back(TQDNumericDisp::ElemCreate(Book->Current));
        // All forty displays depend on channel 5, the one the thread below writes to.
        displays.back()->SetSource("#5+1");
    }
    CompileAll(Term);
    Ports.Add<FakePort>();
    Term.Connect();
    // The last ASSERT before the thread starts. Leaving the test early while the thread is still
    // joinable would end the whole program, so only EXPECT follows.
    ASSERT_TRUE(Term.Connected());
    std::atomic<bool> stop{false};
    std::atomic<long> frames{0};
    std::thread receive([&] {
        while (!stop.load()) {
            Term.ProcessCommand("#5F1;", nullptr, true);
            frames.fetch_add(1);
        }
    });
    // Waits until ten frames have gone through, so the deletions overlap with a running dispatch
    // and do not finish before the thread gets going.
    while (frames.load() < 10)
        std::this_thread::yield();
    for (TQDNumericDisp* d : displays)
        DeleteInstrument(d);
    // The flag must be set before the join, or the loop would never end. The join in turn comes
    // before the checks, so the element and trigger lists are read with no dispatch running.
    stop = true;
    receive.join();
    EXPECT_TRUE(Book->Current->Elements.empty());
    // Zero means that each of the forty displays left the channel's trigger list when it was
    // deleted.
    EXPECT_EQ(Term.Channel(5).triggerList.Count(), 0u);
    Term.Disconnect();
}
