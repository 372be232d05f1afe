// The modified copy's project manager: its stages, its filter and provider answers, and the
// copy of a source disc's tree on a fake drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/taskpages/ModifiedCopyManager.h"
#include "kelvad/taskpages/tests/ProjectEngineSupport.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using projecttest::text;
using vorx::Ref;

// Counts the folders the copy reports.
class CFolderCount final : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback, 37> {
public:
    void OnPopulateStart() override {}
    void OnPopulateEnd() override {}
    // The comma expression counts the folder first and then yields true, so one short body does
    // both.
    bool OnFolder(vorx::IDirectory*) override { return ++folders, true; }
    bool ConfirmReplace(vorx::INode*, vorx::INode*) override { return false; }
    bool IsCancelled() override { return false; }
    bool IsFilteredOut(vorx::IString*) override { return false; }
    int folders = 0;
};

TEST(ModifiedCopyManager, StoresItsStagesAndResetsOnZero) {
    CModifiedCopyManager manager({});
    // The expected answer stands beside the stage that was set, so a row could also express a
    // stage that is answered differently. In these five rows the two are equal.
    struct SCase {
        int stage;
        int answered;
    };
    // One manager runs through all the rows, so each stage replaces the one before: 0 is set while
    // 2 is stored. The last row, -3, comes back unchanged, which shows that the setter does not
    // clamp negative stages.
    for (const SCase c : {SCase{1, 1}, SCase{7, 7}, SCase{2, 2}, SCase{0, 0}, SCase{-3, -3}}) {
        manager.SetStage(c.stage);
        EXPECT_EQ(manager.GetStage(), c.answered);
    }
    // A stage other than 0 has to be stored first. The loop's last row left -3, and 7 makes the
    // starting point plain, so the 0 read below can only come from NewProject.
    manager.SetStage(7);
    manager.NewProject();
    EXPECT_EQ(manager.GetStage(), 0);
}

TEST(ModifiedCopyManager, OpensNothingAndAcceptsEveryMedium) {
    CModifiedCopyManager manager({});
    EXPECT_FALSE(manager.Load());
    EXPECT_FALSE(manager.Save());
    EXPECT_FALSE(manager.HasProject());
    // The name is passed in but not kept: the getter still answers an empty string afterwards.
    manager.SetFileName("/tmp/copy.zubprj");
    EXPECT_EQ(manager.GetFileName(), "");
    EXPECT_TRUE(manager.GetFileExtensions().empty());
    EXPECT_FALSE(manager.SpansSeveralDiscs());
    EXPECT_FALSE(manager.PrepareWriteAgain());
    // The manager is itself the disc type filter. The questions go through a const reference to
    // that interface, as a caller holding only the filter would ask them.
    const IDiscTypeFilter& filter = manager;
    EXPECT_FALSE(filter.RequiresEmptyDisc());
    for (const std::int32_t type : {-1, 0, 1, 5, 14, 19}) {
        EXPECT_TRUE(filter.IsDiscTypeAccepted(type));
        // Acceptance must not depend on the capacity or on where the medium comes from. Each type
        // is asked once with an unknown capacity for a named medium, and once with 700 * 2^20 =
        // 734,003,200 for a medium in the drive.
        EXPECT_TRUE(filter.IsDiscAccepted(type, IDiscTypeFilter::kUnknownCapacity,
                                          IDiscTypeFilter::kMediumNamed));
        EXPECT_TRUE(filter.IsDiscAccepted(type, 700LL << 20, IDiscTypeFilter::kMediumInDrive));
    }
    for (const std::int32_t category : {0, 1, 2, 3}) {
        EXPECT_TRUE(filter.IsDiscCategoryAccepted(category));
    }
    // No project before a copy made one.
    EXPECT_FALSE(manager.GetProject());
    // Without a project there is no image creator either; the copy test below sees both appear
    // together.
    EXPECT_FALSE(manager.GetDiscImageCreator());
}

TEST(ModifiedCopyManager, WithoutEngineTheCopyFails) {
    SProjectEngine none;
    // The manager gets a callable that returns the engine, here a default-constructed one. The
    // lambda captures it by value, so it does not depend on the local variable.
    CModifiedCopyManager manager([none] { return none; });
    EXPECT_FALSE(manager.CopyFileSystem(nullptr, nullptr));
    EXPECT_FALSE(manager.GetProject());
    const auto feedback = Ref<CFolderCount>::adopt(new CFolderCount);
    // The drive is null here too, but the feedback is a real object because it is passed by
    // reference and cannot be left out.
    EXPECT_FALSE(manager.ReadDiscContent(nullptr, *feedback));
}

