/*
 * Implements what the instrument kinds share: membership in a sheet, layout, setting writers,
 * deletion, sending and drawing helpers. A size change runs through Layout to the kind's
 * PanelResize, and the writers for name, source, geometry and frame end in Refit so that the sheet
 * follows. Settings written with an effect go through Changed, which picks the matching virtual
 * method. Output passes through SendFrameFor, which shows its outcome as a marker. While the
 * terminal is connected, an instrument must be deleted through DeleteInstrument, or its destructor
 * aborts the process.
 */
#include "instruments/uQDControls.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QPaintEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <cmath>
#include <random>
#include <vector>

#include "base/uVisibleArea.h"
#include "core/uTerminal.h"
#include "instruments/uDeleteRule.h"
#include "instruments/uSendAnim.h"
#include "project/uProject.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"

// Resources of a static library are registered by hand.
static void InitImageResources() { Q_INIT_RESOURCE(images); }

static uint32_t NextCopyIdent()
{
    // Unique among all instruments of the process (the clipboard names one by it).
    static uint32_t next = std::random_device{}();
    // Zero is skipped on wraparound: 0xFFFFFFFF is followed by 1. The counter has no lock and
    // relies on widgets being created on the user-interface thread.
    if (++next == 0)
        ++next;
    return next;
}

TQDElement::TQDElement(QWidget* owner, int ioType)
    : QWidget(owner), TElementBase(ioType), CopyIdent(NextCopyIdent())
{
    // A null owner, a plain widget or an instrument without a sheet leaves Sheet null until the
    // element is placed. Join runs here before Frame exists and before the derived class is built,
    // so it must not touch Frame or count on the kind's overrides.
    if (auto* ownerElement = dynamic_cast<TQDElement*>(owner); ownerElement && ownerElement->Sheet)
        JoinSheet(ownerElement->Sheet);
    setAutoFillBackground(false);
    setGeometry(0, 0, 0, 0);
    Frame = new TShape(this);
    Frame->SetBrushColor(DefaultBackColor);
    Frame->SetPenColor(FrameColor);
    // At size 0 by 0 the used width is 0; the first Layout with a real size sets the proper pen.
    Frame->SetPenWidth(UsedFrameWidth());
    Frame->setGeometry(rect());
    SourceEmpty = false;
}

bool TQDElement::EditModeOn() const { return Sheet && Sheet->InEditMode(); }

std::string TQDElement::ProjectFolder() const
{
    const TProject* project = Sheet ? Sheet->Project() : nullptr;
    return project ? project->FileDir() : std::string();
}

void TQDElement::JoinSheet(IInstrumentHost* sheet)
{
    Sheet = sheet;
    sheet->Join(this);
}

TQDElement* PlaceOn(IInstrumentHost* host, TQDElement* element)
{
    if (host)
        host->Place(element);
    return element;
}

const std::string& TQDElement::SectionName() const
{
    static const std::string none;
    return none;
}

// The copy starts with its kind's defaults and then takes this instrument's settings; a section
// that yields no instrument gives null.
TQDElement* TQDElement::Duplicate()
{
    // The section's factory puts the copy on the visible sheet of the book it was declared for.
    if (!FileSection || !FileSection->Factory)
        return nullptr;
    auto* copy = static_cast<TQDElement*>(FileSection->Resolve(FileSection->Factory()));
    return copy ? CopySettingsTo(copy) : nullptr;
}

// Refit runs after each effect, efNone included. For efRevalue the value is stored again and drawn
// at once, without waiting for the refresh tick.
void TQDElement::Changed(TEffect effect)
{
    switch (effect) {
    case efNone:
        break;
    case efRedraw:
        UpdateDisplay();
        break;
    case efRevalue:
        SetValue(Value());
        UpdateDisplay();
        break;
    case efRelabel:
        NameChanged();
        break;
    case efRelayout:
        PanelResize();
        break;
    case efRelook:
        LookChanged();
        break;
    }
    Refit();
}

TQDElement* TQDElement::CopySettingsTo(TQDElement* copy)
{
    if (FileSection)
        FileSection->ValueCopy(copy, static_cast<TQDElement*>(this));
    // Comes after the value copy, which brings the original's position along.
    copy->SetLeft(0);
    copy->SetTop(0);
    return copy;
}

