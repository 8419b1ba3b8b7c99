/*
 * Ties the sheet book, the tab strip and the edit-mode menus together on one form. Init creates
 * book and strip and joins them with callbacks: the strip's events change the book, and the book
 * reports back so the strip can follow. Menu actions work on the image the edit mode holds as
 * right-clicked. From Init until destruction an application-wide event filter passes key presses
 * to FormKeyDown, after WantsKey has claimed them from the shortcuts.
 */
#include "sheets/uRunSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "instruments/uQDControls.h"
#include "sheets/uCopyPaste.h"
#include "sheets/uSheetBook.h"
#include "sheets/uTabLeiste.h"

namespace {

// Tests only that Ctrl is among the modifiers, so Ctrl+Shift+S counts as Ctrl+S too.
bool IsCtrl(const QKeyEvent& key, int code) { return (key.modifiers() & Qt::ControlModifier) && key.key() == code; }

} // namespace

TRunSheet::TRunSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName("RunSheet");
    if (parent)
        setGeometry(parent->rect());
    PopupMenu1 = new QMenu(this);
    // The actions start without text; Retranslate fills them in, here and again on a language
    // change.
    MenuItem_ToFront = PopupMenu1->addAction(QString());
    MenuItem_ToBack = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    MenuItem_Copy = PopupMenu1->addAction(QString());
    MenuItem_Paste = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    MenuItem_Del = PopupMenu1->addAction(QString());
    PopupMenu2 = new QMenu(this);
    MenuItem_Paste1 = PopupMenu2->addAction(QString());
    Retranslate();

    connect(MenuItem_ToFront, &QAction::triggered, this, [this] {
        if (TEditComp* image = Book ? Book->Edit.RightClicked() : nullptr)
            Book->Edit.BringImageToFront(image);
    });
    connect(MenuItem_ToBack, &QAction::triggered, this, [this] {
        if (TEditComp* image = Book ? Book->Edit.RightClicked() : nullptr)
            Book->Edit.SendImageToBack(image);
    });
    connect(MenuItem_Copy, &QAction::triggered, this, [this] {
        TEditComp* image = Book ? Book->Edit.RightClicked() : nullptr;
        // An instrument is copied only while its own sheet is the current one.
        if (image && image->Element->Sheet == Book->Current)
            TCopyPaste::Copy(image->Element);
    });
    for (QAction* paste : {MenuItem_Paste, MenuItem_Paste1})
        connect(paste, &QAction::triggered, this, [this] {
            if (Book)
                Book->Edit.Paste();
        });
    // Every marked instrument goes, the right-clicked one among them.
    connect(MenuItem_Del, &QAction::triggered, this, [this] {
        if (Book)
            Book->Edit.DeleteMarkedInstruments();
    });
}

TRunSheet::~TRunSheet()
{
    // The key preview ends before the book goes.
    qApp->removeEventFilter(this);
    // The book's callbacks capture this form, so it is destroyed while the form's members still
    // exist.
    Book.reset();
}

void TRunSheet::Init(TTerminal& terminal, TProject& project)
{
    // The strip takes a reference to the book, so the book has to be made first.
    Book = std::make_unique<TSheetBook>(this, terminal, project);
    TabLeiste = new TTabLeiste(this, *Book);
    PlaceTabLeiste();
    TSheetBook& book = *Book;
    TabLeiste->OnChange = [&book](int index) { book.SheetChange(index); };
    TabLeiste->OnNew = [&book] { book.NewSheet(); };
    TabLeiste->OnDelete = [&book](int index) { book.SheetDelete(index); };
    TabLeiste->OnMove = [&book](int a, int b) { book.SheetMove(a, b); };
    book.OnSheetsChanged = [this] { TabLeiste->Sync(); };
    book.OnTabColor = [this](uint32_t colour) { TabLeiste->SetTabColour(colour); };
    book.Edit.OnInstrumentMenu = [this](QPoint at) { PopupMenu1->popup(at); };
    book.Edit.OnBackgroundMenu = [this](QPoint at) { PopupMenu2->popup(at); };
    TabLeiste->Sync();
    // Comes after OnTabColor is set, so that the first colour can reach the strip.
    book.UpdateTabColor();
    TabLeiste->show();
    // Installed on the application because a filter on the form itself would miss events sent to
    // its children.
    qApp->installEventFilter(this);
}

void TRunSheet::Retranslate()
{
    MenuItem_ToFront->setText(tr("Nach Vorne"));
    MenuItem_ToBack->setText(tr("Nach Hinten"));
    MenuItem_Copy->setText(tr("Kopieren"));
    MenuItem_Paste->setText(tr("Einfügen"));
    MenuItem_Del->setText(tr("Löschen"));
    MenuItem_Paste1->setText(tr("Einfügen"));
}

void TRunSheet::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void TRunSheet::PlaceTabLeiste()
{
    // The form can be resized before Init, when there is no strip yet. The 21 equals TabStripSpace
    // in uSheet.cpp, where the sheets end: at a height of 600 the strip starts at 579. Change both
    // together.
    if (TabLeiste)
        TabLeiste->setGeometry(0, height() - 21, width(), TTabLeiste::StripHeight);
}

void TRunSheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceTabLeiste();
}

bool TRunSheet::WantsKey(const QKeyEvent& key) const
{
    // While an instrument is marked, every key is claimed from the shortcuts; with none marked,
    // edit mode claims only Ctrl+V.
    if (Book && Book->Edit.EditModeOn() && (Book->Edit.QtyMarked() > 0 || IsCtrl(key, Qt::Key_V)))
        return true;
    return IsCtrl(key, Qt::Key_S) || IsCtrl(key, Qt::Key_O);
}

bool TRunSheet::FormKeyDown(const QKeyEvent& key)
{
    // Edit mode is asked first, so a key it uses up never triggers save or open.
    if (Book && Book->Edit.EditKeyDown(key))
        return true;
    if (IsCtrl(key, Qt::Key_S)) {
        if (OnSave)
            OnSave();
        // The key counts as used even when no handler is set.
        return true;
    }
    if (IsCtrl(key, Qt::Key_O)) {
        if (OnOpen)
            OnOpen();
        return true;
    }
    return false;
}

bool TRunSheet::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Qt also delivers key events to the window object behind the widgets; the widget test skips
    // those and makes the cast below valid.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    // Only keys for this form; the sheet name being typed belongs to the rename edit.
    if ((target != this && !isAncestorOf(target)) || (TabLeiste && target == TabLeiste->RenameEdit))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Keys the form uses are not taken by the window's shortcuts first: one key, one action.
        if (!WantsKey(*key))
            return false;
        // An accepted ShortcutOverride makes Qt send the key as an ordinary KeyPress, which comes
        // back through this filter to FormKeyDown.
        key->accept();
        return true;
    }
    // True keeps the key from the focused child; false lets it through as usual.
    return FormKeyDown(*key);
}
