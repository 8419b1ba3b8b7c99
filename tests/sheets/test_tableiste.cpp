/*
 * Checks the tab strip against the book whose sheets it displays: adding, selecting, moving,
 * renaming and deleting tabs must leave the tabs, the sheet list, the active index and the current
 * sheet in agreement. Most cases act through clicks and the actions of the tab menu, then compare
 * the book with the strip. Later cases cover scrolling with many tabs, the colour taken from the
 * current sheet, the keys the form handles, and how captions are coloured and shortened. The
 * fixture starts in edit mode with one sheet, and tests that need run mode switch to it
 * themselves.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include "expr/UInterpreter.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/editfixture.h"

namespace {

class TabStrip : public EditFixture {
protected:
    TTabLeiste* Strip() const { return Form->TabLeiste; }
    // Reads the names from the book's sheets, whereas Captions reads them from the tabs, so
    // comparing both shows whether the strip has followed the book.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (TSheet* s : Book->Sheets)
            out.push_back(s->Caption);
        return out;
    }
    std::vector<QString> Captions() const
    {
        std::vector<QString> out;
        for (TTab* t : Strip()->Tabs)
            out.push_back(t->Caption);
        return out;
    }
    // Three sheets "A", "B", "C".
    void ThreeSheets()
    {
        // Relies on the book holding exactly one sheet: two more make three, and the loop names
        // index 0 "A" up to index 2 "C". Reset the book before calling this again.
        Strip()->AddTab();
        Strip()->AddTab();
        for (int i = 0; i < 3; ++i)
            Book->Sheets[i]->SetCaption(std::string(1, static_cast<char>('A' + i)));
    }
    // Opens the tab menu for this tab without selecting it; the menu's actions then apply to the
    // clicked tab and not to the active one.
    void RightClick(int tab) { QTest::mouseClick(Strip()->Tabs[tab], Qt::RightButton, {}, QPoint(40, 10)); }
};

} // namespace

TEST_F(TabStrip, AddSelectAndCaptionsFollowTheSheets)
{
    EXPECT_EQ(Captions(), std::vector<QString>{"Blatt 1"});
    Strip()->AddTab();
    ASSERT_EQ(Book->Sheets.size(), 2u);
    EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 2"}));
    // A new tab is not selected.
    EXPECT_EQ(Strip()->ActiveIndex, 0);
    EXPECT_EQ(Book->Current, Book->Sheets[0]);

    QTest::mouseClick(Strip()->Tabs[1], Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(Book->Current, Book->Sheets[1]);
    EXPECT_EQ(Strip()->ActiveIndex, 1);
    EXPECT_TRUE(Strip()->Tabs[1]->Active);
    EXPECT_FALSE(Strip()->Tabs[0]->Active);
    // The active tab is Slant wider and starts Slant further left.
    EXPECT_EQ(Strip()->Tabs[1]->width(), Strip()->Tabs[1]->NaturalWidth() + Strip()->Slant);
    EXPECT_EQ(Strip()->Tabs[1]->x(), Strip()->Tabs[0]->x() + Strip()->Tabs[0]->width() - Strip()->Slant);

    Book->Sheets[1]->SetCaption("Pumpe");
    EXPECT_EQ(Strip()->GetCaption(1), "Pumpe");
    // Indices outside the two tabs give "-", and setting a caption there changes nothing.
    EXPECT_EQ(Strip()->GetCaption(2), "-");
    EXPECT_EQ(Strip()->GetCaption(-1), "-");
    Strip()->SetCaption(7, "x");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Blatt 1", "Pumpe"}));

    // A press that wanders off is no click.
    QTest::mousePress(Strip()->Tabs[0], Qt::LeftButton, {}, QPoint(40, 10));
    // The event reports the left button as held, so the tab sees a drag of 20 pixels, from x 40 to
    // 60. The release then must not select tab 0, and the second sheet stays current.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 10), Strip()->Tabs[0]->mapToGlobal(QPointF(60, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Strip()->Tabs[0], &move);
    QTest::mouseRelease(Strip()->Tabs[0], Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(Book->Current, Book->Sheets[1]);
}

TEST_F(TabStrip, TabWidthsAreClamped)
{
    // One letter would be narrower than the minimum and eighty wide ones broader than the maximum,
    // so both limits take effect.
    Book->Sheets[0]->SetCaption("X");
    EXPECT_EQ(Strip()->Tabs[0]->NaturalWidth(), TTabLeiste::MinTabWidth);
    Book->Sheets[0]->SetCaption(std::string(80, 'W'));
    EXPECT_EQ(Strip()->Tabs[0]->NaturalWidth(), TTabLeiste::MaxTabWidth);
}

TEST_F(TabStrip, DeleteKeepsTheSelectionSensible)
{
    // Deleting the active first tab selects its right neighbour, which moves to index 0; deleting
    // another active tab selects the left neighbour. If a tab to the left of the active one goes,
    // the active index drops from 2 to 1 so that it still means "C". A deletion to the right
    // changes nothing.
    struct {
        const char* what;
        int active;
        int deleted;
        std::vector<std::string> left;
        std::string current;
    } cases[] = {
        {"the active first tab", 0, 0, {"B", "C"}, "B"},
        {"the active middle tab", 1, 1, {"A", "C"}, "A"},
        {"a tab left of the active one", 2, 0, {"B", "C"}, "C"},
        {"a tab right of the active one", 0, 2, {"A", "B"}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to one sheet, which ThreeSheets needs to arrive at three.
        Book->ResetSheets();
        ThreeSheets();
        Strip()->SelectTab(c.active);
        RightClick(c.deleted);
        ASSERT_TRUE(Strip()->TabMenu->isVisible());
        Strip()->ActionDelete->trigger();
        // An action triggered from code leaves the menu open, so it is hidden by hand before the
        // next case.
        Strip()->TabMenu->hide();
        EXPECT_EQ(Names(), c.left);
        EXPECT_EQ(Book->Current->Caption, c.current);
        // The strip's index and the book's current sheet are held separately and must name the
        // same sheet after every deletion.
        EXPECT_EQ(Book->Sheets[Strip()->ActiveIndex], Book->Current);
        EXPECT_EQ(Strip()->Tabs.size(), 2u);
        EXPECT_TRUE(Book->Current->isVisible());
    }
    // The last sheet stays.
    Book->ResetSheets();
    Strip()->DeleteTab(0);
    EXPECT_EQ(Book->Sheets.size(), 1u);
}

TEST_F(TabStrip, DeletingASheetDeletesItsInstruments)
{
    Strip()->AddTab();
    Strip()->SelectTab(1);
    auto* d = Display(10, 10);
    // Selecting tab 1 made its sheet current, so the marked instrument sits on the sheet about to
    // go. The mark has to vanish with it, or it would refer to a deleted instrument.
    Book->Edit.MarkElement(d);
    Strip()->DeleteTab(1);
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);
    EXPECT_EQ(Book->Sheets.size(), 1u);
    EXPECT_TRUE(Book->Current->Elements.empty());
}

TEST_F(TabStrip, MovesExchangeNeighboursAndStopAtTheEnds)
{
    // A move exchanges the tab with one neighbour. The first two cases have no neighbour on that
    // side and must leave the order alone.
    struct {
        const char* what;
        int tab;
        bool left;
        std::vector<std::string> order;
    } cases[] = {
        {"first to the left", 0, true, {"A", "B", "C"}},
        {"last to the right", 2, false, {"A", "B", "C"}},
        {"middle to the left", 1, true, {"B", "A", "C"}},
        {"middle to the right", 1, false, {"A", "C", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Book->ResetSheets();
        ThreeSheets();
        // "B" is active in every case, even when another tab is moved. In the last case it goes
        // from index 1 to 2, and the active index must go with it.
        Strip()->SelectTab(1);
        TSheet* active = Book->Current;
        RightClick(c.tab);
        (c.left ? Strip()->ActionLeft : Strip()->ActionRight)->trigger();
        Strip()->TabMenu->hide();
        EXPECT_EQ(Names(), c.order);
        // The selection stays with its sheet, wherever that went.
        EXPECT_EQ(Book->Current, active);
        EXPECT_EQ(Book->Sheets[Strip()->ActiveIndex], active);
        EXPECT_EQ(Captions()[Strip()->ActiveIndex], "B");
    }
}

TEST_F(TabStrip, RenameInPlace)
{
    Strip()->AddTab();
    // With a mark set, edit mode claims the keys that reach the form, so this would show if the
    // form took the typed letters away from the rename edit.
    Book->Edit.MarkElement(Display(10, 10));
    RightClick(1);
    Strip()->ActionRename->trigger();
    Strip()->TabMenu->hide();
    QLineEdit* edit = Strip()->RenameEdit;
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "Blatt 2");
    // Typing goes into the edit even while an instrument is marked.
    edit->clear();
    QTest::keyClicks(edit, "Kessel");
    // Return takes over the text and hides the edit; sheet and tab must both have the new name.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Book->Sheets[1]->Caption, "Kessel");
    EXPECT_EQ(Strip()->GetCaption(1), "Kessel");
    EXPECT_EQ(Book->Edit.QtyMarked(), 1);

    // An empty name is taken as it is; the tab keeps its minimum width.
    Strip()->RenameTab(1);
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Book->Sheets[1]->Caption, "");
    EXPECT_EQ(Strip()->Tabs[1]->width(), TTabLeiste::MinTabWidth);
}

TEST_F(TabStrip, TheMenuOpensOnlyInEditMode)
{
    RightClick(0);
    EXPECT_TRUE(Strip()->TabMenu->isVisible());
    Strip()->TabMenu->hide();
    // Set by hand here; in the main window the flag goes off when the run page is chosen.
    Strip()->MenuEnabled = false;
    RightClick(0);
    EXPECT_FALSE(Strip()->TabMenu->isVisible());
}

TEST_F(TabStrip, ManyTabsPageAndTheSelectedOneComesIntoView)
{
    // Nineteen more tabs beside the first one make twenty, with indices 0 to 19, more than fit
    // into the strip.
    for (int i = 0; i < 19; ++i)
        Strip()->AddTab();
    ASSERT_EQ(Strip()->Tabs.size(), 20u);
    EXPECT_EQ(Strip()->FirstVisible, 0);
    EXPECT_LT(Strip()->LastVisible, 19);
    EXPECT_TRUE(Strip()->RightArrow->Active);
    EXPECT_FALSE(Strip()->LeftArrow->Active);

    Strip()->SelectTab(15);
    // Selecting a tab beyond the right edge scrolls just far enough to make it the last visible
    // one.
    EXPECT_EQ(Strip()->LastVisible, 15);
    EXPECT_GT(Strip()->FirstVisible, 0);
    const QRect active = Strip()->Tabs[15]->geometry();
    // The active tab may reach up to 10 pixels into the arrow's place, but no further.
    EXPECT_LE(active.right(), Strip()->RightArrow->x() + 10);
    EXPECT_TRUE(Strip()->LeftArrow->Active);

    // The right arrow pages to the end, the left arrow back again.
    QTest::mouseClick(Strip()->RightArrow, Qt::LeftButton);
    // One click is enough to get from 15 to the last tab, after which there is nothing more to
    // page to and the arrow goes inactive.
    EXPECT_EQ(Strip()->LastVisible, 19);
    EXPECT_FALSE(Strip()->RightArrow->Active);
    while (Strip()->FirstVisible > 0) {
        const int before = Strip()->FirstVisible;
        QTest::mouseClick(Strip()->LeftArrow, Qt::LeftButton);
        // Every click must move the view to the left; otherwise this stops the test instead of
        // looping forever.
        ASSERT_LT(Strip()->FirstVisible, before);
    }
    EXPECT_FALSE(Strip()->Tabs[0]->isHidden());

    // sheet() switches the sheet and the tab follows.
    Term.Interpreter.Sheets->RequestSheet(18);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Book->Current == Book->Sheets[17]; }));
    EXPECT_EQ(Strip()->ActiveIndex, 17);
    EXPECT_TRUE(Strip()->Tabs[17]->isVisible());
    EXPECT_GE(Strip()->LastVisible, 17);
}

TEST_F(TabStrip, TabColourFollowsTheCurrentSheet)
{
    // In edit mode the strip takes the sheet's edit colour at once, without a sheet change.
    Book->Current->Background->SetEditColor(0x00112233);
    EXPECT_EQ(Strip()->TabColour, 0x00112233u);
    Book->RunMode();
    EXPECT_EQ(Strip()->TabColour, Book->Current->Background->GetBckColor());
}

// ---- the form's keys ----

TEST_F(TabStrip, CtrlSAndCtrlOGoToTheFormUnlessEditModeHoldsMarks)
{
    int saves = 0, opens = 0;
    Form->OnSave = [&] { ++saves; };
    Form->OnOpen = [&] { ++opens; };
    Key(Qt::Key_S, Qt::ControlModifier);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(opens, 1);
    // With an instrument marked, edit mode takes every key.
    Book->Edit.MarkElement(Display(10, 10));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    // Leaving edit mode is enough to give the keys back to the form, though nothing here clears
    // the mark explicitly.
    Book->RunMode();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    // Plain keys in run mode are left to the sheet.
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // False means the form did not use the key, so it can go on to the sheet.
    EXPECT_FALSE(Form->FormKeyDown(plain));
}

// ---- captions ----

TEST(TabCaption, ColourContrastsWithTheTabFill)
{
    // Colours hold red in the lowest byte and blue in the highest of the three: 0x0000FF is red
    // and 0x800000 is navy. The two greens enclose the point of change, with a white caption on
    // 0x008000 and a black one on 0x00C000.
    struct {
        uint32_t fill;
        uint32_t caption;
    } cases[] = {
        {0xFFFFFF, 0x000000}, {0xD2EAEC, 0x000000}, {0xE9DCD1, 0x000000}, {0x00FFFF, 0x000000}, // white, defaults, yellow
        {0x000000, 0xFFFFFF}, {0x202020, 0xFFFFFF}, {0x800000, 0xFFFFFF}, {0x000080, 0xFFFFFF}, // black, navy, maroon
        {0x008000, 0xFFFFFF}, {0x00C000, 0x000000}, {0x0000FF, 0x000000}, // dark and light green, red
    };
    for (const auto& c : cases) {
        // Prints the fill in hexadecimal when a case fails, in the form the table uses.
        SCOPED_TRACE(testing::Message() << std::hex << c.fill);
        EXPECT_EQ(CaptionColourOn(c.fill), c.caption);
    }
}

TEST_F(TabStrip, TheActiveTabsCaptionIsLightOnADarkSheet)
{
    // The number of white and of black pixels in the active tab's picture: only the caption
    // can have either colour.
    auto pixels = [this](bool white) {
        // Grabbing renders the tab as it looks now, so a colour change is seen without waiting for
        // a paint event.
        const QImage look = Strip()->Tabs[0]->grab().toImage();
        int n = 0;
        for (int y = 0; y < look.height(); ++y)
            for (int x = 0; x < look.width(); ++x)
                n += white ? qGray(look.pixel(x, y)) >= 250 : qGray(look.pixel(x, y)) <= 5;
        return n;
    };
    // The fill itself must fall into neither count. This one has red 16, green 32 and blue 64, a
    // grey value of about 31, and the light one below has 208; both lie between the limits 5 and
    // 250. The softened edges of letters mostly lie between them too, so a few clear pixels are
    // enough.
    Book->Current->Background->SetEditColor(0x00402010);
    EXPECT_GT(pixels(true), 10);
    EXPECT_EQ(pixels(false), 0);
    Book->Current->Background->SetEditColor(0x00D0D0D0);
    EXPECT_GT(pixels(false), 10);
    EXPECT_EQ(pixels(true), 0);
}

TEST_F(TabStrip, LongNamesEndInAnEllipsisAndShowWholeAsToolTip)
{
    Strip()->AddTab();
    const std::string name = "Kesselhaus Nord, Druckstufe zwei mit Umwälzpumpen";
    for (TSheet* sheet : Book->Sheets)
        sheet->SetCaption(name);
    // This sheet had the long name a moment ago, so its ellipsis and tool tip must disappear again
    // when the name becomes short.
    Book->Sheets[0]->SetCaption("Pumpe");
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        TTab* tab = Strip()->Tabs[i];
        if (i == 0) {
            EXPECT_EQ(tab->ShownCaption(), "Pumpe");
            EXPECT_TRUE(tab->toolTip().isEmpty());
            continue;
        }
        EXPECT_EQ(tab->width(), TTabLeiste::MaxTabWidth);
        EXPECT_TRUE(tab->ShownCaption().endsWith(QChar(0x2026)));
        // Without the ellipsis, the shown text must be an unbroken beginning of the name.
        EXPECT_TRUE(QString::fromStdString(name).startsWith(tab->ShownCaption().chopped(1)));
        EXPECT_EQ(tab->toolTip(), QString::fromStdString(name));
        // Also as the active, bold tab.
        Strip()->SelectTab(1);
        EXPECT_TRUE(tab->ShownCaption().endsWith(QChar(0x2026)));
        // Bold letters are wider, so the caption has to be shortened anew for the active tab. It
        // is measured in the tab's own font to see that it still fits.
        EXPECT_LE(QFontMetrics(tab->font()).horizontalAdvance(tab->ShownCaption()), tab->width());
        EXPECT_EQ(tab->toolTip(), QString::fromStdString(name));
    }
}
