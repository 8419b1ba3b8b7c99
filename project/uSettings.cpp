/*
 * Holds the setters of the general settings and ties them to the project file. A setter stores its
 * value, then Changed marks the project modified and tells the view. Loading runs through the same
 * setters, saving through the getters.
 */
#include "project/uSettings.h"

#include "project/uFileHandling.h"
#include "project/uProject.h"

void TSettings::Changed(TField field)
{
    // The general settings are part of the project file.
    if (Project)
        Project->MarkModified();
    // Without a view the value is still stored and the project still marked.
    if (View)
        View->SettingChanged(field);
}

void TSettings::SetShowCompileState(bool on)
{
    // Stored before Changed runs, so a view that asks the getter from SettingChanged gets the new
    // value.
    CompileState = on;
    Changed(sfShowCompileState);
}

void TSettings::SetConsoleActive(bool on)
{
    Console = on;
    Changed(sfConsoleActive);
}

void TSettings::SetConsoleRecActive(bool on)
{
    ConsoleRec = on;
    Changed(sfConsoleRecActive);
}

void TSettings::SetConsoleRecFile(const std::string& name)
{
    RecFile = name;
    Changed(sfConsoleRecFile);
}

void TSettings::SetConsoleFont(const TFont& font)
{
    Font = font;
    Changed(sfConsoleFont);
}

void TSettings::SetConsoleBackColor(uint32_t color)
{
    BackColor = color;
    Changed(sfConsoleBackColor);
}

void TSettings::SetTerminalCaptureFile(const std::string& name)
{
    CaptureFile = name;
    Changed(sfTerminalCaptureFile);
}

void DeclareSettingsSection(TSettings& settings, TProject& project)
{
    // From here on setters mark this project, even during LoadAll, which does not clear the flag
    // itself.
    settings.Project = &project;
    // Reading the section changes the live settings: the factory yields the one object.
    TFLSection<TSettings> s(project.Sections, "QDGENERAL", [&settings] { return &settings; });
    s.Bool("showCompileState", &TSettings::ShowCompileState, &TSettings::SetShowCompileState);
    s.Bool("consoleActive", &TSettings::ConsoleActive, &TSettings::SetConsoleActive);
    s.Bool("consoleRecActive", &TSettings::ConsoleRecActive, &TSettings::SetConsoleRecActive);
    s.String("consoleRecFile", &TSettings::ConsoleRecFile, &TSettings::SetConsoleRecFile);
    s.Font("consoleFont", &TSettings::ConsoleFont, &TSettings::SetConsoleFont);
    s.Color("consoleBackColor", &TSettings::ConsoleBackColor, &TSettings::SetConsoleBackColor);
    s.String("terminalCaptureFile", &TSettings::TerminalCaptureFile, &TSettings::SetTerminalCaptureFile);
    TFLSet* section = &s.Set;
    // Runs at each save, after s is gone; settings and project are held by reference and must
    // outlive the provider. Declaring twice would add a second provider.
    project.RegisterSaveProvider(TSavePhase::General, [section, &settings, &project] { project.SaveObject(section, &settings); });
}
