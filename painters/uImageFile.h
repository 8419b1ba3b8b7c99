#pragma once
// Picture files (the picture instrument's slots, a sheet's background) are opened for decoding
// the way record files are: never blocking, so a named pipe or a device named as picture
// cannot hold the window.

#include <QFile>
#include <string>

#include "core/uRecordFile.h"

// Opens path for reading when it is an existing regular file, and lets the toolkit decode
// pictures up to 9000 × 9000. False otherwise, with error the system's error number or
// NotARegularFile (core/uRecordFile.h) for a pipe, device or folder.
bool OpenPictureFile(const std::string& path, QFile& file, int& error);
