#pragma once
// How a row reaches the value it edits: a read and a write callback, and the object the
// panel edits, which every write goes to. Rows know nothing about instruments; Bind adapts a
// class's getter and setter.

#include <QObject>
#include <QPointer>
#include <functional>

// The object the panel shows and every row writes to; null while nothing is edited.
extern QPointer<QObject> CurrentObject;
class TProject;
// The project the edited objects belong to: a write that changed a value marks it modified.
extern TProject* PanelProject;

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
// Whether a write of the panel is in progress.
bool PanelWriting();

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
