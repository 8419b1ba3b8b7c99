#pragma once
// The property panel's rows and listings. A row is a small panel with a caption and one or two
// editing controls, bound to the edited object through a read and a write callback; it knows
// nothing about instruments. Each class that can be edited (every instrument class, the sheet
// background) owns one listing: the rows of its page, built once and re-captioned on a
// language change. Showing the panel makes one listing visible and loads its rows from the
// object; every write goes to that object.
//
// A page builder:
//
//     TEEListing::BuildOrReuse(Listing);
//     TEEETitel::Add(tr("Numerische Digitalanzeige"));
//     TEEEIntFeld::Add(tr("Nachkommastellen"), Bind<TQDNumericDisp, int32_t>(&T::GetDecimals, &T::SetDecimals));
//     ...
//     TPropertyEditor::ArrangeCurrent();

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/uFont.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class TShape;
class TEEEintrag;
class TPropertyForm;

// The read and write callbacks of one value. The object is the one being edited: the one
// passed to LoadFrom for reading, CurrentObject for writing.
template <class V>
struct TBinding {
    std::function<V(QObject*)> Read;
    std::function<void(QObject*, const V&)> Write;
};

// Every write the panel makes lies between these two: a move or resize it causes itself is
// no change from outside (which the panel would reload its rows for), and a write that
// changed the value marks the project modified.
void BeginPanelWrite();
void EndPanelWrite(bool changed);

// Binds a getter (or field) and a setter of class T. An object of another class reads as the
// value type's default and takes no writes.
template <class T, class V, class R, class W>
TBinding<V> Bind(R read, W write)
{
    return {[read](QObject* o) -> V {
                const T* t = dynamic_cast<const T*>(o);
                return t ? static_cast<V>(std::invoke(read, *t)) : V{};
            },
            [read, write](QObject* o, const V& v) {
                T* t = dynamic_cast<T*>(o);
                if (!t)
                    return;
                const T& object = *t;
                const V before = static_cast<V>(std::invoke(read, object));
                BeginPanelWrite();
                std::invoke(write, *t, v);
                EndPanelWrite(!(static_cast<V>(std::invoke(read, object)) == before));
            }};
}

// Dialogs the rows run; replaceable so that a test can answer them. Each returns whether the
// user confirmed.
struct TEEDialogs {
    static std::function<bool(uint32_t& color)> PickColor;
    static std::function<bool(TFont& font)> PickFont;
    // save: a save dialog (file rows) rather than an open dialog that needs an existing file.
    static std::function<bool(const QString& title, const QString& filter, const QString& dir, bool save,
                              QString& chosen)>
        PickFile;
};

class TEEListing;

// The facade through which the program shows, hides and refreshes the panel.
class TPropertyEditor {
public:
    // Puts the property form into the window's panel (400 pixels wide, placed by geometry in
    // its parent) and empties the listing registry. Listings built before are dropped.
    static void EEInit(QWidget* panel);
    // Finishes a half-typed edit (it is written) and hides the panel.
    static void HideEditor();
    // Loads every row of the shown listing again from the edited object.
    static void RefreshEditor();
    // Stacks the visible rows of the current listing without gaps.
    static void ArrangeCurrent();
    static bool PanelVisible();
    // Left edge for the panel when editing an object at left..left+width in a client area
    // of clientWidth: left edge 0 when the object lies in the rightmost 400 pixels and there
    // is room on the left, else clientWidth - 400.
    static int PanelLeftFor(int left, int width, int clientWidth);

    static constexpr int PanelWidth = 400;
};

// One class's page.
class TEEListing : public TPropertyEditor {
public:
    ~TEEListing();
    TEEListing(const TEEListing&) = delete;
    TEEListing& operator=(const TEEListing&) = delete;

