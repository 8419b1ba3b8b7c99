#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "painters/uToolkitBridge.h"
#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBarGraph.h"
#include "instruments/uSendAnim.h"
#include "base/uShape.h"
#include "ports/uUDPPort.h"
#include "support/guifixture.h"
#include "support/udppeer.h"

namespace {

int LastOutcome(QWidget* w)
{
    auto m = w->findChildren<TAnim*>(Qt::FindDirectChildrenOnly);
    return m.empty() ? 0 : m.back()->Outcome();
}

QRgb Rgb(uint32_t bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF) & 0xFFFFFF; }
QRgb PixelOf(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// A panel with a real UDP interface on loopback whose remote side is the test's peer.
class Gauges : public GuiFixture {
protected:
    void ConnectUdp()
    {
        auto* port = &Ports.Add<TUDPPort>();
        port->LocalIp = "127.0.0.1";
        port->LocalPort = "0";
        port->ClientIp = "127.0.0.1";
        port->ClientPort = Device.PortText();
        CompileAll(Term);
        Term.Connect();
        ASSERT_TRUE(Term.Connected());
    }
    // A press and a release of the left button on w.
    static void Drag(QWidget* w, QPoint press, QPoint release)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, press);
        QTest::mouseRelease(w, Qt::LeftButton, {}, release);
    }

    Peer Device;
};

} // namespace

// ---- analog display ----

TEST_F(Gauges, NeedleFollowsTheValueAtTheRefreshTick)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    // 200 wide with frame 6: a scale 188 long, ticks at 23, 58, 93, 128 and 164.
    ASSERT_EQ(a->Gauge->geometry(), QRect(6, 6, 188, 28));
    EXPECT_EQ(a->Gauge->Axis().MajorTicks(), (std::vector<int32_t>{23, 58, 93, 128, 164}));
    a->SetSource("#5");
    CompileAll(Term);
    Term.ProcessCommand("#5F50;", nullptr, true);
    EXPECT_EQ(a->Gauge->NeedlePos(), 0.0);
    Term.RefreshDisplays();
    EXPECT_EQ(a->Gauge->NeedlePos(), 0.5);
    EXPECT_EQ(a->Gauge->NeedlePixel(), 93);

    // At a major tick the tick shows through the needle's centre line: 40 % needle, 60 % tick.
    const QImage shot = a->Gauge->grab().toImage();
    EXPECT_EQ(PixelOf(shot, 93, 14), Rgb(BlendColor(0x0000FF, 0x000000, 0.4)));
    EXPECT_EQ(PixelOf(shot, 93, 1), Rgb(0x0000FF)); // the needle's ends
    EXPECT_EQ(PixelOf(shot, 91, 14), Rgb(0x0000FF));
    EXPECT_EQ(PixelOf(shot, 95, 14), Rgb(0x0000FF));
    EXPECT_EQ(PixelOf(shot, 96, 14), Rgb(0xFFFFFF));

    // Outside the range the needle pins to an end; a zero range draws it at the start.
    struct {
        double value, min, max, pos;
    } cases[] = {{500, 0, 100, 1.0}, {-5, 0, 100, 0.0}, {5, 5, 5, 0.0}, {7, 5, 5, 1.0}, {25, 0, 100, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        a->SetMinScale(c.min);
        a->SetMaxScale(c.max);
        a->SetValue(c.value);
        a->UpdateDisplay();
        EXPECT_EQ(a->Gauge->NeedlePos(), c.pos);
    }
}

TEST_F(Gauges, CaptionsAndValueTexts)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetDenom("Drehzahl");
    a->SetUnit("rpm");
    a->SetSource("#5");
    a->SetShowName(true);
    a->SetShowUnit(true);
    a->SetShowSource(true);
    EXPECT_EQ(a->InLabel->text(), "Drehzahl in rpm=#5");
    EXPECT_FALSE(a->InLabel->isHidden());
    EXPECT_TRUE(a->OutLabel->isHidden());
    EXPECT_GT(a->HeaderHeight, 0);
    // The scale keeps its size; the instrument grows by the header.
    EXPECT_EQ(a->Gauge->size(), QSize(188, 28));
    EXPECT_EQ(a->Gauge->y(), 6 + a->HeaderHeight + 5);

    a->SetShowNumeric(true);
    EXPECT_EQ(a->InLabel->text(), "Drehzahl=#5=");
    a->SetDecimals(1);
    a->SetValue(12.3456);
    a->UpdateDisplay();
    EXPECT_EQ(a->InValueLabel->text(), "12.3rpm");
    a->SetDecimals(2000000000);
    a->SetFixedDecimals(true);
    EXPECT_EQ(a->InValueLabel->text().size(), QString("12.").size() + 32 + 3);

    a->SetMode(gmInOut);
    a->SetOutDenom("Soll");
    a->SetOutSource("#7");
    a->SetShowOutName(true);
    a->SetShowOutSource(true);
    EXPECT_EQ(a->OutLabel->text(), "Soll->#7=");
    EXPECT_FALSE(a->OutValueLabel->isHidden());
    EXPECT_EQ(a->OutLabel->y(), a->InLabel->y() + a->InLabel->height());
}

