#pragma once
// Longer than our usual 600 lines on purpose: one class template whose every row kind and
// shared run every kind's table is written in; split, the declaration vocabulary would be
// scattered over headers that always go together.
//
// An instrument kind's settings, each declared once.
//
// A kind lists its property page as rows in page order; each row names the settings it edits,
// and each setting carries its file key, its accessor and what a change needs (TEffect). The
// kind's file section (in the file order, which FileOrder gives where it differs from the
// page), its property page, the copy Duplicate makes and the named setters all come from
// this one table:
//
//     const TSettingsTable<TQDNumericDisp>& TQDNumericDisp::SettingsTable()
//     {
//         using T = TQDNumericDisp;
//         static const TSettingsTable<T> table = [] {
//             TSettingsTable<T> t("QDNUMERICDISP", "uqdnumericdisp");
//             t.Title(QT_TRANSLATE_NOOP("uqdnumericdisp", "Numerische Digitalanzeige"));
//             t.Line();
//             t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdnumericdisp", "Nachkommastellen"),
//                             {"decimal", t.Field(&T::Decimals, efRevalue)});
//             ...
//             t.FileOrder({"denom", "source", "unit", ...});
//             return t;
//         }();
//         return table;
//     }
//
// Row functions are named after the row kinds of the property editor (Feld<int32_t> is
// TEEEIntFeld, Paar<double> TEEERealPaar, ...). Captions are source texts, translated in the
// table's context each time the page is built, so a language change only rebuilds the page.

#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <any>
#include <cassert>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "instruments/uKindInfo.h"
#include "instruments/uQDControls.h"

// A translatable caption: a source text and the context it is translated in (the table's own
// when none is given). With an argument, "%1" in the translation is replaced by it.
struct TCaption {
    TCaption() = default;
    TCaption(const char* text) : Text(text) {}
    TCaption(const char* context, const char* text, int arg = -1) : Context(context), Text(text), Arg(arg) {}

    const char* Context = nullptr;
    const char* Text = nullptr;
    int Arg = -1;

    QString Translate(const char* tableContext) const
    {
        if (!Text || !*Text)
            return QString();
        QString s = QCoreApplication::translate(Context ? Context : tableContext, Text);
        return Arg >= 0 ? s.arg(Arg) : s;
    }
};

// The captions every page shares.
inline TCaption Common(const char* text) { return TCaption("uqdcontrols", text); }

// How one value of T is read and written. Set is the whole writer: store, effect, refit.
template <class T, class V>
struct TAccess {
    std::function<V(const T&)> Get;
    std::function<void(T&, const V&)> Set;
};

// One setting: its file key (empty: not stored) and its accessor.
template <class T, class V>
struct TSet {
    std::string Key;
    TAccess<T, V> Access;
};

template <class T>
class TSettingsTable {
public:
    using TSection = TFLSection<T, TQDElement>;
    using TWhen = std::function<bool(const T&)>;

    TSettingsTable(std::string section, const char* context) : SectionName(std::move(section)), Context(context) {}

    // ---- accessors ----

    // What follows a stored value: one of the shared effects, or a step of the kind's own
    // (then only the refit), such as a caption that lets the instrument grow around its face.
    using TStep = void (T::*)();

