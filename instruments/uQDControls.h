#pragma once
// The instrument base. Every instrument on a sheet is a widget of a class derived from
// TQDElement; the part that compile and dispatch use (expression, compile results, mailbox)
// is the core base TElementBase. Values arrive and are drawn in two steps: receive threads
// only fill the mailbox (SetValue, SetText), the refresh tick on the user-interface thread
// calls UpdateDisplay for the dirty ones.
//
// Each instrument class provides three class-level routines: ElemCreate (a new instrument on
// the current sheet), DeclareFileSection (its project-file section, entries bound to its
// accessors) and BuildListing (its property page into a listing builder, rows bound to the
// same accessors). TQDKind below produces all three from the class's settings table
// (uSettingsTable.h).

#include <QCoreApplication>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/uElementBase.h"
#include "core/uFont.h"
#include "project/uFileLoader.h"
#include "propedit/uPropertyEditor.h"

class TPropertyEditor;
class TShape;
class TQDElement;
class TProject;

// What an instrument needs of the sheet it lives on; the sheets implement it.
class IInstrumentHost {
public:
    // Puts a new instrument on the sheet: on its surface, into its element list, shown.
    virtual TQDElement* Place(TQDElement* element) = 0;
    // Enters the sheet's element list; Leave also frees the instrument's edit image.
    virtual void Join(TQDElement* element) = 0;
    virtual void Leave(TQDElement* element) = 0;
    // The instrument moved, changed size or look: the sheet's extent and the edit image follow.
    virtual void ElementRefit(TQDElement* element) = 0;
    // Whether the window is in edit mode.
    virtual bool InEditMode() const = 0;
    // Whether the sheet's project is being read: what relayouts on every change waits until
    // the file is complete.
    virtual bool Loading() const = 0;
    // The project the sheet is part of (its folder resolves stored file names).
    virtual TProject* Project() const = 0;
    // Where new instruments go (copies too): the visible sheet of the same book.
    virtual IInstrumentHost* NewcomerHost() = 0;
    // The window's property panel; null when there is none.
    virtual TPropertyEditor* Editor() const = 0;

protected:
    ~IInstrumentHost() = default;
};
class TEditComp;

// What a changed setting needs before the instrument shows it right.
enum TEffect : uint8_t {
    efNone,     // stored only
    efRedraw,   // the value is drawn again (UpdateDisplay)
    efRevalue,  // the value is stored again, so it counts as new, and drawn
    efRelabel,  // name and expression texts are rebuilt (NameChanged), then laid out
    efRelayout, // the children are laid out again (PanelResize)
    efRelook,   // the look changed: what is cached of the face is drawn again (LookChanged)
};

class TQDElement : public QWidget, public TElementBase {
    Q_OBJECT

public:
    static constexpr int32_t MaxDenom = 32;
    static constexpr int32_t MaxSource = 255;
    static constexpr int32_t MaxKindName = 16;
    static constexpr int32_t MaxPosition = 9000;
    static constexpr uint32_t DefaultFrameColor = 0xC0C0C0;
    static constexpr int32_t DefaultFrameWidth = 6;
    static constexpr uint32_t DefaultBackColor = 0xFFFFFF;
    // Frame outline while the compile state is shown.
    static constexpr uint32_t CompiledColor = 0xAFD2AE;
    static constexpr uint32_t EmptyColor = 0xC0C0C0;
    static constexpr uint32_t FailedColor = 0xADADD3;

    // Creates the instrument on owner. A part of an instrument that is already on a sheet
    // joins that sheet's elements at once (so that it is compiled and dispatched with the
    // rest); everything else is put on a sheet by TSheet::Place, which ElemCreate calls.
    TQDElement(QWidget* owner, int ioType);
    // Leaves its sheet's element list.
    ~TQDElement() override;

    int32_t KindCode = 0;
    // The section its kind declared in the project of its sheet (set when it is placed);
    // saving and copying use it.
    const TFLSet* FileSection = nullptr;
    std::string KindName;
    double InitValue = 0.0;
    // Covers the whole instrument: its fill is the background, its outline the frame. Every
    // other child lies on top of it.
    TShape* Frame;
    // The sheet whose element list holds this instrument.
    IInstrumentHost* Sheet = nullptr;
    // What edit mode shows and moves in its place (instruments placed on a sheet only).
    QPointer<TEditComp> EditImage;
    // Names this instrument on the clipboard: unique among the instruments of this run, never
    // reused, and starting from a random value so that another program's means nothing here.
    const uint32_t CopyIdent;

    // ---- virtual operations ----
    // (SetValue, SetText and UpdateDisplay come from the core base; the destructor is Destroy.)
    virtual void ResetValue();
    virtual void NameChanged() {}
    virtual void SourceChanged() {}
    virtual void PanelResize() {}
    // The look (colours, ticks, steps) changed; a kind that caches its face drops the cache.
    virtual void LookChanged() { update(); }
    // A copy of this instrument at (0, 0) on the visible sheet of its book, made by the
    // class's factory and filled through its file section; null for an instrument without a
    // section.
    virtual TQDElement* Duplicate();
    // The name of the class's project-file section (empty for a class without one).
    virtual const std::string& SectionName() const;
    void ShowCompileState() override;
    void HideCompileState() override;
    virtual uint32_t GetBackColor() const;
    virtual void SetBackColor(uint32_t color);
    virtual void SetInitValue(double value);
    void SetShownInRun(bool visible) override { setVisible(visible); }

