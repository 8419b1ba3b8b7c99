#include "propedit/uPropertyEditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

#include "expr/uValueText.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyForm.h"

TEEListing* BuildingListing = nullptr;
int BuildY = 0;
bool Reusing = false;
int ReuseCursor = 0;
TEEListing* CurrentListing = nullptr;
QPointer<QObject> CurrentObject;
QPointer<TPropertyForm> PropertyForm;

namespace {

// The listings in creation order; they live until the next EEInit.
std::vector<std::unique_ptr<TEEListing>> Registry;

// Writes of the panel in progress (see Bind).
int PanelWrites = 0;

// The rows never show stale values: a move or resize of the edited instrument that the panel
// did not make itself (arrow keys, dragging, anything else) reloads them at once.
class TGeometryWatcher : public QObject {
public:
    using QObject::QObject;

    void Watch(QObject* object)
    {
        if (Watched)
            Watched->removeEventFilter(this);
        Watched = qobject_cast<QWidget*>(object);
        if (Watched)
            Watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        const bool geometry = type == QEvent::Move || type == QEvent::Resize;
        if (geometry && PanelWrites == 0 && watched == Watched.data() && watched == CurrentObject.data())
            TPropertyEditor::RefreshEditor();
        return false;
    }

private:
    QPointer<QWidget> Watched;
};

QPointer<TGeometryWatcher> Watcher;

constexpr uint32_t InputRowColor = 0xFEEDDC;
constexpr uint32_t OutputRowColor = 0xDCFEDF;
constexpr uint32_t LineColor = 0xC0C0C0;
constexpr uint32_t SwatchPen = 0xB3ADAB;
constexpr uint32_t SwatchUnloaded = 0x4080FF;

// A row's caption runs up to its first field (at 140 or 145); the signs "=" and "=>" end
// just before it.
constexpr int CaptionWidth = 134;

QString QStr(const std::string& s) { return QString::fromStdString(s); }
std::string Std(const QString& s) { return s.toStdString(); }

// Set without marking the edit as typed by the user.
void Show(QLineEdit* edit, const QString& text) { ShowText(edit, text); }

} // namespace

// ---- numbers ----

void ShowText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->setModified(false);
}

QString TEENumber<int32_t>::Text(int32_t v) { return QString::number(v); }

bool TEENumber<int32_t>::Read(const QLineEdit* edit, int32_t& value)
{
    bool ok = false;
    const int32_t v = StrToIntCheck(Std(edit->text()), ok);
    if (ok)
        value = v;
    return ok;
}

QString TEENumber<double>::Text(double v)
{
    bool ok = false;
    std::string text = FloatToTextCheck(v, ok);
    return ok ? QStr(text) : QString();
}

bool TEENumber<double>::Read(const QLineEdit* edit, double& value)
{
    bool ok = false;
    const double v = StrToFloatCheck(Std(edit->text()), ok);
    if (ok)
        value = v;
    return ok;
}

void BeginPanelWrite() { ++PanelWrites; }

void EndPanelWrite(bool changed)
{
    --PanelWrites;
    if (changed)
        MarkProjectModified();
}

// ---- dialogs ----

std::function<bool(uint32_t&)> TEEDialogs::PickColor = [](uint32_t& color) {
    const QColor c = QColorDialog::getColor(ToQColor(color));
    if (!c.isValid())
        return false;
    color = FromQColor(c);
    return true;
};

std::function<bool(TFont&)> TEEDialogs::PickFont = [](TFont& font) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, ToQFont(font));
    if (ok)
        font = FromQFont(f, font.Color);
    return ok;
};

std::function<bool(const QString&, const QString&, const QString&, bool, QString&)> TEEDialogs::PickFile =
    [](const QString& title, const QString& filter, const QString& dir, bool save, QString& chosen) {
        chosen = save ? QFileDialog::getSaveFileName(nullptr, title, dir, filter)
                      : QFileDialog::getOpenFileName(nullptr, title, dir, filter);
        return !chosen.isEmpty();
    };

// ---- panel and listings ----

void TPropertyEditor::EEInit(QWidget* panel)
{
    CurrentListing = nullptr;
    BuildingListing = nullptr;
    CurrentObject = nullptr;
    Reusing = false;
    Registry.clear();
    delete PropertyForm.data();
    PropertyForm = panel ? new TPropertyForm(panel) : nullptr;
    Watcher = PropertyForm ? new TGeometryWatcher(PropertyForm) : nullptr;
}

