#pragma once
// Decoded pictures shared by file: pictures whose slots name the same file (unchanged since:
// same size and modification time) hold one decoded image between them, and all pictures of a
// project together stay within one memory budget.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <string>

#include "core/uOptics.h"

class QFile;

class TPictureStore {
public:
    static constexpr int64_t DefaultBudget = 512LL * 1024 * 1024;
    // Bytes the decoded pictures may take together (DefaultBudget; tests lower it).
    static int64_t Budget();
    static void SetBudget(int64_t bytes);
    // Files and built-in images decoded by all pictures so far.
    static int64_t Decodes();
    static void CountDecode();

    // Names the file's current contents: its path, size and modification time.
    static std::string Key(const std::string& path, const QFile& file);
    // The image decoded from the same contents while some picture still shows it, else null.
    static QImage Find(const std::string& key);
    // Whether a picture of width x height fits beside the decoded pictures in use.
    static bool Fits(int64_t width, int64_t height);
    static void Keep(const std::string& key, const QImage& image);
    // Bytes of the decoded pictures in use.
    static int64_t BytesInUse();

    // Scaled copies are shared the same way: pictures that show one decoded image at one drawn
    // size hold one copy of each part of it they scale (ten slots naming one file, several
    // pictures of one file at one place and size). Null when nobody holds that copy.
    static QPixmap FindScaled(const QImage& image, TPicSize drawn, const QRect& part);
    static void KeepScaled(const QImage& image, TPicSize drawn, const QRect& part, const QPixmap& scaled);
    // Scaled copies in use.
    static int ScaledInUse();

private:
    // Forgets the images nobody shows any more.
    static void Prune();
};
