/*
 * Drives the time charts, with one curve and with four, and checks what arrives in the sample
 * store, the painted image, the saved project and the CSV export. Live tests compile, connect,
 * feed values in through ProcessCommand and then poll with refresh ticks, because samples reach
 * the store only some time after they are taken. Tests of drawing and export put samples in
 * themselves with made-up times, so their results don't depend on the clock. The multi chart's
 * source and active setters count curves from 1, while the store, the plot and the colours count
 * from 0.
 */
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <fstream>
#include <sstream>
#include <random>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/uCommandQueue.h"
#include "core/uElementBase.h"
#include "core/uSamplingThread.h"
#include "instruments/uChartPlot.h"
#include "instruments/uQDMultiTimeChart.h"
#include "instruments/uQDTimeChart.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "support/guifixture.h"
#include "support/wait.h"

namespace {

using Charts = GuiFixture;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Refresh ticks until the chart holds at least n samples.
bool TicksUntil(TTerminal& term, TQDChart* chart, uint64_t n)
{
    // The refresh belongs inside the condition: it is what hands samples over to the chart, so
    // waiting without it would see no progress.
    return WaitFor([&] {
        term.RefreshDisplays();
        return chart->Chart().Samples().Count() >= n;
    });
}

// Only exact matches count. Pixels blended with the background at a curve's edge are left out,
// which is why the tests ask for "more than 100" and not for a fixed number.
int CountColor(const QImage& img, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

QImage Picture(TChartPlot* plot)
{
    // A new QImage has undefined content, so the colour counts rely on Render painting the whole
    // area.
    QImage img(plot->size(), QImage::Format_RGB32);
    QPainter p(&img);
    plot->Render(p);
    return img;
}

} // namespace

TEST_F(Charts, ServedOnEveryTickFromTheStartAndOnlyWhileConnected)
{
    // Its input never delivers: the chart still shows what it samples (the value 0).
    auto* chart = TQDTimeChart::ElemCreate(Book->Current);
    chart->SetSource("#5");
    // The shortest period the setter accepts, which keeps the waiting short.
    chart->SetPeriod(0.01);
    CompileAll(Term);
    ASSERT_TRUE(chart->CompiledOk);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    ASSERT_TRUE(TicksUntil(Term, chart, 3));
    EXPECT_EQ(chart->Chart().Samples().Value(0, 0), 0.0);
    // The comma is the decimal sign here: the chart must sample 2.5.
    Term.ProcessCommand("#5F2,5;", nullptr, true);
    // Samples taken before the value arrived may still be on their way: wait for the value,
    // not for a number of ticks.
    const TSampleStore& s = chart->Chart().Samples();
    // The newest sample is at EndIndex() - 1. The check of Count() comes first, so that an empty
    // store is never asked for a sample before its first.
    ASSERT_TRUE(WaitFor([&] {
        Term.RefreshDisplays();
        return s.Count() > 0 && s.Value(0, s.EndIndex() - 1) == 2.5;
    }));
    Term.Disconnect();
    // What was sampled before the stop may still be handed over once; nothing after that.
    Term.RefreshDisplays();
    // Counted after one refresh has taken in the late samples; the next refresh must then add
    // none.
    const uint64_t atStop = s.Count();
    Term.RefreshDisplays();
    EXPECT_EQ(s.Count(), atStop);
    EXPECT_FALSE(chart->Chart().Sampling());
}

TEST_F(Charts, MultiChartCurvesAndQuietCurveOne)
{
    auto* chart = TQDMultiTimeChart::ElemCreate(Book->Current);
    EXPECT_EQ(chart->GetCurveSource(1), "#5");
    EXPECT_EQ(chart->GetCurveSource(4), "#5+6");
    chart->SetPeriod(0.01);
    CompileAll(Term);
    Term.Connect();
    // The default sources are "#5", "#5+2", "#5+4" and "#5+6", so a 1 on channel 5 gives 1, 3, 5
    // and 7 below.
    Term.ProcessCommand("#5F1;", nullptr, true);
    ASSERT_TRUE(TicksUntil(Term, chart, 3));
    const TSampleStore& s = chart->Chart().Samples();
    const uint64_t last = s.EndIndex() - 1;
    EXPECT_EQ(s.Value(0, last), 1.0);
    EXPECT_EQ(s.Value(1, last), 3.0);
    EXPECT_EQ(s.Value(2, last), 5.0);
    EXPECT_EQ(s.Value(3, last), 7.0);
    Term.Disconnect();

    // Curve 1 quiet, curves 2 to 4 on another channel: still served on every tick.
    chart->SetCurveSource(1, "#9");
    // Channel 9 never gets a value in this test. A 4 on channel 6 must still give 4 and 8 on the
    // next two curves, and the empty fourth source gives 0.
    chart->SetCurveSource(2, "#6");
    chart->SetCurveSource(3, "#6*2");
    chart->SetCurveSource(4, "");
    // The window's value reset: every instrument of the sheet, the parts included.
    for (TQDElement* e : Book->Current->Elements)
        e->ResetValue();
    CompileAll(Term);
    Term.Connect();
    Term.ProcessCommand("#6F4;", nullptr, true);
    ASSERT_TRUE(TicksUntil(Term, chart, 3));
    // Read again, because the index from the first connection points at an older sample.
    const uint64_t newest = s.EndIndex() - 1;
    EXPECT_EQ(s.Value(1, newest), 4.0);
    EXPECT_EQ(s.Value(2, newest), 8.0);
    EXPECT_EQ(s.Value(3, newest), 0.0);
    Term.Disconnect();
}

TEST_F(Charts, HiddenCurveIsRecordedAndShownWholeAgain)
{
    auto* chart = TQDMultiTimeChart::ElemCreate(Book->Current);
    chart->SetWidth(400);
    chart->SetHeight(300);
    // Constant values spread over the value range, samples every 10 ms over two seconds.
    TChartModel& m = chart->Chart();
    // The loop below adds 200 samples, from 10 to 2000 ms, which fill this range of two seconds.
    m.SetTMax(2);
    const double values[4] = {1, 3, 5, 7};
    for (int64_t ms = 10; ms <= 2000; ms += 10)
        m.Samples().Append(ms, values);
    // Index 2 is the same curve that SetCurveActive calls 3.
    const QColor third = ToQColor(chart->GetCurveColor(2));
    EXPECT_GT(CountColor(Picture(chart->Plot), third), 100);
    chart->SetCurveActive(3, false);
    // Exactly zero also requires that nothing else in the plot, such as its frame, is painted in
    // this colour.
    EXPECT_EQ(CountColor(Picture(chart->Plot), third), 0);
    // The store still has the curve's value 5 while it is hidden, so showing it again brings back
    // the whole line.
    EXPECT_EQ(m.Samples().Value(2, 5), 5.0);
    chart->SetCurveActive(3, true);
    EXPECT_GT(CountColor(Picture(chart->Plot), third), 100);
}

TEST_F(Charts, CompileStateJudgesTheFourExpressionsTogether)
{
    // An empty source doesn't count against the chart as long as another one compiles. Four empty
    // ones have a colour of their own, and a single broken expression, "#5+" without its second
    // operand, marks the whole chart as failed.
    struct {
        const char* sources[4];
        uint32_t frame;
    } cases[] = {
        {{"#5", "#5+2", "#5+4", "#5+6"}, TQDElement::CompiledColor},
        {{"#5", "", "", ""}, TQDElement::CompiledColor},
        {{"", "", "", ""}, TQDElement::EmptyColor},
        {{"#5", "#5+2", "#5+4", "#5+"}, TQDElement::FailedColor},
    };
    Term.CompileStateWanted = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        auto* chart = TQDMultiTimeChart::ElemCreate(Book->Current);
        for (int n = 1; n <= 4; ++n)
            chart->SetCurveSource(n, c.sources[n - 1]);
        CompileAll(Term);
        ShowAllCompileStates(Term, Book->EditModeOn());
        EXPECT_EQ(chart->Frame->PenColor(), c.frame);
        HideAllCompileStates(Term);
        // Deleted so that the next case compiles and shows states without this chart.
        delete chart;
    }
}

