#pragma once
// Why a log or record file could not be opened, in the user's words.

#include <QString>

// error: the system's error number, or NotARegularFile (uFileHandling).
QString FileOpenProblem(int error);
