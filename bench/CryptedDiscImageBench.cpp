// An encrypted data disc's image of a tree beside the engine-only ISO image of the same tree.
// The tree is the backup benchmark's (20,000 files in 1,000 folders, 207 MB). The engine-only
// run puts the tree into a data project and the engine's serializer writes its ISO 9660 +
// Joliet image to a file. The encrypted run puts the tree into the compilation, lets the
// encrypted disc manager prepare its disc (password set: AES-256, the archive stored) with the
// engine's disc-image creator, whose file-system modifier hands the disc's files to the
// project's stream registry while the serializer writes that project's image to a file the same
// way: the registry reads a stream in place when it knows its length and can start it again,
// and spools any other into the working folder first. Each run in a child process; wall time
// and peak memory, best of three after a warm-up. Goal: at most 1.2x.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BackupBenchTree.h"
#include "bench/ImageBenchSupport.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/CryptedDiscManagerHost.h"
#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/volumes/ProjectVolume.h"
#include "vanto/core/String.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"

namespace {

namespace stdfs = std::filesystem;
using imagebench::best;
using imagebench::Sample;
using vorx::Ref;

Ref<vorx::IString> wideText(const std::u16string& s) {
    return Ref<vorx::IString>::adopt(vorx::makeWideText(s.c_str(), static_cast<int32_t>(s.size())));
}

Ref<vorx::IString> utf8Text(const std::string& s) {
    return wideText(vanto::String::fromUTF8Bytes(s).toStdU16String());
}

bool addTree(vorx::IDataDirectory* directory, const stdfs::path& folder) {
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        const auto name = utf8Text(entry.path().filename().string());
        const auto source = wideText(vorx::engine::fileLocatorOf(entry.path().string()));
        if (entry.is_directory()) {
            const auto sub = Ref<vorx::IDataDirectory>::adopt(
                directory->CreateDirectory(name.get(), name.get(), source.get()));
            if (!sub || !addTree(sub.get(), entry.path())) {
                return false;
            }
        } else if (!Ref<vorx::IDataNode>::adopt(directory->AddFile(
                       name.get(), name.get(), source.get(), entry.file_size()))) {
            return false;
        }
    }
    return true;
}

Ref<vorx::engine::CDataProject_Impl> newProject(vorx::IManager* manager) {
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager));
    project->ClearFilesystems();
    for (const char* fs : {"ISO9660-Level 1", "Joliet"}) {
        project->AddFileSystem(utf8Text(fs).get());
    }
    return project;
}

bool saveImage(vorx::IManager* manager, vorx::IDataProject* project, const stdfs::path& output) {
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(vorx::engine::makeMultiUrlSerializer(manager));
    const auto format = Ref<vorx::IFileFormat>::adopt(
        serializer->FindFileFormat(utf8Text(vorx::engine::kFormatIso).get()));
    return serializer->Save(project, utf8Text("file://" + output.string()).get(), format.get(), 0);
}

int runEngine(const stdfs::path& tree, const stdfs::path& output) {
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto project = newProject(manager.get());
    const auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    if (!addTree(root.get(), tree)) {
        return 3;
    }
    return saveImage(manager.get(), static_cast<vorx::IDataProject*>(project.get()), output) ? 0
                                                                                             : 1;
}

// The manager's host of the run: the compilation's volume, real data projects for the disc.
class CBenchHost final : public ICryptedDiscManagerHost {
public:
    CBenchHost(vorx::IManager* manager, Ref<vorx::IInterface> volume, std::u16string temporary)
        : m_manager(Ref<vorx::IManager>::share(manager)),
          m_volume(std::move(volume)),
          m_temporary(std::move(temporary)) {}
    std::int32_t GetProfileInt(const std::u16string&, const std::u16string&,
                               std::int32_t defaultValue) override {
        return defaultValue;
    }
    Ref<vorx::IManager> GetEngineManager() override { return m_manager; }
    Ref<vorx::IMessageSink> GetStatusDevice() override { return {}; }
    Ref<vorx::IInterface> GetProjectVolume() override { return m_volume; }
    Ref<vorx::IInterface> GetCurrentDiscImageCreator() override { return {}; }
    Ref<vorx::IProject> CreateDataProject() override {
        disc = newProject(m_manager.get());
        return vorx::query<vorx::IProject>(static_cast<vorx::IDataProject*>(disc.get()),
                                           vorx::kIdProject);
    }
    Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject& project) override {
        vorx::IDiscImageCreatorFactory* raw = nullptr;
        if (!VORX_Project_GetGlobalDiscImageCreatorFactory(vorx::kIdDiscImageCreatorFactory,
                                                           &raw) ||
            !raw) {
            return {};
        }
        const auto factory = Ref<vorx::IDiscImageCreatorFactory>::adopt(raw);
        return Ref<vorx::IInterface>::adopt(factory->CreateDiscImageCreator(&project, 0));
    }
    void SetVolumeName(vorx::IProject&, const std::u16string&) override {}
    void ApplyWriteOptions() override {}
    std::int64_t GetMaximumFileSize() override { return -1; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t) override { return -1; }
    bool IsDiscTypeRewriteable(std::int32_t) override { return false; }
    std::u16string GetAppFolder() override { return u"/nonexistent/"; }
    std::u16string GetViewerSkinFolder() override { return {}; }
    std::u16string GetCurrentLanguage() override { return u"en-US"; }
    std::u16string GetTemporaryFolder() override { return m_temporary; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }

    Ref<vorx::engine::CDataProject_Impl> disc;

