#include "sheets/uChannelTable.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "core/uCommandQueue.h"
#include "core/uTerminal.h"
#include "instruments/uQDControls.h"
#include "painters/uToolkitBridge.h"
#include "sheets/uEditMode.h"
#include "sheets/uSheet.h"

TChannelTable* ChannelTable = nullptr;

namespace {
constexpr int EntryWidth = 400;
constexpr int EntryHeight = 25;
constexpr uint32_t AreaColor = 0xF0F0F0;

// The instrument a user sees and can mark for element: a part of another instrument stands
// for its owner.
TQDElement* Representative(TQDElement* element)
{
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

void HideChannels()
{
    if (ChannelTable)
        ChannelTable->HideChannels();
}

// ---- entries ----

TChannelSet::TChannelSet(QWidget* parent, TChannelTable& table, int channel, int kind)
    : QWidget(parent), Channel(channel), Kind(kind), Table(table)
{
    resize(EntryWidth, EntryHeight);
    Label = new QLabel("#" + QString::number(channel), this);
    Label->setGeometry(10, 2, 150, 20);
    show();
}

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
    for (TChannelSet* s : Items)
        if (s->Channel == channel)
            return;
    Items.push_back(new TChannelSet(parent, table, channel, Kind));
}

void TChSetList::Clear()
{
    for (TChannelSet* s : Items)
        delete s;
    Items.clear();
}

// ---- the list ----

TChannelTable::TChannelTable(QWidget* area, TTerminal& terminal) : PanelChannelArea(area), Terminal(terminal)
{
    ChannelTable = this;
    ScrollBox1 = new QScrollArea(area);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    InTitle = new TChTitel(content);
    OutTitle = new TChTitel(content);
    UpdateLanguage();
    area->installEventFilter(this);
    area->hide();
}

TChannelTable::~TChannelTable()
{
    if (ChannelTable == this)
        ChannelTable = nullptr;
}

bool TChannelTable::Shown() const { return PanelChannelArea->isVisibleTo(PanelChannelArea->parentWidget()); }

void TChannelTable::ShowChannels()
{
    // The selection goes before the entries it may point at.
    SelectedSet = nullptr;
    InSets.Clear();
    OutSets.Clear();
    // While connected nothing is compiled and the last compile's results are listed.
    CompileAll(Terminal);
    QWidget* content = ScrollBox1->widget();
    for (TSheet* sheet : SheetList)
        for (TQDElement* e : sheet->Elements) {
            if (!e->CompiledOk)
                continue;
            for (int32_t channel : e->Channels)
                InSets.Add(content, *this, channel);
            if (e->OutChannel != 0)
                OutSets.Add(content, *this, e->OutChannel);
        }
    auto byChannel = [](const TChannelSet* a, const TChannelSet* b) { return a->Channel < b->Channel; };
    std::sort(InSets.Items.begin(), InSets.Items.end(), byChannel);
    std::sort(OutSets.Items.begin(), OutSets.Items.end(), byChannel);
    Place();
    PanelChannelArea->show();
    PanelChannelArea->raise();
}

void TChannelTable::Place()
{
    InTitle->move(0, 0);
    int top = EntryHeight + 1;
    int bottom = EntryHeight;
    for (TChannelSet* s : InSets.Items) {
        s->move(0, top);
        bottom = top + s->height();
        top = bottom + 1;
    }
    OutTitle->move(0, bottom + 2);
    top = bottom + 28;
    bottom = OutTitle->y() + OutTitle->height();
    for (TChannelSet* s : OutSets.Items) {
        s->move(0, top);
        bottom = top + s->height();
        top = bottom + 1;
    }
    ScrollBox1->widget()->resize(EntryWidth, bottom);
}

void TChannelTable::HideChannels()
{
    PanelChannelArea->hide();
    if (SelectedSet)
        SelectedSet->SetColour(TChannelSet::NormalColor);
    SelectedSet = nullptr;
}

void TChannelTable::UpdateLanguage()
{
    InTitle->LblTitel->setText(TChTableText::tr("Verwendete Eingangskanäle"));
    OutTitle->LblTitel->setText(TChTableText::tr("Verwendete Ausgangskanäle"));
}

void TChannelTable::EntryClicked(TChannelSet* entry)
{
    if (SelectedSet && SelectedSet != entry)
        SelectedSet->SetColour(TChannelSet::NormalColor);
    SelectedSet = entry;
    entry->SetColour(TChannelSet::SelectColour);
    ClearMarks();
    if (!CurrentSheet || entry->Channel < 0 || entry->Channel >= ChannelCount)
        return;
    const TKanal& k = Terminal.Channel(entry->Channel);
    const TPtrList<TElementBase>& users = entry->Kind == 1 ? k.triggerList : k.outputList;
    // Walks the instruments that exist on the sheet the user sees and looks each up in the
    // channel's list, so a list entry left from an earlier compile is never followed.
    for (TQDElement* e : CurrentSheet->Elements)
        if (users.Contains(static_cast<TElementBase*>(e)))
            MarkElement(Representative(e));
}

bool TChannelTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PanelChannelArea && event->type() == QEvent::Resize)
        ScrollBox1->setGeometry(PanelChannelArea->rect());
    if (watched == PanelChannelArea && event->type() == QEvent::LanguageChange)
        UpdateLanguage();
    return QObject::eventFilter(watched, event);
}
