/*
 * Paints the lit and unlit steps of a bar as two runs, each with an optional glow mixed from the
 * run's colour and what the canvas already holds. DrawBar is the whole-bar case of DrawBarPart,
 * which draws through TBarCanvas in whole-bar coordinates, so the step code need not deal with the
 * part's origin. Order matters: the background comes first, then the runs from the left or top,
 * since later glows blend over earlier pixels.
 */
#include "painters/uBarPainter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "painters/uToolkitBridge.h"

namespace {

// The bar seen along (a) and across (c), of which image holds the part from origin on; reads
// outside the bar give the back colour, writes outside the image are dropped. The glow reads
// only the three columns across just before the steps: while the image holds part of the bar
// they are kept beside it over the whole length, so a part is drawn exactly as the whole has
// it there.
class TBarCanvas {
public:
    TBarCanvas(QImage& image, QPoint origin, QSize full, bool vertical, uint32_t back, int readFrom)
        : Image(image), Origin(origin), Full(full), Vertical(vertical), Back(back), ReadFrom(readFrom),
          Whole(origin.isNull() && image.size() == full)
    {
        if (!Whole)
            for (std::vector<uint32_t>& column : Read)
                column.assign(static_cast<std::size_t>(Vertical ? full.height() : full.width()), back);
    }

    uint32_t Get(int a, int c) const
    {
        const int x = Vertical ? c : a, y = Vertical ? a : c;
        if (x < 0 || y < 0 || x >= Full.width() || y >= Full.height())
            return Back;
        if (!Whole && c >= ReadFrom && c < ReadFrom + ReadColumns)
            return Read[c - ReadFrom][a];
        const int ix = x - Origin.x(), iy = y - Origin.y();
        if (ix < 0 || iy < 0 || ix >= Image.width() || iy >= Image.height())
            return Back;
        const QRgb px = reinterpret_cast<const QRgb*>(Image.constScanLine(iy))[ix];
        return static_cast<uint32_t>(qRed(px)) | (static_cast<uint32_t>(qGreen(px)) << 8) |
               (static_cast<uint32_t>(qBlue(px)) << 16);
    }
    // The block a0 … a1 − 1 along by c0 … c1 − 1 across.
    void Fill(int a0, int a1, int c0, int c1, uint32_t bgr)
    {
        a0 = std::max(a0, 0);
        c0 = std::max(c0, 0);
        a1 = std::min(a1, Vertical ? Full.height() : Full.width());
        c1 = std::min(c1, Vertical ? Full.width() : Full.height());
        if (a0 >= a1 || c0 >= c1)
            return;
        // The kept columns are written before clipping to the image, so a step outside the part
        // still leaves the colours that a glow inside it may read later.
        if (!Whole)
            for (int c = std::max(c0, ReadFrom); c < std::min(c1, ReadFrom + ReadColumns); ++c)
                std::fill(Read[c - ReadFrom].begin() + a0, Read[c - ReadFrom].begin() + a1, bgr);
        int x0 = (Vertical ? c0 : a0) - Origin.x(), x1 = (Vertical ? c1 : a1) - Origin.x();
        int y0 = (Vertical ? a0 : c0) - Origin.y(), y1 = (Vertical ? a1 : c1) - Origin.y();
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, Image.width());
        y1 = std::min(y1, Image.height());
        // Stored colours have red in the low byte, QRgb has blue there: 0x0080FF becomes red 255,
        // green 128, blue 0.
        const QRgb px = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        for (int y = y0; y < y1; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(Image.scanLine(y)) + x0, std::max(0, x1 - x0), px);
    }
    void Pixel(int a, int c, uint32_t bgr) { Fill(a, a + 1, c, c + 1, bgr); }

private:
    static constexpr int ReadColumns = 3;
    QImage& Image;
    QPoint Origin;
    QSize Full;
    bool Vertical;
    uint32_t Back;
    int ReadFrom;
    bool Whole;
    std::array<std::vector<uint32_t>, ReadColumns> Read;
};

struct TRun {
    int32_t Count;
    uint32_t Color;
    bool Glow;
};

} // namespace

void DrawBar(QImage& image, bool vertical, const TBarSteps& steps, int32_t lit, const TBarLook& look)
{
    DrawBarPart(image, QPoint(0, 0), image.size(), vertical, steps, lit, look);
}

