// What the kinds cache of their look is bounded by what can be seen of them: an instrument of
// 9000 x 9000 on a small sheet holds pictures of the sheet's size, not of its own, and none at
// all before it is shown; what is seen is drawn as before.

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "base/uVisibleArea.h"
#include "instruments/uAnalogDisp.h"
#include "instruments/uBargraph.h"
#include "instruments/uChartPlot.h"
#include "instruments/uPictureStore.h"
#include "instruments/uQDAnalogDisp.h"
#include "instruments/uQDBarGraph.h"
#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "instruments/uQDPicture.h"
#include "instruments/uQDStringSend.h"
#include "instruments/uQDTimeChart.h"
#include "painters/uBarPainter.h"
#include "support/guifixture.h"

namespace {

class Caches : public GuiFixture {
public:
    // Paints what the current sheet shows, as the screen would.
    void PaintSheet() { (void)Book->Current->viewport()->grab(); }
    // What the sheet's viewport shows of w, in w's coordinates.
    QRect Seen(const QWidget* w) const
    {
        const QWidget* viewport = Book->Current->viewport();
        return viewport->rect().translated(-w->mapTo(viewport, QPoint(0, 0))) & w->rect();
    }

    std::string MakePicture(const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path.toStdString();
    }
    std::string MakePictureFile() { return MakePicture("picture.png", 600, 400); }

    QTemporaryDir Dir;
};

// A kind, the widget that paints its cache, and the pixels that cache holds.
struct TCacheCase {
    const char* Kind;
    std::function<TQDElement*(Caches&)> Make;
    std::function<QWidget*(TQDElement*)> Painter;
    std::function<QSize(TQDElement*)> Held;
};

template <class T> T* As(TQDElement* e) { return static_cast<T*>(e); }

const TCacheCase CacheCases[] = {
    {"analog display", [](Caches& c) -> TQDElement* { return TQDAnalogDisp::ElemCreate(c.Book->Current); },
     [](TQDElement* e) -> QWidget* { return As<TQDAnalogDisp>(e)->Gauge; },
     [](TQDElement* e) { return As<TQDAnalogDisp>(e)->Gauge->FaceCacheSize(); }},
    {"bar graph", [](Caches& c) -> TQDElement* { return TQDBargraph::ElemCreate(c.Book->Current); },
     [](TQDElement* e) -> QWidget* { return As<TQDBargraph>(e)->Bar; },
     [](TQDElement* e) { return As<TQDBargraph>(e)->Bar->Buffer().size(); }},
    {"numeric display", [](Caches& c) -> TQDElement* { return TQDNumericDisp::ElemCreate(c.Book->Current); },
     [](TQDElement* e) -> QWidget* { return e; },
     [](TQDElement* e) { return As<TQDNumericDisp>(e)->StaticCacheSize(); }},
    {"numeric output", [](Caches& c) -> TQDElement* { return TQDNumericOut::ElemCreate(c.Book->Current); },
     [](TQDElement* e) -> QWidget* { return e; },
     [](TQDElement* e) { return As<TQDNumericOut>(e)->StaticCacheSize(); }},
    {"time chart", [](Caches& c) -> TQDElement* { return TQDTimeChart::ElemCreate(c.Book->Current); },
     [](TQDElement* e) -> QWidget* { return As<TQDTimeChart>(e)->Plot; },
     [](TQDElement* e) { return As<TQDTimeChart>(e)->Plot->Image().size(); }},
    {"picture",
     [](Caches& c) -> TQDElement* {
         auto* p = TQDPicture::ElemCreate(c.Book->Current);
         p->SetViewMode(vmStretch);
         p->SetPicFile(1, c.MakePictureFile());
         return p;
     },
     [](TQDElement* e) -> QWidget* { return As<TQDPicture>(e)->PicturePanel; },
     [](TQDElement* e) { return As<TQDPicture>(e)->ScaledCacheSize(); }},
};

} // namespace

TEST_F(Caches, AHugeInstrumentCachesOnlyWhatTheSheetShowsAndNothingBeforeItShows)
{
    for (const TCacheCase& c : CacheCases) {
        SCOPED_TRACE(c.Kind);
        Book->Current->Surface->hide();
        TQDElement* e = c.Make(*this);
        e->SetLeft(40);
        e->SetTop(30);
        e->SetWidth(9000);
        e->SetHeight(9000);
        ASSERT_EQ(e->size(), QSize(9000, 9000));
        QWidget* painter = c.Painter(e);
        QApplication::processEvents();
        EXPECT_TRUE(c.Held(e).isEmpty()) << "cached before shown";

        Book->Current->Surface->show();
        PaintSheet();
        const QRect seen = Seen(painter);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_LT(seen.width(), 2000);
        EXPECT_LT(seen.height(), 2000);
        const QSize held = c.Held(e);
        EXPECT_FALSE(held.isEmpty()) << "nothing cached once shown";
        EXPECT_LE(held.width(), seen.width());
        EXPECT_LE(held.height(), seen.height());

        // Scrolled to the far corner: the cache follows what is seen, no larger.
        Book->Current->horizontalScrollBar()->setValue(Book->Current->horizontalScrollBar()->maximum());
        Book->Current->verticalScrollBar()->setValue(Book->Current->verticalScrollBar()->maximum());
        PaintSheet();
        EXPECT_LE(c.Held(e).width(), Seen(painter).width());
        EXPECT_LE(c.Held(e).height(), Seen(painter).height());
        Book->Current->horizontalScrollBar()->setValue(0);
        Book->Current->verticalScrollBar()->setValue(0);
        delete e;
    }
}

