/*
 * Builds a list of channel entries in an area widget and turns clicks on them into marks on the
 * current sheet. ShowChannels throws the old entries away, has the terminal compile, fills three
 * lists, flags entries with received values and lets Place stack them under the quick-start
 * controls. An entry reports a left click to the table, which keeps the one selected entry and
 * marks through the book's edit session. CreateDisplays works from the received entries, so it
 * makes nothing until ShowChannels has filled them. The book and its session hold callbacks into
 * the table from its constructor until its destructor.
 */
#include "sheets/uChannelTable.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "instruments/uQDControls.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDTimeChart.h"
#include "painters/uToolkitBridge.h"
#include "project/uProject.h"
#include "sheets/uSheetBook.h"

namespace {
constexpr int EntryWidth = 400;
constexpr int EntryHeight = 25;
constexpr uint32_t AreaColor = 0xF0F0F0;

// The instrument a user sees and can mark for element: a part of another instrument stands
// for its owner.
TQDElement* Representative(TQDElement* element)
{
    // Climbs the widget parents to the nearest enclosing instrument and repeats while that one is
    // itself a part. A part with no instrument above it gives null, which MarkElement ignores.
    TQDElement* e = element;
    while (e && e->IsSubElement) {
        QWidget* up = e->parentWidget();
        TQDElement* owner = nullptr;
        for (; up && !owner; up = up->parentWidget())
            owner = qobject_cast<TQDElement*>(up);
        e = owner;
    }
    return e;
}
} // namespace

// ---- entries ----

TChannelSet::TChannelSet(QWidget* parent, TChannelTable& table, int channel, int kind)
    : QWidget(parent), Channel(channel), Kind(kind), Table(table)
{
    // Place stacks entries by this height. The closing show() is needed because Qt leaves a child
    // hidden when it is created under a parent that is already visible.
    resize(EntryWidth, EntryHeight);
    Label = new QLabel("#" + QString::number(channel), this);
    Label->setGeometry(10, 2, 150, 20);
    Mark = new QLabel(TChTableText::tr("empfangen"), this);
    Mark->setGeometry(170, 2, 220, 20);
    Mark->setStyleSheet("color: #007000; font-weight: bold");
    Mark->hide();
    show();
}

void TChannelSet::SetReceived(bool received) { Mark->setVisible(received); }

void TChannelSet::SetColour(uint32_t colour)
{
    if (CurrentColour == colour)
        return;
    CurrentColour = colour;
    update();
}

void TChannelSet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(CurrentColour));
}

void TChannelSet::enterEvent(QEnterEvent*)
{
    // The selected entry keeps its colour while the pointer crosses it. leaveEvent makes the same
    // test, or leaving would wipe the selection colour.
    if (Table.SelectedSet != this)
        SetColour(HoverColour);
}

void TChannelSet::leaveEvent(QEvent*)
{
    if (Table.SelectedSet != this)
        SetColour(NormalColor);
}

void TChannelSet::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Table.EntryClicked(this);
}

TChTitel::TChTitel(QWidget* parent) : QWidget(parent)
{
    resize(EntryWidth, EntryHeight);
    LblTitel = new QLabel(this);
    LblTitel->setGeometry(10, 2, 350, 20);
    QFont f = LblTitel->font();
    f.setBold(true);
    LblTitel->setFont(f);
}

void TChTitel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(TChannelSet::NormalColor));
}

void TChSetList::Add(QWidget* parent, TChannelTable& table, int channel)
{
    // A linear scan keeps one entry per channel: two instruments that both read channel 5 give a
    // single line.
    for (TChannelSet* s : Items)
        if (s->Channel == channel)
            return;
    Items.push_back(new TChannelSet(parent, table, channel, Kind));
}

void TChSetList::Clear()
{
    // Deleting a widget also takes it out of its Qt parent. The vector still holds the old
    // addresses, so it is emptied right after.
    for (TChannelSet* s : Items)
        delete s;
    Items.clear();
}

// ---- the list ----

