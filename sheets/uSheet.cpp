#include "sheets/uSheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <utility>

#include "core/uCommandQueue.h"
#include "core/uElementBase.h"
#include "core/uPlacement.h"
#include "core/uTerminal.h"
#include "expr/UInterpreter.h"
#include "instruments/uDeleteRule.h"
#include "instruments/uQDControls.h"
#include "painters/uToolkitBridge.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uChannelTable.h"
#include "sheets/uEditMode.h"
#include "sheets/uSheetBckgnd.h"

std::vector<TSheet*> SheetList;
TSheet* CurrentSheet = nullptr;
bool FirstSheetFresh = false;
TFLSet* SheetSection = nullptr;
std::function<void(uint32_t)> OnTabColor;
std::function<void()> OnSheetsChanged;

namespace {

// The strip of sheet tabs below the sheets takes this much of the host.
constexpr int TabStripSpace = 21;

QPointer<QWidget> Host;
// The terminal the sheets' instruments are compiled into and dispatched from.
TTerminal* BookTerminal = nullptr;
// The window's property panel.
TPropertyEditor* BookEditor = nullptr;

void SheetsChanged()
{
    if (OnSheetsChanged)
        OnSheetsChanged();
}

// Every instrument for compile and dispatch, and the sheet side of sheet(). The sheet
// numbers are also read by receive threads, hence atomic; a switch they ask for runs on the
// user-interface thread.
class TSheetDirectory : public IElementDirectory, public ISheetSwitch {
public:
    void ForEachElement(const std::function<void(TElementBase&)>& visit) override
    {
        for (TSheet* sheet : SheetList)
            for (TQDElement* e : sheet->Elements)
                visit(*e);
    }
    int CurrentSheetNumber() override { return Shown.load(std::memory_order_acquire); }
    int SheetCount() override { return Count.load(std::memory_order_acquire); }
    void RequestSheet(int number) override
    {
        Shown.store(number, std::memory_order_release);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [number] {
                if (number >= 1 && number <= static_cast<int>(SheetList.size()))
                    SheetChange(number - 1);
            },
            Qt::QueuedConnection);
    }

    // After every change of SheetList or CurrentSheet.
    void Sync()
    {
        const auto it = std::find(SheetList.begin(), SheetList.end(), CurrentSheet);
        Shown.store(it == SheetList.end() ? 0 : static_cast<int>(it - SheetList.begin()) + 1,
                    std::memory_order_release);
        Count.store(static_cast<int>(SheetList.size()), std::memory_order_release);
    }

private:
    std::atomic<int> Shown{0};
    std::atomic<int> Count{0};
};

TSheetDirectory Directory;

// Keeps the sheets filling the host above the tab strip.
class THostWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == Host.data())
            for (TSheet* sheet : SheetList)
                sheet->setGeometry(SheetBounds());
        return false;
    }
    static QRect SheetBounds()
    {
        return Host ? QRect(0, 0, Host->width(), std::max(0, Host->height() - TabStripSpace)) : QRect();
    }
};

THostWatcher* Watcher = nullptr;

// A widget that appears asks for a repaint of its own, later: a sheet shown with thousands of
// instruments (or its edit images) made thousands of such requests, each clipped by the
// toolkit against all their siblings. Inside a sheet they become one repaint of the sheet's
// surface, which paints them all.
class TAppearFolder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateLater || !watched->isWidgetType())
            return false;
        for (QWidget* w = static_cast<QWidget*>(watched)->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
            if (auto* surface = qobject_cast<TSheetSurface*>(w)) {
                surface->update();
                return true;
            }
        return false;
    }
};

TAppearFolder* AppearFolder = nullptr;

// Instruments read from a project file are shown once the whole file is read: every change of
// a visible widget's geometry costs the toolkit a pass over all its visible siblings, which
// made a sheet's load grow with the square of its instruments.
std::vector<QPointer<TQDElement>> ShownAfterLoad;

void ShowLoadedInstruments()
{
    const std::vector<QPointer<TQDElement>> loaded = std::move(ShownAfterLoad);
    ShownAfterLoad.clear();
    // Abandoned for a signal: the program ends, and hidden instruments go without a pass
    // over their visible siblings each.
    if (TFileLoad::Abandoned())
        return;
    // Shown inside a parent that is itself shown, every instrument would look for the widget
    // under the mouse among all its siblings: the surfaces that show go away meanwhile, and
    // come back with all of them at once (and the edit images' pictures taken together).
    std::vector<QWidget*> shown;
    for (const QPointer<TQDElement>& e : loaded)
        if (QWidget* parent = e ? e->parentWidget() : nullptr;
            parent && parent->isVisible() && std::find(shown.begin(), shown.end(), parent) == shown.end())
            shown.push_back(parent);
    for (QWidget* parent : shown)
        parent->hide();
    for (const QPointer<TQDElement>& e : loaded)
        if (e) {
            e->show();
            if (e->EditImage)
                e->EditImage->show();
        }
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        (*it)->show();
}

