#pragma once
// The sheet book: the sheets in tab order and the visible one, the host widget they fill, the
// "QDSHEET" section and the sheets' part of saving, and the edit session. The window owns
// one; the terminal reaches the instruments through it as its directory of instruments
// (compile, dispatch and the refresh pass walk them) and its sheet switch (sheet() of the
// expression engine). Tests build as many as they need.

#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/uTerminal.h"
#include "sheets/uEditMode.h"
#include "sheets/uSheet.h"

class QWidget;
class TFLSet;
class TProject;

class TSheetBook : public TSheetOrder, public ISheetBook, public IElementDirectory, public ISheetSwitch {
public:
    // The first sheet "Blatt 1" on host (which the sheets fill above the tab strip), shown; the
    // book becomes terminal's directory and sheet switch and declares "QDSHEET" in project.
    TSheetBook(QWidget* host, TTerminal& terminal, TProject& project);
    // Frees every sheet and detaches from the terminal.
    ~TSheetBook();
    TSheetBook(const TSheetBook&) = delete;
    TSheetBook& operator=(const TSheetBook&) = delete;

    TTerminal& Terminal;
    TEditSession Edit;

    // A new hidden sheet appended (not current), captioned "Blatt n".
    TSheet* NewSheet();
    // Destroys the sheet at index with its instruments; the last sheet is never deleted.
    void SheetDelete(int index);
    // Exchanges two sheets.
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
    void RunMode();
    void EditMode();

    // Colour of the sheet tab strip: the current sheet's edit colour in edit mode, its run
    // colour otherwise. The strip follows through OnTabColor.
    uint32_t TabStripColor() const;
    void UpdateTabColor();
    std::function<void(uint32_t)> OnTabColor;
    // Raised after sheets were added, deleted, reordered, renamed or switched: the tab strip
    // shows the sheets and the current one through it.
    std::function<void()> OnSheetsChanged;
    // Hides the channel list (the window's list sets it): its entries may name instruments
    // of a sheet that goes.
    std::function<void()> HideChannels;
    // The window's property panel, where the sheets show the pages of their instruments and
    // backgrounds (null: none). Hidden, writing a half-typed edit first, whenever what it shows
    // may go.
    void SetEditor(TPropertyEditor* editor);
    void HidePropertyPanel();

    // Set after start-up and after a project reset: the next "QDSHEET" read fills the first
    // sheet.
    bool FirstSheetFresh = false;
    const TFLSet* SheetSection = nullptr;

    // ---- what the sheets ask ----
    TProject& Project() override { return OpenProject; }
    TPropertyEditor* Editor() const override { return PanelEditor; }
    bool EditModeOn() const override { return Edit.EditModeOn(); }
    IEditInput& EditInput() override { return Edit; }
    TSheet* CurrentSheet() const override { return Current; }
    IInstrumentHost* NewcomerHost() override { return Current; }
    void SheetCaptionChanged(TSheet& sheet) override;
    void SheetColourChanged(TSheet& sheet) override;
    void ShowAfterLoad(TQDElement* element) override;
    void SheetGone(TSheet* sheet) override;

    // ---- the terminal's directory and sheet switch ----
    void ForEachElement(const std::function<void(TElementBase&)>& visit) override;
    // The sheet numbers are also read by receive threads, hence atomic; a switch they ask for
    // runs on the user-interface thread.
    int CurrentSheetNumber() override { return Shown.load(std::memory_order_acquire); }
    int SheetCount() override { return Count.load(std::memory_order_acquire); }
    void RequestSheet(int number) override;

private:
    class THostWatcher;
    class TAppearFolder;

    void DeclareSection();
    TSheet* SheetFromFile();
    void ShowLoadedInstruments();
    void SheetsChanged();
    void SetHostColor(uint32_t color);
    QRect SheetBounds() const;
    // After every change of the sheets or the current one.
    void Sync();

    TProject& OpenProject;
    TPropertyEditor* PanelEditor = nullptr;
    QPointer<QWidget> Host;
    std::unique_ptr<THostWatcher> Watcher;
    std::unique_ptr<TAppearFolder> AppearFolder;
    // Instruments read from a project file are shown once the whole file is read.
    std::vector<QPointer<TQDElement>> ShownAfterLoad;
    std::atomic<int> Shown{0};
    std::atomic<int> Count{0};
};

// A sheet's given name in the current language: "Blatt n".
QString DefaultSheetCaption(std::size_t number);
