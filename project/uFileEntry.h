#pragma once
// One key of a section: the key, the accessors of the declaring class and the codec that turns
// the value into the text after the key and back (uValueCodecs). Sections declare them through
// TFLSection (uFileSection).

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "project/uValueCodecs.h"

// The part of an entry that does not depend on its kind.
class TFLEintrag {
public:
    explicit TFLEintrag(std::string key) : Key(std::move(key)) {}
    virtual ~TFLEintrag() = default;
    TFLEintrag(const TFLEintrag&) = delete;
    TFLEintrag& operator=(const TFLEintrag&) = delete;

    const std::string Key;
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
    // Applies a line that begins with Key and a blank; an invalid value leaves the object as is
    // and returns false.
    bool Load(std::string_view line, void* object) const;
    // Reads the value from source and writes it to target.
    virtual void ValueCopy(void* target, void* source) const = 0;

protected:
    virtual bool LoadValue(std::string_view value, void* object) const = 0;
};

// An entry of one kind: a reader and a writer of the object, and the codec of the value.
template <class Codec>
class TFLEntry : public TFLEintrag {
public:
    using TCodec = Codec;
    using TValue = typename Codec::TValue;
    using TRead = std::function<TValue(void*)>;
    using TWrite = std::function<void(void*, const TValue&)>;

    TFLEntry(std::string key, TRead read, TWrite write, Codec codec = {})
        : TFLEintrag(std::move(key)), Format(std::move(codec)), Read(std::move(read)), Write(std::move(write))
    {
    }

    const Codec Format;
    TRead Read;
    TWrite Write;

    void AppendText(void* object, std::string& out) const override { Format.Append(out, Get(object)); }
    void ValueCopy(void* target, void* source) const override { Set(target, Get(source)); }

protected:
    bool LoadValue(std::string_view value, void* object) const override
    {
        auto parsed = Format.Parse(value);
        if (parsed)
            Set(object, *parsed);
        return parsed.has_value();
    }

private:
    TValue Get(void* object) const { return Read(object); }
    void Set(void* object, const TValue& value) const { Write(object, value); }
};

using TFLEInteger = TFLEntry<TIntegerCodec>;
using TFLEReal = TFLEntry<TRealCodec>;
using TFLEBool = TFLEntry<TBoolCodec>;
using TFLEColor = TFLEntry<TColorCodec>;
using TFLEString = TFLEntry<TStringCodec>;
using TFLEFont = TFLEntry<TFontCodec>;
using TFLEEnum = TFLEntry<TEnumCodec>;
using TFLEIntXY = TFLEntry<TIntXYCodec>;