    // A field of T (or of a base of T): stored (through limit, when given), then effect.
    template <class V, class C, class E>
    TAccess<T, V> Field(V C::*field, E effect, std::function<V(const V&)> limit = {}) const
    {
        V T::*f = field;
        return {[f](const T& o) { return o.*f; },
                [f, effect, limit](T& o, const V& v) {
                    o.*f = limit ? limit(v) : v;
                    Follow(o, effect);
                }};
    }
    // A field of a part (a member of T such as its caption part or its look).
    template <class P, class V, class C, class E>
    TAccess<T, V> Field(P C::*part, V P::*field, E effect, std::function<V(const V&)> limit = {}) const
    {
        P T::*p = part;
        return {[p, field](const T& o) { return (o.*p).*field; },
                [p, field, effect, limit](T& o, const V& v) {
                    (o.*p).*field = limit ? limit(v) : v;
                    Follow(o, effect);
                }};
    }
    // A getter and a setter that does all itself (the base's position, name, colours, ...).
    template <class V, class G, class S>
    TAccess<T, V> Access(G get, S set) const
    {
        return {[get](const T& o) -> V { return std::invoke(get, o); },
                [set](T& o, const V& v) { std::invoke(set, o, v); }};
    }
    // A getter and a setter that only stores; effect and refit follow.
    template <class V, class G, class S>
    TAccess<T, V> Access(G get, S set, TEffect effect) const
    {
        return {[get](const T& o) -> V { return std::invoke(get, o); },
                [set, effect](T& o, const V& v) {
                    std::invoke(set, o, v);
                    o.Changed(effect);
                }};
    }
    // Texts stored in at most n characters.
    static std::function<std::string(const std::string&)> CutTo(std::size_t n)
    {
        return [n](const std::string& s) { return s.substr(0, n); };
    }

    // ---- rows, in page order ----

    // Options of a row after it was added.
    class TRowRef {
    public:
        // Shown and stored only while when(object) holds (indexed entries up to a count).
        TRowRef& When(TWhen when)
        {
            Table.Rows[Row].When = when;
            for (std::size_t s : Table.Rows[Row].Settings)
                Table.Values[s].When = when;
            return *this;
        }
        // Shown only while when(object) holds; the entries are stored regardless (rows that
        // belong to one side of a mode).
        TRowRef& ShowWhen(TWhen when)
        {
            Table.Rows[Row].When = when;
            return *this;
        }
        // Editable only while when(object) holds.
        TRowRef& EnableWhen(TWhen when)
        {
            Table.Rows[Row].Enabled = when;
            return *this;
        }
        // A change through this row shows, hides or resizes other rows (a count, a mode, an
        // orientation): after each edit through it the page loads again, show and enable
        // conditions and every row's value.
        TRowRef& Reshows()
        {
            Table.Rows[Row].Reshows = true;
            return *this;
        }

    private:
        friend class TSettingsTable;
        TRowRef(TSettingsTable& table, std::size_t row) : Table(table), Row(row) {}
        TSettingsTable& Table;
        std::size_t Row;
    };

    void Title(TCaption caption)
    {
        AddRow("title", [caption](TListingBuilder& lb, const char* ctx) {
            return TEEETitel::Add(lb, caption.Translate(ctx));
        }, {});
    }
    void Line()
    {
        AddRow("line" + std::to_string(Lines++),
               [](TListingBuilder& lb, const char*) { return TEEELinie::Add(lb); }, {});
    }
    void Description(int height, TCaption text)
    {
        AddRow("description", [height, text](TListingBuilder& lb, const char* ctx) {
            return TEEEBeschreibung::Add(lb, height, text.Translate(ctx));
        }, {});
    }

