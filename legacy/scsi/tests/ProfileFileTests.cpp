/*
 * Checks the reader and writer of INI-style profile files, and the file queries beside it. Each
 * test gets its own folder tree with a place for the program, the shipped texts and the user's
 * copy. A name is turned into paths by buildPath(), reads try the user's copy before the shipped
 * file, and writes go to the user's copy alone. The tests prepare both files on disk and then
 * compare returned values or the exact text written.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "legacy/scsi/ProfileFile.h"

namespace {

namespace fsys = std::filesystem;

class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart; the remove_all below clears
        // what an aborted run with the same name left.
        m_root = fsys::temp_directory_path() /
                 ("tw-profile-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fsys::remove_all(m_root);
        // The order matters: program folder, shipped files, user's files.
        m_folders = {(m_root / "bin").string(), (m_root / "share").string(),
                     (m_root / "config").string()};
        // The config folder isn't created, so a first write has to make it.
        fsys::create_directories(m_root / "share/msg");
    }
    void TearDown() override { fsys::remove_all(m_root); }

    void ship(const std::string& text) { std::ofstream(m_root / "share/msg/SCSI.MSG") << text; }
    // Gives the raw text of the user's copy, or an empty string when there is no such file.
    std::string userFile() const {
        std::ifstream in(m_root / "config/msg/SCSI.MSG");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fsys::path m_root;
    ProfileFolders m_folders;
};

TEST_F(ProfileFileTest, BuildsPathsFromTheName) {
    ProfileFile profile(m_folders);
    // The backslash becomes a separator and the folder is looked up as "msg" in lower case, while
    // the file name keeps its case.
    profile.buildPath("MSG\\SCSI.MSG");
    EXPECT_EQ(profile.path(), (m_root / "config/msg/SCSI.MSG").string());
    ASSERT_EQ(profile.readPaths().size(), 2u);
    EXPECT_EQ(profile.readPaths()[1], (m_root / "share/msg/SCSI.MSG").string());

    // A path with a drive letter is taken as it stands. An absolute one is kept too, but gets the
    // default ending .INI when it has none.
    EXPECT_EQ(profile.buildPath("C:\\X\\Y.DAT").path(), "C:\\X\\Y.DAT");
    EXPECT_EQ(profile.buildPath("/etc/tarnwell/drives").path(), "/etc/tarnwell/drives.INI");
    EXPECT_EQ(profile.buildPath("MSG/CDROM", ".MSG").path(),
              (m_root / "config/msg/CDROM.MSG").string());
    // An empty name leads to a file in the program folder.
    const std::string own = profile.buildPath("").path();
    EXPECT_EQ(own.rfind((m_root / "bin").string() + "/", 0), 0u) << own;
    EXPECT_EQ(own.substr(own.size() - 4), ".INI");
    // A null name gives the same path with another ending of equal length, so own.size() - 4 still
    // marks where the ending starts.
    EXPECT_EQ(profile.buildPath(nullptr, ".CFG").path().substr(own.size() - 4), ".CFG");
}

TEST_F(ProfileFileTest, ReadsTheUsersCopyFirstThenTheShippedTexts) {
    ship("[ERROR]\nUSER_BREAK = \"Stopped.\" \nERR_CW_FILE_ACCESS=No access\n[05]\nDEFAULT=Bad\n");
    fsys::create_directories(m_root / "config/msg");
    std::ofstream(m_root / "config/msg/SCSI.MSG") << "[error]\nuser_break=Cancelled here\n";
    ProfileFile profile(m_folders);
    profile.buildPath("MSG\\SCSI.MSG");
    // Section and key match without regard to case, and the user's value wins over the shipped
    // one.
    EXPECT_EQ(profile.readString("ERROR", "USER_BREAK"), "Cancelled here");
    // The fallback works key by key: the user's file has this section but not the key, so the
    // shipped text answers.
    EXPECT_EQ(profile.readString("ERROR", "ERR_CW_FILE_ACCESS"), "No access");
    EXPECT_EQ(profile.readString("05", "DEFAULT"), "Bad");
    EXPECT_EQ(profile.readString("ERROR", "NOTHING"), "");
    // A null section or key gives an empty string, the same as a missing key.
    EXPECT_EQ(profile.readString(nullptr, "DEFAULT"), "");
    EXPECT_EQ(profile.readString("06", nullptr), "");
}

TEST_F(ProfileFileTest, WritesGoToTheUsersCopyOnOneLine) {
    ship("[READER]\nDRIVE=1;2\n");
    ProfileFile profile(m_folders);
    profile.buildPath("MSG\\SCSI.MSG");
    // An entry has to fit on one line, so the line break is stored as '#'.
    ASSERT_TRUE(profile.writeString("READER", "TARNWELLWRITER", "two\nlines"));
    EXPECT_EQ(profile.readString("READER", "TARNWELLWRITER"), "two#lines");
    EXPECT_EQ(profile.readString("READER", "DRIVE"), "1;2") << "the shipped file still answers";
    // Replaces the value of the entry found and keeps the spelling already in the file, as the
    // text compared below shows.
    ASSERT_TRUE(profile.writeString("reader", "tarnwellwriter", "3;4"));
    ASSERT_TRUE(profile.writeString("OTHER", "KEY", "x"));
    // DRIVE is absent because a write doesn't copy shipped entries, and a blank line separates the
    // sections.
    EXPECT_EQ(userFile(), "[READER]\nTARNWELLWRITER=3;4\n\n[OTHER]\nKEY=x\n");
    EXPECT_FALSE(profile.writeString("READER", "KEY", nullptr));
    EXPECT_EQ(fsys::exists(m_root / "share/msg/SCSI.MSG.new"), false);

    // Sixty characters go in; the value is then found under the first 49.
    ProfileEntry entry(profile, "READER", std::string(60, 'K').c_str());
    ASSERT_TRUE(entry.writeLong(-42));
    EXPECT_EQ(entry.read(), "-42");
    EXPECT_EQ(profile.readString("READER", std::string(49, 'K').c_str()), "-42")
        << "key names are cut to 49 characters";
}

// The user's copy kept private or behind a link: a write goes into the file the link names,
// keeps the link and the permissions, and leaves nothing beside the file.
TEST_F(ProfileFileTest, AWriteKeepsALinkToTheUsersCopyAndItsPermissions) {
    const fsys::path real = m_root / "kept" / "SCSI.MSG";
    fsys::create_directories(real.parent_path());
    std::ofstream(real) << "[READER]\nDRIVE=1;2\n";
    // Owner-only permissions differ from what a newly created file usually gets, so replacing the
    // file without copying them would show.
    fsys::permissions(real, fsys::perms::owner_read | fsys::perms::owner_write);
    fsys::create_directories(m_root / "config/msg");
    fsys::create_symlink(real, m_root / "config/msg/SCSI.MSG");
    ProfileFile profile(m_folders);
    profile.buildPath("MSG\\SCSI.MSG");
    ASSERT_TRUE(profile.writeString("READER", "DRIVE", "3;4"));
    EXPECT_TRUE(fsys::is_symlink(m_root / "config/msg/SCSI.MSG"));
    EXPECT_EQ(userFile(), "[READER]\nDRIVE=3;4\n");
    EXPECT_EQ(fsys::status(real).permissions() & fsys::perms::all,
              fsys::perms::owner_read | fsys::perms::owner_write);
    // One entry means that no temporary file stayed next to the link's target.
    EXPECT_EQ(
        std::distance(fsys::directory_iterator(real.parent_path()), fsys::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, ShippedMessageFileHasTheDriveLayersTexts) {
    ProfileFile profile;
    profile.buildPath("MSG\\SCSI.MSG");
    const std::string shipped = profile.readPaths().back();
    // Two steps up from msg/SCSI.MSG give the shared folder. The user folder doesn't exist, so a
    // local copy can't hide a text lacking in the shipped file.
    ProfileFile shippedOnly(ProfileFolders{"", fsys::path(shipped).parent_path().parent_path(),
                                           (m_root / "nobody").string()});
    shippedOnly.buildPath("MSG\\SCSI.MSG");
    for (const char* key :
         {"ERR_CW_NOT_SUPPORTED", "USER_BREAK", "ERR_CW_FILE_ACCESS", "FILE_INVALID",
          "ERR_CW_VERIFY", "ERR_CW_READERROR", "NOT_ENOUGH_MEMORY", "INTERNAL_ERROR"}) {
        EXPECT_NE(shippedOnly.readString("ERROR", key), "") << key;
    }
    // The text must keep its %d, the place for the number of blocks.
    EXPECT_NE(shippedOnly.readString("MESSAGE", "ERR_CW_BLOCKS_WRITTEN").find("%d"),
              std::string::npos);
    // Covers the sixteen SCSI sense keys; key 10 is looked up as section "0a".
    for (int key = 0; key < 16; ++key) {
        char section[3];
        std::snprintf(section, sizeof section, "%02x", key);
        EXPECT_NE(shippedOnly.readString(section, "DEFAULT"), "") << section;
    }
}

TEST_F(ProfileFileTest, FileInfoAndFreeSpace) {
    FileInfo info;
    EXPECT_FALSE(info.query(nullptr));
    EXPECT_FALSE(info.query(""));
    EXPECT_FALSE(info.query((m_root / "none").c_str()));
    // A bare drive letter counts as an existing directory, with or without the backslash.
    EXPECT_TRUE(info.query("C:"));
    EXPECT_TRUE(info.isDirectory);
    EXPECT_TRUE(info.query("C:\\"));
    std::ofstream(m_root / ".hidden") << "12345";
    ASSERT_TRUE(info.query((m_root / ".hidden").c_str()));
    EXPECT_FALSE(info.isDirectory);
    EXPECT_EQ(info.size, 5u);
    // A leading dot is what makes a file hidden here.
    EXPECT_TRUE(info.hidden);
    // The time is in seconds since the Unix epoch; a value in another unit or left at zero would
    // fail.
    EXPECT_GT(info.lastWriteTime, 1600000000);
    ASSERT_TRUE(info.query(m_root.c_str()));
    EXPECT_TRUE(info.isDirectory);
    EXPECT_EQ(freeDiskSpace(0), freeDiskSpace(27)) << "every number asks the current folder";
}

}  // namespace