TEST_F(Gauges, ScaleLabelsOnANarrowScaleKeepMinimumAndMaximum)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetMaxScale(1000);
    a->SetSpacing(10);
    a->SetScaleLabeling(true);
    ASSERT_FALSE(a->Marks->isHidden());
    EXPECT_GT(a->MarkHeight, 0);
    const auto& labels = a->Marks->Labels;
    ASSERT_EQ(labels.Texts.size(), 11u);
    EXPECT_EQ(labels.Texts.front(), "0");
    EXPECT_EQ(labels.Texts.back(), "1000");
    EXPECT_TRUE(labels.Shown.front());
    EXPECT_TRUE(labels.Shown.back());
    EXPECT_LT(std::count(labels.Shown.begin(), labels.Shown.end(), true), 11);
    // The label row lies right under the scale.
    EXPECT_EQ(a->Marks->y(), a->Gauge->geometry().bottom() + 1);

    // Vertical: the label column beside the scale, the minimum at the bottom.
    a->SetOrientation(1);
    EXPECT_TRUE(a->Gauge->Vertical);
    EXPECT_GT(a->Gauge->height(), a->Gauge->width());
    EXPECT_EQ(a->Marks->x(), a->Gauge->width() + a->GetFrameWidth() + 2);
    EXPECT_GT(a->Marks->Labels.Positions.front(), a->Marks->Labels.Positions.back());
}

TEST_F(Gauges, SliderSendsOnReleaseInFullPrecision)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetMode(gmOut);
    a->SetOutSource("#7");
    a->SetSliderSteps(8);
    ConnectUdp();
    // Scale from 23 to 164: x = 76 is 3/8 of the way.
    Drag(a->Gauge, QPoint(120, 14), QPoint(76, 14));
    EXPECT_EQ(Device.Receive(5000), "#7F37.5;");
    EXPECT_EQ(LastOutcome(a), soSent);
    EXPECT_EQ(a->Output.Element->Value(), 37.5);
    EXPECT_EQ(a->Gauge->SliderPos(), 0.375);

    struct {
        int32_t steps;
        int x;
        const char* frame;
    } cases[] = {
        {20, 100, "#7F55;"}, // every release a multiple of 5 %
        {20, 164, "#7F100;"},
        {1, 60, "#7F0;"}, // one step: the minimum or the maximum
        {1, 100, "#7F100;"},
        {0, 23, "#7F0;"}, // no steps: no snapping, and no division by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps at " << c.x);
        a->SetSliderSteps(c.steps);
        Drag(a->Gauge, QPoint(c.x, 14), QPoint(c.x, 14));
        EXPECT_EQ(Device.Receive(5000), c.frame);
    }
    // Unsnapped, the value goes out in full, not cut to the shown decimals.
    a->SetSliderSteps(0);
    Drag(a->Gauge, QPoint(100, 14), QPoint(100, 14));
    const std::string full = NumericFrame(7, 100.0 * (77.0 / 141));
    EXPECT_EQ(Device.Receive(5000), full);
    EXPECT_GT(full.size(), 15u);
}

