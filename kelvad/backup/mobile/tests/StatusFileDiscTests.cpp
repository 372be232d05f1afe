// Finding the status file on a disc: the last data session with a file system the engine can
// list is imported (UDF before Joliet before ISO 9660), and the root's status files are read.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/mobile/StatusFileDisc.h"
#include "kelvad/backup/mobile/tests/DiscImageFixtures.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace stdfs = std::filesystem;
using mobiletest::fakeDisc;
using mobiletest::STrack;
using vorx::Ref;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<std::string> textsOf(const std::vector<std::vector<std::uint8_t>>& files) {
    std::vector<std::string> texts;
    for (const auto& bytes : files) {
        texts.emplace_back(bytes.begin(), bytes.end());
    }
    return texts;
}

class StatusFileDiscTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tooltest::haveTools({"xorriso", "mkudffs", "genisoimage"})) {
            GTEST_SKIP() << "xorriso, mkudffs (udftools) or genisoimage is not installed";
        }
        vorx::engine::install();
        m_manager = Ref<vorx::IManager>::adopt(VORX_GetMan());
        VORX_Project_SetManager(m_manager.get());
    }
    // A folder below the test's folder holding the files (relative paths, text content).
    stdfs::path folderOf(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& files) {
        const stdfs::path folder = m_folder.path / name;
        for (const auto& [relative, content] : files) {
            stdfs::create_directories((folder / relative).parent_path());
            tooltest::writeFile(folder / relative, content);
        }
        stdfs::create_directories(folder);
        return folder;
    }
    static std::string locatorOf(const stdfs::path& image) {
        return vorx::engine::fileLocatorOf(image.string());
    }

    tooltest::TempDir m_folder{"statusfiledisc"};
    Ref<vorx::IManager> m_manager;
};

TEST_F(StatusFileDiscTest, TheLastSessionOfAMultisessionJolietImageIsRead) {
    const stdfs::path image = m_folder.path / "disc.iso";
    ASSERT_TRUE(mobiletest::addJolietSession(
        image, folderOf("first", {{"zubsync.cfg", "disc 1"}, {"DCIM/a.jpg", "a"}})));
    ASSERT_TRUE(mobiletest::addJolietSession(
        image, folderOf("second", {{"zubsync.cfg", "disc 2"}, {"DCIM/b.jpg", "b"}})));
    const std::vector<std::int64_t> starts = mobiletest::sessionStarts(image);
    ASSERT_EQ(starts.size(), 2u);

    const auto volume = mobilebackup::OpenDiscForReading(mobiletest::discOfSessions(starts).get(),
                                                         locatorOf(image));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->GetFlags() & 0xFFFF, mobilebackup::kImportFlagsJoliet);
    EXPECT_EQ(textsOf(mobilebackup::readRootStatusFiles(volume.get())),
              std::vector<std::string>{"disc 2"});

    // An older session counts only when the later ones hold no file system that can be listed:
    // here an audio track and a data track on empty blocks follow the first session.
    const auto older =
        fakeDisc({{STrack{starts[0], 0, true}},
                  {STrack{starts[1] + 4000, 0, true}, STrack{starts[1] + 5000, 0, false}}});
    const auto first = mobilebackup::OpenDiscForReading(older.get(), locatorOf(image));
    ASSERT_TRUE(first);
    EXPECT_EQ(textsOf(mobilebackup::readRootStatusFiles(first.get())),
              std::vector<std::string>{"disc 1"});
}

TEST_F(StatusFileDiscTest, AUdfVolumeIsReadThroughItsUdfTree) {
    const stdfs::path image = m_folder.path / "disc.udf";
    // The name in capital letters is the status file too; a longer name is not.
    ASSERT_EQ(mobiletest::makeUdfVolume(image, {{u"ZUBSYNC.CFG", bytesOf("udf status")},
                                                {u"zubsync.cfg.old", bytesOf("old")}}),
              "");
    const auto volume = mobilebackup::OpenDiscForReading(fakeDisc({{STrack{0, 4096, true}}}).get(),
                                                         locatorOf(image));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->GetFlags() & 0xFFFF, mobilebackup::kImportFlagsUdf);
    EXPECT_EQ(textsOf(mobilebackup::readRootStatusFiles(volume.get())),
              std::vector<std::string>{"udf status"});
}

TEST_F(StatusFileDiscTest, UdfIsPreferredAndOnlyTheRootIsSearched) {
    // A bridge disc: ISO 9660, Joliet and UDF over the same files.
    const stdfs::path tree =
        folderOf("bridge", {{"zubsync.cfg", "bridge status"}, {"Backup/zubsync.cfg", "deeper"}});
    const stdfs::path image = m_folder.path / "bridge.iso";
    ASSERT_EQ(tooltest::run("genisoimage -quiet -J -udf -o " + tooltest::quote(image) + " " +
                            tooltest::quote(tree) + " 2>/dev/null"),
              0);
    const auto volume =
        mobilebackup::OpenDiscForReading(fakeDisc({{STrack{0, 0, true}}}).get(), locatorOf(image));
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->GetFlags() & 0xFFFF, mobilebackup::kImportFlagsUdf);
    EXPECT_EQ(textsOf(mobilebackup::readRootStatusFiles(volume.get())),
              std::vector<std::string>{"bridge status"});
}

TEST_F(StatusFileDiscTest, DiscsWithoutAReadableSessionGiveAnEmptyVolume) {
    const stdfs::path zeros = m_folder.path / "zeros.bin";
    tooltest::writeFile(zeros, std::string(1 << 20, '\0'));
    const stdfs::path withoutStatus = m_folder.path / "plain.iso";
    ASSERT_TRUE(mobiletest::addJolietSession(withoutStatus, folderOf("plain", {{"a.txt", "a"}})));
    struct Case {
        const char* what;
        Ref<vorx::IDiscInfo> disc;
        std::string medium;
        // The import flags the volume got (0: nothing was imported).
        std::int32_t imported;
    };
    const Case cases[] = {
        {"blank disc", fakeDisc({}), locatorOf(zeros), 0},
        {"audio only", fakeDisc({{STrack{0, 300, false}}}), locatorOf(zeros), 0},
        {"no file system", fakeDisc({{STrack{0, 300, true}}}), locatorOf(zeros), 0},
        {"missing medium", fakeDisc({{STrack{0, 300, true}}}),
         locatorOf(m_folder.path / "gone.iso"), 0},
        {"no status file", fakeDisc({{STrack{0, 0, true}}}), locatorOf(withoutStatus),
         mobilebackup::kImportFlagsJoliet},
        {"no drive", fakeDisc({{STrack{0, 0, true}}}), std::string(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto volume = mobilebackup::OpenDiscForReading(c.disc.get(), c.medium);
        ASSERT_TRUE(volume);
        EXPECT_TRUE(mobilebackup::readRootStatusFiles(volume.get()).empty());
        EXPECT_EQ(volume->GetFlags() & 0xFFFF, c.imported);
    }
    // A disc information object that is not a disc in a drive names no medium.
    EXPECT_EQ(mobilebackup::mediumLocatorOf(fakeDisc({}).get()), "");
    EXPECT_EQ(mobilebackup::trackLocation("file:///d.iso", 5000, 2048),
              "embobj:file:///d.iso#fs@10240000:/");
}

}  // namespace
