#pragma once
// The toolkit refuses to decode an image above 128 MB (about 5600 × 5600 pixels); pictures and
// sheet backgrounds may be 9000 × 9000 at four bytes a pixel. Whoever decodes them sets this.

#include <QImageReader>
#include <cstdint>

inline void AllowLargestPictures()
{
    constexpr int64_t largest = 9000LL * 9000 * 4;
    QImageReader::setAllocationLimit(static_cast<int>(largest / (1024 * 1024) + 1));
}