TEST_F(Gauges, SliderReleasedOutsideTheScaleSendsNothingAndGoesBack)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetMode(gmInOut);
    a->SetOutSource("#7");
    a->SetShowNumeric(true);
    ConnectUdp();
    Drag(a->Gauge, QPoint(93, 14), QPoint(93, 14));
    ASSERT_EQ(Device.Receive(5000), "#7F50;");
    EXPECT_EQ(a->OutValueLabel->text(), "50");

    // Dragged off across the scale: the knob returns to the last sent value, nothing goes out.
    QTest::mousePress(a->Gauge, Qt::LeftButton, {}, QPoint(150, 14));
    EXPECT_NE(a->Gauge->SliderPos(), 0.5);
    QTest::mouseRelease(a->Gauge, Qt::LeftButton, {}, QPoint(150, 60));
    EXPECT_EQ(a->Gauge->SliderPos(), 0.5);
    EXPECT_FALSE(a->Gauge->Dragging);
    EXPECT_EQ(a->OutValueLabel->text(), "50");
    // A right button does nothing; the display mode has no knob at all.
    QTest::mouseClick(a->Gauge, Qt::RightButton, {}, QPoint(30, 14));
    a->SetMode(gmIn);
    Drag(a->Gauge, QPoint(30, 14), QPoint(30, 14));
    a->SetMode(gmOut);
    Drag(a->Gauge, QPoint(164, 14), QPoint(164, 14));
    // The first frame to arrive is the last drag's: nothing went out before it.
    EXPECT_EQ(Device.Receive(5000), "#7F100;");
}

TEST_F(Gauges, SliderOfAScaleWithoutLengthSendsNothing)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetMode(gmOut);
    a->SetOutSource("#7");
    ConnectUdp();
    a->SetWidth(12); // the frame takes it all: a scale 0 pixels long
    ASSERT_EQ(a->Gauge->width(), 0);
    Drag(a->Gauge, QPoint(0, 5), QPoint(0, 5));
    a->SetWidth(200);
    Drag(a->Gauge, QPoint(23, 14), QPoint(23, 14));
    EXPECT_EQ(Device.Receive(5000), "#7F0;");
}

TEST_F(Gauges, CompileStateJudgesTheSidesOfTheMode)
{
    struct {
        int32_t mode;
        const char* in;
        const char* out;
        uint32_t outline;
    } cases[] = {
        {gmInOut, "", "", TQDElement::EmptyColor},
        {gmInOut, "#5", "", TQDElement::CompiledColor},
        {gmInOut, "#5", "#5+1", TQDElement::FailedColor},
        {gmInOut, "#5", "#7", TQDElement::CompiledColor},
        {gmIn, "#5+", "#7", TQDElement::FailedColor},
        {gmOut, "#5+", "#7", TQDElement::CompiledColor},
        {gmOut, "#5", " ", TQDElement::EmptyColor},
    };
    std::vector<TQDAnalogDisp*> gauges;
    for (const auto& c : cases) {
        auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
        a->SetMode(c.mode);
        a->SetSource(c.in);
        a->SetOutSource(c.out);
        gauges.push_back(a);
    }
    CompileAll(Term);
    Term.CompileStateWanted = true;
    ShowAllCompileStates(Term, Book->EditModeOn());
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gauges[i]->Frame->PenColor(), cases[i].outline);
    }
}

// ---- bar graph ----