bool TPropertyEditor::PanelVisible() { return PropertyForm && !PropertyForm->Panel()->isHidden(); }

void TPropertyEditor::HideEditor()
{
    if (!PanelVisible())
        return;
    // A value typed but not confirmed is written before the panel goes, as leaving the field
    // would have done.
    if (CurrentListing)
        for (TEEEintrag* row : CurrentListing->Entries)
            row->CommitPending();
    PropertyForm->Panel()->hide();
}

void TPropertyEditor::RefreshEditor()
{
    if (!PanelVisible() || !CurrentListing)
        return;
    if (CurrentListing->BeforeLoad)
        CurrentListing->BeforeLoad(CurrentObject.data());
    for (TEEEintrag* row : CurrentListing->Entries)
        row->LoadFrom(CurrentObject.data());
}

void TPropertyEditor::ArrangeCurrent() { TEEListing::Arrange(CurrentListing); }

int TPropertyEditor::PanelLeftFor(int left, int width, int clientWidth)
{
    if (left > PanelWidth && left + width > clientWidth - PanelWidth)
        return 0;
    return clientWidth - PanelWidth;
}

TEEListing::TEEListing(TEEListing*& home) : Home(home)
{
    if (PropertyForm) {
        RowBox = PropertyForm->CreateRowBox();
        Rows = RowBox->widget();
    }
    BuildingListing = this;
    BuildY = 0;
    CurrentListing = this;
    // A listing created after others were re-captioned is built, not reused.
    Reusing = false;
}

TEEListing::~TEEListing()
{
    Home = nullptr;
    if (RowBox)
        delete RowBox.data();
}

void TEEListing::BuildOrReuse(TEEListing*& home)
{
    if (home) {
        Reuse(home);
        return;
    }
    if (!PropertyForm || Registry.size() >= MaxListings) {
        // Rows added now belong nowhere: Add hands out none.
        BuildingListing = nullptr;
        Reusing = false;
        return;
    }
    Registry.push_back(std::unique_ptr<TEEListing>(new TEEListing(home)));
    home = Registry.back().get();
}

void TEEListing::Reuse(TEEListing* listing)
{
    ReuseCursor = 0;
    Reusing = true;
    CurrentListing = listing;
    if (listing) {
        listing->KindCounts.clear();
        listing->PendingIdentity.clear();
    }
}

void TEEListing::NameNext(std::string identity)
{
    TEEListing* listing = Reusing ? CurrentListing : BuildingListing;
    if (listing)
        listing->PendingIdentity = std::move(identity);
}

std::string TEEListing::NextIdentity(const char* kindName)
{
    TEEListing* listing = Reusing ? CurrentListing : BuildingListing;
    if (!listing)
        return {};
    if (!listing->PendingIdentity.empty())
        return std::exchange(listing->PendingIdentity, std::string());
    return std::string(kindName) + "#" + std::to_string(listing->KindCounts[kindName]++);
}

TEEEintrag* TEEListing::FindEntry(const std::string& identity)
{
    if (!CurrentListing)
        return nullptr;
    for (TEEEintrag* row : CurrentListing->Entries)
        if (row->Identity == identity)
            return row;
    return nullptr;
}

bool TEEListing::ResumeBuilding()
{
    if (!CurrentListing)
        return false;
    BuildingListing = CurrentListing;
    BuildY = 0;
    for (TEEEintrag* row : CurrentListing->Entries)
        BuildY = std::max(BuildY, row->y() + row->height());
    return true;
}

TEEEintrag* TEEListing::NextEntry()
{
    if (!CurrentListing || ReuseCursor < 0 || ReuseCursor >= static_cast<int>(CurrentListing->Entries.size()))
        return nullptr;
    return CurrentListing->Entries[ReuseCursor++];
}

void TEEListing::Arrange(TEEListing* listing)
{
    if (!listing)
        return;
    int y = 0;
    for (TEEEintrag* row : listing->Entries)
        if (!row->isHidden()) {
            row->move(0, y);
            y += row->height();
        }
    if (listing->Rows)
        listing->Rows->resize(TEEEintrag::RowWidth, y);
}

