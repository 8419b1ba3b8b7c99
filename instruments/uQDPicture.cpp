/*
 * Shows the picture that the input value selects, scaled by the view mode. SetPicFile reads a file
 * through LoadPicture and ReadPicture into its entry, and UpdateDisplay turns a value into an
 * index for ShowPicture. PanelResize and StoreViewMode drop the scaled copies and let FitToPicture
 * adapt the instrument's size. PaintPanel scales on demand, so a changed picture or layout must
 * clear the entry's scaled copy first. Decoded and scaled pictures are shared between entries
 * through TPictureStore.
 */
#include "instruments/uQDPicture.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "base/uVisibleArea.h"
#include "instruments/uPictureStore.h"
#include "painters/uImageFile.h"
#include "painters/uToolkitBridge.h"
#include "core/uCommandQueue.h"
#include "project/uFileHandling.h"

template class TQDKind<TQDPicture>;



// The inside of the frame: grey wherever no picture covers it, the current picture on top.
class TPicturePanel : public QWidget {
public:
    // The owner is also the Qt parent and deletes the panel with itself, so the plain pointer
    // needs no further care.
    explicit TPicturePanel(TQDPicture* owner) : QWidget(owner), Owner(owner)
    {
        // Qt leaves the old pixels in place with this attribute; PaintPanel makes up for it by
        // filling the panel grey before anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        Owner->PaintPanel(painter, event->rect());
    }

private:
    TQDPicture* Owner;
};