namespace {
// Set while DeleteInstrument holds the terminal lock: a mark of the thread that holds it.
thread_local bool DeletingUnderLock = false;
} // namespace

void DeleteInstrument(TQDElement* element)
{
    TTerminal* terminal = element->Terminal();
    // The flag test covers a nested call, such as an instrument's destructor deleting another one:
    // std::mutex is not recursive, so the same thread must not lock it again.
    if (!terminal || !terminal->Connected() || DeletingUnderLock) {
        delete element;
        return;
    }
    // The terminal was fetched beforehand because element no longer exists when the guard unlocks.
    std::lock_guard<std::mutex> guard(terminal->Lock);
    DeletingUnderLock = true;
    delete element;
    DeletingUnderLock = false;
}

// Parts that are child widgets are destroyed later, in QWidget's destructor, but still within the
// same delete, so the mark set by DeleteInstrument covers them too.
TQDElement::~TQDElement()
{
    if (Terminal() && Terminal()->Connected() && !DeletingUnderLock) {
        std::fputs("Quendar: an instrument was deleted while connected, outside DeleteInstrument\n", stderr);
        std::abort();
    }
    if (Sheet)
        Sheet->Leave(this);
}

void TQDElement::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

// A visible widget gets its resize event inside resize() and is laid out there, so the pending
// test keeps Layout from running twice.
void TQDElement::Resize(int w, int h)
{
    resize(w, h);
    // A hidden instrument (on a sheet not shown, or while loading) gets its resize event only
    // when shown; its children are laid out now so that they are right at any time.
    if (testAttribute(Qt::WA_PendingResizeEvent))
        Layout();
}

// The pen width is set again because the used frame width depends on the size. Frame and pen come
// first, then the kind places its own children.
void TQDElement::Layout()
{
    Frame->setGeometry(rect());
    Frame->SetPenWidth(UsedFrameWidth());
    PanelResize();
}

void TQDElement::Refit()
{
    if (Sheet)
        Sheet->ElementRefit(this);
}

void TQDElement::ResetValue()
{
    SetValue(InitValue);
    UpdateDisplay();
}

void TQDElement::ShowCompileState()
{
    if (IsSubElement)
        return;
    Frame->SetPenColor(CompiledOk ? CompiledColor : SourceEmpty ? EmptyColor : FailedColor);
}

void TQDElement::HideCompileState()
{
    if (IsSubElement)
        return;
    Frame->SetPenColor(FrameColor);
}

uint32_t TQDElement::GetBackColor() const { return Frame->BrushColor(); }

void TQDElement::SetBackColor(uint32_t color)
{
    Frame->SetBrushColor(color);
    Refit();
}

// The new initial value also becomes the current one. Unlike ResetValue, this does not draw it at
// once.
void TQDElement::SetInitValue(double value)
{
    InitValue = value;
    SetValue(value);
}

void TQDElement::SetDenom(const std::string& name)
{
    Denom = name.substr(0, MaxDenom);
    NameChanged();
    Refit();
}

void TQDElement::SetSource(const std::string& source)
{
    Source = source.substr(0, MaxSource);
    SourceChanged();
    Refit();
}

void TQDElement::SetLeft(int32_t v)
{
    if (v > MaxPosition)
        return;
    move(v, y());
    Refit();
}

void TQDElement::SetTop(int32_t v)
{
    if (v > MaxPosition)
        return;
    move(x(), v);
    Refit();
}

// Too large a value is dropped and the old width stays, while a negative one counts as 0: 9001
// changes nothing, -5 gives width 0.
void TQDElement::SetWidth(int32_t v)
{
    if (v > MaxPosition)
        return;
    Resize(std::max(0, v), height());
    Refit();
}

void TQDElement::SetHeight(int32_t v)
{
    if (v > MaxPosition)
        return;
    Resize(width(), std::max(0, v));
    Refit();
}

void TQDElement::SetFrameColor(uint32_t color)
{
    FrameColor = color;
    Frame->SetPenColor(color);
    Refit();
}

// The size stays the same, so no resize event would lay out the children; PanelResize is called
// directly.
void TQDElement::SetFrameWidth(int32_t width)
{
    FrameWidth = width;
    Frame->SetPenWidth(UsedFrameWidth());
    PanelResize();
    Refit();
}

