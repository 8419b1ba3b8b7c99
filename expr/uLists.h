#pragma once
// Growable arrays with a count, used for channel lists, trigger lists and output lists.

#include <cstddef>
#include <cstdint>
#include <vector>

class TIntList {
public:
    TIntList() = default;
    // A list created with an initial length starts with that many zeros.
    explicit TIntList(std::size_t initialLength) : Items(initialLength, 0) {}

    void Add(int32_t value) { Items.push_back(value); }
    void Clear() { Items.clear(); Items.shrink_to_fit(); }
    std::size_t Count() const { return Items.size(); }
    int32_t& operator[](std::size_t i) { return Items[i]; }
    int32_t operator[](std::size_t i) const { return Items[i]; }
    bool Contains(int32_t value) const;

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<int32_t> Items;
};

inline bool TIntList::Contains(int32_t value) const
{
    for (int32_t v : Items)
        if (v == value)
            return true;
    return false;
}

// References to objects it does not own.
template <class T>
class TPtrList {
public:
    void Add(T* item) { Items.push_back(item); }
    void Clear() { Items.clear(); Items.shrink_to_fit(); }
    std::size_t Count() const { return Items.size(); }
    T* operator[](std::size_t i) const { return Items[i]; }
    bool Contains(const T* item) const
    {
        for (T* p : Items)
            if (p == item)
                return true;
        return false;
    }
    // Appends only when absent: registration order kept, no duplicates.
    void AddUnique(T* item)
    {
        if (!Contains(item))
            Items.push_back(item);
    }
    void Remove(const T* item)
    {
        for (auto it = Items.begin(); it != Items.end(); ++it)
            if (*it == item) {
                Items.erase(it);
                return;
            }
    }

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

private:
    std::vector<T*> Items;
};
