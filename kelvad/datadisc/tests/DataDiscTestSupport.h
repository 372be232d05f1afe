#pragma once
// The engine of the data-disc tests: a real data project behind the program's project volume,
// filled by the program's directory populator from a temporary folder whose files the test
// writes; and running Python over what the page wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/engine/volumes/EngineEntries.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "kelvad/engine/volumes/tests/TestEngine.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/Install.h"

namespace datadisctest {

using vorx::Ref;
namespace stdfs = std::filesystem;

// A temporary folder removed at the end of the test.
struct TempFolder {
    stdfs::path path;
    TempFolder() {
        std::string pattern = (stdfs::temp_directory_path() / "twddXXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        stdfs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    void file(const std::string& relative, const std::string& content) const {
        stdfs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << content;
    }
    void folder(const std::string& relative) const { stdfs::create_directories(path / relative); }
};

inline vorx::IManager*& currentManager() {
    static vorx::IManager* manager = nullptr;
    return manager;
}

inline vorx::IManager* testGetMan() {
    vorx::IManager* const manager = currentManager();
    return manager ? Ref<vorx::IManager>::share(manager).detach() : nullptr;
}

// The engine with real data projects; local files are located by the volume tests' locators.
struct ProjectEngine {
    Ref<voltest::TestManager> manager = Ref<voltest::TestManager>::adopt(new voltest::TestManager);
    Ref<voltest::TestLocators> locators =
        Ref<voltest::TestLocators>::adopt(new voltest::TestLocators);
    Ref<voltest::TestStreamCreator> streams =
        Ref<voltest::TestStreamCreator>::adopt(new voltest::TestStreamCreator);
    std::vector<vorx::ExportedName> table;
    Ref<vorx::IFilesystem> fs;

    ProjectEngine() {
        vorx::engine::install();
        manager->offer(vorx::kIdLocatorService, locators.get());
        manager->offer(vorx::kIdReadStreamCreator, streams.get());
        currentManager() = manager.get();
        VORX_Project_SetManager(manager.get());
        table.push_back({"VORX_GetMan", reinterpret_cast<vorx::EntryPoint>(&testGetMan)});
        for (const char* name :
             {"VORX_Project_GetGlobalDiscImageCreatorFactory", "VORX_Project_CreateDataProject"}) {
            table.push_back({name, vorx::findExportedName(vorx::exportedNames(), name)});
        }
        fs = Ref<vorx::IFilesystem>::adopt(CreateV2PFilesystem(table));
    }
    ~ProjectEngine() {
        VORX_Project_SetManager(nullptr);
        currentManager() = nullptr;
        volumes::resolveEngineEntries(vorx::exportedNames());
    }
    ProjectEngine(const ProjectEngine&) = delete;
    ProjectEngine& operator=(const ProjectEngine&) = delete;

    Ref<vorx::IVolume> newVolume() { return Ref<vorx::IVolume>::adopt(fs->CreateVolume(nullptr)); }
    // The folder's whole tree added to the directory.
    bool populate(const stdfs::path& source, vorx::IDirectory* into) {
        const auto populator =
            Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(manager.get()));
        return populator->Populate(voltest::text(source.string() + "/*").get(), into, 0, nullptr,
                                   nullptr, true);
    }
};

// The lines Python prints for the script; a failure when it does not end with status 0.
inline std::vector<std::string> runPython(const std::string& script, const std::string& name) {
    const stdfs::path file =
        stdfs::temp_directory_path() / ("twdd_" + name + "_" + std::to_string(::getpid()) + ".py");
    std::ofstream(file) << script;
    std::vector<std::string> lines;
    std::string output;
    FILE* const pipe = ::popen(("python3 '" + file.string() + "' 2>&1").c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "python3 does not start";
        return lines;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    stdfs::remove(file);
    EXPECT_EQ(status, 0) << output;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        lines.push_back(output.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? output.size() : end + 1;
    }
    return lines;
}

}  // namespace datadisctest
