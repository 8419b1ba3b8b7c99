#pragma once
// The console page's window parts: the work view with the console logic behind it, and the
// ribbon's console groups (on/off and recording with their indicators, clearing, font and
// colours, the log file). Check boxes, console and colours follow the general settings.

#include <QCoreApplication>
#include <string>

#include "core/uConsole.h"
#include "project/uSettings.h"
#include "views/uConnectionView.h"

class QCheckBox;
class QWidget;
class TColorPanel;
class TConsoleSheet;
class TRibbonBuilder;
class TTerminal;

class TConsolePage : public IConnectionView {
    Q_DECLARE_TR_FUNCTIONS(TConsolePage)

public:
    // The work view goes into workArea, hidden; the log's bare names lie in projectFolder.
    TConsolePage(QWidget* workArea, TTerminal& terminal, TSettings& settings, const std::string* projectFolder);
    ~TConsolePage() override;

    // The console groups of the ribbon page, around the connect group.
    void BuildRibbon(TRibbonBuilder& ribbon, QWidget* page);
    // A console setting changed: false for any other field.
    bool SettingChanged(TSettings::TField field);

    // IConnectionView
    void ConnectionStarted() override;
    void ConnectionStopped() override;
    void ShowIndicator() override;
    void Drain() override;

    // The terminal delivers channel-0 texts here.
    TCons Cons;
    // The work view, which the page switch and the layout place.
    TConsoleSheet* Sheet = nullptr;
    // "Konsole aktiv": tests switch the console through it as a user does.
    QCheckBox* CheckBoxConsActive = nullptr;

private:
    void ApplyLook();
    void ChooseColor(bool text);
    void ChooseFont();
    void ChooseRecordFile();

    TTerminal& Terminal;
    TSettings& Settings;
    QCheckBox* CheckBoxConsRec = nullptr;
    TColorPanel* ActiveIndicator = nullptr;
    TColorPanel* RecIndicator = nullptr;
    TColorPanel* FontColor = nullptr;
    TColorPanel* BackColor = nullptr;
};