QString DefaultCaption(std::size_t number) { return QCoreApplication::translate("utableiste", "Blatt") + " " + QString::number(number); }

void SetHostColor(uint32_t color)
{
    if (!Host)
        return;
    QPalette pal = Host->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    Host->setPalette(pal);
    Host->setAutoFillBackground(true);
}

TSheet* SheetFromFile()
{
    // The first section after start-up or a reset fills the sheet that is already there.
    if (FirstSheetFresh && CurrentSheet) {
        FirstSheetFresh = false;
        return CurrentSheet;
    }
    TSheet* sheet = NewSheet();
    SheetChange(static_cast<int>(SheetList.size()) - 1);
    return sheet;
}

void DeclareSheetSection()
{
    TFLSection<TSheet> s("QDSHEET", &SheetFromFile);
    s.String(
        "name", [](const TSheet& sh) { return sh.Caption; },
        [](TSheet& sh, const std::string& v) { sh.SetCaption(v); });
    s.String(
        "picFile", [](const TSheet& sh) { return sh.Background->GetPicFile(); },
        [](TSheet& sh, const std::string& v) { sh.Background->SetPicFile(v); });
    s.Enum(
        "picMode", {"stretch", "fixWidth", "fixHeight", "orig"},
        [](const TSheet& sh) { return sh.Background->GetPicMode(); },
        [](TSheet& sh, int32_t v) { sh.Background->SetPicMode(v); });
    s.Integer(
        "picWidth", [](const TSheet& sh) { return sh.Background->GetPicWidth(); },
        [](TSheet& sh, int32_t v) { sh.Background->SetPicWidth(v); });
    s.Integer(
        "picHeight", [](const TSheet& sh) { return sh.Background->GetPicHeight(); },
        [](TSheet& sh, int32_t v) { sh.Background->SetPicHeight(v); });
    s.Color(
        "bckColor", [](const TSheet& sh) { return sh.Background->GetBckColor(); },
        [](TSheet& sh, uint32_t v) { sh.Background->SetBckColor(v); });
    s.Color(
        "editColor", [](const TSheet& sh) { return sh.Background->GetEditColor(); },
        [](TSheet& sh, uint32_t v) { sh.Background->SetEditColor(v); });
    SheetSection = &s.Set;

    // Each sheet's section is followed by the sections of its instruments; parts of other
    // instruments are saved by their owner.
    RegisterSaveProvider(TSavePhase::Sheets, [] {
        for (TSheet* sheet : SheetList) {
            SaveObject(SheetSection, sheet);
            for (TQDElement* e : sheet->Elements)
                if (!e->IsSubElement)
                    SaveObject(e->FileSection, e);
        }
    });
}

} // namespace

// ---- surface ----

TSheetSurface::TSheetSurface(TSheet* sheet) : Sheet(sheet)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window colour of its own (the run colour its instruments always had): the host's
    // colour, which changes with the mode, then stops here instead of repainting every
    // instrument of every sheet one by one.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(RunFormColor));
    setPalette(pal);
}

void TSheetSurface::paintEvent(QPaintEvent*)
{
    if (Sheet->InstrumentsOnly)
        return;
    QPainter p(this);
    Sheet->Background->Paint(p, rect(), Sheet->EditLook());
}

// ---- sheet ----

TSheet::TSheet(QWidget* host) : QScrollArea(host)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    Background = std::make_unique<TSheetBckgnd>(this);
    Surface = new TSheetSurface(this);
    setWidget(Surface);
    EditPanel = new TEditPanel(this);
    setGeometry(THostWatcher::SheetBounds());
    UpdateExtent();
}

void TSheet::SetCaption(const std::string& caption)
{
    DefaultNumber = 0;
    if (Caption != caption)
        MarkProjectModified();
    Caption = caption;
    SheetsChanged();
}

TSheet::~TSheet()
{
    // The instruments reach back into Elements while they go.
    ClearElements();
    auto it = std::find(SheetList.begin(), SheetList.end(), this);
    if (it != SheetList.end())
        SheetList.erase(it);
    if (CurrentSheet == this)
        CurrentSheet = SheetList.empty() ? nullptr : SheetList.front();
    Directory.Sync();
}

