#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>

#include "instruments/uQDNumericOut.h"
#include "painters/uToolkitBridge.h"
#include "project/uFileHandling.h"
#include "sheets/uCopyPaste.h"
#include "sheets/uSheetBckgnd.h"
#include "sheets/editfixture.h"

namespace {

using EditMode_ = EditFixture;

std::vector<TQDElement*> Marked(const TSheetBook* Book)
{
    std::vector<TQDElement*> out;
    for (int i = 0; i < Book->Edit.QtyMarked(); ++i)
        out.push_back(Book->Edit.MarkedImage(i)->Element);
    return out;
}

} // namespace

TEST_F(EditMode_, ClickMarksCtrlClickAddsAndThePropertyPageFollows)
{
    auto* a = Display(20, 20, "a");
    auto* b = Display(300, 20, "b");
    Click(a->EditImage);
    EXPECT_EQ(Marked(Book), std::vector<TQDElement*>{a});
    EXPECT_TRUE(Editor->Visible());
    // The frame is a 3-pixel band around the image.
    ASSERT_NE(Book->Edit.MarkFrame(0), nullptr);
    EXPECT_EQ(Book->Edit.MarkFrame(0)->geometry(), a->geometry().adjusted(-3, -3, 3, 3));
    EXPECT_FALSE(Book->Edit.MarkFrame(0)->mask().contains(Book->Edit.MarkFrame(0)->rect().center()));
    EXPECT_TRUE(Book->Edit.MarkFrame(0)->mask().contains(QPoint(1, 1)));

    Click(b->EditImage, Qt::ControlModifier);
    EXPECT_EQ(Marked(Book), (std::vector<TQDElement*>{a, b}));
    EXPECT_FALSE(Editor->Visible());
    // Ctrl+click on a marked one leaves the marking as it is.
    Click(a->EditImage, Qt::ControlModifier);
    EXPECT_EQ(Marked(Book), (std::vector<TQDElement*>{a, b}));
    // A plain click on one of several leaves only that one.
    Click(b->EditImage);
    EXPECT_EQ(Marked(Book), std::vector<TQDElement*>{b});
    EXPECT_TRUE(Editor->Visible());

    // A press on the empty panel clears the marks and hides the page.
    QTest::mouseClick(EditPanel(), Qt::LeftButton, {}, QPoint(900, 500));
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);
    EXPECT_FALSE(Editor->Visible());
}

TEST_F(EditMode_, InstrumentsGetNoMouseInputInEditMode)
{
    auto* d = Display(100, 100);
    QWidget* under = Book->Current->Surface->childAt(110, 110);
    EXPECT_EQ(under, d->EditImage.data());
    Book->RunMode();
    under = Book->Current->Surface->childAt(110, 110);
    EXPECT_TRUE(under == d || d->isAncestorOf(under));
    // Leaving edit mode clears the marks.
    Book->EditMode();
    Book->Edit.MarkElement(d);
    Book->RunMode();
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);
}

TEST_F(EditMode_, TheEditImageIsAPictureOfItsInstrument)
{
    auto* d = Display(40, 50);
    d->SetBackColor(0x0000FF00);
    d->SetWidth(170);
    EXPECT_EQ(d->EditImage->geometry(), d->geometry());
    QTest::qWait(0);
    QCoreApplication::processEvents();
    const QImage picture = d->EditImage->Picture().toImage();
    ASSERT_EQ(picture.size(), d->size());
    EXPECT_EQ(QColor(picture.pixel(d->width() / 2, d->height() - 8)), QColor(0, 255, 0));
}

