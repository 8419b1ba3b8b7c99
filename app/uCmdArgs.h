#pragma once
// The command line, evaluated once when the window first becomes idle.

#include <QStringList>

class TMainForm;

class TCmdArgs {
public:
    // Options are matched as prefixes, ignoring letter case; a project file is a first
    // argument not starting with "-" and ending in ".qndr" (exact case).
    static void Process(TMainForm& form, const QStringList& args);
    static bool HasOption(const QStringList& args, const QString& option);
};
