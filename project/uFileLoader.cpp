#include "project/uFileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "expr/uValueText.h"
#include "project/uFileHandling.h"

// Process-wide because the file format is: one registry of section kinds serves every file
// the process reads or writes, and its entries publish to the accessors they call.
int32_t CurrentRowIndex = 0;
bool Loading = false;
std::vector<std::unique_ptr<TFLSet>> SectionList;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the file writes for an integer: digits, "-" before a negative value. A "+", blanks or a
// lone "-" are not integers here.
int32_t ReadInteger(std::string_view text, bool& valid)
{
    if (text.empty() || text.front() != '-')
        return StrToIntCheck(text, valid);
    std::string_view digits = text.substr(1);
    for (char c : digits)
        if (!IsDigit(c)) {
            valid = false;
            return 0;
        }
    if (digits.empty()) {
        valid = false;
        return 0;
    }
    // Digits only from here, so the signed conversion sees exactly the written form and also
    // takes the most negative value.
    return StrToIntTry(text, valid);
}

// The run of an integer at pos ("-" and digits); end receives the position after it.
std::string_view ScanInteger(std::string_view text, std::size_t pos, std::size_t& end)
{
    std::size_t start = pos;
    if (pos < text.size() && text[pos] == '-')
        ++pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    end = pos;
    return start <= text.size() ? text.substr(start, pos - start) : std::string_view{};
}

// Control characters would break the line structure of the file (a line end inside a text
// would start a new line, possibly one that reads as a section header). Trailing blanks go too.
void AppendWritableText(std::string& out, std::string_view text)
{
    std::size_t kept = out.size();
    for (char c : text)
        if (static_cast<unsigned char>(c) >= ' ') {
            out += c;
            if (c != ' ')
                kept = out.size();
        }
    out.resize(kept);
}

void AppendInteger(std::string& out, int32_t value)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool LineHasKey(std::string_view line, const std::string& key)
{
    return line.size() > key.size() && line[key.size()] == ' ' &&
           line.compare(0, key.size(), key) == 0;
}

constexpr struct {
    const char* Name;
    bool TFontStyles::*Flag;
} FontStyleNames[] = {
    {"bold", &TFontStyles::Bold},
    {"italic", &TFontStyles::Italic},
    {"strikeout", &TFontStyles::StrikeOut},
    {"underline", &TFontStyles::Underline},
};

// The open project file: one reader or one writer at a time.
struct TFileState {
    static constexpr std::size_t ChunkSize = 1 << 16;

    int ReadFd = -1;
    std::unique_ptr<char[]> Chunk;
    std::size_t Pos = 0;
    std::size_t End = 0;
    bool AtEnd = false;
    // The last line ended in a carriage return; a line feed right after it belongs to it.
    bool SkipLineFeed = false;
    bool HasPushedBack = false;
    std::string PushedBack;

    TSafeFileWriter Writer;
    std::string Line;

    void CloseReader()
    {
        if (ReadFd >= 0)
            ::close(ReadFd);
        ReadFd = -1;
        Pos = End = 0;
        FeedAt = ReturnAt = Unknown;
        AtEnd = false;
        SkipLineFeed = false;
        HasPushedBack = false;
        PushedBack.clear();
    }

    // Where the next line feed and carriage return lie in the chunk (End when there is none):
    // each is searched for once per occurrence, so lines of either kind cost linear time.
    static constexpr std::size_t Unknown = static_cast<std::size_t>(-1);
    std::size_t FeedAt = Unknown;
    std::size_t ReturnAt = Unknown;

    std::size_t Next(char c, std::size_t& at) const
    {
        if (at == Unknown || at < Pos) {
            const void* found = std::memchr(Chunk.get() + Pos, c, End - Pos);
            at = found ? static_cast<std::size_t>(static_cast<const char*>(found) - Chunk.get()) : End;
        }
        return at;
    }

    // The first line end at or after Pos, or End.
    std::size_t LineEnd() { return std::min(Next('\n', FeedAt), Next('\r', ReturnAt)); }

    // False at the end of the file (or on a read error, which ends the file as well).
    bool Fill()
    {
        if (AtEnd)
            return false;
        ssize_t n;
        do
            n = ::read(ReadFd, Chunk.get(), ChunkSize);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            AtEnd = true;
            return false;
        }
        Pos = 0;
        End = static_cast<std::size_t>(n);
        FeedAt = ReturnAt = Unknown;
        return true;
    }
};

