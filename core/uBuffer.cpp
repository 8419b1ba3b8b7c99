#include "core/uBuffer.h"

#include <algorithm>

TBufferBase::TBufferBase(int size) : Size(size < 2 ? 2 : size) {}

bool TBufferBase::BeginRead()
{
    {
        std::lock_guard<std::mutex> guard(Exclusion);
        ReadCount = WriteToA ? CountA : CountB;
        if (ReadCount == 0)
            return false;
        // Writers continue in the other array, emptied at the end of the previous cycle.
        WriteToA = !WriteToA;
    }
    ReadIndex = -1;
    return true;
}

void TBufferBase::Discard()
{
    std::lock_guard<std::mutex> guard(Exclusion);
    CountA = CountB = 0;
    ReadCount = 0;
    ReadIndex = -1;
}

int TBufferBase::NextReadSlot(bool& inA)
{
    ++ReadIndex;
    // The array being read is the one writers are not using.
    inA = !WriteToA;
    if (ReadIndex < ReadCount)
        return ReadIndex;
    // Cycle finished: the array just read becomes empty for the writers' next turn. Only
    // the reader touches this count while writers use the other array, but the swap reads
    // it, so take the exclusion.
    std::lock_guard<std::mutex> guard(Exclusion);
    (inA ? CountA : CountB) = 0;
    ReadCount = 0;
    return -1;
}

TCharBuffer::TCharBuffer(int size) : TBufferBase(size), A(Size), B(Size) {}

void TCharBuffer::Write(char c)
{
    WriteSlot([&](int slot, bool toA) { (toA ? A : B)[slot] = c; });
}

void TCharBuffer::Write(const char* bytes, std::size_t n)
{
    WriteSlots(n, [&](int slot, std::size_t from, std::size_t count, bool toA) {
        std::copy(bytes + from, bytes + from + count, (toA ? A : B).begin() + slot);
    });
}

bool TCharBuffer::Read(char& c)
{
    bool inA = false;
    int slot = NextReadSlot(inA);
    if (slot < 0)
        return false;
    c = (inA ? A : B)[slot];
    return true;
}

TStringBuffer::TStringBuffer(int size) : TBufferBase(size), A(Size), B(Size) {}

void TStringBuffer::Write(std::string_view text)
{
    WriteSlot([&](int slot, bool toA) { (toA ? A : B)[slot].assign(text); });
}

bool TStringBuffer::Read(std::string& text)
{
    bool inA = false;
    int slot = NextReadSlot(inA);
    if (slot < 0)
        return false;
    text = (inA ? A : B)[slot];
    return true;
}

TStringBoolBuffer::TStringBoolBuffer(int size) : TBufferBase(size), A(Size), B(Size), FlagA(Size), FlagB(Size) {}

void TStringBoolBuffer::Write(std::string_view text, bool flag)
{
    WriteSlot([&](int slot, bool toA) {
        (toA ? A : B)[slot].assign(text);
        (toA ? FlagA : FlagB)[slot] = flag;
    });
}

bool TStringBoolBuffer::Read(std::string& text, bool& flag)
{
    bool inA = false;
    int slot = NextReadSlot(inA);
    if (slot < 0)
        return false;
    text = (inA ? A : B)[slot];
    flag = (inA ? FlagA : FlagB)[slot] != 0;
    return true;
}
