#pragma once
// The borderless form inside the window's property panel that holds the listings' row boxes,
// one visible at a time. It also keeps the panel at the side of the work area it was placed
// on when the window is resized.

#include <QWidget>

class QScrollArea;

class TPropertyForm : public QWidget {
    Q_OBJECT

public:
    // Fills panel; panel gets the width of the property panel and is hidden until a listing is
    // shown. The panel is positioned by geometry inside its parent (not by a layout).
    explicit TPropertyForm(QWidget* panel);

    QWidget* Panel() const { return PanelWidget; }
    // A new row box for a listing: hidden, filling the form, rows as children of its widget.
    QScrollArea* CreateRowBox();
    // Moves the panel to the left or the right edge of its parent and keeps it there.
    void PlacePanel(bool onLeft);
    bool PanelOnLeft() const { return OnLeft; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Replace();

    QWidget* PanelWidget;
    bool OnLeft = false;
};

