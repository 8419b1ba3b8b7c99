#include "painters/uImageFile.h"

#include <cerrno>
#include <unistd.h>

#include "core/uRecordFile.h"

bool OpenPictureFile(const std::string& path, QFile& file, int& error)
{
    const int fd = OpenRegularForReading(path, error);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = EIO;
        return false;
    }
    return true;
}
