#include "instruments/uFileProblem.h"

#include <QCoreApplication>
#include <cerrno>

#include "project/uFileHandling.h"

QString FileOpenProblem(int error)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("ufileproblem", text); };
    switch (error) {
    case 0:
        return {};
    case NotARegularFile:
        return tr("keine gewöhnliche Datei (Pipe, Gerät oder Ordner), Aufzeichnung aus");
    case ENOENT:
        return tr("Ordner nicht gefunden, Aufzeichnung aus");
    case EACCES:
    case EPERM:
    case EROFS:
        return tr("keine Schreibberechtigung, Aufzeichnung aus");
    default:
        return tr("kann nicht geöffnet werden, Aufzeichnung aus");
    }
}