// The one file being read or written; a project is read or written as a whole, never two
// at a time.
TFileState File;

} // namespace

// ---- entries ----

void TFLEintrag::Load(std::string_view line, void* object) const
{
    // The value runs from after the key and its one blank to the end of the line.
    LoadValue(line.size() > Key.size() ? line.substr(Key.size() + 1) : std::string_view{}, object);
}

void TFLEInteger::AppendText(void* object, std::string& out) const { AppendInteger(out, Get(object)); }

void TFLEInteger::LoadValue(std::string_view value, void* object) const
{
    bool valid = false;
    int32_t v = ReadInteger(value, valid);
    if (valid)
        Set(object, v);
}

void TFLEReal::AppendText(void* object, std::string& out) const
{
    bool valid = false;
    std::string text = FloatToTextCheck(Get(object), valid);
    if (valid)
        out += text;
}

void TFLEReal::LoadValue(std::string_view value, void* object) const
{
    bool valid = false;
    double v = StrToFloatCheck(value, valid);
    if (valid)
        Set(object, v);
}

void TFLEBool::AppendText(void* object, std::string& out) const { out += BoolToText(Get(object)); }

void TFLEBool::LoadValue(std::string_view value, void* object) const
{
    bool valid = false;
    bool v = StrToBoolCheck(value, valid);
    if (valid)
        Set(object, v);
}

void TFLEColor::AppendText(void* object, std::string& out) const { out += IntToHexText(Get(object)); }

void TFLEColor::LoadValue(std::string_view value, void* object) const
{
    bool valid = false;
    int32_t v = StrToIntTry(value, valid);
    if (valid)
        Set(object, static_cast<uint32_t>(v));
}

void TFLEString::AppendText(void* object, std::string& out) const
{
    // A double quote inside the text is written as it is: the reader takes everything between
    // the first and the last quote of the value.
    out += '"';
    AppendWritableText(out, Get(object));
    out += '"';
}

void TFLEString::LoadValue(std::string_view value, void* object) const
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return;
    Set(object, std::string(value.substr(1, value.size() - 2)));
}

void TFLEFont::AppendText(void* object, std::string& out) const
{
    TFont font = Get(object);
    out += "name=\"";
    AppendWritableText(out, font.Name);
    out += "\" size=";
    AppendInteger(out, font.Size);
    out += " color=";
    out += IntToHexText(font.Color);
    if (font.Style.Any()) {
        out += " style=";
        bool first = true;
        for (const auto& style : FontStyleNames)
            if (font.Style.*style.Flag) {
                if (!first)
                    out += ',';
                out += style.Name;
                first = false;
            }
    }
}

void TFLEFont::LoadValue(std::string_view value, void* object) const
{
    TFont font = DefaultFont;
    // The quoted name may hold anything; the other parts are not looked for inside it.
    std::size_t quotedBegin = std::string_view::npos, quotedEnd = std::string_view::npos;
    if (std::size_t key = value.find("name=\""); key != std::string_view::npos) {
        std::size_t begin = key + 6;
        std::size_t close = value.find('"', begin);
        if (close != std::string_view::npos) {
            if (close > begin)
                font.Name = std::string(value.substr(begin, close - begin));
            quotedBegin = key;
            quotedEnd = close + 1;
        }
    }
    // The text of a part: from after its key to the next blank or the end of the value.
    auto part = [&](std::string_view key, std::string_view& text) {
        std::size_t from = 0;
        for (;;) {
            std::size_t at = value.find(key, from);
            if (at == std::string_view::npos)
                return false;
            if (quotedBegin != std::string_view::npos && at >= quotedBegin && at < quotedEnd) {
                from = quotedEnd;
                continue;
            }
            std::size_t begin = at + key.size();
            std::size_t blank = value.find(' ', begin);
            text = value.substr(begin, blank == std::string_view::npos ? std::string_view::npos
                                                                       : blank - begin);
            return true;
        }
    };
    std::string_view text;
    bool valid = false;
    if (part("size=", text)) {
        int32_t size = ReadInteger(text, valid);
        if (valid)
            font.Size = size;
    }
    if (part("color=", text)) {
        int32_t color = StrToIntTry(text, valid);
        if (valid)
            font.Color = static_cast<uint32_t>(color);
    }
    if (part("style=", text))
        for (const auto& style : FontStyleNames)
            if (text.find(style.Name) != std::string_view::npos)
                font.Style.*style.Flag = true;
    Set(object, font);
}