void TEEListing::ShowListing(TEEListing* listing, QObject* object)
{
    if (!PropertyForm)
        return;
    QWidget* panel = PropertyForm->Panel();
    int left = 0, width = 0;
    if (auto* w = qobject_cast<QWidget*>(object)) {
        left = w->x();
        width = w->width();
    }
    const int client = panel->parentWidget() ? panel->parentWidget()->width() : PanelWidth;
    PropertyForm->PlacePanel(PanelLeftFor(left, width, client) == 0 && client > PanelWidth);
    panel->show();
    CurrentObject = object;
    if (Watcher)
        Watcher->Watch(object);
    if (CurrentListing && CurrentListing != listing && CurrentListing->RowBox)
        CurrentListing->RowBox->hide();
    CurrentListing = listing;
    if (!listing) {
        QMessageBox::critical(panel, QString(), QStringLiteral("EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?"));
        return;
    }
    if (listing->BeforeLoad)
        listing->BeforeLoad(object);
    for (TEEEintrag* row : listing->Entries)
        row->LoadFrom(object);
    if (listing->RowBox)
        listing->RowBox->show();
}

// ---- row base ----

TEEEintrag::TEEEintrag(int height)
{
    resize(RowWidth, height);
}

void TEEEintrag::Place(TEEEintrag* row)
{
    if (!BuildingListing)
        return;
    if (BuildingListing->Rows)
        row->setParent(BuildingListing->Rows);
    row->move(0, BuildY);
    BuildY += row->height();
    BuildingListing->Entries.push_back(row);
    if (BuildingListing->Rows)
        BuildingListing->Rows->resize(RowWidth, BuildY);
    row->show();
}

void TEEEintrag::PublishIndex() const { CurrentRowIndex = RowIndex; }

QLabel* TEEEintrag::MakeLabel(int left, int top, int width, int height)
{
    auto* label = new QLabel(this);
    label->setGeometry(left, top, width, height);
    return label;
}

QLineEdit* TEEEintrag::MakeEdit(int left, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setGeometry(left, 7, width, 20);
    return edit;
}

QToolButton* TEEEintrag::MakeArrowButton()
{
    auto* button = new QToolButton(this);
    button->setGeometry(332, 7, 28, 28);
    button->setIcon(QIcon(QPixmap(QStringLiteral(":/arrow"))));
    return button;
}

void TEEEintrag::FitCheck(QCheckBox* box)
{
    // At least the designed 60 pixels, wide enough for the caption in the row's font, and
    // never beyond the row.
    const int room = std::max(0, RowWidth - box->x());
    box->resize(std::min(room, std::max(60, box->sizeHint().width())), box->height());
}

void TEEEintrag::SetRowColor(uint32_t color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    setPalette(pal);
    setAutoFillBackground(true);
}

// ---- title, line, description ----

TEEETitel::TEEETitel()
{
    Caption = MakeLabel(10, 10, 200, 20);
    QFont f = Caption->font();
    f.setBold(true);
    Caption->setFont(f);
}

TEEETitel* TEEETitel::Add(const QString& caption)
{
    TEEETitel* row = Take<TEEETitel>();
    if (row)
        row->Caption->setText(Cut(caption, 32));
    return row;
}

TEEELinie::TEEELinie() : TEEEintrag(1)
{
    auto* line = new TShape(this);
    line->setGeometry(10, 0, 350, 1);
    line->SetPenColor(LineColor);
    line->SetBrushColor(LineColor);
}

TEEELinie* TEEELinie::Add() { return Take<TEEELinie>(); }

TEEEBeschreibung::TEEEBeschreibung(int height) : TEEEintrag(height)
{
    Text = new QPlainTextEdit(this);
    Text->setGeometry(6, 10, 360, height);
    Text->setReadOnly(true);
    Text->setFrameShape(QFrame::NoFrame);
    Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text->setEnabled(false);
    Text->setBackgroundVisible(false);
    QPalette pal = Text->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    Text->setPalette(pal);
}

TEEEBeschreibung* TEEEBeschreibung::Add(int height, const QString& text)
{
    TEEEBeschreibung* row = Take<TEEEBeschreibung>(height);
    if (row)
        row->Text->setPlainText(text);
    return row;
}

// ---- text rows ----

TEEEZeichenfeld::TEEEZeichenfeld(TBinding<std::string> text) : Text(std::move(text))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 220);
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEZeichenfeld::EditingDone);
}

TEEEZeichenfeld* TEEEZeichenfeld::Add(const QString& caption, TBinding<std::string> text)
{
    TEEEZeichenfeld* row = Take<TEEEZeichenfeld>(std::move(text));
    if (row)
        row->Caption->setText(caption);
    return row;
}

