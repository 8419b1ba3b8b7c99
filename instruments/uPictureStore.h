#pragma once
// Decoded pictures shared by file: pictures whose slots name the same file (unchanged since:
// same size and modification time) hold one decoded image between them, and all pictures of a
// project together stay within one memory budget.

#include <QImage>
#include <cstdint>
#include <string>

class QFile;

class TPictureStore {
public:
    // 512 MB; tests lower it.
    static inline int64_t BudgetBytes = 512LL * 1024 * 1024;

    // Names the file's current contents: its path, size and modification time.
    static std::string Key(const std::string& path, const QFile& file);
    // The image decoded from the same contents while some picture still shows it, else null.
    static QImage Find(const std::string& key);
    // Whether a picture of width x height fits beside the decoded pictures in use.
    static bool Fits(int64_t width, int64_t height);
    static void Keep(const std::string& key, const QImage& image);
    // Bytes of the decoded pictures in use.
    static int64_t BytesInUse();

private:
    // Forgets the images nobody shows any more.
    static void Prune();
};