TEST_F(Charts, FileSectionsInTheirOrderAndBack)
{
    QTemporaryDir dir;
    auto* chart = TQDTimeChart::ElemCreate(Book->Current);
    chart->SetSource("#3");
    chart->SetPeriod(0.05);
    chart->SetTMax(60);
    chart->SetSpacingX(0);
    chart->SetCurveColor(0, 0x0000FF);
    auto* multi = TQDMultiTimeChart::ElemCreate(Book->Current);
    multi->SetCurveActive(3, false);
    Project.SetFile(dir.filePath("c.qndr").toStdString());
    ASSERT_TRUE(Project.SaveAll());
    const std::string text = ReadFile(dir.filePath("c.qndr").toStdString());

    // Collects the first word of each line of a section, up to an empty line or one starting with
    // Q, which is the next section's name. The name is searched with a line end on both sides, and
    // the offset skips these and the name: 11 + 2 = 13 characters for QDTIMECHART.
    auto keysOf = [&](const std::string& section) {
        std::vector<std::string> keys;
        std::istringstream in(text.substr(text.find("\n" + section + "\n") + section.size() + 2));
        std::string line;
        while (std::getline(in, line) && !line.empty() && line[0] != 'Q')
            keys.push_back(line.substr(0, line.find(' ')));
        return keys;
    };
    // Compared as lists, so a key that moves fails the test just like one that is missing or new.
    EXPECT_EQ(keysOf("QDTIMECHART"),
              (std::vector<std::string>{"denom", "source", "unit", "position", "size", "showName", "showSource",
                                        "showUnit", "dutycycle", "scaleTMin", "scaleTMax", "scaleYMin", "scaleYMax",
                                        "spacing", "font", "bckGndColor", "curveBackColor", "curveColor",
                                        "frameColor", "framewidth"}));
    EXPECT_EQ(keysOf("QDMULTITIMECHART"),
              (std::vector<std::string>{"denom", "source1", "source2", "source3", "source4", "unit", "position",
                                        "size", "showName", "showUnit", "source1Active", "source2Active",
                                        "source3Active", "source4Active", "dutycycle", "scaleTMin", "scaleTMax",
                                        "scaleYMin", "scaleYMax", "spacing", "font", "bckGndColor",
                                        "curveBackColor", "curve1Color", "curve2Color", "curve3Color",
                                        "curve4Color", "frameColor", "framewidth"}));
    EXPECT_NE(text.find("source3Active false"), std::string::npos);

    // The values set above differ from the defaults where it matters, so a setting that Duplicate
    // forgets shows up in the copy.
    auto* copy = dynamic_cast<TQDTimeChart*>(chart->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPeriod(), 0.05);
    EXPECT_EQ(copy->GetTMax(), 60);
    EXPECT_EQ(copy->GetSpacingX(), 0);
    EXPECT_EQ(copy->GetCurveColor(0), 0x0000FFu);
    auto* multiCopy = dynamic_cast<TQDMultiTimeChart*>(multi->Duplicate());
    ASSERT_NE(multiCopy, nullptr);
    EXPECT_FALSE(multiCopy->GetCurveActive(3));
    // The hidden curve must have reached the copy's plot as well, not just its setting: curve 3 is
    // index 2 there.
    EXPECT_FALSE(multiCopy->Plot->CurveShown(2));
    EXPECT_EQ(multiCopy->GetCurveSource(3), "#5+4");
}