void TEEEZeichenfeld::LoadFrom(QObject* object)
{
    PublishIndex();
    Show(Edit, QStr(Text.Read(object)));
}

void TEEEZeichenfeld::EditingDone()
{
    Edit->setModified(false);
    PublishIndex();
    Text.Write(Target(), Std(Edit->text()));
}

void TEEEZeichenfeld::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

TEEEZeichenUAuswahl::TEEEZeichenUAuswahl(TBinding<std::string> text, TBinding<bool> flag)
    : Text(std::move(text)), Flag(std::move(flag))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 150);
    Check = new QCheckBox(this);
    Check->setGeometry(300, 9, 60, 20);
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEZeichenUAuswahl::EditingDone);
    connect(Check, &QCheckBox::clicked, this, [this](bool on) { Flag.Write(Target(), on); });
}

void TEEEZeichenUAuswahl::SetCaptions(const QString& caption, const QString& checkCaption)
{
    Caption->setText(caption);
    Check->setText(checkCaption);
    FitCheck(Check);
}

TEEEZeichenUAuswahl* TEEEZeichenUAuswahl::Add(const QString& caption, const QString& checkCaption,
                                              TBinding<std::string> text, TBinding<bool> flag)
{
    TEEEZeichenUAuswahl* row = Take<TEEEZeichenUAuswahl>(std::move(text), std::move(flag));
    if (row)
        row->SetCaptions(caption, checkCaption);
    return row;
}

void TEEEZeichenUAuswahl::LoadFrom(QObject* object)
{
    Show(Edit, QStr(Text.Read(object)));
    Check->setChecked(Flag.Read(object));
}

void TEEEZeichenUAuswahl::EditingDone()
{
    Edit->setModified(false);
    Text.Write(Target(), Std(Edit->text()));
}

void TEEEZeichenUAuswahl::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

TEEEEingangUAuswahl::TEEEEingangUAuswahl(TBinding<std::string> text, TBinding<bool> flag)
    : TEEEZeichenUAuswahl(std::move(text), std::move(flag))
{
    Sign = MakeLabel(126, 10, 13, 20);
    Sign->setText(QStringLiteral("="));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRowColor(InputRowColor);
}

TEEEEingangUAuswahl* TEEEEingangUAuswahl::Add(TBinding<std::string> text, TBinding<bool> flag)
{
    TEEEEingangUAuswahl* row = Take<TEEEEingangUAuswahl>(std::move(text), std::move(flag));
    if (row) {
        row->SetCaptions(QCoreApplication::translate("upropertyeditor", "Eingang"),
                         QCoreApplication::translate("upropertyeditor", "Zeigen"));
        row->SetRowColor(InputRowColor);
    }
    return row;
}

TEEEAusgangUAuswahl::TEEEAusgangUAuswahl(TBinding<std::string> text, TBinding<bool> flag)
    : TEEEZeichenUAuswahl(std::move(text), std::move(flag))
{
    Sign = MakeLabel(114, 10, 25, 20);
    Sign->setText(QStringLiteral("=>"));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRowColor(OutputRowColor);
}

TEEEAusgangUAuswahl* TEEEAusgangUAuswahl::Add(TBinding<std::string> text, TBinding<bool> flag)
{
    TEEEAusgangUAuswahl* row = Take<TEEEAusgangUAuswahl>(std::move(text), std::move(flag));
    if (row) {
        row->SetCaptions(QCoreApplication::translate("upropertyeditor", "Ausgang"),
                         QCoreApplication::translate("upropertyeditor", "Zeigen"));
        row->SetRowColor(OutputRowColor);
    }
    return row;
}

TEEEEingang::TEEEEingang(TBinding<std::string> text) : Text(std::move(text))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Sign = MakeLabel(126, 10, 13, 20);
    Sign->setText(QStringLiteral("="));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit = MakeEdit(140, 220);
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEEingang::EditingDone);
    SetRowColor(InputRowColor);
}

TEEEEingang* TEEEEingang::Add(TBinding<std::string> text)
{
    TEEEEingang* row = Take<TEEEEingang>(std::move(text));
    if (row) {
        row->Caption->setText(QCoreApplication::translate("upropertyeditor", "Eingang"));
        row->SetRowColor(InputRowColor);
    }
    return row;
}

void TEEEEingang::LoadFrom(QObject* object) { Show(Edit, QStr(Text.Read(object))); }

