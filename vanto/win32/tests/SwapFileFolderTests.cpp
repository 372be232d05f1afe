/*
 * Checks swap files and the cache folder on the real file system, so that names, modes and locks
 * are those the kernel reports. Each test works in a folder of its own and compares the whole set
 * of names in it, which catches left-over files as well as missing ones. A swap folder is tied to
 * its files by an eight-digit tag in their names, and the lock on its lock file tells a running
 * owner from one that is gone. The cache folder tests steer the code under test through
 * environment variables, which are put back afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "vanto/core/Pathes.h"
#include "vanto/win32/CacheFolder.h"
#include "vanto/win32/SwapFileFolder.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

// A folder of its own for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the chosen letters over the six X characters in place, so it needs a
        // writable string, and the same string is the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "swapfolder-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~TempFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the process.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // The names of the entries, sorted.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_path)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }

private:
    std::string m_path;
};

// Leaves a file of one byte. The stream is a temporary, so the file is closed when the statement
// ends and is complete for the next check.
void touch(const std::string& path) {
    std::ofstream(path) << "x";
}

std::string nameOf(const IURI& uri) {
    return fs::path(globalObject<IPathes>()->uriToPath(uri, false).toStdString())
        .filename()
        .string();
}

// Holds the lock of a lock file as a running owner does.
class HeldLock {
public:
    explicit HeldLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        // flock locks belong to the open file, not to the process, so this lock also conflicts
        // with another open of the same file in this process. That lets one test play both the
        // running owner and the one that looks for it. LOCK_NB makes a lock held elsewhere an
        // error instead of a hang.
        if (m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            throw std::runtime_error("cannot lock " + path);
        }
    }
    ~HeldLock() { ::close(m_fd); }

private:
    int m_fd;
};

TEST(SwapFileFolder, MakesNewPrivateFilesAndRemovesThemWhenItIsDestroyed) {
    const TempFolder folder;
    P<CSwapFileFolder> swap = newObject<CSwapFileFolder>(folder.path());
    const std::string lock = "zubswap_" + swap->getTag() + ".lock";
    EXPECT_TRUE(std::regex_match(swap->getTag(), std::regex("[0-9A-F]{8}")));

    const P<IURI> first = swap->createSwapFile();
    const P<IURI> second = swap->createSwapFile();
    const std::regex swapName("zubswap_" + swap->getTag() + "_[0-9A-F]{8}\\.swp");
    for (const P<IURI>& uri : {first, second}) {
        const std::string name = nameOf(*uri);
        EXPECT_TRUE(std::regex_match(name, swapName)) << name;
        struct stat info {};
        // lstat does not follow links, so a symbolic link to a regular file would fail the check
        // below.
        ASSERT_EQ(::lstat((folder / name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        EXPECT_TRUE(swap->fileExists(*uri));
    }
    EXPECT_NE(nameOf(*first), nameOf(*second));
    EXPECT_EQ(folder.names(), (std::set<std::string>{lock, nameOf(*first), nameOf(*second)}));

    swap->deleteFile(*first);
    EXPECT_FALSE(swap->fileExists(*first));
    swap->deleteFile(*first);  // already gone

    // Drops the only reference while the folder still stands, so the destructor's work can be
    // seen: the second file and the lock file must go too.
    swap = nullptr;
    EXPECT_TRUE(folder.names().empty());
}

TEST(SwapFileFolder, DeletesOnlyTheFilesItMade) {
    const TempFolder folder;
    const P<CSwapFileFolder> swap = newObject<CSwapFileFolder>(folder.path());
    // This name has the right tag and the right form, so a deletion that went by names would
    // remove it. The swap folder has to know which files it created.
    const std::string foreign = "zubswap_" + swap->getTag() + "_0000ABCD.swp";
    touch(folder / "notes.txt");
    touch(folder / foreign);
    swap->deleteFile(
        *globalObject<IPathes>()->pathToUri(String::fromUTF8Bytes(folder / "notes.txt")));
    swap->deleteFile(*globalObject<IPathes>()->pathToUri(String::fromUTF8Bytes(folder / foreign)));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder / foreign));
}

TEST(SwapFileFolder, RemovesTheStaleFilesOfOwnersThatAreGoneAndKeepsThoseOfRunningOnes) {
    const TempFolder folder;
    // An owner whose lock file nobody holds, one without a lock file, one that runs.
    touch(folder / "zubswap_0000000A.lock");
    touch(folder / "zubswap_0000000A_00000001.swp");
    touch(folder / "zubswap_0000000A_00000002.swp");
    touch(folder / "zubswap_0000000B_00000001.swp");
    // Declared after the folder, so the lock is held while both swap folders below are made and is
    // released before the folder is removed.
    const HeldLock running(folder / "zubswap_0000000C.lock");
    touch(folder / "zubswap_0000000C_00000001.swp");
    // Names of other forms.
    const std::set<std::string> others = {
        "notes.txt",
        "zubswap_12345678.swp",
        "zubswap_0000000D_0001.swp",
        "zubswap_0000000a_00000001.swp",
        "zubswap_0000000D_00000001.swp.bak",
        "zubswap_0000000D.lock.old",
    };
    // Each name misses the form by one detail: 12345678 has no second group of digits, 0001 is too
    // short, 0000000a is lower case, and .bak and .old follow a name that would otherwise fit.
    for (const std::string& name : others) {
        touch(folder / name);
    }
    // Another swap folder on the same folder, alive, with a file of its own.
    const P<CSwapFileFolder> neighbour = newObject<CSwapFileFolder>(folder.path());
    const P<IURI> neighbourFile = neighbour->createSwapFile();

    const P<CSwapFileFolder> swap = newObject<CSwapFileFolder>(folder.path());

    // Nothing has called removeStaleFiles yet, so the files of 0000000A and 0000000B must have
    // gone while the swap folders were being made. What stays is the six other names, two of the
    // held owner, two of the neighbour and the new lock file.
    std::set<std::string> expected = others;
    expected.insert({"zubswap_0000000C.lock", "zubswap_0000000C_00000001.swp",
                     "zubswap_" + neighbour->getTag() + ".lock", nameOf(*neighbourFile),
                     "zubswap_" + swap->getTag() + ".lock"});
    EXPECT_EQ(folder.names(), expected);

    // A file of the folder's own tag that it did not make is stale too; its own are not.
    const P<IURI> own = swap->createSwapFile();
    const std::string strayName = "zubswap_" + swap->getTag() + "_0000FFFF.swp";
    touch(folder / strayName);
    // The count covers the stray file alone: the files of the held owner and of the neighbour are
    // still in the folder but are not stale.
    EXPECT_EQ(swap->removeStaleFiles(), 1);
    EXPECT_TRUE(swap->fileExists(*own));
    EXPECT_FALSE(fs::exists(folder / strayName));
}

// The folder of the exit test: named after the test process, which the process that runs the
// test's statement finds as its parent.
std::string exitTestFolder(pid_t testProcess) {
    return (fs::temp_directory_path() / ("swapexit-" + std::to_string(testProcess))).string();
}

TEST(SwapFileFolder, TheFilesOfAFolderStillAliveAreRemovedAtTheExitOfTheProcess) {
    const std::string folder = exitTestFolder(::getpid());
    // Process ids are used again, so a folder left by an earlier run could bear this name and
    // upset the count of entries.
    fs::remove_all(folder);
    fs::create_directory(folder);
    // This style starts the test program anew for the statement instead of just forking, so the
    // lines above run a second time there under another process id.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The test ran again up to here in this process and made a folder of its own.
            fs::remove_all(exitTestFolder(::getpid()));
            const std::string shared = exitTestFolder(::getppid());
            // Never released: only the exit of the process removes its files.
            CSwapFileFolder* const leaked = new CSwapFileFolder(shared);
            leaked->createSwapFile();
            leaked->createSwapFile();
            const auto count =
                std::distance(fs::directory_iterator(shared), fs::directory_iterator());
            std::exit(count == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Exit code 0 vouches for three entries just before the exit, the lock file and two swap
    // files, so an empty folder here means that they were removed and not that they were never
    // made.
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
public:
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    void set(const std::string& name, const char* value) {
        // Saves the value on the first call for a name only. A second set of the same name would
        // otherwise save the test's own value and restore that.
        if (!m_saved.contains(name)) {
            const char* old = ::getenv(name.c_str());
            // The old value is copied because a later setenv may invalidate the pointer from
            // getenv. An empty optional records that the variable was unset, which differs from
            // being empty.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(CacheFolder, IsTheTarnwellFolderOfTheUsersCacheFolderAndPrivate) {
    const TempFolder home;
    const std::string cache = home / "xdg/cache";
    const struct {
        const char* xdgCacheHome;  // null: unset
        std::string expected;
    } cases[] = {
        {cache.c_str(), cache + "/tarnwell"},
        {"relative/cache", home / ".cache/tarnwell"},
        {"", home / ".cache/tarnwell"},
        {nullptr, home / ".cache/tarnwell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgCacheHome ? c.xdgCacheHome : "(unset)");
        // Lives for one pass of the loop, so each case starts from the process's own environment.
        ScopedEnvironment environment;
        environment.set("HOME", home.path().c_str());
        environment.set("XDG_CACHE_HOME", c.xdgCacheHome);
        EXPECT_EQ(cacheDirectory(), c.expected);
        struct stat info {};
        ASSERT_EQ(::lstat(c.expected.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    // An open folder is made private; a file in the folder's place is refused.
    ::chmod(cache.c_str(), 0755);
    ::chmod((cache + "/tarnwell").c_str(), 0755);
    ScopedEnvironment environment;
    environment.set("XDG_CACHE_HOME", cache.c_str());
    // Called for its effect on the existing folder, whose mode must go from 0755 to 0700.
    cacheDirectory();
    struct stat info {};
    ASSERT_EQ(::lstat((cache + "/tarnwell").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string blocked = home / "blocked";
    fs::create_directories(blocked);
    touch(blocked + "/tarnwell");
    environment.set("XDG_CACHE_HOME", blocked.c_str());
    EXPECT_THROW(cacheDirectory(), std::runtime_error);
}

}  // namespace
}  // namespace vanto::win32