    TRowRef Zeichenfeld(TCaption caption, TSet<T, std::string> text)
    {
        return AddRow(text.Key, [caption, b = Binding(text.Access)](TListingBuilder& lb, const char* ctx) {
            return TEEEZeichenfeld::Add(lb, caption.Translate(ctx), b);
        }, {Setting(text)});
    }
    TRowRef ZeichenUAuswahl(TCaption caption, TCaption check, TSet<T, std::string> text, TSet<T, bool> flag)
    {
        return AddRow(text.Key + "+" + flag.Key,
                      [caption, check, b = Binding(text.Access), f = Binding(flag.Access)](TListingBuilder& lb,
                                                                                           const char* ctx) {
                          return TEEEZeichenUAuswahl::Add(lb, caption.Translate(ctx), check.Translate(ctx), b, f);
                      },
                      {Setting(text), Setting(flag)});
    }
    // caption and check replace the row's own "Eingang" and "Zeigen" when given.
    TRowRef EingangUAuswahl(TSet<T, std::string> text, TSet<T, bool> flag, TCaption caption = {}, TCaption check = {})
    {
        return AddRow(text.Key + "+" + flag.Key,
                      [b = Binding(text.Access), f = Binding(flag.Access), caption, check](TListingBuilder& lb,
                                                                                           const char* ctx) {
                          auto* row = TEEEEingangUAuswahl::Add(lb, b, f);
                          // Through SetCaptions, so the check box grows with its caption.
                          if (caption.Text || check.Text)
                              row->SetCaptions(caption.Text ? caption.Translate(ctx) : row->Caption->text(),
                                               check.Text ? check.Translate(ctx) : row->Check->text());
                          return row;
                      },
                      {Setting(text), Setting(flag)});
    }
    TRowRef AusgangUAuswahl(TSet<T, std::string> text, TSet<T, bool> flag)
    {
        return AddRow(text.Key + "+" + flag.Key,
                      [b = Binding(text.Access), f = Binding(flag.Access)](TListingBuilder& lb, const char*) {
                          return TEEEAusgangUAuswahl::Add(lb, b, f);
                      },
                      {Setting(text), Setting(flag)});
    }
    TRowRef Eingang(TSet<T, std::string> text)
    {
        return AddRow(text.Key, [b = Binding(text.Access)](TListingBuilder& lb, const char*) {
            return TEEEEingang::Add(lb, b);
        }, {Setting(text)});
    }
    TRowRef Ausgang(TSet<T, std::string> text)
    {
        return AddRow(text.Key, [b = Binding(text.Access)](TListingBuilder& lb, const char*) {
            return TEEEAusgang::Add(lb, b);
        }, {Setting(text)});
    }
    // TEEEIntFeld (V int32_t) or TEEERealFeld (V double).
    template <class V>
    TRowRef Feld(TCaption caption, TSet<T, V> value)
    {
        return AddRow(value.Key, [caption, b = Binding(value.Access)](TListingBuilder& lb, const char* ctx) {
            return TEEEZahlFeld<V>::Add(lb, caption.Translate(ctx), b);
        }, {Setting(value)});
    }
    // TEEEIntPaar or TEEERealPaar over two settings of their own.
    template <class V>
    TRowRef Paar(TCaption caption, TCaption label1, TCaption label2, TSet<T, V> value1, TSet<T, V> value2)
    {
        return AddRow(value1.Key + "+" + value2.Key,
                      [caption, label1, label2, a = Binding(value1.Access),
                       b = Binding(value2.Access)](TListingBuilder& lb, const char* ctx) {
                          return TEEEZahlPaar<V>::Add(lb, caption.Translate(ctx), label1.Translate(ctx),
                                                      label2.Translate(ctx), a, b);
                      },
                      {Setting(value1), Setting(value2)});
    }
    // TEEEIntPaar over one "x= y=" entry (position, size).
    TRowRef IntXY(TCaption caption, TCaption label1, TCaption label2, std::string key, TAccess<T, int32_t> x,
                  TAccess<T, int32_t> y)
    {
        TSettingEntry s;
        s.Key = key;
        s.Declare = [key, x, y](TSection& sec) -> TFLEintrag& { return sec.IntXY(key, x.Get, x.Set, y.Get, y.Set); };
        Values.push_back(std::move(s));
        return AddRow(key,
                      [caption, label1, label2, a = Binding(x), b = Binding(y)](TListingBuilder& lb, const char* ctx) {
                          return TEEEIntPaar::Add(lb, caption.Translate(ctx), label1.Translate(ctx),
                                                  label2.Translate(ctx), a, b);
                      },
                      {Values.size() - 1});
    }
    // TEEEIntDoppel or TEEERealDoppel.
    template <class V>
    TRowRef Doppel(TCaption caption1, TCaption caption2, TSet<T, V> value1, TSet<T, V> value2)
    {
        return AddRow(value1.Key + "+" + value2.Key,
                      [caption1, caption2, a = Binding(value1.Access),
                       b = Binding(value2.Access)](TListingBuilder& lb, const char* ctx) {
                          return TEEEZahlDoppel<V>::Add(lb, caption1.Translate(ctx), caption2.Translate(ctx), a, b);
                      },
                      {Setting(value1), Setting(value2)});
    }
    TRowRef AuswahlFeld(TCaption caption, TCaption check, TSet<T, bool> flag)
    {
        return AddRow(flag.Key, [caption, check, b = Binding(flag.Access)](TListingBuilder& lb, const char* ctx) {
            return TEEEAuswahlFeld::Add(lb, caption.Translate(ctx), check.Translate(ctx), b);
        }, {Setting(flag)});
    }
    // A choice; stored as the name at the index ("enum" entry) when fileNames are given,
    // otherwise as the index.
    TRowRef Auswahlbox(TCaption caption, std::vector<TCaption> items, TSet<T, int32_t> index,
                       std::vector<std::string> fileNames = {})
    {
        std::size_t setting;
        if (fileNames.empty())
            setting = Setting(index);
        else
            setting = EnumSetting(index, std::move(fileNames));
        return AddRow(index.Key, [caption, items, b = Binding(index.Access)](TListingBuilder& lb, const char* ctx) {
            QStringList texts;
            for (const TCaption& item : items)
                texts << item.Translate(ctx);
            return TEEEAuswahlbox::Add(lb, caption.Translate(ctx), texts, b);
        }, {setting});
    }
    TRowRef Farbe(TCaption caption, TSet<T, uint32_t> color)
    {
        return AddRow(color.Key, [caption, b = Binding(color.Access)](TListingBuilder& lb, const char* ctx) {
            return TEEEFarbe::Add(lb, caption.Translate(ctx), b);
        }, {Setting(color)});
    }
    TRowRef Font(TCaption caption, TSet<T, TFont> font)
    {
        return AddRow(font.Key, [caption, b = Binding(font.Access)](TListingBuilder& lb, const char* ctx) {
            return TEEEFont::Add(lb, caption.Translate(ctx), b);
        }, {Setting(font)});
    }
    // problem: why the object could not use the file it names (empty: it could), shown
    // under the name.
    TRowRef BildDatei(TCaption caption, TSet<T, std::string> file, std::function<QString(const T&)> problem = {})
    {
        return AddRow(file.Key, [caption, b = Binding(file.Access), problem](TListingBuilder& lb, const char* ctx) {
            TEEEBildDatei* row = TEEEBildDatei::Add(lb, caption.Translate(ctx), b);
            if (problem)
                row->ProblemOf = [problem](QObject* o) {
                    const T* t = dynamic_cast<const T*>(o);
                    return t ? problem(*t) : QString();
                };
            return row;
        }, {Setting(file)});
    }
    TRowRef Dateiauswahl(TCaption caption, TSet<T, std::string> file)
    {
        return AddRow(file.Key, [caption, b = Binding(file.Access)](TListingBuilder& lb, const char* ctx) {
            return TEEEDateiauswahl::Add(lb, caption.Translate(ctx), b);
        }, {Setting(file)});
    }

