#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QTest>

#include "core/uTerminal.h"
#include "painters/uToolkitBridge.h"
#include "project/uSettings.h"
#include "views/uColorPanel.h"
#include "views/uConsolePage.h"
#include "views/uConsoleSheet.h"
#include "views/uRibbonBuilder.h"

namespace {

// The console page in a window of its own, following its settings as the main window has it.
class ConsolePageTest : public testing::Test, public TSettings::IView {
protected:
    ConsolePageTest()
    {
        window.resize(900, 400);
        window.show();
        page = std::make_unique<TConsolePage>(&window, terminal, settings, &folder);
        ribbonPage = new QWidget(&window);
        page->BuildRibbon(ribbon, ribbonPage);
        settings.View = this;
    }
    ~ConsolePageTest() override { settings.View = nullptr; }
    void SettingChanged(TSettings::TField field) override { page->SettingChanged(field); }

    // The colour panels of the ribbon page in the order built (they carry no meta-object of
    // their own, so findChildren cannot tell them apart): swatches or indicators.
    template <class Panel>
    std::vector<Panel*> Panels(bool swatches) const
    {
        std::vector<Panel*> found;
        for (QWidget* w : ribbonPage->findChildren<QWidget*>())
            if (auto* panel = dynamic_cast<TColorPanel*>(w); panel && (dynamic_cast<TColorSwatch*>(w) != nullptr) == swatches)
                found.push_back(static_cast<Panel*>(panel));
        return found;
    }
    // Text colour, then background.
    std::vector<TColorSwatch*> Swatches() const { return Panels<TColorSwatch>(true); }
    QColorDialog* OpenDialog() const { return window.findChild<QColorDialog*>(); }

    QWidget window;
    TTerminal terminal;
    TSettings settings;
    std::string folder;
    TRibbonBuilder ribbon;
    QWidget* ribbonPage = nullptr;
    std::unique_ptr<TConsolePage> page;
};

TEST_F(ConsolePageTest, CheckBoxesAndSettingsFollowEachOther)
{
    settings.SetConsoleActive(true);
    EXPECT_TRUE(page->CheckBoxConsActive->isChecked());
    EXPECT_TRUE(page->Cons.Shown());
    page->CheckBoxConsActive->setChecked(false);
    EXPECT_FALSE(settings.ConsoleActive());
    EXPECT_FALSE(page->Cons.Shown());
}

TEST_F(ConsolePageTest, AClickOnASwatchChoosesThatColour)
{
    const struct {
        int swatch;
        QColor chosen;
        bool text;
    } cases[] = {{0, QColor(0x12, 0x34, 0x56), true}, {1, QColor(0xAB, 0xCD, 0xEF), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swatch);
        ASSERT_EQ(Swatches().size(), 2u);
        TColorSwatch* swatch = Swatches()[c.swatch];
        QTest::mouseClick(swatch, Qt::LeftButton);
        QColorDialog* dlg = OpenDialog();
        ASSERT_NE(dlg, nullptr);
        dlg->setCurrentColor(c.chosen);
        dlg->accept();
        delete dlg;
        const uint32_t chosen = FromQColor(c.chosen);
        EXPECT_EQ(c.text ? settings.ConsoleFont().Color : settings.ConsoleBackColor(), chosen);
        // The swatch and the console show the new colour.
        EXPECT_EQ(swatch->GetColor(), chosen);
        const QPalette pal = page->Sheet->Memo1->palette();
        EXPECT_EQ(pal.color(c.text ? QPalette::Text : QPalette::Base), c.chosen);
    }
}

TEST_F(ConsolePageTest, TheIndicatorsShowOnOffAndTheConnection)
{
    // Grey: off; yellow: on but not connected (a connected terminal is the main window's test).
    const struct {
        bool active, recording;
        uint32_t activeColor, recColor;
    } cases[] = {
        {false, false, TColorPanel::IndicatorOff, TColorPanel::IndicatorOff},
        {true, false, 0x0000FFFF, TColorPanel::IndicatorOff},
        {false, true, TColorPanel::IndicatorOff, 0x0000FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.recording);
        settings.SetConsoleActive(c.active);
        settings.SetConsoleRecActive(c.recording);
        // Console on, then recording.
        const std::vector<TColorPanel*> indicators = Panels<TColorPanel>(false);
        ASSERT_EQ(indicators.size(), 2u);
        EXPECT_EQ(indicators[0]->GetColor(), c.activeColor);
        EXPECT_EQ(indicators[1]->GetColor(), c.recColor);
    }
}

} // namespace
