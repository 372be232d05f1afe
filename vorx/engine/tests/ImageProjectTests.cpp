/*
 * Drives the engine's projects from source to finished image and compares the resulting bytes with
 * what went in. Content is made in memory or by genisoimage, offered as a file, a volume or a disc
 * in a fake drive, and handed to a project; CreateDiscImage then yields an image whose sessions
 * are read back or written to a file for outside readers. Where a project or creator takes a
 * source or target, that is set before the image is asked for. Refusals show in return values, in
 * the message ids of the manager's recording sink, or in the thread's last error. Tests that need
 * an outside program skip themselves when it is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/engine/CopyProject.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/DiscImageProject.h"
#include "vorx/engine/FilesystemCopyProject.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectDiscTarget.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using projecttest::text;
using vorx::Ref;

// Keeps the order in which the sink recorded the messages. The sink accumulates, so a test that
// compares with an exact list has to clear it first.
std::vector<int32_t> messageIds(vorx::IManager* manager) {
    std::vector<int32_t> ids;
    for (const auto& m : vorx::recordingSinkOf(manager)->messages()) {
        ids.push_back(m.id);
    }
    return ids;
}

// Goes from path to locator text to a wide string object. The length passed on counts UTF-16
// units, not bytes, and the returned Ref holds the one reference to the new string.
Ref<vorx::IString> locatorOf(const stdfs::path& path) {
    const std::u16string text = vorx::engine::fileLocatorOf(path.string());
    return Ref<vorx::IString>::adopt(
        vorx::makeWideText(text.c_str(), static_cast<int32_t>(text.size())));
}

// The bytes of a small ISO 9660 / Joliet image of our own.
std::vector<char> smallIso(vorx::IManager* manager, const std::string& content) {
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager));
    auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    auto data =
        Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(content.data(), content.size()));
    // The returned node goes into a temporary Ref, so the test's own reference ends with this
    // statement; the file stays part of the tree the image is made from.
    Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("file.txt").get(), data.get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    return projecttest::sessionBytes(session.get());
}

// Round trip through an image file: the bytes of one project's image become the source of another,
// whose single session must give back exactly those bytes. The refusals that follow reuse the same
// project, so they also run against a source that is already set.
TEST(DiscImageProject, AnIsoFileBecomesOneDataTrackBlockForBlock) {
    tooltest::TempDir dir("imageproject");
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const std::vector<char> iso = smallIso(manager.get(), "inside the image\n");
    tooltest::writeFile(dir.path / "in.iso", iso);
    auto project = Ref<vorx::engine::CDiscImageProject_Impl>::adopt(
        vorx::engine::CDiscImageProject_Impl::create(manager.get()));
    ASSERT_TRUE(project->SetSourceFile(locatorOf(dir.path / "in.iso").get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    // Compared inside EXPECT_TRUE, so a mismatch reports just false instead of printing two whole
    // images.
    EXPECT_TRUE(projecttest::sessionBytes(session.get()) == iso);
    // The counterpart is the audio disc test below, where the same query has to answer true.
    EXPECT_FALSE(project->IsModeA());

    // One refused source: the bytes to put into bad.iso and the single message id that
    // SetSourceFile must leave in the sink.
    struct Case {
        const char* what;
        std::string file;  // empty: no file
        int32_t message;
    };
    // Each case breaks one condition. Dropping the last byte leaves a length that is no multiple
    // of 2048. The 40 * 2048 = 81920 bytes of 'x' are whole blocks and reach past block 16, where
    // ISO 9660 volume descriptors begin, so that file fails for its content and not its length.
    const Case cases[] = {
        {"a missing file", {}, vorx::engine::kMessageFileError},
        {"not whole blocks", std::string(iso.begin(), iso.end() - 1),
         vorx::engine::kMessageFailure},
        {"no volume in it", std::string(40 * 2048, 'x'), vorx::engine::kMessageFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the ids of the previous case would still be in the list, and the comparison
        // with a one-element vector would fail.
        vorx::recordingSinkOf(manager.get())->clear();
        // Removing a file that does not exist is no error for std::filesystem, so this works in
        // the first round too, and the missing-file case finds nothing wherever it stands in the
        // table.
        stdfs::remove(dir.path / "bad.iso");
        if (!c.file.empty()) {
            tooltest::writeFile(dir.path / "bad.iso", c.file);
        }
        EXPECT_FALSE(project->SetSourceFile(locatorOf(dir.path / "bad.iso").get()));
        EXPECT_EQ(messageIds(manager.get()), std::vector<int32_t>{c.message});
    }
    // The earlier source stays; a target too small for it is refused.
    vorx::recordingSinkOf(manager.get())->clear();
    // Ten blocks are 20480 bytes. An ISO 9660 image has 16 blocks ahead of its first descriptor,
    // so the source kept from above cannot fit, whatever its content.
    EXPECT_FALSE(
        Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({.capacityBlocks = 10})));
    EXPECT_EQ(messageIds(manager.get()),
              std::vector<int32_t>{vorx::engine::kMessageCapacityExceeded});
}

// A chain with independent tools at both ends: genisoimage writes the tree, CISOFilesystem opens
// it as a volume, the copier moves it into a data project, and 7z unpacks the image made from that
// project. The final comparison is with the bytes in the table, so an error in any link shows up.
TEST(FilesystemCopy, AVolumeTreeCopiedIntoAProjectIsWrittenAgainTheSame) {
    if (!tooltest::haveTools({"genisoimage", "7z"})) {
        GTEST_SKIP() << "genisoimage or 7z is not installed";
    }
    tooltest::TempDir dir("fscopy");
    // The sizes cover different block fills: 10 bytes in one block, 70000 bytes as 34 full blocks
    // plus 368 bytes, and 2048 bytes as exactly one block. The nested folder makes the copier
    // descend two levels.
    const std::vector<std::pair<std::string, std::string>> tree = {
        {"top.txt", "top level\n"},
        {"Folder One/inner file.dat", std::string(70000, 'q')},
        {"Folder One/deeper/leaf.bin", std::string(2048, '\x01')},
    };
    for (const auto& [path, bytes] : tree) {
        // The table's paths contain folders, which have to exist before a file can be created
        // inside them.
        stdfs::create_directories((dir.path / "src" / path).parent_path());
        tooltest::writeFile(dir.path / "src" / path, bytes);
    }
    // The -J option adds the Joliet tree, which keeps lower case, spaces and long names; the plain
    // ISO 9660 names would not match the table at the end.
    ASSERT_EQ(tooltest::run("genisoimage -quiet -J -o " + tooltest::quote(dir.path / "in.iso") +
                            " " + tooltest::quote(dir.path / "src")),
              0);
    vorx::engine::install();
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto fs = Ref<CISOFilesystem>::adopt(new CISOFilesystem(manager.get(), 0x8));
    auto file =
        Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream((dir.path / "in.iso").string()));
    auto volume = Ref<vorx::IVolume>::adopt(fs->OpenVolume(file.get(), nullptr));
    ASSERT_TRUE(volume);
    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    using Create = vorx::IInterface* (*)(vorx::IInterface*, vorx::IInterface*);
    // The lookup yields an untyped address, so the cast has to agree exactly with the exported
    // function's parameters and return type; the compiler cannot check it. The result is tested
    // before it is called.
    auto create = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_CreateFilesystemCopy"));
    ASSERT_TRUE(create);
    // The created object sits in a temporary Ref that ends with this statement. The interface
    // returned by the query holds its own reference and keeps the copier alive.
    auto copier = vorx::query<vorx::IFilesystemCopy>(
        Ref<vorx::IInterface>::adopt(create(nullptr, nullptr)).get(), vorx::kIdFilesystemCopy);
    ASSERT_TRUE(copier);
    // A read stream is a valid object but no data project, so it has to be refused; the real
    // target is set right after.
    EXPECT_FALSE(copier->SetTargetProject(file.get()));
    ASSERT_TRUE(copier->SetTargetProject(static_cast<vorx::IDataProject*>(project.get())));
    ASSERT_TRUE(copier->SetSource(volume.get()));
    // 15 & ~1 is 14, that is 1111 with the lowest bit cleared to 1110. The flat copy further down
    // passes just that lowest bit and does not descend, so here it must be off.
    ASSERT_TRUE(copier->Run(15 & ~1));
    ASSERT_TRUE(project->AddFileSystem(text("Joliet").get()));
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    projecttest::writeDisc(image.get(), dir.path / "out.iso");
    // The -y option answers 7z's prompts, which would otherwise block the test. The -o option
    // takes its folder without a space in between.
    ASSERT_EQ(tooltest::run("7z x -y -o" + tooltest::quote(dir.path / "out") + " " +
                            tooltest::quote(dir.path / "out.iso") + " >/dev/null"),
              0);
    for (const auto& [path, bytes] : tree) {
        EXPECT_TRUE(tooltest::readFile<std::string>(dir.path / "out" / path) == bytes) << path;
    }
    // Without descending only the top-level files come over.
    auto flat = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(manager.get()));
    auto flatCopy = Ref<vorx::IFilesystemCopy>::adopt(vorx::engine::makeFilesystemCopy(
        volume.get(), static_cast<vorx::IDataProject*>(flat.get())));
    ASSERT_TRUE(flatCopy->Run(1));
    // The source has one file and one folder at the top. A count of 1 shows that the folder is
    // left out altogether, not added empty.
    EXPECT_EQ(flat->root()->GetChildCount(), 1);
}

using CopyProjectTest = FakeDriveFixture;

// Puts an image on a fake DVD and copies it from there. Both project kinds must deliver the same
// bytes for a data disc, so one body runs for each kind with a fresh project.
TEST_F(CopyProjectTest, ADataDiscIsReadBackBlockForBlock) {
    const std::vector<char> iso = smallIso(m_engine.get(), "on the source disc\n");
    // The fake disc is sized in blocks of 2048 bytes. The division loses nothing because an ISO
    // image is made of whole blocks.
    const auto blocks = static_cast<uint32_t>(iso.size() / 2048);
    auto drive = attachDrive(FakeDisc::recorded(Profile::dvdRom, blocks), FakeDriveKind::dvdWriter);
    // The drive already holds a disc of the right length here; this fills in its content, before
    // the disc object is asked for.
    m_fake.writeBlocks(0, std::span(reinterpret_cast<const uint8_t*>(iso.data()), iso.size()));
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    for (int32_t kind : {vorx::kProjectCopy, vorx::kProjectDump}) {
        SCOPED_TRACE(kind);
        auto project = Ref<vorx::engine::CCopyProject_Impl>::adopt(
            vorx::engine::CCopyProject_Impl::create(m_engine.get(), kind));
        // The drive holds the disc but is not itself a medium, so passing the wrong one of the two
        // has to fail.
        EXPECT_FALSE(project->SetSourceMedium(drive.get()));
        ASSERT_TRUE(project->SetSourceMedium(disc.get()));
        EXPECT_FALSE(project->IsModeA());
        auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->GetSessionCount(), 1);
        auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
        EXPECT_TRUE(projecttest::sessionBytes(session.get()) == iso);
    }
}

// Two tracks of 300 and 420 blocks make 720 raw blocks of 2352 bytes. The dump has to return them
// as one session with two tracks and no byte changed, dropped or moved.
TEST_F(CopyProjectTest, AnAudioCdIsDumpedTrackForTrack) {
    auto drive = attachDrive(FakeDisc::audioCd({300, 420}), FakeDriveKind::cdWriter);
    std::vector<uint8_t> raw(720 * 2352);
    for (size_t i = 0; i < raw.size(); ++i) {
        // The first byte of block k is 81 * k modulo 256: 0, 81, 162 and so on. With i * 7 alone
        // it would repeat after 16 blocks; the added block number stretches that to 256, so
        // swapped or shifted blocks are noticed.
        raw[i] = static_cast<uint8_t>(i * 7 + i / 2352);
    }
    m_fake.writeRawBlocks(0, raw);
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    auto project = Ref<vorx::engine::CCopyProject_Impl>::adopt(
        vorx::engine::CCopyProject_Impl::create(m_engine.get(), vorx::kProjectDump));
    ASSERT_TRUE(project->SetSourceMedium(disc.get()));
    EXPECT_TRUE(project->IsModeA());
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    auto kinds = vorx::query<vorx::ITrackList>(session.get(), vorx::kIdTrackList);
    ASSERT_EQ(kinds->GetTrackCount(), 2);
    EXPECT_EQ(kinds->GetTrackKind(0), vorx::kTrackAudio);
    const std::vector<char> bytes = projecttest::sessionBytes(session.get());
    // This has to stop the test on a mismatch: the three-iterator std::equal below trusts the
    // second range to be at least as long as the first.
    ASSERT_EQ(bytes.size(), raw.size());
    // The cast makes both sides char. Comparing char with uint8_t would fail for values from 128
    // up on platforms where char is signed.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(raw.data())));
}

}  // namespace

namespace {

// Adds a session to a disc that already has one. The new session's tree must list the old file
// beside the new one, and isoinfo must be able to read the old file's content through it.
TEST_F(CopyProjectTest, AProjectForAnAppendableDiscContinuesItsLastSession) {
    if (!tooltest::haveTools({"isoinfo"})) {
        GTEST_SKIP() << "isoinfo is not installed";
    }
    const std::vector<char> first = smallIso(m_engine.get(), "first session\n");
    const auto blocks = static_cast<uint32_t>(first.size() / 2048);
    // Starts from a blank disc and describes one written session by hand. Status, session count,
    // track and next start have to agree with each other, and are complete before the drive
    // receives the disc.
    FakeDisc fake = FakeDisc::blank(Profile::cdR);
    fake.status = platform::scsi::fake::DiscStatus::appendable;
    fake.sessions = 1;
    fake.tracks.push_back({0, blocks, 1, false});
    fake.nextTrackStart = blocks + 11400;
    auto drive = attachDrive(fake, FakeDriveKind::cdWriter);
    m_fake.writeBlocks(0, std::span(reinterpret_cast<const uint8_t*>(first.data()), first.size()));
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);

    auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(m_engine.get()));
    auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
    const std::string added = "second session\n";
    auto data = Ref<vorx::IReadStream>::adopt(vorx::makeMemoryStream(added.data(), added.size()));
    Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("new.txt").get(), data.get()));
    auto factory =
        Ref<vorx::IDiscImageCreatorFactory>::adopt(vorx::engine::makeIsoImageCreatorFactory());
    auto creator = vorx::query<vorx::IDiscImageCreator>(
        Ref<vorx::IInterface>::adopt(
            factory->CreateDiscImageCreator(static_cast<vorx::IDataProject*>(project.get()), 0))
            .get(),
        vorx::kIdDiscImageCreator);
    auto target = vorx::query<vorx::IDiscImageTarget>(creator.get(), vorx::kIdDiscImageTarget);
    ASSERT_TRUE(target && target->SetTarget(disc.get()));
    // This setting is made before the image is created, and the image is then expected to report
    // that it is not closed.
    target->SetImageFlagB(1);
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(creator->CreateDiscImage({}));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->IsClosed());
    // Index 0 is the session already on the disc and index 1 the one to be written, which must
    // begin where the disc says its next track starts.
    ASSERT_EQ(image->GetSessionCount(), 2);
    auto next = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(1));
    EXPECT_EQ(next->GetStartBlock(), fake.nextTrackStart);

    tooltest::TempDir dir("append");
    // The old session's bytes are passed along because the new tree refers back to them: file.txt
    // is listed in the new session, but its content lies in the first.
    projecttest::writeDisc(image.get(), dir.path / "disc.iso", first);
    // With -T, isoinfo looks for the volume descriptors relative to this block instead of block 0.
    // Without it the first session's tree would be listed, and new.txt would be missing.
    const std::string at = " -T " + std::to_string(next->GetStartBlock()) + " -i " +
                           tooltest::quote(dir.path / "disc.iso");
    const std::string listing = tooltest::captureAll("isoinfo -f -J" + at);
    EXPECT_NE(listing.find("/file.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/new.txt"), std::string::npos) << listing;
    EXPECT_EQ(tooltest::captureAll("isoinfo -J -x '/file.txt;1'" + at), "first session\n");

    // Without keeping the last session's files the new tree holds the project's alone.
    target->SetImageFlagA(0);
    // Creator, target and project are the same as before and just this flag has changed, so the
    // drop from two sessions to one comes from it.
    image = Ref<vorx::ISessionedDiscImage>::adopt(creator->CreateDiscImage({}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetSessionCount(), 1);
}

// Tries to continue a disc made by FakeDisc::recorded, which is finished, and expects a refusal.
// The image's content does not matter here, just its length in blocks.
TEST_F(CopyProjectTest, AFinishedDiscTakesNoFurtherSession) {
    const std::vector<char> first = smallIso(m_engine.get(), "closed\n");
    auto drive =
        attachDrive(FakeDisc::recorded(Profile::cdR, static_cast<uint32_t>(first.size() / 2048)),
                    FakeDriveKind::cdWriter);
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    vorx::DiscImageTarget target;
    Ref<vorx::ISession> last;
    auto sink = vorx::query<vorx::IMessageSink>(m_engine.get(), vorx::kIdMessageSink);
    EXPECT_FALSE(vorx::engine::discImageTargetOf(disc.get(), true, m_engine.get(), target, last));
    // Read directly after the failing call, since a later call on this thread may replace the
    // value.
    EXPECT_EQ(vorx::threadLastError(), -22);
    EXPECT_FALSE(vorx::engine::discImageTargetOf(drive.get(), true, m_engine.get(), target, last));
}

}  // namespace

namespace {

// Makes an image creator for the project and returns its source-disc interface. The local Refs end
// here, so the returned one is what keeps the creator alive. It is empty if the creator lacks that
// interface, which the callers check.
vorx::Ref<vorx::ISourceDisc> sourceFaceOfCreator(vorx::IInterface* project) {
    auto factory =
        Ref<vorx::IDiscImageCreatorFactory>::adopt(vorx::engine::makeIsoImageCreatorFactory());
    auto creator = Ref<vorx::IInterface>::adopt(factory->CreateDiscImageCreator(project, 0));
    return vorx::query<vorx::ISourceDisc>(creator.get(), vorx::kIdSourceDisc);
}

// One interface with two meanings: for a data project's creator the source disc is the one to
// continue, for a copy project's creator the one to read. The same open disc is given to both,
// then a finished and a blank one are put in the drive to show where the answers part.
TEST_F(CopyProjectTest, TheCreatorNamesTheDiscItsProjectCopiesOrContinues) {
    FakeDisc open = FakeDisc::blank(Profile::cdR);
    open.status = platform::scsi::fake::DiscStatus::appendable;
    open.sessions = 1;
    open.tracks.push_back({0, 300, 1, false});
    open.nextTrackStart = 300 + 11400;
    auto drive = attachDrive(open, FakeDriveKind::cdWriter);
    auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);

    auto data = Ref<vorx::engine::CDataProject_Impl>::adopt(
        vorx::engine::CDataProject_Impl::create(m_engine.get()));
    auto continued = sourceFaceOfCreator(static_cast<vorx::IDataProject*>(data.get()));
    ASSERT_TRUE(continued);
    // A data project continues a recorded disc that is still open, nothing else.
    EXPECT_TRUE(continued->CanUseMedium(disc.get()));
    EXPECT_FALSE(continued->CanUseMedium(drive.get()));
    EXPECT_FALSE(continued->CanUseMedium(nullptr));
    auto requirements = Ref<vorx::IMediumRequirements>::adopt(continued->GetRequirements());
    EXPECT_TRUE(requirements);
    // The chosen disc is the creator's target.
    ASSERT_TRUE(continued->SetSourceMedium(disc.get()));
    // Asked from the same creator object, so a disc set through one interface has to appear in the
    // other. The checks below compare pointers: it must be the very same disc object, not an equal
    // one.
    auto target = vorx::query<vorx::IDiscImageTarget>(continued.get(), vorx::kIdDiscImageTarget);
    ASSERT_TRUE(target);
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(target->GetTarget()).get(),
              static_cast<vorx::IInterface*>(disc.get()));
    EXPECT_EQ(Ref<vorx::IInterface>::adopt(continued->GetSourceMedium()).get(),
              static_cast<vorx::IInterface*>(disc.get()));

    // A copy project's creator answers with the project's own source disc.
    auto copy = Ref<vorx::engine::CCopyProject_Impl>::adopt(
        vorx::engine::CCopyProject_Impl::create(m_engine.get(), vorx::kProjectCopy));
    auto copied = sourceFaceOfCreator(static_cast<vorx::IProject*>(copy.get()));
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->SetSourceMedium(disc.get()));
    // The disc was set on the creator and is read here from the project, which shows that the
    // creator passes it through.
    EXPECT_TRUE(Ref<vorx::IInterface>::adopt(copy->GetSourceMedium()));
    // The source of a copy is any disc with content, not what the copy is written onto.
    auto source = Ref<vorx::IMediumRequirements>::adopt(copied->GetRequirements());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->AcceptsDiscType(text("DVD-ROM").get(), false));
    EXPECT_FALSE(source->AcceptsDiscType(text("CD-R").get(), true));
    EXPECT_FALSE(source->AcceptsDiscType(text("no such disc").get(), false));
    EXPECT_EQ(source->GetRequiredContent(), vorx::IMediumRequirements::kNotEmptyMedium);

    // A finalized disc can still be copied, but no longer continued; a blank one neither.
    for (const FakeDisc& other :
         {FakeDisc::recorded(Profile::cdR, 300), FakeDisc::blank(Profile::cdR)}) {
        m_fake.insertDisc(other);
        // The new medium has to be taken up before discOf is called, so that the disc object
        // describes the inserted disc and not the one before it.
        settle();
        auto closed = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
        ASSERT_TRUE(closed);
        EXPECT_FALSE(continued->CanUseMedium(closed.get()));
        EXPECT_FALSE(continued->SetSourceMedium(closed.get()));
        // The expected value follows the disc: true for the recorded one, false for the blank one.
        // The two continued checks above are false for both.
        EXPECT_EQ(copied->CanUseMedium(closed.get()),
                  other.status != platform::scsi::fake::DiscStatus::blank);
    }
}

}  // namespace
