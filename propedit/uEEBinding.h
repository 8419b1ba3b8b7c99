#pragma once
// How a row reaches the value it edits: a read and a write callback. Rows know nothing about
// instruments; Bind adapts a class's getter and setter. Which object a row writes to, and what
// surrounds the write, is the panel's business (TEEPanel).

#include <QObject>
#include <functional>

// The read and write callbacks of one value. Write returns whether the value read back after
// the write differs from the one before (leaving a field unchanged is no change).
template <class V>
struct TBinding {
    std::function<V(QObject*)> Read;
    std::function<bool(QObject*, const V&)> Write;
};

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
                    return false;
                const T& object = *t;
                const V before = static_cast<V>(std::invoke(read, object));
                std::invoke(write, *t, v);
                return !(static_cast<V>(std::invoke(read, object)) == before);
            }};
}
