/*
 * Checks the table of channels used by the instruments, on top of the edit-mode fixture. Each test
 * places displays and outputs with source expressions, calls ShowChannels to fill the input and
 * output lists, then clicks entries and compares the instruments marked in the book's edit state.
 * The lists are read as they stood at the last ShowChannels call, so sources have to be set before
 * it. Other tests cover the row layout, what hides the table and how entries change colour.
 */
#include <QPushButton>

#include "instruments/uQDInOut.h"
#include "instruments/uQDNumericOut.h"
#include "sheets/editfixture.h"
#include "sheets/uChannelTable.h"

namespace {

class ChannelTableTest : public EditFixture {
protected:
    ChannelTableTest()
    {
        // Area covers the same rectangle as the fixture's property panel. It belongs to Client,
        // while Table is a member of this class and so is destroyed before the base destructor
        // releases the book it refers to.
        Area = new QWidget(Client.get());
        Area->setGeometry(600, 0, 400, 700);
        Table = std::make_unique<TChannelTable>(Area, Term, *Book);
    }

    TQDNumericOut* Output(const char* source, int left = 400)
    {
        auto* o = TQDNumericOut::ElemCreate(Book->Current);
        o->SetSource(source);
        o->SetLeft(left);
        return o;
    }

    static QStringList Captions(const TChSetList& list)
    {
        QStringList out;
        for (TChannelSet* s : list.Items)
            out << s->Label->text();
        return out;
    }

    // Returns the elements in the order of the marks, so comparisons with it check the order as
    // well as the set.
    std::vector<TQDElement*> Marked() const
    {
        std::vector<TQDElement*> out;
        for (int i = 0; i < Book->Edit.QtyMarked(); ++i)
            out.push_back(Book->Edit.MarkedImage(i)->Element);
        return out;
    }

    // Gives null when the list has no entry for the channel. An input and an output entry can
    // carry the same number, so the caller picks the list.
    static TChannelSet* Entry(const TChSetList& list, int channel)
    {
        for (TChannelSet* s : list.Items)
            if (s->Channel == channel)
                return s;
        return nullptr;
    }

    static void ClickEntry(TChannelSet* entry) { QTest::mouseClick(entry->Label, Qt::LeftButton); }

    QWidget* Area = nullptr;
    std::unique_ptr<TChannelTable> Table;
};

} // namespace

TEST_F(ChannelTableTest, ListsEachUsedChannelOnceInNumericOrder)
{
    // Channel 5 is used twice but gives one entry, and one expression can add several, as #10+#2
    // does. Sorting by text would put #10 before #2 and #5, so the expected order also proves a
    // numeric sort.
    Display(10, 10, "a")->SetSource("#5");
    Display(10, 120, "b")->SetSource("#5+1");
    Display(10, 230, "c")->SetSource("#10+#2");
    Display(10, 340, "broken")->SetSource("#7+");
    Output("#25");
    Output("#0", 500);
    Table->ShowChannels();
    EXPECT_TRUE(Table->Shown());
    EXPECT_EQ(Captions(Table->InSets), QStringList({"#2", "#5", "#10"}));
    // Channel 0 as an output is never listed; the broken expression adds nothing.
    EXPECT_EQ(Captions(Table->OutSets), QStringList({"#25"}));
    EXPECT_EQ(Table->InTitle->LblTitel->text(), "Verwendete Eingangskanäle");
    EXPECT_EQ(Table->OutTitle->LblTitel->text(), "Verwendete Ausgangskanäle");
    // Stacked under the quick start's button and the (here empty) received channels: title,
    // entries one pixel apart, then the output title two pixels below.
    EXPECT_EQ(Table->RecvTitle->y(), 38);
    EXPECT_EQ(Table->InTitle->y(), Table->RecvTitle->y() + 25 + 2);
    EXPECT_EQ(Table->InSets.Items[0]->y(), Table->InTitle->y() + 26);
    EXPECT_EQ(Table->InSets.Items[1]->y(), Table->InSets.Items[0]->y() + 26);
    // Nothing received yet: nothing to make displays for.
    EXPECT_TRUE(Table->RecvSets.Items.empty());
    EXPECT_FALSE(Table->ButtonCreate->isEnabled());
    EXPECT_EQ(Table->OutTitle->y(), Table->InSets.Items[2]->y() + 25 + 2);
    // With the received title at 38, the input title is at 38 + 25 + 2 = 65 and the input rows at
    // 91, 117 and 143. The output title follows at 143 + 25 + 2 = 170 and the first output row at
    // 143 + 25 + 28 = 196, which is again 26 below its title.
    EXPECT_EQ(Table->OutSets.Items[0]->y(), Table->InSets.Items[2]->y() + 25 + 28);

    // Shown again: rebuilt from a fresh compile.
    Display(10, 450, "d")->SetSource("#300");
    Table->ShowChannels();
    EXPECT_EQ(Captions(Table->InSets), QStringList({"#2", "#5", "#10", "#300"}));
}

TEST_F(ChannelTableTest, WithoutInputsTheOutputsStartHigher)
{
    Output("#60");
    Table->ShowChannels();
    EXPECT_TRUE(Table->InSets.Items.empty());
    // No input rows between the inputs' title and the outputs'.
    EXPECT_EQ(Table->OutTitle->y(), Table->InTitle->y() + Table->InTitle->height() + 2);
    ASSERT_EQ(Table->OutSets.Items.size(), 1u);
    EXPECT_EQ(Table->OutSets.Items[0]->y(), Table->OutTitle->y() + 26);
}

