#include "instruments/uPictureStore.h"

#include <QFile>
#include <map>
#include <sys/stat.h>

namespace {

// The user-interface thread's alone: pictures are decoded there.
std::map<std::string, QImage>& Images()
{
    static std::map<std::string, QImage> images;
    return images;
}

} // namespace

std::string TPictureStore::Key(const std::string& path, const QFile& file)
{
    struct stat st {};
    if (::fstat(file.handle(), &st) != 0)
        return {};
    return path + '\n' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' + std::to_string(st.st_size) + ':' +
           std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec);
}

void TPictureStore::Prune()
{
    auto& images = Images();
    for (auto it = images.begin(); it != images.end();)
        it = it->second.isDetached() ? images.erase(it) : std::next(it);
}

QImage TPictureStore::Find(const std::string& key)
{
    Prune();
    if (key.empty())
        return {};
    const auto it = Images().find(key);
    return it == Images().end() ? QImage() : it->second;
}

int64_t TPictureStore::BytesInUse()
{
    Prune();
    int64_t bytes = 0;
    for (const auto& [key, image] : Images())
        bytes += image.sizeInBytes();
    return bytes;
}

bool TPictureStore::Fits(int64_t width, int64_t height) { return BytesInUse() + width * height * 4 <= BudgetBytes; }

void TPictureStore::Keep(const std::string& key, const QImage& image)
{
    if (!key.empty() && !image.isNull())
        Images()[key] = image;
}
