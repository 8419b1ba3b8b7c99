#pragma once
// The command line, evaluated once when the window first becomes idle.

#include <QStringList>

class TViewMode;

// What the command line acts on.
class ICommandLineWindow {
public:
    virtual ~ICommandLineWindow() = default;
    virtual TViewMode& ViewModes() = 0;
    // Loads a project named on the command line (a failure's message names it); false when it
    // could not be read.
    virtual bool LoadNamedProject(const QString& name) = 0;
    // Whether the last load stopped early because the program is being ended.
    virtual bool LoadAbandoned() const = 0;
    virtual void SelectPage(int page) = 0;
    virtual void Connect() = 0;
};

class TCmdArgs {
public:
    // Options are matched as prefixes, ignoring letter case; a project file is a first
    // argument not starting with "-" and ending in ".qndr" (exact case).
    static void Process(ICommandLineWindow& window, const QStringList& args);
    static bool HasOption(const QStringList& args, const QString& option);
};
