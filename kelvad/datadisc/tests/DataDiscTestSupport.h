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
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"
#include "vorx/EntryPoints.h"
#include "vorx/Project.h"
#include "vorx/engine/Install.h"

namespace datadisctest {

using vorx::Ref;
namespace stdfs = std::filesystem;

// What the program sets up before its first window: the monitors as wx reports them (the
// icon lists scale by them) and the loaders of the skin's and the icon theme's pictures.
// Once per test program.
inline void prepareGui() {
    static const bool prepared = [] {
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
        const vanto::P<vanto::gui::IImageManager> images = vanto::gui::getImageManager();
        images->addImageLoader(vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        images->addImageLoader(vanto::newObject<vanto::gui::format::svg::CSvgLoader>().get());
        return true;
    }();
    (void)prepared;
}

// The build tree's resources (the default skin), beside the test program's bin folder.
inline stdfs::path resourceFolder() {
    return stdfs::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
}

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
    // The data component of a volume's project.
    static Ref<vorx::IDataComponent> componentOf(vorx::IVolume* volume) {
        const auto layer = vorx::query<IP2VLayer>(volume, kIdP2VLayer);
        const auto project =
            layer ? Ref<vorx::IInterface>::adopt(layer->GetProject()) : Ref<vorx::IInterface>();
        const auto data = vorx::query<vorx::IDataProject>(project.get(), vorx::kIdDataProject);
        return data ? Ref<vorx::IDataComponent>::adopt(data->GetDataComponent())
                    : Ref<vorx::IDataComponent>();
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