TChannelTable::TChannelTable(QWidget* area, TTerminal& terminal, TSheetBook& book)
    : PanelChannelArea(area), Terminal(terminal), Book(book)
{
    // Hidden whenever the book or its edit session shows or hides the property panel, or a
    // sheet its entries may name goes.
    Book.HideChannels = [this] { HideChannels(); };
    // The session gets its own copy of the callback. Both copies capture this table, so the
    // destructor has to clear both.
    Book.Edit.HideChannels = Book.HideChannels;
    ScrollBox1 = new QScrollArea(area);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size that Place gives it, and the area scrolls when that is taller
    // than the view.
    ScrollBox1->setWidgetResizable(false);
    QPalette pal = ScrollBox1->palette();
    pal.setColor(QPalette::Window, ToQColor(AreaColor));
    ScrollBox1->setPalette(pal);
    ScrollBox1->setAutoFillBackground(true);
    auto* content = new QWidget;
    content->setPalette(pal);
    content->setAutoFillBackground(true);
    content->resize(EntryWidth, 0);
    ScrollBox1->setWidget(content);
    ScrollBox1->setGeometry(area->rect());
    ButtonCreate = new QPushButton(content);
    ButtonCreate->setObjectName("ButtonAnzeigenErzeugen");
    ButtonCreate->setGeometry(10, 4, 180, 28);
    CheckChart = new QCheckBox(content);
    CheckChart->setObjectName("CheckBoxMitZeitdiagramm");
    CheckChart->setGeometry(200, 8, 190, 22);
    connect(ButtonCreate, &QPushButton::clicked, this, [this] {
        if (CreateDisplays().empty())
            return;
        // Optional callback, run only when CreateDisplays really made something.
        if (DisplaysCreated)
            DisplaysCreated();
    });
    RecvTitle = new TChTitel(content);
    InTitle = new TChTitel(content);
    OutTitle = new TChTitel(content);
    // Has to come after the button, the check box and the three titles exist, because it writes to
    // all of them.
    UpdateLanguage();
    // The area belongs to the caller, so its resize and language events are picked up by a filter
    // instead of overrides.
    area->installEventFilter(this);
    area->hide();
}

TChannelTable::~TChannelTable()
{
    // Left in place, the callbacks would run on a destroyed table the next time the book or the
    // session hides the list.
    Book.HideChannels = nullptr;
    Book.Edit.HideChannels = nullptr;
}

// Asked relative to the parent, so the answer does not depend on whether the surrounding window is
// itself visible.
bool TChannelTable::Shown() const { return PanelChannelArea->isVisibleTo(PanelChannelArea->parentWidget()); }

void TChannelTable::ShowChannels()
{
    // The selection goes before the entries it may point at.
    SelectedSet = nullptr;
    InSets.Clear();
    OutSets.Clear();
    RecvSets.Clear();
    // While connected nothing is compiled and the last compile's results are listed.
    CompileAll(Terminal);
    QWidget* content = ScrollBox1->widget();
    const std::vector<int> received = Terminal.ChannelsReceived();
    for (int channel : received)
        RecvSets.Add(content, *this, channel);
    for (TSheet* sheet : Book.Sheets)
        for (TQDElement* e : sheet->Elements) {
            // An instrument whose compile failed contributes neither inputs nor an output.
            if (!e->CompiledOk)
                continue;
            for (int32_t channel : e->Channels)
                InSets.Add(content, *this, channel);
            // Channel 0 counts as no output here and gets no entry.
            if (e->OutChannel != 0)
                OutSets.Add(content, *this, e->OutChannel);
        }
    // Entries arrive in sheet and instrument order, so the two lists of used channels are sorted
    // by number. The received list keeps the terminal's order.
    auto byChannel = [](const TChannelSet* a, const TChannelSet* b) { return a->Channel < b->Channel; };
    std::sort(InSets.Items.begin(), InSets.Items.end(), byChannel);
    std::sort(OutSets.Items.begin(), OutSets.Items.end(), byChannel);
    // The binary search relies on received being in ascending order. With 2, 5 and 9 received, an
    // input entry for 5 is flagged and one for 6 is not.
    for (TChSetList* list : {&RecvSets, &InSets})
        for (TChannelSet* s : list->Items)
            s->SetReceived(std::binary_search(received.begin(), received.end(), s->Channel));
    ButtonCreate->setEnabled(!received.empty());
    Place();
    PanelChannelArea->show();
    PanelChannelArea->raise();
}

void TChannelTable::Place()
{
    // Under the quick start's button: the received channels, then those used.
    constexpr int QuickBarHeight = 36;
    // The lower edge of what is laid out so far, carried from section to section. The first title
    // goes to 38, its first entry to 64 (38 + 25 + 1) and the next entry to 90. A section without
    // entries ends at its title's lower edge, 63, so the next title goes to 65.
    int bottom = QuickBarHeight;
    auto section = [&](TChTitel* title, const TChSetList& list) {
        title->move(0, bottom + 2);
        int top = title->y() + EntryHeight + 1;
        bottom = title->y() + title->height();
        for (TChannelSet* s : list.Items) {
            s->move(0, top);
            bottom = top + s->height();
            top = bottom + 1;
        }
    };
    section(RecvTitle, RecvSets);
    section(InTitle, InSets);
    section(OutTitle, OutSets);
    // The content ends at the last lower edge, which is 117 when all three lists are empty.
    ScrollBox1->widget()->resize(EntryWidth, bottom);
}

void TChannelTable::HideChannels()
{
    // Works also when the list is already hidden or nothing is selected. The entries stay alive
    // until the next ShowChannels, so the selected one has to get its normal colour back.
    PanelChannelArea->hide();
    if (SelectedSet)
        SelectedSet->SetColour(TChannelSet::NormalColor);
    SelectedSet = nullptr;
}