int32_t TQDElement::UsedFrameWidth() const
{
    // Sizes are at most 9000, so half the smaller side always fits.
    const int32_t limit = std::max(0, std::min(width(), height())) / 2;
    // A stored width of 6 on a 10 by 8 instrument is used as 4. The limit is never negative, which
    // std::clamp needs, as its lower bound must not exceed the upper.
    return std::clamp(FrameWidth, 0, limit);
}

void TQDElement::ShowSendMarker(int outcome) { TAnim::Create(this, outcome, 6, width()); }

// The connection is tested first, so an output that did not compile shows the not-sent marker
// while offline and the unusable one only when connected. The sent flag starts as false, so a
// command that no interface takes counts as not sent.
int TQDElement::SendFrameFor(const TQDElement& output, const std::string& frame)
{
    int outcome = soNotSent;
    TTerminal* terminal = output.Terminal();
    if (!terminal || !terminal->Connected())
        outcome = soNotSent;
    else if (!output.CompiledOk)
        outcome = soUnusable;
    else {
        bool sent = false;
        terminal->SendCommand(output.OutChannel, frame, sent);
        outcome = sent ? soSent : soNotSent;
    }
    ShowSendMarker(outcome);
    return outcome;
}

void TQDElement::ApplyFont(QWidget* child, const TFont& font)
{
    child->setFont(ToQFont(font));
    QPalette pal = child->palette();
    const QColor c = ToQColor(font.Color);
    // Labels draw with WindowText and edit fields with Text, so setting both serves either kind of
    // child.
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    child->setPalette(pal);
}

// ---- shared drawing routines ----

int TextWidthOf(const QString& text, const QFont& font) { return QFontMetrics(font).horizontalAdvance(text); }

// Measured on a fixed text and not on the one shown, so rows in the same font come out equally
// high.
int TextHeightOf(const QFont& font) { return QFontMetrics(font).boundingRect(QStringLiteral("Qg")).height(); }

namespace {

// One line of n pixels resampled to m by area: every output pixel sums the source pixels it
// covers, each weighted by the covered length over the step.
void ScaleLine(const QRgb* in, int n, int inStride, QRgb* out, int m, int outStride)
{
    // Black first, so that the output is defined even when there is no source pixel.
    for (int i = 0; i < m; ++i)
        out[i * outStride] = qRgb(0, 0, 0);
    if (n <= 0 || m <= 0)
        return;
    // Source pixels per output pixel. From 3 to 2 pixels the step is 1.5: the first output takes
    // pixel 0 and half of pixel 1, the second the other half and pixel 2. When enlarging, the step
    // is below 1 and one source pixel fills several outputs.
    const double step = static_cast<double>(n) / m;
    double sum[3] = {0, 0, 0};
    int o = 0;
    double room = step; // what the current output pixel still takes
    auto finish = [&] {
        if (o < m) {
            // The weights of one output pixel add up to 1, so the sum stays within 0 to 255 but
            // for tiny floating-point errors, which rounding removes before the mask is applied.
            auto channel = [](double v) { return static_cast<int>(static_cast<long long>(std::nearbyint(v)) & 0xFF); };
            out[o * outStride] = qRgb(channel(sum[0]), channel(sum[1]), channel(sum[2]));
        }
        ++o;
        sum[0] = sum[1] = sum[2] = 0;
        room = step;
    };
    for (int i = 0; i < n && o < m; ++i) {
        const QRgb px = in[i * inStride];
        const double c[3] = {static_cast<double>(qRed(px)), static_cast<double>(qGreen(px)),
                             static_cast<double>(qBlue(px))};
        double left = 1.0; // what is left of this source pixel
        while (left > 0.0 && o < m) {
            const double take = std::min(left, room);
            for (int k = 0; k < 3; ++k)
                sum[k] += c[k] * take / step;
            left -= take;
            room -= take;
            // Repeated subtraction may leave a tiny rest instead of 0; without the tolerance an
            // output pixel that is already full would stay open and take from the next source
            // pixel.
            if (room < 0.000001)
                finish();
            if (left < 0.000001)
                break;
        }
    }
    // Rounding may leave the last output pixel just short of full when the source ends. Room below
    // step means it has taken something, so it is written.
    if (o < m && room < step)
        finish();
}

} // namespace