// The parts of a bar drawn on their own (what a scrolled sheet shows of a tall bar) hold
// exactly the pixels the whole bar has there, glow included.
TEST_F(Caches, APartOfABarIsDrawnAsTheWholeBarHasIt)
{
    const QSize full(60, 700);
    struct {
        bool Vertical;
        bool GlowLit, GlowDark;
        int StepClearance;
    } looks[] = {{true, true, false, 2}, {true, true, true, 4}, {false, true, true, 1}, {false, false, false, 0}};
    const QRect parts[] = {{0, 0, 60, 300}, {0, 250, 60, 200}, {3, 1, 20, 699}, {30, 400, 30, 300}, {1, 2, 1, 1}};
    for (const auto& l : looks) {
        TBarLook look;
        look.EffectA = l.GlowLit;
        look.EffectB = l.GlowDark;
        look.StepClearance = l.StepClearance;
        look.StepQty = 17;
        const QSize size = l.Vertical ? full : full.transposed();
        const int length = l.Vertical ? size.height() : size.width();
        const TBarSteps steps = TBarSteps::Make(5, length - 5, look.StepQty, look.StepClearance);
        QImage whole(size, QImage::Format_RGB32);
        DrawBar(whole, l.Vertical, steps, 7, look);
        for (QRect part : parts) {
            if (!l.Vertical)
                part = QRect(part.y(), part.x(), part.height(), part.width());
            SCOPED_TRACE(testing::Message() << "vertical " << l.Vertical << " glow " << l.GlowLit << l.GlowDark
                                            << " part " << part.x() << "," << part.y() << " " << part.width() << "x"
                                            << part.height());
            QImage image(part.size(), QImage::Format_RGB32);
            DrawBarPart(image, part.topLeft(), size, l.Vertical, steps, 7, look);
            EXPECT_EQ(image, whole.copy(part));
        }
    }
}

// What the sheet shows of a tall bar graph and analog display scrolled half-way is what the
// whole control draws there.
TEST_F(Caches, AScrolledInstrumentShowsWhatTheWholeDraws)
{
    Book->Current->Surface->show();
    auto* bar = TQDBargraph::ElemCreate(Book->Current);
    bar->SetLeft(20);
    bar->SetTop(20);
    bar->SetWidth(120);
    bar->SetHeight(2400);
    auto* gauge = TQDAnalogDisp::ElemCreate(Book->Current);
    gauge->SetLeft(200);
    gauge->SetTop(20);
    gauge->SetWidth(2600);
    gauge->SetHeight(2400);
    PaintSheet();
    Book->Current->verticalScrollBar()->setValue(1000);
    Book->Current->horizontalScrollBar()->setValue(50);
    PaintSheet();
    for (QWidget* w : std::initializer_list<QWidget*>{bar->Bar, gauge->Gauge}) {
        const QRect seen = Seen(w);
        ASSERT_FALSE(seen.isEmpty());
        ASSERT_LT(seen.height(), w->height());
        const QPoint at = w->mapTo(Book->Current->viewport(), seen.topLeft());
        const QImage shown = Book->Current->viewport()->grab(QRect(at, seen.size())).toImage();
        // The whole control drawn off the sheet, where nothing bounds it.
        const QImage whole = w->grab().toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  whole.copy(seen).convertToFormat(QImage::Format_RGB32));
    }
}

// The send glyph of a 9000 pixel tall button is the symbol at its own size, not a scaled
// image as tall as the instrument.
TEST_F(Caches, SendGlyphsStayAtTheSymbolsSize)
{
    Book->Current->Surface->show();
    auto* out = TQDNumericOut::ElemCreate(Book->Current);
    auto* send = TQDStringSend::ElemCreate(Book->Current);
    for (TQDElement* e : std::initializer_list<TQDElement*>{out, send}) {
        e->SetWidth(9000);
        e->SetHeight(9000);
    }
    for (QToolButton* button : {out->SendButton, send->SendButton}) {
        EXPECT_GT(button->height(), 8000);
        EXPECT_EQ(button->iconSize(), QSize(120, 120));
    }
    // A small button keeps its glyph to the button.
    out->SetHeight(30);
    EXPECT_LT(out->SendButton->iconSize().width(), 30);
    EXPECT_GT(out->SendButton->iconSize().width(), 0);
}

// Ten slots naming one file, shown one after the other at one size, hold one scaled copy.
TEST_F(Caches, SlotsOfOneFileShareOneScaledCopy)
{
    Book->Current->Surface->show();
    const std::string file = MakePicture("shared.png", 400, 300);
    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetViewMode(vmStretch);
    p->SetPicQty(TQDPicture::MaxPictures);
    for (int i = 1; i <= TQDPicture::MaxPictures; ++i)
        p->SetPicFile(i, file);
    p->SetWidth(700);
    p->SetHeight(500);
    for (int i = 1; i <= TQDPicture::MaxPictures; ++i) {
        p->SetValue(i);
        p->UpdateDisplay();
        PaintSheet();
        ASSERT_EQ(p->GetCurrentPicture(), i);
        EXPECT_FALSE(p->ScaledCacheSize().isEmpty());
    }
    EXPECT_EQ(TPictureStore::ScaledInUse(), 1);
    delete p;
    EXPECT_EQ(TPictureStore::ScaledInUse(), 0);
}