    // Creates home's listing the first time (later Adds create rows) or reuses it (later Adds
    // hand out its rows by identity, so the rows keep their callbacks).
    static void BuildOrReuse(TEEListing*& home);
    static void Reuse(TEEListing* listing);
    static TEEEintrag* NextEntry();
    // The next Add's row is known by this name (a setting's key) rather than by its place.
    static void NameNext(std::string identity);
    // The identity of the row an Add of kind kindName takes now.
    static std::string NextIdentity(const char* kindName);
    // The reused listing's row of that identity, or null.
    static TEEEintrag* FindEntry(const std::string& identity);
    // Lets a reused listing take new rows at its end; false when there is none.
    static bool ResumeBuilding();

    // Runs before the rows load an object (showing, refreshing): a page whose rows depend on
    // the object (shown only up to a count) sets them here.
    std::function<void(QObject*)> BeforeLoad;
    static void Arrange(TEEListing* listing);
    // Places and shows the panel, and loads the listing from object.
    static void ShowListing(TEEListing* listing, QObject* object);

    std::vector<TEEEintrag*> Entries;
    QPointer<QScrollArea> RowBox;
    // The widget in RowBox that holds the rows.
    QPointer<QWidget> Rows;

    static constexpr int MaxListings = 100;

private:
    friend class TEEEintrag;
    friend class TPropertyEditor;
    explicit TEEListing(TEEListing*& home);
    TEEListing*& Home;
    // Rows of each kind handed out in the current build or rebuild, and the pending name.
    std::map<std::string, int> KindCounts;
    std::string PendingIdentity;
};

// Builder and panel state, one each per process.
extern TEEListing* BuildingListing;
extern int BuildY;
extern bool Reusing;
extern int ReuseCursor;
extern TEEListing* CurrentListing;
extern QPointer<QObject> CurrentObject;
extern QPointer<TPropertyForm> PropertyForm;

// Base of all rows: a panel without bevel in its listing's colour, 380 x 40 at the build
// position.
class TEEEintrag : public QWidget {
    Q_OBJECT

public:
    // Free tag set by the page builder; text, colour, file and selection rows publish it in
    // CurrentRowIndex before their callbacks.
    int32_t RowIndex = 0;
    // What a rebuild finds the row by: the name the builder gave it (TEEListing::NameNext),
    // else its kind and its place among the rows of that kind.
    std::string Identity;

    // Fetches the value(s) from object into the controls.
    virtual void LoadFrom(QObject* object) { Q_UNUSED(object); }
    // Writes an edit that was typed but not yet finished; the panel is about to close.
    virtual void CommitPending() {}

    static constexpr int RowWidth = 380;
    static constexpr int RowHeight = 40;

protected:
    explicit TEEEintrag(int height = RowHeight);

    // A new row of kind Row on the listing being built, or, when the listing is reused, its
    // existing row of the same identity (which keeps the callbacks it was created with). A
    // reused listing that lacks the row gets it appended, so no caption is ever dropped.
    template <class Row, class... A>
    static Row* Take(A&&... args)
    {
        const std::string identity = TEEListing::NextIdentity(typeid(Row).name());
        if (Reusing) {
            if (auto* row = dynamic_cast<Row*>(TEEListing::FindEntry(identity)))
                return row;
            if (!TEEListing::ResumeBuilding())
                return nullptr;
        }
        if (!BuildingListing)
            return nullptr;
        auto* row = new Row(std::forward<A>(args)...);
        row->Identity = identity;
        Place(row);
        return row;
    }
    static void Place(TEEEintrag* row);

    void PublishIndex() const;
    static QObject* Target() { return CurrentObject.data(); }
    QLabel* MakeLabel(int left, int top, int width, int height);
    QLineEdit* MakeEdit(int left, int width);
    QToolButton* MakeArrowButton();
    void SetRowColor(uint32_t color);
    // Sizes a check box to its caption, so that "Zeigen" never reads "Zeiger".
    void FitCheck(QCheckBox* box);
    // Captions of some kinds are held in a limited number of characters.
    static QString Cut(const QString& text, int limit) { return text.left(limit); }
};

// Page title, bold.
class TEEETitel : public TEEEintrag {
    Q_OBJECT
public:
    static TEEETitel* Add(const QString& caption);
    QLabel* Caption;

private:
    friend class TEEEintrag;
    TEEETitel();
};

