/*
 * Follows temporary files through CTempFileContainer: handed out or adopted, recorded in a
 * registry store, held, removed, and cleaned up after a killed run. The fixture keeps the registry
 * file and the temporary folder under one root that belongs to the test. Containers get an opener
 * that makes stores on demand, and records() reads the values back through a store of its own, so
 * the tests compare what was stored with the files on disk.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "SupportTestSupport.h"
#include "kelvad/support/TempFileContainer.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/win32/RegistryValueStore.h"

namespace {

using namespace support_test;
namespace fs = std::filesystem;

// Same text as FakeApp's registryKey, but no test here creates a FakeApp: the key reaches the
// store through the opener.
const std::u16string kKey = u"Software\\Quilmont\\Quilmont Tarnwell Suite 2017";

std::string u8(const std::u16string& text) {
    return wstringToUtf8(text);
}

// A registry file of the test's own, opened afresh by every store as the application would.
class TempFileTest : public ::testing::Test {
protected:
    vanto::P<vanto::win32::CRegistry> registry() const {
        return vanto::newObject<vanto::win32::CRegistry>(root() + "registry.sqlite",
                                                         root() + "none.sqlite");
    }
    CTempFileContainer::StoreOpener opener() const {
        // Captures the fixture, not the registry, so each call uses whatever m_registry holds at
        // that moment. The forked child relies on this when it swaps in its own connection. The
        // opener must not outlive the fixture.
        return [this] {
            const auto factory =
                vanto::newObject<vanto::win32::CRegistryValueStoreFactory>(m_registry);
            return factory->createValueStore(tempFileRecordsUri(kKey), vanto::kValueStoreReadWrite);
        };
    }
    // Passes the folder without a closing slash and does not create it; tests that write files
    // there create it first.
    vanto::P<CTempFileContainer> make() const {
        auto container = vanto::newObject<CTempFileContainer>(opener());
        container->SetTempFolder(utf8ToWstring(root() + "temp"));
        return container;
    }
    // The recorded values: name -> path.
    std::map<std::string, std::string> records() const {
        std::map<std::string, std::string> values;
        // Builds an opener and calls it at once, so the values come from a fresh store and not
        // from anything a container remembers.
        const auto store = opener()();
        const auto keys = store->getKeys();
        while (keys->hasMore()) {
            const vanto::String name = vanto::nextText(*keys);
            values[u8(name.toStdU16String())] = u8(store->getString(name, u"").toStdU16String());
        }
        return values;
    }
    std::string root() const { return m_root.path().string() + "/"; }

    // Must stay above m_registry, whose initializer calls root(). Destruction runs in reverse, so
    // the fixture lets go of the registry before the folder.
    TemporaryFolder m_root;
    vanto::P<vanto::win32::CRegistry> m_registry = registry();
};

TEST_F(TempFileTest, RecordsUriNamesTheApplicationsKey) {
    EXPECT_EQ(u8(tempFileRecordsUri(kKey)->getPath().toStdU16String()),
              "HKEY_CURRENT_USER/Software/Quilmont/Quilmont Tarnwell Suite 2017/tempFiles");
}

TEST_F(TempFileTest, NumberedNamesOwnersAndRecords) {
    fs::create_directories(root() + "temp");
    auto container = make();
    const std::string temp = root() + "temp/";
    EXPECT_EQ(u8(container->GetTempFile(u"transferfile")), temp + "0.kvttmp");
    // The same key gets the same path again, so a number is used up by a new key and not by each
    // call.
    EXPECT_EQ(u8(container->GetTempFile(u"transferfile")), temp + "0.kvttmp");
    EXPECT_EQ(u8(container->GetTempFile(u"wav")), temp + "1.kvttmp");
    EXPECT_TRUE(container->HasTempFile(u"wav"));
    EXPECT_EQ(container->FindTempFile(u"nobody"), u"");
    EXPECT_FALSE(container->HasTempFile(u"nobody"));

    // An adopted file under its path; a second adoption is refused and records nothing.
    writeFile(temp + "adopted.png", "x");
    EXPECT_TRUE(container->AddFile(utf8ToWstring(temp + "adopted.png")));
    EXPECT_FALSE(container->AddFile(utf8ToWstring(temp + "adopted.png")));

    const auto values = records();
    // Two handed-out paths and the adopted file. No file has been written at the two numbered
    // paths yet, so the record comes with the path and does not wait for the file.
    ASSERT_EQ(values.size(), 3u);
    std::set<std::string> paths;
    for (const auto& [name, path] : values) {
        // The digits are not predictable here, so only the shape of the name is checked, and the
        // paths go into a set to make their order irrelevant.
        EXPECT_TRUE(std::regex_match(name, std::regex("TWX_TEMP_[0-9A-F]{8}"))) << name;
        paths.insert(path);
    }
    EXPECT_EQ(paths,
              (std::set<std::string>{temp + "0.kvttmp", temp + "1.kvttmp", temp + "adopted.png"}));

    // Removing deletes the file; the key then gets a new number.
    writeFile(temp + "1.kvttmp", "x");
    // This second owner is what keeps 0.kvttmp on disk after its key is removed below; the file
    // goes when held is cleared.
    auto held = container->GetHandler(u"transferfile");
    writeFile(temp + "0.kvttmp", "x");
    container->RemoveTempFile(u"wav");
    container->RemoveTempFile(u"transferfile");
    // An unknown key must be accepted quietly.
    container->RemoveTempFile(u"unknown");
    EXPECT_FALSE(fs::exists(temp + "1.kvttmp"));
    EXPECT_TRUE(fs::exists(temp + "0.kvttmp"));  // still held
    held = nullptr;
    EXPECT_FALSE(fs::exists(temp + "0.kvttmp"));
    // Numbers are not reused: "wav" had 1 before its removal and now gets 2, although 0 and 1 are
    // free.
    EXPECT_EQ(u8(container->GetTempFile(u"wav")), temp + "2.kvttmp");

    // The folder with or without its slash; releasing the container deletes the files.
    container->SetTempFolder(utf8ToWstring(temp));
    EXPECT_EQ(u8(container->GetTempFile(u"x")), temp + "3.kvttmp");
    // Drops the only reference, so the container is destroyed here. Adoption hands over ownership:
    // adopted.png goes too, although the test created it.
    container = nullptr;
    EXPECT_FALSE(fs::exists(temp + "adopted.png"));
}

TEST_F(TempFileTest, FilesHeldByThisRunSurviveCleanUp) {
    fs::create_directories(root() + "temp");
    auto container = make();
    const std::string path = u8(container->GetTempFile(u"transferfile"));
    writeFile(path, "in use");
    // The temporary folder moves: the application cleans up before taking the new folder.
    container->CleanUpLeftovers();
    container->SetTempFolder(utf8ToWstring(root() + "temp2/"));
    // The clean-up must tell this run's files from leftovers and spare both the file and its
    // record.
    EXPECT_EQ(readFile(path), "in use");
    EXPECT_EQ(records().size(), 1u);
    // A new folder does not restart the count: "transferfile" took 0, so this key gets 1.
    EXPECT_EQ(u8(container->GetTempFile(u"next")), root() + "temp2/1.kvttmp");
}

TEST_F(TempFileTest, NextStartRemovesAKilledRunsLeftovers) {
    fs::create_directories(root() + "temp");
    {
        const auto store = opener()();
        store->setString(u"TWX_TEMP_0000000A", u"");  // empty: removed
        store->setString(u"OtherValue", vanto::String::fromUTF8Bytes(root() + "keep"));  // not ours
        // Looks like a record, but its file does not exist; the value must still be removed.
        store->setString(u"TWX_TEMP_0000000B",
                         vanto::String::fromUTF8Bytes(root() + "gone-already"));
    }
    writeFile(root() + "keep", "x");

    // Tells the parent when the child has written its files; a kill before that would leave fewer
    // leftovers than the test expects.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another run of the program: its own registry connection, files handed out and made.
        ::close(ready[0]);
        {
            // Must come before make(), because the container's opener reads m_registry when it is
            // called.
            m_registry = registry();
            auto container = make();
            for (const char16_t* key : {u"a", u"b", u"c"}) {
                // The stream is a temporary, closed at the end of the statement, so the data is in
                // the file before the parent is told.
                std::ofstream(u8(container->GetTempFile(key))) << "data";
            }
            // After this byte the child pauses with its container alive. SIGKILL then ends it
            // without running destructors, which leaves files and records behind.
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            ::pause();
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    char done = 0;
    // Blocks until the byte arrives. As the parent has closed its own write end, a child that dies
    // early makes read return 0, and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const char* name : {"0.kvttmp", "1.kvttmp", "2.kvttmp"}) {
        ASSERT_TRUE(fs::exists(root() + "temp/" + name)) << name;
    }
    // Three values set at the start and three from the child.
    EXPECT_EQ(records().size(), 6u);

    auto container = make();
    container->CleanUpLeftovers();
    EXPECT_TRUE(fs::is_empty(root() + "temp"));
    // The empty record, the one without a file and the child's three are gone; the value without
    // the prefix stays, and so does the file it names.
    EXPECT_EQ(records(), (std::map<std::string, std::string>{{"OtherValue", root() + "keep"}}));
    EXPECT_TRUE(fs::exists(root() + "keep"));
}

TEST_F(TempFileTest, RecordedLinkIsRemovedAsALink) {
    fs::create_directories(root() + "target");
    writeFile(root() + "target/file", "keep");
    fs::create_symlink(root() + "target/file", root() + "link");
    EXPECT_TRUE(deleteRecordedFile(utf8ToWstring(root() + "link")));
    // symlink_status looks at the link itself, whereas a plain exists would follow it to the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root() + "link")));
    EXPECT_EQ(readFile(root() + "target/file"), "keep");
    // A file that is already absent counts as deleted.
    EXPECT_TRUE(deleteRecordedFile(utf8ToWstring(root() + "never-was")));
}

TEST_F(TempFileTest, UnopenableStoreStillHandsOutPaths) {
    // The opener returns a null store, so the container has to number its paths without recording
    // them.
    CTempFileContainer container([] { return vanto::P<vanto::IValueStore>(); });
    container.SetTempFolder(u"/t");
    EXPECT_EQ(container.GetTempFile(u"k"), u"/t/0.kvttmp");
    container.CleanUpLeftovers();
}

// Conversion workers keep their files here while the GUI thread does too: keys handed out from
// several threads at once each get a path of their own, and every file is recorded.
TEST_F(TempFileTest, KeysFromSeveralThreadsEachGetTheirOwnRecordedFile) {
    const auto container = make();
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 25;
    // Sized before the threads start; each thread appends only to its own element, so the lists
    // need no lock.
    std::vector<std::vector<std::u16string>> paths(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it. The rest is taken by reference, which
        // holds because the threads are joined before those variables go away.
        threads.emplace_back([&, t] {
            for (int k = 0; k < kKeysEach; ++k) {
                const std::u16string key =
                    utf8ToWstring(std::to_string(t) + "/" + std::to_string(k));
                paths[t].push_back(container->GetTempFile(key));
                EXPECT_TRUE(container->HasTempFile(key));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::u16string> distinct;
    for (const auto& own : paths) {
        distinct.insert(own.begin(), own.end());
    }
    // 4 threads with 25 keys each make 100 paths; a path handed out twice would make the set
    // smaller.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kKeysEach));
    EXPECT_EQ(records().size(), static_cast<std::size_t>(kThreads * kKeysEach));
}

}  // namespace
