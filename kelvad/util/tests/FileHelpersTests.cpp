/*
 * Runs the file helpers against real temporary folders and compares their answers with what
 * std::filesystem finds afterwards. Tests that open items put a script named xdg-open at the front
 * of PATH and either point the session bus address at a private bus or at a socket that does not
 * exist, so the outcome depends on the test and not on the desktop. Opening is not finished when
 * openPathInShell returns, which is why those tests wait for a log file or a message before they
 * check.
 */
#include "kelvad/util/FileHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/PathText.h"
#include "kelvad/util/tests/BusSupport.h"
#include "kelvad/util/tests/PeerSupport.h"
#include "vanto/core/System.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/StandardFolders.h"

namespace {

namespace fs = std::filesystem;
using support_test::FakeApp;
using utiltest::CScopedEnv;
using vanto::testing::TemporaryFolder;

std::u16string wide(const fs::path& path) {
    return utf8ToWstring(path.string());
}

vanto::P<vanto::IURI> uriOf(const fs::path& path) {
    return vanto::getSystem()->getUriFromPath(vanto::String::fromUTF8(path.string().c_str()));
}

void write(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller's next step.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, which the opener tests use to show
    // that nothing was logged.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileHelpers, ExistenceTestsTellFilesFromFolders) {
    TemporaryFolder root;
    write(root.path() / "file", "x");
    fs::create_directory(root.path() / "folder");
    struct Case {
        fs::path path;
        bool exists;
        bool folder;
    };
    for (const Case& c :
         {Case{root.path() / "file", true, false}, Case{root.path() / "folder", true, true},
          Case{root.path() / "missing", false, false}}) {
        // fileExists is also true for a folder, so it only tells that something is there; the two
        // calls below tell the kind.
        EXPECT_EQ(fileExists(wide(c.path)), c.exists) << c.path;
        EXPECT_EQ(directoryExists(wide(c.path)), c.folder) << c.path;
        EXPECT_EQ(isDirectoryW(wide(c.path)), c.folder) << c.path;
    }
    EXPECT_FALSE(fileExists(u""));
}

TEST(FileHelpers, FoldersAreMadeOnDemandAndTestedForWriting) {
    TemporaryFolder root;
    const fs::path nested = root.path() / "a" / "b c" / "d";
    EXPECT_TRUE(ensureDirectory(wide(nested)));
    EXPECT_TRUE(fs::is_directory(nested));
    // Repeating the call on a folder that is already there must succeed as well.
    EXPECT_TRUE(ensureDirectory(wide(nested)));
    write(root.path() / "file", "x");
    // The results seen here are -1 for a missing path, -2 for a path that is no folder, -4 when
    // the probe file cannot be created and 1 when it can.
    EXPECT_EQ(testFolderWritable(wide(root.path() / "missing")), -1);
    EXPECT_EQ(testFolderWritable(wide(root.path() / "file")), -2);
    EXPECT_EQ(testFolderWritable(wide(nested)), 1);
    EXPECT_TRUE(fs::is_empty(nested)) << "the probe file is removed again";
    // The probe goes into the folder itself, with or without a trailing separator: nobody may
    // create a file in /proc, not even the super-user, while its parent may be writable.
    EXPECT_EQ(testFolderWritable(u"/proc"), -4);
    EXPECT_EQ(testFolderWritable(u"/proc/"), -4);
    // Permission bits do not stop the super-user from writing, so the -4 can only be expected of
    // an ordinary user. The folder gets its full rights back afterwards.
    if (::geteuid() != 0) {
        fs::permissions(nested, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(testFolderWritable(wide(nested)), -4);
        fs::permissions(nested, fs::perms::owner_all);
    }
}

TEST(FileHelpers, GuardedOperationsAnswerFalseAndReportFailures) {
    FakeApp app;
    app.report.Init();
    TemporaryFolder root;
    const fs::path source = root.path() / "source.txt";
    const fs::path target = root.path() / "target.txt";
    write(source, "new");
    EXPECT_FALSE(copyFileIfExists(*uriOf(root.path() / "missing"), *uriOf(target), true));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(copyFileIfExists(*uriOf(source), *uriOf(target), false));
    EXPECT_EQ(read(target), "new");
    // The longer text makes the two versions differ, so the target's content shows whether a later
    // copy took place.
    write(source, "newer");
    // An existing target without overwrite is a framework error: false, and the report has it.
    const std::string before = app.report.ToString();
    EXPECT_FALSE(copyFileIfExists(*uriOf(source), *uriOf(target), false));
    EXPECT_EQ(read(target), "new");
    // Compared with the text taken just before the call, so that an earlier entry cannot satisfy
    // the check.
    EXPECT_NE(app.report.ToString(), before);
    EXPECT_NE(app.report.ToString().find("VANTOEXCEPTION"), std::string::npos);
    EXPECT_TRUE(copyFileIfExists(*uriOf(source), *uriOf(target), true));
    EXPECT_EQ(read(target), "newer");

    const fs::path folder = root.path() / "skins" / "mine";
    EXPECT_FALSE(folderExistsSafe(*uriOf(folder)));
    // The parent "skins" does not exist yet either, so both levels have to be made; the second
    // call finds the folder and still answers true.
    EXPECT_TRUE(createFolderIfMissing(*uriOf(folder)));
    EXPECT_TRUE(createFolderIfMissing(*uriOf(folder)));
    EXPECT_TRUE(folderExistsSafe(*uriOf(folder)));
    write(folder / "skin.xml", "<skin/>");
    EXPECT_FALSE(deleteFileIfExists(*uriOf(folder / "gone.xml")));
    EXPECT_TRUE(deleteFileIfExists(*uriOf(target)));
    EXPECT_FALSE(fs::exists(target));
    // The folder still holds skin.xml, so the deletion has to take the content along. Once it is
    // gone, the same call answers false.
    EXPECT_TRUE(deleteFolderIfExists(*uriOf(folder)));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(deleteFolderIfExists(*uriOf(folder)));
}

TEST(FileHelpers, SpecialFoldersComeFromTheUsersFolders) {
    TemporaryFolder root;
    // Both variables lead into the temporary folder, and the user-dirs.dirs file written below
    // uses $HOME, so the expected music folder does not depend on who runs the test.
    const CScopedEnv home("HOME", root.path().string());
    const CScopedEnv config("XDG_CONFIG_HOME", (root.path() / "config").string());
    fs::create_directories(root.path() / "config");
    fs::create_directories(root.path() / "Music");
    write(root.path() / "config" / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    // With false the path ends in a separator; with true it does not.
    EXPECT_EQ(getSpecialFolderPath(vanto::win32::kFolderMusic, false),
              wide(root.path() / "Music") + u"/");
    EXPECT_EQ(getSpecialFolderPath(vanto::win32::kFolderMusic, true), wide(root.path() / "Music"));
    EXPECT_EQ(getSpecialFolderPath(vanto::win32::kFolderProfile, true), wide(root.path()));
    EXPECT_EQ(getSpecialFolderPath(vanto::win32::kFolderCommonMusic, true), u"");
    const vanto::P<vanto::win32::CItemIDList> music =
        specialFolderIdList(vanto::win32::kFolderMusic);
    ASSERT_TRUE(music);
    EXPECT_EQ(pathFromIdList(*music), wide(root.path() / "Music"));
    const vanto::P<vanto::win32::CItemIDList> computer =
        specialFolderIdList(vanto::win32::kFolderComputer);
    // The computer has an ID list but no place in the file system, so the list is there and its
    // path is empty.
    ASSERT_TRUE(computer);
    EXPECT_EQ(pathFromIdList(*computer), u"");
}

// A desktop opener that writes its one argument into a file.
class CFakeOpener {
public:
    // The script's folder goes in front of the old PATH, so this xdg-open is found before an
    // installed one. The script appends one line per call, which makes a second opening visible as
    // a second line.
    explicit CFakeOpener(const fs::path& folder)
        : m_log(folder / "opened.txt"),
          m_path("PATH", folder.string() + ":" + std::getenv("PATH")) {
        const fs::path script = folder / "xdg-open";
        write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_log.string() + "'\n");
        fs::permissions(script, fs::perms::owner_all);
    }
    // What the opener got, waiting up to 5 s for the first line.
    std::string opened(bool wait = true) const {
        // 100 rounds of 50 ms make up the 5 s.
        for (int i = 0; i < 100 && wait && !fs::exists(m_log); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The shell creates the log before printf fills it, so its existence alone does not mean
        // the line is complete. Without waiting, this pause is all the time an unwanted opener
        // gets to show itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return read(m_log);
    }

private:
    fs::path m_log;
    CScopedEnv m_path;
};

TEST(FileHelpers, OpeningAPathUsesTheDesktopOpenerWithoutAShell) {
    TemporaryFolder root;
    const CFakeOpener opener(root.path());
    // A shell would split this name at the space and the semicolon and run the part in $(). The
    // log must show it whole, as the opener's first argument.
    const fs::path file = root.path() / "a b;$(touch pwned).txt";
    write(file, "x");
    // Neither 3 nor -1 is a mode that opens something, so the log must still be missing when it is
    // read below.
    openPathInShell(wide(file), 3);
    openPathInShell(wide(file), -1);
    EXPECT_EQ(opener.opened(false), "");
    openPathInShell(wide(file), 0);
    EXPECT_EQ(opener.opened(), file.string() + "\n");
    EXPECT_FALSE(fs::exists(root.path() / "pwned"));
}

// An opener that cannot open the item: the user gets the application's error message naming
// the item and the cause, on the GUI thread, also when the file manager's fallback fails.
TEST(FileHelpers, AFailedOpeningShowsAMessageThatNamesTheCause) {
    FakeApp app;
    TemporaryFolder root;
    const CScopedEnv path("PATH", root.path().string() + ":" + std::getenv("PATH"));
    // Nothing listens at this address, so a request to the file manager fails and mode 2 has to
    // fall back to opening the folder.
    const CScopedEnv bus("DBUS_SESSION_BUS_ADDRESS",
                         "unix:path=" + (root.path() / "no-bus").string());
    const fs::path script = root.path() / "xdg-open";
    write(script, "#!/bin/sh\nexit 3\n");
    fs::permissions(script, fs::perms::owner_all);
    const fs::path folder = root.path() / "Images";
    fs::create_directories(folder);
    // The message arrives after openPathInShell has returned. Up to 20 waits are chained, each
    // ending early once the count is reached, so a slow start of the script does not fail the
    // test.
    const auto waitForMessages = [&app](std::size_t count) {
        for (int round = 0; round < 20 && app.messages.size() < count; ++round) {
            vanto::gui::win32::testing::waitFor([&] { return app.messages.size() >= count; });
        }
        return app.messages.size() >= count;
    };
    openPathInShell(wide(folder), 0);
    ASSERT_TRUE(waitForMessages(1));
    // The script's exit code 3 is what selects this cause.
    EXPECT_EQ(app.messages[0].text, u"\"" + wide(folder) +
                                        u"\" could not be opened: no program to open it is set up "
                                        u"on this desktop.");
    EXPECT_EQ(app.messages[0].style, kMessageIconError);
    EXPECT_EQ(app.messages[0].thread, std::this_thread::get_id());
    // Without a file manager the folder of the item opens, and fails the same way.
    const fs::path file = folder / "disc.iso";
    write(file, "x");
    openPathInShell(wide(file), 2);
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_NE(app.messages[1].text.find(wide(folder)), std::u16string::npos);
    EXPECT_NE(app.messages[1].text.find(u"no program to open it"), std::u16string::npos);
    // No opener at all.
    const CScopedEnv noPath("PATH", root.path().string() + "/none");
    // PATH now names only a folder that does not exist, so the opener cannot even be started; that
    // is a different cause from an opener that ends with a code.
    openPathInShell(wide(folder), 0);
    ASSERT_TRUE(waitForMessages(3));
    EXPECT_NE(app.messages[2].text.find(u"xdg-open was not found"), std::u16string::npos);
    // Exactly one message for each of the three failed openings, with none shown twice.
    EXPECT_EQ(app.messages.size(), 3u);
}

TEST(FileHelpers, AFailureTextNamesTheItemAndTheCause) {
    // Codes 2, 3 and 4 and the failed start have their own wording; others, here 1 and 143, are
    // quoted as a number.
    const struct {
        int code;
        const char16_t* reason;
    } cases[] = {
        {vanto::win32::kOpenerNotStarted,
         u"the program xdg-open was not found (it comes with the package xdg-utils)."},
        {2, u"it does not exist."},
        {3, u"no program to open it is set up on this desktop."},
        {4, u"the program that opens it failed."},
        {1, u"xdg-open ended with code 1."},
        {143, u"xdg-open ended with code 143."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openFailureText(u"/home/ann/Images", c.code),
                  std::u16string(u"\"/home/ann/Images\" could not be opened: ") + c.reason)
            << c.code;
    }
}

TEST(FileHelpers, SelectingAnItemAsksTheFileManagerOverTheSessionBus) {
    TemporaryFolder root;
    // The daemon has to run before the session bus variable can be set, since only then is its
    // address known.
    const utiltest::CPrivateBus bus(root.path());
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    const CScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // In place from the start, so that the first half can show it was left unused and the second
    // half that it was called.
    const CFakeOpener opener(root.path());
    const fs::path file = root.path() / "disc image #1.iso";
    write(file, "x");
    {
        // The service lives only in this block. Its destructor closes the connection, which frees
        // the name on the bus for the second half of the test.
        utiltest::CFakeBusService manager(bus.address(), "org.freedesktop.FileManager1",
                                          "org.freedesktop.FileManager1", "ShowItems");
        ASSERT_TRUE(manager.owned());
        // The call runs on a second thread because this one has to play the file manager and
        // answer it. The join comes before the checks, so that everything openPathInShell does has
        // happened by then.
        std::thread caller([&] { openPathInShell(wide(file), 2); });
        EXPECT_TRUE(manager.answerOneCall());
        caller.join();
        // An array of strings followed by one string: the items' URIs, then the start-up id. One
        // item therefore gives two collected strings.
        EXPECT_EQ(manager.signature, "ass");
        ASSERT_EQ(manager.strings.size(), 2u);
        EXPECT_EQ(manager.strings[1], "") << "no start-up id";
        const vanto::P<vanto::IURI> parsed =
            vanto::getSystem()->getUriFromPath(vanto::String::fromUTF8(file.string().c_str()));
        EXPECT_EQ(manager.strings[0], parsed->toASCIIString().toStdString());
        // The "#" has to be sent as %23, because unescaped it would begin a URI fragment and cut
        // the name short; the space becomes %20.
        EXPECT_NE(manager.strings[0].find("disc%20image%20%231.iso"), std::string::npos)
            << manager.strings[0];
        EXPECT_EQ(opener.opened(false), "") << "the file manager answered: nothing else opens";
    }
    // Without a file manager on the bus, the item's folder opens instead.
    openPathInShell(wide(file), 2);
    const std::string opened = opener.opened();
    // Either form of the folder path is accepted, with or without the final separator.
    EXPECT_TRUE(opened == root.path().string() + "/\n" || opened == root.path().string() + "\n")
        << opened;
}

}  // namespace