TEST_F(Charts, LabelAndPeriodSetters)
{
    auto* chart = TQDTimeChart::ElemCreate(Book->Current);
    // isVisibleTo asks about the label within the chart, so the answer doesn't depend on the chart
    // being on screen.
    EXPECT_FALSE(chart->NameLabel->isVisibleTo(chart));
    chart->SetDenom("T");
    chart->SetUnit("°C");
    chart->SetSource("#5*2");
    chart->SetShowName(true);
    chart->SetShowUnit(true);
    chart->SetShowSource(true);
    EXPECT_EQ(chart->NameLabel->text(), "T in °C =#5*2");
    EXPECT_TRUE(chart->NameLabel->isVisibleTo(chart));
    EXPECT_GT(chart->Plot->y(), chart->NameLabel->y());
    // The period is held between 0.01 and 60: 0 becomes 0.01 and 100 becomes 60.
    chart->SetPeriod(0);
    EXPECT_EQ(chart->GetPeriod(), 0.01);
    chart->SetPeriod(100);
    EXPECT_EQ(chart->GetPeriod(), 60);

    auto* multi = TQDMultiTimeChart::ElemCreate(Book->Current);
    multi->SetDenom("M");
    multi->SetShowName(true);
    EXPECT_EQ(multi->NameLabel->text(), "M");
}

