/*
 * Checks volumes, mount points and volume events against the running Linux system. Expected values
 * come from the output of findmnt and df, and two tests mount a small tmpfs to cause real events.
 * Where a tool or the right to mount is lacking, the test concerned skips itself or passes over
 * that path. The mounting tests keep a strict order: register the listener, mount, wait with
 * pumpUntil(), collect values, unmount, clean up, and only then compare, so that a failed
 * expectation leaves no mount behind.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/FileSystemVolume.h"
#include "vanto/win32/MessageQueue.h"
#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/VolumeMonitor.h"
#include "vanto/win32/tests/MessagePumpSupport.h"

namespace vanto::win32 {
namespace {

using testing::pumpUntil;

using namespace std::chrono_literals;

// The standard output of a command; empty when it cannot run.
std::string outputOf(const std::string& command) {
    // popen() hands the command to the shell, so the callers can use pipes and redirections. A
    // line longer than the buffer arrives in parts and is joined again.
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A program that is not installed does not end up here: the shell starts and prints nothing to
    // standard output. Callers therefore look at the number of words they got.
    if (!pipe) {
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    ::pclose(pipe);
    return output;
}

// Splits at white space. This suits the raw output of findmnt, which escapes blanks inside a mount
// point and so keeps it one word.
std::vector<std::string> wordsOf(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Uses up the enumerator. An item that is no URI becomes "?", so the comparison fails with a
// visible entry instead of a null access.
std::vector<std::string> urisOf(IConstEnum& uris) {
    std::vector<std::string> texts;
    while (uris.hasMore()) {
        const auto* uri = dynamic_cast<const IURI*>(uris.nextConst().get());
        texts.push_back(uri ? uri->toString().toStdString() : "?");
    }
    return texts;
}

TEST(LocalVolume, TheRootVolumeAgreesWithFindmntAndDf) {
    // Gives two words, the mount point and the file system type, without a header line.
    const std::vector<std::string> findmnt =
        wordsOf(outputOf("findmnt -n -r -o TARGET,FSTYPE --target / 2>/dev/null"));
    // Sizes come in bytes because of -B1, and tail drops the header. The words are the mount
    // point, the available space and the size, in this order.
    const std::vector<std::string> df =
        wordsOf(outputOf("df -B1 --output=target,avail,size / 2>/dev/null | tail -n 1"));
    if (findmnt.size() < 2 || df.size() < 3) {
        GTEST_SKIP() << "findmnt or df is not available";
    }
    ASSERT_EQ(findmnt[0], "/");

    const P<CFileSystemVolume> root = newObject<CFileSystemVolume>(String("osfs:/"));
    EXPECT_EQ(root->getId().toStdString(), "osfs:" + findmnt[0]);
    const P<IConstEnum> uris = root->getRootUris();
    EXPECT_EQ(urisOf(*uris), std::vector<std::string>{"file:///"});

    // The free space moves while other programs write: the two readings lie close together.
    const std::int64_t dfAvailable = std::stoll(df[1]);
    // 256 MiB, that is 268435456 bytes.
    const std::int64_t tolerance = 256LL << 20;
    EXPECT_NEAR(static_cast<double>(root->getAvailableSpace()), static_cast<double>(dfAvailable),
                static_cast<double>(tolerance));
    // Free space may include blocks that the file system reserves for the superuser. Available
    // space leaves them out, so it can be smaller but not larger.
    EXPECT_GE(root->getFreeSpace(), root->getAvailableSpace());
    EXPECT_LE(root->getFreeSpace(), std::stoll(df[2]));
}

TEST(LocalVolume, TheVolumeManagerTellsTheSizeAndSpaceDfShows) {
    // Here the size comes first and the available space second, the other way round than in the
    // test above.
    const std::vector<std::string> df =
        wordsOf(outputOf("df -B1 --output=size,avail / 2>/dev/null | tail -n 1"));
    if (df.size() < 2) {
        GTEST_SKIP() << "df is not available";
    }
    CVolumeManager volumes;
    std::int64_t available = 0;
    std::int64_t size = 0;
    // A null pointer leaves out the value that is not wanted.
    volumes.getDiskFreeSpace(String("/"), &available, nullptr, &size);
    // The size does not move while other programs write, so it is compared exactly. The available
    // space needs the tolerance.
    EXPECT_EQ(size, std::stoll(df[0]));
    EXPECT_NEAR(static_cast<double>(available), static_cast<double>(std::stoll(df[1])),
                static_cast<double>(256LL << 20));
    EXPECT_THROW(volumes.getDiskFreeSpace(String("/no/such/folder/here"), nullptr, nullptr, &size),
                 CException);
}

TEST(LocalVolume, TheVolumeOfAPathIsTheMountFindmntNames) {
    // Which of these paths are mount points differs between machines, so the expected value is
    // asked for at run time. Paths that findmnt tells nothing about are passed over.
    for (const char* path : {"/usr/bin", "/tmp", "/proc/self", "/etc/hostname"}) {
        const std::vector<std::string> findmnt = wordsOf(
            outputOf(std::string("findmnt -n -r -o TARGET --target ") + path + " 2>/dev/null"));
        if (findmnt.empty()) {
            continue;
        }
        // findmnt prints escapes such as \x20 for spaces: compare only plain mount points.
        if (findmnt[0].find('\\') != std::string::npos) {
            continue;
        }
        // Volume paths end in a separator: "/proc" is expected as "/proc/", but "/" must not
        // become "//".
        const std::string expected = findmnt[0] == "/" ? "/" : findmnt[0] + "/";
        EXPECT_EQ(newObject<CVolumeManager>()->getVolumePathName(String(path)).toStdString(),
                  expected)
            << path;
    }
}

TEST(LocalVolume, IdsAndRootsFromTexts) {
    // The prefix decides how the text is read. With "osfs:" it is an id and its root is completed
    // to "/mnt/a/", and without it the root stays exactly as given. Neither folder has to exist
    // for this.
    EXPECT_EQ(newObject<CFileSystemVolume>(String("osfs:/mnt/a"))->getRootPath().toStdString(),
              "/mnt/a/")
        << "an id's root gets its trailing separator";
    EXPECT_EQ(newObject<CFileSystemVolume>(String("osfs:/mnt/a"))->getId().toStdString(),
              "osfs:/mnt/a/");
    EXPECT_EQ(newObject<CFileSystemVolume>(String("/mnt/b"))->getRootPath().toStdString(), "/mnt/b")
        << "a root is taken as it stands";
    // An id taken from a volume has to lead back to a volume with the same id.
    const P<CFileSystemVolume> root = newObject<CFileSystemVolume>(String("osfs:/"));
    EXPECT_EQ(newObject<CFileSystemVolume>(root->getId())->getId().toStdString(),
              root->getId().toStdString());
}

TEST(LocalVolume, UrisWithoutALocalDriveAnswerNoInsteadOfFailing) {
    // The volume is that of "/", but the questions below are answered for the URI passed in, not
    // for the volume itself.
    const P<CFileSystemVolume> volume = newObject<CFileSystemVolume>(String("osfs:/"));
    const CURI share(String("file://server/share/file.txt"));
    // The host part "server" is what makes this URI remote.
    EXPECT_TRUE(volume->isRemote(share));
    EXPECT_EQ(volume->getDriveType(share), kDriveUnknown);
    EXPECT_FALSE(volume->isRemovable(share));
    // Null says that there is no local drive to ask. The local path at the end has to give a text
    // that is not null.
    EXPECT_TRUE(volume->getPhysicalSerialNumber(share).isNull());
    const CURI web(String("http://example.org/index.html"));
    EXPECT_TRUE(volume->isRemote(web)) << "any URI with a host lies elsewhere";
    EXPECT_FALSE(volume->isCdRom(web));
    EXPECT_EQ(volume->getDriveType(web), kDriveUnknown);
    const CURI local(String("file:///usr/bin/"));
    // The exact type depends on the machine, so the test only requires that one was found.
    EXPECT_NE(volume->getDriveType(local), kDriveUnknown);
    EXPECT_FALSE(volume->isCdRom(local));
    EXPECT_FALSE(volume->getPhysicalSerialNumber(local).isNull());
}

TEST(LocalVolume, StoragePropertiesOfARelativePathRaiseTheInvalidDriveError) {
    try {
        // The leading blank is there on purpose: the message below quotes the path without it.
        newObject<CVolumeManager>()->getStorageProperties(String(" relative/x"));
        // Reached only when the call did not throw.
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Error getting the storage properties for drive letter 'relative/x' "
                  "(Invalid drive letter).");
    }
}

TEST(LocalVolume, TheLabelOfAFolderThatIsNoVolumeRootIsAnError) {
    const P<CVolumeManager> manager = newObject<CVolumeManager>();
    // A missing folder has its own error type. The existing folder below, which is no mount point,
    // raises a CError.
    EXPECT_THROW(manager->getVolumeLabel(String("/no/such/folder/")), CFileNotFoundError);
    char pattern[] = "/tmp/vanto-volume-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    EXPECT_THROW(manager->getVolumeLabel(String(pattern)), CError);
    ::rmdir(pattern);
    // The label of the root may well be empty, so only the absence of an error is checked.
    EXPECT_NO_THROW(manager->getVolumeLabel(String("/")));
}

// Records what the monitor tells, with the thread it was told on.
class CRecordingListener : public CObject, public IVolumeChangeListener {
public:
    struct Event {
        std::string root;
        bool added;
        std::thread::id thread;
    };
    // Notes the calling thread with each event, so the test can check afterwards where the calls
    // came from.
    void onVolumeChanged(const String& rootPath, bool added) override {
        events.push_back({rootPath.toStdString(), added, std::this_thread::get_id()});
    }
    // Looks through the whole list instead of the last entry, because other mounts on the machine
    // may raise events in between.
    bool has(const std::string& root, bool added) const {
        for (const Event& event : events) {
            if (event.root == root && event.added == added) {
                return true;
            }
        }
        return false;
    }
    // Has no lock. It relies on the calls arriving on the thread that also reads the list, which
    // the test confirms at its end.
    std::vector<Event> events;
};

TEST(LocalVolume, AMountedTmpfsRaisesTheVolumeEventsOnTheLoopThread) {
    char pattern[] = "/tmp/vanto-tmpfs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // Volume roots are reported with a trailing separator, so the comparison needs this form,
    // while mount() and rmdir() get the plain folder.
    const std::string root = folder + "/";

    const P<CVolumeMonitor> monitor = newObject<CVolumeMonitor>();
    const P<CRecordingListener> listener = newObject<CRecordingListener>();
    // Has to come before the mount, so that the change happens while someone is listening.
    monitor->addListener(listener.get());
    if (!monitor->isWatching()) {
        ::rmdir(pattern);
        GTEST_SKIP() << "the mount table cannot be watched here";
    }
    if (::mount("vanto-test", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
        // Saved at once, because rmdir() may overwrite errno before the message is built.
        const int error = errno;
        ::rmdir(pattern);
        GTEST_SKIP() << "mount is not permitted here: " << std::strerror(error);
    }
    // Kept in a variable and checked later. An ASSERT here would leave the test with the tmpfs
    // still mounted.
    const bool added = pumpUntil([&] { return listener->has(root, true); });
    // The volume while it is there.
    const P<CFileSystemVolume> volume = newObject<CFileSystemVolume>(String(root.c_str()));
    // The file does not exist. The volume has to be found from the path alone.
    const CURI inside(String(("file://" + root + "file.txt").c_str()));
    const std::uint32_t driveType = volume->getDriveType(inside);
    const std::int64_t freeSpace = volume->getFreeSpace();
    const P<IConstEnum> uris = volume->getRootUris();
    const std::vector<std::string> rootUris = urisOf(*uris);
    const String label = volume->getName();
    const String location = volume->getDeviceLocation();
    const bool removable = volume->isRemovable(inside);

    // MNT_DETACH takes the mount out of the tree even if something still has it open, so the
    // removal does not fail as busy.
    const bool unmounted = ::umount2(folder.c_str(), MNT_DETACH) == 0;
    // If unmounting failed no event can come, and the && saves waiting for it.
    const bool removed = unmounted && pumpUntil([&] { return listener->has(root, false); });
    monitor->removeListener(listener.get());
    ::rmdir(pattern);

    EXPECT_TRUE(added) << "no added event for " << root;
    EXPECT_TRUE(unmounted);
    EXPECT_TRUE(removed) << "no removed event for " << root;
    // Events of other volumes are checked too: whatever the monitor told must have come on this
    // thread.
    for (const auto& event : listener->events) {
        EXPECT_EQ(event.thread, std::this_thread::get_id()) << event.root;
    }
    EXPECT_EQ(driveType, kDriveRamDisk);
    EXPECT_GT(freeSpace, 0);
    // The mount option size=1m limits the volume to 1048576 bytes, which proves that the space was
    // read from the tmpfs and not from the disk below /tmp.
    EXPECT_LE(freeSpace, 1 << 20);
    EXPECT_EQ(rootUris, std::vector<std::string>{"file://" + root});
    EXPECT_EQ(label.toStdString(), "");
    EXPECT_EQ(location.toStdString(), "") << "a volume in memory hangs on no bus";
    EXPECT_FALSE(removable);
}

// Logs the file system's volume news as "+uri" and "-uri".
class CVolumeNews : public CObject, public IFileSystemVolumeListener {
public:
    void onVolumeAdded(IFileSystem* fileSystem, const IURI& uri) override {
        log.push_back("+" + uri.toString().toStdString());
        threads.push_back(std::this_thread::get_id());
    }
    void onVolumeRemoved(IFileSystem* fileSystem, const IURI& uri) override {
        log.push_back("-" + uri.toString().toStdString());
        threads.push_back(std::this_thread::get_id());
    }
    bool has(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
    std::vector<std::string> log;
    // Grows in step with `log`, so the same index belongs to the same call.
    std::vector<std::thread::id> threads;
};

TEST(LocalVolume, TheFileSystemTellsItsListenersOfAMountedTmpfs) {
    char pattern[] = "/tmp/vanto-tmpfs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string uri = "file://" + folder + "/";

    const P<CFileSystem> fileSystem = newObject<CFileSystem>();
    const P<CVolumeNews> news = newObject<CVolumeNews>();
    fileSystem->addVolumeListener(news.get());
    if (::mount("vanto-test", folder.c_str(), "tmpfs", 0, "size=1m") != 0) {
        const int error = errno;
        // Leaving early needs the same clean-up as the normal end: the listener is taken out and
        // the folder removed.
        fileSystem->removeVolumeListener(news.get());
        ::rmdir(pattern);
        GTEST_SKIP() << "mount is not permitted here: " << std::strerror(error);
    }
    // The event has to arrive before the volume is asked for below.
    const bool added = pumpUntil([&] { return news->has("+" + uri); });

    // While it is mounted the file system hands out its volume.
    const CURI inside(String((uri + "sub/file.txt").c_str()));
    const P<IFileSystemVolume> volume = fileSystem->getVolume(inside);
    const std::string id = volume->getId().toStdString();
    const P<IConstEnum> idEnum = fileSystem->getVolumeIds(String("file"));
    std::vector<std::string> ids;
    while (idEnum->hasMore()) {
        // Holds the item while the raw pointer from the cast below is in use.
        const PC<IBase> item = idEnum->nextConst();
        const auto* text = dynamic_cast<const IString*>(item.get());
        // The String is built from a non-const IString pointer, hence the const_cast. An item that
        // is no string becomes "?".
        ids.push_back(text ? String(const_cast<IString*>(text)).toStdString() : "?");
    }
    // Neither "sub" nor the file in it exists, so the space has to come from the volume that would
    // contain them.
    const std::int64_t available = fileSystem->getAvailableSpaceInFolder(inside);

    ::umount2(folder.c_str(), MNT_DETACH);
    const bool removed = pumpUntil([&] { return news->has("-" + uri); });
    fileSystem->removeVolumeListener(news.get());
    ::rmdir(pattern);

    EXPECT_TRUE(added);
    EXPECT_TRUE(removed);
    for (const std::thread::id thread : news->threads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    EXPECT_EQ(id, "osfs:" + folder + "/");
    // Only membership is checked, because the other volumes in the list depend on the machine.
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "osfs:/"), ids.end());
    EXPECT_GT(available, 0);
    EXPECT_LE(available, 1 << 20);
    // The volume is unmounted and its folder removed by now. The lookup still succeeds, so it
    // works from the text of the id and does not ask for a mounted volume.
    EXPECT_EQ(fileSystem->getVolumeById(String(id.c_str()))->getId().toStdString(), id);
}

TEST(LocalVolume, TheFileSystemRefusesVolumesOfOtherUris) {
    const P<CFileSystem> fileSystem = newObject<CFileSystem>();
    // The file system throws here, whereas a CFileSystemVolume asked about a web URI in the test
    // above simply answers.
    EXPECT_THROW(fileSystem->getVolume(CURI(String("http://example.org/"))),
                 CURITypeNotSupportedError);
    // Where /usr/bin is mounted varies, so the expected id is built from the answer of the volume
    // manager.
    EXPECT_EQ(
        fileSystem->getVolume(CURI(String("file:///usr/bin/")))->getId().toStdString(),
        "osfs:" +
            newObject<CVolumeManager>()->getVolumePathName(String("/usr/bin/")).toStdString());
}

}  // namespace
}  // namespace vanto::win32