const TSettingsTable<TQDPicture>& TQDPicture::SettingsTable()
{
    using T = TQDPicture;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDPICTURE", "uqdpicture");
        t.Title(QT_TRANSLATE_NOOP("uqdpicture", "Bildanzeige"));
        t.Line();
        t.Name({"showDenom", t.Field(&T::ShowDenom, efRelabel)});
        t.EingangUAuswahl({"source", t.SourceAccess()}, {"showSource", t.Field(&T::ShowSource, efRelabel)});
        t.Line();
        // The position in the list is the stored mode, 0 to 4, so captions and file words must
        // keep the same order as the vm constants.
        t.Auswahlbox(QT_TRANSLATE_NOOP("uqdpicture", "Bildmodus"),
                     {QT_TRANSLATE_NOOP("uqdpicture", "Einpassen"), QT_TRANSLATE_NOOP("uqdpicture", "Strecken"), QT_TRANSLATE_NOOP("uqdpicture", "Feste Breite"), QT_TRANSLATE_NOOP("uqdpicture", "Feste Höhe"), QT_TRANSLATE_NOOP("uqdpicture", "Originalgröße")},
                     {"viewMode", t.Access<int32_t>(
                                      [](const T& o) {
                                          // Loading the mode row sets up the size row below it.
                                          o.UpdatePictureSizeRow();
                                          return o.ViewMode;
                                      },
                                      &T::StoreViewMode)},
                     {"fit", "stretch", "fixWidth", "fixHeight", "orig"});
        t.Line();
        t.Position();
        t.Size();
        t.Line();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdpicture", "Anzahl Bilder"), {"picQty", t.Access<int32_t>(&T::GetPicQty, &T::StorePicQty)})
            .Reshows();
        // The index is captured by value because the lambdas live on in the table after the loop
        // has ended. For i = 3 the key is "picFile3", which must match the name in FileOrder
        // below.
        for (int32_t i = 1; i <= MaxPictures; ++i) {
            auto row = t.BildDatei(TCaption("uqdpicture", QT_TRANSLATE_NOOP("uqdpicture", "Bilddatei (=%1)"), i),
                                   {"picFile" + std::to_string(i),
                                    t.Access<std::string>([i](const T& o) { return o.GetPicFile(i); },
                                                          [i](T& o, const std::string& name) { o.SetPicFile(i, name); })},
                                   [i](const T& o) { return o.PictureProblem(i); });
            // The first picture is always stored and shown.
            if (i > 1)
                row.When([i](const T& o) { return i <= o.PicQty; });
        }
        t.Line();
        t.Feld<double>(QT_TRANSLATE_NOOP("uqdpicture", "Anfangswert"), {"init", t.Access<double>(&T::GetInitValue, &T::SetInitValue)});
        t.Line();
        t.TextFont(t.Access<TFont>(&T::GetLabelFont, &T::SetLabelFont));
        t.FrameColor();
        t.FrameWidth();
        t.Line();
        t.Description(220, QT_TRANSLATE_NOOP("uqdpicture", "Bildanzeige für PNG, BMP und JPG mit bis zu 10 Bildern, jedes über seinen Index am "
                              "Eingang wählbar: 0 blendet das Instrument aus, 1 zeigt Bild 1 und so fort; Werte "
                              "dazwischen werden aufgerundet. Bleibt der Eingang frei, zeigt das Instrument ein "
                              "festes Bild.\nEin Name ohne Ordner wird neben der Projektdatei gesucht, ein Name "
                              "mit \":\" davor ist ein eingebautes Bild (\":eingang\")."));
        t.Line();
        t.FileOrder({"denom", "source", "showDenom", "showSource", "viewMode", "position", "size", "picQty",
                     "picFile1", "picFile2", "picFile3", "picFile4", "picFile5", "picFile6", "picFile7", "picFile8",
                     "picFile9", "picFile10", "init", "font", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDPicture::TQDPicture() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    InitValue = 1.0;
    LabelFont = DefaultFont;
    LabelFont.Color = LabelColor;
    // The panel comes first because it is the label's parent; as its child, the label is drawn
    // over the picture. Both must exist before the size and the name are set.
    PicturePanel = new TPicturePanel(this);
    NameLabel = new QLabel(PicturePanel);
    ApplyFont(NameLabel, LabelFont);
    Resize(200, 200);
    NameChanged();
}

// ---- loading ----

std::string TQDPicture::PicturePath(const std::string& name, const std::string& folder)
{
    if (name.empty() || name.front() == ':')
        return {};
    // A project that travels with its pictures finds them wherever the program was started.
    if (name.front() != '/' && !folder.empty()) {
        // The two are joined without a separator, so the folder has to end in "/": "work/" and
        // "a.png" give "work/a.png".
        const std::string beside = folder + name;
        struct stat st {};
        // Anything of that name counts here, even a folder; what kind it is gets decided when it
        // is opened.
        if (::stat(beside.c_str(), &st) == 0)
            return beside;
    }
    // Without a match in the folder, a relative name is resolved by the system against the current
    // working directory.
    return name;
}

// The checks run from cheap to costly: open, file size, shared copy, header, and decoding last. A
// null image with a null problem means an empty name, not a failure. The problem texts are string
// literals, so callers can keep the pointer and must not free it.
QImage TQDPicture::ReadPicture(const std::string& name, const std::string& folder, const char*& problem)
{
    problem = nullptr;
    if (name.empty())
        return {};
    // The colon is cut off, so ":eingang" asks for "eingang". Built-in images return here, before
    // the size limits and without being kept under a file key.
    if (name.front() == ':') {
        QImage image = BuiltinImage(QString::fromStdString(name.substr(1)));
        TPictureStore::CountDecode();
        if (image.isNull())
            problem = QT_TRANSLATE_NOOP("uqdpicture", "kein eingebautes Bild dieses Namens");
        return image;
    }
    // Only a regular file is opened: a pipe would hold the program, a device feed it forever.
    int error = 0;
    QFile file;
    const std::string path = PicturePath(name, folder);
    if (!OpenPictureFile(path, file, error)) {
        problem = error == NotARegularFile ? QT_TRANSLATE_NOOP("uqdpicture", "keine gewöhnliche Datei (Pipe, Gerät oder Ordner)")
                  : error == ENOENT       ? QT_TRANSLATE_NOOP("uqdpicture", "Datei nicht gefunden")
                                          : QT_TRANSLATE_NOOP("uqdpicture", "Datei kann nicht geöffnet werden");
        return {};
    }
    // The limit is 52,428,800 bytes, and a file of exactly that size is still read.
    if (file.size() > MaxFileBytes) {
        problem = QT_TRANSLATE_NOOP("uqdpicture", "Datei größer als 50 MB");
        return {};
    }
    // Slots that name one file share its decoded picture.
    const std::string key = TPictureStore::Key(path, file);
    // The lookup needs the opened file for its key but comes before decoding. The QImage returned
    // shares its pixels, so handing it out copies none.
    if (QImage shared = TPictureStore::Find(key); !shared.isNull())
        return shared;
    QImageReader reader(&file);
    if (!reader.canRead()) {
        problem = QT_TRANSLATE_NOOP("uqdpicture", "kein lesbares Bildformat (PNG, BMP, JPEG)");
        return {};
    }
    // The header is read first: a picture too large is refused before any pixel is decoded.
    const QSize header = reader.size();
    // QImageReader gives an invalid size when the format cannot tell it in advance. Such a picture
    // passes here and is measured after decoding instead.
    if (header.isValid() && (header.width() > MaxPixels || header.height() > MaxPixels)) {
        problem = QT_TRANSLATE_NOOP("uqdpicture", "Bild größer als 9000 × 9000 Pixel");
        return {};
    }
    // Asked before the read, so that a full store costs no decoding.
    if (header.isValid() && !TPictureStore::Fits(header.width(), header.height())) {
        problem = QT_TRANSLATE_NOOP("uqdpicture", "Bildspeicher voll (512 MB für alle Bilder)");
        return {};
    }
    QImage image = reader.read();
    TPictureStore::CountDecode();
    if (image.isNull()) {
        problem = QT_TRANSLATE_NOOP("uqdpicture", "Bild kann nicht gelesen werden");
        return {};
    }
    // Catches the pictures whose header gave no size.
    if (image.width() > MaxPixels || image.height() > MaxPixels) {
        problem = QT_TRANSLATE_NOOP("uqdpicture", "Bild größer als 9000 × 9000 Pixel");
        return {};
    }
    // Drawn in the format the painter takes without converting on every paint.
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Kept after the conversion, so that entries which find it later get the ready format too.
    TPictureStore::Keep(key, image);
    return image;
}

void TQDPicture::LoadPicture(int32_t index)
{
    TEntry& e = Entry(index);
    e.Image = ReadPicture(e.File, ProjectFolder(), e.Problem);
    // PaintPanel reuses the scaled copy while its area fits and does not compare it with the
    // image, so leaving it here would keep the old picture on screen.
    e.Scaled = QPixmap();
    e.ScaledArea = QRect();
}

const std::string& TQDPicture::GetPicFile(int32_t index) const
{
    // Static, because the function returns a reference that has to stay valid after the call.
    static const std::string none;
    return index >= 1 && index <= MaxPictures ? Entry(index).File : none;
}

void TQDPicture::SetPicFile(int32_t index, const std::string& name)
{
    if (index < 1 || index > MaxPictures)
        return;
    // The name is kept even if reading fails, so the setting survives a file that is absent for
    // now. The same name set again is read again.
    Entry(index).File = name;
    LoadPicture(index);
    if (index == CurrentPicture)
        PicturePanel->update();
    // This works on the current picture, whichever entry was changed.
    FitToPicture();
    Refit();
}

const QImage& TQDPicture::Picture(int32_t index) const
{
    static const QImage none;
    return index >= 1 && index <= MaxPictures ? Entry(index).Image : none;
}

QString TQDPicture::PictureProblem(int32_t index) const
{
    if (index < 1 || index > MaxPictures || !Entry(index).Problem)
        return {};
    // Translated at each call and not when loading, so the text follows the language in use.
    return QCoreApplication::translate("uqdpicture", Entry(index).Problem);
}

// ---- selection ----

void TQDPicture::UpdateDisplay()
{
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    // PicQty limits the choice, so an entry beyond it is not selected even if it holds a picture.
    // A negative result means no selection and leaves the display as it is.
    const int32_t index = SelectEntry(value, std::clamp(PicQty, 1, MaxPictures));
    if (index < 0)
        return;
    if (index == 0) {
        // HiddenInRun remembers the hiding, so a repeated 0 does no further work. It is set in
        // edit mode too, where the instrument stays visible with picture 1.
        if (HiddenInRun)
            return;
        HiddenInRun = true;
        if (!EditModeOn())
            setVisible(false);
        else
            ShowPicture(1);
        return;
    }
    // The picture is switched before the instrument is made visible again, so the former one does
    // not appear first.
    ShowPicture(index);
    if (HiddenInRun) {
        setVisible(true);
        HiddenInRun = false;
    }
}

void TQDPicture::ShowPicture(int32_t index)
{
    // A repeated index ends here, so values that select the same picture cause no repaint.
    if (index == CurrentPicture)
        return;
    CurrentPicture = index;
    PicturePanel->update();
    FitToPicture();
}

void TQDPicture::SetInitValue(double value)
{
    TQDElement::SetInitValue(value);
    UpdateDisplay();
    Refit();
}

// ---- layout ----

TPicSize TQDPicture::PanelSize() const { return {PicturePanel->width(), PicturePanel->height()}; }

TPicSize TQDPicture::PicSize(int32_t index) const
{
    // An index out of range or an entry without a picture gives 0 x 0, because a null QImage has
    // no width or height.
    const QImage& image = Picture(index);
    return {image.width(), image.height()};
}

// The first of three steps: the view mode gives the layout rectangle here, CurrentDrawn fits the
// picture into it, and CurrentVisible cuts the result to the panel.
TPicSize TQDPicture::CurrentRect() const
{
    const TPicSize pic = PicSize(CurrentPicture);
    return pic.Empty() ? TPicSize{} : ViewRect(ViewMode, pic, PanelSize());
}

TPicSize TQDPicture::CurrentDrawn() const
{
    const TPicSize pic = PicSize(CurrentPicture);
    return pic.Empty() ? TPicSize{} : DrawnSize(pic, CurrentRect(), ModeProportional(ViewMode), ModeStretch(ViewMode));
}

TPicSize TQDPicture::CurrentVisible() const { return VisiblePart(CurrentDrawn(), CurrentRect(), PanelSize()); }

QSize TQDPicture::ScaledCacheSize() const
{
    return CurrentPicture >= 1 && CurrentPicture <= MaxPictures ? Entry(CurrentPicture).Scaled.size() : QSize();
}

void TQDPicture::ApplyViewMode()
{
    // Every entry is cleared, not just the current one: PaintPanel checks the area of a scaled
    // copy but not the size it was scaled for, so an old one could show up after a switch.
    for (TEntry& e : Entries) {
        e.Scaled = QPixmap();
        e.ScaledArea = QRect();
    }
    PicturePanel->update();
}

// The panel's geometry is set first because the layout steps read their size from it. A width of
// 200 with a frame of 2 leaves 196, and a frame wider than the instrument leaves 0.
void TQDPicture::PanelResize()
{
    const int f = UsedFrameWidth();
    PicturePanel->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
    ApplyViewMode();
    FitToPicture();
    UpdatePictureSizeRow();
    Refit();
}

void TQDPicture::FitToPicture()
{
    const TPicSize pic = PicSize(CurrentPicture);
    if (pic.Empty())
        return;
    // Through the setters: their limit holds, and a reload gives the same size.
    // A negative frame is drawn as none, so it leaves no margin either.
    const TPicSize size = FitInstrument(ViewMode, pic, width(), height(), std::max(0, FrameWidth));
    // PanelResize calls this method, and a setter can resize the instrument again. Setting just a
    // side that differs keeps a size that already fits from starting another round.
    if (size.W != width())
        SetWidth(size.W);
    if (size.H != height())
        SetHeight(size.H);
}

// Const because the view mode's getter in the settings table calls it on a const object; LoadFrom
// takes a non-const one, hence the cast at the end.
void TQDPicture::UpdatePictureSizeRow() const
{
    TPropertyEditor* editor = Sheet ? Sheet->Editor() : nullptr;
    if (!editor || !editor->Shows(this))
        return;
    auto* size = dynamic_cast<TEEEIntPaar*>(editor->ShownRow("size"));
    if (!size)
        return;
    // A side can be edited if the mode does not derive it from the picture: fixed width frees the
    // first field, fixed height the second, original size neither.
    size->Edit1->setEnabled(ViewMode == vmFit || ViewMode == vmStretch || ViewMode == vmFixWidth);
    size->Edit2->setEnabled(ViewMode == vmFit || ViewMode == vmStretch || ViewMode == vmFixHeight);
    size->LoadFrom(const_cast<TQDPicture*>(this));
}

void TQDPicture::PaintPanel(QPainter& painter, const QRect& wanted)
{
    painter.fillRect(PicturePanel->rect(), ToQColor(PanelColor));
    if (CurrentPicture < 1 || CurrentPicture > MaxPictures)
        return;
    TEntry& e = Entry(CurrentPicture);
    if (e.Image.isNull())
        return;
    const TPicSize pic = PicSize(CurrentPicture);
    const TPicSize drawn = CurrentDrawn();
    const TPicSize visible = CurrentVisible();
    if (visible.Empty())
        return;
    const QRect shown(0, 0, visible.W, visible.H);
    // At its original size the picture is painted straight from the decoded image, and no scaled
    // copy is made.
    if (drawn == pic) {
        painter.drawImage(QPoint(0, 0), e.Image, shown);
        return;
    }
    const QRect asked = wanted & shown;
    if (asked.isEmpty())
        return;
    // A repaint inside the area already scaled reuses the copy. Scrolling to a part outside it
    // replaces the copy and its area together.
    if (e.Scaled.isNull() || !e.ScaledArea.contains(asked)) {
        // Only what can be seen is scaled: the part of the picture that maps onto the part of
        // the panel its sheet shows. Pictures showing the same file at the same size share it.
        const QRect part = CacheArea(PicturePanel, asked) & shown;
        e.ScaledArea = part;
        e.Scaled = TPictureStore::FindScaled(e.Image, drawn, part);
        if (e.Scaled.isNull()) {
            // Factors from drawn pixels back to picture pixels. A 4000 x 2000 picture drawn at 400
            // x 200 gives 10 for both, so the part at (50, 20) of 100 x 60 is read from (500, 200)
            // at 1000 x 600. The cast avoids integer division.
            const double sx = static_cast<double>(pic.W) / drawn.W, sy = static_cast<double>(pic.H) / drawn.H;
            const QRectF source(part.x() * sx, part.y() * sy, part.width() * sx, part.height() * sy);
            QImage scaled(part.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels. Starting transparent lets the panel's grey show
            // through where the picture does.
            scaled.fill(Qt::transparent);
            QPainter scaler(&scaled);
            scaler.setRenderHint(QPainter::SmoothPixmapTransform);
            scaler.drawImage(QRectF(0, 0, part.width(), part.height()), e.Image, source);
            // The painter must be finished before its image is moved into the pixmap.
            scaler.end();
            e.Scaled = QPixmap::fromImage(std::move(scaled));
            TPictureStore::KeepScaled(e.Image, drawn, part, e.Scaled);
        }
    }
    // The copy holds just a part of the drawn picture, so it goes to that part's corner and not to
    // the panel's.
    painter.drawPixmap(e.ScaledArea.topLeft(), e.Scaled);
}

// ---- settings ----

void TQDPicture::StorePicQty(int32_t count)
{
    count = std::clamp(count, 1, MaxPictures);
    if (count == PicQty)
        return;
    // The entries beyond a smaller count keep their file and picture, so raising the count brings
    // them back without reading.
    PicQty = count;
    Changed(efNone);
}

void TQDPicture::StoreViewMode(int32_t mode)
{
    if (mode < vmFit || mode > vmOrig || mode == ViewMode)
        return;
    // Stored first, because the steps below read the mode. The scaled copies go before
    // FitToPicture, as they belong to the old mode.
    ViewMode = mode;
    ApplyViewMode();
    FitToPicture();
    UpdatePictureSizeRow();
    Refit();
}

void TQDPicture::NameChanged()
{
    NameLabel->setText(QString::fromStdString(OpticLabel(Denom, Source, ShowDenom, ShowSource)));
    // The size depends on the text and has to be taken after it is set. An empty label is hidden
    // below.
    NameLabel->adjustSize();
    NameLabel->move(4, 2);
    NameLabel->setVisible(!NameLabel->text().isEmpty());
}

void TQDPicture::SetLabelFont(const TFont& font)
{
    LabelFont = font;
    // The label gets the font before Changed() announces it, so that a new measurement uses the
    // new font.
    ApplyFont(NameLabel, font);
    Changed(efRelabel);
}
