#pragma once
// Normal, full-window and full-screen view of the main window. Only one mode can be entered
// from the normal view; leaving always returns to it. Either mode hides the window's top part
// and shows a small floating bar of its own at the top right.

#include <QCoreApplication>
#include <QRect>
#include <functional>

class QWidget;
class TRibbonBuilder;

// What a view mode changes on the window besides its geometry.
class IViewModeFrame {
public:
    virtual ~IViewModeFrame() = default;
    virtual void ShowTopBar(bool shown) = 0;
    // Shows or hides a floating bar; the alive indicator goes with it.
    virtual void ShowFloatingBar(QWidget* bar, bool shown) = 0;
};

class TViewMode {
    Q_DECLARE_TR_FUNCTIONS(TViewMode)

public:
    enum TMode { vmNormal = 0, vmFullWindow = 1, vmFullScreen = 2 };

    TViewMode(QWidget& window, IViewModeFrame& frame) : Window(window), Frame(frame) {}
    int Mode() const { return Current; }

    void FullWindow();
    void StopFullWindow();
    void FullScreen();
    void StopFullScreen();

    // The floating bars, hidden: connect (on the run page), disconnect, leave the mode, and in
    // full screen also close the window.
    void BuildBars(TRibbonBuilder& texts, std::function<void()> connect, std::function<void()> disconnect);
    // Keeps the bars at the window's top right corner.
    void PlaceBars();

    QWidget* FullWindowMenu = nullptr;
    QWidget* FullScreenMenu = nullptr;

private:
    QWidget* MakeBar(TRibbonBuilder& texts, bool withClose, const std::function<void()>& connect,
                     const std::function<void()>& disconnect);

    QWidget& Window;
    IViewModeFrame& Frame;
    int Current = vmNormal;
    QRect SavedBounds;
    bool WasMaximized = false;
};