void TFLEEnum::AppendText(void* object, std::string& out) const
{
    int32_t index = Get(object);
    if (index >= 0 && static_cast<std::size_t>(index) < Names.size())
        out += Names[static_cast<std::size_t>(index)];
}

void TFLEEnum::LoadValue(std::string_view value, void* object) const
{
    if (value.empty())
        return;
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (EqualsIgnoringCase(value, Names[i])) {
            Set(object, static_cast<int32_t>(i));
            return;
        }
}

void TFLEIntXY::AppendText(void* object, std::string& out) const
{
    out += "x=";
    AppendInteger(out, ReadX(object));
    out += " y=";
    AppendInteger(out, ReadY(object));
}

void TFLEIntXY::ValueCopy(void* target, void* source) const
{
    WriteX(target, ReadX(source));
    WriteY(target, ReadY(source));
}

void TFLEIntXY::LoadValue(std::string_view value, void* object) const
{
    // Only the written form "x=<x> y=<y>" is relied on: the characters after "x" and "y" are
    // skipped without looking at them.
    if (value.empty() || value.front() != 'x')
        return;
    std::size_t end = 0;
    bool validX = false, validY = false;
    int32_t x = ReadInteger(ScanInteger(value, 2, end), validX);
    if (!validX || end + 1 >= value.size() || value[end + 1] != 'y')
        return;
    int32_t y = ReadInteger(ScanInteger(value, end + 3, end), validY);
    if (!validY)
        return;
    WriteX(object, x);
    WriteY(object, y);
}

// ---- sections ----

TFLSet::TFLSet(std::string name, TFactory factory, TToRoot toRoot)
    : Name(std::move(name)), Factory(std::move(factory)), ToRoot(toRoot)
{
}

TFLSet& TFLSet::Create(std::string name, TFactory factory, TToRoot toRoot)
{
    SectionList.push_back(std::unique_ptr<TFLSet>(new TFLSet(std::move(name), std::move(factory), toRoot)));
    return *SectionList.back();
}

void TFLSet::FreeAll()
{
    SectionList.clear();
}

bool TFLSet::Save(TFileObject object) const
{
    void* root = Resolve(object);
    if (!root)
        return false;
    TFileLoad::WriteLine(Name);
    std::string& line = File.Line;
    for (const auto& entry : Entries) {
        if (!entry->Store || (entry->StoreIf && !entry->StoreIf(root)))
            continue;
        line = entry->Key;
        line += ' ';
        entry->AppendText(root, line);
        TFileLoad::WriteLine(line);
    }
    return true;
}

void TFLSet::LoadSet() const
{
    const TFileObject object = Factory ? Factory() : TFileObject();
    // A factory that yields nothing (or the wrong class) still consumes the section's body.
    void* root = Resolve(object);
    std::size_t expected = 0;
    std::string line;
    while (TFileLoad::ReadLine(line)) {
        // LoadAll sees the request too and ends the load.
        if (TFileLoad::AbandonRequested && TFileLoad::AbandonRequested())
            return;
        if (line.empty())
            continue;
        if (line.front() == 'Q') {
            TFileLoad::UnreadLine(line);
            return;
        }
        if (root)
            expected = Parse(line, expected, root);
    }
}

std::size_t TFLSet::ParseLine(TFileObject object, std::string_view line, std::size_t expected) const
{
    void* root = Resolve(object);
    return root ? Parse(line, expected, root) : expected;
}

std::size_t TFLSet::Parse(std::string_view line, std::size_t expected, void* root) const
{
    if (expected < Entries.size() && LineHasKey(line, Entries[expected]->Key)) {
        Entries[expected]->Load(line, root);
        return expected + 1;
    }
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (LineHasKey(line, Entries[i]->Key)) {
            Entries[i]->Load(line, root);
            return i + 1;
        }
    return expected;
}

bool TFLSet::ValueCopy(TFileObject target, TFileObject source) const
{
    void* to = Resolve(target);
    void* from = Resolve(source);
    if (!to || !from)
        return false;
    for (const auto& entry : Entries)
        entry->ValueCopy(to, from);
    return true;
}

