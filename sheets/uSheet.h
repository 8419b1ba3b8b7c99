#pragma once
// Sheets: the named drawing surfaces that hold instruments, one visible at a time. SheetList
// holds them in tab order; CurrentSheet is the visible one, where new, pasted and loaded
// instruments go. The sheets are the program's directory of instruments (compile, dispatch
// and the refresh pass walk them) and answer sheet() of the expression engine.

#include <QScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instruments/uQDControls.h"

class TQDElement;
class TSheetBckgnd;
class TFLSet;
class TTerminal;
class TSheet;
class TEditPanel;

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

class TSheet : public QScrollArea, public IInstrumentHost {
    Q_OBJECT

public:
    explicit TSheet(QWidget* host);
    ~TSheet() override;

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
    TPropertyEditor* Editor() const override;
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool EditPainting = false;
};

extern std::vector<TSheet*> SheetList;
extern TSheet* CurrentSheet;
// Set after start-up and after a project reset: the next "QDSHEET" read fills the first sheet.
extern bool FirstSheetFresh;
extern TFLSet* SheetSection;

// Start-up: the first sheet on host (which later becomes the run-sheet form), the instrument
// directory, the sheet switch of sheet(), the "QDSHEET" section and the sheets' part of saving.
// The sheets' instruments are compiled into terminal, which reaches them as its directory.
void InitSheets(QWidget* host, TTerminal& terminal);
// Frees every sheet and detaches the sheets from the program (end of a test or of the program).
void DoneSheets();

// The window's property panel, where the sheets show the pages of their instruments and
// backgrounds: set at start-up (InitPropertyEditor), dropped by DoneSheets; null: none.
void SetSheetsEditor(TPropertyEditor* editor);
TPropertyEditor* SheetsEditor();
// Hides the panel, writing a half-typed edit first.
void HidePropertyPanel();

// A new hidden sheet appended to SheetList (not current), captioned "Blatt n".
TSheet* NewSheet();
// Destroys the sheet at index with its instruments; the last sheet is never deleted.
void SheetDelete(int index);
// Exchanges two sheets in SheetList.
void SheetMove(int a, int b);
// Makes the sheet at index current and visible (the tab strip's selection changed).
void SheetChange(int index);
// The sheet part of a new project: one empty sheet "Blatt 1" with a default background.
void ResetSheets();
// Sheets that still carry their given name take it in the current language.
void RenameDefaultSheets();

// The value-reset button: every instrument of every sheet back to its start value.
void ResetAllValues();

// Main page switch: run mode ("Ausführen") and edit mode ("Bearbeiten").
void SheetsRunMode();
void SheetsEditMode();

// Colour of the sheet tab strip: the current sheet's edit colour in edit mode, its run colour
// otherwise. The strip follows through OnTabColor.
uint32_t TabStripColor();
extern std::function<void(uint32_t)> OnTabColor;
void UpdateTabColor();
// Raised after sheets were added, deleted, reordered, renamed or switched: the tab strip
// shows SheetList and CurrentSheet through it.
extern std::function<void()> OnSheetsChanged;

// Colours of the form that hosts the sheets.
constexpr uint32_t RunFormColor = 0xE9DCD1;
constexpr uint32_t EditFormColor = 0xD2EAEC;
