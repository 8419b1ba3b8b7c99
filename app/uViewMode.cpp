/*
 * Moves the main window between its normal view and two reduced ones, and builds the small bar
 * that goes with each. Current guards the switches: entering works from vmNormal only, and leaving
 * does nothing once it is back there. BuildBars has to come before the first switch, since the
 * frame is handed the bar's pointer, which is null until then.
 */
#include "app/uViewMode.h"

#include <QWidget>
#include <string_view>

#include "sheets/uRibbonButton.h"
#include "views/uColorPanel.h"
#include "views/uIcons.h"
#include "views/uRibbonBuilder.h"

void TViewMode::FullWindow()
{
    if (Current != vmNormal)
        return;
    Current = vmFullWindow;
    Frame.ShowTopBar(false);
    Frame.ShowFloatingBar(FullWindowMenu, true);
}

void TViewMode::StopFullWindow()
{
    if (Current == vmNormal)
        return;
    Current = vmNormal;
    Frame.ShowTopBar(true);
    Frame.ShowFloatingBar(FullWindowMenu, false);
}

void TViewMode::FullScreen()
{
    if (Current != vmNormal)
        return;
    Current = vmFullScreen;
    Frame.ShowTopBar(false);
    // Both are read before showFullScreen(), after which they would describe the full screen and
    // not the state to return to.
    WasMaximized = Window.isMaximized();
    SavedBounds = Window.geometry();
    Window.showFullScreen();
    Frame.ShowFloatingBar(FullScreenMenu, true);
}

void TViewMode::StopFullScreen()
{
    if (Current == vmNormal)
        return;
    Current = vmNormal;
    // A window that was maximized gets no saved bounds back, as those were the maximized ones.
    if (WasMaximized) {
        Window.showMaximized();
    } else {
        Window.showNormal();
        if (SavedBounds.isValid())
            Window.setGeometry(SavedBounds);
    }
    Frame.ShowTopBar(true);
    Frame.ShowFloatingBar(FullScreenMenu, false);
}

void TViewMode::BuildBars(TRibbonBuilder& texts, std::function<void()> connect, std::function<void()> disconnect)
{
    FullWindowMenu = MakeBar(texts, false, connect, disconnect);
    FullScreenMenu = MakeBar(texts, true, connect, disconnect);
}

QWidget* TViewMode::MakeBar(TRibbonBuilder& texts, bool withClose, const std::function<void()>& connect,
                            const std::function<void()>& disconnect)
{
    auto* bar = new TColorPanel(&Window, TColorPanel::Silver);
    const struct {
        const char* icon;
        const char* hint;
        std::function<void()> action;
    } buttons[] = {
        {"connect", QT_TR_NOOP("Verbinden"), connect},
        {"disconnect", QT_TR_NOOP("Trennen"), disconnect},
        {"leave", QT_TR_NOOP("Ansicht verlassen"), [this] {
             // StopFullScreen alone restores the window's own state, so the way out is picked by
             // Current.
             if (Current == vmFullScreen)
                 StopFullScreen();
             else
                 StopFullWindow();
         }},
        {"close", QT_TR_NOOP("Beenden"), [this] { Window.close(); }},
    };
    int x = 30;
    for (const auto& b : buttons) {
        // Skipped before x moves on, so the shorter bar has no gap.
        if (!withClose && std::string_view(b.icon) == "close")
            continue;
        auto* ib = new TIconButton(bar);
        ib->setGeometry(x, 2, 24, 24);
        ib->SetAlpha(IconBackground);
        ib->SetPicture(DrawIcon(b.icon));
        texts.Texts([ib, hint = b.hint] {
            ib->SetCaption(tr(hint));
            ib->setToolTip(tr(hint));
        });
        QObject::connect(ib, &TIconButton::clicked, bar, b.action);
        x += 26;
    }
    // Three buttons leave x at 30 + 3 * 26 = 108 and the bar 110 wide; the fourth makes it 136.
    bar->resize(x + 2, 28);
    bar->hide();
    return bar;
}

void TViewMode::PlaceBars()
{
    // The position comes from the current width, so a resized window needs this call again.
    for (QWidget* bar : {FullWindowMenu, FullScreenMenu})
        if (bar)
            bar->move(Window.width() - bar->width(), 0);
}
