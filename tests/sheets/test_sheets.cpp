/*
 * Exercises a book of sheets with their backgrounds and instruments, without the main window.
 * Projects are written to a temporary directory, the book is reset, and the file is read back and
 * compared, both by property and as text. Other cases check picture scaling and painting, adding,
 * moving and deleting sheets, and how instruments are registered with the terminal that feeds them
 * values. An instrument receives values only after CompileAll has entered it under its source
 * channel, so the tests that look at those lists or send a command compile first. The last case
 * runs two complete panels side by side to show that they share no state.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "expr/UInterpreter.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "sheets/uSheetBckgnd.h"
#include "support/guifixture.h"

namespace {

// A file that cannot be opened gives an empty string, since nothing is streamed from its buffer.
// Searches in the result then fail rather than the read itself.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the file is complete when
// the function returns.
void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

class Sheets : public GuiFixture {
protected:
    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }
    bool Save(const std::string& name)
    {
        Project.SetFile(name);
        return Project.SaveAll();
    }
    // The reset must come first. It leaves one fresh sheet that stands for the first section read,
    // so a file with three sections gives three sheets and not four, and nothing of the earlier
    // content remains.
    bool Load(const std::string& name)
    {
        Book->ResetSheets();
        Project.SetFile(name);
        return Project.LoadAll();
    }
    // Writes a picture of one colour and returns its path. A failed save is reported but does not
    // stop the test, so the path comes back in that case too.
    std::string Picture(const char* name, int w, int h, QColor color = Qt::red)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        const std::string path = PathOf(name);
        EXPECT_TRUE(img.save(QString::fromStdString(path)));
        return path;
    }

    // Each test has its own directory, which is removed together with its files when the fixture
    // goes.
    QTemporaryDir Dir;
};

} // namespace

TEST_F(Sheets, ProjectWithTwoSheetsAndBothInstrumentsLoadsBackUnchanged)
{
    Book->Current->Caption = "Kessel";
    Book->Current->Background->SetBckColor(0x00102030);
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    d->SetDenom("Temp");
    d->SetSource("#5+1");
    d->SetUnit(" C");
    d->SetShowName(true);
    d->SetShowUnit(true);
    d->SetDecimals(3);
    d->SetFixedDecimals(true);
    d->SetLeft(30);
    // A negative position is valid and must keep its sign in the file.
    d->SetTop(-20);
    d->SetTextFont(TFont{"DejaVu Sans", 12, 0x000000FF, {true, false, false, true}});
    d->SetFrameWidth(3);

    TSheet* second = Book->NewSheet();
    // NewSheet does not switch to the sheet it makes. Without this call the second instrument
    // would land on the first sheet, because it is created on Book->Current.
    Book->SheetChange(1);
    second->Caption = "Pumpe";
    second->Background->SetPicMode(TSheetBckgnd::pmOrig);
    second->Background->SetPicWidth(640);
    auto* o = TQDNumericOut::ElemCreate(Book->Current);
    o->SetSource("#7");
    o->SetIntOnly(true);
    // Kept as text, comma included; it must come back exactly as entered and not as a number.
    o->SetEditText("12,50");
    o->SetShowSource(true);
    o->SetFrameColor(0x00ABCDEF);
    o->SetWidth(260);

    const std::string first = PathOf("a.qndr");
    ASSERT_TRUE(Save(first));
    const std::string text = ReadFile(first);
    // Each sheet's section is followed by its instruments.
    const auto at = [&](const char* s) { return text.find(s); };
    EXPECT_LT(at("QDSHEET"), at("QDNUMERICDISP"));
    // The search starts at the first instrument, so it finds the second sheet's header. If that
    // header were missing, find would return npos, the largest value: this line would still pass,
    // but the next one would fail.
    EXPECT_LT(at("QDNUMERICDISP"), text.find("QDSHEET", at("QDNUMERICDISP")));
    EXPECT_LT(text.find("QDSHEET", at("QDNUMERICDISP")), at("QDNUMERICOUT"));
    EXPECT_NE(at("edittext \"12,50\""), std::string::npos);
    EXPECT_NE(at("position x=30 y=-20"), std::string::npos);

    ASSERT_TRUE(Load(first));
    ASSERT_EQ(Book->Sheets.size(), 2u);
    EXPECT_EQ(Book->Current, Book->Sheets[1]); // the last sheet read is current
    EXPECT_EQ(Book->Sheets[0]->Caption, "Kessel");
    EXPECT_EQ(Book->Sheets[1]->Caption, "Pumpe");
    ASSERT_EQ(Book->Sheets[0]->Elements.size(), 1u);
    ASSERT_EQ(Book->Sheets[1]->Elements.size(), 1u);
    // The cast checks that each section was turned back into its own instrument class; a wrong
    // type gives null and stops the test before the pointers are used.
    auto* d2 = dynamic_cast<TQDNumericDisp*>(Book->Sheets[0]->Elements[0]);
    auto* o2 = dynamic_cast<TQDNumericOut*>(Book->Sheets[1]->Elements[0]);
    ASSERT_TRUE(d2 && o2);
    EXPECT_EQ(d2->GetDenom(), "Temp");
    EXPECT_EQ(d2->GetDecimals(), 3);
    EXPECT_EQ(d2->GetTextFont().Size, 12);
    EXPECT_TRUE(d2->GetTextFont().Style.Underline);
    EXPECT_EQ(d2->pos(), QPoint(30, -20));
    EXPECT_EQ(o2->GetEditText(), "12,50");
    EXPECT_TRUE(o2->GetIntOnly());
    EXPECT_EQ(o2->GetWidth(), 260);

    const std::string again = PathOf("b.qndr");
    ASSERT_TRUE(Save(again));
    // Comparing the whole text also covers the properties that are not checked one by one above,
    // such as colours, frame width and picture mode.
    EXPECT_EQ(ReadFile(again), text);
}

TEST_F(Sheets, EveryQDSheetSectionAfterAResetAddsASheet)
{
    const std::string name = PathOf("three.qndr");
    WriteFile(name, "QDSHEET\nname \"Eins\"\nQDNUMERICDISP\nsource \"#1\"\n"
                    "QDSHEET\nname \"Zwei\"\npicWidth 12000\nQDSHEET\nname \"Drei\"\n");
    ASSERT_TRUE(Load(name));
    ASSERT_EQ(Book->Sheets.size(), 3u);
    EXPECT_EQ(Book->Sheets[0]->Caption, "Eins");
    EXPECT_EQ(Book->Sheets[1]->Caption, "Zwei");
    EXPECT_EQ(Book->Sheets[2]->Caption, "Drei");
    EXPECT_EQ(Book->Current, Book->Sheets[2]);
    EXPECT_EQ(Book->Sheets[0]->Elements.size(), 1u);
    // Sizes above 9000 are ignored.
    EXPECT_EQ(Book->Sheets[1]->Background->GetPicWidth(), Book->Sheets[2]->Background->GetPicWidth());
    ASSERT_NE(Term.Interpreter.Sheets, nullptr);
    EXPECT_EQ(Term.Interpreter.Sheets->SheetCount(), 3);
    // The interpreter counts sheets from 1, so the current sheet at index 2 is number 3.
    EXPECT_EQ(Term.Interpreter.Sheets->CurrentSheetNumber(), 3);

    // A reset leaves one empty sheet with the default background.
    Book->ResetSheets();
    ASSERT_EQ(Book->Sheets.size(), 1u);
    EXPECT_TRUE(Book->Current->Elements.empty());
    EXPECT_EQ(Book->Current->Caption, "Blatt 1");
    EXPECT_TRUE(Book->FirstSheetFresh);
}

TEST_F(Sheets, PictureScaling)
{
    TSheetBckgnd& bg = *Book->Current->Background;
    bg.SetPicFile(Picture("p.png", 400, 200));
    ASSERT_FALSE(bg.Picture().isNull());
    // The picture is 400 by 200. A fixed width of 1000 gives a height of 1000 * 200 / 400 = 500
    // and the set height of 50 is ignored; a fixed height of 300 gives a width of 300 * 400 / 200
    // = 600. Stretching takes both set values, and the original mode takes neither.
    struct {
        int mode;
        int width, height;
        int shownW, shownH;
    } cases[] = {
        {TSheetBckgnd::pmFixWidth, 1000, 50, 1000, 500},
        {TSheetBckgnd::pmFixHeight, 70, 300, 600, 300},
        {TSheetBckgnd::pmStretch, 123, 45, 123, 45},
        {TSheetBckgnd::pmOrig, 10, 10, 400, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The display size is read straight after the setters, so each of them has to bring it up
        // to date without a repaint.
        bg.SetPicMode(c.mode);
        bg.SetPicWidth(c.width);
        bg.SetPicHeight(c.height);
        EXPECT_EQ(bg.DisplayWidth, c.shownW);
        EXPECT_EQ(bg.DisplayHeight, c.shownH);
        EXPECT_EQ(bg.DisplayBitmap().size(), QSize(c.shownW, c.shownH));
    }
    // One above the limit of 9000: the value is dropped, not clamped, and the 10 from the last
    // case stays.
    bg.SetPicWidth(9001);
    EXPECT_EQ(bg.GetPicWidth(), 10);

    // A slim picture at a large fixed width keeps its computed size, but the bitmap stops at
    // the largest sheet size.
    bg.SetPicFile(Picture("slim.png", 1, 4000));
    bg.SetPicMode(TSheetBckgnd::pmFixWidth);
    bg.SetPicWidth(9000);
    // The picture is 1 by 4000, so the height is 9000 * 4000 / 1 = 36000000. A bitmap of that
    // height would be far too large to allocate, hence the separate limit of 9000 on each side.
    EXPECT_EQ(bg.DisplayHeight, 36000000);
    EXPECT_EQ(bg.DisplayBitmap().size(), QSize(9000, 9000));
}

TEST_F(Sheets, AnUnreadablePictureLeavesNoPicture)
{
    TSheetBckgnd& bg = *Book->Current->Background;
    // A good picture goes in first, so that a failed load which kept the old picture or its scaled
    // bitmap would be noticed.
    bg.SetPicFile(Picture("good.png", 40, 20));
    ASSERT_FALSE(bg.DisplayBitmap().isNull());
    const std::string broken = PathOf("broken.png");
    WriteFile(broken, "not a picture");
    for (const std::string& name : {broken, PathOf("missing.png")}) {
        SCOPED_TRACE(name);
        bg.SetPicFile(name);
        // The name is kept although nothing could be loaded from it; only the picture is empty.
        EXPECT_EQ(bg.GetPicFile(), name);
        EXPECT_TRUE(bg.Picture().isNull());
        EXPECT_TRUE(bg.DisplayBitmap().isNull());
    }
}

TEST_F(Sheets, ThePictureSitsTopLeftAndIsClipped)
{
    TSheetBckgnd& bg = *Book->Current->Background;
    bg.SetPicFile(Picture("blue.png", 50, 30, Qt::blue));
    bg.SetPicMode(TSheetBckgnd::pmOrig);
    struct {
        bool edit;
        uint32_t fill;
    } modes[] = {{false, bg.GetBckColor()}, {true, bg.GetEditColor()}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.edit);
        // The canvas is wider but lower than the 50 by 30 picture. Columns 0 to 49 are therefore
        // blue down to the last row, 19, and column 50 is the first to show the fill colour of the
        // mode.
        QImage canvas(100, 20, QImage::Format_RGB32);
        QPainter p(&canvas);
        bg.Paint(p, canvas.rect(), m.edit);
        p.end();
        EXPECT_EQ(canvas.pixelColor(10, 10), QColor(Qt::blue));
        EXPECT_EQ(canvas.pixelColor(49, 19), QColor(Qt::blue));
        EXPECT_EQ(canvas.pixelColor(50, 10), ToQColor(m.fill));
    }
}

TEST_F(Sheets, AddDeleteMoveAndSwitch)
{
    std::vector<uint32_t> tabColors;
    Book->OnTabColor = [&](uint32_t c) { tabColors.push_back(c); };
    TSheet* first = Book->Current;
    TSheet* second = Book->NewSheet();
    EXPECT_EQ(second->Caption, "Blatt 2");
    // Adding a sheet neither switches to it nor shows it.
    EXPECT_EQ(Book->Current, first);
    EXPECT_TRUE(second->isHidden());

    // The edit colour of a sheet that is not shown leaves the strip alone.
    second->Background->SetEditColor(0x00445566);
    EXPECT_TRUE(tabColors.empty());
    Book->EditMode();
    Book->SheetChange(1);
    EXPECT_EQ(Book->Current, second);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    // In edit mode the reported colour is the edit colour of the sheet switched to; after RunMode
    // it is that sheet's normal background colour.
    EXPECT_EQ(tabColors.back(), 0x00445566u);
    Book->RunMode();
    EXPECT_EQ(tabColors.back(), second->Background->GetBckColor());

    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    d->SetSource("#3");
    // Compiling enters the instrument in the input list and in the trigger list of channel 3,
    // which its source names. Both entries must go again when its sheet is deleted.
    CompileAll(Term);
    EXPECT_EQ(Term.InputList.Count(), 1u);
    Book->SheetMove(0, 1);
    EXPECT_EQ(Book->Sheets[0], second);
    // After the move the current sheet is at index 0, so this deletes the sheet being shown
    // together with its instrument, and the remaining sheet has to become current and visible.
    Book->SheetDelete(0);
    ASSERT_EQ(Book->Sheets.size(), 1u);
    EXPECT_EQ(Book->Current, first);
    EXPECT_FALSE(first->isHidden());
    // The deleted instrument is gone from every list the refresh and dispatch walk.
    EXPECT_EQ(Term.InputList.Count(), 0u);
    EXPECT_EQ(Term.Channel(3).triggerList.Count(), 0u);
    // There is no result to check here: a list that still held the deleted instrument would make
    // these two calls use a dangling pointer.
    Term.ProcessCommand("#3F1;", nullptr, true);
    Term.RefreshDisplays();
    // The last sheet stays.
    Book->SheetDelete(0);
    EXPECT_EQ(Book->Sheets.size(), 1u);
    // The callback refers to the local vector, while the book lives on until the fixture is torn
    // down, so it must be taken off before the vector goes.
    Book->OnTabColor = nullptr;
}

TEST_F(Sheets, SheetFunctionSwitchesOnTheUserInterfaceThread)
{
    Book->NewSheet();
    Book->NewSheet();
    // Sheet numbers count from 1, so 3 means Sheets[2].
    Term.Interpreter.Sheets->RequestSheet(3);
    // Answered at once, carried out by the event loop.
    EXPECT_EQ(Term.Interpreter.Sheets->CurrentSheetNumber(), 3);
    EXPECT_EQ(Book->Current, Book->Sheets[0]);
    // Runs the event loop until the queued switch has happened, or fails when the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Book->Current == Book->Sheets[2]; }));
}

TEST_F(Sheets, PartsOfInstrumentsGoWithTheirOwnerAndAreNotSaved)
{
    auto* owner = TQDNumericDisp::ElemCreate(Book->Current);
    auto* part = new TQDElement(owner, ioNumericInput);
    part->IsSubElement = true;
    part->IsInput = true;
    part->SetSource("#9");
    // The part is in the sheet's element list beside its owner, which is why saving and clearing
    // must treat it specially.
    ASSERT_EQ(Book->Current->Elements.size(), 2u);
    CompileAll(Term);
    EXPECT_TRUE(part->CompiledOk);
    EXPECT_TRUE(Term.Channel(9).triggerList.Contains(part));

    const std::string name = PathOf("parts.qndr");
    ASSERT_TRUE(Save(name));
    const std::string text = ReadFile(name);
    // Only the part uses channel 9, so finding that source in the file would mean the part had
    // been saved.
    EXPECT_EQ(text.find("#9"), std::string::npos);

    // Clearing has to remove owner and part alike and take the part off the trigger list of
    // channel 9.
    Book->Current->ClearElements();
    EXPECT_TRUE(Book->Current->Elements.empty());
    EXPECT_EQ(Term.Channel(9).triggerList.Count(), 0u);
}

TEST_F(Sheets, InstrumentsGrowTheScrollArea)
{
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    d->SetLeft(2000);
    d->SetTop(1500);
    // The bounds ask for at least 200 by 50 pixels beyond the instrument's top left corner: 2000 +
    // 200 and 1500 + 50.
    EXPECT_GE(Book->Current->Surface->width(), 2200);
    EXPECT_GE(Book->Current->Surface->height(), 1550);
    // Instruments are children of the scrolled surface and not of the sheet, so their positions
    // are relative to the surface.
    EXPECT_EQ(d->parentWidget(), Book->Current->Surface);
}

TEST_F(Sheets, ValueResetReachesEverySheet)
{
    auto* a = TQDNumericDisp::ElemCreate(Book->Current);
    Book->NewSheet();
    Book->SheetChange(1);
    auto* b = TQDNumericDisp::ElemCreate(Book->Current);
    // Both must show 42 first, or the zeros below would prove nothing. The first instrument is on
    // a sheet that is hidden by now.
    for (auto* d : {a, b}) {
        d->SetValue(42);
        d->UpdateDisplay();
        ASSERT_EQ(d->ValueText(), "42");
    }
    Book->ResetAllValues();
    EXPECT_EQ(a->ValueText(), "0");
    EXPECT_EQ(b->ValueText(), "0");
}

// Two panels in one process, as two windows would have them: each has its own project, book,
// edit session and terminal, and nothing one does reaches the other.
TEST(TwoPanels, EachEditsSavesAndLoadsOnlyItsOwn)
{
    TTestPanel a, b;
    auto* inA = TQDNumericDisp::ElemCreate(a.Book->Current);
    inA->SetDenom("a");
    inA->SetSource("#1");
    auto* inB = TQDNumericDisp::ElemCreate(b.Book->Current);
    inB->SetDenom("b");
    // Both panels use the same channel on purpose: a value sent to one terminal would show in the
    // other panel if they shared anything.
    inB->SetSource("#1");
    // Setting up the instruments may count as a change, so both flags are cleared here; what
    // follows touches only the first panel.
    a.Project.ClearModified();
    b.Project.ClearModified();
    EXPECT_EQ(a.Term.GetDirectory(), static_cast<IElementDirectory*>(a.Book.get()));
    EXPECT_EQ(b.Term.GetDirectory(), static_cast<IElementDirectory*>(b.Book.get()));

    // Edit mode, sheets, marks and the modified flag are each panel's own.
    a.Book->EditMode();
    a.Book->NewSheet();
    a.Book->Edit.MarkElement(inA);
    EXPECT_TRUE(a.Book->EditModeOn());
    EXPECT_FALSE(b.Book->EditModeOn());
    EXPECT_EQ(a.Book->Sheets.size(), 2u);
    EXPECT_EQ(b.Book->Sheets.size(), 1u);
    EXPECT_EQ(a.Book->Edit.QtyMarked(), 1);
    EXPECT_EQ(b.Book->Edit.QtyMarked(), 0);
    EXPECT_TRUE(a.Project.Modified());
    EXPECT_FALSE(b.Project.Modified());
    a.Book->Edit.DeleteMarkedInstruments();
    EXPECT_TRUE(a.Book->Sheets[0]->Elements.empty());
    ASSERT_EQ(b.Book->Current->Elements.size(), 1u);

    // Values go to the panel whose terminal received them.
    CompileAll(b.Term);
    // Only b is compiled and fed, as a's instrument was deleted above. The command sets the value
    // and RefreshDisplays brings it into the shown text.
    b.Term.ProcessCommand("#1F7;", nullptr, true);
    b.Term.RefreshDisplays();
    EXPECT_EQ(inB->ValueText(), "7");

    // b's file read into a lands on a's sheets, through a's sections; b keeps its own.
    QTemporaryDir dir;
    b.Project.SetFile(dir.filePath("b.qndr").toStdString());
    ASSERT_TRUE(b.Project.SaveAll());
    a.Book->ResetSheets();
    a.Project.SetFile(b.Project.FileName());
    ASSERT_TRUE(a.Project.LoadAll());
    ASSERT_EQ(a.Book->Sheets.size(), 1u);
    ASSERT_EQ(a.Book->Current->Elements.size(), 1u);
    TQDElement* loaded = a.Book->Current->Elements.front();
    EXPECT_EQ(loaded->GetDenom(), "b");
    EXPECT_EQ(loaded->Sheet, static_cast<IInstrumentHost*>(a.Book->Current));
    ASSERT_EQ(b.Book->Current->Elements.size(), 1u);
    // The same pointer as at the start: b's instrument was neither replaced nor joined by the one
    // loaded into a.
    EXPECT_EQ(b.Book->Current->Elements.front(), inB);
    // Each panel's property editor shows its own panel's instruments only.
    ASSERT_TRUE(a.Editor->Show(loaded));
    EXPECT_TRUE(a.Editor->Shows(loaded));
    EXPECT_FALSE(b.Editor->Visible());
    // A copy goes to the sheet of the book its original is on.
    TQDElement* copy = loaded->Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Sheet, static_cast<IInstrumentHost*>(a.Book->Current));
    EXPECT_EQ(b.Book->Current->Elements.size(), 1u);
}
