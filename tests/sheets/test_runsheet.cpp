/*
 * Runs the complete main window on a session of its own and checks that window, sheet form, tab
 * strip, ribbon and property editor act together. The fixture builds and shows the window, then
 * keeps a pointer to the session's book, through which the tests read the outcome. Input goes in
 * as a user would give it, by keys, clicks and menu actions, or through a page change or project
 * load. The state to compare is then read from the book and its sheets.
 */
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/uFileHandlingUi.h"
#include "app/uMain.h"
#include "sheets/uSheetBook.h"
#include "app/uRibbon.h"
#include "instruments/uQDNumericDisp.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uRibbonButton.h"
#include "sheets/uEditMode.h"
#include "sheets/uRunSheet.h"
#include "sheets/uSheet.h"
#include "sheets/uTabLeiste.h"

namespace {

class RunSheetInWindow : public testing::Test {
protected:
    RunSheetInWindow()
    {
        Form = std::make_unique<TMainForm>(Session);
        Form->Init({});
        Book = Session.Book;
        Form->show();
        Form->activateWindow();
        // Handles the pending show and activation events. Activation may still take longer, so a
        // test that needs keyboard shortcuts waits for the active window itself.
        QCoreApplication::processEvents();
    }

    // Searches all descendants of the window and returns the first shortcut with exactly this key
    // sequence, or null, so callers must assert the result before using it.
    QShortcut* Shortcut(const char* keys) const
    {
        for (QShortcut* s : Form->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(keys))
                return s;
        return nullptr;
    }

    // Declared first: it outlives the window that drives it.

    TSession Session;

    std::unique_ptr<TMainForm> Form;
    TSheetBook* Book = nullptr;
};

} // namespace

TEST_F(RunSheetInWindow, OneKeyPressSavesOnceWhereverTheFocusIs)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    int formSaves = 0;
    // A counter in place of the save callback tells a key handled by the sheet form from one that
    // reached the window's shortcut, which the spy below counts.
    Form->RunSheetHost->OnSave = [&] { ++formSaves; };
    QShortcut* save = Shortcut("Ctrl+S");
    ASSERT_NE(save, nullptr);
    QSignalSpy windowSaves(save, &QShortcut::activated);

    // Inside the run-sheet form, in run and in edit mode.
    for (int page : {TMainForm::pgRun, TMainForm::pgEdit}) {
        SCOPED_TRACE(page);
        Form->SelectPage(page);
        Book->Current->setFocus();
        // formSaves runs on across both pages, 0 to 1 and then 1 to 2, so each pass compares with
        // its own starting value.
        const int before = formSaves;
        QTest::keyClick(Book->Current, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(formSaves, before + 1);
        EXPECT_EQ(windowSaves.count(), 0);
    }
    // Outside it the window's shortcut saves.
    Form->Ribbon().EditSimulateRecv->setFocus();
    QTest::keyClick(Form->Ribbon().EditSimulateRecv, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(windowSaves.count(), 1);
    // Still 2, one for each page above: the press outside the form did not save a second time
    // through it.
    EXPECT_EQ(formSaves, 2);
}

TEST_F(RunSheetInWindow, EditPageSwitchesTheTabMenuAndDeleteButtonRemovesMarked)
{
    Form->SelectPage(TMainForm::pgEdit);
    EXPECT_TRUE(Form->RunSheetHost->TabLeiste->MenuEnabled);
    EXPECT_TRUE(Book->Current->EditPanel->isVisible());
    // Two instruments with only the first marked: one must remain after the click, which shows
    // that the button spares unmarked ones.
    auto* a = TQDNumericDisp::ElemCreate(Book->Current);
    TQDNumericDisp::ElemCreate(Book->Current);
    Book->Edit.MarkElement(a);
    auto* remove = Form->findChild<TRibbonButton*>("ButtonDelete");
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(Book->Current->Elements.size(), 1u);
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);

    Form->SelectPage(TMainForm::pgRun);
    EXPECT_FALSE(Form->RunSheetHost->TabLeiste->MenuEnabled);
    EXPECT_FALSE(Book->Current->EditPanel->isVisible());
}

TEST_F(RunSheetInWindow, OpeningAProjectShowsItsFirstSheetAndTabs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("two.qndr");
    {
        // The inner block closes the file, so its text is written out before LoadProject reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("QDSHEET\nname \"Anlage\"\nQDSHEET\nname \"Pumpe\"\nQDNUMERICDISP\nposition x=40 y=30\n");
    }
    // Gives the old project two sheets and a mark. A load that only appended would end with four
    // sheets, and a stale mark would show in QtyMarked.
    Form->RunSheetHost->TabLeiste->AddTab();
    Book->Edit.MarkElement(TQDNumericDisp::ElemCreate(Book->Current));
    ASSERT_TRUE(Form->FileHandling->LoadProject(path));
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);
    ASSERT_EQ(Book->Sheets.size(), 2u);
    // Reading the sections alone leaves the last sheet current, so LoadProject has to return to
    // the first one.
    EXPECT_EQ(Book->Current, Book->Sheets[0]);
    TTabLeiste* strip = Form->RunSheetHost->TabLeiste;
    EXPECT_EQ(strip->ActiveIndex, 0);
    EXPECT_EQ(strip->GetCaption(0), "Anlage");
    EXPECT_EQ(strip->GetCaption(1), "Pumpe");
    ASSERT_EQ(Book->Sheets[1]->Elements.size(), 1u);
    EXPECT_EQ(Book->Sheets[1]->Elements[0]->EditImage->pos(), QPoint(40, 30));
}

TEST_F(RunSheetInWindow, AnInstrumentAddedFromTheEditPageIsShownMarkedWithItsPage)
{
    Form->SelectPage(TMainForm::pgEdit);
    auto* button = Form->findChild<TRibbonButton*>("ButtonInstAD");
    ASSERT_NE(button, nullptr);
    for (const char* item : {"Numerische Anzeige", "Numerische Ausgabe"}) {
        SCOPED_TRACE(item);
        // The click must return with the menu still open, because the visible menu is searched for
        // only afterwards.
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu* menu = nullptr;
        for (QMenu* m : Form->findChildren<QMenu*>())
            if (m->isVisible())
                menu = m;
        ASSERT_NE(menu, nullptr);
        QAction* add = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == item)
                add = a;
        ASSERT_NE(add, nullptr);
        add->trigger();
        // Triggering an action from code does not close its menu; left open, it would still be up
        // when the next pass clicks the button.
        menu->close();

        ASSERT_FALSE(Book->Current->Elements.empty());
        // New instruments are appended, so the last element is the one just added.
        TQDElement* added = Book->Current->Elements.back();
        ASSERT_NE(added->EditImage, nullptr);
        EXPECT_EQ(added->EditImage->geometry(), added->geometry());
        EXPECT_FALSE(added->EditImage->Picture().isNull());
        EXPECT_TRUE(added->EditImage->isVisible());
        // On the second pass the first instrument is still on the sheet, so a count of 1 shows
        // that the mark moved to the new one.
        ASSERT_EQ(Book->Edit.QtyMarked(), 1);
        EXPECT_EQ(Book->Edit.MarkedImage(0), added->EditImage.data());
        EXPECT_TRUE(Form->Editor().Shows(added));
    }
}