TEST_F(Charts, MouseZoomsPansAndFollowsAgain)
{
    auto* chart = TQDTimeChart::ElemCreate(Book->Current);
    chart->SetWidth(400);
    chart->SetHeight(300);
    TChartPlot* plot = chart->Plot;
    TChartModel& m = chart->Chart();
    const QRect area = plot->PlotArea();
    const QPointF mid(area.center());
    // Taken before the wheel turns, because zooming must keep the time under the mouse where it
    // is.
    const double atMid = plot->TimeAt(area.center().x());
    // An angle of 120 is one notch of an ordinary mouse wheel, turned away from the user.
    QWheelEvent wheel(mid, plot->mapToGlobal(mid), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &wheel);
    EXPECT_TRUE(m.IsZoomed());
    // The unzoomed view spans 20, from 0 to 20, as the end of the test shows.
    EXPECT_LT(m.ViewTMax() - m.ViewTMin(), 20.0);
    EXPECT_NEAR(plot->TimeAt(area.center().x()), atMid, 0.05);

    const double before = m.ViewTMin();
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, area.center());
    const QPointF to(area.center() + QPoint(40, 0));
    // Built by hand so that the move reports the left button as held. Dragging 40 pixels to the
    // right pulls earlier times into view, so the left edge must get smaller.
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, area.center() + QPoint(40, 0));
    EXPECT_LT(m.ViewTMin(), before);

    // The double click drops both the zoom and the pan and returns to the full range.
    QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, area.center());
    EXPECT_FALSE(m.IsZoomed());
    EXPECT_EQ(m.ViewTMin(), 0);
    EXPECT_EQ(m.ViewTMax(), 20);
}

TEST_F(Charts, ExportWritesEverySample)
{
    QTemporaryDir dir;
    auto* chart = TQDMultiTimeChart::ElemCreate(Book->Current);
    TChartModel& m = chart->Chart();
    const double v[4] = {1.5, 2, 3, -4};
    // Three samples, at 200, 400 and 600 ms, each with the same four values.
    for (int64_t ms = 200; ms <= 600; ms += 200)
        m.Samples().Append(ms, v);
    const std::string path = dir.filePath("d.csv").toStdString();
    ASSERT_TRUE(chart->ExportCsv(path));
    // Stored here without a running phase: the wall clock counts from 1970.
    EXPECT_EQ(ReadFile(path), "utc,t,#5,#5+2,#5+4,#5+6\n"
                              "1970-01-01T00:00:00.200Z,0.200,1.5,2,3,-4\n"
                              "1970-01-01T00:00:00.400Z,0.400,1.5,2,3,-4\n"
                              "1970-01-01T00:00:00.600Z,0.600,1.5,2,3,-4\n");
    // The export doesn't create a missing directory; it reports failure.
    EXPECT_FALSE(chart->ExportCsv(dir.filePath("missing/d.csv").toStdString()));
}

// Tick by tick into the cached image, compared with a plot that draws everything at once.
TEST_F(Charts, ScrollingCacheEqualsAWholeRedrawPixelForPixel)
{
    TElementBase a, b;
    TChartModel m({&a, &b}, false);
    m.Start(); // sizes the hand-over; the test samples itself
    // This plot lives through the whole test and carries its image from step to step; the one it
    // is compared with is new each time.
    TChartPlot plot(m);
    plot.resize(420, 180);
    plot.SetCurveColor(1, QColor(20, 120, 200));
    auto same = [&](const char* when) {
        // Brings the cached image up to date after changes made without a tick, such as a zoom or
        // a resize.
        plot.Prepare();
        TChartPlot whole(m);
        whole.resize(plot.size());
        whole.SetCurveColor(1, QColor(20, 120, 200));
        whole.Prepare();
        ASSERT_EQ(plot.Image().size(), whole.Image().size()) << when;
        // Counting the differing pixels tells in a failure whether a single column or the whole
        // image is wrong.
        int differing = 0;
        for (int y = 0; y < plot.height(); ++y)
            for (int x = 0; x < plot.width(); ++x)
                differing += plot.Image().pixel(x, y) != whole.Image().pixel(x, y);
        EXPECT_EQ(differing, 0) << when;
    };
    // A fixed seed gives the same samples in every run, so a difference can be reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> batch(1, 40);
    std::normal_distribution<double> noise(0, 0.7);
    int64_t ms = 0;
    auto tick = [&](int64_t step) {
        // Steps of 100 ms and more add one sample per tick, shorter ones 1 to 40, so a tick of 7
        // ms steps can move the chart on by up to 280 ms at once.
        const int n = step >= 100 ? 1 : batch(rng);
        for (int i = 0; i < n; ++i) {
            ms += step;
            const double phase = static_cast<double>(ms) / 1000.0;
            // Adding step raises ms / step by exactly one, so the test below picks three samples
            // in a row out of 97. At the start, with steps of 250, the quotients 1 and 2 make the
            // first two samples a gap.
            double v[2] = {5 + 4 * std::sin(phase) + noise(rng), 5 + 3 * std::cos(phase * 3)};
            // A gap now and then: a domain error in one curve.
            if ((ms / step) % 97 < 3)
                v[0] = std::numeric_limits<double>::quiet_NaN();
            // The elements get their values first, because Sample records what they hold at that
            // moment.
            a.SetValue(v[0]);
            b.SetValue(v[1]);
            m.Sample(ms, m.Sampler.RequestedGeneration());
        }
        // Refresh hands the batch over and Prepare draws it into the cached image. Without a
        // Prepare on each tick, the image would be drawn only at the comparisons and its
        // step-by-step growth would go untested.
        m.Refresh();
        plot.Prepare();
    };
    // Shown empty before the first sample arrives.
    plot.Prepare();
    // Sparse (points and joins), then dense (spans), past a page jump.
    for (int i = 0; i < 60; ++i)
        tick(250);
    // Sixty single samples 250 ms apart reach 15 seconds.
    same("sparse");
    for (int i = 0; i < 400; ++i)
        tick(7);
    // At 20.5 samples a tick on average, these 400 ticks add about 57 seconds.
    same("dense");
    for (int i = 0; i < 300; ++i)
        tick(20);
    same("after a page jump");
    m.ZoomAround(m.ViewTMin() + 3, 0.5);
    same("zoomed");
    for (int i = 0; i < 100; ++i)
        tick(20);
    same("zoomed, ticking");
    m.Pan(-1.5);
    same("panned");
    for (int i = 0; i < 100; ++i)
        tick(20);
    same("panned, ticking");
    // Leaves the zoomed view before the size changes, so the next comparison is about the new size
    // alone.
    m.Follow();
    plot.resize(333, 150);
    same("resized");
    for (int i = 0; i < 200; ++i)
        tick(30);
    same("resized, ticking");
    m.Stop();
}

