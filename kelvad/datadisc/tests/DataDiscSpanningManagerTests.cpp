// The spanning project's manager over real engine data projects with small disc capacities:
// the verdict on the inserted disc, the run's states from the start to the last part, the
// locked disc type, the disc-type filter's capacity rules and the project file's address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kelvad/datadisc/tests/SpanningTestSupport.h"
#include "vorx/EngineDefaults.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"

namespace {

using spanningtest::SInsertedDisc;
using spanningtest::SpanningBed;
using vorx::Ref;
using M = IDiscSpanningManager;

constexpr std::int64_t kFileCost = CDataDiscSplitterBase::kFileCost;
constexpr std::int32_t kCDR = 1;
constexpr std::int32_t kDVDR = 4;
constexpr M::WritableFamilies kCdDvd{true, true, false, false};
constexpr M::WritableFamilies kDvdOnly{false, true, false, false};
constexpr M::WritableFamilies kHdDvdOnly{false, false, false, true};

// Five files of 20,000 bytes: 24,710 each in the plan, three CDs of 60,000 (two, two and
// one), one DVD of 1,000,000.
const std::vector<std::int64_t> kFiveFiles(5, 20'000);
constexpr std::int64_t kFiveTotal = 5 * (20'000 + kFileCost);

struct SVerdictCase {
    const char* name;
    std::vector<std::int64_t> files;
    std::int64_t cdRoom;
    std::int64_t dvdRoom;
    SInsertedDisc disc;
    M::WritableFamilies families;
    std::int32_t verdict;
    std::int32_t group;
    std::int32_t count;
};

TEST(SpanningManager, VerdictOnTheInsertedDisc) {
    const std::vector<std::int64_t> twenty(20, 20'000);
    const std::vector<SVerdictCase> cases = {
        {"empty compilation", {}, 60'000, 1'000'000, {}, kCdDvd, M::kVerdictNone, -1, 0},
        {"one file whatever the disc",
         {20'000},
         60'000,
         1'000'000,
         {1'000'000, kDVDR},
         kCdDvd,
         M::kVerdictTooFewFiles,
         -1,
         0},
        {"no disc: three CDs proposed",
         kFiveFiles,
         60'000,
         1'000'000,
         {},
         kCdDvd,
         M::kVerdictProposal,
         0,
         3},
        {"no disc: one DVD is enough",
         kFiveFiles,
         60'000,
         1'000'000,
         {},
         kDvdOnly,
         M::kVerdictOneDiscEnough,
         1,
         1},
        {"no disc: no family of the recorder",
         kFiveFiles,
         60'000,
         1'000'000,
         {},
         kHdDvdOnly,
         M::kVerdictImpossible,
         -1,
         0},
        {"a file larger than the disc",
         kFiveFiles,
         60'000,
         1'000'000,
         {20'000, kCDR},
         kDvdOnly,
         M::kVerdictFileTooLarge,
         1,
         1},
        {"a file larger, nothing proposed",
         kFiveFiles,
         60'000,
         1'000'000,
         {20'000, kCDR},
         kHdDvdOnly,
         M::kVerdictImpossible,
         -1,
         0},
        {"fits on the inserted disc",
         kFiveFiles,
         60'000,
         1'000'000,
         {500'000, kDVDR},
         kCdDvd,
         M::kVerdictFitsOnDisc,
         -1,
         0},
        {"total equals the capacity",
         kFiveFiles,
         60'000,
         1'000'000,
         {kFiveTotal, kDVDR},
         kCdDvd,
         M::kVerdictFitsOnDisc,
         -1,
         0},
        {"three CDs of the inserted kind",
         kFiveFiles,
         60'000,
         1'000'000,
         {60'000, kCDR},
         kCdDvd,
         M::kVerdictDiscsNeeded,
         0,
         3},
        {"the inserted kind cannot be used",
         kFiveFiles,
         60'000,
         0,
         {60'000, kDVDR},
         kCdDvd,
         M::kVerdictDiscUnusable,
         0,
         3},
        {"ten CDs while one DVD would do",
         twenty,
         60'000,
         1'000'000,
         {60'000, kCDR},
         kCdDvd,
         M::kVerdictManyDiscs,
         0,
         10},
    };
    for (const SVerdictCase& test : cases) {
        SCOPED_TRACE(test.name);
        SpanningBed bed(test.cdRoom, test.dvdRoom);
        bed.AddFiles(test.files);
        bed.Start(test.disc);
        std::int32_t group = 7;
        std::int32_t count = 7;
        EXPECT_EQ(bed.manager->Evaluate(group, count, test.families), test.verdict);
        EXPECT_EQ(group, test.group);
        EXPECT_EQ(count, test.count);
    }
}

// Without the part's objects nothing is judged.
TEST(SpanningManager, NoVerdictBeforeThePartsObjectsExist) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    bed.manager->OnEvent(M::kEventStart);
    ASSERT_GT(bed.manager->GetTotalSize(), 0);
    std::int32_t group = 0;
    std::int32_t count = 0;
    EXPECT_EQ(bed.manager->Evaluate(group, count, kCdDvd), M::kVerdictNone);
}

// The run from its start to the last part: each part is copied into the part's own volume,
// the folder-splitting mode is fixed after the first, and the parts made end the run.
TEST(SpanningManager, RunsFromTheStartThroughEveryPart) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    bed.Start({150'000, kCDR});
    EXPECT_EQ(bed.manager->GetState(), M::kStarted);
    EXPECT_EQ(bed.manager->GetStage(), M::kStarted);
    // Nothing is made before a part was prepared.
    bed.manager->OnEvent(M::kEventMakeNext);
    EXPECT_EQ(bed.manager->GetState(), M::kStarted);

    int parts = 0;
    std::int64_t placed = 0;
    while (parts < 6) {
        bed.manager->SetStage(M::kEventPrepareNext);
        if (bed.manager->GetState() != M::kPreparing) {
            break;
        }
        // The part's image takes its file system besides the files.
        const auto creator = vorx::query<vorx::IDiscImageCreator>(
            bed.manager->GetDiscImageCreator().get(), vorx::kIdDiscImageCreator);
        ASSERT_TRUE(creator);
        bed.Insert({creator->GetEstimatedSize() + 100'000, kCDR});
        bed.manager->OnEvent(M::kEventMakeNext);
        ASSERT_EQ(bed.manager->GetState(), M::kPartReady);
        ++parts;
        EXPECT_GT(bed.manager->GetProgress(kCDR).placedSize, placed);
        placed = bed.manager->GetProgress(kCDR).placedSize;
        EXPECT_NE(bed.manager->GetSpanningFlags() & M::kFlagPartMade, 0u);
        // The mode of the parts made stays.
        bed.manager->SetFolderSplitting(true);
        EXPECT_EQ(bed.manager->GetSpanningFlags() & M::kFlagFolderSplitting, 0u);
        EXPECT_TRUE(bed.manager->TakeNextDiscProject());
        EXPECT_TRUE(bed.manager->TakeNextDiscImageCreator());
    }
    EXPECT_EQ(bed.manager->GetState(), M::kDone);
    // A part takes several files (their records and sectors count too), never all five.
    EXPECT_GE(parts, 2);
    EXPECT_LT(parts, 5);
    EXPECT_EQ(bed.manager->GetProgress(kCDR).placedSize, bed.manager->GetTotalSize());
    EXPECT_EQ(bed.host->endedProcesses, std::vector<std::string>{"write-data"});
    // Event 4 after the end changes nothing.
    bed.manager->OnEvent(M::kEventMakeNext);
    EXPECT_EQ(bed.manager->GetState(), M::kDone);
}

// Parts saved as disc archive files take the room of the disc kind the plan proposes (three
// CDs here), whatever disc the drive holds; written to discs, the inserted disc's room counts.
TEST(SpanningManager, ArchiveFilesTakeTheRoomOfTheProposedDiscKind) {
    constexpr std::int64_t kCdRoom = 600'000;
    const std::vector<std::int64_t> files(5, 200'000);
    struct SCase {
        const char* name;
        bool toImage;
        std::int32_t parts;
    };
    for (const SCase& entry : {SCase{"archive files", true, 3}, SCase{"discs", false, 1}}) {
        SCOPED_TRACE(entry.name);
        SpanningBed bed(kCdRoom, 10'000'000);
        bed.host->toImage = entry.toImage;
        bed.AddFiles(files);
        bed.Start();
        // The plan proposes three CDs.
        std::int32_t group = -1;
        std::int32_t count = 0;
        EXPECT_EQ(bed.manager->Evaluate(group, count, kCdDvd), M::kVerdictProposal);
        EXPECT_EQ(group, 0);
        EXPECT_EQ(count, 3);
        std::int32_t parts = 0;
        while (parts < 6) {
            bed.manager->SetStage(M::kEventPrepareNext);
            if (bed.manager->GetState() != M::kPreparing) {
                break;
            }
            // A DVD in the drive, large enough for everything.
            bed.Insert({10'000'000, kDVDR});
            bed.manager->OnEvent(M::kEventMakeNext);
            ASSERT_EQ(bed.manager->GetState(), M::kPartReady);
            ++parts;
            const auto creator = vorx::query<vorx::IDiscImageCreator>(
                bed.manager->GetDiscImageCreator().get(), vorx::kIdDiscImageCreator);
            ASSERT_TRUE(creator);
            if (entry.toImage) {
                EXPECT_LE(creator->GetEstimatedSize(), kCdRoom) << "part " << parts;
            }
        }
        EXPECT_EQ(bed.manager->GetState(), M::kDone);
        EXPECT_EQ(parts, entry.parts);
        EXPECT_EQ(bed.manager->GetProgress(kCDR).placedSize, bed.manager->GetTotalSize());
    }
}

// A failed run forgets the inserted disc and stays failed.
TEST(SpanningManager, FailedRunStaysFailed) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    bed.Start({60'000, kCDR});
    bed.manager->OnEvent(M::kEventPrepareNext);
    bed.manager->OnEvent(M::kEventFailed);
    EXPECT_EQ(bed.manager->GetState(), M::kFailed);
    EXPECT_EQ(bed.manager->GetProjectData()->GetSpaceEstimate(), 0);
    EXPECT_EQ(bed.manager->GetProjectData()->GetDiscType(), -1);
    const std::int64_t placed = bed.manager->GetProgress(kCDR).placedSize;
    bed.manager->OnEvent(M::kEventMakeNext);
    EXPECT_EQ(bed.manager->GetState(), M::kFailed);
    EXPECT_EQ(bed.manager->GetProgress(kCDR).placedSize, placed);
}

// A part that cannot take the next item fails the run instead of leaving an empty disc.
TEST(SpanningManager, PartThatTakesNothingFailsTheRun) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    bed.Start();
    bed.manager->OnEvent(M::kEventPrepareNext);
    bed.Insert({10'000, kCDR});
    bed.manager->OnEvent(M::kEventMakeNext);
    EXPECT_EQ(bed.manager->GetState(), M::kFailed);
    EXPECT_EQ(bed.manager->GetProgress(kCDR).placedSize, 0);
}

// Locked to the inserted disc's type, the filter takes that type only, the insert logic asks
// for no free space, and the part counts as made without a copy.
TEST(SpanningManager, LockedDiscTypeAcceptsTheRecordedTypeOnly) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    bed.Start({60'000, kCDR});
    const M::SInsertRequirement open = bed.manager->GetInsertRequirement();
    EXPECT_EQ(open.requiredSize, 2'097'152);
    EXPECT_EQ(open.valueA, 100);
    EXPECT_EQ(open.valueB, 100);
    EXPECT_TRUE(bed.manager->IsDiscTypeAccepted(kDVDR));

    EXPECT_TRUE(bed.manager->LockDiscType());
    EXPECT_EQ(bed.manager->GetState(), M::kDiscTypeLocked);
    for (std::int32_t type = 0; type < 20; ++type) {
        EXPECT_EQ(bed.manager->IsDiscTypeAccepted(type), type == kCDR) << type;
        EXPECT_EQ(bed.manager->IsDiscAccepted(type, 1, IDiscTypeFilter::kMediumInDrive),
                  type == kCDR)
            << type;
    }
    EXPECT_TRUE(bed.manager->IsDiscCategoryAccepted(0));
    EXPECT_FALSE(bed.manager->IsDiscCategoryAccepted(1));
    const M::SInsertRequirement locked = bed.manager->GetInsertRequirement();
    EXPECT_EQ(locked.requiredSize, 0);
    EXPECT_EQ(locked.valueA, 0);
    EXPECT_EQ(locked.valueB, 0);
    bed.manager->OnEvent(M::kEventMakeNext);
    EXPECT_EQ(bed.manager->GetState(), M::kPartReady);
    EXPECT_EQ(bed.manager->GetProgress(kCDR).placedSize, 0);
}

// A medium in the drive must hold the largest file, a kind of medium named the whole plan;
// unknown capacities and rewritable types count at the type's maximum.
TEST(SpanningManager, FilterMeasuresTheLargestFileOrThePlan) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles({800'000, 900'000, 100'000});
    bed.Start();
    const std::int64_t largest = 900'000 + kFileCost;
    const std::int64_t cdMaximum = CDataDiscSplitterBase::kDiscReserve + 60'000;
    const std::int64_t total = bed.manager->GetTotalSize();
    ASSERT_LT(largest, cdMaximum);
    ASSERT_GT(total, cdMaximum);
    struct SCase {
        std::int32_t type;
        std::int64_t capacity;
        std::int32_t purpose;
        bool accepted;
    };
    const SCase cases[] = {
        {kCDR, largest, IDiscTypeFilter::kMediumInDrive, true},
        {kCDR, largest - 1, IDiscTypeFilter::kMediumInDrive, false},
        {kCDR, -1, IDiscTypeFilter::kMediumInDrive, true},
        // CD-RW and the rewritable type count at their maximum whatever the medium says.
        {2, 1, IDiscTypeFilter::kMediumInDrive, true},
        {6, 1, IDiscTypeFilter::kMediumInDrive, true},
        {kCDR, -1, IDiscTypeFilter::kMediumNamed, false},
        {kDVDR, -1, IDiscTypeFilter::kMediumNamed, true},
        {kDVDR, total - 1, IDiscTypeFilter::kMediumNamed, false},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(bed.manager->IsDiscAccepted(test.type, test.capacity, test.purpose),
                  test.accepted)
            << test.type << " " << test.capacity << " " << test.purpose;
    }
    EXPECT_TRUE(bed.manager->RequiresEmptyDisc());
}

// Re-planning with folder splitting switched before the first part plans first fit.
TEST(SpanningManager, ReplanAfterTheSplittingModeChanged) {
    SpanningBed bed(60'000, 1'000'000);
    // Items of 44,710, 34,710, 14,710 and 19,710 bytes on discs of 60,000: next fit needs
    // three discs, first fit puts the third beside the first and the fourth beside the second.
    bed.AddFiles({40'000, 30'000, 10'000, 15'000});
    bed.Start();
    bed.manager->OnEvent(M::kEventPrepareNext);
    EXPECT_EQ(bed.manager->GetSortingStateText(), vanto::String(u"Do not split folders"));
    EXPECT_EQ(bed.manager->GetSplitter().DiscsNeeded(kCDR, -1), 3);
    bed.manager->SetFolderSplitting(true);
    EXPECT_EQ(bed.manager->GetSpanningFlags(), M::kFlagFolderSplitting);
    bed.manager->OnEvent(M::kEventReplan);
    EXPECT_EQ(bed.manager->GetState(), M::kPreparing);
    EXPECT_EQ(bed.manager->GetSplitter().DiscsNeeded(kCDR, -1), 2);
    EXPECT_EQ(bed.manager->GetSortingStateText(),
              vanto::String(u"Split folders to minimize disc usage"));
    EXPECT_EQ(bed.splitterHost.settings[u"DiscSpanning\\SortingMode"], 1);
}

// The texts and figures the write page reads.
TEST(SpanningManager, DiscNumberAndProgress) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    bed.Start();
    bed.host->discIndex = 1;
    EXPECT_EQ(bed.manager->GetDiscNumberText(), vanto::String(u"Insert Disc #2"));
    EXPECT_EQ(bed.manager->GetDiscStatusText(), u"Insert Disc #2");
    // The estimate divides by the maximum less 2 MiB: 516,672 bytes for a DVD of reserve +
    // 1,000,000 bytes, so the plan of 123,550 bytes needs one; with 50,000 it needs three.
    const M::SProgress progress = bed.manager->GetProgress(kDVDR);
    EXPECT_EQ(progress.totalSize, kFiveTotal);
    EXPECT_EQ(progress.placedSize, 0);
    EXPECT_EQ(progress.largestFile, 20'000 + kFileCost);
    EXPECT_EQ(progress.discsLeft, 1);
    bed.splitterHost.capacities[{kDVDR, 0}] = 2'097'152 + 50'000;
    EXPECT_EQ(bed.manager->GetProgress(kDVDR).discsLeft, 3);
}

// A recording wrapper of the engine's project serializer.
class CRecordingSerializer final
    : public vorx::CInterface_Impl<vorx::IMultiUrlSerializer, vorx::kIdMultiUrlSerializer> {
public:
    explicit CRecordingSerializer(Ref<vorx::IMultiUrlSerializer> inner)
        : m_inner(std::move(inner)) {}
    std::u16string url;
    std::u16string format;
    vorx::IFileFormat* FindFileFormat(vorx::IString* name) override {
        format = name && name->GetWideText() ? name->GetWideText() : u"";
        return m_inner->FindFileFormat(name);
    }
    std::int32_t GetFileFormatCount() override { return m_inner->GetFileFormatCount(); }
    vorx::IEnum* GetFileFormats() override { return m_inner->GetFileFormats(); }
    vorx::IEnum* GetFileFormatsFor(vorx::IInterface* object) override {
        return m_inner->GetFileFormatsFor(object);
    }
    vorx::IInterface* Load(vorx::IString* at, std::int32_t id, vorx::IFileFormat* kind,
                           std::int32_t flags) override {
        return m_inner->Load(at, id, kind, flags);
    }
    bool Save(vorx::IInterface* object, vorx::IString* at, vorx::IFileFormat* kind,
              std::int32_t flags) override {
        url = at && at->GetWideText() ? at->GetWideText() : u"";
        return m_inner->Save(object, at, kind, flags);
    }

private:
    Ref<vorx::IMultiUrlSerializer> m_inner;
};

// The project file goes to its path through a percent-encoded file address, in the engine's
// project format, however the path is spelt.
TEST(SpanningManager, SavesTheProjectFileAtAnEncodedAddress) {
    SpanningBed bed(60'000, 1'000'000);
    bed.AddFiles(kFiveFiles);
    vorx::IMultiUrlSerializer* raw = nullptr;
    ASSERT_TRUE(spanningtest::engineEntry<bool (*)(std::int32_t, vorx::IMultiUrlSerializer**)>(
        "VORX_Project_GetGlobalMultiURLSerializer")(vorx::kIdMultiUrlSerializer, &raw));
    const auto recorder = Ref<CRecordingSerializer>::adopt(
        new CRecordingSerializer(Ref<vorx::IMultiUrlSerializer>::adopt(raw)));
    bed.host->serializer = vorx::query<vorx::IMultiUrlSerializer>(
        static_cast<vorx::IMultiUrlSerializer*>(recorder.get()), vorx::kIdMultiUrlSerializer);
    const auto layer = vorx::query<IP2VLayer>(bed.source.get(), kIdP2VLayer);
    ASSERT_TRUE(layer);
    bed.host->project = vorx::query<vorx::IProject>(
        Ref<vorx::IInterface>::adopt(layer->GetProject()).get(), vorx::kIdProject);
    ASSERT_TRUE(bed.host->project);

    bed.manager->NewProject();
    // No file name: nothing is written.
    EXPECT_FALSE(bed.manager->Save());
    const std::filesystem::path file = bed.files.path / u8"Mein Ordner/Übersicht #1.zubprj";
    std::filesystem::create_directories(file.parent_path());
    bed.manager->SetFileName(file.string());
    ASSERT_TRUE(bed.manager->Save());
    const std::string folder = bed.files.path.string();
    const std::u16string expected = std::u16string(folder.begin(), folder.end()) +
                                    u"/Mein%20Ordner/%c3%9cbersicht%20%231.zubprj";
    EXPECT_EQ(recorder->url, u"file://" + expected);
    EXPECT_EQ(recorder->format, u"fileformat.project.vorx");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    // The project held for saving goes first; without any project nothing is written.
    bed.host->project = {};
    bed.manager->SetSavedReference({});
    EXPECT_FALSE(bed.manager->Save());
}

// One file type for the open and save dialogs, and no "All Files".
TEST(SpanningManager, ProjectFileType) {
    SpanningBed bed(60'000, 1'000'000);
    bool allFiles = true;
    const std::vector<kelvat::SFileType> types = bed.manager->GetFileTypes(&allFiles);
    EXPECT_FALSE(allFiles);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0].description, vanto::String(u"Quilmont Project Files"));
    ASSERT_EQ(types[0].extensions.size(), 1u);
    EXPECT_EQ(types[0].extensions[0], vanto::String(u".zubprj"));
    EXPECT_EQ(bed.manager->GetFileExtensions(), std::vector<std::string>{".zubprj"});
}

}  // namespace
