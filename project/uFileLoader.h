#pragma once
// A project file is plain text: a header line with a section name, then one "key value" line
// per setting. Every stored class declares its section once at start-up; the section's entries
// bind keys to accessors of that class, so one declaration serves every object of the class.
//
// Declaring a section (see TFLSection below):
//
//     TFLSection<TComPort, TQDPort> s("QDCOMPORT", [] { return new TComPort; });
//     s.String("port", &TComPort::PortName);
//     s.Integer("baudrate", &TComPort::BaudRate);
//     s.IntXY("filterBounds", &TComPort::FilterLow, &TComPort::FilterHigh);
//
// Entries are written in declaration order; reading accepts any order.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/uFont.h"

// Published by text and colour entries (and by the property rows) immediately before their
// accessors run, so that one accessor pair serves several entries told apart by Index.
extern int32_t CurrentRowIndex;

// True while a project file is being read; instruments that relayout on every change wait
// until the file is complete.
extern bool Loading;

// What the framework needs from the window (handed to TFileLoad::LoadAll).
class IFileUi {
public:
    virtual ~IFileUi() = default;
    // The property panel shows one object's values; it must not outlive a reload.
    virtual void HideEditor() = 0;
};

// A pointer to the object a section reads or writes, tagged with the static type it was handed
// over as. A section accepts its own class and the root class it was declared over and refuses
// anything else, so an object passed as an unrelated type is never misread through a bad cast.
class TFileObject {
public:
    TFileObject() = default;
    template <class U>
    TFileObject(U* object) : Ptr(object), Type(object ? &typeid(U) : nullptr)
    {
    }

    void* Ptr = nullptr;
    const std::type_info* Type = nullptr;
};


// One key of a section. The kinds below add the accessors and the value text rules.
class TFLEintrag {
public:
    explicit TFLEintrag(std::string key) : Key(std::move(key)) {}
    virtual ~TFLEintrag() = default;
    TFLEintrag(const TFLEintrag&) = delete;
    TFLEintrag& operator=(const TFLEintrag&) = delete;

    const std::string Key;
    // Free tag of the declaring class; text and colour entries publish it in CurrentRowIndex.
    int32_t Index = 0;
    // Written when set; a class with a variable number of indexed entries clears it for the
    // unused ones. Reading ignores it.
    bool Store = true;
    // When given, asked per object as well: an entry that belongs to an object only up to a
    // count of its own (the fifth colour of an LED with four) is left out for the others.
    std::function<bool(void* object)> StoreIf;

    // The value text written after the key. The object is of the section's root class.
    std::string GetText(void* object) const
    {
        std::string text;
        AppendText(object, text);
        return text;
    }
    // The same, appended to out (saving builds each line in one buffer).
    virtual void AppendText(void* object, std::string& out) const = 0;
    // Applies a line that begins with Key and a blank; an invalid value leaves the object as is.
    void Load(std::string_view line, void* object) const;
    // Reads the value from source and writes it to target.
    virtual void ValueCopy(void* target, void* source) const = 0;

protected:
    virtual void LoadValue(std::string_view value, void* object) const = 0;
};

// The kinds with one value: a reader and a writer of the object.
template <class V>
class TFLEValue : public TFLEintrag {
public:
    using TValue = V;
    using TRead = std::function<V(void*)>;
    using TWrite = std::function<void(void*, const V&)>;

    TFLEValue(std::string key, TRead read, TWrite write)
        : TFLEintrag(std::move(key)), Read(std::move(read)), Write(std::move(write))
    {
    }

    TRead Read;
    TWrite Write;

    void ValueCopy(void* target, void* source) const override { Set(target, Get(source)); }

protected:
    V Get(void* object) const
    {
        Publish();
        return Read(object);
    }
    void Set(void* object, const V& value) const
    {
        Publish();
        Write(object, value);
    }
    // Text and colour entries publish Index so that one accessor pair can serve many keys.
    virtual void Publish() const {}
};

