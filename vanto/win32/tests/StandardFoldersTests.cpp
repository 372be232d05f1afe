/*
 * Checks how the standard folders of the user are found. The parser of user-dirs.dirs is tested on
 * plain text; the rest asks a CSystem object for folders while the fixture points HOME and the XDG
 * variables at a temporary tree. Lookups go from the configuration file or the environment to a
 * folder on disk, and often to a fallback when it is missing. Scratch files and trash folders are
 * checked in the same setting, as they depend on the same variables.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "vanto/win32/ScratchFiles.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/System.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

using testing::textOf;

// The home is passed in as an argument, so the result does not depend on the environment. Leading
// blanks, escaped quotes and unquoted values are accepted. $HOMEWORK is a different variable and
// not $HOME followed by text, so that line gives no folder.
TEST(StandardFolders, ReadsTheLinesOfUserDirsLikeTheShell) {
    const std::string text =
        "# written by xdg-user-dirs-update\n"
        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"/data/docs\"\n"
        "  XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/\"\n"
        "XDG_PICTURES_DIR=\"Pictures\"\n"
        "XDG_TEMPLATES_DIR=${HOME}/Templates\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/old\"\n"
        "XDG_DOWNLOAD_DIR=\"$HOME/new\"\n"
        "XDG_PUBLICSHARE_DIR=\"$HOMEWORK\"\n";
    const struct {
        const char* name;
        // An empty optional means that the text names no usable folder. "$HOME/" does give a
        // value, the home without its slash, and callers treat that as a folder turned off.
        std::optional<std::string> expected;
    } cases[] = {
        {"DESKTOP", "/home/u/Desktop"},     {"DOCUMENTS", "/data/docs"},
        {"MUSIC", "/home/u/My \"Music\""},  {"VIDEOS", "/home/u"},
        {"PICTURES", std::nullopt},  // neither $HOME nor absolute
        {"TEMPLATES", "/home/u/Templates"}, {"DOWNLOAD", "/home/u/new"},  // the last line counts
        {"PUBLICSHARE", std::nullopt},      {"NOSUCH", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseUserDirsLine(text, c.name, "/home/u"), c.expected);
    }
}

// The CSystem object is a member and is therefore created before SetUp changes the environment.
// The tests rely on it reading the variables at each call and not once at its creation.
class StandardFolderTest : public testing::TemporaryFolderTest {
protected:
    void SetUp() override {
        TemporaryFolderTest::SetUp();
        home = at("home");
        makeFolder("home");
        makeFolder("config");
        environment.set("HOME", home.c_str());
        environment.set("XDG_CONFIG_HOME", at("config").c_str());
        environment.set("XDG_DATA_HOME", nullptr);
        environment.set("XDG_CACHE_HOME", nullptr);
        // A value from the session running the tests would otherwise stand in for lines a test
        // leaves out of user-dirs.dirs.
        for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR", "XDG_PICTURES_DIR",
                                 "XDG_VIDEOS_DIR", "XDG_DESKTOP_DIR"}) {
            environment.set(name, nullptr);
        }
    }
    void TearDown() override {
        // The object is released while the temporary tree still exists.
        system = nullptr;
        TemporaryFolderTest::TearDown();
    }

    // The path is pasted in without percent-encoding, which matches as long as the temporary path
    // needs none. A slash at the end is up to the caller.
    std::string folder(const std::string& relative) const { return "file://" + at(relative); }

    testing::ScopedEnvironment environment;
    std::string home;
    P<CSystem> system = newObject<CSystem>();
};

// Kind 0 is the documents folder, which also answers for kinds whose folder is missing, turned off
// or unknown, such as 42. Kinds 10 and 11 have no path and come back as the virtual Network and
// Computer items.
TEST_F(StandardFolderTest, KindsComeFromTheUserDirectoriesAndFallBackToDocuments) {
    write("config/user-dirs.dirs",
          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
          "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"  // not made
          "XDG_VIDEOS_DIR=\"$HOME/\"\n");        // turned off
    makeFolder("home/Dokumente");
    makeFolder("home/Musik");
    makeFolder("config/autostart");
    const struct {
        std::int32_t kind;
        std::string expected;
    } cases[] = {
        {0, folder("home/Dokumente/")},  {1, folder("home/Musik/")},
        {2, folder("home/Dokumente/")},  {3, folder("home/Dokumente/")},
        {4, folder("home/Dokumente/")},  {5, folder("config/autostart/")},
        {6, folder("home/Dokumente/")},  {7, folder("home/Dokumente/")},
        {8, folder("home/Dokumente/")},  {9, folder("home/")},
        {10, "shellid:/1f12/"},          {11, "shellid:/1f11/"},
        {42, folder("home/Dokumente/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(textOf(system->getStandardFolder(c.kind)), c.expected);
    }
}

// Unlike getStandardFolder(), the shell variant gives an item with a path for each kind listed
// here: 10 and 11 lead to the documents folder and not to the virtual items.
TEST_F(StandardFolderTest, ShellItemsOfTheFoldersLeadBackToThem) {
    write("config/user-dirs.dirs",
          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
          "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    makeFolder("home/Dokumente");
    makeFolder("config/autostart");
    const struct {
        std::int32_t kind;
        std::string folder;  // the path the item leads to
        bool onTheDesktop;   // a location record of the desktop, not a path below Computer
    } cases[] = {
        {0, at("home/Dokumente/"), true},    {1, at("home/Dokumente/"), true},  // no music folder
        {5, at("config/autostart/"), false}, {9, at("home/"), true},
        {10, at("home/Dokumente/"), true},   {11, at("home/Dokumente/"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const P<IURI> shellUri = system->getStandardFolderShellUri(c.kind);
        // The lines below dereference the URI, so a null has to end the test here.
        ASSERT_TRUE(shellUri);
        EXPECT_TRUE(shellUri->isScheme(String("shellid")));
        EXPECT_TRUE(shellUri->isFolder());
        const P<CItemIDList> list = itemIDListFromShellIdUri(*shellUri);
        // A folder shown on the desktop is a single location record. The autostart folder is
        // reached through Computer and so needs several.
        EXPECT_EQ(list->getItemCount() == 1, c.onTheDesktop);
        EXPECT_EQ(system->getItemPath(list->get(), false).toStdString(), c.folder);
        EXPECT_EQ(textOf(system->getUriFromItemIdList(list->get(), true)), "file://" + c.folder);
    }
    // Computer has no path. Both queries answer with null and do not throw, so callers have to
    // test for it.
    const P<CItemIDList> computer = itemIDListFromShellIdUri(*testing::uriOf("shellid:/1f11/"));
    EXPECT_TRUE(system->getItemPath(computer->get(), false).isNull());
    EXPECT_EQ(system->getUriFromItemIdList(computer->get(), false), nullptr);
}

TEST_F(StandardFolderTest, WithoutADocumentsFolderTheHomeStandsForIt) {
    // No user-dirs.dirs at all: only the home and the start-up folder's parent exist.
    EXPECT_EQ(textOf(system->getStandardFolder(0)), folder("home/"));
    EXPECT_EQ(textOf(system->getStandardFolder(1)), folder("home/"));
    // The lookup by special folder id has no fallback: it returns null where getStandardFolder(0)
    // has just returned the home.
    EXPECT_EQ(system->getSpecialFolderUri(kFolderPersonal), nullptr);
    // The environment names a folder when the file does not.
    makeFolder("elsewhere/music");
    // There is still no user-dirs.dirs, so the variable decides. The folder was made first because
    // a missing one would lead back to the home.
    environment.set("XDG_MUSIC_DIR", at("elsewhere/music").c_str());
    EXPECT_EQ(textOf(system->getStandardFolder(1)), folder("elsewhere/music/"));
}

TEST_F(StandardFolderTest, DesktopAppDataAndTemporaryFolders) {
    // No fallback to the home here, in contrast to the standard kinds: the caller gets null until
    // the folder exists.
    EXPECT_EQ(system->getDesktopFolder(), nullptr);  // $HOME/Desktop does not exist
    makeFolder("home/Desktop");
    EXPECT_EQ(textOf(system->getDesktopFolder()), folder("home/Desktop/"));

    // The program's own data folder, made by what first writes into it.
    EXPECT_EQ(textOf(system->getAppDataFolder()), folder("home/.local/share/tarnwell/"));
    environment.set("XDG_DATA_HOME", at("data").c_str());
    EXPECT_EQ(textOf(system->getAppDataFolder()), folder("data/tarnwell/"));
    environment.set("XDG_DATA_HOME", "relative/data");  // ignored, as the base-dir rules say
    EXPECT_EQ(textOf(system->getAppDataFolder()), folder("home/.local/share/tarnwell/"));
    // Asking for the data folder three times has not created it; the answer is only a name until
    // something is written there.
    EXPECT_FALSE(std::filesystem::exists(at("home/.local/share/tarnwell")));

    // A temporary folder the user chose; else the program's private cache folder, never /tmp.
    environment.set("TMPDIR", at("tmp").c_str());
    EXPECT_EQ(textOf(system->getTempFolder()), folder("tmp/"));
    environment.set("TMPDIR", nullptr);
    EXPECT_EQ(textOf(system->getTempFolder()), folder("home/.cache/tarnwell/"));
    // The temporary folder is different: getTempFolder() has created the cache folder by the time
    // it returns, so callers can write to it at once.
    EXPECT_TRUE(std::filesystem::is_directory(at("home/.cache/tarnwell")));
    environment.set("XDG_CACHE_HOME", at("cache").c_str());
    EXPECT_EQ(textOf(system->getTempFolder()), folder("cache/tarnwell/"));
    EXPECT_EQ(textOf(system->getWindowsFolder()), "file:///");
}

// Scratch files of transfers go where the temporary folder is, never to a fixed /tmp: named
// ones private to the user, anonymous ones gone from the folder at once.
TEST_F(StandardFolderTest, ScratchFilesLieInTheTemporaryFolder) {
    // The second round has no TMPDIR and does not make the cache folder itself, so
    // makeScratchFile() has to see to it that the folder exists.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "TMPDIR" : "cache");
        makeFolder("tmp");
        // The string from at() lives until the end of this statement, so its pointer is valid
        // during the call and must not be kept.
        environment.set("TMPDIR", chosen ? at("tmp").c_str() : nullptr);
        const std::string where = chosen ? at("tmp") : at("home/.cache/tarnwell");
        // The caller owns both the descriptor and the file: it closes the one and removes the
        // other below.
        const ScratchFile named = makeScratchFile("tw_test_");
        ASSERT_GE(named.fd, 0);
        EXPECT_EQ(std::filesystem::path(named.path).parent_path(), where);
        // Read and write for the owner alone, mode 0600, compared exactly so that an extra bit for
        // group or others fails.
        EXPECT_EQ(std::filesystem::status(named.path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        ::close(named.fd);
        // The named file has to go first, or the check for an empty folder below would find it and
        // say nothing about the anonymous one.
        std::filesystem::remove(named.path);

        const int anonymous = makeAnonymousScratchFile("tw_test_");
        ASSERT_GE(anonymous, 0);
        // The file has no name any more but can be written through its descriptor until that is
        // closed.
        EXPECT_EQ(::write(anonymous, "x", 1), 1);
        ::close(anonymous);
        EXPECT_TRUE(std::filesystem::is_empty(where));
    }
}

// The answer rests on the path, as the test makes none of these folders. The home trash is Trash
// in the data folder, with or without a closing slash, and its files folder counts while info does
// not. On other volumes it is .Trash-uid or .Trash/uid.
TEST_F(StandardFolderTest, RecognisesTheTrashFolders) {
    environment.set("XDG_DATA_HOME", at("data").c_str());
    // The rows are built with the id of the user running the test, since a trash folder with
    // another id is not this user's.
    const std::string uid = std::to_string(::getuid());
    const struct {
        std::string uri;
        bool trash;
    } cases[] = {
        {folder("data/Trash/"), true},
        {folder("data/Trash"), true},
        {folder("data/Trash/files/"), true},
        {folder("data/Trash/info/"), false},
        {folder("data/"), false},
        {"file:///media/usb/.Trash-" + uid + "/", true},
        {"file:///media/usb/.Trash/" + uid + "/files/", true},
        {"file:///media/usb/.Trash-99999999/", false},
        {"shellid:/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(system->isRecycleBin(*testing::uriOf(c.uri)), c.trash);
    }
}

}  // namespace
}  // namespace vanto::win32
