/*
 * Drives the XY chart element through saving and loading, live sampling and CSV export. GuiFixture
 * supplies the book, project, ports and terminal that the tests share. Live values take one route:
 * formulas are compiled, the terminal connects, commands set channels, and repeated display
 * refreshes let points reach the chart's model. Hence CompileAll comes before Connect, and results
 * are awaited rather than read at once.
 */
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "core/uCommandQueue.h"
#include "instruments/uQDXYChart.h"
#include "support/guifixture.h"
#include "support/wait.h"

namespace {

using XYCharts = GuiFixture;

// Returns the whole file as one string. A file that can't be opened yields an empty string, so a
// missing file shows up in the caller's checks and not here.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST_F(XYCharts, SectionInPageOrderRoundTripsByteForByteAndDuplicates)
{
    QTemporaryDir dir;
    auto* chart = TQDXYChart::ElemCreate(Book->Current);
    chart->SetCurves(2);
    chart->SetCurveX(2, "#3");
    chart->SetCurveY(2, "#4*2");
    chart->SetCurveColor(2, 0x00FF00);
    chart->SetTrail(250);
    chart->SetXMin(-1.5);
    chart->SetYMax(1e-3);
    chart->SetAutoScale(true);
    chart->SetStyle(TQDXYChart::stLines);
    Project.SetFile(dir.filePath("a.qndr").toStdString());
    ASSERT_TRUE(Project.SaveAll());
    const std::string text = ReadText(dir.filePath("a.qndr").toStdString());
    // The newlines on both sides make the name match only as a whole line. The marker is 1 + 9 + 1
    // = 11 characters long, which is the offset added below to reach the first key.
    const std::size_t at = text.find("\nQDXYCHART\n");
    ASSERT_NE(at, std::string::npos) << text;
    std::vector<std::string> keys;
    std::istringstream in(text.substr(at + 11));
    std::string line;
    // A section ends at an empty line or at a line starting with Q, the next section's name. This
    // works because the keys start with a lower-case letter. Only the part before the first space
    // is kept, so values play no role in the order check.
    while (std::getline(in, line) && !line.empty() && line[0] != 'Q')
        keys.push_back(line.substr(0, line.find(' ')));
    // Curves beyond the count are not written.
    EXPECT_EQ(keys, (std::vector<std::string>{"denom", "showName", "curves", "x1", "y1", "color1", "x2", "y2",
                                              "color2", "position", "size", "dutycycle", "trail", "scaleXMin",
                                              "scaleXMax", "scaleYMin", "scaleYMax", "autoScale", "style", "font",
                                              "curveBackColor", "bckGndColor", "frameColor", "framewidth"}));
    EXPECT_NE(text.find("style lines\n"), std::string::npos);

    // The sheets are emptied first, so element 0 after loading comes from the file. The old chart
    // pointer is not used beyond this point.
    Book->ResetSheets();
    ASSERT_TRUE(Project.LoadAll());
    auto* back = dynamic_cast<TQDXYChart*>(Book->Current->Elements.at(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCurves(), 2);
    EXPECT_EQ(back->GetCurveY(2), "#4*2");
    EXPECT_EQ(back->GetTrail(), 250);
    EXPECT_EQ(back->GetXMin(), -1.5);
    EXPECT_TRUE(back->GetAutoScale());
    // Saving the loaded project to a second file and comparing the texts also covers the settings
    // that have no check of their own above.
    Project.SetFile(dir.filePath("b.qndr").toStdString());
    ASSERT_TRUE(Project.SaveAll());
    EXPECT_EQ(ReadText(dir.filePath("b.qndr").toStdString()), text);

    auto* copy = dynamic_cast<TQDXYChart*>(back->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCurves(), 2);
    EXPECT_EQ(copy->GetCurveX(2), "#3");
    EXPECT_EQ(copy->GetCurveColor(2), 0x00FF00u);
    // The copy stems from the loaded chart, so this exact match also needs the file to hold enough
    // digits to give back the same double.
    EXPECT_EQ(copy->GetYMax(), 1e-3);
    EXPECT_EQ(copy->GetStyle(), TQDXYChart::stLines);
    // The curve count must reach the copy's model as well as its settings.
    EXPECT_EQ(copy->Chart().Curves(), 2);
}

TEST_F(XYCharts, PointsArriveWhileConnectedAndExportReadsBack)
{
    QTemporaryDir dir;
    auto* chart = TQDXYChart::ElemCreate(Book->Current);
    chart->SetCurveX(1, "#1");
    chart->SetCurveY(1, "#1*2");
    chart->SetPeriod(0.01);
    chart->resize(300, 200);
    chart->PanelResize();
    CompileAll(Term);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    // Sets channel 1 to 3, from which the two formulas make x = 3 and y = 6.
    Term.ProcessCommand("#1F3;", nullptr, true);
    ASSERT_TRUE(WaitFor([&] {
        Term.RefreshDisplays();
        // Curves are numbered from 1 in the settings but from 0 in the model, so curve 1 is read
        // as index 0.
        const TXYModel& m = chart->Chart();
        // The count is tested first: it is unsigned, and Count() - 1 on an empty model would wrap
        // to a huge index.
        return m.Count() >= 2 && m.XAt(0, m.Count() - 1) == 3;
    }));
    // No point may be added from here on, since the number of exported rows is compared with the
    // model's count at the end.
    Term.Disconnect();
    const TXYModel& m = chart->Chart();
    // x and y of one sample belong together: y is twice x in every point.
    for (uint64_t i = 0; i < m.Count(); ++i)
        EXPECT_EQ(m.YAt(0, i), 2 * m.XAt(0, i)) << i;

    // Drawn: the point (3, 6) lies inside the default ranges 0..10.
    QImage img(chart->size(), QImage::Format_RGB32);
    chart->render(&img);
    int coloured = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            coloured += img.pixelColor(x, y) == QColor(0xF0, 0x46, 0x1C);
    // Only exact colour matches count, so blended edge pixels don't add to the four required.
    EXPECT_GE(coloured, 4);

    const std::string path = dir.filePath("xy.csv").toStdString();
    ASSERT_TRUE(chart->ExportCsv(path));
    std::istringstream csv(ReadText(path));
    std::string header, row;
    std::getline(csv, header);
    EXPECT_EQ(header, "utc,t,Kurve 1 x,Kurve 1 y");
    uint64_t rows = 0;
    while (std::getline(csv, row)) {
        ++rows;
        // The date takes 10 characters, the T one and the time with milliseconds 12, so the Z
        // stands at index 23.
        EXPECT_EQ(row.find("Z,"), 23u) << row; // 2026-03-01T12:00:00.250Z
        EXPECT_NE(row.find(",3,6"), std::string::npos) << row;
    }
    EXPECT_EQ(rows, m.Count());
    // A directory can't be opened as a file for writing, so the export has to report failure.
    EXPECT_FALSE(chart->ExportCsv(dir.path().toStdString()));
}

TEST_F(XYCharts, DemoPlotsTheSineAgainstItsCosine)
{
    Project.SetFile(std::string(QT_TESTCASE_SOURCEDIR) + "/../examples/demo.qndr");
    ASSERT_TRUE(Project.LoadAll());
    TQDXYChart* chart = nullptr;
    for (TSheet* sheet : Book->Sheets)
        for (TQDElement* e : sheet->Elements)
            if (auto* c = dynamic_cast<TQDXYChart*>(e))
                chart = c;
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetCurveX(1), "#1");
    EXPECT_EQ(chart->GetCurveY(1), "#5");
    EXPECT_EQ(chart->GetStyle(), TQDXYChart::stLines);
    // Values come in through the simulated receive (the demo's UDP port may be taken).
    Ports.Clear();
    CompileAll(Term);
    Term.Connect();
    ASSERT_TRUE(Term.Connected());
    // The two channels are set by separate commands, so a point may be taken between them. The
    // wait below therefore looks for a last point that has both values.
    Term.ProcessCommand("#1F50;", nullptr, true);
    Term.ProcessCommand("#5F-20;", nullptr, true);
    const TXYModel& m = chart->Chart();
    ASSERT_TRUE(WaitFor([&] {
        Term.RefreshDisplays();
        return m.Count() > 0 && m.XAt(0, m.Count() - 1) == 50 && m.YAt(0, m.Count() - 1) == -20;
    }));
    Term.Disconnect();
}