// Decimal digits, "-" before a negative value.
class TFLEInteger : public TFLEValue<int32_t> {
public:
    using TFLEValue::TFLEValue;
    void AppendText(void* object, std::string& out) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
};

// Shortest form that reads back exactly, "." as decimal point; "," is read as well.
class TFLEReal : public TFLEValue<double> {
public:
    using TFLEValue::TFLEValue;
    void AppendText(void* object, std::string& out) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
};

// "true" or "false"; a value beginning with either reads as it.
class TFLEBool : public TFLEValue<bool> {
public:
    using TFLEValue::TFLEValue;
    void AppendText(void* object, std::string& out) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
};

// "$" and 8 upper-case hexadecimal digits of $00BBGGRR; decimal is read as well.
class TFLEColor : public TFLEValue<uint32_t> {
public:
    using TFLEValue::TFLEValue;
    void AppendText(void* object, std::string& out) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
    void Publish() const override { CurrentRowIndex = Index; }
};

// The text between double quotes. Control characters and trailing blanks are not written: a
// line end inside the text would end the line in the file.
class TFLEString : public TFLEValue<std::string> {
public:
    using TFLEValue::TFLEValue;
    void AppendText(void* object, std::string& out) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
    void Publish() const override { CurrentRowIndex = Index; }
};

// name="..." size=.. color=$........ [style=bold,italic,strikeout,underline]
class TFLEFont : public TFLEValue<TFont> {
public:
    using TFLEValue::TFLEValue;
    void AppendText(void* object, std::string& out) const override;

protected:
    // Always hands a font to the writer: what the value does not name keeps DefaultFont's value.
    void LoadValue(std::string_view value, void* object) const override;
};

// The name at the index; read back by name, without regard to letter case.
class TFLEEnum : public TFLEValue<int32_t> {
public:
    TFLEEnum(std::string key, std::vector<std::string> names, TRead read, TWrite write)
        : TFLEValue(std::move(key), std::move(read), std::move(write)), Names(std::move(names))
    {
    }
    const std::vector<std::string> Names;
    void AppendText(void* object, std::string& out) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
};

// "x=" x " y=" y; both parts must be valid for either to be set.
class TFLEIntXY : public TFLEintrag {
public:
    using TRead = std::function<int32_t(void*)>;
    using TWrite = std::function<void(void*, const int32_t&)>;

    TFLEIntXY(std::string key, TRead readX, TWrite writeX, TRead readY, TWrite writeY)
        : TFLEintrag(std::move(key)), ReadX(std::move(readX)), WriteX(std::move(writeX)),
          ReadY(std::move(readY)), WriteY(std::move(writeY))
    {
    }

    TRead ReadX;
    TWrite WriteX;
    TRead ReadY;
    TWrite WriteY;

    void AppendText(void* object, std::string& out) const override;
    void ValueCopy(void* target, void* source) const override;

protected:
    void LoadValue(std::string_view value, void* object) const override;
};

// A section kind: its name, its entries in writing order and the factory of the object a
// section being read applies to. Declared once at start-up; lives until FreeAll.
class TFLSet {
public:
    using TFactory = std::function<TFileObject()>;
    // Turns a pointer of the accepted class or root class into the root pointer the entries use.
    using TToRoot = void* (*)(TFileObject);

    // Frees every section kind (the program declares once; tests redeclare).
    static void FreeAll();

    const std::string Name;
    std::vector<std::unique_ptr<TFLEintrag>> Entries;
    TFactory Factory;

    template <class Kind>
    Kind& Add(std::unique_ptr<Kind> entry)
    {
        Kind& added = *entry;
        Entries.push_back(std::move(entry));
        return added;
    }

    // Writes the header line and one line per stored entry for object; false when object is
    // not of this section's class (nothing is written then).
    bool Save(TFileObject object) const;
    // Reads one section body into the factory's object, up to the next header or the end.
    void LoadSet() const;
    // Hands one body line to its entry and returns the next expected position: declaration
    // order matches on the first try, any other order is found by a search.
    std::size_t ParseLine(TFileObject object, std::string_view line, std::size_t expected) const;
    // Copies every entry's value from source to target, stored or not; false when either is
    // not of this section's class.
    bool ValueCopy(TFileObject target, TFileObject source) const;

