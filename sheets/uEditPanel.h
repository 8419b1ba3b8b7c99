#pragma once
// The edit panel of a sheet and the edit images on it. Each sheet carries an edit panel in
// front of its instruments, so that instruments never see the mouse while editing; on it
// every instrument is stood for by an edit image, a picture of it at the same place and size.
// What the mouse does on panel and images goes to the edit session (IEditInput).

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <vector>

class QMouseEvent;
class TQDElement;
class TSheetBckgnd;
class TEditComp;

// What the edit panels and images hand on: the edit session implements it.
class IEditInput {
public:
    virtual bool EditModeOn() const = 0;
    // Whether a project is being read (images appear with their instruments afterwards).
    virtual bool LoadingProject() const = 0;
    virtual void ImageMouseDown(TEditComp* image, const QMouseEvent& event) = 0;
    virtual void ImageMouseMove(const QMouseEvent& event) = 0;
    virtual void ImageMouseUp(TEditComp* image, const QMouseEvent& event) = 0;
    virtual void BackgroundMouseDown() = 0;
    // A right click on the empty panel ended: at (panel pixels) and global (screen).
    virtual void BackgroundMenu(QPoint at, QPoint global) = 0;
    // The image took its instrument's bounds anew (a marked one's frame follows).
    virtual void ImageMoved(TEditComp* image) = 0;
    // The image goes: it is no longer marked or right-clicked.
    virtual void ImageGone(TEditComp* image) = 0;

protected:
    ~IEditInput() = default;
};

// The parts of its sheet an edit panel works with.
struct TEditSheet {
    // The sheet's surface, which the panel covers; the instruments are its children.
    QWidget* Surface;
    // Takes the keys away from a focused instrument before its picture is taken.
    QWidget* Focus;
    TSheetBckgnd& Background;
    // The sheet's flag that leaves the background out of a render of the surface.
    bool& InstrumentsOnly;
};

// One per sheet: covers the sheet's surface, paints the background in the edit colour and
// holds the edit images. Visible only in edit mode.
class TEditPanel : public QWidget {
    Q_OBJECT

public:
    TEditPanel(const TEditSheet& sheet, IEditInput& input);
    ~TEditPanel() override;

    const TEditSheet Sheet;
    IEditInput& Input;
    // The images on this panel, in creation order.
    std::vector<TEditComp*> EditComponentsList;

    // Pictures of images whose instrument changed are taken together, once the current
    // round of changes is over.
    void PictureLater(TEditComp* image);
    void TakeStalePictures();
    void Forget(TEditComp* image);
    // Every image shows its instrument anew: taken now while the panel is seen, else when it
    // is shown.
    void RetakePictures();
    // Frees the pictures of a panel nobody sees (another sheet is shown); they are taken again
    // when it is shown.
    void DropPictures();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TEditComp*> Stale;
    bool PictureQueued = false;
    // Pictures of several images: a grab costs a pass over every widget of the window, so
    // those that can be are cut from one drawing of the sheet instead.
    void TakePictures(const std::vector<TEditComp*>& images);
    // Cuts what it can of the pictures of images; the images it left.
    std::vector<TEditComp*> CutPictures(const std::vector<TEditComp*>& images);
};

// The edit image of one instrument.
class TEditComp : public QWidget {
    Q_OBJECT

public:
    TEditComp(TEditPanel* panel, TQDElement* element);
    ~TEditComp() override;

    TQDElement* const Element;
    TEditPanel* Panel() const { return OwnerPanel; }
    // Bounds from the instrument now; its picture is taken later (many settings change in a
    // row while a project loads).
    void Invalidate();
    // Bounds from the instrument now, and its picture (showing it unfocused) when the panel is
    // seen; a panel that is not seen (another sheet, no window shown) takes it when shown.
    void Refresh();
    const QPixmap& Picture() const { return Image; }
    bool PictureOutdated() const { return Outdated; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TEditPanel;
    // Too large to hold as a picture: painted from the instrument as exposed.
    bool DrawnLive() const;
    TEditPanel* const OwnerPanel;
    QPixmap Image;
    // The picture does not show the instrument as it is (or there is none yet).
    bool Outdated = true;
    // Waiting in the panel's list for the next round of pictures.
    bool Queued = false;
};