// A 1-pixel separator line.
class TEEELinie : public TEEEintrag {
    Q_OBJECT
public:
    static TEEELinie* Add();

private:
    friend class TEEEintrag;
    TEEELinie();
};

// A read-only description text of the given height.
class TEEEBeschreibung : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEBeschreibung* Add(int height, const QString& text);
    QPlainTextEdit* Text;

private:
    friend class TEEEintrag;
    explicit TEEEBeschreibung(int height);
};

// A caption and a text edit; the text is written unchanged when editing is done.
class TEEEZeichenfeld : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEZeichenfeld* Add(const QString& caption, TBinding<std::string> text);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;

private:
    friend class TEEEintrag;
    explicit TEEEZeichenfeld(TBinding<std::string> text);
    void EditingDone();
    TBinding<std::string> Text;
};

// A text edit with a check box beside it.
class TEEEZeichenUAuswahl : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEZeichenUAuswahl* Add(const QString& caption, const QString& checkCaption,
                                    TBinding<std::string> text, TBinding<bool> flag);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;
    QCheckBox* Check;
    // The check box grows with its caption.
    void SetCaptions(const QString& caption, const QString& checkCaption);

protected:
    friend class TEEEintrag;
    TEEEZeichenUAuswahl(TBinding<std::string> text, TBinding<bool> flag);
    void EditingDone();
    TBinding<std::string> Text;
    TBinding<bool> Flag;
};

// The input expression with a "show" check box, in the input colour.
class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
    Q_OBJECT
public:
    static TEEEEingangUAuswahl* Add(TBinding<std::string> text, TBinding<bool> flag);
    QLabel* Sign;

private:
    friend class TEEEintrag;
    TEEEEingangUAuswahl(TBinding<std::string> text, TBinding<bool> flag);
};

// The output channel with a "show" check box, in the output colour.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
    Q_OBJECT
public:
    static TEEEAusgangUAuswahl* Add(TBinding<std::string> text, TBinding<bool> flag);
    QLabel* Sign;

private:
    friend class TEEEintrag;
    TEEEAusgangUAuswahl(TBinding<std::string> text, TBinding<bool> flag);
};

// The input expression alone.
class TEEEEingang : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEEingang* Add(TBinding<std::string> text);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLabel* Sign;
    QLineEdit* Edit;

protected:
    friend class TEEEintrag;
    explicit TEEEEingang(TBinding<std::string> text);
    void EditingDone();
    TBinding<std::string> Text;
};

// The output channel alone.
class TEEEAusgang : public TEEEEingang {
    Q_OBJECT
public:
    static TEEEAusgang* Add(TBinding<std::string> text);

private:
    friend class TEEEintrag;
    explicit TEEEAusgang(TBinding<std::string> text);
};

// One number field: the caption and a short edit. Applying converts the text; a text that
// does not convert writes nothing and stays as typed, a good one is written and re-read.
class TEEEEinfachFeld : public TEEEintrag {
    Q_OBJECT
public:
    void CommitPending() override;
    virtual void Apply() = 0;
    QLabel* Caption;
    QLineEdit* Edit;

protected:
    TEEEEinfachFeld();
};

// The numbers a row edits: text in and out, as the value-text functions write and read them.
template <class V>
struct TEENumber;
template <>
struct TEENumber<int32_t> {
    static QString Text(int32_t v);
    // False when the edit's text is no integer; value is then untouched.
    static bool Read(const QLineEdit* edit, int32_t& value);
    // After an edit the pair shows the object's values again only for reals.
    static constexpr bool PairReReads = false;
};
template <>
struct TEENumber<double> {
    static QString Text(double v);
    static bool Read(const QLineEdit* edit, double& value);
    static constexpr bool PairReReads = true;
};
// Sets an edit's text without marking it as typed by the user.
void ShowText(QLineEdit* edit, const QString& text);

