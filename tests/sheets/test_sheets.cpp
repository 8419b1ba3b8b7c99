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

std::string ReadFile(const std::string& name)
{
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

class Sheets : public GuiFixture {
protected:
    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }
    bool Save(const std::string& name)
    {
        SetProjectFile(name);
        return TFileLoad::SaveAll();
    }
    bool Load(const std::string& name)
    {
        ResetSheets();
        SetProjectFile(name);
        return TFileLoad::LoadAll();
    }
    std::string Picture(const char* name, int w, int h, QColor color = Qt::red)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        const std::string path = PathOf(name);
        EXPECT_TRUE(img.save(QString::fromStdString(path)));
        return path;
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(Sheets, ProjectWithTwoSheetsAndBothInstrumentsLoadsBackUnchanged)
{
    CurrentSheet->Caption = "Kessel";
    CurrentSheet->Background->SetBckColor(0x00102030);
    auto* d = TQDNumericDisp::ElemCreate();
    d->SetDenom("Temp");
    d->SetSource("#5+1");
    d->SetUnit(" C");
    d->SetShowName(true);
    d->SetShowUnit(true);
    d->SetDecimals(3);
    d->SetFixedDecimals(true);
    d->SetLeft(30);
    d->SetTop(-20);
    d->SetTextFont(TFont{"DejaVu Sans", 12, 0x000000FF, {true, false, false, true}});
    d->SetFrameWidth(3);

    TSheet* second = NewSheet();
    SheetChange(1);
    second->Caption = "Pumpe";
    second->Background->SetPicMode(TSheetBckgnd::pmOrig);
    second->Background->SetPicWidth(640);
    auto* o = TQDNumericOut::ElemCreate();
    o->SetSource("#7");
    o->SetIntOnly(true);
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
    EXPECT_LT(at("QDNUMERICDISP"), text.find("QDSHEET", at("QDNUMERICDISP")));
    EXPECT_LT(text.find("QDSHEET", at("QDNUMERICDISP")), at("QDNUMERICOUT"));
    EXPECT_NE(at("edittext \"12,50\""), std::string::npos);
    EXPECT_NE(at("position x=30 y=-20"), std::string::npos);

    ASSERT_TRUE(Load(first));
    ASSERT_EQ(SheetList.size(), 2u);
    EXPECT_EQ(CurrentSheet, SheetList[1]); // the last sheet read is current
    EXPECT_EQ(SheetList[0]->Caption, "Kessel");
    EXPECT_EQ(SheetList[1]->Caption, "Pumpe");
    ASSERT_EQ(SheetList[0]->Elements.size(), 1u);
    ASSERT_EQ(SheetList[1]->Elements.size(), 1u);
    auto* d2 = dynamic_cast<TQDNumericDisp*>(SheetList[0]->Elements[0]);
    auto* o2 = dynamic_cast<TQDNumericOut*>(SheetList[1]->Elements[0]);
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
    EXPECT_EQ(ReadFile(again), text);
}

TEST_F(Sheets, EveryQDSheetSectionAfterAResetAddsASheet)
{
    const std::string name = PathOf("three.qndr");
    WriteFile(name, "QDSHEET\nname \"Eins\"\nQDNUMERICDISP\nsource \"#1\"\n"
                    "QDSHEET\nname \"Zwei\"\npicWidth 12000\nQDSHEET\nname \"Drei\"\n");
    ASSERT_TRUE(Load(name));
    ASSERT_EQ(SheetList.size(), 3u);
    EXPECT_EQ(SheetList[0]->Caption, "Eins");
    EXPECT_EQ(SheetList[1]->Caption, "Zwei");
    EXPECT_EQ(SheetList[2]->Caption, "Drei");
    EXPECT_EQ(CurrentSheet, SheetList[2]);
    EXPECT_EQ(SheetList[0]->Elements.size(), 1u);
    // Sizes above 9000 are ignored.
    EXPECT_EQ(SheetList[1]->Background->GetPicWidth(), SheetList[2]->Background->GetPicWidth());
    ASSERT_NE(Term.Interpreter.Sheets, nullptr);
    EXPECT_EQ(Term.Interpreter.Sheets->SheetCount(), 3);
    EXPECT_EQ(Term.Interpreter.Sheets->CurrentSheetNumber(), 3);

    // A reset leaves one empty sheet with the default background.
    ResetSheets();
    ASSERT_EQ(SheetList.size(), 1u);
    EXPECT_TRUE(CurrentSheet->Elements.empty());
    EXPECT_EQ(CurrentSheet->Caption, "Blatt 1");
    EXPECT_TRUE(FirstSheetFresh);
}

TEST_F(Sheets, PictureScaling)
{
    TSheetBckgnd& bg = *CurrentSheet->Background;
    bg.SetPicFile(Picture("p.png", 400, 200));
    ASSERT_FALSE(bg.Picture().isNull());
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
        bg.SetPicMode(c.mode);
        bg.SetPicWidth(c.width);
        bg.SetPicHeight(c.height);
        EXPECT_EQ(bg.DisplayWidth, c.shownW);
        EXPECT_EQ(bg.DisplayHeight, c.shownH);
        EXPECT_EQ(bg.DisplayBitmap().size(), QSize(c.shownW, c.shownH));
    }
    bg.SetPicWidth(9001);
    EXPECT_EQ(bg.GetPicWidth(), 10);

    // A slim picture at a large fixed width keeps its computed size, but the bitmap stops at
    // the largest sheet size.
    bg.SetPicFile(Picture("slim.png", 1, 4000));
    bg.SetPicMode(TSheetBckgnd::pmFixWidth);
    bg.SetPicWidth(9000);
    EXPECT_EQ(bg.DisplayHeight, 36000000);
    EXPECT_EQ(bg.DisplayBitmap().size(), QSize(9000, 9000));
}