std::vector<QPoint> TSheet::NewPlaces(int count, int w, int h, const std::vector<TQDElement*>& leaveOut)
{
    // What is seen of the surface, and what already sits on it (parts go with their owner).
    const TPlaceRect seen{horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                          viewport()->height()};
    std::vector<TPlaceRect> taken;
    for (const TQDElement* e : Elements)
        if (!e->IsSubElement && e->parentWidget() == Surface &&
            std::find(leaveOut.begin(), leaveOut.end(), e) == leaveOut.end())
            taken.push_back({e->x(), e->y(), e->width(), e->height()});
    std::vector<QPoint> places;
    for (const TPlacePoint& p : FreeSpots(count, w, h, seen, std::move(taken)))
        places.emplace_back(p.X, p.Y);
    return places;
}

QPoint TSheet::NewPlace(TQDElement* element)
{
    if (MenuPoint)
        return *std::exchange(MenuPoint, std::nullopt);
    // The new one itself, still at the corner, takes no room.
    return NewPlaces(1, element->width(), element->height(), {element}).front();
}

TQDElement* TSheet::Place(TQDElement* element)
{
    if (!element->parentWidget())
        element->setParent(Surface);
    element->JoinSheet(this);
    // Parts made by the constructor, before their owner had a sheet, come along.
    for (TQDElement* part : element->findChildren<TQDElement*>())
        if (!part->Sheet)
            part->JoinSheet(this);
    if (element->parentWidget() == Surface) {
        element->EditImage = new TEditComp(EditPanel, element);
        // The edit panel stays in front of every instrument.
        EditPanel->raise();
        if (Loading)
            ShownAfterLoad.emplace_back(element);
        else
            element->show();
    }
    ElementMoved(element);
    return element;
}

void TSheet::ClearElements()
{
    const std::vector<TQDElement*> all = Elements;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        // An owner already took its parts (and they left the list).
        if (std::find(Elements.begin(), Elements.end(), *it) == Elements.end() || (*it)->IsSubElement)
            continue;
        DeleteInstrument(*it);
    }
    Elements.clear();
    UpdateExtent();
}

void TSheet::ElementMoved(const TQDElement* element)
{
    const QRect r = element->geometry();
    const QSize need(std::max(Surface->width(), r.right() + 1), std::max(Surface->height(), r.bottom() + 1));
    if (need != Surface->size())
        Surface->resize(need);
}

void TSheet::UpdateExtent()
{
    QSize need = viewport()->size();
    for (const TQDElement* e : Elements)
        if (!e->IsSubElement) {
            const QRect r = e->geometry();
            need = need.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
        }
    Surface->resize(need);
}

void TSheet::SetEditLook(bool edit)
{
    if (EditPainting == edit)
        return;
    EditPainting = edit;
    Surface->update();
}

void TSheet::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateExtent();
}

// ---- sheet list ----

void TSheet::Leave(TQDElement* element)
{
    delete element->EditImage;
    Elements.erase(std::remove(Elements.begin(), Elements.end(), element), Elements.end());
}

void TSheet::ElementRefit(TQDElement* element)
{
    if (!element->IsSubElement)
        ElementMoved(element);
    if (element->EditImage)
        element->EditImage->Invalidate();
}

bool TSheet::InEditMode() const { return EditMode; }

TPropertyEditor* TSheet::Editor() const { return BookEditor; }

void SetSheetsEditor(TPropertyEditor* editor) { BookEditor = editor; }

TPropertyEditor* SheetsEditor() { return BookEditor; }

void HidePropertyPanel()
{
    if (BookEditor)
        BookEditor->Hide();
}

void InitSheets(QWidget* host, TTerminal& terminal)
{
    BookTerminal = &terminal;
    SetCurrentHost([]() -> IInstrumentHost* { return CurrentSheet; });
    Host = host;
    delete Watcher;
    Watcher = new THostWatcher;
    host->installEventFilter(Watcher);
    delete AppearFolder;
    AppearFolder = new TAppearFolder;
    QCoreApplication::instance()->installEventFilter(AppearFolder);
    auto* first = new TSheet(host);
    first->Caption = DefaultCaption(1).toStdString();
    first->DefaultNumber = 1;
    SheetList.push_back(first);
    CurrentSheet = first;
    first->show();
    FirstSheetFresh = true;
    terminal.SetDirectory(&Directory);
    terminal.Interpreter.Sheets = &Directory;
    Directory.Sync();
    DeclareSheetSection();
    TFileLoad::Finished = &ShowLoadedInstruments;
}

