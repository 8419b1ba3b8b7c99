#pragma once
// The sections of a project file and their registry. Every stored class declares its section
// once into the registry of a project (TFileSections); the section's entries bind keys to
// accessors of that class, so one declaration serves every object of the class, and the
// factory puts what a file holds where that project keeps it.
//
// Declaring a section (see TFLSection below):
//
//     TFLSection<TComPort, TQDPort> s(project.Sections, "QDCOMPORT", [&list] { return &list.Add<TComPort>(); });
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

#include "project/uFileEntry.h"

class TLineReader;
class TLineWriter;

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

// A section kind: its name, its entries in writing order and the factory of the object a
// section being read applies to. Declared once at start-up; lives until FreeAll.
class TFLSet {
public:
    using TFactory = std::function<TFileObject()>;
    // Turns a pointer of the accepted class or root class into the root pointer the entries use.
    using TToRoot = void* (*)(TFileObject);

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
    bool Save(TFileObject object, TLineWriter& out) const;
    // Reads one section body into the factory's object, up to the next header or the end.
    // Asks abandonRequested (when given) between lines and stops when it says so. Returns the
    // damaged lines: a known key whose value does not read, or a line cut before its value
    // (a key of a newer version with a valid-looking value is no damage).
    int LoadSet(TLineReader& in, bool (*abandonRequested)()) const;
    // Hands one body line to its entry and returns the next expected position: declaration
    // order matches on the first try, any other order is found by a search.
    std::size_t ParseLine(TFileObject object, std::string_view line, std::size_t expected) const;
    // Copies every entry's value from source to target, stored or not; false when either is
    // not of this section's class.
    bool ValueCopy(TFileObject target, TFileObject source) const;

    // The root pointer of an object of this section's class, or null for any other type.
    void* Resolve(TFileObject object) const { return object.Ptr ? ToRoot(object) : nullptr; }

private:
    friend class TFileSections;
    TFLSet(std::string name, TFactory factory, TToRoot toRoot);
    std::size_t Parse(std::string_view line, std::size_t expected, void* root, int* damaged = nullptr) const;

    const TToRoot ToRoot;
};

// The section kinds one project is read and written through, in declaration order.
class TFileSections {
public:
    TFileSections() = default;
    TFileSections(const TFileSections&) = delete;
    TFileSections& operator=(const TFileSections&) = delete;

    const std::vector<std::unique_ptr<TFLSet>>& All() const { return Sets; }
    // The section kind whose name begins the header line; the longest such name, so that a
    // name that starts another one never takes that one's sections. Null when none does.
    const TFLSet* Find(std::string_view header) const;
    // Appends a new section kind; TFLSection does this and supplies the type check.
    TFLSet& Create(std::string name, TFLSet::TFactory factory, TFLSet::TToRoot toRoot);
    // Forgets every section kind (their factories may name objects that are going).
    void Clear() { Sets.clear(); }

private:
    std::vector<std::unique_ptr<TFLSet>> Sets;
};

// Declares the section of class T, whose objects the framework is handed as T* or as Root*
// (for example every instrument as its core base). Each entry binds either a field of T (or
// of a base of T) or a reader and a writer.
template <class T, class Root = T>
class TFLSection {
    static_assert(std::is_base_of_v<Root, T>, "a section's class derives from its root class");

public:
    TFLSection(TFileSections& sections, std::string name, std::function<T*()> factory)
        : Set(sections.Create(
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
        return AddValue<TFLEEnum>(std::move(key), std::move(read), std::move(write), TEnumCodec{std::move(names)});
    }

    TFLEIntXY& IntXY(std::string key, int32_t T::*x, int32_t T::*y)
    {
        return IntXY(std::move(key), x, Assign(x), y, Assign(y));
    }
    // The two parts are read and written through their own accessors, x before y.
    template <class RX, class WX, class RY, class WY>
    TFLEIntXY& IntXY(std::string key, RX readX, WX writeX, RY readY, WY writeY)
    {
        return Set.Add(std::make_unique<TFLEIntXY>(
            std::move(key),
            [rx = Reader<int32_t>(std::move(readX)), ry = Reader<int32_t>(std::move(readY))](void* o) {
                return TIntXY{rx(o), ry(o)};
            },
            [wx = Writer<int32_t>(std::move(writeX)), wy = Writer<int32_t>(std::move(writeY))](
                void* o, const TIntXY& v) {
                wx(o, v.X);
                wy(o, v.Y);
            }));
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
    Kind& AddValue(std::string key, R read, W write, typename Kind::TCodec codec = {})
    {
        using V = typename Kind::TValue;
        return Set.Add(std::make_unique<Kind>(std::move(key), Reader<V>(std::move(read)),
                                              Writer<V>(std::move(write)), std::move(codec)));
    }
};
