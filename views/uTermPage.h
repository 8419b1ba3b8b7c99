#pragma once
// The terminal page's window parts: the work view with the terminal logic behind it, and the
// ribbon's terminal groups ("Terminal aktiv" with its indicator, the interface choice, clearing,
// pausing and the capture).

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <string>

#include "core/uTerm.h"
#include "project/uSettings.h"
#include "views/uConnectionView.h"

class QCheckBox;
class QComboBox;
class QWidget;
class TColorPanel;
class TPortList;
class TQDPort;
class TRibbonBuilder;
class TTerminal;
class TTerminalSheet;

class TTermPage : public IConnectionView {
    Q_DECLARE_TR_FUNCTIONS(TTermPage)

public:
    // The work view goes into workArea, hidden.
    // The capture's file name is a general setting of the project.
    TTermPage(QWidget* workArea, TTerminal& terminal, const TPortList& ports, TSettings& settings);
    ~TTermPage() override;

    // The terminal groups of the ribbon page, around the connect group.
    void BuildRibbon(TRibbonBuilder& ribbon, QWidget* page);
    // Starts the terminal logic on the terminal's feed, its bare capture names in projectFolder.
    void Start(const std::string* projectFolder);
    // The logic goes before the terminal's feed, which it works on.
    void Stop();
    // Whether Start has run.
    bool Started() const { return Term != nullptr; }

    // Follows a general setting; returns whether the field was the terminal's.
    bool SettingChanged(TSettings::TField field);

    // Refills the interface choice (when the page is shown).
    void RefreshInterfaceList();
    // A file chosen for the capture: one that exists is appended to or overwritten as the user
    // answers ("Anhängen" / "Überschreiben" / "Abbrechen").
    void CaptureFileChosen(const QString& name);
    // How the interface list names an interface (a UDP one with both its ports).
    static std::string InterfaceText(TQDPort& port);
    // Grey: off; yellow: on, not connected; green: on and connected.
    uint32_t IndicatorColor() const;
    // The capture's indicator as the console log's: grey off, yellow on but not connected,
    // green writing; red when the file could not be opened or bytes could not be written,
    // with the file, the reason and the count of bytes lost in CaptureProblem.
    uint32_t CaptureColor() const;
    QString CaptureProblem() const;

    // IConnectionView
    void ConnectionStarted() override;
    void ConnectionStopped() override;
    void ShowIndicator() override;
    void Drain() override;

    // The work view, which the page switch and the layout place.
    TTerminalSheet* Sheet = nullptr;
    // The terminal logic (from Start on): tests clear it and name its capture file.
    std::unique_ptr<TTerm> Term;
    // Tests work these as a user does: "Terminal aktiv", the interface choice, the capture.
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboPortChoice = nullptr;
    QCheckBox* CheckBoxCapture = nullptr;
    TColorPanel* CaptureIndicator = nullptr;

private:
    // Where bare capture names lie (the project's folder); null before Start.
    const std::string* ProjectFolder = nullptr;
    void ChooseCaptureFile();
    void NameCaptureSource();
    // The chosen interface's turned-away datagrams under the byte box.
    void ShowRefusedNote();

    TTerminal& Terminal;
    const TPortList& Ports;
    TSettings& Settings;
    QCheckBox* CheckBoxPause = nullptr;
    TColorPanel* Indicator = nullptr;
    // What the note shows now: the interface and its count (-1: nothing).
    int NoteInterface = -1;
    long long NoteCount = -1;
};
