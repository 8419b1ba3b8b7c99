/*
 * Paints the ribbon's two kinds of button by hand and turns a left press and release into clicked.
 * The source picture, its transparent colour and the target size go through RebuildPicture into a
 * finished pixmap, so painting only copies it. One kind derives its colours from a hover and a
 * pressed flag; the other overwrites its background colour and keeps the replaced value to put
 * back.
 */
#include "sheets/uRibbonButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "painters/uToolkitBridge.h"

const TRibbonButton::TColors TRibbonButton::Normal{0xEEEEEE, 0xE2E2E2, 0xB4B4B4};
// Stored as $00BBGGRR, so 0xFEF1E0 has red E0, green F1 and blue FE, a pale blue.
const TRibbonButton::TColors TRibbonButton::HoverColors{0xFEF1E0, 0xFEEFDA, 0xD0A886};
const TRibbonButton::TColors TRibbonButton::PressedColors{0xFDE2BD, 0xFDDCB0, 0xD0A886};

QPixmap TransparentPixmap(const QImage& picture, uint32_t alpha, QSize size)
{
    // An icon button 2 pixels wide asks for a width of 0; the null pixmap returned here is skipped
    // when painting.
    if (picture.isNull() || size.isEmpty())
        return {};
    // The loop below reads each pixel as one 32-bit QRgb and clears its alpha, which this format
    // guarantees is possible.
    QImage img = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    // Dropping the alpha byte on both sides compares colour alone. A key of 0x0000FF is red and
    // becomes 0xFF0000 in QRgb order.
    const QRgb key = ToQColor(alpha).rgb() & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(img);
}

TPictureButton::TPictureButton(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

void TPictureButton::SetCaption(const QString& caption)
{
    if (CaptionText == caption)
        return;
    CaptionText = caption;
    update();
}

void TPictureButton::SetPicture(const QImage& picture)
{
    Picture = picture;
    RebuildPicture();
    update();
}

void TPictureButton::SetAlpha(uint32_t alpha)
{
    if (Alpha == alpha)
        return;
    Alpha = alpha;
    RebuildPicture();
    update();
}

void TPictureButton::RebuildPicture()
{
    // PictureSize is pure virtual in this class, so this must not be called from its constructor.
    PictureBitmap = TransparentPixmap(Picture, Alpha, PictureSize());
}

void TPictureButton::resizeEvent(QResizeEvent*)
{
    // Needed where PictureSize follows the widget: an icon button resized to 24 x 24 needs a
    // picture of 22 x 22.
    RebuildPicture();
    update();
}

TRibbonButton::TRibbonButton(QWidget* parent) : TPictureButton(parent)
{
    resize(100, 50);
}

void TRibbonButton::SetTextLeft(int x)
{
    TextLeft = x;
    update();
}

void TRibbonButton::SetPicLeft(int x)
{
    PicLeft = x;
    update();
}

void TRibbonButton::SetPicTop(int y)
{
    PicTop = y;
    update();
}

void TRibbonButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int h = height(), w = width();
    // Vertical gradient, each line a rounded linear blend of the top and bottom colours.
    const QColor top = ToQColor(Colors.Top), bottom = ToQColor(Colors.Bottom);
    for (int y = 0; y < h; ++y) {
        const double t = h > 1 ? static_cast<double>(y) / (h - 1) : 0.0;
        auto blend = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
        p.setPen(QColor(blend(top.red(), bottom.red()), blend(top.green(), bottom.green()), blend(top.blue(), bottom.blue())));
        p.drawLine(0, y, w - 1, y);
    }
    // Border with the corner pixels left out, so the corners look cut off.
    p.setPen(ToQColor(Colors.Border));
    p.drawLine(1, 0, w - 2, 0);
    p.drawLine(1, h - 1, w - 2, h - 1);
    p.drawLine(0, 1, 0, h - 2);
    p.drawLine(w - 1, 1, w - 1, h - 2);
    if (!PictureBitmap.isNull())
        p.drawPixmap(PicLeft, PicTop, PictureBitmap);
    p.setPen(palette().color(QPalette::WindowText));
    const int th = fontMetrics().height();
    p.drawText(QRect(TextLeft, (h - th) / 2, w - TextLeft, th), Qt::AlignLeft | Qt::AlignVCenter, CaptionText);
}

void TRibbonButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    IsPressed = true;
    Colors = PressedColors;
    update();
}

void TRibbonButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !IsPressed)
        return;
    // The state is settled before clicked goes out, so a slot that asks Pressed() already gets
    // false.
    IsPressed = false;
    Colors = IsHover ? HoverColors : Normal;
    update();
    // Qt keeps sending the mouse to the pressed widget, so a release can land outside it; that
    // cancels the click.
    if (rect().contains(e->position().toPoint()))
        emit clicked();
}

void TRibbonButton::enterEvent(QEnterEvent*)
{
    IsHover = true;
    Colors = IsPressed ? PressedColors : HoverColors;
    update();
}

void TRibbonButton::leaveEvent(QEvent*)
{
    IsHover = false;
    Colors = Normal;
    update();
}

TIconButton::TIconButton(QWidget* parent) : TPictureButton(parent) {}

void TIconButton::SetBackColor(uint32_t color)
{
    if (Back == color)
        return;
    Back = color;
    update();
}

void TIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(Back));
    if (Lowered) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(Qt::white);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    // The offset of 1 matches PictureSize, two pixels less than the button each way, and leaves
    // the sunken edge visible.
    if (!PictureBitmap.isNull())
        p.drawPixmap(1, 1, PictureBitmap);
}

void TIconButton::enterEvent(QEnterEvent*)
{
    SavedHover = Back;
    SetBackColor(0xFBEDD2);
}

void TIconButton::leaveEvent(QEvent*)
{
    SetBackColor(SavedHover);
}

void TIconButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    Lowered = true;
    // The two saved colours nest: grey 0xC0C0C0 is kept on enter, the hover colour 0xFBEDD2 here.
    // Release then returns to 0xFBEDD2 and leaving returns to grey.
    SavedPress = Back;
    SetBackColor(0xFAE7C2);
}

void TIconButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !Lowered)
        return;
    Lowered = false;
    SetBackColor(SavedPress);
    if (rect().contains(e->position().toPoint()))
        emit clicked();
}

