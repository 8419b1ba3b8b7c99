/*
 * Checks a tab bar and a ribbon button by driving them with direct calls and synthetic mouse
 * events, then reading back selection, geometry and colour state. The tab bar cases size the bar
 * and call ArrangeTabs first, so the tabs are laid out before the bar is shown. The button case
 * walks one button through hover, press, leave, return and release, and every step starts from the
 * state the previous one left.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "sheets/uRibbonButton.h"
#include "sheets/uTabBar.h"

TEST(TabBar, SelectPageOnlyChangesToAnotherExistingTab)
{
    TTabBar bar(nullptr, 5);
    bar.resize(600, 30);
    bar.ArrangeTabs();
    QSignalSpy changed(&bar, &TTabBar::changed);
    // Page 0 is active already, and 5 and -1 lie just outside the indices 0 to 4 of five tabs.
    bar.SelectPage(0);
    bar.SelectPage(5);
    bar.SelectPage(-1);
    EXPECT_EQ(changed.count(), 0);
    bar.SelectPage(3);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(bar.ActiveIndex(), 3);
    EXPECT_TRUE(bar.TabElements[3]->Active());
    EXPECT_FALSE(bar.TabElements[0]->Active());
}

TEST(TabBar, ActiveTabIsLargerAndLeftsFollowWidths)
{
    TTabBar bar(nullptr, 3);
    bar.resize(400, 30);
    bar.ArrangeTabs();
    // Lefts start at 2 and step by 101: 2 + 101 = 103, 103 + 101 = 204.
    EXPECT_EQ(bar.Lefts, (std::vector<int>{2, 103, 204}));
    const QRect active = bar.TabElements[0]->geometry();
    const QRect inactive = bar.TabElements[1]->geometry();
    EXPECT_EQ(active.width(), inactive.width() + 4);
    EXPECT_EQ(active.height(), inactive.height() + 4);
    // A press on a tab selects it.
    bar.show();
    QTest::mouseClick(bar.TabElements[2], Qt::LeftButton);
    EXPECT_EQ(bar.ActiveIndex(), 2);
}

TEST(RibbonButton, StateColours)
{
    TRibbonButton b;
    b.show();
    QSignalSpy clicked(&b, &TRibbonButton::clicked);
    EXPECT_EQ(b.CurrentColors(), TRibbonButton::Normal);
    // Sent by hand, so the hover state does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.CurrentColors(), TRibbonButton::HoverColors);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.CurrentColors(), TRibbonButton::PressedColors);
    // Leaving while pressed shows normal colours; coming back shows pressed again.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &leave);
    EXPECT_EQ(b.CurrentColors(), TRibbonButton::Normal);
    QCoreApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.CurrentColors(), TRibbonButton::PressedColors);
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b.CurrentColors(), TRibbonButton::HoverColors);
    EXPECT_EQ(clicked.count(), 1);
}