void TEEEEingang::EditingDone()
{
    Edit->setModified(false);
    Text.Write(Target(), Std(Edit->text()));
}

void TEEEEingang::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

TEEEAusgang::TEEEAusgang(TBinding<std::string> text) : TEEEEingang(std::move(text))
{
    Sign->setGeometry(114, 10, 25, 20);
    Sign->setText(QStringLiteral("=>"));
    Sign->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetRowColor(OutputRowColor);
}

TEEEAusgang* TEEEAusgang::Add(TBinding<std::string> text)
{
    TEEEAusgang* row = Take<TEEEAusgang>(std::move(text));
    if (row) {
        row->Caption->setText(QCoreApplication::translate("upropertyeditor", "Ausgang"));
        row->SetRowColor(OutputRowColor);
    }
    return row;
}

// ---- single number fields ----

TEEEEinfachFeld::TEEEEinfachFeld()
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 90);
    connect(Edit, &QLineEdit::editingFinished, this, [this] {
        Edit->setModified(false);
        Apply();
    });
}

void TEEEEinfachFeld::CommitPending()
{
    if (Edit->isModified()) {
        Edit->setModified(false);
        Apply();
    }
}

// ---- pairs ----

TEEEPaarFeld::TEEEPaarFeld()
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Label1 = MakeLabel(145, 10, 50, 20);
    Edit1 = MakeEdit(195, 50);
    Label2 = MakeLabel(260, 10, 50, 20);
    Edit2 = MakeEdit(310, 50);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        Edit1->setModified(false);
        Apply(1);
    });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] {
        Edit2->setModified(false);
        Apply(2);
    });
}

void TEEEPaarFeld::SetCaptions(const QString& caption, const QString& label1, const QString& label2)
{
    Caption->setText(Cut(caption, 32));
    Label1->setText(Cut(label1, 10));
    Label2->setText(Cut(label2, 10));
}

void TEEEPaarFeld::CommitPending()
{
    if (Edit1->isModified()) {
        Edit1->setModified(false);
        Apply(1);
    }
    if (Edit2->isModified()) {
        Edit2->setModified(false);
        Apply(2);
    }
}

// ---- doubles ----

TEEEDoppelFeld::TEEEDoppelFeld()
{
    Caption1 = MakeLabel(10, 10, CaptionWidth, 20);
    Edit1 = MakeEdit(140, 50);
    Caption2 = MakeLabel(200, 10, 110, 20);
    Edit2 = MakeEdit(310, 50);
    for (QLineEdit* edit : {Edit1, Edit2})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            edit->setModified(false);
            Apply();
        });
}

void TEEEDoppelFeld::SetCaptions(const QString& caption1, const QString& caption2)
{
    Caption1->setText(Cut(caption1, 32));
    Caption2->setText(Cut(caption2, 32));
}

void TEEEDoppelFeld::CommitPending()
{
    if (Edit1->isModified() || Edit2->isModified()) {
        Edit1->setModified(false);
        Edit2->setModified(false);
        Apply();
    }
}

// ---- choices ----

TEEEAuswahlFeld::TEEEAuswahlFeld(TBinding<bool> flag) : Flag(std::move(flag))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Check = new QCheckBox(this);
    Check->setGeometry(145, 9, 60, 20);
    connect(Check, &QCheckBox::clicked, this, &TEEEAuswahlFeld::Apply);
}

TEEEAuswahlFeld* TEEEAuswahlFeld::Add(const QString& caption, const QString& checkCaption, TBinding<bool> flag)
{
    TEEEAuswahlFeld* row = Take<TEEEAuswahlFeld>(std::move(flag));
    if (row) {
        row->Caption->setText(caption);
        row->Check->setText(checkCaption);
        row->FitCheck(row->Check);
    }
    return row;
}

void TEEEAuswahlFeld::LoadFrom(QObject* object) { Check->setChecked(Flag.Read(object)); }

void TEEEAuswahlFeld::Apply() { Flag.Write(Target(), Check->isChecked()); }

TEEEAuswahlbox::TEEEAuswahlbox(TBinding<int32_t> index) : Index(std::move(index))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Box = new QComboBox(this);
    Box->setGeometry(140, 6, 220, 28);
    Box->setEditable(false);
    connect(Box, &QComboBox::currentIndexChanged, this, &TEEEAuswahlbox::SelectionChanged);
}