// The look lives once, in the instrument; the face is drawn from it. Each look setting
// written the property page's way (through the table) shows on the next paint, and so does
// the same setting written back.
TEST_F(Gauges, EachLookSettingRedrawsTheCachedFace)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetMode(gmInOut);
    a->SetValue(50);
    a->UpdateDisplay();
    const auto& gauge = TQDAnalogDisp::SettingsTable();
    struct {
        const char* key;
        uint32_t color;
        int32_t count;
        double thickness;
    } gaugeCases[] = {{"scaleBckGndColor", 0x00FF00, 0, 0}, {"scaleColor", 0x0000FF, 0, 0},
                      {"needleColor", 0x00FF00, 0, 0},      {"spacing", 0, 9, 0},
                      {"subspacing", 0, 1, 0},              {"thickness", 0, 0, 9.0},
                      {"subThickness", 0, 0, 5.0}};
    for (const auto& c : gaugeCases) {
        SCOPED_TRACE(c.key);
        const QImage before = a->Gauge->grab().toImage();
        const TScaleLook saved = a->GetLook();
        if (c.thickness > 0)
            gauge.Put(*a, c.key, c.thickness);
        else if (c.count > 0)
            gauge.Put(*a, c.key, c.count);
        else
            gauge.Put(*a, c.key, c.color);
        EXPECT_NE(a->Gauge->grab().toImage(), before);
        // Back to the first look: the first face again.
        gauge.Put(*a, "scaleBckGndColor", saved.BackColor);
        gauge.Put(*a, "scaleColor", saved.TickColor);
        gauge.Put(*a, "needleColor", saved.NeedleColor);
        gauge.Put(*a, "spacing", saved.Spacing);
        gauge.Put(*a, "subspacing", saved.SubSpacing);
        gauge.Put(*a, "thickness", saved.Thickness);
        gauge.Put(*a, "subThickness", saved.SubThickness);
        EXPECT_EQ(a->Gauge->grab().toImage(), before);
    }

    auto* b = TQDBargraph::ElemCreate(Book->Current);
    b->SetValue(50);
    b->UpdateDisplay();
    const auto& bar = TQDBargraph::SettingsTable();
    struct {
        const char* key;
        uint32_t color;
        int32_t count;
        bool effect;
    } barCases[] = {{"lightColor", 0x00FF00, 0, false}, {"darkColor", 0x0000FF, 0, false},
                    {"scaleBckGndColor", 0xFF0000, 0, false}, {"stepQty", 0, 4, false},
                    {"stepClearance", 0, 7, false}, {"effectB", 0, 0, true}};
    for (const auto& c : barCases) {
        SCOPED_TRACE(c.key);
        const QImage before = b->Bar->grab().toImage();
        if (c.effect)
            bar.Put(*b, c.key, c.effect);
        else if (c.count > 0)
            bar.Put(*b, c.key, c.count);
        else
            bar.Put(*b, c.key, c.color);
        EXPECT_NE(b->Bar->grab().toImage(), before);
    }
    const QImage before = b->Bar->grab().toImage();
    b->SetClearance(1, 1);
    EXPECT_NE(b->Bar->grab().toImage(), before);
}