void TChannelTable::UpdateLanguage()
{
    RecvTitle->LblTitel->setText(TChTableText::tr("Seit dem Verbinden empfangene Kanäle"));
    ButtonCreate->setText(TChTableText::tr("Anzeigen erzeugen"));
    CheckChart->setText(TChTableText::tr("mit Zeitdiagramm"));
    // Existing labels keep the text they were given, so they are rewritten here. Entries created
    // later take the current language in their constructor.
    for (TChSetList* list : {&RecvSets, &InSets})
        for (TChannelSet* s : list->Items)
            s->Mark->setText(TChTableText::tr("empfangen"));
    InTitle->LblTitel->setText(TChTableText::tr("Verwendete Eingangskanäle"));
    OutTitle->LblTitel->setText(TChTableText::tr("Verwendete Ausgangskanäle"));
}

// Replaces both the selection and the marks. Mark refuses an image it already holds, so several
// parts of one owner give one mark, and an instrument without an edit image is passed over.
void TChannelTable::EntryClicked(TChannelSet* entry)
{
    if (SelectedSet && SelectedSet != entry)
        SelectedSet->SetColour(TChannelSet::NormalColor);
    SelectedSet = entry;
    entry->SetColour(TChannelSet::SelectColour);
    Book.Edit.ClearMarks();
    // The number must lie in 0 to ChannelCount - 1 before it is used to fetch the terminal's
    // channel. Otherwise the entry stays selected with nothing marked.
    if (!Book.Current || entry->Channel < 0 || entry->Channel >= ChannelCount)
        return;
    const TKanal& k = Terminal.Channel(entry->Channel);
    const TPtrList<TElementBase>& users = entry->Kind == 1 ? k.triggerList : k.outputList;
    // Walks the instruments that exist on the sheet the user sees and looks each up in the
    // channel's list, so a list entry left from an earlier compile is never followed.
    for (TQDElement* e : Book.Current->Elements)
        if (users.Contains(static_cast<TElementBase*>(e)))
            Book.Edit.MarkElement(Representative(e));
}

std::vector<TQDElement*> TChannelTable::CreateDisplays()
{
    std::vector<TQDElement*> made;
    if (!Book.Current || RecvSets.Items.empty())
        return made;
    TSheet* sheet = Book.Current;
    // Plain numbers are taken out first, so the loop that creates instruments holds no pointer to
    // an entry widget.
    std::vector<int> channels;
    for (const TChannelSet* s : RecvSets.Items)
        channels.push_back(s->Channel);
    std::vector<TQDElement*> displays;
    std::vector<TQDElement*> charts;
    for (int channel : channels) {
        const std::string name = TChTableText::tr("Kanal %1").arg(channel).toStdString();
        // Channel 7 gives the source "#7". A chart for the same channel gets the same name and
        // source as its display.
        const std::string source = "#" + std::to_string(channel);
        auto* display = TQDNumericDisp::ElemCreate(sheet);
        display->SetDenom(name);
        display->SetSource(source);
        display->SetShowName(true);
        displays.push_back(display);
        if (CheckChart->isChecked()) {
            auto* chart = TQDTimeChart::ElemCreate(sheet);
            chart->SetDenom(name);
            chart->SetSource(source);
            charts.push_back(chart);
        }
    }
    // The displays in a grid, the charts in one below them: each placed kind takes its room.
    std::vector<TQDElement*> unplaced = displays;
    // Holds the new instruments that still have no position, and is passed to NewPlaces with each
    // request. With three channels and charts it starts with six; each placed display is erased,
    // so only the three charts remain when their turn comes.
    unplaced.insert(unplaced.end(), charts.begin(), charts.end());
    for (const std::vector<TQDElement*>* kind : {&displays, &charts}) {
        if (kind->empty())
            continue;
        const TQDElement* first = kind->front();
        // One size, taken from the first instrument, serves the whole kind. The places are read by
        // index, so there must be one for each instrument.
        const std::vector<QPoint> places = sheet->NewPlaces(static_cast<int>(kind->size()), first->width(), first->height(), unplaced);
        for (std::size_t i = 0; i < kind->size(); ++i) {
            (*kind)[i]->SetLeft(places[i].x());
            (*kind)[i]->SetTop(places[i].y());
            unplaced.erase(std::find(unplaced.begin(), unplaced.end(), (*kind)[i]));
            made.push_back((*kind)[i]);
        }
    }
    Book.Project().MarkModified();
    return made;
}

bool TChannelTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PanelChannelArea && event->type() == QEvent::Resize)
        ScrollBox1->setGeometry(PanelChannelArea->rect());
    if (watched == PanelChannelArea && event->type() == QEvent::LanguageChange)
        UpdateLanguage();
    // The base implementation returns false, so the area still gets both events itself.
    return QObject::eventFilter(watched, event);
}
