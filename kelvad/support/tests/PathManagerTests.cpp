/*
 * Checks where the path manager places its folders, how it reports missing ones, and how it moves,
 * repairs and purges the temporary folder. Each test runs in its own root folder, with HOME and
 * the XDG variables pointing into it, and makes its manager after seeding any settings, because
 * Init reads them. The later tests cover symbolic links, the folder service offered to the engine,
 * and that service in use by several threads while the folder moves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "SupportTestSupport.h"
#include "kelvad/support/PathManager.h"
#include "kelvad/support/TextHelpers.h"

namespace {

using namespace support_test;
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// An environment variable set for the life of the object, restored afterwards.
class ScopedEnv {
public:
    // The old value is copied because setenv may invalidate the pointer. The name is kept as a
    // bare pointer, so it must outlive the object, as a string literal does.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty m_old means that the variable did not exist, which differs from an empty value:
        // it is removed again, not set to "".
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string u8(const std::u16string& text) {
    return wstringToUtf8(text);
}

// A home with its own XDG folders and a resource folder; the path manager is made and released
// by each test.
class PathManagerTest : public ::testing::Test {
protected:
    PathManagerTest()
        : m_home("HOME", root() + "home"),
          m_data("XDG_DATA_HOME", root() + "data"),
          m_state("XDG_STATE_HOME", root() + "state"),
          m_cache("XDG_CACHE_HOME", root() + "cache"),
          m_config("XDG_CONFIG_HOME", root() + "config") {
        // The baseskin folder is left out: one test needs it missing, and the folder table test
        // makes it for itself.
        for (const char* folder : {"home/Music", "config", "res/lang", "res/animations/covereditor",
                                   "res/animations", "res/themes", "res/skins/default/default",
                                   "res/multimedia", "res/skins/common/flags", "skin"}) {
            fs::create_directories(m_root.path() / folder);
        }
        // Only the music folder is configured, so a lookup of the video folder has to fall back to
        // the home folder.
        writeFile(m_root.path() / "config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
        app.resourceFolder = utf8ToWstring(root() + "res/");
        app.skinFolder = utf8ToWstring(root() + "skin/");
    }

    std::string root() const { return m_root.path().string() + "/"; }

    vorx::Ref<CPathManager> make(bool init = true) {
        // adopt takes over the reference that the new object starts with, so the manager goes away
        // with its last Ref.
        auto manager = vorx::Ref<CPathManager>::adopt(new CPathManager());
        if (init) {
            manager->Init();
        }
        return manager;
    }

    // A file or folder below the root, aged by setting "now" of a purge relative to its birth.
    Clock::time_point bornAt(const std::string& path) {
        Clock::time_point when;
        // A creation time cannot be set with touch as a write time can, so the tests read it and
        // shift the "now" they give to the purge.
        EXPECT_TRUE(entryCreationTime(path, when)) << path;
        return when;
    }

    // Must stay the first member: the ScopedEnv members below call root() while they are
    // initialised, and members are initialised in the order of declaration. Destruction runs the
    // other way, so the variables are restored before the folder object goes.
    TemporaryFolder m_root;
    ScopedEnv m_home, m_data, m_state, m_cache, m_config;
    FakeApp app;
};

TEST_F(PathManagerTest, FolderTableUnderTheUsersFolders) {
    auto paths = make();
    const std::string p = root() + "res/";
    const std::string temp = root() + "cache/tarnwell/twTempPath/";
    const std::string logs = root() + "state/tarnwell/logs/";
    // Each row is a module, a folder number and the path expected for the pair. The module mostly
    // decides the subfolder, as in 14 with 21, which gives "authoringeditor/" below the temporary
    // folder.
    struct Case {
        unsigned module, folder;
        std::string path;
    } cases[] = {
        {0, 3, p + "lang/"},
        {1, 0, p + "animations/covereditor/"},
        {15, 0, p + "animations/"},  // modules 15, 20 and 22 up add no subfolder
        {22, 0, p + "animations/"},
        {7, 40, p},  // folders from 40 up: the program folder
        {3, 28, p},  // 28, 29 and 35 outside their special modules
        {3, 29, p},
        {0, 35, p},
        {0, 5, u8(app.defaultSkinImagesFolder)},
        {0, 4, root() + "skin/"},
        {0, 28, root() + "skin/animations/"},
        {20, 35, root() + "home/Music/"},
        {0, 6, temp},
        {14, 21, temp + "authoringeditor/"},
        {0, 33, temp + "autosave/"},
        {0, 8, logs},
        {kModuleEngine, 11, logs + "quilmont-vorx-log.txt"},
        {4, 12, logs + "movieeditor.log.old"},
        {5, 12, logs + ".old"},  // no log file: the log folder followed by ".old"
        {19, 16, root() + "cache/tarnwell/filecache/coverart/"},
        {7, 18, root() + "data/tarnwell/userskins/"},
        {12, 9, root() + "data/tarnwell/templates/autoruneditor/"},
        {0, 22, p + "multimedia/shutdown.mp3"},
        {0, 23, p + "skins/common/flags/"},
        {0, 37, p + "skins/default/default/baseskin/"},
        {0, 39, p + "skins/default/default/sovrel/"},
    };
    // Folder 37 is checked for existence, so without this its row would raise a message and break
    // the check for no messages below.
    fs::create_directories(p + "skins/default/default/baseskin");
    for (const Case& c : cases) {
        EXPECT_EQ(u8(paths->GetFolder(c.module, c.folder)), c.path) << c.module << ":" << c.folder;
    }
    // The fixture made neither of these two folders; they exist once the manager has been made and
    // asked for them.
    EXPECT_TRUE(fs::is_directory(root() + "cache/tarnwell/filecache/coverart"));
    EXPECT_TRUE(fs::is_directory(temp + "autosave"));
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(app.messages.empty()) << u8(app.messages.front().text);

    // Themes of a module: the subfolder without its slash, then "_musiceffect/".
    EXPECT_EQ(u8(paths->GetFolder(2, 31)), p + "themes/slideshoweditor_musiceffect/");
    EXPECT_EQ(u8(paths->GetFolder(22, 31)), p + "themes/_musiceffect/");
}

TEST_F(PathManagerTest, MissingFolderIsReportedOnTheGuiThreadOnly) {
    auto paths = make();
    const std::string p = root() + "res/";
    // Folder 36 has no check; 37 has.
    EXPECT_EQ(u8(paths->GetFolder(0, 36)), "baseskin/");
    EXPECT_TRUE(app.messages.empty());
    // The path is returned even though the folder is missing; the message comes in addition.
    EXPECT_EQ(u8(paths->GetFolder(0, 37)), p + "skins/default/default/baseskin/");
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].style, kMessageIconError);
    EXPECT_EQ(u8(app.messages[0].text),
              "The program was not installed correctly.\nA path is missing:\n " + p +
                  "skins/default/default/baseskin/\n0:37");
    EXPECT_NE(app.report.ToString().find("Path is missing: 0:37"), std::string::npos);

    // From an engine thread: the report learns of it, no message box appears there.
    std::thread([&] { paths->GetFolder(1, 13); }).join();
    // Still the one message from before. The thread has been joined by now, so the list can be
    // read without a lock.
    EXPECT_EQ(app.messages.size(), 1u);
    EXPECT_NE(app.report.ToString().find("Path is missing: 1:13"), std::string::npos);
}

TEST_F(PathManagerTest, InitTakesDefaultsForMissingSettingsAndWritesThemBack) {
    // Settings must be stored before make(), whose Init reads them. This folder does not exist, so
    // the default takes its place.
    app.strings[FakeApp::settingKey(u"General", u"MyMoviesFolderPath")] = u"/vanished/drive/";
    app.strings[FakeApp::settingKey(u"General", u"MyPicturesFolderPath")] =
        utf8ToWstring(root() + "home");  // exists: kept, given its slash
    auto paths = make();
    EXPECT_EQ(u8(paths->GetCachingFolderSetting()), root() + "cache/tarnwell/");
    EXPECT_EQ(u8(paths->GetTempFolder()), root() + "cache/tarnwell/twTempPath/");
    EXPECT_TRUE(fs::is_directory(root() + "cache/tarnwell/twTempPath"));
    EXPECT_EQ(u8(paths->GetUserFolderSetting(24)), root() + "home/Music/Tarnwell Suite/");
    // No VIDEOS directory configured: the home folder, as xdg-user-dir answers.
    EXPECT_EQ(u8(paths->GetUserFolderSetting(25)), root() + "home/Tarnwell Suite/");
    EXPECT_EQ(u8(paths->GetUserFolderSetting(26)), root() + "home/");
    // 28 is not one of the user folders that have a setting, so the answer is empty.
    EXPECT_EQ(u8(paths->GetUserFolderSetting(28)), "");
    // The defaults are made by what first saves into them: asking for one neither makes it nor
    // calls it missing.
    EXPECT_EQ(u8(paths->GetFolder(4, 24)), root() + "home/Music/Tarnwell Suite/movieeditor/");
    EXPECT_EQ(u8(paths->GetFolder(0, 25)), root() + "home/Tarnwell Suite/default/");
    EXPECT_FALSE(fs::exists(root() + "home/Music/Tarnwell Suite"));
    EXPECT_FALSE(fs::exists(root() + "home/Tarnwell Suite"));
    EXPECT_TRUE(app.messages.empty());
    EXPECT_EQ(std::string(paths->GetLogFileName()),
              root() + "state/tarnwell/logs/quilmont-vorx-log.txt");

    // A stored parent that vanished: the default parent again.
    app.strings[FakeApp::settingKey(u"General", u"CachingFolderPath")] = u"/vanished/";
    // Init runs again over the changed setting, as at a later start of the program.
    auto again = make();
    EXPECT_EQ(u8(again->GetCachingFolderSetting()), root() + "cache/tarnwell/");
}

TEST_F(PathManagerTest, TemporaryFolderMoves) {
    auto paths = make();
    const std::string a = root() + "a/";
    fs::create_directories(a);
    // The argument is the parent folder; "twTempPath/" is appended to it. The former folder, into
    // which this test put nothing, is gone after the move.
    paths->SetTempFolder(utf8ToWstring(a));
    const std::string old = root() + "cache/tarnwell/twTempPath";
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(u8(paths->GetTempFolder()), a + "twTempPath/");
    EXPECT_EQ(u8(paths->GetCachingFolderSetting()), a);

    // The same parent in other spellings changes nothing and purges nothing.
    writeFile(a + "twTempPath/old.bin", "x");
    // Folder "b" does not exist in this test, so "b/../a" can only be matched by resolving the
    // ".." in the text of the path.
    for (const std::string& same : {a, root() + "a", root() + "/a//", root() + "b/../a"}) {
        paths->SetTempFolder(utf8ToWstring(same));
        EXPECT_EQ(u8(paths->GetTempFolder()), a + "twTempPath/") << same;
    }
    // Had one of the spellings counted as a move, the former folder would have been cleared, which
    // is also why its path is compared each time.
    EXPECT_TRUE(fs::exists(a + "twTempPath/old.bin"));

    // A parent that cannot be made keeps the old folder and the setting.
    writeFile(root() + "file", "x");
    // Nothing can be created below a regular file, whatever rights the user running the test has.
    paths->SetTempFolder(utf8ToWstring(root() + "file/sub"));
    EXPECT_EQ(u8(paths->GetTempFolder()), a + "twTempPath/");
    EXPECT_EQ(u8(paths->GetCachingFolderSetting()), a);
    // Relative and empty parents are refused.
    paths->SetTempFolder(u"relative/");
    paths->SetTempFolder(u"");
    EXPECT_EQ(u8(paths->GetTempFolder()), a + "twTempPath/");

    // A new parent inside the old temporary folder: the new folder survives the move.
    const std::string inner = a + "twTempPath/inner/";
    // Clearing the old folder after the move must spare the branch that now holds the new one. The
    // parent "inner" does not exist yet and is made on the way.
    paths->SetTempFolder(utf8ToWstring(inner));
    EXPECT_EQ(u8(paths->GetTempFolder()), inner + "twTempPath/");
    EXPECT_TRUE(fs::is_directory(inner + "twTempPath"));
    EXPECT_TRUE(fs::exists(a + "twTempPath/old.bin"));  // younger than two days
}

TEST_F(PathManagerTest, ValidateReplacesAVanishedFolder) {
    auto paths = make();
    const std::string a = root() + "a/";
    fs::create_directories(a);
    paths->SetTempFolder(utf8ToWstring(a));
    // An empty answer means that the stored parent is still in use; otherwise the answer is the
    // parent that replaced it.
    EXPECT_EQ(paths->ValidateTempFolder(), u"");
    fs::remove_all(a + "twTempPath");
    EXPECT_EQ(paths->ValidateTempFolder(), u"");  // made again below the stored parent
    EXPECT_TRUE(fs::is_directory(a + "twTempPath"));
    // Now the stored parent is gone too, so the folder cannot simply be made again and the default
    // parent steps in.
    fs::remove_all(a);
    EXPECT_EQ(u8(paths->ValidateTempFolder()), root() + "cache/tarnwell/");
}

TEST_F(PathManagerTest, PurgeKeepsYoungEntriesAndTheAuthoringFolder) {
    auto paths = make();
    const std::string temp = u8(paths->GetTempFolder());
    writeFile(temp + "file.bin", "x");
    fs::create_directories(temp + "folder/deep");
    writeFile(temp + "folder/deep/f", "x");
    // The capitals differ from the "authoringeditor/" of the folder table, and the folder must be
    // kept in this spelling as well.
    fs::create_directories(temp + "AuthoringEditor/x");
    // The two entries are born moments apart. The earlier birth sets the limit at which both must
    // stay, the later one the limit past which both must go.
    const Clock::time_point first = std::min(bornAt(temp + "file.bin"), bornAt(temp + "folder"));
    const Clock::time_point last = std::max(bornAt(temp + "file.bin"), bornAt(temp + "folder"));

    // The time zone plays no part: instants are compared.
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Etc/GMT+12"}) {
        // tzset makes the C library read the new zone. It is called once more after the loop, when
        // the destructor has put the old value back.
        ScopedEnv tz("TZ", zone);
        ::tzset();
        // Made exactly at the threshold: kept.
        paths->PurgeTempFolder(std::chrono::floor<std::chrono::milliseconds>(first) +
                               CPathManager::kPurgeAge);
        // Rounding down to whole milliseconds puts "now" no later than the first birth plus
        // kPurgeAge, so neither entry is older than the limit.
        EXPECT_TRUE(fs::exists(temp + "file.bin")) << zone;
        EXPECT_TRUE(fs::exists(temp + "folder/deep/f")) << zone;
    }
    ::tzset();
    // One millisecond past the limit for the younger entry, so both are too old.
    paths->PurgeTempFolder(last + CPathManager::kPurgeAge + std::chrono::milliseconds(1));
    EXPECT_FALSE(fs::exists(temp + "file.bin"));
    EXPECT_FALSE(fs::exists(temp + "folder"));
    EXPECT_TRUE(fs::exists(temp + "AuthoringEditor/x"));
}

TEST_F(PathManagerTest, PurgeAndDeleteNeverFollowLinks) {
    auto paths = make();
    const std::string temp = u8(paths->GetTempFolder());
    const std::string outside = root() + "outside/";
    fs::create_directories(outside + "sub");
    writeFile(outside + "precious", "keep");
    writeFile(outside + "sub/precious", "keep");
    fs::create_directory_symlink(outside, temp + "link");
    fs::create_directories(temp + "folder");
    fs::create_directory_symlink(outside + "sub", temp + "folder/inner-link");

    // A "now" one year ahead makes every entry older than the limit, so age protects nothing here.
    paths->PurgeTempFolder(Clock::now() + std::chrono::hours(24 * 365));
    // symlink_status looks at the link itself. A plain exists would follow it and find the outside
    // folder, which is still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp + "link")));
    // The folder goes together with the link inside it, while the target of that link keeps its
    // file.
    EXPECT_FALSE(fs::exists(temp + "folder"));
    EXPECT_EQ(readFile(outside + "precious"), "keep");
    EXPECT_EQ(readFile(outside + "sub/precious"), "keep");

    // The temporary folder itself a link to an outside folder: the move removes the link only.
    const std::string b = root() + "b/";
    fs::create_directories(b);
    fs::create_directory_symlink(outside, b + "twTempPath");
    paths->SetTempFolder(utf8ToWstring(b));
    ASSERT_EQ(u8(paths->GetTempFolder()), b + "twTempPath/");
    // Reached through the link, "precious" looks like an old entry of the temporary folder, and it
    // must stay nevertheless.
    paths->PurgeTempFolder(Clock::now() + std::chrono::hours(24 * 365));
    EXPECT_EQ(readFile(outside + "precious"), "keep");
    // Moving away clears the former temporary folder, which here is only a link into "outside".
    paths->SetTempFolder(utf8ToWstring(root() + "c/"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(b + "twTempPath")));
    EXPECT_EQ(readFile(outside + "precious"), "keep");
    EXPECT_EQ(readFile(outside + "sub/precious"), "keep");
}

TEST_F(PathManagerTest, EngineFolderService) {
    auto paths = make();
    const std::u16string temp = paths->GetTempFolder();
    const auto length = static_cast<uint32_t>(temp.size());

    // The # marks show afterwards which characters were written. The extra place is for the
    // closing null, which the returned length does not count.
    std::u16string buffer(length + 1, u'#');
    EXPECT_EQ(paths->GetTempPath(length + 1, buffer.data()), length);
    EXPECT_EQ(buffer, temp + u'\0');
    std::u16string small(length, u'#');
    // One place too few: the answer is the size needed, null included, and the buffer stays
    // untouched.
    EXPECT_EQ(paths->GetTempPath(length, small.data()), length + 1);
    EXPECT_EQ(small, std::u16string(length, u'#'));

    std::u16string name(vorx::IFolderManager::kMaxTempFileName, u'\0');
    // The name takes the first three letters of the prefix and the low 16 bits of the number in
    // hexadecimal, so "vorx" and 0x1ABCD give "vorABCD.tmp", while the full number is returned.
    EXPECT_EQ(paths->GetTempFileName(u"vorx", 0x1ABCD, name.data()), 0x1ABCDu);
    // The buffer is longer than the name; c_str() cuts it at the first null.
    EXPECT_EQ(std::u16string(name.c_str()), temp + u"vorABCD.tmp");
    EXPECT_FALSE(fs::exists(u8(name.c_str())));  // a given number makes no file

    // Number 0: a free number is chosen and the file made; never twice the same.
    std::set<std::u16string> made;
    for (int i = 0; i < 50; ++i) {
        const uint32_t number = paths->GetTempFileName(u"e", 0, name.data());
        ASSERT_NE(number, 0u);
        EXPECT_TRUE(fs::is_regular_file(u8(name.c_str())));
        // insert reports false for a name already in the set, so a repeated name fails here.
        EXPECT_TRUE(made.insert(name.c_str()).second);
    }
    vorx::Ref<vorx::IFolderManager> service =
        vorx::query<vorx::IFolderManager>(paths.get(), vorx::kIdFolderManager);
    EXPECT_TRUE(service);
}

TEST_F(PathManagerTest, FolderServiceServesFourThreadsWhileTheFolderMoves) {
    auto paths = make();
    const std::string a = root() + "a/", b = root() + "b/";
    fs::create_directories(a);
    fs::create_directories(b);
    const std::u16string ta = utf8ToWstring(a + "twTempPath/");
    const std::u16string tb = utf8ToWstring(b + "twTempPath/");
    // Done before the threads start, so that they can meet only the two paths ta and tb and never
    // the default one.
    paths->SetTempFolder(utf8ToWstring(a));

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            std::u16string buffer(4096, u'\0');
            while (!stop) {
                const uint32_t length = paths->GetTempPath(4096, buffer.data());
                // A path caught halfway through a change, or a length belonging to the other path,
                // would equal neither of the two and count as bad.
                const std::u16string path(buffer.data(), length);
                if (path != ta && path != tb) {
                    ++bad;
                }
                // The result is not looked at; the call makes the second service method run during
                // the moves too. With a number given, no file is made.
                paths->GetTempFileName(u"t", 7, buffer.data());
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // The folder starts at a and the first step goes to b, so each of the 200 calls is a real
        // move and not a repeat of the present parent.
        paths->SetTempFolder(utf8ToWstring(i % 2 == 0 ? b : a));
    }
    // The workers loop until this is set, so it must come before the joins, which would otherwise
    // wait for ever.
    stop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(bad.load(), 0);
    // Message boxes stay on this thread even when a worker found the folder gone mid-move.
    for (const auto& message : app.messages) {
        EXPECT_EQ(message.thread, std::this_thread::get_id());
    }
}

}  // namespace