// One number of type V (integer or real).
template <class V>
class TEEEZahlFeld : public TEEEEinfachFeld {
public:
    static TEEEZahlFeld* Add(const QString& caption, TBinding<V> value)
    {
        auto* row = Take<TEEEZahlFeld>(std::move(value));
        if (row)
            row->Caption->setText(Cut(caption, 32));
        return row;
    }
    void LoadFrom(QObject* object) override { ShowText(Edit, TEENumber<V>::Text(Value.Read(object))); }
    void Apply() override
    {
        V v{};
        if (!TEENumber<V>::Read(Edit, v))
            return;
        Value.Write(Target(), v);
        LoadFrom(Target());
    }

private:
    friend class TEEEintrag;
    explicit TEEEZahlFeld(TBinding<V> value) : Value(std::move(value)) {}
    TBinding<V> Value;
};
using TEEEIntFeld = TEEEZahlFeld<int32_t>;
using TEEERealFeld = TEEEZahlFeld<double>;

// Two labelled number edits on one row, such as X and Y. Only the edit that finished is
// applied.
class TEEEPaarFeld : public TEEEintrag {
    Q_OBJECT
public:
    void CommitPending() override;
    // which: 1 or 2.
    virtual void Apply(int which) = 0;
    QLabel* Caption;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;

protected:
    TEEEPaarFeld();
    void SetCaptions(const QString& caption, const QString& label1, const QString& label2);
};

// Two numbers of type V; the real pair shows the object's values again after every edit.
template <class V>
class TEEEZahlPaar : public TEEEPaarFeld {
public:
    static TEEEZahlPaar* Add(const QString& caption, const QString& label1, const QString& label2,
                             TBinding<V> value1, TBinding<V> value2)
    {
        auto* row = Take<TEEEZahlPaar>(std::move(value1), std::move(value2));
        if (row)
            row->SetCaptions(caption, label1, label2);
        return row;
    }
    void LoadFrom(QObject* object) override
    {
        ShowText(Edit1, TEENumber<V>::Text(Value1.Read(object)));
        ShowText(Edit2, TEENumber<V>::Text(Value2.Read(object)));
    }
    void Apply(int which) override
    {
        V v{};
        if (which == 1 && TEENumber<V>::Read(Edit1, v))
            Value1.Write(Target(), v);
        else if (which == 2 && TEENumber<V>::Read(Edit2, v))
            Value2.Write(Target(), v);
        if (TEENumber<V>::PairReReads)
            LoadFrom(Target());
    }

private:
    friend class TEEEintrag;
    TEEEZahlPaar(TBinding<V> value1, TBinding<V> value2) : Value1(std::move(value1)), Value2(std::move(value2)) {}
    TBinding<V> Value1, Value2;
};
using TEEEIntPaar = TEEEZahlPaar<int32_t>;
using TEEERealPaar = TEEEZahlPaar<double>;

// Two captioned number edits; applying converts both and writes each that converts.
class TEEEDoppelFeld : public TEEEintrag {
    Q_OBJECT
public:
    void CommitPending() override;
    virtual void Apply() = 0;
    QLabel* Caption1;
    QLineEdit* Edit1;
    QLabel* Caption2;
    QLineEdit* Edit2;

protected:
    TEEEDoppelFeld();
    void SetCaptions(const QString& caption1, const QString& caption2);
};

// Two captioned numbers of type V.
template <class V>
class TEEEZahlDoppel : public TEEEDoppelFeld {
public:
    static TEEEZahlDoppel* Add(const QString& caption1, const QString& caption2, TBinding<V> value1,
                               TBinding<V> value2)
    {
        auto* row = Take<TEEEZahlDoppel>(std::move(value1), std::move(value2));
        if (row)
            row->SetCaptions(caption1, caption2);
        return row;
    }
    void LoadFrom(QObject* object) override
    {
        ShowText(Edit1, TEENumber<V>::Text(Value1.Read(object)));
        ShowText(Edit2, TEENumber<V>::Text(Value2.Read(object)));
    }
    void Apply() override
    {
        V v{};
        if (TEENumber<V>::Read(Edit1, v))
            Value1.Write(Target(), v);
        if (TEENumber<V>::Read(Edit2, v))
            Value2.Write(Target(), v);
    }

private:
    friend class TEEEintrag;
    TEEEZahlDoppel(TBinding<V> value1, TBinding<V> value2) : Value1(std::move(value1)), Value2(std::move(value2)) {}
    TBinding<V> Value1, Value2;
};
using TEEEIntDoppel = TEEEZahlDoppel<int32_t>;
using TEEERealDoppel = TEEEZahlDoppel<double>;

