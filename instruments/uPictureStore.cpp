/*
 * Shares decoded pictures and their scaled copies between all users in the process, relying on
 * Qt's implicit sharing to know what is still in use. A caller makes a key from the open file,
 * tries Find, and after decoding hands the image to Keep; scaled copies work the same way, keyed
 * by their source image. The maps do not keep anything alive for long: lookups and counts first
 * drop the entries that nobody else holds.
 */
#include "instruments/uPictureStore.h"

#include <QFile>
#include <atomic>
#include <map>
#include <tuple>
#include <sys/stat.h>

namespace {

// A scaled copy: the decoded image it comes from, the size that image is drawn at, the part.
using TScaledKey = std::tuple<qint64, int32_t, int32_t, int, int, int, int>;

// One store for the process: the budget is the memory the machine can spare for decoded
// pictures, whichever window or project shows them. The user-interface thread's alone:
// pictures are decoded there.
struct TShared {
    std::map<std::string, QImage> Images;
    std::map<TScaledKey, QPixmap> Copies;
    int64_t Budget = TPictureStore::DefaultBudget;
    // Counted wherever a picture is decoded.
    std::atomic<int64_t> Decodes{0};
};

TShared& Shared()
{
    static TShared shared;
    return shared;
}

std::map<std::string, QImage>& Images() { return Shared().Images; }
std::map<TScaledKey, QPixmap>& ScaledCopies() { return Shared().Copies; }

TScaledKey ScaledKey(const QImage& image, TPicSize drawn, const QRect& part)
{
    // cacheKey changes when the image's content is modified, so a copy scaled from the earlier
    // content is no longer found.
    return {image.cacheKey(), drawn.W, drawn.H, part.x(), part.y(), part.width(), part.height()};
}

void PruneScaled()
{
    auto& copies = ScaledCopies();
    // isDetached is true when the map holds the last reference, so erasing then frees the pixmap.
    // erase returns the next iterator, which keeps the loop valid.
    for (auto it = copies.begin(); it != copies.end();)
        it = it->second.isDetached() ? copies.erase(it) : std::next(it);
}

} // namespace

std::string TPictureStore::Key(const std::string& path, const QFile& file)
{
    struct stat st {};
    // Asks the open handle and not the path, so the key describes the file being read even if the
    // path has been replaced meanwhile. Size and modification time give a rewritten file a new
    // key.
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

// Counts four bytes per pixel: 1000 x 500 needs 2,000,000 bytes on top of what is in use. Exactly
// reaching the budget still fits.
bool TPictureStore::Fits(int64_t width, int64_t height) { return BytesInUse() + width * height * 4 <= Shared().Budget; }

int64_t TPictureStore::Budget() { return Shared().Budget; }

void TPictureStore::SetBudget(int64_t bytes) { Shared().Budget = bytes; }

int64_t TPictureStore::Decodes() { return Shared().Decodes; }

void TPictureStore::CountDecode() { ++Shared().Decodes; }

void TPictureStore::Keep(const std::string& key, const QImage& image)
{
    // The caller must hold on to its own copy of the image, or the next Prune drops the entry. An
    // empty key, as Key returns on failure, stores nothing.
    if (!key.empty() && !image.isNull())
        Images()[key] = image;
}

QPixmap TPictureStore::FindScaled(const QImage& image, TPicSize drawn, const QRect& part)
{
    PruneScaled();
    const auto it = ScaledCopies().find(ScaledKey(image, drawn, part));
    return it == ScaledCopies().end() ? QPixmap() : it->second;
}

void TPictureStore::KeepScaled(const QImage& image, TPicSize drawn, const QRect& part, const QPixmap& scaled)
{
    if (!image.isNull() && !scaled.isNull())
        ScaledCopies()[ScaledKey(image, drawn, part)] = scaled;
}

int TPictureStore::ScaledInUse()
{
    PruneScaled();
    return static_cast<int>(ScaledCopies().size());
}
