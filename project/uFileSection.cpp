/*
 * Moves objects to and from the key lines of a section. A header line picks its section in the
 * registry; saving walks the entries in declaration order, while loading hands each body line to
 * Parse, which finds the entry by key. Objects go through Resolve first, so entries only receive
 * root pointers. The expected position is carried from one parsed line to the next.
 */
#include "project/uFileSection.h"

#include "project/uLineFile.h"

namespace {

bool LineHasKey(std::string_view line, const std::string& key)
{
    // The blank must follow the key directly: "port" takes "port 5" but not "portname 5". The size
    // test comes first because it keeps the index in range.
    return line.size() > key.size() && line[key.size()] == ' ' &&
           line.compare(0, key.size(), key) == 0;
}

} // namespace

// ---- the registry ----

const TFLSet* TFileSections::Find(std::string_view header) const
{
    const TFLSet* found = nullptr;
    // The strict comparison keeps the first declared of two equal names.
    for (const auto& set : Sets)
        if (header.starts_with(set->Name) && (!found || set->Name.size() > found->Name.size()))
            found = set.get();
    return found;
}

TFLSet& TFileSections::Create(std::string name, TFLSet::TFactory factory, TFLSet::TToRoot toRoot)
{
    Sets.push_back(std::unique_ptr<TFLSet>(new TFLSet(std::move(name), std::move(factory), toRoot)));
    return *Sets.back();
}

// ---- one section ----

TFLSet::TFLSet(std::string name, TFactory factory, TToRoot toRoot)
    : Name(std::move(name)), Factory(std::move(factory)), ToRoot(toRoot)
{
}

bool TFLSet::Save(TFileObject object, TLineWriter& out) const
{
    void* root = Resolve(object);
    if (!root)
        return false;
    out.WriteLine(Name);
    for (const auto& entry : Entries) {
        if (!entry->Store || (entry->StoreIf && !entry->StoreIf(root)))
            continue;
        std::string& line = out.BeginLine();
        line += entry->Key;
        line += ' ';
        entry->AppendText(root, line);
        out.EndLine();
    }
    return true;
}

int TFLSet::LoadSet(TLineReader& in, bool (*abandonRequested)()) const
{
    int damaged = 0;
    const TFileObject object = Factory ? Factory() : TFileObject();
    // A factory that yields nothing (or the wrong class) still consumes the section's body.
    void* root = Resolve(object);
    std::size_t expected = 0;
    std::string line;
    while (in.ReadLine(line)) {
        // The caller asks too and ends the load.
        if (abandonRequested && abandonRequested())
            return damaged;
        if (line.empty())
            continue;
        if (line.front() == 'Q') {
            // This header belongs to the next section, so it goes back for the caller's next
            // ReadLine.
            in.UnreadLine(line);
            return damaged;
        }
        if (root)
            expected = Parse(line, expected, root, &damaged);
    }
    return damaged;
}

std::size_t TFLSet::ParseLine(TFileObject object, std::string_view line, std::size_t expected) const
{
    void* root = Resolve(object);
    return root ? Parse(line, expected, root) : expected;
}

std::size_t TFLSet::Parse(std::string_view line, std::size_t expected, void* root, int* damaged) const
{
    auto apply = [&](std::size_t i) {
        if (!Entries[i]->Load(line, root) && damaged)
            ++*damaged;
        // Moves on even after a rejected value, so one bad line does not upset the order of the
        // following ones.
        return i + 1;
    };
    if (expected < Entries.size() && LineHasKey(line, Entries[expected]->Key))
        return apply(expected);
    // With keys a, b, c and expected 1, the line "c 7" misses b, is found here at index 2 and
    // returns 3.
    for (std::size_t i = 0; i < Entries.size(); ++i)
        if (LineHasKey(line, Entries[i]->Key))
            return apply(i);
    // Every stored line is a key, a blank and a value: a line without its blank was cut.
    if (damaged && line.find(' ') == std::string_view::npos)
        ++*damaged;
    // An unknown key leaves the position alone, so the next known key can still match at once.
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
