#include "app/uViewMode.h"

#include <QApplication>
#include <QScreen>

#include "app/uMain.h"

void TViewMode::FullWindow()
{
    if (Current != vmNormal)
        return;
    Current = vmFullWindow;
    Form.ShowTopBar(false);
    Form.ShowFloatingBar(Form.FullWindowMenu, true);
}

void TViewMode::StopFullWindow()
{
    if (Current == vmNormal)
        return;
    Current = vmNormal;
    Form.ShowTopBar(true);
    Form.ShowFloatingBar(Form.FullWindowMenu, false);
}

void TViewMode::FullScreen()
{
    if (Current != vmNormal)
        return;
    Current = vmFullScreen;
    Form.ShowTopBar(false);
    WasMaximized = Form.isMaximized();
    SavedBounds = Form.geometry();
    Form.showFullScreen();
    Form.ShowFloatingBar(Form.FullScreenMenu, true);
}

void TViewMode::StopFullScreen()
{
    if (Current == vmNormal)
        return;
    Current = vmNormal;
    if (WasMaximized) {
        Form.showMaximized();
    } else {
        Form.showNormal();
        if (SavedBounds.isValid())
            Form.setGeometry(SavedBounds);
    }
    Form.ShowTopBar(true);
    Form.ShowFloatingBar(Form.FullScreenMenu, false);
}