void DoneSheets()
{
    while (!SheetList.empty())
        delete SheetList.back();
    CurrentSheet = nullptr;
    if (BookTerminal) {
        if (BookTerminal->GetDirectory() == &Directory)
            BookTerminal->SetDirectory(nullptr);
        if (BookTerminal->Interpreter.Sheets == &Directory)
            BookTerminal->Interpreter.Sheets = nullptr;
        BookTerminal = nullptr;
    }
    delete Watcher;
    Watcher = nullptr;
    delete AppearFolder;
    AppearFolder = nullptr;
    Host = nullptr;
    BookEditor = nullptr;
    Directory.Sync();
}

void RenameDefaultSheets()
{
    bool renamed = false;
    for (TSheet* sheet : SheetList)
        if (sheet->DefaultNumber != 0) {
            sheet->Caption = DefaultCaption(sheet->DefaultNumber).toStdString();
            renamed = true;
        }
    if (renamed)
        SheetsChanged();
}

TSheet* NewSheet()
{
    if (!Host)
        return nullptr;
    auto* sheet = new TSheet(Host);
    sheet->DefaultNumber = SheetList.size() + 1;
    sheet->Caption = DefaultCaption(sheet->DefaultNumber).toStdString();
    sheet->SetEditLook(EditMode);
    sheet->hide();
    SheetList.push_back(sheet);
    Directory.Sync();
    MarkProjectModified();
    SheetsChanged();
    return sheet;
}

void SheetDelete(int index)
{
    if (SheetList.size() <= 1 || index < 0 || index >= static_cast<int>(SheetList.size()))
        return;
    TSheet* sheet = SheetList[index];
    // Its entries may name instruments of the sheet that goes.
    HideChannels();
    const bool wasCurrent = sheet == CurrentSheet;
    if (wasCurrent)
        HidePropertyPanel();
    delete sheet;
    MarkProjectModified();
    if (wasCurrent)
        SheetChange(std::min(index, static_cast<int>(SheetList.size()) - 1));
    SheetsChanged();
}

void SheetMove(int a, int b)
{
    const int n = static_cast<int>(SheetList.size());
    if (a < 0 || b < 0 || a >= n || b >= n)
        return;
    std::swap(SheetList[a], SheetList[b]);
    Directory.Sync();
    MarkProjectModified();
    SheetsChanged();
}

void SheetChange(int index)
{
    if (index < 0 || index >= static_cast<int>(SheetList.size()))
        return;
    HidePropertyPanel();
    ClearMarks();
    if (CurrentSheet && CurrentSheet != SheetList[index]) {
        CurrentSheet->hide();
        // Memory follows the visible sheet: only it keeps its background picture and the
        // pictures of its edit images.
        CurrentSheet->Background->DropDisplay();
        CurrentSheet->EditPanel->DropPictures();
    }
    CurrentSheet = SheetList[index];
    // Values may have changed the instruments' look while the sheet was hidden.
    if (EditMode)
        RefreshEditImages(CurrentSheet->EditPanel);
    CurrentSheet->show();
    if (!Loading)
        CurrentSheet->Background->BuildDisplay();
    Directory.Sync();
    UpdateTabColor();
    SheetsChanged();
}

void ResetSheets()
{
    HideChannels();
    ClearMarks();
    HidePropertyPanel();
    if (CurrentSheet)
        CurrentSheet->hide();
    while (SheetList.size() > 1)
        delete SheetList.back();
    if (SheetList.empty())
        return;
    TSheet* first = SheetList.front();
    first->ClearElements();
    first->Caption = DefaultCaption(1).toStdString();
    first->DefaultNumber = 1;
    CurrentSheet = first;
    first->Background->ResetBackground();
    first->show();
    FirstSheetFresh = true;
    Directory.Sync();
    UpdateTabColor();
    SheetsChanged();
}

void ResetAllValues()
{
    for (TSheet* sheet : SheetList)
        for (TQDElement* e : std::vector<TQDElement*>(sheet->Elements))
            e->ResetValue();
}

void SheetsRunMode()
{
    EditModeSet(false);
    for (TSheet* sheet : SheetList)
        sheet->SetEditLook(false);
    SetHostColor(RunFormColor);
    UpdateTabColor();
}

void SheetsEditMode()
{
    for (TSheet* sheet : SheetList)
        sheet->SetEditLook(true);
    EditModeSet(true);
    if (CurrentSheet)
        CurrentSheet->setFocus();
    SetHostColor(EditFormColor);
    UpdateTabColor();
}

uint32_t TabStripColor()
{
    if (!CurrentSheet)
        return TSheetBckgnd::DefaultEditColor;
    return EditMode ? CurrentSheet->Background->GetEditColor() : CurrentSheet->Background->GetBckColor();
}

void UpdateTabColor()
{
    if (OnTabColor)
        OnTabColor(TabStripColor());
}
