/*
 * Fills a sheet with a run-mode or edit-mode colour and draws an optional picture at its top-left
 * corner. Choosing a picture reads only its size where the header gives one; from that, the mode
 * and the wanted width or height follows the display size, and the pixels are decoded and scaled
 * once the sheet is shown or painted. The picture setters end with a rescale, a repaint request to
 * the owner and a refresh of the size row, in that order, because the row shows the result of the
 * rescale. The rest builds the property page that edits these values.
 */
#include "sheets/uSheetBckgnd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "painters/uImageFile.h"
#include "painters/uToolkitBridge.h"
#include "propedit/uPropertyEditor.h"

namespace {

// Without a primary screen the default picture size falls back to 1024 x 768.
QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

// Halves round away from zero: 562.5 becomes 563.
int32_t Nearest(double v) { return static_cast<int32_t>(std::lround(v)); }

} // namespace

// Only a regular file is read: a named pipe as background would hold the load for good.
bool TSheetBckgnd::OpenPicture(const std::string& name, QFile& file) const
{
    // The error code is dropped; callers learn only whether the file could be opened.
    int error = 0;
    return OpenPictureFile(Owner ? Owner->PicturePath(name) : name, file, error);
}

bool TSheetBckgnd::Loading() const { return Owner && Owner->BackgroundLoading(); }

TSheetBckgnd::TSheetBckgnd(IBackgroundOwner* owner) : Owner(owner)
{
    // The class gives these two fields no initial value, so they must be set here.
    const QSize screen = ScreenSize();
    picWidth = screen.width();
    picHeight = screen.height();
}

void TSheetBckgnd::Repaint()
{
    if (Owner)
        Owner->BackgroundChanged(false);
}

void TSheetBckgnd::SetBckColor(uint32_t color)
{
    // The scaled bitmap stays valid, since the colour is painted beneath it; true tells the owner
    // that a fill colour changed.
    bckColor = color;
    if (Owner)
        Owner->BackgroundChanged(true);
}

void TSheetBckgnd::SetEditColor(uint32_t color)
{
    editColor = color;
    if (Owner)
        Owner->BackgroundChanged(true);
}