TEST_F(Charts, ARefusedSamplingThreadShowsOnTheChart)
{
    // Throws what std::thread throws when the system can't give it another thread, so the refusal
    // can be tested without using up real ones.
    TSamplingThread refusing([](std::function<void(std::stop_token)>) -> std::jthread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    auto* chart = TQDTimeChart::ElemCreate(Book->Current);
    chart->Chart().Sampler.SetThread(&refusing);
    // The exception must not get out of Start: the chart stays stopped and says why in its notice
    // and state text.
    chart->Start();
    EXPECT_FALSE(chart->Chart().Sampling());
    EXPECT_FALSE(chart->Plot->Notice().isEmpty());
    EXPECT_TRUE(chart->StateText().contains(chart->Plot->Notice()));
    chart->Stop();
    // The chart must not keep a pointer to the local object, so the shared thread is put back
    // before that goes out of scope. Starting again must then work and clear the notice.
    chart->Chart().Sampler.SetThread(&TSamplingThread::Shared());
    chart->Start();
    EXPECT_TRUE(chart->Chart().Sampling());
    EXPECT_TRUE(chart->Plot->Notice().isEmpty());
    chart->Stop();
    delete chart;
}

TEST_F(Charts, DemoShowsALiveChartAndAMultiChart)
{
    Project.SetFile(std::string(QT_TESTCASE_SOURCEDIR) + "/../examples/demo.qndr");
    ASSERT_TRUE(Project.LoadAll());
    TQDTimeChart* chart = nullptr;
    TQDMultiTimeChart* multi = nullptr;
    for (TSheet* sheet : Book->Sheets)
        for (TQDElement* e : sheet->Elements) {
            // If the demo has several charts of a kind, the last one found is used.
            if (auto* c = dynamic_cast<TQDTimeChart*>(e))
                chart = c;
            if (auto* m = dynamic_cast<TQDMultiTimeChart*>(e))
                multi = m;
        }
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(chart->GetSource(), "#1");
    EXPECT_EQ(chart->GetYMin(), -100);
    EXPECT_FALSE(multi->GetCurveActive(4));
    // The demo's UDP port may be taken by a demo running beside the tests: values come in
    // through the simulated receive instead.
    Ports.Clear();
    CompileAll(Term);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    Term.ProcessCommand("#1F50;", nullptr, true);
    Term.ProcessCommand("#2F10;", nullptr, true);
    // Each chart is waited for on its own, as one having its samples says nothing about the other.
    ASSERT_TRUE(TicksUntil(Term, chart, 2));
    ASSERT_TRUE(TicksUntil(Term, multi, 2));
    Term.Disconnect();
    const TSampleStore& s = multi->Chart().Samples();
    // The chart's source is "#1", so its newest sample is the 50 sent above.
    EXPECT_EQ(chart->Chart().Samples().Value(0, chart->Chart().Samples().EndIndex() - 1), 50.0);
    EXPECT_EQ(s.Value(1, s.EndIndex() - 1), 10.0);
    EXPECT_EQ(s.Value(2, s.EndIndex() - 1), 75.0);
}