// The graph of both kinds: under the caption lines and a 5-pixel gap, inside the frame, beside
// what its marks take across the long side they were laid out for.
TEST(GaugeLayout, GraphRectLeavesRoomForCaptionsAndMarks)
{
    struct {
        const char* name;
        int w, h, frame, header;
        bool vertical;
        int marks;
        QRect graph;
        int longSide;
    } cases[] = {
        {"horizontal, bare", 200, 40, 6, 0, false, 0, QRect(6, 6, 188, 28), 188},
        {"horizontal, captions and a label row", 200, 80, 6, 15, false, 12, QRect(6, 26, 188, 36), 188},
        {"vertical, captions and a label column", 80, 200, 6, 15, true, 30, QRect(6, 26, 38, 168), 168},
        {"too small for anything", 10, 10, 6, 15, true, 30, QRect(6, 26, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = -1;
        const QRect graph = GraphRect(c.w, c.h, c.frame, c.header, c.vertical, [&](int longSide) {
            asked = longSide;
            return c.marks;
        });
        EXPECT_EQ(graph, c.graph);
        EXPECT_EQ(asked, c.longSide);
    }
}

TEST_F(Gauges, BarLightsStepsFromTheBottom)
{
    auto* b = TQDBargraph::ElemCreate(Book->Current);
    // 50 x 100 with frame 6: a bar 38 x 88, steps from 5 to 83.
    ASSERT_EQ(b->Bar->geometry(), QRect(6, 6, 38, 88));
    b->SetEffectA(false);
    b->SetSource("#5");
    CompileAll(Term);
    struct {
        const char* frame;
        int32_t lit;
    } cases[] = {{"#5F25;", 2}, {"#5F75;", 8}, {"#5F100;", 10}, {"#5F-3;", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Term.ProcessCommand(c.frame, nullptr, true);
        Term.RefreshDisplays();
        EXPECT_EQ(b->Bar->Lit(), c.lit);
    }
    // Plain rectangles on the bar's background: 10 steps of 6 with gaps of 2.
    Term.ProcessCommand("#5F25;", nullptr, true);
    Term.RefreshDisplays();
    const QImage shot = b->Bar->grab().toImage();
    const TBarSteps steps = b->Bar->Steps();
    ASSERT_EQ(steps.Length, 6);
    for (int32_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const uint32_t expected = k >= 8 ? 0x0080FF : 0xE9E9E9;
        EXPECT_EQ(PixelOf(shot, 19, steps.StepBegin(k)), Rgb(expected));
        EXPECT_EQ(PixelOf(shot, 19, steps.StepBegin(k) + 6), Rgb(0x707070));
        EXPECT_EQ(PixelOf(shot, 4, steps.StepBegin(k)), Rgb(0x707070));
    }
}

TEST_F(Gauges, BarSendsTheSnappedLevelOnRelease)
{
    auto* b = TQDBargraph::ElemCreate(Book->Current);
    b->SetOutSource("#5");
    b->SetSource("#9");
    ConnectUdp();
    // Steps from 83 (empty) up to 5 (full): y = 28 is 0.705 of the way, 7 of 10 steps.
    Drag(b->Bar, QPoint(19, 60), QPoint(19, 28));
    EXPECT_EQ(Device.Receive(5000), "#5F70;");
    EXPECT_EQ(LastOutcome(b), soSent);
    EXPECT_EQ(b->Bar->Level(), 0.7);
    EXPECT_EQ(b->Value(), 70);

    // Released outside across the bar: back to the value, nothing sent.
    QTest::mousePress(b->Bar, Qt::LeftButton, {}, QPoint(19, 80));
    QTest::mouseRelease(b->Bar, Qt::LeftButton, {}, QPoint(-20, 80));
    EXPECT_EQ(b->Bar->Level(), 0.7);
    // In the display mode the mouse does nothing.
    b->SetMode(gmIn);
    Drag(b->Bar, QPoint(19, 80), QPoint(19, 80));
    EXPECT_EQ(b->Bar->Level(), 0.7);
    b->SetMode(gmOut);
    Drag(b->Bar, QPoint(19, 83), QPoint(19, 83));
    EXPECT_EQ(Device.Receive(5000), "#5F0;");
    // In the output mode a received value does not move the bar.
    Term.ProcessCommand("#9F100;", nullptr, true);
    Term.RefreshDisplays();
    EXPECT_EQ(b->Bar->Level(), 0.0);
}

TEST_F(Gauges, BarGlowStaysInsideTheBarsImage)
{
    auto* b = TQDBargraph::ElemCreate(Book->Current);
    b->SetEffectB(true);
    b->SetClearance(0, 0);
    b->SetStepClearance(5);
    b->SetValue(100);
    b->UpdateDisplay();
    const QImage shot = b->Bar->grab().toImage();
    // Steps reach both edges; the glow beside them would lie outside and is dropped.
    const TBarSteps steps = b->Bar->Steps();
    EXPECT_EQ(PixelOf(shot, 0, steps.StepBegin(9) + 1), Rgb(0x0080FF));
    EXPECT_EQ(PixelOf(shot, 37, steps.StepBegin(9) + 1), Rgb(0x0080FF));
    // Between two lit steps the glow of both lies on the background.
    EXPECT_NE(PixelOf(shot, 19, steps.StepBegin(9) - 1), Rgb(0x707070));
}

TEST_F(Gauges, EndLabelsOfTheBar)
{
    auto* b = TQDBargraph::ElemCreate(Book->Current);
    b->SetWidth(150);
    b->SetUnit("V");
    b->SetShowUnit(true);
    b->SetMinScale(-2.5);
    b->SetShowMarks(true);
    EXPECT_EQ(b->MinLabel->text(), "-2.5V");
    EXPECT_EQ(b->MaxLabel->text(), "100V");
    EXPECT_EQ(b->MarkColWidth, b->MarkWidth);
    EXPECT_EQ(b->Bar->width(), 150 - 12 - b->MarkWidth);
    EXPECT_FALSE(b->MinLabel->isHidden());
    // Horizontal and too narrow for both: only the maximum gives way.
    b->SetOrientation(0);
    b->SetWidth(40);
    EXPECT_FALSE(b->MinLabel->isHidden());
    EXPECT_TRUE(b->MaxLabel->isHidden());
    b->SetWidth(300);
    EXPECT_FALSE(b->MaxLabel->isHidden());
    EXPECT_EQ(b->MinLabel->y(), b->Bar->geometry().bottom() + 1);
}

// ---- project files ----

namespace {

class GaugeFiles : public Gauges {
protected:
    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
    std::string SaveText(const char* name)
    {
        const std::string path = PathOf(name);
        Project.SetFile(path);
        EXPECT_TRUE(Project.SaveAll());
        return Read(path);
    }
    void Load(const std::string& text)
    {
        const std::string path = PathOf("in.qndr");
        Write(path, text);
        Book->ResetSheets();
        Project.SetFile(path);
        ASSERT_TRUE(Project.LoadAll());
    }
    // Replaces the value of the first line starting with key (after position from).
    static void SetEntry(std::string& text, const std::string& section, const std::string& key, const std::string& value)
    {
        const auto start = text.find("\n" + section + "\n");
        ASSERT_NE(start, std::string::npos) << section;
        const auto at = text.find("\n" + key + " ", start);
        ASSERT_NE(at, std::string::npos) << key;
        const auto end = text.find('\n', at + 1);
        text.replace(at + 1, end - at - 1, key + " " + value);
    }
    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> found;
        for (TSheet* s : Book->Sheets)
            for (TQDElement* e : s->Elements)
                if (auto* t = dynamic_cast<T*>(e))
                    found.push_back(t);
        return found;
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(GaugeFiles, SettingsComeBackByteForByte)
{
    auto* a = TQDAnalogDisp::ElemCreate(Book->Current);
    a->SetDenom("Druck");
    a->SetOutDenom("Soll");
    a->SetSource("#1*2");
    a->SetOutSource("#7");
    a->SetUnit("bar");
    a->SetMode(gmInOut);
    a->SetShowName(true);
    a->SetShowNumeric(true);
    a->SetScaleLabeling(true);
    a->SetOrientation(1);
    a->SetMinScale(-1.5);
    a->SetMaxScale(2.25);
    a->SetSpacing(6);
    a->SetThickness(2.5);
    a->SetSliderSteps(12);
    a->SetNeedleColor(0x00123456);
    a->SetLeft(40);
    auto* b = TQDBargraph::ElemCreate(Book->Current);
    b->SetSource("#2");
    b->SetOutSource("#8");
    b->SetOrientation(0);
    b->SetShowMarks(true);
    b->SetStepQty(25);
    b->SetClearance(3, b->GetLook().ClearanceY);
    b->SetEffectB(true);
    b->SetDarkColor(0x00010203);
    b->SetLeft(300);
    const QSize size = a->size();
    const std::string first = SaveText("first.qndr");
    EXPECT_NE(first.find("QDANALOGDISP\n"), std::string::npos);
    EXPECT_NE(first.find("QDBarGraph\n"), std::string::npos);
    EXPECT_NE(first.find("mode inOut"), std::string::npos);
    EXPECT_NE(first.find("orientation vert"), std::string::npos);
    EXPECT_NE(first.find("inSource \"#2\""), std::string::npos);
    // The output parts are saved within their owners only.
    EXPECT_EQ(first.find("QDAnalogOut"), std::string::npos);

    Load(first);
    ASSERT_EQ(All<TQDAnalogDisp>().size(), 1u);
    ASSERT_EQ(All<TQDBargraph>().size(), 1u);
    auto* a2 = All<TQDAnalogDisp>()[0];
    EXPECT_EQ(a2->GetOutSource(), "#7");
    EXPECT_EQ(a2->size(), size);
    EXPECT_EQ(SaveText("second.qndr"), first);

    // A copy carries every setting.
    auto* copy = dynamic_cast<TQDAnalogDisp*>(a2->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOutDenom(), "Soll");
    EXPECT_EQ(copy->GetSliderSteps(), 12);
    EXPECT_EQ(copy->pos(), QPoint(0, 0));
}

TEST_F(GaugeFiles, BadCountsLoadDrawTakeValuesAndSaveAsWritten)
{
    TQDAnalogDisp::ElemCreate(Book->Current);
    TQDBargraph::ElemCreate(Book->Current);
    std::string text = SaveText("good.qndr");
    struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"QDANALOGDISP", "spacing", "-5"},
        {"QDANALOGDISP", "subspacing", "2000000000"},
        {"QDANALOGDISP", "slideSpacing", "0"},
        {"QDANALOGDISP", "decimal", "2000000000"},
        {"QDANALOGDISP", "thickness", "1000000"},
        {"QDANALOGDISP", "subThickness", "-7"},
        {"QDANALOGDISP", "scaleLabeling", "true"},
        {"QDANALOGDISP", "mode", "inOut"},
        {"QDANALOGDISP", "outSource", "\"#7\""},
        {"QDANALOGDISP", "source", "\"#1\""},
        {"QDBarGraph", "stepQty", "2000000000"},
        {"QDBarGraph", "stepClearance", "-9"},
        {"QDBarGraph", "clearance", "x=-3 y=2000000000"},
        {"QDBarGraph", "inSource", "\"#2\""},
        {"QDBarGraph", "outSource", "\"#8\""},
    };
    for (const auto& b : bad)
        SetEntry(text, b.section, b.key, b.value);
    Load(text);
    auto gauges = All<TQDAnalogDisp>();
    auto bars = All<TQDBargraph>();
    ASSERT_EQ(gauges.size(), 1u);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(gauges[0]->GetLook().Spacing, -5);
    EXPECT_EQ(bars[0]->GetLook().StepQty, 2000000000);
    EXPECT_EQ(bars[0]->GetLook().ClearanceY, 2000000000);

    ConnectUdp();
    Term.ProcessCommand("#1F50;", nullptr, true);
    Term.ProcessCommand("#2F50;", nullptr, true);
    Term.RefreshDisplays();
    EXPECT_FALSE(gauges[0]->grab().isNull());
    EXPECT_FALSE(bars[0]->grab().isNull());
    // Two thousand million steps are drawn and snapped as the pixels allow; a number goes out.
    // No steps: the knob is not snapped, and nothing divides by zero.
    Drag(gauges[0]->Gauge, QPoint(93, 5), QPoint(93, 5));
    EXPECT_EQ(Device.Receive(5000), NumericFrame(7, 100.0 * (70.0 / 141)));
    Drag(bars[0]->Bar, QPoint(10, 20), QPoint(10, 20));
    const std::string barFrame = Device.Receive(5000);
    EXPECT_EQ(barFrame.rfind("#8F", 0), 0u) << barFrame;
    EXPECT_EQ(barFrame.find("NaN"), std::string::npos);

    // Stored as written: the file comes back unchanged.
    Term.Disconnect();
    Ports.Clear();
    EXPECT_EQ(SaveText("again.qndr"), text);
}

TEST_F(GaugeFiles, AZeroRangeSendsItsOnlyValueAndNeverNaN)
{
    auto* b = TQDBargraph::ElemCreate(Book->Current);
    b->SetOutSource("#8");
    b->SetMinScale(5);
    b->SetMaxScale(5);
    ConnectUdp();
    Drag(b->Bar, QPoint(19, 20), QPoint(19, 20));
    EXPECT_EQ(Device.Receive(5000), "#8F5;");
    b->SetMaxScale(1E308);
    b->SetMinScale(-1E308);
    Drag(b->Bar, QPoint(19, 20), QPoint(19, 20));
    b->SetMinScale(0);
    b->SetMaxScale(100);
    Drag(b->Bar, QPoint(19, 83), QPoint(19, 83));
    // The infinite value in between was not sent.
    EXPECT_EQ(Device.Receive(5000), "#8F0;");
}

TEST_F(GaugeFiles, TheDemoMovesBothGauges)
{
    Load(Read(std::string(QUENDAR_SOURCE_DIR) + "/examples/demo.qndr"));
    ASSERT_EQ(All<TQDAnalogDisp>().size(), 1u);
    ASSERT_EQ(All<TQDBargraph>().size(), 1u);
    auto* a = All<TQDAnalogDisp>()[0];
    auto* b = All<TQDBargraph>()[0];
    EXPECT_EQ(a->GetMode(), gmInOut);
    EXPECT_EQ(a->size(), QSize(420, 120));
    EXPECT_EQ(b->GetOutSource(), "#27");
    EXPECT_EQ(b->GetLook().StepQty, 20);
    // The simulator's sine (channel 1, -100 … 100) and ramp (channel 2, 0 … 100).
    CompileAll(Term);
    Term.ProcessCommand("#1F50;", nullptr, true);
    Term.ProcessCommand("#2F25;", nullptr, true);
    Term.RefreshDisplays();
    EXPECT_EQ(a->Gauge->NeedlePos(), 0.75);
    EXPECT_EQ(a->InValueLabel->text(), "50mV");
    EXPECT_EQ(b->Bar->Level(), 0.25);
}

// The demo project, once saved, comes back byte for byte: every kind's section is read and
// written in the same file order, with nothing lost or added on the way.
TEST_F(GaugeFiles, TheSavedDemoComesBackByteForByte)
{
    Load(Read(std::string(QUENDAR_SOURCE_DIR) + "/examples/demo.qndr"));
    const std::string first = SaveText("first.qndr");
    Load(first);
    EXPECT_EQ(SaveText("second.qndr"), first);
}