    // The root pointer of an object of this section's class, or null for any other type.
    void* Resolve(TFileObject object) const { return object.Ptr ? ToRoot(object) : nullptr; }

private:
    template <class T, class Root>
    friend class TFLSection;
    // Appends a new section kind to SectionList; TFLSection does this
    // and supplies the type check.
    static TFLSet& Create(std::string name, TFactory factory, TToRoot toRoot);
    TFLSet(std::string name, TFactory factory, TToRoot toRoot);
    std::size_t Parse(std::string_view line, std::size_t expected, void* root) const;

    const TToRoot ToRoot;
};

// All section kinds in declaration order.
extern std::vector<std::unique_ptr<TFLSet>> SectionList;

// Writes one object through its section. False when the object has none,
// which is a programming error: its class never declared its section.
bool SaveObject(const TFLSet* section, TFileObject object);

// Declares the section of class T, whose objects the framework is handed as T* or as Root*
// (for example every instrument as its core base). Each entry binds either a field of T (or
// of a base of T) or a reader and a writer.
template <class T, class Root = T>
class TFLSection {
    static_assert(std::is_base_of_v<Root, T>, "a section's class derives from its root class");

public:
    TFLSection(std::string name, std::function<T*()> factory)
        : Set(TFLSet::Create(
              std::move(name),
              [factory = std::move(factory)]() -> TFileObject { return factory(); },
              &ToRoot))
    {
    }

    TFLSet& Set;

    // Each kind takes either a field of T (or of a base of T) or a reader and a writer: any
    // callables, member functions included, as reader(const T&) -> value and writer(T&, value).

    TFLEInteger& Integer(std::string key, int32_t T::*field)
    {
        return Integer(std::move(key), field, Assign(field));
    }
    template <class R, class W>
    TFLEInteger& Integer(std::string key, R read, W write)
    {
        return AddValue<TFLEInteger>(std::move(key), std::move(read), std::move(write));
    }

    TFLEReal& Real(std::string key, double T::*field) { return Real(std::move(key), field, Assign(field)); }
    template <class R, class W>
    TFLEReal& Real(std::string key, R read, W write)
    {
        return AddValue<TFLEReal>(std::move(key), std::move(read), std::move(write));
    }

    TFLEBool& Bool(std::string key, bool T::*field) { return Bool(std::move(key), field, Assign(field)); }
    template <class R, class W>
    TFLEBool& Bool(std::string key, R read, W write)
    {
        return AddValue<TFLEBool>(std::move(key), std::move(read), std::move(write));
    }

    TFLEColor& Color(std::string key, uint32_t T::*field)
    {
        return Color(std::move(key), field, Assign(field));
    }
    template <class R, class W>
    TFLEColor& Color(std::string key, R read, W write)
    {
        return AddValue<TFLEColor>(std::move(key), std::move(read), std::move(write));
    }

    TFLEString& String(std::string key, std::string T::*field)
    {
        return String(std::move(key), field, Assign(field));
    }
    template <class R, class W>
    TFLEString& String(std::string key, R read, W write)
    {
        return AddValue<TFLEString>(std::move(key), std::move(read), std::move(write));
    }

    TFLEFont& Font(std::string key, TFont T::*field) { return Font(std::move(key), field, Assign(field)); }
    template <class R, class W>
    TFLEFont& Font(std::string key, R read, W write)
    {
        return AddValue<TFLEFont>(std::move(key), std::move(read), std::move(write));
    }