namespace {

QImage Pixels(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// Counts the paint events a widget gets.
class TPaintCount : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

bool WaitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST_F(EditMode_, PicturesOfALoadedSheetShowEachInstrumentAsItsOwnGrabDoes)
{
    // A sheet of instruments side by side (taken together from one drawing of the sheet), two
    // that overlap and one beyond the sheet's left edge (each taken on its own), on a coloured
    // background, with one of them marked.
    QTemporaryDir dir;
    const std::string name = dir.filePath("many.qndr").toStdString();
    {
        std::ofstream out(name);
        out << "QDSHEET\nname \"S\"\nbckColor 255\n";
        for (int i = 0; i < 12; ++i)
            out << "QDLED\ndenom \"L" << i << "\"\nsource \"#1\"\nshowDenom true\nposition x=" << 10 + (i % 6) * 70
                << " y=" << 10 + (i / 6) * 40 << "\nsize x=60 y=30\ncolorQty 1\nledOff " << 0x00102030 * (i + 1) << "\n";
        for (int i = 0; i < 3; ++i)
            out << "QDNUMERICDISP\ndenom \"D" << i << "\"\nsource \"#2\"\nshowName true\nposition x=" << 10 + i * 130
                << " y=100\nsize x=120 y=50\n";
        out << "QDNUMERICDISP\ndenom \"under\"\nsource \"#3\"\nposition x=10 y=200\nsize x=120 y=50\n";
        out << "QDNUMERICDISP\ndenom \"over\"\nsource \"#3\"\nposition x=60 y=220\nsize x=120 y=50\n";
        out << "QDLED\ndenom \"edge\"\nsource \"#1\"\nposition x=-20 y=300\nsize x=60 y=30\n";
    }
    Book->ResetSheets();
    Project.SetFile(name);
    ASSERT_TRUE(Project.LoadAll());
    Book->RunMode();
    Book->EditMode();
    Book->SheetChange(0);
    ASSERT_GE(Book->Current->Elements.size(), 18u);
    Book->Edit.MarkElement(Book->Current->Elements[3]);
    // A change of all of them at once, as after a language switch.
    EditPanel()->RetakePictures();
    QCoreApplication::processEvents();

    const QObjectList order = Book->Current->Surface->children();
    for (TQDElement* e : Book->Current->Elements) {
        SCOPED_TRACE("at " + std::to_string(e->x()) + "," + std::to_string(e->y()));
        ASSERT_TRUE(e->EditImage);
        EXPECT_FALSE(e->EditImage->PictureOutdated());
        EXPECT_EQ(Pixels(e->EditImage->Picture()), Pixels(e->grab()));
        EXPECT_TRUE(e->isVisible());
    }
    // The panel is in front again, with every instrument where it was.
    EXPECT_EQ(Book->Current->Surface->children(), order);
    EXPECT_TRUE(EditPanel()->isVisible());
    EXPECT_EQ(order.last(), EditPanel());
}

TEST_F(EditMode_, AnInstrumentThatAppearsOnAShownSheetIsPainted)
{
    Book->RunMode();
    auto* d = Display(40, 50);
    TPaintCount paints;
    d->installEventFilter(&paints);
    ASSERT_TRUE(WaitFor([&] { return paints.Count > 0; }));
    d->hide();
    QCoreApplication::processEvents();
    paints.Count = 0;
    // Its request for a first paint is answered by a repaint of the sheet.
    d->show();
    EXPECT_TRUE(WaitFor([&] { return paints.Count > 0; }));
    d->removeEventFilter(&paints);
}

TEST_F(EditMode_, EditImagesAreTakenOnlyWhereSeenAndHugeOnesAreNotHeld)
{
    // An instrument of the largest size is not held as a picture, yet shows in edit mode.
    auto* huge = Display(0, 0, "gross");
    huge->SetBackColor(0x0000FF00);
    huge->SetWidth(9000);
    huge->SetHeight(9000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(huge->EditImage->Picture().isNull());
    EXPECT_FALSE(huge->EditImage->PictureOutdated());
    EXPECT_EQ(QColor(Book->Current->EditPanel->grab(QRect(0, 0, 400, 400)).toImage().pixel(200, 390)), QColor(0, 255, 0));

    // The instruments of a sheet that is not shown get their pictures when it is shown.
    auto* small = Display(40, 50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(small->EditImage->Picture().isNull());
    Book->NewSheet();
    Book->SheetChange(1);
    EXPECT_TRUE(small->EditImage->Picture().isNull());
    EXPECT_TRUE(small->EditImage->PictureOutdated());
    Book->SheetChange(0);
    EXPECT_FALSE(small->EditImage->Picture().isNull());

    // Without a window shown (as headless), edit mode takes no pictures at all.
    Book->RunMode();
    Client->hide();
    Book->EditMode();
    QCoreApplication::processEvents();
    EXPECT_TRUE(small->EditImage->PictureOutdated());
    Client->show();
    EXPECT_FALSE(small->EditImage->PictureOutdated());
    EXPECT_FALSE(small->EditImage->Picture().isNull());
}

TEST_F(EditMode_, DraggingMovesBeyondTheThresholdOnlyAndCtrlSnapsToTheGrid)
{
    struct {
        QPoint start;
        QPoint delta;
        Qt::KeyboardModifiers mods;
        QPoint expected;
    } cases[] = {
        {{100, 100}, {4, 4}, Qt::NoModifier, {100, 100}},
        {{100, 100}, {-4, 0}, Qt::NoModifier, {100, 100}},
        {{100, 100}, {5, 0}, Qt::NoModifier, {105, 100}},
        {{100, 100}, {0, -5}, Qt::NoModifier, {100, 95}},
        {{100, 100}, {37, 21}, Qt::NoModifier, {137, 121}},
        {{23, 100}, {14, 0}, Qt::ControlModifier, {30, 100}},
        {{23, 47}, {14, 9}, Qt::ControlModifier, {30, 50}},
        // The grid truncates towards zero.
        {{5, 100}, {-22, 0}, Qt::ControlModifier, {-10, 100}},
        // Beyond the position limit the instrument and its image stay put.
        {{100, 100}, {9000, 0}, Qt::NoModifier, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start.x() << "," << c.start.y() << " by " << c.delta.x()
                                        << "," << c.delta.y() << (c.mods ? " ctrl" : ""));
        auto* d = Display(c.start.x(), c.start.y());
        Drag(d->EditImage, c.delta, c.mods);
        EXPECT_EQ(d->pos(), c.expected);
        EXPECT_EQ(d->EditImage->pos(), c.expected);
        const bool moved = std::abs(c.delta.x()) >= 5 || std::abs(c.delta.y()) >= 5;
        // A click shows the page; a drag hides it.
        EXPECT_EQ(Editor->Visible(), !moved);
        delete d;
    }
}

TEST_F(EditMode_, DraggingSeveralMovesThemAllAlike)
{
    auto* a = Display(20, 20);
    auto* b = Display(200, 40);
    Click(a->EditImage);
    Click(b->EditImage, Qt::ControlModifier);
    Drag(b->EditImage, QPoint(30, 20), Qt::ControlModifier);
    EXPECT_EQ(a->pos(), QPoint(50, 40));
    EXPECT_EQ(b->pos(), QPoint(230, 60));
    EXPECT_EQ(Book->Edit.QtyMarked(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Book->Edit.MarkFrame(i)->geometry(), Book->Edit.MarkedImage(i)->geometry().adjusted(-3, -3, 3, 3));
}

TEST_F(EditMode_, RightButtonOpensTheInstrumentMenuOnlyWithoutDrag)
{
    auto* d = Display(100, 100);
    Drag(d->EditImage, QPoint(40, 0), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(d->pos(), QPoint(100, 100));
    EXPECT_FALSE(Form->PopupMenu1->isVisible());
    Click(d->EditImage, Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(Form->PopupMenu1->isVisible());
    EXPECT_EQ(Book->Edit.RightClicked(), d->EditImage.data());
    EXPECT_FALSE(Editor->Visible());
    Form->PopupMenu1->hide();

    QTest::mouseClick(EditPanel(), Qt::RightButton, {}, QPoint(900, 500));
    EXPECT_TRUE(Form->PopupMenu2->isVisible());
}

TEST_F(EditMode_, ArrowKeysMoveToTheNextGridLine)
{
    struct {
        QPoint start;
        Qt::Key key;
        QPoint expected;
    } cases[] = {
        {{20, 20}, Qt::Key_Left, {10, 20}},  {{20, 20}, Qt::Key_Right, {30, 20}}, {{23, 20}, Qt::Key_Right, {30, 20}},
        {{23, 20}, Qt::Key_Left, {20, 20}},  {{20, 20}, Qt::Key_Up, {20, 10}},    {{20, 27}, Qt::Key_Down, {20, 30}},
        {{0, 0}, Qt::Key_Left, {-10, 0}},    {{-5, 0}, Qt::Key_Left, {-10, 0}},   {{-15, 0}, Qt::Key_Right, {-10, 0}},
        {{0, -1}, Qt::Key_Up, {0, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start.x() << "," << c.start.y() << " key " << c.key);
        auto* d = Display(c.start.x(), c.start.y());
        Book->Edit.MarkElement(d);
        Key(c.key);
        EXPECT_EQ(d->pos(), c.expected);
        // The frame stays on the sheet, also for instruments at or beyond its edge.
        EXPECT_EQ(Book->Edit.MarkFrame(0)->geometry(), d->geometry().adjusted(-3, -3, 3, 3).intersected(EditPanel()->rect()));
        delete d;
        EXPECT_EQ(Book->Edit.QtyMarked(), 0);
    }
}

TEST_F(EditMode_, DeleteKeyAndMenuRemoveEveryMarkedInstrument)
{
    auto* a = Display(20, 20);
    auto* b = Display(200, 20);
    auto* c = Display(400, 20);
    // Nothing marked: the key is not for edit mode and nothing goes.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Book->Current->Elements.size(), 3u);

    Click(a->EditImage);
    Click(b->EditImage, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Book->Current->Elements, std::vector<TQDElement*>{c});
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);
    EXPECT_FALSE(Editor->Visible());

    auto* d = Display(600, 20);
    Click(c->EditImage);
    Click(d->EditImage, Qt::ControlModifier);
    Click(d->EditImage, Qt::ControlModifier, Qt::RightButton);
    Form->MenuItem_Del->trigger();
    EXPECT_TRUE(Book->Current->Elements.empty());
    EXPECT_EQ(Book->Edit.RightClicked(), nullptr);
}

TEST_F(EditMode_, FrontAndBackOrderTheElementListAndTheStacking)
{
    auto* a = Display(20, 20);
    auto* b = Display(30, 30);
    auto* c = Display(40, 40);
    Click(a->EditImage, Qt::NoModifier, Qt::RightButton);
    Form->MenuItem_ToFront->trigger();
    EXPECT_EQ(Book->Current->Elements, (std::vector<TQDElement*>{b, c, a}));
    // The image is on top where the three overlap; the panel is still above every instrument.
    EXPECT_EQ(EditPanel()->childAt(45, 45), a->EditImage.data());
    EXPECT_EQ(Book->Current->Surface->childAt(45, 45), a->EditImage.data());

    Click(c->EditImage, Qt::NoModifier, Qt::RightButton);
    Form->MenuItem_ToBack->trigger();
    EXPECT_EQ(Book->Current->Elements, (std::vector<TQDElement*>{c, b, a}));
    Click(a->EditImage, Qt::NoModifier, Qt::RightButton);
    Form->MenuItem_ToBack->trigger();
    EXPECT_EQ(EditPanel()->childAt(45, 45), b->EditImage.data());
    Book->RunMode();
    // In run mode the instrument order is the same.
    EXPECT_TRUE(b->isAncestorOf(Book->Current->Surface->childAt(45, 45)) || Book->Current->Surface->childAt(45, 45) == b);
}

TEST_F(EditMode_, MoreThanAHundredMarksAreIgnored)
{
    for (int i = 0; i < MaxMarked + 1; ++i)
        Book->Edit.MarkElement(Display(i, 0));
    EXPECT_EQ(Book->Edit.QtyMarked(), MaxMarked);
    EXPECT_EQ(Book->Edit.MarkedImage(MaxMarked - 1)->Element, Book->Current->Elements[MaxMarked - 1]);
}

TEST_F(EditMode_, MarksStayOnTheCurrentSheet)
{
    Book->Edit.MarkElement(Display(20, 20));
    Book->NewSheet();
    EXPECT_EQ(Book->Edit.QtyMarked(), 1);
    Form->TabLeiste->SelectTab(1);
    EXPECT_EQ(Book->Edit.QtyMarked(), 0);
}

// ---- copy and paste ----

TEST_F(EditMode_, CopyDeletePastePastesNothing)
{
    auto* d = Display(50, 60);
    Click(d->EditImage);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime && mime->hasFormat(TCopyPaste::Format));
    EXPECT_EQ(mime->data(TCopyPaste::Format).size(), 4);
    Key(Qt::Key_Delete);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Book->Current->Elements.empty());
}

TEST_F(EditMode_, PasteDuplicatesTheSourceAsItIsNowOntoTheCurrentSheet)
{
    auto* d = Display(50, 60, "Tank");
    d->SetSource("#5+1");
    d->SetUnit(" l");
    Click(d->EditImage);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Settings changed after copying travel with the paste.
    d->SetDecimals(4);
    d->SetWidth(222);

    Book->NewSheet();
    Form->TabLeiste->SelectTab(1);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Book->Current->Elements.size(), 2u);
    EXPECT_EQ(Book->Sheets[0]->Elements.size(), 1u);
    for (TQDElement* e : Book->Current->Elements) {
        auto* copy = dynamic_cast<TQDNumericDisp*>(e);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->pos(), QPoint(0, 0));
        EXPECT_EQ(copy->GetDenom(), "Tank");
        EXPECT_EQ(copy->GetSource(), "#5+1");
        EXPECT_EQ(copy->GetUnit(), " l");
        EXPECT_EQ(copy->GetDecimals(), 4);
        EXPECT_EQ(copy->width(), 222);
        EXPECT_EQ(copy->EditImage->geometry(), copy->geometry());
        EXPECT_NE(copy->CopyIdent, d->CopyIdent);
    }
    // The second paste lies in front.
    EXPECT_EQ(Book->Current->Surface->childAt(5, 5), Book->Current->Elements[1]->EditImage.data());
}

TEST_F(EditMode_, PasteFromTheMenusAndCopyOnlyFromTheCurrentSheet)
{
    auto* o = TQDNumericOut::ElemCreate(Book->Current);
    o->SetLeft(300);
    Click(o->EditImage, Qt::NoModifier, Qt::RightButton);
    Form->MenuItem_Copy->trigger();
    Form->PopupMenu1->hide();
    Form->MenuItem_Paste1->trigger();
    ASSERT_EQ(Book->Current->Elements.size(), 2u);
    EXPECT_NE(dynamic_cast<TQDNumericOut*>(Book->Current->Elements[1]), nullptr);
    EXPECT_EQ(Book->Current->Elements[1]->pos(), QPoint(0, 0));
    Form->MenuItem_Paste->trigger();
    EXPECT_EQ(Book->Current->Elements.size(), 3u);
}

TEST_F(EditMode_, ClipboardContentThatNamesNoLiveInstrumentPastesNothing)
{
    auto* d = Display(50, 60);
    const uint32_t live = d->CopyIdent;
    auto* gone = Display(0, 0);
    const uint32_t stale = gone->CopyIdent;
    delete gone;
    struct {
        const char* what;
        QString format;
        QByteArray data;
    } cases[] = {
        {"another format", "text/plain", TCopyPaste::Encode(live)},
        {"three bytes", TCopyPaste::Format, TCopyPaste::Encode(live).left(3)},
        {"empty", TCopyPaste::Format, QByteArray()},
        {"a deleted instrument", TCopyPaste::Format, TCopyPaste::Encode(stale)},
        {"an unknown value", TCopyPaste::Format, TCopyPaste::Encode(live ^ 0x5A5A5A5Au)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* mime = new QMimeData;
        mime->setData(c.format, c.data);
        QGuiApplication::clipboard()->setMimeData(mime);
        EXPECT_EQ(Book->Edit.Paste(), nullptr);
        EXPECT_EQ(Book->Current->Elements.size(), 1u);
    }
    // The same bytes with more after them name the live one: only the first four count.
    auto* mime = new QMimeData;
    mime->setData(TCopyPaste::Format, TCopyPaste::Encode(live) + "xyz");
    QGuiApplication::clipboard()->setMimeData(mime);
    EXPECT_NE(Book->Edit.Paste(), nullptr);
}

TEST_F(EditMode_, EncodingIsLittleEndian)
{
    EXPECT_EQ(TCopyPaste::Encode(0x04030201u), QByteArray("\x01\x02\x03\x04", 4));
    uint32_t v = 0;
    ASSERT_TRUE(TCopyPaste::Decode(QByteArray("\xFF\x00\x00\x80", 4), v));
    EXPECT_EQ(v, 0x800000FFu);
}

// ---- adding, the panel following moves, frames at the edge, pictures ----

namespace {

// The position row of the page editor shows.
TEEEIntPaar* PositionRow(const TPropertyEditor& editor)
{
    auto* pair = dynamic_cast<TEEEIntPaar*>(editor.ShownRow("position"));
    return pair && pair->Label1->text() == "X =" ? pair : nullptr;
}

} // namespace

TEST_F(EditMode_, AnAddedInstrumentIsSeenMarkedAndEditedAtOnce)
{
    auto* old = Display(300, 200, "old");
    Click(old->EditImage);
    Project.ClearModified();

    // No event is processed in between: what the user sees right after the menu command.
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    Book->Edit.InstrumentAdded(d);
    TEditComp* image = d->EditImage;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), d->geometry());
    EXPECT_FALSE(d->geometry().isEmpty());
    EXPECT_EQ(image->Picture().size(), d->size());
    EXPECT_EQ(Book->Current->Surface->childAt(d->geometry().center()), image);
    ASSERT_EQ(Book->Edit.QtyMarked(), 1);
    EXPECT_EQ(Book->Edit.MarkedImage(0), image);
    EXPECT_TRUE(Editor->Visible());
    EXPECT_TRUE(Editor->Shows(d));
    EXPECT_TRUE(Project.Modified());
    // The arrow keys work on it straight away.
    const QPoint placed = d->pos();
    Key(Qt::Key_Right);
    EXPECT_EQ(d->pos(), placed + QPoint(10, 0));
}

TEST_F(EditMode_, TheImageFollowsItsInstrumentWhateverMovesOrSizesIt)
{
    // An instrument's constructor sizes it without any setter; a later move of the widget
    // itself goes through no setter either.
    auto* d = TQDNumericOut::ElemCreate(Book->Current);
    EXPECT_EQ(d->EditImage->geometry(), d->geometry());
    d->setGeometry(70, 80, 150, 45);
    EXPECT_EQ(d->EditImage->geometry(), QRect(70, 80, 150, 45));
}

TEST_F(EditMode_, ThePanelShowsPositionsAndSizesChangedOutsideIt)
{
    auto* d = Display(20, 40);
    Click(d->EditImage);
    TEEEIntPaar* position = PositionRow(*Editor);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Edit1->text(), "20");

    Key(Qt::Key_Right);
    EXPECT_EQ(position->Edit1->text(), "30");
    Key(Qt::Key_Down);
    EXPECT_EQ(position->Edit2->text(), "50");
    // Any other change from outside the panel, too.
    d->SetWidth(333);
    auto* size = dynamic_cast<TEEEIntPaar*>(Editor->ShownRow("size"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->Label1->text(), "Breite");
    EXPECT_EQ(size->Edit1->text(), "333");

    // A change the panel makes itself does not reload the rows: what is typed in the other
    // field of the row stays as typed.
    position->Edit2->setText("7");
    position->Edit2->setModified(true);
    position->Edit1->setText("60");
    position->Edit1->setModified(true);
    QTest::keyClick(position->Edit1, Qt::Key_Return);
    EXPECT_EQ(d->x(), 60);
    EXPECT_EQ(position->Edit2->text(), "7");
}

TEST_F(EditMode_, TheFrameOfAnInstrumentAtTheSheetsCornerIsWhole)
{
    auto* d = Display(0, 0);
    Click(d->EditImage);
    QWidget* frame = Book->Edit.MarkFrame(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(EditPanel()->rect().contains(frame->geometry()));
    EXPECT_EQ(frame->geometry(), QRect(0, 0, d->width() + 3, d->height() + 3));
    // A band along each of the four edges, the inside free.
    const QRect r = frame->rect();
    const QRegion band = frame->mask();
    for (QPoint p : {QPoint(1, r.height() / 2), QPoint(r.width() / 2, 1), QPoint(r.width() - 2, r.height() / 2),
                     QPoint(r.width() / 2, r.height() - 2)})
        EXPECT_TRUE(band.contains(p)) << p.x() << "," << p.y();
    EXPECT_FALSE(band.contains(r.center()));
}

TEST_F(EditMode_, TheEditImageShowsAFocusedFieldUnfocused)
{
    Client->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Client.get()));
    auto* typed = TQDNumericOut::ElemCreate(Book->Current);
    typed->SetLeft(10);
    auto* untouched = TQDNumericOut::ElemCreate(Book->Current);
    untouched->SetLeft(300);
    // Typed into in run mode; the field still holds the focus when edit mode takes pictures.
    Book->RunMode();
    typed->ValueEdit->setFocus();
    ASSERT_TRUE(typed->ValueEdit->hasFocus());
    Book->EditMode();
    EXPECT_FALSE(typed->ValueEdit->hasFocus());
    EXPECT_EQ(typed->EditImage->Picture().toImage(), untouched->EditImage->Picture().toImage());
}

TEST_F(EditMode_, ASheetColourChangeRepaintsTheWholeSheet)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Client.get()));
    Display(20, 20);
    // What the screen shows, not a fresh rendering of the widgets.
    auto shown = [this](QPoint at) {
        return QColor(QGuiApplication::primaryScreen()->grabWindow(Client->winId()).toImage().pixel(at));
    };
    const QColor red(255, 0, 0);
    // Left of the property panel and under it.
    const QPoint left(300, 300), underPanel(800, 300);
    Book->Current->Background->ShowListing();
    auto* colour = dynamic_cast<TEEEFarbe*>(Editor->Page(typeid(TSheetBckgnd))->Entries[3]);
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(left) == ToQColor(TSheetBckgnd::DefaultEditColor); }));
    colour->Edit->setText("$000000FF");
    colour->Edit->setModified(true);
    QTest::keyClick(colour->Edit, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(left) == red; }));
    Editor->Hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(underPanel) == red; }));
}