using ModifiedCopyDiscTest = FakeDriveFixture;

// A source disc of one session: a file at the top and one in a folder.
std::vector<char> sourceIso(vorx::IManager* manager) {
    // The Ref adopts the reference that create returns and releases it at the end of the function,
    // without adding one of its own.
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager));
    auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    const std::string top = "at the top\n";
    const std::string inner = "in a folder\n";
    auto topData = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(top.data(), top.size()));
    // The returned node is not needed, so a temporary Ref adopts it and drops that reference at
    // the end of the statement. Ignoring the raw pointer would leak the reference.
    Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("top.txt").get(), topData.get()));
    auto folder = Ref<vorx::IDataDirectory>::adopt(
        root->CreateDirectory(text("Photos").get(), nullptr, nullptr));
    auto innerData =
        Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(inner.data(), inner.size()));
    Ref<vorx::IDataNode>::adopt(folder->AddStreamFile(text("inner.txt").get(), innerData.get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    // The bytes are returned by value, so the caller can use them after the project, image and
    // streams of this function are gone. The strings behind the streams are still in scope while
    // the session is read.
    return projecttest::sessionBytes(session.get());
}

TEST_F(ModifiedCopyDiscTest, CopiesTheWholeTreeOfTheSourceDisc) {
    const std::vector<char> iso = sourceIso(m_engine.get());
    // An empty image would give a disc of 0 blocks, and the failure would then show up much later
    // as a failed copy.
    ASSERT_FALSE(iso.empty());
    // The disc is sized in sectors of 2048 bytes: an image of 1,048,576 bytes gives 512 blocks.
    // The division drops a remainder, so the image is expected to be a whole number of sectors.
    const auto blocks = static_cast<std::uint32_t>(iso.size() / 2048);
    auto drive = attachDrive(FakeDisc::recorded(Profile::dvdRom, blocks), FakeDriveKind::dvdWriter);
    // The image goes to block 0, so its file system lies at the start of the disc. This has to
    // happen before ReadDiscContent looks at the drive.
    m_fake.writeBlocks(0, std::span(reinterpret_cast<const std::uint8_t*>(iso.data()), iso.size()));

    const SProjectEngine engine = engineOf(m_engine.get());
    CModifiedCopyManager manager([engine] { return engine; });
    const auto feedback = Ref<CFolderCount>::adopt(new CFolderCount);
    ASSERT_TRUE(manager.ReadDiscContent(drive.get(), *feedback));

    // GetProject answers a more general interface, so the data project is asked for by its id. The
    // temporary Ref keeps the object alive until the query has its result.
    const auto project =
        vorx::query<vorx::IDataProject>(manager.GetProject().get(), vorx::kIdDataProject);
    ASSERT_TRUE(project);
    EXPECT_TRUE(manager.GetDiscImageCreator());
    const auto data = Ref<vorx::IDataComponent>::adopt(project->GetDataComponent());
    ASSERT_TRUE(data);
    auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    ASSERT_TRUE(root);
    EXPECT_TRUE(Ref<vorx::IDataNode>::adopt(root->FindChild(text("top.txt").get())));
    // FindChild answers a plain node, and only a directory can be searched further. The query also
    // proves that Photos was copied as a folder and not as a file.
    const auto photos = vorx::query<vorx::IDataDirectory>(
        Ref<vorx::IDataNode>::adopt(root->FindChild(text("Photos").get())).get(), 61);
    ASSERT_TRUE(photos);
    EXPECT_TRUE(Ref<vorx::IDataNode>::adopt(photos->FindChild(text("inner.txt").get())));

    // A reset lets the project go; a blank disc has nothing to copy.
    manager.SetStage(0);
    // The local Refs still hold the project and its tree, so this checks that the manager gave up
    // its own reference, not that the project was destroyed.
    EXPECT_FALSE(manager.GetProject());
    EXPECT_FALSE(manager.GetDiscImageCreator());
}

TEST_F(ModifiedCopyDiscTest, ABlankDiscHasNothingToCopy) {
    auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    // A working engine is supplied, so the refusal below comes from the blank disc and not from a
    // missing engine as in WithoutEngineTheCopyFails.
    const SProjectEngine engine = engineOf(m_engine.get());
    CModifiedCopyManager manager([engine] { return engine; });
    const auto feedback = Ref<CFolderCount>::adopt(new CFolderCount);
    EXPECT_FALSE(manager.ReadDiscContent(drive.get(), *feedback));
    EXPECT_FALSE(manager.GetProject());
}

}  // namespace