void DrawBarPart(QImage& image, QPoint origin, QSize full, bool vertical, const TBarSteps& steps, int32_t lit,
                 const TBarLook& look)
{
    if (image.isNull() || full.isEmpty())
        return;
    // The canvas casts scan lines to QRgb, which needs 32-bit pixels; the caller's image is
    // replaced by the converted one.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int across = vertical ? full.width() : full.height();
    const int clearance = TBarLook::Used(vertical ? look.ClearanceX : look.ClearanceY, across);
    const int c1 = clearance, c2 = across - clearance;
    // The glow reads columns c1 − 2, c1 − 1 and c1, hence where the kept columns start.
    TBarCanvas cv(image, origin, full, vertical, look.BackColor, c1 - 2);
    cv.Fill(0, vertical ? full.height() : full.width(), 0, across, look.BackColor);
    lit = std::clamp(lit, 0, steps.Qty);
    const bool gap = steps.Clearance > 0, wideGap = steps.Clearance > 2;
    const TRun lightRun{lit, look.LightColor, look.EffectA};
    const TRun darkRun{steps.Qty - lit, look.DarkColor, look.EffectB};
    // Lit steps always start at the left or bottom end.
    const TRun runs[2] = {vertical ? darkRun : lightRun, vertical ? lightRun : darkRun};
    // k runs on across both runs: with 10 steps and 3 lit, a vertical bar draws steps 0 … 6 dark,
    // then 7 … 9 light.
    int32_t k = 0;
    for (const TRun& run : runs) {
        const uint32_t c = run.Color;
        auto blend = [&](uint32_t under, double t) { return BlendColor(c, under, t); };
        if (run.Count > 0 && run.Glow) {
            const int y = steps.StepBegin(k);
            // One pixel read at c1 stands for the whole row, as fills from c1 to c2 give it a
            // single colour. If the run begins at 0, row −1 reads as back colour and the write is
            // dropped.
            cv.Fill(y - 1, y, c1, c2, blend(cv.Get(y - 1, c1), 0.5));
            cv.Fill(y - 2, y - 1, c1, c2, blend(cv.Get(y - 2, c1), 0.2));
            const uint32_t corner = blend(cv.Get(y - 1, c1 - 1), 0.2);
            cv.Pixel(y - 1, c1 - 1, corner);
            cv.Pixel(y - 1, c2, corner);
        }
        int y2 = steps.StepBegin(k);
        for (int32_t i = 0; i < run.Count; ++i, ++k) {
            const int y1 = steps.StepBegin(k);
            y2 = y1 + steps.StepLength(k);
            cv.Fill(y1, y2, c1, c2, c);
            if (!run.Glow)
                continue;
            // Column c1 − 1 is read for both sides: c2 is its mirror image across the bar and gets
            // the same writes, so it holds the same colour.
            const uint32_t side = blend(cv.Get(y1, c1 - 1), 0.5);
            cv.Fill(y1, y2, c1 - 1, c1, side);
            cv.Fill(y1, y2, c2, c2 + 1, side);
            const uint32_t outer = blend(cv.Get(y1, c1 - 2), 0.2);
            cv.Fill(y1, y2, c1 - 2, c1 - 1, outer);
            cv.Fill(y1, y2, c2 + 1, c2 + 2, outer);
            // Without a gap this glow would paint over the neighbouring step. The row before a
            // run's first step was already mixed once above, so the second half blend leaves it 75
            // % run colour.
            if (gap) {
                cv.Fill(y1 - 1, y1, c1, c2, blend(cv.Get(y1 - 1, c1), 0.5));
                cv.Fill(y2, y2 + 1, c1, c2, blend(cv.Get(y2, c1), 0.5));
                const uint32_t above = blend(cv.Get(y1 - 1, c1 - 1), 0.2);
                cv.Pixel(y1 - 1, c1 - 1, above);
                cv.Pixel(y1 - 1, c2, above);
                const uint32_t below = blend(cv.Get(y2, c1 - 1), 0.2);
                cv.Pixel(y2, c1 - 1, below);
                cv.Pixel(y2, c2, below);
            }
            // With a gap of 2, the row two away is the one next to the neighbouring step, which
            // gets the half blend; from 3 on there is room for a fainter row.
            if (wideGap) {
                cv.Fill(y1 - 2, y1 - 1, c1, c2, blend(cv.Get(y1 - 2, c1), 0.2));
                cv.Fill(y2 + 1, y2 + 2, c1, c2, blend(cv.Get(y2 + 1, c1), 0.2));
            }
        }
        if (run.Count > 0 && run.Glow) {
            // The end glow mixes with the back colour instead of the pixels read, so it replaces
            // what the last step left there rather than adding to it.
            cv.Fill(y2, y2 + 1, c1, c2, BlendColor(c, look.BackColor, 0.5));
            const uint32_t faint = BlendColor(c, look.BackColor, 0.2);
            cv.Fill(y2 + 1, y2 + 2, c1, c2, faint);
            cv.Pixel(y2, c1 - 1, faint);
            cv.Pixel(y2, c2, faint);
        }
    }
}
