#include "painters/uImageFile.h"

#include <QImageReader>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

#include "core/uRecordFile.h"

namespace {

// The toolkit refuses to decode an image above 128 MB (about 5600 × 5600 pixels); pictures and
// sheet backgrounds may be 9000 × 9000 at four bytes a pixel. Set once, before the first decode.
void AllowLargestPictures()
{
    static const bool set = [] {
        constexpr int64_t largest = 9000LL * 9000 * 4;
        QImageReader::setAllocationLimit(static_cast<int>(largest / (1024 * 1024) + 1));
        return true;
    }();
    (void)set;
}

} // namespace

bool OpenPictureFile(const std::string& path, QFile& file, int& error)
{
    AllowLargestPictures();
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