bool SaveObject(const TFLSet* section, TFileObject object)
{
    if (!section)
        return false;
    return section->Save(object);
}

// ---- file ----

bool TFileLoad::OpenWrite()
{
    File.CloseReader();
    File.Writer.Abandon();
    return File.Writer.Open(FileName);
}

bool TFileLoad::OpenRead()
{
    File.CloseReader();
    File.Writer.Abandon();
    // Only a regular file ends: a device or a pipe could feed the reader forever, and a named
    // pipe without a writer would block the open itself.
    int error = 0;
    const int fd = OpenRegularForReading(FileName, error);
    if (fd < 0)
        return false;
    if (!File.Chunk)
        File.Chunk = std::make_unique<char[]>(TFileState::ChunkSize);
    File.ReadFd = fd;
    return true;
}

bool TFileLoad::CloseFile()
{
    if (File.ReadFd >= 0) {
        File.CloseReader();
        return true;
    }
    return File.Writer.IsOpen() && File.Writer.Commit();
}

void TFileLoad::WriteLine(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    File.Writer.WriteLine(text);
}

bool TFileLoad::ReadLine(std::string& line)
{
    if (File.HasPushedBack) {
        line.swap(File.PushedBack);
        File.HasPushedBack = false;
        return true;
    }
    line.clear();
    if (File.ReadFd < 0)
        return false;
    bool any = false;
    bool tooLong = false;
    for (;;) {
        if (File.Pos == File.End && !File.Fill())
            break;
        const char* chunk = File.Chunk.get();
        if (File.SkipLineFeed) {
            File.SkipLineFeed = false;
            if (chunk[File.Pos] == '\n') {
                ++File.Pos;
                continue;
            }
        }
        std::size_t end = File.LineEnd();
        std::size_t n = end - File.Pos;
        any = any || n > 0;
        if (!tooLong) {
            if (line.size() + n > MaxLineLength) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(chunk + File.Pos, n);
            }
        }
        File.Pos = end;
        if (end == File.End)
            continue;
        // A line end: carriage return, line feed, or both.
        File.SkipLineFeed = chunk[end] == '\r';
        ++File.Pos;
        if (!tooLong)
            return true;
        // An over-long line is dropped whole; a cut value could read as a different one.
        tooLong = false;
        any = false;
    }
    // The last line of a file need not end with a line end.
    return any && !tooLong;
}

void TFileLoad::UnreadLine(std::string_view text)
{
    File.PushedBack.assign(text);
    File.HasPushedBack = true;
}

bool TFileLoad::SaveAll()
{
    // The file is opened before anything is written, so an unwritable place writes nothing.
    if (!OpenWrite())
        return false;
    RunSaveProviders();
    return CloseFile();
}

namespace {

// The section kind whose name begins the line; the longest such name, so that a name that
// starts another one never takes that one's sections.
const TFLSet* FindSection(std::string_view line)
{
    const TFLSet* found = nullptr;
    for (const auto& set : SectionList)
        if (line.starts_with(set->Name) && (!found || set->Name.size() > found->Name.size()))
            found = set.get();
    return found;
}

} // namespace

namespace {
// What the last LoadAll saw, kept with the file it read.
int LoadedSections = 0;
bool LoadAbandoned = false;
}

bool (*TFileLoad::AbandonRequested)() = nullptr;

int TFileLoad::SectionsLoaded()
{
    return LoadedSections;
}

bool TFileLoad::Abandoned()
{
    return LoadAbandoned;
}

bool TFileLoad::LoadAll(IFileUi* ui)
{
    LoadedSections = 0;
    LoadAbandoned = false;
    if (ui)
        ui->HideEditor();
    if (!OpenRead())
        return false;
    Loading = true;
    std::string line;
    while (ReadLine(line)) {
        // A long load must not keep the program from ending when it is asked to.
        if (AbandonRequested && AbandonRequested()) {
            LoadAbandoned = true;
            break;
        }
        // Every section name begins with "Q"; other lines outside a section are skipped.
        if (line.empty() || line.front() != 'Q')
            continue;
        if (const TFLSet* set = FindSection(line)) {
            set->LoadSet();
            ++LoadedSections;
        }
    }
    Loading = false;
    CloseFile();
    return !LoadAbandoned;
}
