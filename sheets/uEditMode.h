#pragma once
// Edit mode: arranging instruments on the current sheet. Each sheet carries an edit panel in
// front of its instruments, so that instruments never see the mouse while editing; on it
// every instrument is stood for by an edit image, a picture of it at the same place and size.
// Marking, dragging, nudging and deleting work on the images and hand positions to the
// instruments.

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class TQDElement;
class TSheet;
class TEditComp;

// One per sheet: covers the sheet's surface, paints the background in the edit colour and
// holds the edit images. Visible only in edit mode.
class TEditPanel : public QWidget {
    Q_OBJECT

public:
    explicit TEditPanel(TSheet* sheet);
    ~TEditPanel() override;

    TSheet* const Sheet;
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

// ---- process-wide edit state ----

constexpr int MaxMarked = 100;
// Pointer travel (in either direction) from the press before a press becomes a drag.
constexpr int DragThreshold = 5;
constexpr int GridStep = 10;
constexpr uint32_t MarkFrameColor = 0xCFC45A;

// Shows or hides every edit panel; leaving edit mode clears the marks.
// Whether the page "Bearbeiten" is active.
extern bool EditMode;
void EditModeSet(bool on);
void Mark(TEditComp* image);
// Marks the instrument's image, if it has one.
void MarkElement(TQDElement* element);
void ClearMarks();
int QtyMarked();
TEditComp* MarkedImage(int index);
// The selection frame of the marked image at index.
QWidget* MarkFrame(int index);
// Puts every frame around its image again and shows it.
void RefreshMarks();
// The edit page's add command after it created element on the current sheet: in edit mode
// the instrument shows its image at once, is the only one marked and its page is shown, as
// after a click on it. The project counts as changed.
void InstrumentAdded(TQDElement* element);
void DeleteMarkedInstruments();
void ApplyPosition(TEditComp* image);
void RefreshEditImage(TEditComp* image);
void RefreshEditImages(TEditPanel* panel);
// Front and back among the sheet's instruments: stacking and the order in Elements (which is
// the order of saving).
void BringImageToFront(TEditComp* image);
void SendImageToBack(TEditComp* image);
void CopyMarked();

// The image last right-clicked, the target of the instrument menu (null once it is gone).
TEditComp* RightClicked();

// Keys in edit mode, before anything else sees them. Returns whether the key was consumed;
// while instruments are marked every key is.
bool EditKeyDown(const QKeyEvent& key);

// The run-sheet form opens its menus through these (at a global position).
extern std::function<void(QPoint)> OnInstrumentMenu;
extern std::function<void(QPoint)> OnBackgroundMenu;

// Mouse handling of the images and of the empty panel.
void EditMouseDown(TEditComp* image, const QMouseEvent& event);
void EditMouseMove(const QMouseEvent& event);
void EditMouseUp(TEditComp* image, const QMouseEvent& event);
void BkgroundMouseDown();