    // A field of an enumeration (or integer) type whose values index names.
    template <class E>
    TFLEEnum& Enum(std::string key, std::vector<std::string> names, E T::*field)
    {
        static_assert(std::is_enum_v<E> || std::is_integral_v<E>);
        return Enum(
            std::move(key), std::move(names),
            [field](const T& o) { return static_cast<int32_t>(o.*field); },
            [field](T& o, int32_t v) { o.*field = static_cast<E>(v); });
    }
    template <class R, class W>
    TFLEEnum& Enum(std::string key, std::vector<std::string> names, R read, W write)
    {
        return Set.Add(std::make_unique<TFLEEnum>(std::move(key), std::move(names),
                                                  Reader<int32_t>(std::move(read)),
                                                  Writer<int32_t>(std::move(write))));
    }

    TFLEIntXY& IntXY(std::string key, int32_t T::*x, int32_t T::*y)
    {
        return IntXY(std::move(key), x, Assign(x), y, Assign(y));
    }
    template <class RX, class WX, class RY, class WY>
    TFLEIntXY& IntXY(std::string key, RX readX, WX writeX, RY readY, WY writeY)
    {
        return Set.Add(std::make_unique<TFLEIntXY>(
            std::move(key), Reader<int32_t>(std::move(readX)), Writer<int32_t>(std::move(writeX)),
            Reader<int32_t>(std::move(readY)), Writer<int32_t>(std::move(writeY))));
    }

private:
    // Entries receive the root pointer; the section only ever hands them objects of class T.
    static T& Object(void* root) { return static_cast<T&>(*static_cast<Root*>(root)); }

    static void* ToRoot(TFileObject object)
    {
        if (*object.Type == typeid(T))
            return static_cast<Root*>(static_cast<T*>(object.Ptr));
        if (*object.Type == typeid(Root)) {
            // Handed over as the root class: accepted only when it really is a T.
            Root* root = static_cast<Root*>(object.Ptr);
            if constexpr (std::is_polymorphic_v<Root>)
                return dynamic_cast<T*>(root) ? root : nullptr;
            return root;
        }
        return nullptr;
    }

    template <class V>
    static auto Assign(V T::*field)
    {
        return [field](T& o, const V& v) { o.*field = v; };
    }

    template <class V, class R>
    static auto Reader(R read)
    {
        return [read = std::move(read)](void* o) -> V { return std::invoke(read, std::as_const(Object(o))); };
    }
    template <class V, class W>
    static auto Writer(W write)
    {
        return [write = std::move(write)](void* o, const V& v) { std::invoke(write, Object(o), v); };
    }

    template <class Kind, class R, class W>
    Kind& AddValue(std::string key, R read, W write)
    {
        using V = typename Kind::TValue;
        return Set.Add(std::make_unique<Kind>(std::move(key), Reader<V>(std::move(read)),
                                              Writer<V>(std::move(write))));
    }
};

// Opens, reads and writes the project file FileName (see uFileHandling), one at a time.
class TFileLoad {
public:
    // Longer lines are skipped whole, so a damaged file cannot make the reader hold more.
    static constexpr std::size_t MaxLineLength = 1 << 20;

    // Starts a new version of FileName beside it; the old file stays until CloseFile succeeds.
    static bool OpenWrite();
    static bool OpenRead();
    // Ends reading, or completes writing: true when every line reached FileName.
    static bool CloseFile();
    // Writes the text without trailing blanks and control characters, then a line end.
    static void WriteLine(std::string_view text);
    // The pushed-back line if one is pending, else the next line of the file; false at the end.
    static bool ReadLine(std::string& line);
    // The next ReadLine returns this text.
    static void UnreadLine(std::string_view text);

    // Writes the whole project in file order through the registered save providers.
    static bool SaveAll();
    // Reads a whole project file; false when it cannot be opened or the load was abandoned.
    static bool LoadAll(IFileUi* ui = nullptr);
    // Sections the last LoadAll recognised: none means the file was no project at all.
    static int SectionsLoaded();
    // Asked between lines while a project is read; true ends the load where it is (the
    // program is being ended by a signal). Null: never.
    static bool (*AbandonRequested)();
    // Whether the last LoadAll stopped because AbandonRequested said so.
    static bool Abandoned();
};
