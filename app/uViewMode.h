#pragma once
// Normal, full-window and full-screen view of the main window. Only one mode can be entered
// from the normal view; leaving always returns to it.

#include <QRect>

class TMainForm;

class TViewMode {
public:
    enum TMode { vmNormal = 0, vmFullWindow = 1, vmFullScreen = 2 };

    explicit TViewMode(TMainForm& form) : Form(form) {}
    int Mode() const { return Current; }

    void FullWindow();
    void StopFullWindow();
    void FullScreen();
    void StopFullScreen();

private:
    TMainForm& Form;
    int Current = vmNormal;
    QRect SavedBounds;
    bool WasMaximized = false;
};
