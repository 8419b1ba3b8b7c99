#pragma once
// A sheet: a named drawing surface that holds instruments, one visible at a time. The sheet
// book (uSheetBook) holds the sheets in tab order and knows the visible one; a sheet reaches
// its book through ISheetBook.

#include <QScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instruments/uQDControls.h"
#include "sheets/uSheetBckgnd.h"

class TQDElement;
class TProject;
class TPropertyEditor;
class TSheet;
class TEditPanel;
class IEditInput;

// The sheets in tab order and the visible one, where new, pasted and loaded instruments go.
// The book holds them; the edit session and copy and paste read them.
struct TSheetOrder {
    std::vector<TSheet*> Sheets;
    TSheet* Current = nullptr;
    // The index of sheet, or -1.
    int IndexOf(const TSheet* sheet) const;
};

// What a sheet needs of the book that holds it.
class ISheetBook {
public:
    virtual TProject& Project() = 0;
    // The window's property panel; null when there is none.
    virtual TPropertyEditor* Editor() const = 0;
    virtual bool EditModeOn() const = 0;
    virtual IEditInput& EditInput() = 0;
    // The visible sheet, where new instruments go.
    virtual TSheet* CurrentSheet() const = 0;
    virtual IInstrumentHost* NewcomerHost() = 0;
    // A sheet was renamed, or one of its background colours changed.
    virtual void SheetCaptionChanged(TSheet& sheet) = 0;
    virtual void SheetColourChanged(TSheet& sheet) = 0;
    // Instruments placed while a project is read are shown once the file is complete.
    virtual void ShowAfterLoad(TQDElement* element) = 0;
    // The sheet is being destroyed: it leaves the book's order.
    virtual void SheetGone(TSheet* sheet) = 0;

protected:
    ~ISheetBook() = default;
};

// The surface inside a sheet's scroll area: instruments are its children; it paints the
// background.
class TSheetSurface : public QWidget {
    Q_OBJECT

public:
    explicit TSheetSurface(TSheet* sheet);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TSheet* Sheet;
};

class TSheet : public QScrollArea, public IInstrumentHost, public IBackgroundOwner {
    Q_OBJECT

public:
    // A hidden sheet on host (its geometry set by the book).
    TSheet(QWidget* host, ISheetBook& book);
    ~TSheet() override;

    ISheetBook& Book;

    // Instruments on this sheet in stacking order (last = front), sub-instruments included.
    std::vector<TQDElement*> Elements;
    std::unique_ptr<TSheetBckgnd> Background;
    TSheetSurface* Surface;
    // In front of the instruments in edit mode.
    TEditPanel* EditPanel;
    // The sheet's name, shown on its tab and saved as "name".
    std::string Caption;
    // Renames the sheet; its tab follows.
    void SetCaption(const std::string& caption);
    // While the sheet carries the name it was given ("Blatt 2"): that number, so the name
    // follows the interface language. 0 once it was renamed or loaded.
    std::size_t DefaultNumber = 0;

    // Puts a new instrument on this sheet: on its surface, into Elements (its parts right
    // after it), with its edit image, shown. Returns element.
    TQDElement* Place(TQDElement* element) override;
    void Join(TQDElement* element) override { Elements.push_back(element); }
    void Leave(TQDElement* element) override;
    bool InEditMode() const override;
    bool Loading() const override;
    TProject* Project() const override { return &Book.Project(); }
    IInstrumentHost* NewcomerHost() override { return Book.NewcomerHost(); }
    TPropertyEditor* Editor() const override { return Book.Editor(); }
    // Destroys every instrument that is not part of another one (those go with their owner),
    // last first, and empties Elements.
    void ClearElements();
    // Where a new instrument goes: the point of the last right-click on the sheet (once), else
    // the first free spot in the part of the sheet the user sees.
    QPoint NewPlace(TQDElement* element);
    // The top-left corners for count new w x h instruments, in a grid over the free part of
    // what the user sees; the instruments in leaveOut (those being placed) take no room.
    std::vector<QPoint> NewPlaces(int count, int w, int h, const std::vector<TQDElement*>& leaveOut = {});
    // Where the last right-click on the sheet's background was (surface pixels).
    std::optional<QPoint> MenuPoint;
    // The surface grows so that the scroll bars reach every instrument.
    void ElementMoved(const TQDElement* element);
    void ElementRefit(TQDElement* element) override;
    void UpdateExtent();
    // Run-mode or edit-mode painting.
    void SetEditLook(bool edit);
    bool EditLook() const { return EditPainting; }
    // While set the surface paints no background: a render of it gives its instruments alone.
    bool InstrumentsOnly = false;

    // ---- the background's owner ----
    bool BackgroundShown() const override;
    bool BackgroundLoading() const override { return Loading(); }
    void BackgroundChanged(bool colour) override;
    std::string PicturePath(const std::string& name) const override;
    TPropertyEditor* BackgroundEditor() const override { return Book.Editor(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool EditPainting = false;
};

// Colours of the form that hosts the sheets.
constexpr uint32_t RunFormColor = 0xE9DCD1;
constexpr uint32_t EditFormColor = 0xD2EAEC;