private:
    Ref<vorx::IManager> m_manager;
    Ref<vorx::IInterface> m_volume;
    std::u16string m_temporary;
};

int runCrypted(const stdfs::path& tree, const stdfs::path& output, const stdfs::path& work) {
    // The engine's disc-image creators, as the application registers them at its start.
    vorx::engine::install();
    const auto manager =
        Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    SetLegacyManager(manager.get());
    // Spools, where a stream needs one, go into the run's working folder.
    manager->SetWorkingFolder(wideText(vorx::engine::fileLocatorOf(work.string())).get());
    const auto compilation = newProject(manager.get());
    const auto root = Ref<vorx::IDataDirectory>::adopt(compilation->GetRootDirectory());
    if (!addTree(root.get(), tree)) {
        return 3;
    }
    const auto volume = Ref<CV2PVolume>::adopt(CreateProjectVolume(nullptr));
    const auto layer =
        vorx::query<IP2VLayer>(static_cast<vorx::IISOVolume*>(volume.get()), kIdP2VLayer);
    layer->SetProject(static_cast<vorx::IDataProject*>(compilation.get()));
    const auto host = std::make_shared<CBenchHost>(
        manager.get(),
        vorx::query<vorx::IInterface>(static_cast<vorx::IISOVolume*>(volume.get()),
                                      vorx::kIdVolume),
        vanto::String::fromUTF8Bytes(work.string()).toStdU16String());
    CCryptedDiscManager crypted(host);
    crypted.HandleEvent(kCryptedEventStartRun);
    crypted.SetPassword(u"bench-password");
    crypted.HandleEvent(kCryptedEventPrepareDisc);
    crypted.HandleEvent(kCryptedEventPrepareStreams);
    const bool saved =
        saveImage(manager.get(), static_cast<vorx::IDataProject*>(host->disc.get()), output);
    SetLegacyManager(nullptr);
    if (!saved) {
        return 1;
    }
    // The image holds the archive of the whole tree, not only the disc's small files.
    return stdfs::file_size(output) > backupbench::kTotalBytes ? 0 : 6;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/crypteddiscbenchXXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const stdfs::path work = pattern;
    const stdfs::path tree = work / "tree";
    const stdfs::path output = work / "image.iso";
    backupbench::generateTree(tree.string());
    constexpr int kRuns = 3;
    const Sample engine = best([&] { return runEngine(tree, output); }, kRuns, output);
    const Sample crypted = best(
        [&] {
            const stdfs::path spools = work / "spools";
            stdfs::create_directories(spools);
            const int status = runCrypted(tree, output, spools);
            stdfs::remove_all(spools);
            return status;
        },
        kRuns, output);
    std::printf("%-34s %10s %12s\n", "image of 20000 files, 207 MB", "wall s", "peak KiB");
    for (const auto& [who, s] :
         {std::pair{"engine-only ISO", engine}, std::pair{"encrypted disc image", crypted}}) {
        std::printf("%-34s %10.3f %12ld%s\n", who, s.seconds, s.peakKiB,
                    s.status == 0 ? "" : "  (failed)");
    }
    std::printf("%-34s %9.2fx   (goal: at most 1.20x)\n", "encrypted/engine-only",
                crypted.seconds / engine.seconds);
    stdfs::remove_all(work);
    return engine.status == 0 && crypted.status == 0 ? 0 : 1;
}