void ScaleImage(const QImage& source, QImage& destination)
{
    if (source.isNull() || destination.isNull())
        return;
    // Halves round to even, as the rounding below expects.
    const int oldRounding = std::fegetround();
    // The rounding mode belongs to the whole thread, so the old one is put back once both passes
    // are done.
    std::fesetround(FE_TONEAREST);
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    const int dw = destination.width(), dh = destination.height();
    // The intermediate image has the new width but still the old height; the second pass then
    // works on its columns.
    QImage mid(dw, sh, QImage::Format_RGB32);
    for (int y = 0; y < sh; ++y)
        ScaleLine(reinterpret_cast<const QRgb*>(src.constScanLine(y)), sw, 1,
                  reinterpret_cast<QRgb*>(mid.scanLine(y)), dw, 1);
    QImage out(dw, dh, QImage::Format_RGB32);
    // Strides count pixels, not bytes, because ScaleLine steps through QRgb values; RGB32 uses 4
    // bytes for each. A column starts at offset x and moves one stride per row.
    const int midStride = mid.bytesPerLine() / 4;
    const int outStride = out.bytesPerLine() / 4;
    for (int x = 0; x < dw; ++x)
        ScaleLine(reinterpret_cast<const QRgb*>(mid.constBits()) + x, sh, midStride,
                  reinterpret_cast<QRgb*>(out.bits()) + x, dh, outStride);
    std::fesetround(oldRounding);
    // The size stays, but the format becomes RGB32 whatever it was before.
    destination = out;
}

QImage BuiltinImage(const QString& name)
{
    // The static makes the registration run once, on the first call, before an image is looked up.
    // A name without a resource gives a null image, which MakeGlyph turns into an empty pixmap.
    static const bool registered = (InitImageResources(), true);
    Q_UNUSED(registered);
    return QImage(QStringLiteral(":/") + name);
}

QPixmap MakeGlyph(const QImage& symbol, int side)
{
    if (side <= 0 || symbol.isNull())
        return {};
    QImage scaled(side, side, QImage::Format_RGB32);
    scaled.fill(Qt::black);
    ScaleImage(symbol, scaled);
    QPixmap glyph = QPixmap::fromImage(scaled);
    // The mask is taken after scaling and matches the exact colour: plain background becomes
    // transparent, while edge pixels blended with the symbol stay opaque.
    glyph.setMask(QBitmap::fromImage(scaled.createMaskFromColor(qRgb(0xDD, 0xDD, 0xDD), Qt::MaskInColor)));
    return glyph;
}

// For a 24 by 20 symbol, room 40 gives 24 and room 10 gives 10. Negative room or a null symbol
// gives 0, for which MakeGlyph returns an empty pixmap.
int GlyphSideFor(int room, const QImage& symbol)
{
    return std::clamp(room, 0, std::max(symbol.width(), symbol.height()));
}

TSendButton::TSendButton(QWidget* parent) : QToolButton(parent) { setFocusPolicy(Qt::NoFocus); }

void TSendButton::paintEvent(QPaintEvent* event)
{
    // A button that fits the screen leaves part empty and is painted the ordinary way, as is one
    // whose part covers it entirely.
    const QRect part = LargerThanScreen(this) ? CacheArea(this, event->rect()) : QRect();
    if (part.isEmpty() || part == rect()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Where the button goes on beyond the part, the panel does too, so no edge is drawn there.
    constexpr int beyond = 8;
    // A part starting at x = 100 gets a panel starting at 92, so the panel's left edge falls
    // outside the clip. Where the part touches the button's real border nothing is added, and the
    // edge shows.
    option.rect = part.adjusted(part.left() > 0 ? -beyond : 0, part.top() > 0 ? -beyond : 0,
                                part.right() < width() - 1 ? beyond : 0, part.bottom() < height() - 1 ? beyond : 0);
    // The glyph is taken out of the option because the style would centre it in the reduced
    // rectangle; it is drawn below, centred in the full rect(), and the clip cuts off what lies
    // outside the part.
    const QIcon glyph = option.icon;
    option.icon = QIcon();
    option.text.clear();
    p.setClipRect(part);
    p.drawComplexControl(QStyle::CC_ToolButton, option);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    style()->drawItemPixmap(&p, rect(), Qt::AlignCenter, glyph.pixmap(iconSize(), devicePixelRatioF(), mode));
}
