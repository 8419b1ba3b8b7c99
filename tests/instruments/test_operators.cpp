/*
 * Tests the button, switch bar, remote label and string send from the user's action to the frame
 * sent, then their project files, menus and property pages. A typical test sets the sources, lets
 * Connect compile them and open the recording port, plays mouse or key actions and compares what
 * TakeSent returns. UseUdp swaps the recording port for a real one, and frames are then read from
 * Device instead. The markers on an instrument tell how each send ended, connected or not. The
 * last test runs a demo project against a simulator process and is built when both QUENDAR macros
 * are defined.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <typeindex>

#include "base/uShape.h"
#include "instruments/uQDButton.h"
#include "instruments/uQDRemoteLabel.h"
#include "instruments/uQDStringSend.h"
#include "instruments/uQDSwitch.h"
#include "instruments/uSendAnim.h"
#include "ports/uUDPPort.h"
#include "support/guifixture.h"
#include "support/udppeer.h"
#include "support/wait.h"

namespace {

// Direct children only, so markers on instruments nested inside w are not counted.
QList<TAnim*> Markers(QWidget* w) { return w->findChildren<TAnim*>(Qt::FindDirectChildrenOnly); }

// Oldest first. Markers delete themselves when their run ends, so the list has to be read right
// after the actions it is meant to judge.
std::vector<int> Outcomes(QWidget* w)
{
    std::vector<int> outcomes;
    for (TAnim* m : Markers(w))
        outcomes.push_back(m->Outcome());
    return outcomes;
}

// A mouse event in the middle of w, as the window system delivers it.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // Qt reports the buttons still held after the event: none on a release, the pressed one
    // otherwise.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and has been handled when this returns.
    QApplication::sendEvent(w, &e);
}

// Plays a sequence of mouse actions: "c" left click, "C" right click, "p"/"r" left press and
// release, "P"/"R" right press and release, "d" the second press of a double click.
void Play(QWidget* w, const std::string& actions)
{
    for (char a : actions) {
        switch (a) {
        // Clicks are spelled out as press and release, so a click and its two halves reach the
        // widget as the same events. A letter without a case is skipped.
        case 'c': Play(w, "pr"); break;
        case 'C': Play(w, "PR"); break;
        case 'p': Mouse(w, QEvent::MouseButtonPress, Qt::LeftButton); break;
        case 'r': Mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton); break;
        case 'P': Mouse(w, QEvent::MouseButtonPress, Qt::RightButton); break;
        case 'R': Mouse(w, QEvent::MouseButtonRelease, Qt::RightButton); break;
        case 'd': Mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton); break;
        }
    }
}

// Binary mode keeps the line ends as written, which the byte comparisons need. A file that cannot
// be opened reads as an empty string.
std::string ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Operator instruments sending to a recording interface, and the same through real UDP.
class Operators : public GuiFixture {
protected:
    // Compiles the instruments that exist at this moment, so they and their sources have to be set
    // up before the call.
    void Connect()
    {
        CompileAll(Term);
        Term.Connect();
        ASSERT_TRUE(Term.Connected());
    }
    // A real UDP interface on loopback that sends to Device; the recording one is dropped.
    TUDPPort* UseUdp()
    {
        Ports.Remove(*Port);
        // TakeSent reads through this pointer, so it is not for tests that have switched to UDP.
        Port = nullptr;
        auto* port = &Ports.Add<TUDPPort>();
        port->LocalIp = "127.0.0.1";
        // Port 0 lets the system pick a free port. A test that has to send to it takes the address
        // from the port's thread after connecting.
        port->LocalPort = "0";
        port->ClientIp = "127.0.0.1";
        port->ClientPort = Device.PortText();
        return port;
    }
    std::vector<std::string> TakeSent()
    {
        std::vector<std::string> sent;
        // Swapping empties the record, so the next call returns just the frames sent since this
        // one.
        sent.swap(Port->Sent);
        return sent;
    }

    // The base class is built before this member, so Ports exists when the recording port is
    // added.
    FakePort* Port = &Ports.Add<FakePort>();
    Peer Device;
};

using Strings = std::vector<std::string>;

} // namespace

// ---- button ----

TEST_F(Operators, ButtonSendsOneOnClickAndOneThenZeroInTheOnOffMode)
{
    auto* b = TQDButton::ElemCreate(Book->Current);
    b->SetSource("#5");
    Connect();
    // In the plain mode a press alone sends nothing and the right button is ignored. In the on-off
    // mode the press sends 1 and the release 0, with either button.
    struct {
        bool onOff;
        const char* actions;
        Strings frames;
    } cases[] = {
        {false, "c", {"#5F1;"}},
        {false, "cc", {"#5F1;", "#5F1;"}},
        {false, "p", {}},
        {false, "C", {}},
        {true, "c", {"#5F1;", "#5F0;"}},
        {true, "p", {"#5F1;"}},
        {true, "r", {"#5F0;"}},
        {true, "C", {"#5F1;", "#5F0;"}},
        // A double click: every 1 is followed by its 0.
        {true, "prdr", {"#5F1;", "#5F0;", "#5F1;", "#5F0;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "on-off " << c.onOff << " actions " << c.actions);
        // One button serves all the cases in turn: the on-off case "p" leaves it down, and the "r"
        // case after it brings it up, which is why its single frame is the 0.
        b->SetDoubleNotify(c.onOff);
        Play(b->PushButton, c.actions);
        EXPECT_EQ(TakeSent(), c.frames);
    }
}

TEST_F(Operators, ButtonThroughUdp)
{
    UseUdp();
    auto* b = TQDButton::ElemCreate(Book->Current);
    b->SetSource("#12");
    b->SetDoubleNotify(true);
    Connect();
    Play(b->PushButton, "c");
    EXPECT_EQ(Device.Receive(), "#12F1;");
    EXPECT_EQ(Device.Receive(), "#12F0;");
    // Each half of the click is a send of its own and leaves its own marker.
    EXPECT_EQ(Outcomes(b), (std::vector<int>{soSent, soSent}));
}

TEST_F(Operators, ButtonMarkersWhenItCannotSend)
{
    auto* b = TQDButton::ElemCreate(Book->Current);
    b->SetSource("#5");
    b->SetDoubleNotify(true);
    // Not connected: a press shows two yellow markers, down and up.
    Play(b->PushButton, "c");
    EXPECT_EQ(Outcomes(b), (std::vector<int>{soNotSent, soNotSent}));

    auto* bad = TQDButton::ElemCreate(Book->Current);
    bad->SetSource("#5+1");
    Connect();
    // One marker from this click in the plain mode and two from the next in the on-off mode make
    // the three counted below.
    Play(bad->PushButton, "c");
    bad->SetDoubleNotify(true);
    Play(bad->PushButton, "c");
    EXPECT_EQ(Outcomes(bad), (std::vector<int>{soUnusable, soUnusable, soUnusable}));
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(Operators, ButtonCaption)
{
    auto* b = TQDButton::ElemCreate(Book->Current);
    EXPECT_EQ(b->PushButton->text(), "Start");
    b->SetDoubleNotify(true);
    EXPECT_EQ(b->PushButton->text(), "Start");
    b->SetDenom("Pumpe");
    b->SetSource("#5");
    // With both flags off the caption falls back to the source, the same text as with the source
    // flag alone.
    struct {
        bool name, source;
        const char* caption;
    } cases[] = {{true, true, "Pumpe =#5"}, {true, false, "Pumpe"}, {false, true, "=#5"}, {false, false, "=#5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        b->SetShowDenom(c.name);
        b->SetShowSource(c.source);
        EXPECT_EQ(b->PushButton->text(), c.caption);
    }
    // Never blank: without a name what it sends to, without that what it is.
    b->SetShowDenom(true);
    b->SetShowSource(false);
    b->SetDenom("");
    EXPECT_EQ(b->PushButton->text(), "=#5");
    b->SetSource("");
    EXPECT_EQ(b->PushButton->text(), "Taster");
    b->SetDenom("Pumpe");
    b->SetSource("#5");
    // The button covers the inside of the frame and one pixel more on each side.
    b->SetFrameWidth(4);
    // With a frame of 4 the button starts at 4 - 1 = 3 and measures 94 by 44 pixels.
    EXPECT_EQ(b->PushButton->geometry(), QRect(3, 3, 100 - 8 + 2, 50 - 8 + 2));
}

// ---- switch bar ----

TEST_F(Operators, SwitchBarSendsPerModeAndAction)
{
    // Each bar starts with switch 0 pressed. In the switch bar mode two clicks on 9 send 91 and
    // 90, then 0 goes off as 00 and 3 comes on as 31, so 3 alone stays pressed. In the DIP mode
    // switch 0 already counts 1, so pressing 2 gives 1 + 4 = 5.
    struct {
        int32_t mode;
        int32_t count;
        std::vector<int> clicks;
        Strings frames;
        std::vector<int> pressedAfter;
    } cases[] = {
        // XOR: the index; the pressed switch clicked again sends nothing and stays pressed.
        {smXor, 3, {2, 2, 0, 1}, {"#5F2;", "#5F0;", "#5F1;"}, {1}},
        {smXor, 3, {0}, {}, {0}},
        // Switch bar: index and new state digit.
        {smSwitchBar, 10, {9, 9, 0, 3}, {"#5F91;", "#5F90;", "#5F00;", "#5F31;"}, {3}},
        // DIP: the sum of 2^i over the pressed switches; a click beyond the count is none.
        {smDip, 3, {3, 2}, {"#5F5;"}, {0, 2}},
        {smDip, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"#5F3;", "#5F7;", "#5F15;", "#5F31;", "#5F63;", "#5F127;", "#5F255;", "#5F511;", "#5F1023;"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {smDip, 10, {0}, {"#5F0;"}, {}},
    };
    // A bar of its own for each case, all compiled together.
    std::vector<TQDSwitch*> bars;
    for (const auto& c : cases) {
        bars.push_back(TQDSwitch::ElemCreate(Book->Current));
        bars.back()->SetSource("#5");
        bars.back()->SetSwitchMode(c.mode);
        bars.back()->SetSwitchQty(c.count);
    }
    Connect();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        TQDSwitch* s = bars[k];
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " count " << c.count);
        // An index beyond the count has no switch on the bar to click, so it goes straight to
        // ButtonClick, which has to return 0.
        for (int i : c.clicks)
            if (i < c.count)
                QTest::mouseClick(s->Switches[i], Qt::LeftButton);
            else
                EXPECT_EQ(s->ButtonClick(i), 0);
        // The bars share one port and one channel, so the record is emptied bar by bar to tell
        // their frames apart.
        EXPECT_EQ(TakeSent(), c.frames);
        std::vector<int> pressed;
        for (int i = 0; i < c.count; ++i)
            if (s->IsPressed(i)) {
                pressed.push_back(i);
                // What the bar reports and what the key shows have to agree.
                EXPECT_TRUE(s->Switches[i]->Pressed());
            }
        EXPECT_EQ(pressed, c.pressedAfter);
    }
}

TEST_F(Operators, SwitchBarThroughUdpAndItsMarkers)
{
    UseUdp();
    auto* s = TQDSwitch::ElemCreate(Book->Current);
    s->SetSource("#7");
    auto* bad = TQDSwitch::ElemCreate(Book->Current);
    bad->SetSource("#7+1");
    // Not connected: yellow, and the switch state changes anyway.
    QTest::mouseClick(s->Switches[1], Qt::LeftButton);
    // In the default mode pressing one switch releases the other, and this happens even though
    // nothing could be sent.
    EXPECT_TRUE(s->IsPressed(1));
    EXPECT_FALSE(s->IsPressed(0));
    EXPECT_EQ(Outcomes(s), (std::vector<int>{soNotSent}));
    Connect();
    // This click counts as a change because the unconnected click had moved the state to switch 1.
    // Had 0 still been pressed, no frame would go out.
    QTest::mouseClick(s->Switches[0], Qt::LeftButton);
    EXPECT_EQ(Device.Receive(), "#7F0;");
    QTest::mouseClick(bad->Switches[1], Qt::LeftButton);
    EXPECT_EQ(Outcomes(bad), (std::vector<int>{soUnusable}));
    // A send that fails does not undo the click.
    EXPECT_TRUE(bad->IsPressed(1));
    EXPECT_EQ(Device.Receive(200), "");
}

TEST_F(Operators, SwitchCountAndCaptions)
{
    auto* s = TQDSwitch::ElemCreate(Book->Current);
    EXPECT_EQ(s->GetCaption(0), "Aus");
    EXPECT_EQ(s->GetCaption(1), "Ein");
    // Refused, not clamped: clamping would have given 10 or 1 instead of the 2 from before.
    for (int32_t n : {11, 0, -1}) {
        s->SetSwitchQty(n);
        EXPECT_EQ(s->GetSwitchQty(), 2);
    }
    s->SetCaption(2, "Auto"); // beyond the count: ignored
    EXPECT_EQ(s->GetCaption(2), "");
    s->SetSwitchQty(3);
    s->SetCaption(2, "Auto");
    EXPECT_EQ(s->GetCaption(2), "Auto");
    int shown = 0;
    // Counted by visibility, so switches that are in the list but hidden do not matter.
    for (TSwitch* sw : s->Switches)
        shown += sw->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);

    // The page shows one caption row per switch.
    Editor->Show(s);
    // isHidden asks for the row's own flag, so the count is right even while the window around the
    // page is not on screen.
    auto captionRows = [this] {
        int n = 0;
        for (TEEEintrag* row : PageOf<TQDSwitch>()->Entries)
            if (dynamic_cast<TEEEZeichenfeld*>(row) && !row->isHidden())
                ++n;
        return n;
    };
    EXPECT_EQ(captionRows(), 3);
    // A count written through its row shows the caption rows at once.
    auto* count = dynamic_cast<TEEEIntFeld*>(PageOf<TQDSwitch>()->Entries[11]);
    ASSERT_NE(count, nullptr);
    count->Edit->setText("5");
    // Show is not called again, so the page has to react to the new count by itself.
    count->Apply();
    EXPECT_EQ(captionRows(), 5);
}

TEST_F(Operators, SwitchBarLayout)
{
    auto* s = TQDSwitch::ElemCreate(Book->Current);
    const int f = s->GetFrameWidth();
    s->SetWidth(120 + 1);
    // 121 − 12 = 109 pixels: 55 and 54.
    EXPECT_EQ(s->Switches[0]->geometry(), QRect(f, f, 55, 50 - 2 * f));
    EXPECT_EQ(s->Switches[1]->geometry(), QRect(f + 55, f, 54, 50 - 2 * f));

    // The name header grows the bar by its height, the switches keep theirs.
    s->SetDenom("Pumpe");
    s->SetShowDenom(true);
    const int header = s->GetHeaderHeight();
    EXPECT_GT(header, 4);
    EXPECT_EQ(s->GetHeight(), 50 + header);
    EXPECT_EQ(s->Switches[0]->geometry(), QRect(f, f + header, 55, 50 - 2 * f));
    EXPECT_EQ(s->NameLabel->text(), "Pumpe");
    s->SetSource("#5");
    s->SetShowSource(true);
    EXPECT_EQ(s->NameLabel->text(), "Pumpe=#5");
    // Name and source share one header line, so adding the source does not grow the bar a second
    // time.
    EXPECT_EQ(s->GetHeight(), 50 + header);
    s->SetShowDenom(false);
    // The header stays as long as one of the two is shown and goes with the last of them.
    EXPECT_EQ(s->NameLabel->text(), "=#5");
    s->SetShowSource(false);
    EXPECT_EQ(s->GetHeight(), 50);
    EXPECT_EQ(s->GetHeaderHeight(), 0);

    // Vertical: the first switch keeps its size; the bar is stacked.
    s->SetIsVert(1);
    // With a frame of 6 the bar is now 55 + 12 = 67 wide and 2 × 38 + 12 = 88 high, and the second
    // switch starts at y = 6 + 38 = 44.
    EXPECT_EQ(s->GetWidth(), 55 + 2 * f);
    EXPECT_EQ(s->GetHeight(), 2 * (50 - 2 * f) + 2 * f);
    EXPECT_EQ(s->Switches[1]->geometry(), QRect(f, f + 50 - 2 * f, 55, 50 - 2 * f));

    // Ten switches on a bar far too narrow: each still at least one pixel.
    s->SetIsVert(0);
    s->SetSwitchQty(10);
    // Leaves 4 pixels inside the frame for ten switches.
    s->SetWidth(2 * f + 4);
    for (TSwitch* sw : s->Switches) {
        EXPECT_GE(sw->width(), 1);
        EXPECT_GE(sw->height(), 1);
    }
    s->SetHeight(2);
    for (TSwitch* sw : s->Switches)
        EXPECT_GE(sw->height(), 1);
    s->Switches[9]->grab(); // paints without failing
}

TEST(SwitchMaths, Spans)
{
    using SwitchBar::TSpan;
    // The remainder goes to the first spans, one pixel each: 10 over 3 gives 4, 3, 3 at offsets 0,
    // 4, 7. The minimum of one pixel outranks the length, so four switches on 2 pixels get four
    // spans that run past the end.
    struct {
        int length, n;
        std::vector<TSpan> spans;
    } cases[] = {
        {109, 2, {{0, 55}, {55, 54}}},
        {10, 3, {{0, 4}, {4, 3}, {7, 3}}},
        {9, 3, {{0, 3}, {3, 3}, {6, 3}}},
        {2, 4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {0, 2, {{0, 1}, {1, 1}}},
        {-20, 2, {{0, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.n);
        EXPECT_EQ(SwitchBar::Spans(c.length, c.n), c.spans);
    }
}

TEST(SwitchMaths, ReleasedShading)
{
    // h = 40: a = 15 rows from 245 to 221, then b = 23 rows from 220 to 205.
    struct {
        int y, h, grey;
    } cases[] = {
        {1, 40, 245}, {15, 40, 221}, {8, 40, 245 - (7 * 24) / 14}, {16, 40, 220}, {38, 40, 205},
        {27, 40, 220 - (11 * 15) / 22},
        // Tiny keys: both parts are at least two rows.
        {1, 4, 245}, {2, 4, 221}, {3, 4, 220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " h " << c.h);
        EXPECT_EQ(SwitchBar::ReleasedGrey(c.y, c.h), c.grey);
    }
}

TEST(SwitchMaths, KeyLooks)
{
    // The image starts out magenta, a colour the key does not use, so a pixel that Paint leaves
    // out gives itself away.
    auto paint = [](int w, int h, bool pressed) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        TSwitch::Paint(p, w, h, pressed, QString(), QFont(), Qt::black);
        return img;
    };
    // Packs a pixel with red in the lowest byte, the order used in the tables below.
    auto bgr = [](const QImage& img, int x, int y) {
        const QRgb c = img.pixel(x, y);
        return static_cast<uint32_t>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
    };
    const QImage up = paint(30, 20, false);
    // Top and left edges are white, right and bottom grey; where they meet, at (29,0) and (0,19),
    // grey wins. Inside, row 1 is 0xF5 = 245 and row 18 is 0xCD = 205, the two ends of the shading
    // checked in ReleasedShading.
    struct {
        int x, y;
        uint32_t color;
    } released[] = {
        {0, 0, 0xFFFFFF}, {28, 0, 0xFFFFFF}, {0, 18, 0xFFFFFF}, {29, 0, 0xA0A0A0},
        {29, 18, 0xA0A0A0}, {0, 19, 0xA0A0A0}, {1, 1, 0xF5F5F5}, {28, 18, 0xCDCDCD},
    };
    for (const auto& c : released) {
        SCOPED_TRACE(testing::Message() << "released " << c.x << "," << c.y);
        EXPECT_EQ(bgr(up, c.x, c.y), c.color);
    }
    const QImage down = paint(30, 20, true);
    // Two nested frames surround a face of one colour. Each is darker at the top and left and
    // lighter at the right and bottom, the reverse of the released key.
    struct {
        int x, y;
        uint32_t color;
    } pressed[] = {
        {15, 10, 0xFAB387}, {0, 0, 0xB09C82}, {0, 18, 0xB09C82}, {29, 5, 0xF5EDE2}, {0, 19, 0xF5EDE2},
        {1, 1, 0xB8A78F},   {27, 1, 0xB8A78F}, {28, 1, 0xEBDBC7}, {1, 18, 0xEBDBC7},
    };
    for (const auto& c : pressed) {
        SCOPED_TRACE(testing::Message() << "pressed " << c.x << "," << c.y);
        EXPECT_EQ(bgr(down, c.x, c.y), c.color);
    }
    // Keys of one or two pixels draw inside their bounds.
    for (QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 3)}) {
        const QImage tiny = paint(size.width(), size.height(), false);
        EXPECT_NE(tiny.pixel(0, 0), QColor(Qt::magenta).rgb());
    }
}

// ---- remote label ----

TEST_F(Operators, RemoteLabelShowsTheChannelTextAtTheRefreshTick)
{
    auto* l = TQDRemoteLabel::ElemCreate(Book->Current);
    EXPECT_EQ(l->TextLabel->Text(), "leer");
    l->SetSource("#5");
    CompileAll(Term);
    ASSERT_TRUE(l->CompiledOk);
    // The cases build on one another: a frame that does not concern the label has to leave the
    // text of the case before. An empty text clears the label and does not bring back the start
    // text.
    struct {
        const char* frame;
        const char* shown;
    } cases[] = {
        {"#5SEins;", "Eins"},
        {"#5S;", ""},
        {"#5SZwei Worte;", "Zwei Worte"},
        {"#5F3;", "Zwei Worte"}, // a number on the channel is not a text
        {"#6SAndere;", "Zwei Worte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Term.ProcessCommand(c.frame, nullptr, true);
        Term.RefreshDisplays();
        EXPECT_EQ(l->TextLabel->Text(), c.shown);
    }
    // Shows the start text at once, with no refresh tick in between.
    l->ResetValue();
    EXPECT_EQ(l->TextLabel->Text(), "leer");
    const int f = l->GetFrameWidth();
    EXPECT_EQ(l->TextLabel->geometry(), QRect(f, f, 200 - 2 * f, 50 - 2 * f));
    // A long text wraps in the face and is cut at its bounds.
    l->SetText(QString(40, 'x').toStdString() + " " + std::string(300, 'y'));
    l->UpdateDisplay();
    // grab() forces the label to paint. There is nothing to compare afterwards; the test is that
    // drawing a word of 300 letters, with no blank to break at, returns.
    l->TextLabel->grab();
}

TEST_F(Operators, RemoteLabelThroughUdpNeverShowsAHalfWrittenText)
{
    TUDPPort* port = UseUdp();
    auto* l = TQDRemoteLabel::ElemCreate(Book->Current);
    l->SetSource("#5");
    Connect();
    // Texts of very different lengths arrive while the display reads them.
    const std::set<QString> sent = {"A", QString(200, 'B'), "Cc", QString(120, 'D')};
    // Set by this thread and read by the sending one, hence atomic. It ends both loops of that
    // thread.
    std::atomic<bool> done{false};
    std::thread device([&] {
        // The set is sorted, so each round alternates short and long texts: 1, 200, 2 and 120
        // characters. A mixture of two neighbours would differ from both.
        for (int round = 0; round < 100 && !done; ++round)
            for (const QString& t : sent)
                Device.SendTo(port->Thread->Self, "#5S" + t.toStdString() + ";");
        // Repeated: a datagram may be lost when the receiver falls behind.
        while (!done) {
            Device.SendTo(port->Thread->Self, "#5SEnde;");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // Once false it stays false, because each later round is combined with it by &&.
    bool whole = true;
    const bool ended = QTest::qWaitFor([&] {
        Term.RefreshDisplays();
        const QString shown = l->TextLabel->Text();
        // Allowed are the start text, the end text and the four that were sent; anything else was
        // put together from parts.
        whole = whole && (shown == "leer" || shown == "Ende" || sent.count(shown) == 1);
        return shown == "Ende";
    }, 20000);
    // Set after a timeout as well, or the thread would go on sending and join would not return.
    // The join has to come before this function ends, because the thread uses its local variables
    // by reference.
    done = true;
    device.join();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(whole);
}

// ---- string send ----

TEST_F(Operators, StringSendSendsTheTextAsTypedOrNothingWithARedMarker)
{
    auto* s = TQDStringSend::ElemCreate(Book->Current);
    s->SetSource("#5");
    Connect();
    struct {
        std::string text;
        int outcome;
        Strings frames;
    } cases[] = {
        {"Test12", soSent, {"#5STest12;"}},
        {"", soSent, {"#5S;"}},
        {"  a b  ", soSent, {"#5S  a b  ;"}},
        {"Grüße", soSent, {"#5SGrüße;"}},
        // It would end the command early, or start one on another channel past the filter.
        {"a;b", soUnusable, {}},
        {"x#7F1", soUnusable, {}},
        {"#", soUnusable, {}},
        // "#5S" + text + ";" is at most 255 characters.
        {std::string(251, 'z'), soSent, {"#5S" + std::string(251, 'z') + ";"}},
        {std::string(252, 'z'), soUnusable, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        s->SetEditText(c.text);
        QTest::mouseClick(s->SendButton, Qt::LeftButton);
        EXPECT_EQ(TakeSent(), c.frames);
        // Markers of earlier cases may still be running, so the newest one is taken as the answer
        // to this click.
        EXPECT_EQ(Outcomes(s).back(), c.outcome);
        EXPECT_EQ(s->GetEditText(), c.text); // the field keeps its text
    }
    // On a three-digit channel the room for the text is one character less.
    EXPECT_TRUE(TQDStringSend::SendableText(5, std::string(251, 'z')));
    // On channel 500 the "#500S" and the semicolon take 6 characters, so 249 make 255, which still
    // fits, and 250 make 256.
    EXPECT_FALSE(TQDStringSend::SendableText(500, std::string(250, 'z')));
    EXPECT_TRUE(TQDStringSend::SendableText(500, std::string(249, 'z')));
}

TEST_F(Operators, StringSendThroughUdpWithEnter)
{
    UseUdp();
    auto* s = TQDStringSend::ElemCreate(Book->Current);
    s->SetSource("#5");
    auto* bad = TQDStringSend::ElemCreate(Book->Current);
    bad->SetSource("#5+1");
    s->ValueEdit->setText("Test12");
    // Not connected: yellow, nothing sent.
    QTest::keyClick(s->ValueEdit, Qt::Key_Return);
    EXPECT_EQ(Outcomes(s), (std::vector<int>{soNotSent}));
    Connect();
    QTest::keyClick(s->ValueEdit, Qt::Key_Return);
    EXPECT_EQ(Device.Receive(), "#5STest12;");
    EXPECT_EQ(s->ValueEdit->text(), "Test12");
    // Typed text goes out unchanged, blanks included.
    s->ValueEdit->clear();
    // Typed key by key, so a filter on the field or a trim before sending would show in the frame.
    QTest::keyClicks(s->ValueEdit, " Hallo Welt ");
    QTest::keyClick(s->ValueEdit, Qt::Key_Enter);
    EXPECT_EQ(Device.Receive(), "#5S Hallo Welt ;");
    EXPECT_EQ(Outcomes(s).back(), soSent);
    // A text that could be sent, so the red outcome has to come from the source #5+1.
    bad->ValueEdit->setText("x");
    EXPECT_EQ(bad->Send(), soUnusable);
    EXPECT_EQ(Device.Receive(200), "");
}

TEST_F(Operators, StringSendLayout)
{
    auto* s = TQDStringSend::ElemCreate(Book->Current);
    const int f = s->GetFrameWidth();
    const int h = 50 - 2 * f;
    EXPECT_EQ(s->EditBox->geometry(), QRect(f, f, 200 - 2 * f, h));
    // With a frame of 6, h is 38: the field runs from x = 7 for 149 pixels, and the button is 40
    // by 40 at x = 155. It covers the last column of the field and stands one pixel over the box
    // at the top, right and bottom.
    EXPECT_EQ(s->ValueEdit->geometry(), QRect(f + 1, f + 1, 200 - 2 * f - h - 1, h - 2));
    EXPECT_EQ(s->SendButton->geometry(), QRect(f + 200 - 2 * f - h - 1, f - 1, h + 2, h + 2));
    EXPECT_FALSE(s->NameLabel->isVisible());

    // The flag reserves the name line even for an empty name.
    s->SetShowName(true);
    const int n = s->GetNameHeight();
    EXPECT_GT(n, 0);
    EXPECT_TRUE(s->NameLabel->isVisible());
    EXPECT_EQ(s->NameLabel->text(), "");
    // The instrument stays 50 high: the name line and a gap of 5 are taken from the box. The
    // switch bar does the opposite and grows by its header.
    EXPECT_EQ(s->EditBox->geometry(), QRect(f, f + n + 5, 200 - 2 * f, 50 - (f + n + 5) - f));
    s->SetDenom("Befehl");
    s->SetSource("#5");
    s->SetShowSource(true);
    EXPECT_EQ(s->NameLabel->text(), "Befehl => #5");
    s->SetShowName(false);
    // The arrow belongs to the source, so it stays when the name goes.
    EXPECT_EQ(s->NameLabel->text(), "=> #5");
    s->SetShowSource(false);
    EXPECT_EQ(s->GetNameHeight(), 0);
    EXPECT_EQ(s->EditBox->geometry(), QRect(f, f, 200 - 2 * f, h));
    EXPECT_FALSE(s->SendButton->icon().isNull());
}

// ---- files ----

namespace {

// Saves the project into a temporary directory and loads it back. Load resets the sheets first, so
// instruments have to be fetched again with All afterwards and older pointers left alone.
class OperatorFiles : public GuiFixture {
protected:
    std::string Save(const char* name)
    {
        const std::string path = Dir.filePath(name).toStdString();
        Project.SetFile(path);
        // EXPECT instead of ASSERT, because a fatal assertion works just in functions that return
        // void.
        EXPECT_TRUE(Project.SaveAll());
        return path;
    }
    void Load(const std::string& path)
    {
        Book->ResetSheets();
        Project.SetFile(path);
        ASSERT_TRUE(Project.LoadAll());
    }
    template <class T>
    std::vector<T*> All()
    {
        std::vector<T*> found;
        // Keeps the order of the sheet, so the tests can pick instruments by index in the order
        // they were created.
        for (TQDElement* e : Book->Current->Elements)
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        return found;
    }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(OperatorFiles, RoundTripsByteForByte)
{
    auto* b = TQDButton::ElemCreate(Book->Current);
    b->SetDenom("Pumpe");
    b->SetSource("#20");
    b->SetShowDenom(true);
    b->SetDoubleNotify(true);
    b->SetLeft(10);

    // Two switch bars of different counts keep their own captions.
    auto* three = TQDSwitch::ElemCreate(Book->Current);
    three->SetSource("#21");
    three->SetSwitchQty(3);
    three->SetCaption(2, "Auto");
    three->SetSwitchMode(smDip);
    three->SetDenom("Betrieb");
    three->SetShowDenom(true);
    three->SetTextFont(TFont{"DejaVu Sans", 14, 0x0000FF, {true, false, false, false}});
    auto* five = TQDSwitch::ElemCreate(Book->Current);
    five->SetSource("#22");
    five->SetSwitchQty(5);
    for (int i = 0; i < 5; ++i)
        five->SetCaption(i, "S" + std::to_string(i));
    five->SetIsVert(1);
    five->SetSwitchMode(smSwitchBar);
    five->SetShowSource(true);

    auto* l = TQDRemoteLabel::ElemCreate(Book->Current);
    l->SetSource("#9");
    l->SetBackColor(0x00CCFFCC);
    auto* s = TQDStringSend::ElemCreate(Book->Current);
    s->SetSource("#23");
    s->SetShowName(true);
    s->SetEditText("Hallo");
    s->SetEditBackColor(0x00EEFFFF);

    // Read before Load, while the pointer is still good. The value already contains the header,
    // which the loaded bar must not add again.
    const int threeHeight = three->GetHeight();
    const std::string first = Save("first.qndr");
    const std::string text = ReadAll(first);
    // Searches for whole runs of lines, so the order of the keys counts and not just their
    // presence.
    EXPECT_NE(text.find("QDBUTTON\ndenom \"Pumpe\"\nsource \"#20\"\nshowDenom true\nshowSource false\n"
                        "position x=10 y=0\nsize x=100 y=50\ndoubleNotify true\nfont name="),
              std::string::npos);
    // "font" directly after caption2 shows that no more captions are written than switchQty says.
    EXPECT_NE(text.find("switchQty 3\ncaption0 \"Aus\"\ncaption1 \"Ein\"\ncaption2 \"Auto\"\nfont "),
              std::string::npos);
    EXPECT_NE(text.find("switchQty 5\ncaption0 \"S0\"\ncaption1 \"S1\"\ncaption2 \"S2\"\ncaption3 \"S3\"\n"
                        "caption4 \"S4\"\nfont "),
              std::string::npos);
    EXPECT_NE(text.find("orientation vert\nmode switchbar\n"), std::string::npos);
    EXPECT_NE(text.find("orientation horz\nmode dipSwitch\n"), std::string::npos);
    EXPECT_NE(text.find("QDREMOTELABEL\ndenom \"\"\nsource \"#9\"\nposition x=0 y=0\nsize x=200 y=50\nfont "),
              std::string::npos);
    EXPECT_NE(text.find("editBackColor $00EEFFFF\nframeColor $00C0C0C0\nframewidth 6\nedittext \"Hallo\"\n"),
              std::string::npos);

    Load(first);
    const auto bars = All<TQDSwitch>();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->GetSwitchQty(), 3);
    EXPECT_EQ(bars[0]->GetCaption(2), "Auto");
    EXPECT_EQ(bars[0]->GetHeight(), threeHeight); // the header does not grow it again
    EXPECT_EQ(bars[1]->GetCaption(4), "S4");
    EXPECT_TRUE(bars[0]->IsPressed(0)); // pressed states are not stored
    ASSERT_EQ(All<TQDStringSend>().size(), 1u);
    EXPECT_EQ(All<TQDStringSend>()[0]->GetEditText(), "Hallo");
    ASSERT_EQ(All<TQDButton>().size(), 1u);
    EXPECT_TRUE(All<TQDButton>()[0]->GetDoubleNotify());
    EXPECT_EQ(All<TQDButton>()[0]->PushButton->text(), "Pumpe");

    // Saving what was just loaded has to give the same bytes. The second load and third save catch
    // a value that drifts from one cycle to the next.
    const std::string second = Save("second.qndr");
    EXPECT_EQ(ReadAll(second), text);
    Load(second);
    EXPECT_EQ(ReadAll(Save("third.qndr")), text);
}

TEST_F(OperatorFiles, ACopyOfASwitchBarWithItsNameKeepsItsSize)
{
    auto* s = TQDSwitch::ElemCreate(Book->Current);
    s->SetDenom("Licht");
    s->SetShowDenom(true);
    s->SetTextFont(TFont{"DejaVu Sans", 20, 0, {}});
    s->SetSwitchQty(4);
    s->SetCaption(3, "Hell");
    auto* copy = dynamic_cast<TQDSwitch*>(s->Duplicate());
    ASSERT_NE(copy, nullptr);
    // The copied height already includes the header, so switching the name on in the copy must not
    // add it a second time.
    EXPECT_EQ(copy->size(), s->size());
    EXPECT_EQ(copy->GetHeaderHeight(), s->GetHeaderHeight());
    EXPECT_EQ(copy->GetCaption(3), "Hell");
    EXPECT_EQ(copy->Switches[0]->geometry(), s->Switches[0]->geometry());
    // Afterwards the name header grows and shrinks it as usual.
    copy->SetShowDenom(false);
    EXPECT_EQ(copy->GetHeight(), s->GetHeight() - s->GetHeaderHeight());
}

TEST_F(OperatorFiles, MenusHoldTheOperatorKinds)
{
    auto names = [](TMenuGroup g) {
        std::vector<std::string> n;
        for (const TKindInfo* k : KindsOfMenu(g))
            n.push_back(k->KindName);
        return n;
    };
    EXPECT_EQ(names(mgSwitches), (std::vector<std::string>{"QDButton", "QDSwitch"}));
    EXPECT_EQ(names(mgText), (std::vector<std::string>{"QDRemoteLabel", "QDStringSend"}));
    // Creating through the kind's own function has to give an instrument with the same code. Its
    // page is looked up by the object's real class, so a kind without a registered page fails
    // here.
    for (TMenuGroup g : {mgSwitches, mgText})
        for (const TKindInfo* k : KindsOfMenu(g)) {
            SCOPED_TRACE(k->KindName);
            TQDElement* e = k->Create(Book->Current);
            EXPECT_EQ(e->KindCode, k->KindCode);
            EXPECT_NE(Editor->Page(typeid(*e)), nullptr);
        }
}

TEST_F(OperatorFiles, PropertyPagesInTheirRowOrder)
{
    using R = std::type_index;
    const R title = typeid(TEEETitel), line = typeid(TEEELinie), text = typeid(TEEEZeichenfeld),
            named = typeid(TEEEZeichenUAuswahl), out = typeid(TEEEAusgangUAuswahl), in = typeid(TEEEEingang),
            pair = typeid(TEEEIntPaar), check = typeid(TEEEAuswahlFeld), choice = typeid(TEEEAuswahlbox),
            number = typeid(TEEEIntFeld), font = typeid(TEEEFont), color = typeid(TEEEFarbe),
            about = typeid(TEEEBeschreibung);
    std::vector<R> switchRows = {title, line, named, out, line, choice, choice, line, pair, pair, line, number};
    // Ten caption rows exist whatever the switch count is; surplus ones are hidden. They take
    // places 12 to 21, which is why the caption for switch 9 is looked up at 21 below.
    switchRows.insert(switchRows.end(), 10, text);
    switchRows.insert(switchRows.end(), {line, font, color, color, number, line, about, line});
    struct {
        const char* kind;
        TEEListing* listing;
        std::vector<R> rows;
    } cases[] = {
        {"button", PageOf<TQDButton>(),
         {title, line, named, out, line, pair, pair, line, check, line, font, color, number, line, about, line}},
        {"switch bar", PageOf<TQDSwitch>(), switchRows},
        {"remote label", PageOf<TQDRemoteLabel>(),
         {title, line, text, in, line, pair, pair, line, font, color, color, number, line, about, line}},
        {"string send", PageOf<TQDStringSend>(),
         {title, line, named, out, line, pair, pair, line, font, color, color, color, number, line, about, line}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(c.listing, nullptr);
        std::vector<R> rows;
        // typeid compares the exact class of the row, where a dynamic_cast would also accept a
        // derived one.
        for (TEEEintrag* row : c.listing->Entries)
            rows.emplace_back(typeid(*row));
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(dynamic_cast<TEEETitel*>(PageOf<TQDSwitch>()->Entries[0])->Caption->text(), "Schalterleiste");
    EXPECT_EQ(dynamic_cast<TEEEZeichenfeld*>(PageOf<TQDSwitch>()->Entries[21])->Caption->text(), "Beschriftung (=9)");

    // The count row writes through the switch bar's setter: out of range is ignored.
    auto* s = TQDSwitch::ElemCreate(Book->Current);
    Editor->Show(s);
    auto* count = dynamic_cast<TEEEIntFeld*>(PageOf<TQDSwitch>()->Entries[11]);
    ASSERT_NE(count, nullptr);
    // The 4 is taken, and 11 and 0 leave it in place, so one check at the end covers all three.
    for (const char* typed : {"4", "11", "0"}) {
        count->Edit->setText(typed);
        count->Apply();
    }
    EXPECT_EQ(s->GetSwitchQty(), 4);
}

// ---- the demo against the device simulator ----

#if defined(QUENDAR_SIM) && defined(QUENDAR_SOURCE_DIR)

#include <QFile>
#include <QProcess>

#include "ports/uPortKinds.h"

namespace {

uint16_t FreeUdpPort()
{
    TUdpSocket probe;
    EXPECT_EQ(probe.Bind("127.0.0.1", "0"), 0);
    // The bound address holds the port in network byte order; ntohs gives the number that is later
    // written as text.
    return ntohs(probe.BoundAddress().Port);
}

bool PortTaken(uint16_t port)
{
    TUdpSocket probe;
    // Bind returns 0 on success, so another value is taken to mean that somebody else holds the
    // port.
    return probe.Bind("127.0.0.1", std::to_string(port)) != 0;
}

template <class T>
T* Named(const TSheetBook& book, const std::string& denom)
{
    // Searches the sheets in order and returns the first match. The result is null when no
    // instrument of this type has the name, so callers check it before use.
    for (TSheet* sheet : book.Sheets)
        for (TQDElement* e : sheet->Elements)
            if (auto* t = dynamic_cast<T*>(e); t && t->GetDenom() == denom)
                return t;
    return nullptr;
}

} // namespace

TEST_F(OperatorFiles, DemoOperatorsAreAnsweredByTheSimulator)
{
    // A copy, so that the demo's recorder writes beside it and not into the sources.
    const QString demo = Dir.filePath("demo.qndr");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDAR_SOURCE_DIR "/examples/demo.qndr"), demo));
    // Comes before Load, so that the port sections are declared by the time the project file is
    // read.
    DeclarePortSections(Ports, Project);
    Load(demo.toStdString());
    auto* pump = Named<TQDButton>(*Book, "Pumpe");
    auto* mode = Named<TQDSwitch>(*Book, "Betriebsart");
    auto* command = Named<TQDStringSend>(*Book, "Befehl");
    auto* answer = Named<TQDRemoteLabel>(*Book, "Antwort");
    ASSERT_TRUE(pump && mode && command && answer);
    EXPECT_EQ(mode->GetSwitchQty(), 3);
    Book->SheetChange(static_cast<int>(Book->Sheets.size()) - 1);

    // The demo's interface talks to the simulator on two free loopback ports.
    TUDPPort* port = nullptr;
    // If the project had several UDP ports, the last one would be taken.
    for (const auto& p : Ports)
        if (auto* u = dynamic_cast<TUDPPort*>(p.get()))
            port = u;
    ASSERT_NE(port, nullptr);
    const uint16_t panelPort = FreeUdpPort(), simPort = FreeUdpPort();
    port->LocalPort = std::to_string(panelPort);
    port->ClientPort = std::to_string(simPort);
    QProcess sim;
    // Sending its usual mix too: nothing of the demo answers that on its own, so the
    // answers to the user's commands stay readable.
    sim.start(QStringLiteral(QUENDAR_SIM),
              {"--rate", "20", "--quiet", "--listen", QString("127.0.0.1:%1").arg(simPort), "--send-to",
               QString("127.0.0.1:%1").arg(panelPort)});
    ASSERT_TRUE(sim.waitForStarted(30000));
    // UDP has no handshake, and a command sent too early would be lost. The simulator counts as
    // ready once its port can no longer be bound.
    ASSERT_TRUE(WaitFor([&] { return PortTaken(simPort); }, std::chrono::milliseconds(30000)));
    CompileAll(Term);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());

    // Each round draws what has arrived and then compares, since the label changes at a refresh
    // and not on reception. Gives false after 30 seconds.
    auto shows = [&](const QString& text) {
        return QTest::qWaitFor([&] {
            Term.RefreshDisplays();
            return answer->TextLabel->Text() == text;
        }, 30000);
    };
    Play(pump->PushButton, "c"); // on-off: 1 going down, 0 coming up
    // The answer to the 1 may be seen for a moment; the 0 of the release comes last and is the one
    // that stays.
    EXPECT_TRUE(shows("Kanal 20: 0")) << answer->TextLabel->Text().toStdString();
    QTest::mouseClick(mode->Switches[2], Qt::LeftButton);
    // The third switch has index 2, and that index is the value the simulator reports back.
    EXPECT_TRUE(shows("Kanal 22: 2")) << answer->TextLabel->Text().toStdString();
    // Nothing is typed here: the text comes from the field as the demo file has filled it.
    QTest::mouseClick(command->SendButton, Qt::LeftButton);
    EXPECT_TRUE(shows("Kanal 28: Start Zyklus")) << answer->TextLabel->Text().toStdString();
    // Several of the simulator's counter steps later, the answer is still there.
    auto counter = [&] {
        // The lock is held while reading because frames are received on another thread.
        std::lock_guard<std::mutex> g(Term.Lock);
        return Term.ChannelValue(3);
    };
    const double start = counter();
    // Waits for the counter and not for a fixed time, which proves that frames kept arriving while
    // the answer stayed on the label.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() >= start + 4; }, 30000));
    Term.RefreshDisplays();
    EXPECT_EQ(answer->TextLabel->Text(), "Kanal 28: Start Zyklus");

    Term.Disconnect();
    sim.terminate();
    // terminate() merely asks the process to end. Waiting for it keeps the QProcess from being
    // destroyed while the simulator still runs.
    EXPECT_TRUE(sim.waitForFinished(30000));
}

#endif
