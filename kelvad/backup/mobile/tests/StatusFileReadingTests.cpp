// The status file read back from discs as the backup's configuration: the last disc of a run
// carries the files backed up, an earlier disc only the settings; a disc whose status file is
// damaged or missing gives none, one with a configuration that is not valid gives it as it is.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/mobile/StatusFileReading.h"
#include "kelvad/backup/mobile/tests/DiscImageFixtures.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "sync/MediaSync/tests/TestSupport.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace stdfs = std::filesystem;
using MediaSync::test::bytesOf;
using MediaSync::test::text;
using MediaSync::test::uri;
using mobiletest::fakeDisc;
using mobiletest::STrack;

namespace {

// The status file of disc `number` of a phone's backup; the last disc lists the file backed up.
std::string statusFile(std::int32_t number, bool last, bool withDeviceName = true) {
    const auto config = vanto::newObject<backupsyncerlib::CBackupConfiguration>();
    // Leaving the name out gives a file that can still be read back but does not pass checkValid.
    if (withDeviceName) {
        config->setDeviceName("Phone");
    }
    config->setDeviceSerialNumber("R58M");
    config->setSourceFolder(uri("wpd:///DCIM/#mtp:04e8:6860:R58M").get(), false);
    config->addDestination(MediaSync::createDestinationConfiguration(
                               MediaSync::kProfileImages, uri("file:///backup/Pictures/").get())
                               .get());
    // Added for earlier discs too; whether the entry reaches the file depends on the last-disc
    // flag, so that must be set before saving.
    config->addSyncedObject(uri("file:///backup/Pictures/a.jpg").get(), 10, 1, 2, 3);
    config->setMediaNumber(number);
    config->setLastMedium(last);
    const auto out = vanto::newObject<vanto::CMemoryIOStream>();
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(config->saveTo(out.get(), "zubsync.cfg"));
    return bytesOf(*out);
}

// Gives each test its own folder, an installed engine and a project manager. The tests build real
// disc images with external tools and then describe their sessions through a fake disc object, so
// no drive is needed.
class StatusFileReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tooltest::haveTools({"xorriso", "mkudffs"})) {
            // Skipping returns from here and the test body does not run, so a machine without the
            // tools reports a skip and not a failure.
            GTEST_SKIP() << "xorriso or mkudffs (udftools) is not installed";
        }
        vorx::engine::install();
        // Kept in a member so that the manager handed to the project as a plain pointer lives
        // through the test body.
        m_manager = vorx::Ref<vorx::IManager>::adopt(VORX_GetMan());
        VORX_Project_SetManager(m_manager.get());
    }
    stdfs::path folderWith(const std::string& name, const std::string& statusBytes) {
        const stdfs::path folder = m_folder.path / name;
        // Creates the parent folder as well, which the status file written next needs.
        stdfs::create_directories(folder / "DCIM");
        tooltest::writeFile(folder / "zubsync.cfg", statusBytes);
        tooltest::writeFile(folder / "DCIM" / "a.jpg", std::string(10, 'a'));
        return folder;
    }
    static std::string locatorOf(const stdfs::path& image) {
        return vorx::engine::fileLocatorOf(image.string());
    }

    tooltest::TempDir m_folder{"statusfilereading"};
    vorx::Ref<vorx::IManager> m_manager;
};

TEST_F(StatusFileReadingTest, TheLastSessionsStatusFileIsTheConfigurationOfItsDisc) {
    // Disc 1 of a run in the first session, the run's last disc 2 appended to it.
    const stdfs::path image = m_folder.path / "disc.iso";
    ASSERT_TRUE(mobiletest::addJolietSession(image, folderWith("one", statusFile(1, false))));
    // Taken between the two writes, as this is the only moment when the image has just one
    // session. The list is used further down to present the disc in its earlier state.
    const std::vector<std::int64_t> first = mobiletest::sessionStarts(image);
    ASSERT_TRUE(mobiletest::addJolietSession(image, folderWith("two", statusFile(2, true))));
    const std::vector<std::int64_t> starts = mobiletest::sessionStarts(image);
    // Proves that the second write appended a session instead of replacing the first; otherwise
    // the checks below would not test the choice between them.
    ASSERT_EQ(starts.size(), 2u);

    const auto last = mobilebackup::ReadStatusFileFromDisc(mobiletest::discOfSessions(starts).get(),
                                                           locatorOf(image));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->checkValid());
    EXPECT_EQ(last->getMediaNumber(), 2);
    EXPECT_TRUE(last->isLastMedium());
    EXPECT_EQ(text(last->getDeviceName()), "Phone");
    EXPECT_EQ(text(last->getDeviceSerialNumber()), "R58M");
    // The synced file is found again after writing and reading, because disc 2 was marked as the
    // last.
    EXPECT_TRUE(last->hasSyncedObject(uri("file:///backup/Pictures/a.jpg").get()));

    // The disc as it was after its first session: an earlier disc, without the file list.
    const auto earlier = mobilebackup::ReadStatusFileFromDisc(
        mobiletest::discOfSessions(first).get(), locatorOf(image));
    ASSERT_TRUE(earlier);
    EXPECT_TRUE(earlier->checkValid());
    EXPECT_EQ(earlier->getMediaNumber(), 1);
    EXPECT_FALSE(earlier->isLastMedium());
    // The same file was added to this configuration before saving, so a count of 0 shows that the
    // list is left out for a disc that is not the last.
    EXPECT_EQ(earlier->getSyncedObjectCount(), 0);
}

