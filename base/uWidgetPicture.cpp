#include "base/uWidgetPicture.h"

#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace {

// The shown children of a widget, sorted by their left edge, so that a look for those that
// meet a rectangle reaches only those that can.
class TOverlapIndex {
public:
    TOverlapIndex(const QWidget* parent, const QWidget* leftOut)
    {
        for (const QObject* o : parent->children())
            if (auto* w = qobject_cast<const QWidget*>(o); w && w != leftOut && !w->isHidden()) {
                Rects.push_back(w->geometry());
                Widest = std::max(Widest, w->width());
            }
        std::sort(Rects.begin(), Rects.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    }
    // Whether more than one of them (the child at rect itself among them) meets rect.
    bool SharedBy(const QRect& rect) const
    {
        // One that starts further left than the widest one is wide cannot reach rect.
        auto it = std::lower_bound(Rects.begin(), Rects.end(), rect.left() - Widest,
                                   [](const QRect& r, int left) { return r.left() < left; });
        int hits = 0;
        for (; it != Rects.end() && it->left() <= rect.right(); ++it)
            hits += it->intersects(rect) ? 1 : 0;
        return hits > 1;
    }

private:
    std::vector<QRect> Rects;
    int Widest = 0;
};

} // namespace

std::vector<QPixmap> CutChildPictures(QWidget* parent, const std::vector<QWidget*>& children, QWidget* leftOut,
                                      bool& ownPaintOff)
{
    std::vector<QPixmap> pictures(children.size());
    const TOverlapIndex overlaps(parent, leftOut);
    std::vector<std::size_t> cut;
    QRect all;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const QWidget* c = children[i];
        const QRect g = c->geometry();
        if (c->parentWidget() != parent || c->isHidden() || g.isEmpty() || !parent->rect().contains(g) ||
            overlaps.SharedBy(g))
            continue;
        cut.push_back(i);
        all |= g;
    }
    const QSize screen = parent->screen() ? parent->screen()->size() : QSize(1920, 1080);
    if (cut.size() < 2 || static_cast<int64_t>(all.width()) * all.height() > 4 * static_cast<int64_t>(screen.width()) * screen.height())
        return pictures;

    const qreal ratio = parent->devicePixelRatioF();
    QImage drawn(all.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    // Hidden for the toolkit's drawing only: nothing else runs before it is shown again.
    const bool wasHidden = leftOut && leftOut->isHidden();
    ownPaintOff = true;
    if (leftOut)
        leftOut->setAttribute(Qt::WA_WState_Hidden, true);
    parent->render(&drawn, QPoint(), QRegion(all), QWidget::DrawChildren);
    if (leftOut)
        leftOut->setAttribute(Qt::WA_WState_Hidden, wasHidden);
    ownPaintOff = false;

    for (std::size_t i : cut) {
        const QRect g = children[i]->geometry().translated(-all.topLeft());
        QImage part = drawn.copy(QRect(g.topLeft() * ratio, g.size() * ratio));
        part.setDevicePixelRatio(ratio);
        pictures[i] = QPixmap::fromImage(std::move(part));
    }
    return pictures;
}