    // ---- accessors bound to file entries and property rows ----
    const std::string& GetDenom() const { return Denom; }
    // At most 32 characters.
    void SetDenom(const std::string& name);
    const std::string& GetSource() const { return Source; }
    // At most 255 characters.
    void SetSource(const std::string& source);
    // Position and size: values above 9000 are ignored; there is no lower limit.
    int32_t GetLeft() const { return x(); }
    void SetLeft(int32_t v);
    int32_t GetTop() const { return y(); }
    void SetTop(int32_t v);
    int32_t GetWidth() const { return width(); }
    void SetWidth(int32_t v);
    int32_t GetHeight() const { return height(); }
    void SetHeight(int32_t v);
    uint32_t GetFrameColor() const { return FrameColor; }
    void SetFrameColor(uint32_t color);
    // The frame width as stored (and saved) unchanged; drawing and layout use UsedFrameWidth.
    int32_t GetFrameWidth() const { return FrameWidth; }
    void SetFrameWidth(int32_t width);
    // The frame width as drawn and laid out: the stored one clamped to 0 .. half the smaller
    // side, so no file value can overflow the layout's arithmetic or cover the face twice.
    int32_t UsedFrameWidth() const;
    double GetInitValue() const { return InitValue; }

    // Send sequence of output instruments: a yellow marker when not connected, red when the
    // output did not compile, otherwise frame (built from OutChannel by the caller) goes to
    // the interfaces: green when one took it, yellow when none did. Returns the outcome.
    int SendFrame(const std::string& frame) { return SendFrameFor(*this, frame); }
    // The same for the output channel of output (a part of this instrument); the marker
    // shows on this one.
    int SendFrameFor(const TQDElement& output, const std::string& frame);
    // Shows the send marker with an outcome.
    void ShowSendMarker(int outcome);

    // The one path every setting writer ends in: the effect, then the sheet and the edit
    // handles follow.
    void Changed(TEffect effect);
    // Enters sheet's element list (TSheet::Place, and parts of placed instruments).
    void JoinSheet(IInstrumentHost* sheet);
    // Whether the window is in edit mode (as the instrument's sheet knows).
    bool EditModeOn() const;
    // Whether the project of the instrument's sheet is being read.
    bool ProjectLoading() const { return Sheet && Sheet->Loading(); }
    // The folder of the project of the instrument's sheet, with its final separator (empty
    // without a sheet or before the project has a file).
    std::string ProjectFolder() const;

protected:
    // The part every Duplicate shares: copy takes this instrument's settings through the
    // class's section and goes to 0, 0. Returns copy.
    TQDElement* CopySettingsTo(TQDElement* copy);
    // After a setting changed: the sheet's scroll extent follows position and size.
    void Refit();
    void resizeEvent(QResizeEvent* event) override;
    // Resizes and lays the children out, also while hidden.
    void Resize(int w, int h);
    void Layout();
    // Applies a font (name, size, style, colour) to a text child.
    static void ApplyFont(QWidget* child, const TFont& font);

    std::string Denom;
    int32_t FrameWidth = DefaultFrameWidth;
    uint32_t FrameColor = DefaultFrameColor;
};

// Puts a new instrument on host (where new, pasted and loaded instruments go); with no host it
// stays unplaced.
TQDElement* PlaceOn(IInstrumentHost* host, TQDElement* element);

// The class-level part every instrument kind shares: the factory that places a new one on a
// sheet, and the two routines that build section and property page from T::SettingsTable(),
// the kind's settings table. The page lives in each property editor that shows the kind
// (InitInstruments defines it there); the section in each project (DeclareInstrumentSections).
template <class T, class Base = TQDElement>
class TQDKind : public Base {
public:
    static T* ElemCreate(IInstrumentHost* host) { return static_cast<T*>(PlaceOn(host, new T)); }
    // Declares the kind's section in sections; instruments read go to where().
    static void DeclareFileSection(TFileSections& sections, const std::function<IInstrumentHost*()>& where);
    static void BuildListing(TListingBuilder& b);
    const std::string& SectionName() const override { return T::SettingsTable().Section(); }

protected:
    // The arguments go to Base: (owner, ioType) for a plain instrument.
    template <class... A>
        requires std::is_constructible_v<Base, A&&...>
    explicit TQDKind(A&&... baseArgs);
};

// Shared drawing routines of the instruments.

// Pixel width of text in font, and the height of "Qg".
int TextWidthOf(const QString& text, const QFont& font);
int TextHeightOf(const QFont& font);
// Draws source into destination's size by area averaging: first every row to the new width,
// then every column to the new height. destination keeps its size.
void ScaleImage(const QImage& source, QImage& destination);
// A built-in image by name ("ausgang4", "eingang", "arrow").
QImage BuiltinImage(const QString& name);
// A square glyph of side pixels from a built-in symbol, its $DDDDDD background transparent.
QPixmap MakeGlyph(const QImage& symbol, int side);
// The side of the glyph on a send button with room pixels for it: room, but at most the
// symbol's own size. A button may be 9000 pixels tall; a larger glyph shows no more of the
// symbol and would cost a scaled image of that size on every resize.
int GlyphSideFor(int room, const QImage& symbol);

// The send button of the numeric output and the string send. It is as tall as the instrument
// (up to 9000 pixels); the style draws a button panel into an image of the button's whole size
// on every paint, so a button larger than the screen draws its panel over the part that can be
// seen only (its edges where the button's are), with the glyph at the button's centre.
class TSendButton : public QToolButton {
public:
    explicit TSendButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