void TSheetBckgnd::SetPicFile(const std::string& name)
{
    picFile = name;
    // The old picture goes first, so a file that fails to open leaves none, while its name stays
    // stored.
    PictureImage = QImage();
    PictureSize = QSize();
    if (!name.empty()) {
        // Only the header is read here; the pixels are decoded when the sheet is shown.
        QFile file;
        QImageReader reader(&file);
        // The order matters: OpenPicture opens the file that the reader then looks into.
        if (OpenPicture(name, file) && reader.canRead()) {
            QSize size = reader.size();
            if (!size.isValid()) {
                // A format without the size in its header: decoded once to learn it.
                const QImage probe = reader.read();
                // A failed decode gives a null image of size 0 x 0, which the check below turns
                // down.
                size = probe.size();
            }
            if (size.width() > 0 && size.height() > 0)
                PictureSize = size;
        }
    }
    Display = QImage();
    // ResizePicture returns early when there is no picture, so the old display size has to be
    // cleared here.
    DisplayWidth = DisplayHeight = 0;
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

void TSheetBckgnd::SetPicMode(int32_t mode)
{
    // An unknown mode is ignored, and setting the current one again costs no rescale.
    if (mode < pmStretch || mode > pmOrig || mode == picMode)
        return;
    picMode = mode;
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

void TSheetBckgnd::SetPicWidth(int32_t width)
{
    if (width > MaxSize)
        return;
    picWidth = width;
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

void TSheetBckgnd::SetPicHeight(int32_t height)
{
    if (height > MaxSize)
        return;
    picHeight = height;
    ResizePicture();
    Repaint();
    UpdateSizeRow();
}

void TSheetBckgnd::ResetBackground()
{
    // The fields are set directly instead of through the setters, so the owner is notified once.
    picMode = pmFixWidth;
    picFile.clear();
    PictureSize = QSize();
    PictureImage = QImage();
    Display = QImage();
    DisplayWidth = DisplayHeight = 0;
    bckColor = DefaultBckColor;
    editColor = DefaultEditColor;
    const QSize screen = ScreenSize();
    picWidth = screen.width();
    picHeight = screen.height();
    if (Owner)
        Owner->BackgroundChanged(true);
}

bool TSheetBckgnd::Shown() const
{
    return (!Owner || Owner->BackgroundShown()) && !Loading();
}

void TSheetBckgnd::ResizePicture()
{
    // BuildDisplay returns at once while a bitmap exists, so the one at the old scale must go
    // first.
    Display = QImage();
    if (PictureSize.isEmpty())
        return;
    // The height cannot be zero after the check above. Example: a 1600 x 1200 picture at fixed
    // width 1024 becomes 768 high; at fixed height 900 it becomes 1200 wide.
    const double r = static_cast<double>(PictureSize.width()) / PictureSize.height();
    int32_t w = 0, h = 0;
    switch (picMode) {
    case pmStretch:
        w = picWidth;
        h = picHeight;
        break;
    case pmFixWidth:
        w = picWidth;
        h = Nearest(picWidth / r);
        break;
    case pmFixHeight:
        w = Nearest(picHeight * r);
        h = picHeight;
        break;
    default:
        w = PictureSize.width();
        h = PictureSize.height();
        break;
    }
    DisplayWidth = w;
    DisplayHeight = h;
    // For a hidden sheet or during loading only the size is worked out; a later Paint builds the
    // bitmap.
    if (Shown())
        BuildDisplay();
}

void TSheetBckgnd::BuildDisplay()
{
    if (!Display.isNull() || PictureSize.isEmpty())
        return;
    // The decoded picture outlives a rescale, so a new mode or size does not read the file again.
    if (PictureImage.isNull()) {
        // The file may have been replaced since its header was read, by a pipe even.
        QFile file;
        QImage loaded;
        if (OpenPicture(picFile, file))
            QImageReader(&file).read(&loaded);
        if (loaded.isNull() || loaded.width() <= 0 || loaded.height() <= 0) {
            // The header promised a picture the file does not hold: no picture, for good.
            PictureSize = QSize();
            DisplayWidth = DisplayHeight = 0;
            return;
        }
        PictureImage = loaded;
    }
    // A very slim picture at a large fixed width would ask for an enormous bitmap; nothing
    // beyond the largest sheet size the program accepts can ever be shown, so the bitmap
    // stops there.
    const int bw = std::clamp(DisplayWidth, 0, MaxSize);
    const int bh = std::clamp(DisplayHeight, 0, MaxSize);
    if (bw == 0 || bh == 0)
        return;
    Display = QImage(bw, bh, QImage::Format_RGB32);
    if (Display.isNull())
        return;
    // The format has no alpha channel, so transparent parts of the picture come out black.
    Display.fill(Qt::black);
    QPainter p(&Display);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is the unclamped size, which keeps the proportions. Example: a 10 x 200 picture
    // at width 1000 is 20000 high, and the bitmap holds its top 9000 rows.
    p.drawImage(QRect(0, 0, DisplayWidth, DisplayHeight), PictureImage);
}

void TSheetBckgnd::DropDisplay()
{
    // The sizes stay, so the picture can be decoded again from its file when next needed.
    PictureImage = QImage();
    Display = QImage();
}

void TSheetBckgnd::Paint(QPainter& painter, const QRect& rect, bool editMode)
{
    painter.fillRect(rect, ToQColor(editMode ? editColor : bckColor));
    if (Loading())
        return;
    BuildDisplay();
    if (Display.isNull())
        return;
    // Only the part to be repainted is copied. Example: a 1024 x 768 bitmap and a 100 x 100 rect
    // at (1000, 700) leave 24 x 68 pixels.
    const QRect picture = QRect(0, 0, Display.width(), Display.height()).intersected(rect);
    if (!picture.isEmpty())
        painter.drawImage(picture.topLeft(), Display, picture);
}

void TSheetBckgnd::UpdateSizeRow() const
{
    TPropertyEditor* editor = Owner ? Owner->BackgroundEditor() : nullptr;
    if (!editor || !editor->Shows(this))
        return;
    auto* size = dynamic_cast<TEEEIntPaar*>(editor->ShownRow("size"));
    if (!size)
        return;
    size->Edit1->setEnabled(picMode == pmStretch || picMode == pmFixWidth);
    size->Edit2->setEnabled(picMode == pmStretch || picMode == pmFixHeight);
    // The size row's getters only read fields, so reloading it does not lead back here, as the
    // mode row's getter would.
    size->LoadFrom(const_cast<TSheetBckgnd*>(this));
}

void TSheetBckgnd::BuildListing(TListingBuilder& lb)
{
    using T = TSheetBckgnd;
    TEEETitel::Add(lb, QCoreApplication::translate("usheetbckgnd", "Blatthintergrund"));
    TEEELinie::Add(lb);
    TEEEFarbe::Add(lb, QCoreApplication::translate("usheetbckgnd", "Ausführen"), Bind<T, uint32_t>(&T::GetBckColor, &T::SetBckColor));
    TEEEFarbe::Add(lb, QCoreApplication::translate("usheetbckgnd", "Bearbeiten"), Bind<T, uint32_t>(&T::GetEditColor, &T::SetEditColor));
    TEEELinie::Add(lb);
    // The entries stand in the order of TPicMode, from pmStretch = 0 to pmOrig = 3.
    TEEEAuswahlbox::Add(lb, QCoreApplication::translate("usheetbckgnd", "Bildmodus"),
                        {QCoreApplication::translate("usheetbckgnd", "Strecken"), QCoreApplication::translate("usheetbckgnd", "Feste Breite"),
                         QCoreApplication::translate("usheetbckgnd", "Feste Höhe"), QCoreApplication::translate("usheetbckgnd", "Originalgröße")},
                        Bind<T, int32_t>(
                            [](const T& b) {
                                // Loading the mode row sets up the size row below it.
                                b.UpdateSizeRow();
                                return b.picMode;
                            },
                            &T::SetPicMode));
    // A disabled field shows the size the picture is displayed at.
    lb.NameNext("size");
    // UpdateSizeRow finds this row by the name given above, so both must change together.
    TEEEIntPaar::Add(
        lb, QCoreApplication::translate("uqdcontrols", "Abmaße"), QCoreApplication::translate("uqdcontrols", "Breite"), QCoreApplication::translate("uqdcontrols", "Höhe"),
        Bind<T, int32_t>(
            [](const T& b) {
                // At fixed width 1024 a 1600 x 1200 picture shows 1024 here, from the setting, and
                // 768 beside it, from the display size.
                return b.picMode == pmStretch || b.picMode == pmFixWidth ? b.picWidth : b.DisplayWidth;
            },
            &T::SetPicWidth),
        Bind<T, int32_t>(
            [](const T& b) {
                return b.picMode == pmStretch || b.picMode == pmFixHeight ? b.picHeight : b.DisplayHeight;
            },
            &T::SetPicHeight));
    TEEEBildDatei::Add(lb, QCoreApplication::translate("usheetbckgnd", "Bilddatei"), Bind<T, std::string>(&T::GetPicFile, &T::SetPicFile));
    TEEELinie::Add(lb);
    TEEEBeschreibung::Add(lb, 80, QCoreApplication::translate("usheetbckgnd", "Hintergrundfarben und Hintergrundbild.\nDie Einstellungen beziehen "
                                                 "sich nur auf das aktuelle Blatt. Weitere Blätter werden getrennt "
                                                 "eingestellt."));
    TEEELinie::Add(lb);
}

void TSheetBckgnd::ShowListing()
{
    TPropertyEditor* editor = Owner ? Owner->BackgroundEditor() : nullptr;
    if (!editor)
        return;
    editor->Hide();
    editor->Show(this);
}

void InitPropertyEditor(TPropertyEditor& editor)
{
    // The page is registered under the class, not an object; ShowListing later passes the
    // background to be edited.
    editor.DefinePage(typeid(TSheetBckgnd), &TSheetBckgnd::BuildListing);
}
