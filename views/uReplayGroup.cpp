#include "views/uReplayGroup.h"

#include <QWidget>
#include <algorithm>

#include "ports/uPortList.h"
#include "ports/uReplayPort.h"
#include "project/uProject.h"
#include "views/uPortBox.h"
#include "views/uReplayControls.h"
#include "views/uRibbonBuilder.h"

TReplayGroup::TReplayGroup(TRibbonBuilder& builder, QWidget* standIn, TPortList& ports, TProject& project)
    : QObject(standIn->parentWidget()), Ports(ports), Project(project), StandIn(standIn)
{
    Group = builder.AddGroup(standIn->parentWidget(), tr, QT_TR_NOOP("Wiedergabe"), standIn->x(),
                             std::max(standIn->width(), TReplayControls::Width + 4));
    Group->setObjectName("GroupReplay");
    Controls = new TReplayControls(Group);
    Controls->move(2, 8);
    Controls->SettingChanged = [this] {
        // The interface page's box shows the same settings in its line.
        if (TReplayPort* port = Controls->Bound(); port && port->Box)
            static_cast<TPortBox*>(port->Box.get())->Refresh();
        Project.MarkModified();
    };
    builder.Texts([this] { Controls->LangUpdate(); });
    Group->hide();
}

// Null when no replay is connected; with several, list order decides.
TReplayPort* TReplayGroup::PlayingReplay() const
{
    for (const auto& p : Ports)
        if (auto* replay = dynamic_cast<TReplayPort*>(p.get()); replay && replay->Connected)
            return replay;
    return nullptr;
}

void TReplayGroup::ConnectionStarted()
{
    TReplayPort* replay = PlayingReplay();
    Controls->Bind(replay);
    Group->setVisible(replay);
    StandIn->setVisible(!replay);
}

void TReplayGroup::ConnectionStopped()
{
    // Unbinding also stops the controls' timer, so they no longer read the port.
    Controls->Bind(nullptr);
    Group->hide();
    StandIn->show();
}
