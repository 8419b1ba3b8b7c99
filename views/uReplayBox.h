#pragma once
// The replay interface's box: besides the settings line, the replay's controls (pause,
// speed, loop, position).

#include "views/uPortBox.h"

class TReplayControls;
class TReplayPort;

class TPBReplay : public TPortBox {
    Q_OBJECT

public:
    TPBReplay(IPortBoxColumn& column, TReplayPort& port);

    TReplayControls* Controls = nullptr;

    void Refresh() override;
    void LangUpdate() override;
    void ShowLamp(uint32_t color) override;

protected:
    QString Title() const override;
    QString Info() const override;
    int ControlsHeight() const override;
    void Resized() override;

private:
    TReplayPort& Replay() const;
};
