/*
 * Checks how numeric instruments turn channel values into text and typed text into frames, and
 * tests the send marker and the drawing helpers. On the display side, a value comes in through the
 * terminal or a setter and is drawn later, by the refresh tick or by UpdateDisplay. On the output
 * side, a UDP port on loopback sends to a test peer, and the outcome is read from Send or from the
 * marker left on the instrument. Sources take effect through CompileAll, so it has to run after
 * SetSource and before a frame or a send is expected to work.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <arpa/inet.h>
#include <poll.h>

#include "painters/uToolkitBridge.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uSendAnim.h"
#include "base/uShape.h"
#include "ports/uUDPPort.h"
#include "support/udppeer.h"
#include "support/fakes.h"
#include "support/guifixture.h"

namespace {

// The markers currently running on an instrument.
QList<TAnim*> Markers(QWidget* w) { return w->findChildren<TAnim*>(Qt::FindDirectChildrenOnly); }

// New children are added at the end of the list, so the last marker is the newest. Without a
// marker the result is 0, because back() on an empty list is undefined.
int LastOutcome(QWidget* w)
{
    auto m = Markers(w);
    return m.empty() ? 0 : m.back()->Outcome();
}

using NumericDisplay = GuiFixture;

} // namespace

TEST_F(NumericDisplay, ShowsTheComputedValueAtTheRefreshTick)
{
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    EXPECT_EQ(d->ValueText(), "0");
    d->SetSource("#5+1");
    CompileAll(Term);
    ASSERT_TRUE(d->CompiledOk);
    // The comma counts as a decimal sign: 12,3 arrives as 12.3, and the source #5+1 makes 13.3 of
    // it.
    Term.ProcessCommand("#5F12,3;", nullptr, true);
    // The receive side only fills the mailbox; the refresh tick draws.
    EXPECT_EQ(d->ValueText(), "0");
    EXPECT_TRUE(d->Dirty.load());
    Term.RefreshDisplays();
    EXPECT_EQ(d->ValueText(), "13.3");
    EXPECT_FALSE(d->Dirty.load());

    // Two values between ticks: only the last one is shown. A text never is.
    Term.ProcessCommand("#5F1;", nullptr, true);
    Term.ProcessCommand("#5F2;", nullptr, true);
    Term.ProcessCommand("#5SHallo;", nullptr, true);
    Term.RefreshDisplays();
    // The later number wins: 2 + 1 = 3, where the first would have shown 2.
    EXPECT_EQ(d->ValueText(), "3");
    d->SetText("Hallo");
    d->UpdateDisplay();
    EXPECT_EQ(d->ValueText(), "3");

    d->SetUnit("V");
    d->SetShowUnit(true);
    // The unit setters do not redraw. The unit appears with the next value drawn, below as 13.3V.
    EXPECT_EQ(d->ValueText(), "3");
    d->SetValue(13.3);
    d->UpdateDisplay();
    EXPECT_EQ(d->ValueText(), "13.3V");
    // ResetValue redraws without an UpdateDisplay call and keeps the unit.
    d->ResetValue();
    EXPECT_EQ(d->ValueText(), "0V");
}

// Digits are cut off, not rounded, so 12.99 without decimals shows 12. Zeros are added just for
// fixed decimals: 12 then becomes 12.00. With an exponent the mantissa is cut, as 1.23456e-10
// becomes 1.23E-10.
TEST_F(NumericDisplay, CutsAndPadsTheFraction)
{
    struct {
        double value;
        int decimals;
        bool fixed;
        const char* shown;
    } cases[] = {
        {12.3456, 2, false, "12.34"}, {12, 2, false, "12"},         {12.3, 2, false, "12.3"},
        {12, 2, true, "12.00"},       {12.3, 2, true, "12.30"},     {12.99, 0, false, "12"},
        {12, 0, true, "12"},          {-12.349, 1, false, "-12.3"}, {1e20, 2, false, "1E20"},
        {1.23456e-10, 2, false, "1.23E-10"},
        // A stored count far beyond what a double carries pads no further than that.
        {1.5, 2000000000, true, "1.50000000000000000000000000000000"},
    };
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " decimals " << c.decimals << " fixed " << c.fixed);
        d->SetDecimals(c.decimals);
        d->SetFixedDecimals(c.fixed);
        d->SetValue(c.value);
        d->UpdateDisplay();
        EXPECT_EQ(d->ValueText().toStdString(), c.shown);
        // The limit on padding applies to the shown text alone; the stored count of 2000000000
        // reads back unchanged.
        EXPECT_EQ(d->GetDecimals(), c.decimals);
    }
}

TEST_F(NumericDisplay, ChangingTheDecimalsShowsTheValueAgainAtOnce)
{
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    d->SetValue(12.3456);
    d->UpdateDisplay();
    EXPECT_EQ(d->ValueText(), "12.34");
    // No UpdateDisplay follows, so the setter has to redraw. The third digit comes from the kept
    // value 12.3456, not from the text 12.34.
    d->SetDecimals(3);
    EXPECT_EQ(d->ValueText(), "12.345");
}

TEST_F(NumericDisplay, NameLabelAndLayout)
{
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    EXPECT_TRUE(d->isVisible());
    d->SetDenom("Temp");
    d->SetSource("#5+1");
    EXPECT_EQ(d->NameText(), "");
    d->SetShowSource(true);
    EXPECT_EQ(d->NameText(), "#5+1=");
    d->SetShowName(true);
    EXPECT_EQ(d->NameText(), "Temp=#5+1=");

    // The value fills the space right of the name; a 3-pixel indent and overlap cancel out.
    const int f = d->GetFrameWidth();
    // Measured with the display's own font, so the expected rectangles hold for whatever font is
    // installed.
    const int w = TextWidthOf(d->NameText(), d->TextQFont());
    EXPECT_EQ(d->NameRect(), QRect(f + 3, f, w, 50 - 2 * f));
    // The right edge is (f + w - 3) + (200 - 2f - w) = 197 - f, so it does not move with the width
    // of the name.
    EXPECT_EQ(d->ValueRect(), QRect(f + w - 3, f, 200 - 2 * f - w, 50 - 2 * f));

    // A name wider than the instrument leaves no room for the value, and nothing fails.
    d->SetDenom(std::string(32, 'W'));
    EXPECT_EQ(d->ValueRect().width(), 0);
}

// Texts that are too long are cut, the unit to ten characters with its trailing blank. Positions
// and sizes that are too large are refused instead, and the old value stays.
TEST_F(NumericDisplay, AccessorLimits)
{
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    d->SetDenom(std::string(40, 'n'));
    EXPECT_EQ(d->GetDenom(), std::string(32, 'n'));
    d->SetSource(std::string(300, '1'));
    EXPECT_EQ(d->GetSource().size(), 255u);
    d->SetUnit("Kilometer pro Stunde");
    EXPECT_EQ(d->GetUnit(), "Kilometer ");

    struct {
        void (TQDElement::*set)(int32_t);
        int32_t (TQDElement::*get)() const;
        const char* what;
    } fields[] = {
        {&TQDElement::SetLeft, &TQDElement::GetLeft, "left"},
        {&TQDElement::SetTop, &TQDElement::GetTop, "top"},
        {&TQDElement::SetWidth, &TQDElement::GetWidth, "width"},
        {&TQDElement::SetHeight, &TQDElement::GetHeight, "height"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        (d->*f.set)(120);
        (d->*f.set)(9001);
        // 9001 is ignored, not clamped, which would have given 9000.
        EXPECT_EQ((d->*f.get)(), 120);
        (d->*f.set)(9000);
        EXPECT_EQ((d->*f.get)(), 9000);
    }
    d->SetLeft(-40);
    EXPECT_EQ(d->GetLeft(), -40);
}

// The sources stand for three results of compiling: a valid formula, nothing but blanks, and a
// formula that breaks off after the plus.
TEST_F(NumericDisplay, CompileStateColoursTheFrame)
{
    struct {
        const char* source;
        uint32_t outline;
    } cases[] = {
        {"#5+1", TQDElement::CompiledColor},
        {"   ", TQDElement::EmptyColor},
        {"#5+", TQDElement::FailedColor},
    };
    std::vector<TQDNumericDisp*> displays;
    for (const auto& c : cases) {
        displays.push_back(TQDNumericDisp::ElemCreate(Book->Current));
        displays.back()->SetSource(c.source);
        displays.back()->SetFrameColor(0x123456);
    }
    // A part of another instrument keeps its own frame.
    auto* part = new TQDElement(displays[0], ioNumericInput);
    part->IsSubElement = true;
    // The same broken formula as the third display has, so the frame would turn to FailedColor if
    // parts were included.
    part->SetSource("#5+");
    CompileAll(Term);
    Term.CompileStateWanted = true;
    ShowAllCompileStates(Term, Book->EditModeOn());
    for (std::size_t i = 0; i < displays.size(); ++i) {
        SCOPED_TRACE(cases[i].source);
        // The state colour goes to the drawn frame alone. The colour given to SetFrameColor has to
        // survive it, because HideAllCompileStates brings it back.
        EXPECT_EQ(displays[i]->Frame->PenColor(), cases[i].outline);
    }
    EXPECT_EQ(part->Frame->PenColor(), TQDElement::DefaultFrameColor);
    HideAllCompileStates(Term);
    for (auto* d : displays)
        EXPECT_EQ(d->Frame->PenColor(), 0x123456u);
}

TEST_F(NumericDisplay, DuplicateCopiesEverySettingToTheOrigin)
{
    auto* d = TQDNumericDisp::ElemCreate(Book->Current);
    d->SetDenom("Tank");
    d->SetSource("#7*2");
    d->SetUnit(" l");
    d->SetShowUnit(true);
    d->SetDecimals(4);
    d->SetBackColor(0x00112233);
    d->SetLeft(300);
    d->SetTop(200);
    d->SetWidth(250);
    auto* copy = dynamic_cast<TQDNumericDisp*>(d->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDenom(), "Tank");
    EXPECT_EQ(copy->GetSource(), "#7*2");
    EXPECT_EQ(copy->GetUnit(), " l");
    EXPECT_TRUE(copy->GetShowUnit());
    EXPECT_EQ(copy->GetDecimals(), 4);
    EXPECT_EQ(copy->GetBackColor(), 0x00112233u);
    EXPECT_EQ(copy->GetWidth(), 250);
    // The position is the exception: 300, 200 is not carried over, while the width of 250 is.
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
    EXPECT_EQ(Book->Current->Elements.size(), 2u);
}

TEST_F(NumericDisplay, BaseResetShowsTheStartValue)
{
    auto* e = new TQDElement(nullptr, ioNumericInput);
    e->SetInitValue(7);
    e->SetValue(1);
    // Written past the setter, so a copy remembered by SetInitValue would show up as 7. ResetValue
    // has to read the field when it is called and gives 3.
    e->InitValue = 3;
    e->ResetValue();
    EXPECT_EQ(e->Value(), 3);
    EXPECT_FALSE(e->Dirty.load());
}

// ---- numeric output ----

namespace {

// Gives each test an output on channel 5, unconnected until ConnectUdp is called. That call also
// compiles, so a test that wants another source sets it first.
class NumericOutput : public GuiFixture {
protected:
    NumericOutput()
    {
        Out = TQDNumericOut::ElemCreate(Book->Current);
        Out->SetSource("#5");
    }
    // A real UDP interface on loopback that sends to the peer.
    void ConnectUdp()
    {
        auto* port = &Ports.Add<TUDPPort>();
        port->LocalIp = "127.0.0.1";
        // Port 0 lets the system choose a free port, so the test does not depend on a fixed
        // number.
        port->LocalPort = "0";
        port->ClientIp = "127.0.0.1";
        port->ClientPort = Device.PortText();
        CompileAll(Term);
        Term.Connect();
        ASSERT_TRUE(Term.Connected());
    }

    Peer Device;
    TQDNumericOut* Out;
};

} // namespace

// The field is checked as a number but sent as text: 12.50 keeps its zero, 1e3 is not written out
// as 1000, and the comma does not become a point.
TEST_F(NumericOutput, SendsTheFieldTextExactlyAsTyped)
{
    ConnectUdp();
    struct {
        const char* field;
        const char* frame;
    } cases[] = {
        {"12,3", "#5F12,3;"},
        {"12.50", "#5F12.50;"},
        {"1e3", "#5F1e3;"},
        {"-7", "#5F-7;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Out->ValueEdit->setText(c.field);
        QTest::mouseClick(Out->SendButton, Qt::LeftButton);
        EXPECT_EQ(Device.Receive(5000), c.frame);
        EXPECT_EQ(LastOutcome(Out), soSent);
    }
    // Enter sends like the button and inserts nothing.
    Out->ValueEdit->setText("12,3");
    QTest::keyClick(Out->ValueEdit, Qt::Key_Return);
    EXPECT_EQ(Device.Receive(5000), "#5F12,3;");
    EXPECT_EQ(Out->ValueEdit->text(), "12,3");
}

TEST_F(NumericOutput, TextsThatAreNoNumberGiveTheRedMarkerAndSendNothing)
{
    ConnectUdp();
    for (const char* field : {"", "-", "1-2", "1,2,3", "abc"}) {
        SCOPED_TRACE(field);
        Out->ValueEdit->setText(field);
        // Called directly because Send returns the outcome; the marker has to tell the same.
        EXPECT_EQ(Out->Send(), soUnusable);
        EXPECT_EQ(LastOutcome(Out), soUnusable);
    }
    // A command longer than a frame may be is not sent either.
    Out->ValueEdit->setText(QString(300, '1'));
    // 300 digits are still a number, so the length alone refuses them: with #5F and the semicolon
    // the frame would have 304 characters.
    EXPECT_EQ(Out->Send(), soUnusable);
    // One look at the peer covers all the cases, since a frame sent by any of them would still be
    // waiting here.
    EXPECT_EQ(Device.Receive(200), "");
}

// The missing connection is reported first, whatever the source. Once connected, #5+1 turns red: a
// display can compute it, but a value cannot be sent to it.
TEST_F(NumericOutput, AnOutputThatIsNotOneChannelAnswersRedWhileConnectedAndYellowOtherwise)
{
    for (const char* source : {"#5+1", ""}) {
        SCOPED_TRACE(source);
        Out->SetSource(source);
        CompileAll(Term);
        EXPECT_FALSE(Out->CompiledOk);
        EXPECT_EQ(Out->Send(), soNotSent);
    }
    Out->SetSource("#5+1");
    ConnectUdp();
    // A valid number, so the red outcome has to come from the source.
    Out->ValueEdit->setText("1");
    EXPECT_EQ(Out->Send(), soUnusable);
    EXPECT_EQ(Device.Receive(200), "");
}

TEST_F(NumericOutput, KeyFilter)
{
    // The filter works key by key, not on the finished text. Integers lose comma, point and e, so
    // -2.5e3 leaves -253; otherwise the plus, the blank and the x drop out of "+1 2x".
    struct {
        bool intOnly;
        const char* typed;
        const char* field;
    } cases[] = {
        {true, "1,5", "15"},
        {true, "-2.5e3", "-253"},
        {false, "1,5e-3", "1,5e-3"},
        {false, "1.5E3", "1.5E3"},
        {false, "+1 2x", "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Out->SetIntOnly(c.intOnly);
        Out->ValueEdit->clear();
        QTest::keyClicks(Out->ValueEdit, c.typed);
        EXPECT_EQ(Out->ValueEdit->text().toStdString(), c.field);
    }
    // Backspace still edits.
    QTest::keyClick(Out->ValueEdit, Qt::Key_Backspace);
    EXPECT_EQ(Out->ValueEdit->text(), "1");
    // Enter while not connected: the yellow marker, the field unchanged.
    QTest::keyClick(Out->ValueEdit, Qt::Key_Enter);
    EXPECT_EQ(LastOutcome(Out), soNotSent);
    EXPECT_EQ(Out->ValueEdit->text(), "1");
}

TEST_F(NumericOutput, Layout)
{
    for (QWidget* part : {static_cast<QWidget*>(Out), static_cast<QWidget*>(Out->ValueEdit),
                          static_cast<QWidget*>(Out->SendButton)})
        EXPECT_TRUE(part->isVisible());
    const int f = Out->GetFrameWidth();
    // Without name and unit the field runs from the frame to the square send button.
    const QRect button = Out->SendButton->geometry();
    // With a frame width of 5, for example, the button would be 40 - 10 = 30 pixels square and
    // start at 200 - 5 - 30 = 165.
    EXPECT_EQ(button, QRect(200 - f - (40 - 2 * f), f, 40 - 2 * f, 40 - 2 * f));
    EXPECT_EQ(Out->ValueEdit->x(), f);
    // QRect::right() is x + width - 1, hence the + 1 wherever two edges are compared.
    EXPECT_EQ(Out->ValueEdit->geometry().right() + 1, button.x());

    Out->SetDenom("Soll");
    Out->SetShowName(true);
    Out->SetUnit("mA");
    Out->SetShowUnit(true);
    EXPECT_EQ(Out->NameText(), "Soll=");
    EXPECT_EQ(Out->UnitText(), "mA");
    EXPECT_GT(Out->GetUnitWidth(), 0);
    // The field keeps 5 pixels to the name and to the unit; between unit and button there are 3.
    EXPECT_EQ(Out->ValueEdit->x(), Out->NameRect().right() + 1 + 5);
    EXPECT_EQ(Out->ValueEdit->geometry().right() + 1 + 5, Out->UnitRect().x());
    EXPECT_EQ(Out->UnitRect().right() + 1 + 3, button.x());

    // Too narrow: the field vanishes, the button stays square.
    Out->SetWidth(40);
    // At 40 by 40 the square button takes the whole inside of the frame.
    EXPECT_EQ(Out->ValueEdit->width(), 0);
    EXPECT_EQ(Out->SendButton->width(), Out->SendButton->height());
    EXPECT_FALSE(Out->SendButton->icon().isNull());
}

TEST(SendMarker, RunsRightAndFreesItself)
{
    QWidget host;
    host.resize(200, 40);
    // Colours have red in the lowest byte: 0x00FFFF is yellow and 0x0000FF is red.
    struct {
        int outcome;
        uint32_t color;
    } cases[] = {{soSent, 0x008000}, {soNotSent, 0x00FFFF}, {soUnusable, 0x0000FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        // A QPointer turns null when its object is deleted, so the end of the run can be noticed
        // without touching freed memory.
        QPointer<TAnim> marker = TAnim::Create(&host, c.outcome, 6, host.width());
        QPointer<TShape> bar = marker->Shape();
        EXPECT_EQ(bar->geometry(), QRect(120, 0, 40, 6));
        EXPECT_EQ(bar->BrushColor(), c.color);
        EXPECT_EQ(bar->PenWidth(), 0);
        int lastX = bar->x();
        // qWaitFor runs the event loop that moves the bar. The position is read while the bar
        // exists, and the last one seen is kept for the range check.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (bar)
                lastX = bar->x();
            return marker.isNull();
        }));
        EXPECT_TRUE(bar.isNull());
        // Six steps of 13 pixels; the last position may pass unseen.
        EXPECT_GE(lastX, 120);
        EXPECT_LE(lastX, 120 + 78);
    }
}

// The third argument is the share of the first colour, held between 0 and 1: -3 gives the second
// colour, 7 the first. Fractions are cut, so 255 × 0.5 = 127.5 becomes 0x7F.
TEST(DrawingRoutines, BlendColor)
{
    struct {
        uint32_t a, b;
        double t;
        uint32_t blended;
    } cases[] = {
        {0x0000FF, 0x00FF00, 0.5, 0x007F7F}, {0x0000FF, 0x00FF00, 1.0, 0x0000FF},
        {0x0000FF, 0x00FF00, -3, 0x00FF00},  {0x0000FF, 0x00FF00, 7, 0x0000FF},
        {0xFFFFFF, 0x000000, 0.3, 0x4C4C4C},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(BlendColor(c.a, c.b, c.t), c.blended);
    }
}

TEST(DrawingRoutines, ScaleImageAveragesByArea)
{
    // Blue runs opposite to red, so a swapped or skipped channel shows.
    auto row = [](std::vector<int> grey) {
        QImage img(static_cast<int>(grey.size()), 1, QImage::Format_RGB32);
        for (int i = 0; i < img.width(); ++i)
            img.setPixel(i, 0, qRgb(grey[i], grey[i], 255 - grey[i]));
        return img;
    };
    // From three pixels to two, each target covers one and a half sources: (30 + 0.5 × 60) / 1.5 =
    // 40 and (0.5 × 60 + 90) / 1.5 = 80.
    struct {
        std::vector<int> in;
        std::vector<int> out;
    } cases[] = {
        {{0, 100, 200, 255}, {50, 228}}, // 227.5 rounds to even
        {{30, 60, 90}, {40, 80}},        // partial source pixels weigh by what they cover
        {{100}, {100, 100}},
        {{10, 20, 30, 40, 50, 60}, {20, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.size());
        QImage dest(static_cast<int>(c.out.size()), 1, QImage::Format_RGB32);
        ScaleImage(row(c.in), dest);
        ASSERT_EQ(dest.width(), static_cast<int>(c.out.size()));
        for (int i = 0; i < dest.width(); ++i) {
            EXPECT_EQ(qRed(dest.pixel(i, 0)), c.out[i]) << i;
            // Where red is 227.5 and rounds to 228, blue is 27.5 and rounds to 28. That is one
            // more than 255 - 228 = 27, hence the correction.
            EXPECT_EQ(qBlue(dest.pixel(i, 0)), 255 - c.out[i] + (c.out[i] == 228 ? 1 : 0)) << i;
        }
    }
    // Both passes: a 2 x 2 block becomes its mean.
    QImage block(2, 2, QImage::Format_RGB32);
    block.setPixel(0, 0, qRgb(0, 0, 0));
    block.setPixel(1, 0, qRgb(40, 0, 0));
    block.setPixel(0, 1, qRgb(80, 0, 0));
    block.setPixel(1, 1, qRgb(120, 0, 0));
    QImage one(1, 1, QImage::Format_RGB32);
    ScaleImage(block, one);
    // The order of the passes does not matter: the rows average to 20 and 100, the columns to 40
    // and 80, and both pairs to 60.
    EXPECT_EQ(qRed(one.pixel(0, 0)), 60);
}

TEST(DrawingRoutines, BuiltinSymbolsHaveATransparentBackground)
{
    for (const char* name : {"ausgang4", "eingang"}) {
        SCOPED_TRACE(name);
        const QImage symbol = BuiltinImage(name);
        ASSERT_EQ(symbol.size(), QSize(120, 120));
        // pixel() carries alpha in the top byte; the mask leaves the colour.
        EXPECT_EQ(symbol.pixel(0, 0) & 0xFFFFFF, 0xDDDDDDu);
        const QPixmap glyph = MakeGlyph(symbol, 30);
        EXPECT_EQ(glyph.size(), QSize(30, 30));
        const QImage drawn = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);     // background: transparent
        EXPECT_EQ(qAlpha(drawn.pixel(15, 15)), 255); // the symbol: drawn
    }
}