// The same reading through a UDF volume, with the status file as its only file and no Joliet
// session to fall back on.
TEST_F(StatusFileReadingTest, AUdfDiscsStatusFileIsRead) {
    const stdfs::path image = m_folder.path / "disc.udf";
    const std::string status = statusFile(3, true);
    ASSERT_EQ(
        mobiletest::makeUdfVolume(
            image, {{u"zubsync.cfg", std::vector<std::uint8_t>(status.begin(), status.end())}}),
        "");
    const auto read = mobilebackup::ReadStatusFileFromDisc(
        fakeDisc({{STrack{0, 4096, true}}}).get(), locatorOf(image));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->checkValid());
    EXPECT_EQ(read->getMediaNumber(), 3);
    EXPECT_TRUE(read->isLastMedium());
}

TEST_F(StatusFileReadingTest,
       ADamagedOrMissingStatusFileGivesNoneAndAnInvalidOneIsJudgedByTheCaller) {
    struct Case {
        const char* what;
        std::string bytes;
        // Whether a configuration comes back at all, apart from whether it is valid: a file
        // without a device name is found but not valid, while one cut in half is not found.
        bool found;
        bool valid;
    };
    const std::string status = statusFile(2, true);
    const Case cases[] = {
        {"not a package", "these are not the bytes of a configuration", false, false},
        {"empty file", "", false, false},
        {"cut short", status.substr(0, status.size() / 2), false, false},
        {"no device name", statusFile(2, true, false), true, false},
        {"whole", status, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new image for each case, since adding a session to an existing one appends to it. The
        // counter is raised here and reused for the folder, so both carry the same number.
        const stdfs::path image = m_folder.path / ("case" + std::to_string(++n) + ".iso");
        ASSERT_TRUE(
            mobiletest::addJolietSession(image, folderWith("case" + std::to_string(n), c.bytes)));
        const auto read = mobilebackup::ReadStatusFileFromDisc(
            fakeDisc({{STrack{0, 0, true}}}).get(), locatorOf(image));
        ASSERT_EQ(static_cast<bool>(read), c.found);
        // Validity can be asked only of a configuration that was returned; for the damaged files
        // the comparison above is the whole check.
        if (read) {
            EXPECT_EQ(read->checkValid(), c.valid);
        }
    }
    // A disc without a status file, and no disc at all.
    const stdfs::path plain = m_folder.path / "plain.iso";
    // Made by hand because folderWith would put a status file into it.
    stdfs::create_directories(m_folder.path / "plain");
    tooltest::writeFile(m_folder.path / "plain" / "a.txt", "a");
    ASSERT_TRUE(mobiletest::addJolietSession(plain, m_folder.path / "plain"));
    EXPECT_FALSE(mobilebackup::ReadStatusFileFromDisc(fakeDisc({{STrack{0, 0, true}}}).get(),
                                                      locatorOf(plain)));
    // The image is readable, but the disc object lists no sessions, so there is nothing to look at
    // and no configuration results.
    EXPECT_FALSE(mobilebackup::ReadStatusFileFromDisc(fakeDisc({}).get(), locatorOf(plain)));
    // A null disc is accepted and gives no configuration; the locator is left to its default.
    EXPECT_FALSE(mobilebackup::ReadStatusFileFromDisc(nullptr));
}

}  // namespace
