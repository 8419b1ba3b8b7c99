#pragma once
// The row of page tabs that chooses the main page. The active tab is drawn larger and open
// at the bottom, so it joins the ribbon page below it.

#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <vector>

class TTabElement : public QWidget {
    Q_OBJECT
public:
    TTabElement(QWidget* parent, int pageIndex);

    const int PageIndex;
    void SetCaption(const QString& caption);
    QString Caption() const { return CaptionText; }
    void SetActive(bool active);
    bool Active() const { return IsActive; }

signals:
    void pressed(int pageIndex);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void DrawLooks();

    QString CaptionText;
    bool IsActive = false;
    QPixmap InactiveLook;
    QPixmap ActiveLook;
};

class TTabBar : public QWidget {
    Q_OBJECT
public:
    TTabBar(QWidget* parent, int tabCount);

    const int TabCount;
    std::vector<QString> Captions;
    std::vector<int> Widths;
    std::vector<int> Lefts;
    std::vector<TTabElement*> TabElements;

    int ActiveIndex() const { return Active; }
    void SetCaption(int index, const QString& caption);
    // Tabs of pages that are not part of the program are left out of the row.
    void SetTabShown(int index, bool shown);
    void ArrangeTabs();
    // The width the shown tabs take, the active tab's larger look included: the bar must be
    // at least this wide to show every tab whole.
    int NaturalWidth() const;
    QSize minimumSizeHint() const override;
    // Selects another page; the current index or one outside the tabs does nothing.
    void SelectPage(int index);

signals:
    // The OnChange of the bar: the page switch listens here.
    void changed(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int Active = 0;
    std::vector<bool> Shown;
};