    // ---- the rows and entries every instrument shares ----

    // TEEEZeichenUAuswahl "Name" / "Zeigen": the name and its show flag.
    TRowRef Name(TSet<T, bool> show)
    {
        return ZeichenUAuswahl(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Name")),
                               Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")), {"denom", DenomAccess()},
                               std::move(show));
    }
    TAccess<T, std::string> DenomAccess() const { return Access<std::string>(&T::GetDenom, &T::SetDenom); }
    TAccess<T, std::string> SourceAccess() const { return Access<std::string>(&T::GetSource, &T::SetSource); }
    TRowRef Position()
    {
        return IntXY(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Position")),
                     Common(QT_TRANSLATE_NOOP("uqdcontrols", "X =")), Common(QT_TRANSLATE_NOOP("uqdcontrols", "Y =")),
                     "position", Access<int32_t>(&T::GetLeft, &T::SetLeft), Access<int32_t>(&T::GetTop, &T::SetTop));
    }
    TRowRef Size()
    {
        return IntXY(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Abmaße")),
                     Common(QT_TRANSLATE_NOOP("uqdcontrols", "Breite")),
                     Common(QT_TRANSLATE_NOOP("uqdcontrols", "Höhe")), "size",
                     Access<int32_t>(&T::GetWidth, &T::SetWidth), Access<int32_t>(&T::GetHeight, &T::SetHeight));
    }
    TRowRef TextFont(TAccess<T, TFont> font)
    {
        return Font(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Schriftart")), {"font", std::move(font)});
    }
    TRowRef BackColor()
    {
        return Farbe(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Hintergrundfarbe")),
                     {"bckGndColor", Access<uint32_t>(&T::GetBackColor, &T::SetBackColor)});
    }
    TRowRef FrameColor()
    {
        return Farbe(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Rahmenfarbe")),
                     {"frameColor", Access<uint32_t>(&T::GetFrameColor, &T::SetFrameColor)});
    }
    TRowRef FrameWidth()
    {
        return Feld<int32_t>(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Rahmenbreite")),
                             {"framewidth", Access<int32_t>(&T::GetFrameWidth, &T::SetFrameWidth)});
    }

    // ---- runs of rows many pages share ----

    // "Name" and the expression ("Eingang", or "Ausgang" for an output), each with "Zeigen";
    // the expression is stored as "source".
    void NameRows(TSet<T, bool> showName, TSet<T, bool> showSource, bool output = false)
    {
        Name(std::move(showName));
        if (output)
            AusgangUAuswahl({"source", SourceAccess()}, std::move(showSource));
        else
            EingangUAuswahl({"source", SourceAccess()}, std::move(showSource));
    }
    // "Einheit" with "Zeigen".
    TRowRef UnitRow(TSet<T, std::string> unit, TSet<T, bool> show)
    {
        return ZeichenUAuswahl(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Einheit")),
                               Common(QT_TRANSLATE_NOOP("uqdcontrols", "Zeigen")), std::move(unit), std::move(show));
    }
    // "Position" and "Abmaße" between two lines.
    void PlaceRows()
    {
        Line();
        Position();
        Size();
        Line();
    }
    // "Schriftart", "Hintergrundfarbe", "Rahmenfarbe", "Rahmenbreite": how most pages end.
    void FaceRows(TAccess<T, TFont> font)
    {
        TextFont(std::move(font));
        BackColor();
        FrameColor();
        FrameWidth();
    }
    // "Modus" (input, output or both) and "Ausrichtung" (horizontal or vertical) of the gauge
    // and the bar graph, stored by name.
    void ModeRows(TAccess<T, int32_t> mode, TAccess<T, int32_t> orientation)
    {
        Auswahlbox(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Modus")),
                   {Common(QT_TRANSLATE_NOOP("uqdcontrols", "Eingang")),
                    Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ausgang")),
                    Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ein- und Ausgang"))},
                   {"mode", std::move(mode)}, {"in", "out", "inOut"})
            .Reshows(); // the output's rows show with the mode
        Auswahlbox(Common(QT_TRANSLATE_NOOP("uqdcontrols", "Ausrichtung")),
                   {Common(QT_TRANSLATE_NOOP("uqdcontrols", "Horizontal")),
                    Common(QT_TRANSLATE_NOOP("uqdcontrols", "Vertikal"))},
                   {"orientation", std::move(orientation)}, {"horz", "vert"})
            .Reshows(); // turning swaps width and height
    }

    // ---- entries without a row ----

    template <class V>
    void FileOnly(TSet<T, V> value)
    {
        Setting(value);
    }
    void FileOnlyEnum(TSet<T, int32_t> value, std::vector<std::string> names) { EnumSetting(value, std::move(names)); }

    // The file's order of the keys, where it differs from the page's. Every stored key once.
    void FileOrder(std::initializer_list<const char*> keys) { Order.assign(keys.begin(), keys.end()); }

    // ---- what the table produces ----

    // The kind's file section, entries in file order; its factory makes the kind's objects.
    TFLSet* DeclareSection(TFileSections& sections, std::function<T*()> factory) const
    {
        TSection section(sections, SectionName, std::move(factory));
        auto declare = [&section](const TSettingEntry& s) {
            TFLEintrag& entry = s.Declare(section);
            if (s.When)
                entry.StoreIf = [when = s.When](void* root) {
                    return when(static_cast<const T&>(*static_cast<TQDElement*>(root)));
                };
        };
        if (Order.empty()) {
            for (const TSettingEntry& s : Values)
                if (!s.Key.empty())
                    declare(s);
        } else {
            for (const std::string& key : Order) {
                const TSettingEntry* s = Find(key);
                assert(s && "a key of the file order names no setting");
                if (s)
                    declare(*s);
            }
        }
        return &section.Set;
    }

    // Builds the kind's page, or re-captions it after a language change.
    void BuildListing(TListingBuilder& lb) const
    {
        for (const TRowEntry& r : Rows) {
            lb.NameNext(r.Identity);
            r.Add(lb, Context)->Reshows = r.Reshows;
        }
        TEEListing& listing = lb.Listing();
        listing.BeforeLoad = [this, &listing](QObject* object) { ShowRowsFor(listing, object); };
    }

    // The named setters: writes value to the setting of that key, through its one path.
    template <class V>
    void Put(T& object, std::string_view key, const V& value) const
    {
        const TSettingEntry* s = Find(key);
        const auto* write = s ? std::any_cast<std::function<void(T&, const V&)>>(&s->Write) : nullptr;
        assert(write && "no setting of that key and type");
        if (write)
            (*write)(object, value);
    }

    // Every stored key in file order (tests hold it against the file layout).
    std::vector<std::string> FileKeys() const
    {
        if (!Order.empty())
            return Order;
        std::vector<std::string> keys;
        for (const TSettingEntry& s : Values)
            if (!s.Key.empty())
                keys.push_back(s.Key);
        return keys;
    }
    const std::string& Section() const { return SectionName; }

private:
    struct TSettingEntry {
        std::string Key;
        std::function<TFLEintrag&(TSection&)> Declare;
        std::any Write; // std::function<void(T&, const V&)>
        TWhen When;
    };
    struct TRowEntry {
        std::string Identity;
        std::function<TEEEintrag*(TListingBuilder& lb, const char* context)> Add;
        std::vector<std::size_t> Settings;
        TWhen When;
        TWhen Enabled;
        bool Reshows = false;
    };

    static void Follow(T& o, TEffect effect) { o.Changed(effect); }
    static void Follow(T& o, TStep step)
    {
        (o.*step)();
        o.Changed(efNone);
    }

    // Rows write through the property editor's binding, which also marks the project modified.
    template <class V>
    static TBinding<V> Binding(const TAccess<T, V>& a)
    {
        return Bind<T, V>(a.Get, a.Set);
    }

    template <class V>
    static TFLEintrag& DeclareEntry(TSection& s, const std::string& key, const TAccess<T, V>& a)
    {
        if constexpr (std::is_same_v<V, int32_t>)
            return s.Integer(key, a.Get, a.Set);
        else if constexpr (std::is_same_v<V, double>)
            return s.Real(key, a.Get, a.Set);
        else if constexpr (std::is_same_v<V, bool>)
            return s.Bool(key, a.Get, a.Set);
        else if constexpr (std::is_same_v<V, uint32_t>)
            return s.Color(key, a.Get, a.Set);
        else if constexpr (std::is_same_v<V, std::string>)
            return s.String(key, a.Get, a.Set);
        else {
            static_assert(std::is_same_v<V, TFont>, "no file entry kind for this value type");
            return s.Font(key, a.Get, a.Set);
        }
    }

    template <class V>
    std::size_t Setting(const TSet<T, V>& value)
    {
        TSettingEntry s;
        s.Key = value.Key;
        if (!value.Key.empty())
            s.Declare = [key = value.Key, a = value.Access](TSection& sec) -> TFLEintrag& {
                return DeclareEntry(sec, key, a);
            };
        s.Write = std::function<void(T&, const V&)>(value.Access.Set);
        Values.push_back(std::move(s));
        return Values.size() - 1;
    }
    std::size_t EnumSetting(const TSet<T, int32_t>& value, std::vector<std::string> names)
    {
        TSettingEntry s;
        s.Key = value.Key;
        s.Declare = [key = value.Key, a = value.Access, names = std::move(names)](TSection& sec) -> TFLEintrag& {
            return sec.Enum(key, names, a.Get, a.Set);
        };
        s.Write = std::function<void(T&, const int32_t&)>(value.Access.Set);
        Values.push_back(std::move(s));
        return Values.size() - 1;
    }

    TRowRef AddRow(std::string identity, std::function<TEEEintrag*(TListingBuilder&, const char*)> add,
                   std::vector<std::size_t> settings)
    {
        Rows.push_back(TRowEntry{std::move(identity), std::move(add), std::move(settings), {}, {}, false});
        return TRowRef(*this, Rows.size() - 1);
    }

    const TSettingEntry* Find(std::string_view key) const
    {
        for (const TSettingEntry& s : Values)
            if (!s.Key.empty() && s.Key == key)
                return &s;
        return nullptr;
    }

    // Rows shown only up to a count, or only in some mode, follow the object the page is
    // loaded from.
    void ShowRowsFor(TEEListing& listing, QObject* object) const
    {
        const T* t = dynamic_cast<const T*>(object);
        if (!t)
            return;
        bool changed = false;
        for (const TRowEntry& r : Rows) {
            if (!r.When && !r.Enabled)
                continue;
            for (TEEEintrag* row : listing.Entries)
                if (row->Identity == r.Identity) {
                    if (r.When) {
                        const bool shown = r.When(*t);
                        changed = changed || shown == row->isHidden();
                        row->setVisible(shown);
                    }
                    if (r.Enabled)
                        row->setEnabled(r.Enabled(*t));
                }
        }
        if (changed)
            listing.Arrange();
    }

    std::string SectionName;
    const char* Context;
    std::vector<TSettingEntry> Values;
    std::vector<TRowEntry> Rows;
    std::vector<std::string> Order;
    int Lines = 0;
};

template <class T, class Base>
template <class... A>
    requires std::is_constructible_v<Base, A&&...>
TQDKind<T, Base>::TQDKind(A&&... baseArgs) : Base(std::forward<A>(baseArgs)...)
{
    // Kind code and name come from the registry row of the class.
    if (const TKindInfo* kind = FindKind(typeid(T))) {
        this->KindCode = kind->KindCode;
        this->KindName = kind->KindName;
    }
}

template <class T, class Base>
void TQDKind<T, Base>::DeclareFileSection(TFileSections& sections, const std::function<IInstrumentHost*()>& where)
{
    T::SettingsTable().DeclareSection(sections, [where] { return T::ElemCreate(where()); });
}

template <class T, class Base>
void TQDKind<T, Base>::BuildListing(TListingBuilder& b)
{
    T::SettingsTable().BuildListing(b);
}
