#pragma once
// The strip of sheet tabs below the sheets: one tab per sheet in the book's order, captioned
// with the sheet names. A click switches the sheet; in edit mode a right click opens
// the menu that adds, deletes, reorders and renames sheets. Arrows at both ends page through
// tabs that do not fit. The strip shows the sheet list: its commands go to the sheet layer
// through its events, and it follows every change of the sheets through Sync.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class TTabLeiste;
struct TSheetOrder;

// The caption colour on a tab filled with fill: black on light colours, white on dark ones.
uint32_t CaptionColourOn(uint32_t fill);

class TTab : public QWidget {
    Q_OBJECT

public:
    explicit TTab(TTabLeiste* strip);

    QString Caption;
    bool Active = false;
    void SetCaption(const QString& caption);
    void SetActive(bool active);
    // clamp(Slant + 6 + caption width in bold, 80, 200), without the active tab's extra.
    int NaturalWidth() const;
    // The caption as drawn: elided with "…" when the tab is too narrow for it (the tool tip
    // then shows the whole name).
    QString ShownCaption() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect CaptionRoom() const;
    void UpdateToolTip();

    TTabLeiste* const Strip;
    QPoint PressPos;
    Qt::MouseButton PressButton = Qt::NoButton;
    bool Moved = false;
};

class TTabArrow : public QWidget {
    Q_OBJECT

public:
    TTabArrow(TTabLeiste* strip, bool right);

    const bool Right;
    bool Active = false;
    void SetActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TTabLeiste* const Strip;
};

// The start of the strip right of the left arrow.
class TTabDummy : public QWidget {
    Q_OBJECT

public:
    explicit TTabDummy(TTabLeiste* strip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTabLeiste* const Strip;
};

class TTabLeiste : public QWidget {
    Q_OBJECT

public:
    static constexpr int StripHeight = 20;
    static constexpr int MinTabWidth = 80;
    static constexpr int MaxTabWidth = 200;
    // Pointer travel that turns a press on a tab into a drag (which selects nothing).
    static constexpr int ClickSlop = 10;
    static constexpr uint32_t StripColour = 0xE4E4E4;
    static constexpr uint32_t InactiveColour = 0xC0C0C0;

    // One tab per sheet of order.
    TTabLeiste(QWidget* parent, TSheetOrder& order);

    std::vector<TTab*> Tabs;
    int ActiveIndex = 0;
    int PrevIndex = 0;
    int FirstVisible = 0;
    int LastVisible = 0;
    int Slant = StripHeight / 2;
    uint32_t TabColour = 0xD2EAEC;
    // Right clicks open the tab menu only in edit mode.
    bool MenuEnabled = false;
    QPointer<TTab> MenuTab;

    std::function<void(int)> OnChange;
    std::function<void()> OnNew;
    std::function<void(int)> OnDelete;
    std::function<void(int, int)> OnMove;

    TTabArrow* LeftArrow;
    TTabArrow* RightArrow;
    TTabDummy* Dummy;
    QMenu* TabMenu;
    QAction* ActionNew;
    QAction* ActionDelete;
    QAction* ActionLeft;
    QAction* ActionRight;
    QAction* ActionRename;
    QLineEdit* RenameEdit;

    // Selects tab i (a sheet index) and raises OnChange; the active tab, a negative index or one
    // without a sheet does nothing.
    void SelectTab(int i);
    QString GetCaption(int index) const;
    void SetCaption(int index, const QString& text);
    void SetTabColour(uint32_t colour);
    // The menu's commands.
    void AddTab();
    void DeleteTab(int d);
    void MoveTabLeft(int m);
    void MoveTabRight(int m);
    void RenameTab(int r);
    // Tabs, captions and the active tab from the sheets and the current one.
    void Sync();
    // Places the tabs from index f on.
    void LayoutFrom(int f);
    void PageLeft();
    void PageRight();
    int IndexOf(const TTab* tab) const;
    void TabClicked(TTab* tab, Qt::MouseButton button, const QPoint& global);
    void UpdateLanguage();
    // Ends a rename in progress: the tab takes the edited text.
    void FinishRename();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TSheetOrder& Order;
    // The first index from which tabs up to last all fit between the arrows.
    int FirstToShowLast(int last) const;
    void UpdateTabStates();
    // Lays out so that the active tab is in view.
    void ShowActive();

    QPointer<TTab> Renaming;
};