TEEEAuswahlbox* TEEEAuswahlbox::Add(const QString& caption, const QStringList& items, TBinding<int32_t> index)
{
    TEEEAuswahlbox* row = Take<TEEEAuswahlbox>(std::move(index));
    if (row) {
        row->Caption->setText(caption);
        row->Filling = true;
        const int selected = row->Box->currentIndex();
        row->Box->clear();
        row->Box->addItems(items);
        row->Box->setCurrentIndex(selected < row->Box->count() ? selected : -1);
        row->Filling = false;
    }
    return row;
}

void TEEEAuswahlbox::LoadFrom(QObject* object)
{
    PublishIndex();
    Filling = true;
    Box->setCurrentIndex(Index.Read(object));
    Filling = false;
}

void TEEEAuswahlbox::SelectionChanged(int index)
{
    if (Filling || index < 0)
        return;
    PublishIndex();
    Index.Write(Target(), index);
}

// ---- colour ----

TEEEFarbe::TEEEFarbe(TBinding<uint32_t> color) : Color(std::move(color))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 90);
    Swatch = new TShape(this);
    Swatch->setGeometry(235, 8, 92, 26);
    Swatch->SetPenColor(SwatchPen);
    Swatch->SetBrushColor(SwatchUnloaded);
    Arrow = MakeArrowButton();
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEFarbe::EditingDone);
    connect(Swatch, &TShape::Clicked, this, &TEEEFarbe::RunDialog);
    connect(Arrow, &QToolButton::clicked, this, &TEEEFarbe::RunDialog);
}

TEEEFarbe* TEEEFarbe::Add(const QString& caption, TBinding<uint32_t> color)
{
    TEEEFarbe* row = Take<TEEEFarbe>(std::move(color));
    if (row)
        row->Caption->setText(Cut(caption, 32));
    return row;
}

void TEEEFarbe::LoadFrom(QObject* object)
{
    PublishIndex();
    const uint32_t c = Color.Read(object);
    Show(Edit, QStr(IntToHexText(c)));
    Swatch->SetBrushColor(c);
    DialogColor = c;
}

void TEEEFarbe::Write(uint32_t color)
{
    Swatch->SetBrushColor(color);
    DialogColor = color;
    PublishIndex();
    Color.Write(Target(), color);
}

void TEEEFarbe::EditingDone()
{
    Edit->setModified(false);
    bool ok = false;
    const int32_t c = StrToIntTry(Std(Edit->text()), ok);
    if (ok)
        Write(static_cast<uint32_t>(c));
}

void TEEEFarbe::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

void TEEEFarbe::RunDialog()
{
    uint32_t c = DialogColor;
    if (!TEEDialogs::PickColor(c))
        return;
    Show(Edit, QStr(IntToHexText(c)));
    Write(c);
}

// ---- font ----

TEEEFont::TEEEFont(TBinding<TFont> font) : Font(std::move(font))
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    NameEdit = MakeEdit(140, 90);
    SizeEdit = MakeEdit(235, 35);
    Swatch = new TShape(this);
    Swatch->setGeometry(275, 8, 52, 26);
    Swatch->SetPenColor(SwatchPen);
    Swatch->SetBrushColor(SwatchUnloaded);
    Arrow = MakeArrowButton();
    for (QLineEdit* edit : {NameEdit, SizeEdit})
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            edit->setModified(false);
            EditingDone();
        });
    connect(Arrow, &QToolButton::clicked, this, &TEEEFont::RunFontDialog);
    connect(Swatch, &TShape::Clicked, this, &TEEEFont::RunColorDialog);
}

TEEEFont* TEEEFont::Add(const QString& caption, TBinding<TFont> font)
{
    TEEEFont* row = Take<TEEEFont>(std::move(font));
    if (row)
        row->Caption->setText(Cut(caption, 32));
    return row;
}

void TEEEFont::ShowSwatch(uint32_t color) { Swatch->SetBrushColor(color == DefaultColor ? 0 : color); }

void TEEEFont::LoadFrom(QObject* object)
{
    const TFont f = Font.Read(object);
    Show(NameEdit, QStr(f.Name));
    Show(SizeEdit, TEENumber<int32_t>::Text(f.Size));
    ShowSwatch(f.Color);
    DialogFont = f;
}