TEST_F(ChannelTableTest, ClickMarksTheUsersOnTheCurrentSheetOnly)
{
    auto* a = Display(10, 10, "a");
    a->SetSource("#5");
    auto* b = Display(10, 120, "b");
    b->SetSource("#5*2");
    auto* other = Display(10, 230, "c");
    other->SetSource("#6");
    auto* out = Output("#5");
    // The same channel read on another sheet: the user cannot see it there.
    Book->NewSheet();
    // Display places its instrument on the current sheet, so the book has to switch to the second
    // sheet first and back again before the table is shown.
    Book->SheetChange(1);
    auto* hidden = Display(10, 10, "hidden");
    hidden->SetSource("#5");
    Book->SheetChange(0);

    Table->ShowChannels();
    TChannelSet* in5 = Entry(Table->InSets, 5);
    ASSERT_NE(in5, nullptr);
    ClickEntry(in5);
    EXPECT_EQ(Table->SelectedSet, in5);
    EXPECT_EQ(in5->Colour(), TChannelSet::SelectColour);
    // The output on channel 5 stays unmarked here: an input entry marks only the instruments that
    // read the channel.
    EXPECT_EQ(Marked(), (std::vector<TQDElement*>{a, b}));

    TChannelSet* out5 = Entry(Table->OutSets, 5);
    ASSERT_NE(out5, nullptr);
    ClickEntry(out5);
    // Both lists share one selection, so choosing the output entry returns the input entry to its
    // normal colour, and its marks are replaced rather than added to.
    EXPECT_EQ(in5->Colour(), TChannelSet::NormalColor);
    EXPECT_EQ(Marked(), std::vector<TQDElement*>{out});
    (void)other;
    (void)hidden;
}

TEST_F(ChannelTableTest, AnInOutChannelIsMarkedForItsOutputPart)
{
    // One element stands in both lists under different channels: its source gives the input #60,
    // its output source the output #120.
    auto* io = TQDInOut::ElemCreate(Book->Current);
    io->SetSource("#60");
    io->SetOutSource("#120");
    Table->ShowChannels();
    EXPECT_EQ(Captions(Table->InSets), QStringList({"#60"}));
    EXPECT_EQ(Captions(Table->OutSets), QStringList({"#120"}));
    ClickEntry(Entry(Table->OutSets, 120));
    EXPECT_EQ(Marked(), std::vector<TQDElement*>{io});
}

TEST_F(ChannelTableTest, ADeletedInstrumentIsNeverTouched)
{
    auto* a = Display(10, 10, "a");
    a->SetSource("#5");
    auto* b = Display(10, 120, "b");
    b->SetSource("#5");
    Table->ShowChannels();
    TChannelSet* in5 = Entry(Table->InSets, 5);
    // The instrument goes after the list was built and without showing the table again, so the
    // click works on an entry made while both readers existed. It has to mark the remaining one
    // alone.
    delete a;
    ClickEntry(in5);
    EXPECT_EQ(Marked(), std::vector<TQDElement*>{b});
}

TEST_F(ChannelTableTest, HiddenByResetSheetDeletionAndTheEditActions)
{
    Display(10, 10, "a")->SetSource("#5");
    struct {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"project reset", [this] { Book->ResetSheets(); }},
        {"sheet deleted", [this] {
             Book->NewSheet();
             Book->SheetDelete(1);
         }},
        {"press on the empty sheet", [this] { Book->Edit.BackgroundMouseDown(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table->ShowChannels();
        // The project reset runs first and may leave no instrument that reads a channel, so later
        // cases click only if there is an entry. Where there is one, the check below also proves
        // that a selection is dropped, not merely absent.
        if (!Table->InSets.Items.empty())
            ClickEntry(Table->InSets.Items.front());
        ASSERT_TRUE(Table->Shown());
        c.action();
        EXPECT_FALSE(Table->Shown());
        EXPECT_EQ(Table->SelectedSet, nullptr);
    }
    // A click on an instrument shows its properties instead.
    auto* d = Display(10, 10, "d");
    Table->ShowChannels();
    Click(d->EditImage);
    EXPECT_FALSE(Table->Shown());
}

TEST_F(ChannelTableTest, ShowingAgainForgetsTheSelection)
{
    Display(10, 10, "a")->SetSource("#5");
    Table->ShowChannels();
    ClickEntry(Table->InSets.Items.front());
    ASSERT_NE(Table->SelectedSet, nullptr);
    Table->ShowChannels();
    // The entry is fetched anew below instead of keeping the pointer from before the second
    // ShowChannels, which rebuilds the lists.
    EXPECT_EQ(Table->SelectedSet, nullptr);
    // Hovering paints an entry that is not selected.
    TChannelSet* e = Table->InSets.Items.front();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Sending the enter and leave events directly makes the result independent of where the real
    // pointer is, and the colour can be checked as soon as the call returns.
    QApplication::sendEvent(e, &enter);
    EXPECT_EQ(e->Colour(), TChannelSet::HoverColour);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(e, &leave);
    EXPECT_EQ(e->Colour(), TChannelSet::NormalColor);
}
