#pragma once
// Shared by the project-file tests: a scratch folder, whole-file reads and writes, and loading
// or saving a project text through the real file framework.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ports/uPorts.h"
#include "core/uTerminal.h"
#include "ports/uPortList.h"
#include "project/uFileHandling.h"
#include "project/uFileLoader.h"
#include "project/uProject.h"
#include "project/uSettings.h"

class TScratchDir {
public:
    TScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendar-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~TScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string File(const std::string& name) const { return (Path / name).string(); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path))
            names.push_back(e.path().filename().string());
        return names;
    }

    std::filesystem::path Path;
};

inline void WriteBytes(const std::string& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads a project text with LoadAll, from a file in a fresh scratch folder.
inline bool LoadText(TProject& Project, const std::string& text, IFileUi* ui = nullptr)
{
    TScratchDir dir;
    Project.SetFile(dir.File("project.qndr"));
    WriteBytes(Project.FileName(), text);
    return Project.LoadAll(ui);
}

// Saves the project with SaveAll into a fresh scratch folder and returns the file's bytes.
inline std::string SaveText(TProject& Project)
{
    TScratchDir dir;
    Project.SetFile(dir.File("project.qndr"));
    EXPECT_TRUE(Project.SaveAll());
    return ReadBytes(Project.FileName());
}

// Every test starts with a fresh project (no sections, providers or file name), without
// interfaces and with the settings of a fresh start.
class ProjectTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    void Reset()
    {
        ports.Clear();
        Settings = TSettings();
    }

    // Each test reads and writes its own project.
    TProject Project;
    TTerminal term;
    TPortList ports{term};
    TSettings Settings;
};
