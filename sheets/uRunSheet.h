#pragma once
// The borderless form in the window's work area that hosts the sheets and the sheet tab strip
// on the pages "Ausführen" and "Bearbeiten". It owns the two right-click menus of edit mode
// and sees every key pressed inside it before its children do, so that the edit-mode keys and
// the save and open shortcuts work wherever the focus is on it.

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class TProject;
class TSheetBook;
class TTabLeiste;
class TTerminal;

class TRunSheet : public QWidget {
    Q_OBJECT

public:
    explicit TRunSheet(QWidget* parent);
    ~TRunSheet() override;

    // Start-up: the sheet book on this form (its instruments compile into terminal, its
    // sheets are part of project), the tab strip at the bottom with its events, the edit-mode
    // menus and the key preview.
    void Init(TTerminal& terminal, TProject& project);

    // The sheets this form hosts (null before Init).
    std::unique_ptr<TSheetBook> Book;

    TTabLeiste* TabLeiste = nullptr;
    // The instrument menu and the background menu, opened by the edit mode only.
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* MenuItem_ToFront;
    QAction* MenuItem_ToBack;
    QAction* MenuItem_Copy;
    QAction* MenuItem_Paste;
    QAction* MenuItem_Del;
    QAction* MenuItem_Paste1;

    // Ctrl+S and Ctrl+O inside the form.
    std::function<void()> OnSave;
    std::function<void()> OnOpen;

    // The form's key handling; true when the key was used up.
    bool FormKeyDown(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    // Whether FormKeyDown would use the key up (asked before any shortcut may take it).
    bool WantsKey(const QKeyEvent& key) const;
    void PlaceTabLeiste();
};
