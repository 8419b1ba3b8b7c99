#pragma once
// Double buffers that carry raw traffic from receive threads to the user-interface thread.
// Writers fill one array while the reader drains the other; the swap happens in BeginRead.
// Both arrays are allocated once; a full array keeps Size-1 readable items and every further
// write until the next swap lands in the last slot, which is never read (lost on purpose:
// these feed on-screen views, which may drop under a flood).

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TBufferBase {
public:
    explicit TBufferBase(int size);
    virtual ~TBufferBase() = default;
    TBufferBase(const TBufferBase&) = delete;
    TBufferBase& operator=(const TBufferBase&) = delete;

    // Prepares one read cycle; false when nothing was written since the last one.
    bool BeginRead();
    int Capacity() const { return Size; }
    // Empties both arrays under the exclusion (the reader's side: not during a read cycle).
    void Discard();

protected:
    // Reserves the write slot under the exclusion and calls store(slot, writingA).
    template <class Store>
    void WriteSlot(Store store)
    {
        std::lock_guard<std::mutex> guard(Exclusion);
        int& count = WriteToA ? CountA : CountB;
        store(count, WriteToA);
        ++count;
        if (count >= Size)
            count = Size - 1;
    }
    // Reserves up to n slots at once: calls store(first, count, writingA) for the slots that
    // still have room, then lets the last item land in the last slot as single writes would.
    template <class Store>
    void WriteSlots(std::size_t n, Store store)
    {
        if (n == 0)
            return;
        std::lock_guard<std::mutex> guard(Exclusion);
        int& count = WriteToA ? CountA : CountB;
        const std::size_t room = static_cast<std::size_t>(Size - 1 - count);
        const std::size_t fits = n < room ? n : room;
        store(count, 0, fits, WriteToA);
        count += static_cast<int>(fits);
        if (fits < n) {
            // A full array: every further item lands in the unread last slot; only the final
            // one remains there.
            store(Size - 1, n - 1, 1, WriteToA);
        }
    }
    // Advances the read cycle; gives the slot to read and whether it lies in array A, or -1.
    int NextReadSlot(bool& inA);

    const int Size;

private:
    std::mutex Exclusion;
    int CountA = 0;
    int CountB = 0;
    int ReadCount = 0;
    int ReadIndex = -1;
    bool WriteToA = true;
};

class TCharBuffer : public TBufferBase {
public:
    explicit TCharBuffer(int size);
    void Write(char c);
    // The same as writing the bytes one by one, under one exclusion.
    void Write(const char* bytes, std::size_t n);
    bool Read(char& c);

private:
    std::vector<char> A, B;
};

class TStringBuffer : public TBufferBase {
public:
    explicit TStringBuffer(int size);
    void Write(std::string_view text);
    bool Read(std::string& text);

private:
    std::vector<std::string> A, B;
};

class TStringBoolBuffer : public TBufferBase {
public:
    explicit TStringBoolBuffer(int size);
    void Write(std::string_view text, bool flag);
    // The same as writing n items one by one (item(i) gives the i-th text and flag), under one
    // exclusion; of what does not fit only the last is stored, as single writes would leave it.
    template <class Item>
    void Write(std::size_t n, Item item)
    {
        WriteSlots(n, [&](int slot, std::size_t from, std::size_t count, bool toA) {
            std::vector<std::string>& texts = toA ? A : B;
            std::vector<char>& flags = toA ? FlagA : FlagB;
            for (std::size_t k = 0; k < count; ++k) {
                const auto [text, flag] = item(from + k);
                texts[static_cast<std::size_t>(slot) + k].assign(text);
                flags[static_cast<std::size_t>(slot) + k] = flag;
            }
        });
    }
    bool Read(std::string& text, bool& flag);

private:
    std::vector<std::string> A, B;
    std::vector<char> FlagA, FlagB;
};
