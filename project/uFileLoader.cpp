/*
 * Reads a file line by line, ahead of a load, until one line opens a section the registry knows;
 * without such a line it reports the reason.
 */
#include "project/uFileLoader.h"

#include <cerrno>

#include "project/uLineFile.h"

TLoadCheck CheckProjectFile(const std::string& name, const TFileSections& sections)
{
    TLoadCheck check;
    TLineReader in;
    errno = 0;
    if (!in.Open(name)) {
        check.Problem = TLoadCheck::Unreadable;
        check.Error = errno;
        return check;
    }
    std::string line;
    int number = 0;
    while (in.ReadLine(line)) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        // Stays zero while only blank lines pass, which later separates Empty from NotProject.
        if (check.Line == 0)
            check.Line = number;
        if (line.front() == 'Q' && sections.Find(line))
            return {};
    }
    check.Problem = check.Line == 0 ? TLoadCheck::Empty : TLoadCheck::NotProject;
    return check;
}
