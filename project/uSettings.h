#pragma once
// The general settings of a project (section "QDGENERAL"): the compile-state display, the
// console's settings and the terminal capture's file. They live here, not in the window, so the project file reads and writes
// them without a display; the window follows every change through the view.

#include <cstdint>
#include <string>

#include "core/uFont.h"

class TProject;

class TSettings {
public:
    enum TField {
        sfShowCompileState,
        sfConsoleActive,
        sfConsoleRecActive,
        sfConsoleRecFile,
        sfConsoleFont,
        sfConsoleBackColor,
        sfTerminalCaptureFile,
    };

    // The window: check boxes, the console and the colour swatches follow the settings.
    class IView {
    public:
        virtual ~IView() = default;
        virtual void SettingChanged(TField field) = 0;
    };
    IView* View = nullptr;
    // The project the settings are part of (set when its section is declared): every change
    // marks it modified.
    TProject* Project = nullptr;

    bool ShowCompileState() const { return CompileState; }
    bool ConsoleActive() const { return Console; }
    bool ConsoleRecActive() const { return ConsoleRec; }
    const std::string& ConsoleRecFile() const { return RecFile; }
    const TFont& ConsoleFont() const { return Font; }
    uint32_t ConsoleBackColor() const { return BackColor; }
    // Relative to the project folder when it lies there, as the console log's.
    const std::string& TerminalCaptureFile() const { return CaptureFile; }

    // Every setter tells the view, also when the value is the same: a project that is read
    // sets each check box and swatch from the file.
    void SetShowCompileState(bool on);
    void SetConsoleActive(bool on);
    void SetConsoleRecActive(bool on);
    void SetConsoleRecFile(const std::string& name);
    void SetConsoleFont(const TFont& font);
    void SetConsoleBackColor(uint32_t color);
    void SetTerminalCaptureFile(const std::string& name);

private:
    void Changed(TField field);

    bool CompileState = true;
    bool Console = false;
    bool ConsoleRec = false;
    std::string RecFile = "ConsoleLog.txt";
    // 17 pixels high, which the toolkit reports as size 13.
    TFont Font{"Lucida Console", 13, 0x00ECFFFF, {}};
    uint32_t BackColor = 0x00474747;
    std::string CaptureFile = "TerminalCapture.bin";
};

// Declares "QDGENERAL" bound to settings and registers it as the first part of a saved project.
void DeclareSettingsSection(TSettings& settings, TProject& project);