TEST_F(Sheets, AnUnreadablePictureLeavesNoPicture)
{
    TSheetBckgnd& bg = *CurrentSheet->Background;
    bg.SetPicFile(Picture("good.png", 40, 20));
    ASSERT_FALSE(bg.DisplayBitmap().isNull());
    const std::string broken = PathOf("broken.png");
    WriteFile(broken, "not a picture");
    for (const std::string& name : {broken, PathOf("missing.png")}) {
        SCOPED_TRACE(name);
        bg.SetPicFile(name);
        EXPECT_EQ(bg.GetPicFile(), name);
        EXPECT_TRUE(bg.Picture().isNull());
        EXPECT_TRUE(bg.DisplayBitmap().isNull());
    }
}

TEST_F(Sheets, ThePictureSitsTopLeftAndIsClipped)
{
    TSheetBckgnd& bg = *CurrentSheet->Background;
    bg.SetPicFile(Picture("blue.png", 50, 30, Qt::blue));
    bg.SetPicMode(TSheetBckgnd::pmOrig);
    struct {
        bool edit;
        uint32_t fill;
    } modes[] = {{false, bg.GetBckColor()}, {true, bg.GetEditColor()}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.edit);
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
    OnTabColor = [&](uint32_t c) { tabColors.push_back(c); };
    TSheet* first = CurrentSheet;
    TSheet* second = NewSheet();
    EXPECT_EQ(second->Caption, "Blatt 2");
    EXPECT_EQ(CurrentSheet, first);
    EXPECT_TRUE(second->isHidden());

    // The edit colour of a sheet that is not shown leaves the strip alone.
    second->Background->SetEditColor(0x00445566);
    EXPECT_TRUE(tabColors.empty());
    SheetsEditMode();
    SheetChange(1);
    EXPECT_EQ(CurrentSheet, second);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_EQ(tabColors.back(), 0x00445566u);
    SheetsRunMode();
    EXPECT_EQ(tabColors.back(), second->Background->GetBckColor());

    auto* d = TQDNumericDisp::ElemCreate();
    d->SetSource("#3");
    CompileAll(Term);
    EXPECT_EQ(Term.InputList.Count(), 1u);
    SheetMove(0, 1);
    EXPECT_EQ(SheetList[0], second);
    SheetDelete(0);
    ASSERT_EQ(SheetList.size(), 1u);
    EXPECT_EQ(CurrentSheet, first);
    EXPECT_FALSE(first->isHidden());
    // The deleted instrument is gone from every list the refresh and dispatch walk.
    EXPECT_EQ(Term.InputList.Count(), 0u);
    EXPECT_EQ(Term.Channel(3).triggerList.Count(), 0u);
    Term.ProcessCommand("#3F1;", nullptr, true);
    Term.RefreshDisplays();
    // The last sheet stays.
    SheetDelete(0);
    EXPECT_EQ(SheetList.size(), 1u);
    OnTabColor = nullptr;
}

TEST_F(Sheets, SheetFunctionSwitchesOnTheUserInterfaceThread)
{
    NewSheet();
    NewSheet();
    Term.Interpreter.Sheets->RequestSheet(3);
    // Answered at once, carried out by the event loop.
    EXPECT_EQ(Term.Interpreter.Sheets->CurrentSheetNumber(), 3);
    EXPECT_EQ(CurrentSheet, SheetList[0]);
    EXPECT_TRUE(QTest::qWaitFor([] { return CurrentSheet == SheetList[2]; }));
}

TEST_F(Sheets, PartsOfInstrumentsGoWithTheirOwnerAndAreNotSaved)
{
    auto* owner = TQDNumericDisp::ElemCreate();
    auto* part = new TQDElement(owner, ioNumericInput);
    part->IsSubElement = true;
    part->IsInput = true;
    part->SetSource("#9");
    ASSERT_EQ(CurrentSheet->Elements.size(), 2u);
    CompileAll(Term);
    EXPECT_TRUE(part->CompiledOk);
    EXPECT_TRUE(Term.Channel(9).triggerList.Contains(part));

    const std::string name = PathOf("parts.qndr");
    ASSERT_TRUE(Save(name));
    const std::string text = ReadFile(name);
    EXPECT_EQ(text.find("#9"), std::string::npos);

    CurrentSheet->ClearElements();
    EXPECT_TRUE(CurrentSheet->Elements.empty());
    EXPECT_EQ(Term.Channel(9).triggerList.Count(), 0u);
}

TEST_F(Sheets, InstrumentsGrowTheScrollArea)
{
    auto* d = TQDNumericDisp::ElemCreate();
    d->SetLeft(2000);
    d->SetTop(1500);
    EXPECT_GE(CurrentSheet->Surface->width(), 2200);
    EXPECT_GE(CurrentSheet->Surface->height(), 1550);
    EXPECT_EQ(d->parentWidget(), CurrentSheet->Surface);
}

TEST_F(Sheets, ValueResetReachesEverySheet)
{
    auto* a = TQDNumericDisp::ElemCreate();
    NewSheet();
    SheetChange(1);
    auto* b = TQDNumericDisp::ElemCreate();
    for (auto* d : {a, b}) {
        d->SetValue(42);
        d->UpdateDisplay();
        ASSERT_EQ(d->ValueText(), "42");
    }
    ResetAllValues();
    EXPECT_EQ(a->ValueText(), "0");
    EXPECT_EQ(b->ValueText(), "0");
}
