#pragma once
// The self-drawn controls of the main window's ribbon: command buttons with a picture and a
// caption, and small square icon buttons.

#include <QImage>
#include <QPixmap>
#include <QWidget>

// What both buttons share: a picture with a transparent colour, a caption and a click.
class TPictureButton : public QWidget {
    Q_OBJECT
public:
    explicit TPictureButton(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const { return CaptionText; }
    void SetPicture(const QImage& picture);
    // The picture's transparent colour ($00BBGGRR).
    void SetAlpha(uint32_t alpha);

signals:
    void clicked();

protected:
    // The size the picture is drawn at.
    virtual QSize PictureSize() const = 0;
    void RebuildPicture();
    void resizeEvent(QResizeEvent*) override;

    QString CaptionText;
    QImage Picture;
    QPixmap PictureBitmap;
    uint32_t Alpha = 0x00FFFFFF;
};

class TRibbonButton : public TPictureButton {
    Q_OBJECT
public:
    explicit TRibbonButton(QWidget* parent = nullptr);

    void SetTextLeft(int x);
    // Where the caption starts; it runs to the right edge.
    int TextLeftEdge() const { return TextLeft; }
    void SetPicLeft(int x);
    void SetPicTop(int y);

    bool Pressed() const { return IsPressed; }
    bool Hover() const { return IsHover; }
    // Top, bottom and border colours of the current state, for the look and for tests.
    struct TColors {
        uint32_t Top, Bottom, Border;
        bool operator==(const TColors&) const = default;
    };
    TColors CurrentColors() const { return Colors; }
    static const TColors Normal, HoverColors, PressedColors;

protected:
    QSize PictureSize() const override { return Picture.size(); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int TextLeft = 30;
    int PicLeft = 1;
    int PicTop = 1;
    bool IsPressed = false;
    bool IsHover = false;
    TColors Colors = Normal;
};

// The caption is not drawn; it names the button for tooltips and tests.
class TIconButton : public TPictureButton {
    Q_OBJECT
public:
    explicit TIconButton(QWidget* parent = nullptr);

    uint32_t BackColor() const { return Back; }
    void SetBackColor(uint32_t color);

protected:
    // Stretched to the button less one pixel on each side.
    QSize PictureSize() const override { return QSize(width() - 2, height() - 2); }
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    uint32_t Back = 0x00C0C0C0;
    // Colours to go back to when the pointer leaves and when the button is released.
    uint32_t SavedHover = 0x00C0C0C0;
    uint32_t SavedPress = 0x00C0C0C0;
    bool Lowered = false;
};

// The picture with every pixel of the transparent colour made clear.
QPixmap TransparentPixmap(const QImage& picture, uint32_t alpha, QSize size);
