#pragma once
// The project manager of a data project written over several discs (project type 32, "Data
// disc with spanning"). It owns the plan that cuts the compilation into parts (a volume
// splitter over the compilation's program-side volume), holds the engine objects of the part
// being written, and steps the run through its states for the page callbacks, the insert page
// and the write page: start (1), prepare the next part (2), part made (4), all parts done (5),
// failed (6), re-plan (7), disc type locked (8). It also judges the inserted disc against the
// plan (Evaluate) and saves the compilation as a ".zubprj" project file through the engine's
// project serializer.
//
// Made once at start-up and registered for its type; its stage (IDocumentManager and
// IProjectManager) is its state, and setting a stage is the event of that number. GUI thread
// only; raises nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/MultiDiscManager.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/datadisc/DataDiscSpanningHost.h"
#include "kelvad/taskpages/OptionsDlg.h"

class CDataDiscSplitterVolume;
class CProjectData;

class CDataDiscSpanningManager final : public IDocumentManager,
                                       public IProjectManager,
                                       public IDiscTypeFilter,
                                       public IProjectAndDiscImageCreatorProvider,
                                       public IMultiDiscManager,
                                       public IDiscSpanningManager,
                                       public IFolderSplitting {
public:
    static constexpr std::int32_t kProjectType = 32;
    // The free space every disc of the run must offer, with the engine's two parameters.
    static constexpr std::int64_t kRequiredFreeBytes = 2'097'152;
    static constexpr std::int32_t kFreeSpaceLimit = 100;
    // The extension of the project files.
    static constexpr const char* kProjectFileExtension = ".zubprj";

    // Makes the splitter of a plan: one at construction, a fresh one at each start of a run
    // (it reads the disc capacities and the project's disc-type filter as they then are).
    using SplitterFactory = std::function<std::unique_ptr<CDataDiscSplitterVolume>()>;

    // host answers for the application.
    CDataDiscSpanningManager(std::shared_ptr<IDataDiscSpanningHost> host,
                             SplitterFactory makeSplitter);
    ~CDataDiscSpanningManager() override;
    CDataDiscSpanningManager(const CDataDiscSpanningManager&) = delete;
    CDataDiscSpanningManager& operator=(const CDataDiscSpanningManager&) = delete;

    // Lets the project held for saving go, makes the part's engine objects when there are none
    // and empties the plan. A project of the type starts with it (NewProject runs it first).
    bool Prepare();

    // -- IDocumentManager --
    // Prepare, then Reset and an empty file name.
    void NewProject() override;
    // State 0 and an empty plan.
    void Reset() override;
    std::vector<std::string> GetFileExtensions() override;
    // "Quilmont Project Files" (".zubprj"), without an "All Files" entry.
    std::vector<kelvat::SFileType> GetFileTypes(bool* allFiles) override;
    // Whether the part's engine objects exist.
    bool HasProject() override;
    std::string GetFileName() override { return m_fileName; }
    void SetFileName(const std::string& path) override { m_fileName = path; }
    // Writes the held project (else the application's current one) to the file name as a
    // percent-encoded file address through the engine's project serializer, in the engine's
    // project format; false without a project, serializer or file name, or when the write fails.
    bool Save() override;
    // Nothing to load: the compilation is the application's project. True.
    bool Load() override { return true; }
    // The state.
    int GetStage() override { return m_state; }

    // -- IProjectManager --
    std::string GetLocationText() override { return m_fileName; }
    void AddSource(const std::string&) override {}
    // The medium in the drive becomes the inserted disc of the part (its capacity and type).
    void SetDrive(vorx::IDrive* drive) override;
    // The event of that number.
    void SetStage(int stage) override { OnEvent(stage); }

    // -- IDiscTypeFilter --
    // Spanning writes blank or rewritable media only.
    bool RequiresEmptyDisc() const override { return true; }
    // Every type, but only the recorded one while the disc type is locked.
    bool IsDiscTypeAccepted(std::int32_t discType) const override;
    // Whether the disc holds the largest file (a medium in the drive) or the whole plan (a
    // kind of medium named); unknown capacities, CD-RW and rewritable types count at their
    // maximum. Only the recorded type while the disc type is locked.
    bool IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                        std::int32_t purpose) const override;
    bool IsDiscCategoryAccepted(std::int32_t category) const override;

    // -- IProjectAndDiscImageCreatorProvider: the part's, none without them --
    vorx::Ref<vorx::IProject> GetProject() override;
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override;

    // -- IMultiDiscManager --
    // "Insert Disc #N".
    std::u16string GetDiscStatusText() override;
    bool WritesSeveralDiscs() override { return true; }
    // The event of that number (2 prepares the next part); the step is the state.
    void GoToStep(std::int32_t step) override { OnEvent(step); }
    std::int32_t GetStep() override { return m_state; }
    vorx::Ref<vorx::IProject> TakeNextDiscProject() override { return GetProject(); }
    vorx::Ref<vorx::IInterface> TakeNextDiscImageCreator() override {
        return GetDiscImageCreator();
    }

    // -- IDiscSpanningManager --
    std::int32_t GetState() const override { return m_state; }
    void OnEvent(std::int32_t event) override;
    bool LockDiscType() override;
    std::int32_t Evaluate(std::int32_t& outGroup, std::int32_t& outCount,
                          const WritableFamilies& writableFamilies) override;
    std::uint32_t GetSpanningFlags() const override;
    void SetFolderSplitting(bool on) override;
    vanto::String GetSortingStateText() const override;
    vanto::String GetDiscNumberText() const override;
    SProgress GetProgress(std::int32_t discType) const override;
    std::int64_t GetTotalSize() const override;
    SInsertRequirement GetInsertRequirement() const override;

    // -- IFolderSplitting (the options dialog's folder-splitting row) --
    std::int32_t GetFolderSplittingState() const override {
        return static_cast<std::int32_t>(GetSpanningFlags());
    }

    // Copies the next part of the plan into the part's target volume, on a disc of the
    // inserted capacity; false without a target volume or when the copy fails.
    bool CopyNextPart();
    // The room of a disc archive file: a disc of the kind the plan proposes (the first of CD,
    // DVD, DVD-DL, Blu-ray kinds and HD DVD that needs few enough discs, any recorder's kind
    // counting) less the plan's reserve; 0 when the plan proposes none.
    std::int64_t ArchivePartCapacity() const;

    // The plan, and the part's engine objects (none before Prepare).
    const CDataDiscSplitterVolume& GetSplitter() const { return *m_splitter; }
    CDataDiscSplitterVolume& GetSplitter() { return *m_splitter; }
    CProjectData* GetProjectData() const { return m_projectData.get(); }

private:
    // Whether (discType) may be used and holds needed bytes; the capacity rules of
    // IsDiscAccepted.
    bool CanUseDiscType(std::int32_t discType, std::int64_t capacity, bool wholePlan) const;
    // The inserted disc's capacity (0 none) and type (-1 none).
    std::int64_t InsertedCapacity() const;
    std::int32_t InsertedDiscType() const;
    void ForgetInsertedDisc();
    void Start();
    void PrepareNextPart();
    void MakeNextPart();

    std::shared_ptr<IDataDiscSpanningHost> m_host;
    std::int32_t m_state = kNone;
    std::unique_ptr<CProjectData> m_projectData;
    SplitterFactory m_makeSplitter;
    std::unique_ptr<CDataDiscSplitterVolume> m_splitter;
    std::string m_fileName;
};
