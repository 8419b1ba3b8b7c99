#include "project/uProject.h"

#include <cerrno>

namespace {

constexpr TSavePhase FileOrder[] = {TSavePhase::General, TSavePhase::Interfaces, TSavePhase::Sheets};

// Clears a flag when the scope ends, however it ends.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& Flag;
};

} // namespace

void TProject::SetFile(std::string name)
{
    Name = std::move(name);
    Dir = ExtractPath(Name);
}

std::string TProject::MakeRelative(std::string_view name) const { return RelativeTo(name, Dir); }

std::string TProject::MakeAbsolute(std::string_view name) const
{
    return name.empty() ? std::string() : InFolder(name, Dir);
}

void TProject::SetModified(bool modified)
{
    if (IsModified == modified)
        return;
    IsModified = modified;
    if (OnModifiedChanged)
        OnModifiedChanged();
}

void TProject::RegisterSaveProvider(TSavePhase phase, TSaveProvider provider)
{
    SaveProviders.emplace_back(phase, std::move(provider));
}

void TProject::RunSaveProviders()
{
    for (TSavePhase phase : FileOrder)
        for (const auto& [providerPhase, provider] : SaveProviders)
            if (providerPhase == phase)
                provider();
}

bool TProject::SaveObject(const TFLSet* section, TFileObject object)
{
    if (!section)
        return false;
    return section->Save(object, File.Writer);
}

bool TProject::SaveAll()
{
    // The file is opened before anything is written, so an unwritable place writes nothing.
    if (!File.OpenWrite(Name))
        return false;
    RunSaveProviders();
    return File.Close();
}

TLoadCheck TProject::Check(const std::string& name) const
{
    return CheckProjectFile(name, Sections);
}

bool TProject::LoadAll(IFileUi* ui)
{
    LoadedSections = 0;
    Damaged = 0;
    LoadAbandoned = false;
    if (ui)
        ui->HideEditor();
    if (!File.OpenRead(Name))
        return false;
    {
        const TFlagScope loading(IsLoading);
        TLineReader& in = File.Reader;
        std::string line;
        while (in.ReadLine(line)) {
            // A long load must not keep the program from ending when it is asked to.
            if (AbandonRequested && AbandonRequested()) {
                LoadAbandoned = true;
                break;
            }
            // Every section name begins with "Q"; other lines outside a section are skipped.
            if (line.empty() || line.front() != 'Q')
                continue;
            if (const TFLSet* set = Sections.Find(line)) {
                Damaged += set->LoadSet(in, AbandonRequested);
                ++LoadedSections;
            } else {
                // A cut header: the body that follows is skipped with it.
                ++Damaged;
            }
        }
    }
    File.Close();
    if (Finished)
        Finished();
    return !LoadAbandoned;
}
