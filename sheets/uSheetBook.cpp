#include "sheets/uSheetBook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "core/uElementBase.h"
#include "expr/UInterpreter.h"
#include "instruments/uQDControls.h"
#include "painters/uToolkitBridge.h"
#include "project/uProject.h"
#include "propedit/uPropertyEditor.h"
#include "sheets/uEditPanel.h"
#include "sheets/uSheetBckgnd.h"

namespace {

// The strip of sheet tabs below the sheets takes this much of the host.
constexpr int TabStripSpace = 21;

} // namespace

QString DefaultSheetCaption(std::size_t number)
{
    return QCoreApplication::translate("utableiste", "Blatt") + " " + QString::number(number);
}

// Keeps the sheets filling the host above the tab strip. Also the context of the sheet
// switches receive threads ask for: they are dropped with the book.
class TSheetBook::THostWatcher : public QObject {
public:
    explicit THostWatcher(TSheetBook& book) : Book(book) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == Book.Host.data())
            for (TSheet* sheet : Book.Sheets)
                sheet->setGeometry(Book.SheetBounds());
        return false;
    }

private:
    TSheetBook& Book;
};

// A widget that appears asks for a repaint of its own, later: a sheet shown with thousands of
// instruments (or its edit images) made thousands of such requests, each clipped by the
// toolkit against all their siblings. Inside a sheet they become one repaint of the sheet's
// surface, which paints them all.
class TSheetBook::TAppearFolder : public QObject {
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

TSheetBook::TSheetBook(QWidget* host, TTerminal& terminal, TProject& project)
    : Terminal(terminal), Edit(*this, project), OpenProject(project), Host(host)
{
    Watcher = std::make_unique<THostWatcher>(*this);
    host->installEventFilter(Watcher.get());
    AppearFolder = std::make_unique<TAppearFolder>();
    QCoreApplication::instance()->installEventFilter(AppearFolder.get());
    auto* first = new TSheet(host, *this);
    first->setGeometry(SheetBounds());
    first->Caption = DefaultSheetCaption(1).toStdString();
    first->DefaultNumber = 1;
    Sheets.push_back(first);
    Current = first;
    first->show();
    FirstSheetFresh = true;
    terminal.SetDirectory(this);
    terminal.Interpreter.Sheets = this;
    Sync();
    DeclareSection();
    project.Finished = [this] { ShowLoadedInstruments(); };
}

TSheetBook::~TSheetBook()
{
    OpenProject.Finished = nullptr;
    while (!Sheets.empty())
        delete Sheets.back();
    Current = nullptr;
    if (Terminal.GetDirectory() == this)
        Terminal.SetDirectory(nullptr);
    if (Terminal.Interpreter.Sheets == this)
        Terminal.Interpreter.Sheets = nullptr;
}

QRect TSheetBook::SheetBounds() const
{
    return Host ? QRect(0, 0, Host->width(), std::max(0, Host->height() - TabStripSpace)) : QRect();
}

void TSheetBook::Sync()
{
    const int index = IndexOf(Current);
    Shown.store(index < 0 ? 0 : index + 1, std::memory_order_release);
    Count.store(static_cast<int>(Sheets.size()), std::memory_order_release);
}

void TSheetBook::SetEditor(TPropertyEditor* editor)
{
    PanelEditor = editor;
    Edit.Editor = editor;
}

void TSheetBook::HidePropertyPanel()
{
    if (PanelEditor)
        PanelEditor->Hide();
}

void TSheetBook::SheetsChanged()
{
    if (OnSheetsChanged)
        OnSheetsChanged();
}

// ---- directory and sheet switch ----

void TSheetBook::ForEachElement(const std::function<void(TElementBase&)>& visit)
{
    for (TSheet* sheet : Sheets)
        for (TQDElement* e : sheet->Elements)
            visit(*e);
}

void TSheetBook::RequestSheet(int number)
{
    Shown.store(number, std::memory_order_release);
    QMetaObject::invokeMethod(
        Watcher.get(),
        [this, number] {
            if (number >= 1 && number <= static_cast<int>(Sheets.size()))
                SheetChange(number - 1);
        },
        Qt::QueuedConnection);
}

// ---- what the sheets ask ----

void TSheetBook::SheetCaptionChanged(TSheet&) { SheetsChanged(); }

void TSheetBook::SheetColourChanged(TSheet& sheet)
{
    if (&sheet == Current)
        UpdateTabColor();
}

void TSheetBook::ShowAfterLoad(TQDElement* element) { ShownAfterLoad.emplace_back(element); }

void TSheetBook::SheetGone(TSheet* sheet)
{
    Sheets.erase(std::remove(Sheets.begin(), Sheets.end(), sheet), Sheets.end());
    if (Current == sheet)
        Current = Sheets.empty() ? nullptr : Sheets.front();
    Sync();
}

// Instruments read from a project file are shown once the whole file is read: every change of
// a visible widget's geometry costs the toolkit a pass over all its visible siblings, which
// made a sheet's load grow with the square of its instruments.
void TSheetBook::ShowLoadedInstruments()
{
    const std::vector<QPointer<TQDElement>> loaded = std::move(ShownAfterLoad);
    ShownAfterLoad.clear();
    // Abandoned for a signal: the program ends, and hidden instruments go without a pass
    // over their visible siblings each.
    if (OpenProject.Abandoned())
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

// ---- the project file ----

TSheet* TSheetBook::SheetFromFile()
{
    // The first section after start-up or a reset fills the sheet that is already there.
    if (FirstSheetFresh && Current) {
        FirstSheetFresh = false;
        return Current;
    }
    TSheet* sheet = NewSheet();
    SheetChange(static_cast<int>(Sheets.size()) - 1);
    return sheet;
}

void TSheetBook::DeclareSection()
{
    TFLSection<TSheet> s(OpenProject.Sections, "QDSHEET", [this] { return SheetFromFile(); });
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
    OpenProject.RegisterSaveProvider(TSavePhase::Sheets, [this] {
        for (TSheet* sheet : Sheets) {
            OpenProject.SaveObject(SheetSection, sheet);
            for (TQDElement* e : sheet->Elements)
                if (!e->IsSubElement)
                    OpenProject.SaveObject(e->FileSection, e);
        }
    });
}

// ---- the sheets ----

void TSheetBook::RenameDefaultSheets()
{
    bool renamed = false;
    for (TSheet* sheet : Sheets)
        if (sheet->DefaultNumber != 0) {
            sheet->Caption = DefaultSheetCaption(sheet->DefaultNumber).toStdString();
            renamed = true;
        }
    if (renamed)
        SheetsChanged();
}

TSheet* TSheetBook::NewSheet()
{
    if (!Host)
        return nullptr;
    auto* sheet = new TSheet(Host, *this);
    sheet->setGeometry(SheetBounds());
    sheet->DefaultNumber = Sheets.size() + 1;
    sheet->Caption = DefaultSheetCaption(sheet->DefaultNumber).toStdString();
    sheet->SetEditLook(Edit.EditModeOn());
    Sheets.push_back(sheet);
    Sync();
    OpenProject.MarkModified();
    SheetsChanged();
    return sheet;
}

void TSheetBook::SheetDelete(int index)
{
    if (Sheets.size() <= 1 || index < 0 || index >= static_cast<int>(Sheets.size()))
        return;
    TSheet* sheet = Sheets[index];
    if (HideChannels)
        HideChannels();
    const bool wasCurrent = sheet == Current;
    if (wasCurrent)
        HidePropertyPanel();
    delete sheet;
    OpenProject.MarkModified();
    if (wasCurrent)
        SheetChange(std::min(index, static_cast<int>(Sheets.size()) - 1));
    SheetsChanged();
}

void TSheetBook::SheetMove(int a, int b)
{
    const int n = static_cast<int>(Sheets.size());
    if (a < 0 || b < 0 || a >= n || b >= n)
        return;
    std::swap(Sheets[a], Sheets[b]);
    Sync();
    OpenProject.MarkModified();
    SheetsChanged();
}

void TSheetBook::SheetChange(int index)
{
    if (index < 0 || index >= static_cast<int>(Sheets.size()))
        return;
    HidePropertyPanel();
    Edit.ClearMarks();
    if (Current && Current != Sheets[index]) {
        Current->hide();
        // Memory follows the visible sheet: only it keeps its background picture and the
        // pictures of its edit images.
        Current->Background->DropDisplay();
        Current->EditPanel->DropPictures();
    }
    Current = Sheets[index];
    // Values may have changed the instruments' look while the sheet was hidden.
    if (Edit.EditModeOn())
        Current->EditPanel->RetakePictures();
    Current->show();
    if (!OpenProject.Loading())
        Current->Background->BuildDisplay();
    Sync();
    UpdateTabColor();
    SheetsChanged();
}

void TSheetBook::ResetSheets()
{
    if (HideChannels)
        HideChannels();
    Edit.ClearMarks();
    HidePropertyPanel();
    if (Current)
        Current->hide();
    while (Sheets.size() > 1)
        delete Sheets.back();
    if (Sheets.empty())
        return;
    TSheet* first = Sheets.front();
    first->ClearElements();
    first->Caption = DefaultSheetCaption(1).toStdString();
    first->DefaultNumber = 1;
    Current = first;
    first->Background->ResetBackground();
    first->show();
    FirstSheetFresh = true;
    Sync();
    UpdateTabColor();
    SheetsChanged();
}

void TSheetBook::ResetAllValues()
{
    for (TSheet* sheet : Sheets)
        for (TQDElement* e : std::vector<TQDElement*>(sheet->Elements))
            e->ResetValue();
}

// ---- modes and colours ----

void TSheetBook::SetHostColor(uint32_t color)
{
    if (!Host)
        return;
    QPalette pal = Host->palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    Host->setPalette(pal);
    Host->setAutoFillBackground(true);
}

void TSheetBook::RunMode()
{
    Edit.SetEditMode(false);
    for (TSheet* sheet : Sheets)
        sheet->SetEditLook(false);
    SetHostColor(RunFormColor);
    UpdateTabColor();
}

void TSheetBook::EditMode()
{
    for (TSheet* sheet : Sheets)
        sheet->SetEditLook(true);
    Edit.SetEditMode(true);
    if (Current)
        Current->setFocus();
    SetHostColor(EditFormColor);
    UpdateTabColor();
}

uint32_t TSheetBook::TabStripColor() const
{
    if (!Current)
        return TSheetBckgnd::DefaultEditColor;
    return Edit.EditModeOn() ? Current->Background->GetEditColor() : Current->Background->GetBckColor();
}

void TSheetBook::UpdateTabColor()
{
    if (OnTabColor)
        OnTabColor(TabStripColor());
}
