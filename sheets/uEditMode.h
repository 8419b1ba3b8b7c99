#pragma once
// The edit session of a sheet book: edit mode on or off, the marked instruments, the state of
// a drag and the two context menus. Marking, dragging, nudging and deleting work on the edit
// images (uEditPanel) and hand positions to the instruments.

#include <QPoint>
#include <QPointer>
#include <functional>
#include <vector>

#include "sheets/uEditPanel.h"

class QKeyEvent;
class QWidget;
class TProject;
class TPropertyEditor;
class TQDElement;
struct TSheetOrder;

constexpr int MaxMarked = 100;
// Pointer travel (in either direction) from the press before a press becomes a drag.
constexpr int DragThreshold = 5;
constexpr int GridStep = 10;
constexpr uint32_t MarkFrameColor = 0xCFC45A;

class TEditSession : public IEditInput {
public:
    // Works on the sheets of order; edits mark project modified.
    TEditSession(TSheetOrder& order, TProject& project);
    // Marks go with their images (ImageGone), which go with their sheets.
    ~TEditSession() = default;
    TEditSession(const TEditSession&) = delete;
    TEditSession& operator=(const TEditSession&) = delete;

    // Whether the page "Bearbeiten" is active.
    bool EditModeOn() const override { return On; }
    // Shows or hides every edit panel; leaving edit mode clears the marks.
    void SetEditMode(bool on);

    void Mark(TEditComp* image);
    // Marks the instrument's image, if it has one.
    void MarkElement(TQDElement* element);
    void ClearMarks();
    int QtyMarked() const { return static_cast<int>(Marks.size()); }
    TEditComp* MarkedImage(int index) const;
    // The selection frame of the marked image at index.
    QWidget* MarkFrame(int index) const;
    // Puts every frame around its image again and shows it.
    void RefreshMarks();

    // The add command after it created element on the current sheet: in edit mode the
    // instrument shows its image at once, is the only one marked and its page is shown, as
    // after a click on it. The project counts as changed.
    void InstrumentAdded(TQDElement* element);
    void DeleteMarkedInstruments();
    void ApplyPosition(TEditComp* image);
    // Front and back among the sheet's instruments: stacking and the order in Elements (which
    // is the order of saving).
    void BringImageToFront(TEditComp* image);
    void SendImageToBack(TEditComp* image);
    void CopyMarked();
    // A duplicate of the instrument on the clipboard at 0, 0 on the current sheet, if it still
    // exists. Returns the copy or null.
    TQDElement* Paste();

    // The image last right-clicked, the target of the instrument menu (null once it is gone).
    TEditComp* RightClicked() const { return RightClickedImage; }

    // Keys in edit mode, before anything else sees them. Returns whether the key was consumed;
    // while instruments are marked every key is.
    bool EditKeyDown(const QKeyEvent& key);

    // The run-sheet form opens its menus through these (at a global position).
    std::function<void(QPoint)> OnInstrumentMenu;
    std::function<void(QPoint)> OnBackgroundMenu;
    // Hides the channel list (the window's list sets it).
    std::function<void()> HideChannels;
    // The window's property panel, where a single marked instrument shows its page; null:
    // none (the book sets it).
    TPropertyEditor* Editor = nullptr;

    // ---- what the panels and images hand on ----
    bool LoadingProject() const override;
    void ImageMouseDown(TEditComp* image, const QMouseEvent& event) override;
    void ImageMouseMove(const QMouseEvent& event) override;
    void ImageMouseUp(TEditComp* image, const QMouseEvent& event) override;
    void BackgroundMouseDown() override;
    void BackgroundMenu(QPoint at, QPoint global) override;
    void ImageMoved(TEditComp* image) override;
    void ImageGone(TEditComp* image) override;

private:
    // A marked image with its selection frame and where it was when the press began.
    struct TMark {
        TEditComp* Image;
        QWidget* Frame;
        QPoint Start;
    };

    int FindMark(const TEditComp* image) const;
    void ShowPropertiesOfSingleMark();
    // Hides the property panel, writing a half-typed edit first.
    void HidePropertyPanel();
    void HidePanels();
    // The instrument, its image and its place in the sheet's list to the front or back.
    void Restack(TEditComp* image, bool front);

    TSheetOrder& Order;
    TProject& Project;
    bool On = false;
    std::vector<TMark> Marks;
    bool LeftDown = false;
    bool RightDown = false;
    bool Moved = false;
    // Press position in the coordinates of the pressed image's panel, which are the sheet's.
    QPoint Down;
    QPointer<TEditPanel> PressPanel;
    TEditComp* RightClickedImage = nullptr;
};