void TEEEFont::EditingDone()
{
    TFont f = DialogFont;
    f.Name = Std(NameEdit->text());
    bool ok = false;
    const int32_t size = StrToIntCheck(Std(SizeEdit->text()), ok);
    if (ok)
        f.Size = size;
    else
        Show(SizeEdit, TEENumber<int32_t>::Text(f.Size));
    DialogFont = f;
    Font.Write(Target(), f);
}

void TEEEFont::CommitPending()
{
    if (NameEdit->isModified() || SizeEdit->isModified()) {
        NameEdit->setModified(false);
        SizeEdit->setModified(false);
        EditingDone();
    }
}

void TEEEFont::RunFontDialog()
{
    TFont f = DialogFont;
    if (!TEEDialogs::PickFont(f))
        return;
    if (f.Name.empty())
        f.Name = "default";
    ShowSwatch(f.Color);
    Show(NameEdit, QStr(f.Name));
    Show(SizeEdit, TEENumber<int32_t>::Text(f.Size));
    DialogFont = f;
    Font.Write(Target(), f);
}

void TEEEFont::RunColorDialog()
{
    uint32_t c = DialogFont.Color == DefaultColor ? 0 : DialogFont.Color;
    if (!TEEDialogs::PickColor(c))
        return;
    ShowSwatch(c);
    DialogFont.Color = c;
    Font.Write(Target(), DialogFont);
}

// ---- file names ----

TEEEBildDatei::TEEEBildDatei(TBinding<std::string> text, bool save) : Text(std::move(text)), SaveDialog(save)
{
    Caption = MakeLabel(10, 10, CaptionWidth, 20);
    Edit = MakeEdit(140, 187);
    Arrow = MakeArrowButton();
    Problem = MakeLabel(140, 27, 187, 13);
    QFont small = Problem->font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.8);
    Problem->setFont(small);
    Problem->setStyleSheet(QStringLiteral("color: #C00000"));
    Problem->hide();
    connect(Edit, &QLineEdit::editingFinished, this, &TEEEBildDatei::EditingDone);
    connect(Arrow, &QToolButton::clicked, this, &TEEEBildDatei::RunDialog);
}

TEEEBildDatei* TEEEBildDatei::Add(const QString& caption, TBinding<std::string> text)
{
    TEEEBildDatei* row = Take<TEEEBildDatei>(std::move(text), false);
    if (row)
        row->Caption->setText(Cut(caption, 32));
    return row;
}

void TEEEBildDatei::LoadFrom(QObject* object)
{
    PublishIndex();
    FileNameText = Text.Read(object);
    Show(Edit, QStr(FileNameText));
    ShowProblem(object);
}

void TEEEBildDatei::ShowProblem(QObject* object)
{
    if (!ProblemOf)
        return;
    PublishIndex();
    const QString problem = object ? ProblemOf(object) : QString();
    Problem->setText(problem);
    Problem->setToolTip(problem);
    Edit->setToolTip(problem);
    Problem->setVisible(!problem.isEmpty());
}

void TEEEBildDatei::EditingDone()
{
    Edit->setModified(false);
    PublishIndex();
    Text.Write(Target(), Std(Edit->text()));
    ShowProblem(Target());
}

void TEEEBildDatei::CommitPending()
{
    if (Edit->isModified())
        EditingDone();
}

void TEEEBildDatei::RunDialog()
{
    const QString dir = FileDir.empty() ? QDir::currentPath() : QStr(FileDir);
    const QString title = SaveDialog ? QCoreApplication::translate("upropertyeditor", "Dateiname")
                                     : QCoreApplication::translate("upropertyeditor", "Bilddatei auswählen");
    const QString filter = SaveDialog
        ? QString()
        : QCoreApplication::translate("upropertyeditor", "Bildformate (*.png *.bmp *.jpg *.jpeg)");
    QString chosen;
    if (!TEEDialogs::PickFile(title, filter, dir, SaveDialog, chosen))
        return;
    FileNameText = MakeRelative(Std(chosen));
    Show(Edit, QStr(FileNameText));
    PublishIndex();
    Text.Write(Target(), FileNameText);
    ShowProblem(Target());
}

TEEEDateiauswahl::TEEEDateiauswahl(TBinding<std::string> text) : TEEEBildDatei(std::move(text), true) {}

TEEEDateiauswahl* TEEEDateiauswahl::Add(const QString& caption, TBinding<std::string> text)
{
    TEEEDateiauswahl* row = Take<TEEEDateiauswahl>(std::move(text));
    if (row)
        row->Caption->setText(Cut(caption, 32));
    return row;
}
