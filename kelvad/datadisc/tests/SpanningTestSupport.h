#pragma once
// The spanning manager's test bed: a real data project with files of the test's sizes (sparse
// files on disk) in a temporary folder, the splitter host with small capacities, a spanning
// host over them whose inserted disc the test sets, and the manager over both.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/datadisc/DataDiscSpanningHost.h"
#include "kelvad/datadisc/DataDiscSpanningManager.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/datadisc/tests/SplitterTestSupport.h"
#include "kelvad/taskpages/ProjectData.h"
#include "vorx/EntryPoints.h"

namespace spanningtest {

using vorx::Ref;

// The installed engine's entry point of the name.
template <typename Function>
Function engineEntry(const char* name) {
    return reinterpret_cast<Function>(vorx::findExportedName(vorx::exportedNames(), name));
}

// What a spanning host tells of the inserted disc.
struct SInsertedDisc {
    std::int64_t capacity = 0;
    std::int32_t discType = -1;
};

// Part objects of the engine whose estimate is the inserted disc of the test.
class CTestProjectData final : public CProjectData {
public:
    CTestProjectData(SProjectEngine engine, const SInsertedDisc& disc)
        : CProjectData(std::move(engine), nullptr), m_disc(disc) {}
    void Estimate(vorx::IInterface*) override { SetEstimate(m_disc.capacity, m_disc.discType); }

private:
    const SInsertedDisc& m_disc;
};

class CTestSpanningHost final : public IDataDiscSpanningHost {
public:
    explicit CTestSpanningHost(splittertest::CTestSplitterHost& splitterHost)
        : m_splitterHost(splitterHost) {}

    Ref<vorx::IInterface> volume;
    Ref<vorx::IProject> project;
    Ref<vorx::IMultiUrlSerializer> serializer;
    SInsertedDisc disc;
    std::vector<std::string> endedProcesses;
    std::int32_t discIndex = 0;
    bool toImage = false;

    Ref<vorx::IInterface> GetProjectVolume() override { return volume; }
    Ref<vorx::IProject> GetEngineProject() override { return project; }
    Ref<vorx::IMultiUrlSerializer> GetProjectSerializer() override { return serializer; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t type, std::int64_t hint) const override {
        return m_splitterHost.GetMaximumDiscCapacity(type, hint < 0 ? 0 : hint);
    }
    std::int32_t GetDiscGroup(std::int32_t type, std::int64_t capacity) const override {
        return CDataDiscSplitterBase::GroupOfCategory(
            CDataDiscSplitterBase::CategoryOf(type, capacity));
    }
    bool IsDiscTypeRewriteable(std::int32_t type) const override { return type == 6; }
    std::int32_t GetDiscTypeCategory(std::int32_t type) const override {
        return type <= 2 ? 0 : (type <= 12 ? 1 : (type <= 16 ? 2 : 3));
    }
    bool IsWritingToImage() const override { return toImage; }
    std::int32_t GetCurrentDiscIndex() const override { return discIndex; }
    void EndReportProcess(const char* type) override { endedProcesses.emplace_back(type); }
    std::unique_ptr<CProjectData> MakeProjectData() override {
        SProjectEngine engine;
        engine.createDataProject =
            engineEntry<decltype(engine.createDataProject)>("VORX_Project_CreateDataProject");
        engine.getCreatorFactory = engineEntry<decltype(engine.getCreatorFactory)>(
            "VORX_Project_GetGlobalDiscImageCreatorFactory");
        return std::make_unique<CTestProjectData>(engine, disc);
    }

private:
    splittertest::CTestSplitterHost& m_splitterHost;
};

// A compilation of files of the sizes given (at the root, in order) with the manager over it.
struct SpanningBed {
    datadisctest::ProjectEngine engine;
    datadisctest::TempFolder files;
    splittertest::CTestSplitterHost splitterHost;
    std::shared_ptr<CTestSpanningHost> host = std::make_shared<CTestSpanningHost>(splitterHost);
    Ref<vorx::IVolume> source;
    std::unique_ptr<CDataDiscSpanningManager> manager;

    // The plan's discs: a CD (types 1, 2) and a DVD (types 4-8, 10) room past the reserve (a
    // room of 0: the family cannot be written).
    SpanningBed(std::int64_t cdRoom, std::int64_t dvdRoom) {
        const std::int64_t reserve = CDataDiscSplitterBase::kDiscReserve;
        splitterHost.SetCdDvd(cdRoom > 0 ? reserve + cdRoom : 0,
                              dvdRoom > 0 ? reserve + dvdRoom : 0);
        source = engine.newVolume();
        source->SetLabel(voltest::text("Data").get());
        host->volume = vorx::query<vorx::IInterface>(source.get(), vorx::kIdVolume);
        manager = std::make_unique<CDataDiscSpanningManager>(
            host, [this] { return std::make_unique<CDataDiscSplitterVolume>(splitterHost); });
    }
    // Files of the sizes (sparse on disk) added to the compilation's root in their order
    // (the order of the walk).
    void AddFiles(const std::vector<std::int64_t>& sizes) {
        const auto root = Ref<vorx::IDirectory>::adopt(source->GetRootDirectory());
        const auto populator =
            Ref<vorx::IPopulateDirectory>::adopt(createDirectoryPopulator(engine.manager.get()));
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const std::string name = "file" + std::to_string(i) + ".bin";
            files.file(name, "");
            std::filesystem::resize_file(files.path / name, static_cast<std::uintmax_t>(sizes[i]));
            ASSERT_TRUE(populator->Populate(voltest::text((files.path / name).string()).get(),
                                            root.get(), vorx::kPopulateNoRecursion, nullptr,
                                            nullptr, false));
        }
    }
    // The run started (its plan made) and, when given, a disc inserted.
    void Start(const SInsertedDisc& disc = {}) {
        manager->NewProject();
        manager->OnEvent(IDiscSpanningManager::kEventStart);
        Insert(disc);
    }
    void Insert(const SInsertedDisc& disc) {
        host->disc = disc;
        manager->SetDrive(nullptr);
    }
};

}  // namespace spanningtest
