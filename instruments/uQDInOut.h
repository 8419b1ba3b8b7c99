#pragma once
// In/out channel: computes a value from incoming channels and sends it straight out on its
// output channel, inside the receive path, so values are relayed between interfaces and the
// remote side can trigger calculations. Numbers and, for a plain channel input, texts pass.

#include "core/uForwarder.h"
#include "instruments/uOutputPart.h"
#include "instruments/uSettingsTable.h"

class QLabel;

class TQDInOut : public TQDKind<TQDInOut> {
    Q_OBJECT

public:
    TQDInOut();

    static const TSettingsTable<TQDInOut>& SettingsTable();

    // Stores the value and, while connected and compiled, sends it on the output channel.
    void SetValue(double value) override;
    void SetText(std::string_view text) override;
    bool WantsStartStop() const override { return true; }
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void ShowCompileState() override;

    const std::string& GetOutSource() const { return Output.Source(); }
    void SetOutSource(const std::string& source) { SettingsTable().Put(*this, "outSource", source); }
    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show) { SettingsTable().Put(*this, "showDenom", show); }
    bool GetHideInRun() const { return HiddenInRun; }
    void SetHideInRun(bool hide) { SettingsTable().Put(*this, "hideInRun", hide); }

    // The output part: holds the output expression and, once compiled, the output channel.
    TOutputPart Output;
    // Sends what the input computes on the output channel, from inside the receive path.
    TForwarder Forward{*this, *Output.Element};
    // Frames not sent because they were longer than any receiver takes.
    long long TooLongFrames() const { return Forward.TooLongFrames(); }

private:
    bool ShowDenom = true;
    QLabel* NameLabel;
    QLabel* InLabel;
    QLabel* OutLabel;
    QLabel* ArrowLabel;
};
