#pragma once
// Push button: sends the number 1 to its output channel when clicked, or, in the on-off mode,
// 1 when a mouse button goes down and 0 when it comes up.

#include <string>

#include "instruments/uQDControls.h"
#include "instruments/uSettingsTable.h"

class QPushButton;

class TQDButton : public TQDKind<TQDButton> {
    Q_OBJECT

public:
    TQDButton();
    static const TSettingsTable<TQDButton>& SettingsTable();

    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    // The send sequence for the value text ("1" or "0"); returns the marker's outcome.
    int Send(const char* value);

    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show) { SettingsTable().Put(*this, "showDenom", show); }
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    bool GetDoubleNotify() const { return DoubleNotify; }
    void SetDoubleNotify(bool on) { SettingsTable().Put(*this, "doubleNotify", on); }
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);

    QPushButton* PushButton;

protected:
    // In the on-off mode every mouse button sends: 1 going down, 0 coming up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyButtonFont();

    bool ShowSource = false;
    bool ShowDenom = false;
    bool DoubleNotify = false;
    TFont TextFont;
};
