/*
 * Maps the error number of a failed open to a translated sentence that tells the user what is
 * wrong and that recording is off.
 */
#include "instruments/uFileProblem.h"

#include <QCoreApplication>
#include <cerrno>

#include "project/uFileHandling.h"

QString FileOpenProblem(int error)
{
    switch (error) {
    // No error gives a null string, so isEmpty() tells success from a problem.
    case 0:
        return {};
    case NotARegularFile:
        return QCoreApplication::translate("ufileproblem",
                                           "keine gewöhnliche Datei (Pipe, Gerät oder Ordner), Aufzeichnung aus");
    case ENOENT:
        return QCoreApplication::translate("ufileproblem", "Ordner nicht gefunden, Aufzeichnung aus");
    case EACCES:
    case EPERM:
    case EROFS:
        return QCoreApplication::translate("ufileproblem", "keine Schreibberechtigung, Aufzeichnung aus");
    default:
        return QCoreApplication::translate("ufileproblem", "kann nicht geöffnet werden, Aufzeichnung aus");
    }
}
