#pragma once
// The encrypted disc's test bed: the suite's engine manager as the process-wide one, a data
// compilation (an engine data project behind the program's project volume) whose files the
// test writes into a folder of its own and adds by path, and a manager host over them that
// records what the manager asks and makes real data projects for the disc.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/backup/CryptedDiscManagerHost.h"
#include "kelvad/backup/tests/ArchiveTestSupport.h"
#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"

namespace cryptedtest {

using vorx::Ref;
namespace fs = std::filesystem;

class CFakeCryptedDiscHost final : public ICryptedDiscManagerHost {
public:
    Ref<vorx::IManager> manager;
    Ref<vorx::IInterface> volume;
    Ref<vorx::IInterface> currentCreator;
    Ref<vorx::IMessageSink> statusDevice;
    std::map<std::u16string, std::int32_t> profile;  // "section/key"
    std::int64_t maximumFileSize = -1;
    std::int64_t maximumDiscCapacity = 4700000000;
    std::u16string appFolder = u"/nonexistent/program/";
    std::u16string skinFolder;
    std::u16string language = u"en-US";
    std::u16string temporaryFolder;
    int writeOptionsApplied = 0;
    int skinFolderAsked = 0;
    int dataProjects = 0;
    std::vector<std::u16string> volumeNames;

    std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                               std::int32_t defaultValue) override {
        const auto found = profile.find(section + u"/" + key);
        return found == profile.end() ? defaultValue : found->second;
    }
    Ref<vorx::IManager> GetEngineManager() override { return manager; }
    Ref<vorx::IMessageSink> GetStatusDevice() override { return statusDevice; }
    Ref<vorx::IInterface> GetProjectVolume() override { return volume; }
    Ref<vorx::IInterface> GetCurrentDiscImageCreator() override { return currentCreator; }
    Ref<vorx::IProject> CreateDataProject() override {
        ++dataProjects;
        const auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(manager.get()));
        return vorx::query<vorx::IProject>(static_cast<vorx::IDataProject*>(project.get()),
                                           vorx::kIdProject);
    }
    Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject&) override { return {}; }
    void SetVolumeName(vorx::IProject&, const std::u16string& name) override {
        volumeNames.push_back(name);
    }
    void ApplyWriteOptions() override { ++writeOptionsApplied; }
    std::int64_t GetMaximumFileSize() override { return maximumFileSize; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t) override { return maximumDiscCapacity; }
    bool IsDiscTypeRewriteable(std::int32_t discType) override { return discType == 6; }
    std::u16string GetAppFolder() override { return appFolder; }
    std::u16string GetViewerSkinFolder() override {
        ++skinFolderAsked;
        return skinFolder;
    }
    std::u16string GetCurrentLanguage() override { return language; }
    std::u16string GetTemporaryFolder() override { return temporaryFolder; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// The engine manager of the suite as the application's, a compilation and the host.
class CCompilationBed {
public:
    CCompilationBed() {
        SetLegacyManager(m_manager.get());
        m_project = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(m_manager.get()));
        m_volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(nullptr));
        const auto layer =
            vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(m_volume.get()), kIdP2VLayer);
        layer->SetProject(static_cast<vorx::IDataProject*>(m_project.get()));
        host->manager = vorx::Ref<vorx::IManager>::share(m_manager.get());
        host->volume = vorx::query<vorx::IInterface>(static_cast<vorx::IISOVolume*>(m_volume.get()),
                                                     vorx::kIdVolume);
        host->temporaryFolder = archivetest::utf16((tree.root() / "generated").string());
    }
    ~CCompilationBed() { SetLegacyManager(nullptr); }
    CCompilationBed(const CCompilationBed&) = delete;
    CCompilationBed& operator=(const CCompilationBed&) = delete;

    // The folder of the compilation at its disc path ("" the root, "Docs/2016"), made when
    // missing.
    Ref<vorx::IDataDirectory> folder(const std::string& path) {
        auto current = Ref<vorx::IDataDirectory>::adopt(m_project->GetRootDirectory());
        std::size_t start = 0;
        while (start < path.size()) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::u16string name = archivetest::utf16(path.substr(start, end - start));
            Ref<vorx::IDataDirectory> next = childFolder(*current, name);
            if (!next) {
                next = Ref<vorx::IDataDirectory>::adopt(
                    current->CreateDirectory(text(name).get(), text(name).get(), nullptr));
            }
            current = next;
            start = end + 1;
        }
        return current;
    }
    // A file of the bytes written below the bed's source folder and added at the disc path.
    fs::path file(const std::string& discPath, const std::string& bytes) {
        const fs::path source = tree.file("src/" + discPath, bytes);
        addSource(discPath, archivetest::utf16(source.string()), bytes.size());
        return source;
    }
    // A file at the disc path whose data comes from the local path (empty: no source).
    void addSource(const std::string& discPath, const std::u16string& local, std::uint64_t size) {
        const std::size_t slash = discPath.rfind('/');
        const auto parent = folder(slash == std::string::npos ? "" : discPath.substr(0, slash));
        const std::u16string name =
            archivetest::utf16(slash == std::string::npos ? discPath : discPath.substr(slash + 1));
        const auto sourceText =
            local.empty() ? Ref<vorx::IString>() : text(engineUrlDisplayText(local));
        Ref<vorx::IDataNode>::adopt(
            parent->AddFile(text(name).get(), text(name).get(), sourceText.get(), size));
    }
    Ref<vorx::IString> text(const std::u16string& value) const {
        return Ref<vorx::IString>::adopt(m_manager->CreateString(value.c_str(), -1));
    }
    // The volume's view again, after the project changed.
    void refreshVolume() {
        const auto layer =
            vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(m_volume.get()), kIdP2VLayer);
        layer->SetProject(static_cast<vorx::IDataProject*>(m_project.get()));
    }

    archivetest::CTempTree tree;
    std::shared_ptr<CFakeCryptedDiscHost> host = std::make_shared<CFakeCryptedDiscHost>();

private:
    Ref<vorx::IDataDirectory> childFolder(vorx::IDataDirectory& parent,
                                          const std::u16string& name) const {
        const auto child = Ref<vorx::IDataNode>::adopt(parent.FindChild(text(name).get()));
        return vorx::query<vorx::IDataDirectory>(child.get(), vorx::kIdDataDirectory);
    }

    Ref<vorx::engine::CEngineManager> m_manager =
        Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    Ref<vorx::engine::CDataProject_Impl> m_project;
    Ref<CV2PVolume> m_volume;
};

}  // namespace cryptedtest