// A flag as a check box.
class TEEEAuswahlFeld : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEAuswahlFeld* Add(const QString& caption, const QString& checkCaption, TBinding<bool> flag);
    void LoadFrom(QObject* object) override;
    void Apply();
    QLabel* Caption;
    QCheckBox* Check;

private:
    friend class TEEEintrag;
    explicit TEEEAuswahlFeld(TBinding<bool> flag);
    TBinding<bool> Flag;
};

// A choice from a list; a new selection is written at once.
class TEEEAuswahlbox : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEAuswahlbox* Add(const QString& caption, const QStringList& items, TBinding<int32_t> index);
    void LoadFrom(QObject* object) override;
    QLabel* Caption;
    QComboBox* Box;

private:
    friend class TEEEintrag;
    explicit TEEEAuswahlbox(TBinding<int32_t> index);
    void SelectionChanged(int index);
    TBinding<int32_t> Index;
    bool Filling = false;
};

// A colour as "$" text, a swatch and a colour dialog.
class TEEEFarbe : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEFarbe* Add(const QString& caption, TBinding<uint32_t> color);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;
    TShape* Swatch;
    QToolButton* Arrow;
    uint32_t DialogColor = 0;

private:
    friend class TEEEintrag;
    explicit TEEEFarbe(TBinding<uint32_t> color);
    void EditingDone();
    void RunDialog();
    void Write(uint32_t color);
    TBinding<uint32_t> Color;
};

// A font: name and size edits, a colour swatch and a font dialog.
class TEEEFont : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEFont* Add(const QString& caption, TBinding<TFont> font);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* NameEdit;
    QLineEdit* SizeEdit;
    TShape* Swatch;
    QToolButton* Arrow;
    // The font the dialogs start from and edits change.
    TFont DialogFont;

    // The toolkit's "default colour" value; shown as black.
    static constexpr uint32_t DefaultColor = 0x20000000;

private:
    friend class TEEEintrag;
    explicit TEEEFont(TBinding<TFont> font);
    void EditingDone();
    void RunFontDialog();
    void RunColorDialog();
    void ShowSwatch(uint32_t color);
    TBinding<TFont> Font;
};

// A file name with a dialog button: an existing picture (open dialog) or any file (save
// dialog). A name chosen in the project folder is stored without its folder.
class TEEEBildDatei : public TEEEintrag {
    Q_OBJECT
public:
    static TEEEBildDatei* Add(const QString& caption, TBinding<std::string> text);
    void LoadFrom(QObject* object) override;
    void CommitPending() override;
    QLabel* Caption;
    QLineEdit* Edit;
    QToolButton* Arrow;
    // Why the named file could not be used, in small red text under the name; hidden when
    // there is nothing to say.
    QLabel* Problem;
    std::string FileNameText;
    // Asked for the problem text after every load and write (CurrentRowIndex published);
    // none: the row never shows one.
    std::function<QString(QObject* object)> ProblemOf;

protected:
    friend class TEEEintrag;
    TEEEBildDatei(TBinding<std::string> text, bool save);
    void EditingDone();
    void RunDialog();
    void ShowProblem(QObject* object);
    TBinding<std::string> Text;
    const bool SaveDialog;
};

class TEEEDateiauswahl : public TEEEBildDatei {
    Q_OBJECT
public:
    static TEEEDateiauswahl* Add(const QString& caption, TBinding<std::string> text);

private:
    friend class TEEEintrag;
    explicit TEEEDateiauswahl(TBinding<std::string> text);
};
