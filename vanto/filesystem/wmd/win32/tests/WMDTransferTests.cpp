#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDStreams.h"
#include "vanto/filesystem/wmd/win32/WMDTransferBuffer.h"
#include "vanto/filesystem/wmd/win32/tests/WMDFixture.h"
#include "vanto/imaging/win32/Imaging.h"

namespace vanto::filesystem::wmd::win32 {
namespace {

using testing::kPlayerId;
using Strings = std::vector<std::string>;

// Answers true until the copy has come this far.
class StopAt : public CObject, public ICopyFileProgessListener {
public:
    explicit StopAt(std::int64_t limit) : m_limit(limit) {}
    bool onProgress(std::int64_t position, std::int64_t total) override {
        calls.emplace_back(position, total);
        return position < m_limit;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;

private:
    std::int64_t m_limit;
};

std::string readAll(IInStream& in) {
    std::string out;
    char block[5000];
    for (std::int32_t got; (got = in.read(block, sizeof block)) > 0;) {
        out.append(block, static_cast<std::size_t>(got));
    }
    return out;
}

class WMDTransferTest : public testing::WMDTest {
protected:
    P<CWMDevice> player() { return fileSystem->findDevice(String::fromUTF8Bytes(kPlayerId)); }
    std::string onDevice(const std::string& path) {
        const P<IInStream> in = newObject<CWMDFileInStream>(*fileSystem, *onPlayer(path));
        return readAll(*in);
    }
    // The entries of the player's manifest that name the file (or a temporary upload of it).
    std::size_t entriesNaming(const std::string& name) const {
        std::istringstream lines(manifest("player"));
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);) {
            count += line.find(name) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(WMDTransferTest, UploadAndDownloadAreByteIdentical) {
    const std::string song = pattern(300001, 3);
    const P<IURI> source = local("Song.mp3", &song);
    fileSystem->copyFile(*source, *onPlayer("/Card/Song.mp3"), false, nullptr);
    EXPECT_EQ(set->takeWriteLog().back(), "commit");
    EXPECT_NE(manifest("player").find("\tcode:12297\t300001"), std::string::npos);
    const P<IFileObject> object = fileSystem->createFileObject(*onPlayer("/Card/Song.mp3"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->getSize(), 300001);
    // The source's modification time went with it, to the second.
    const P<IFileObject> sourceObject = getFileSystemManager()->createFileObject(*source);
    EXPECT_EQ(object->getModifiedTimeMicros() / 1000000,
              sourceObject->getModifiedTimeMicros() / 1000000);

    // Off the device into a local file, and through a stream.
    ASSERT_TRUE(player()->downloadFile(String("/Card/Song.mp3"), *local("back.mp3"), nullptr));
    EXPECT_TRUE(sameFiles("Song.mp3", "back.mp3"));
    EXPECT_EQ(onDevice("/Card/Song.mp3"), song);
    const P<IInStream> byManager =
        getStreamManager()->createInStream(*onPlayer("/Card/Song.mp3"), 0);
    EXPECT_EQ(readAll(*byManager), song);

    // A file copied within the device, and one written through a stream of unknown size.
    fileSystem->copyFile(*onPlayer("/Card/Song.mp3"), *onPlayer("/Internal storage/Empty/Copy.mp3"),
                         false, nullptr);
    EXPECT_EQ(onDevice("/Internal storage/Empty/Copy.mp3"), song);
    {
        const P<CWMDFileOutStream> out =
            newObject<CWMDFileOutStream>(*fileSystem, *onPlayer("/Card/Parts.bin"), false);
        for (std::size_t at = 0; at < song.size(); at += 70000) {
            const std::string part = song.substr(at, 70000);
            out->write(part.data(), static_cast<std::int32_t>(part.size()));
        }
        EXPECT_EQ(out->getSize(), 300001);
        out->close();
    }
    EXPECT_EQ(onDevice("/Card/Parts.bin"), song);
}

TEST_F(WMDTransferTest, CopiesOffTheDeviceReplaceALocalFileOnlyWhenComplete) {
    const std::string big = pattern(50001, 5);
    fileSystem->copyFile(*local("big.bin", &big), *onPlayer("/Card/Big.bin"), false, nullptr);
    const P<IURI> onCard = onPlayer("/Card/Big.bin");
    // The local files beside the target, its own name included.
    const auto beside = [&](const std::string& name) {
        Strings names;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with(name)) {
                names.push_back(file);
            }
        }
        return names;
    };

    // Through the file system manager, in the device's blocks, with the usual mode.
    const P<StopAt> watch = newObject<StopAt>(1 << 30);
    getFileSystemManager()->addFileSystem(fileSystem.get());
    getFileSystemManager()->copyFile(*onCard, *local("back.bin"), false, watch.get());
    getFileSystemManager()->removeFileSystem(fileSystem.get());
    EXPECT_TRUE(sameFiles("big.bin", "back.bin"));
    EXPECT_EQ(watch->calls.front(), std::make_pair(std::int64_t{0}, std::int64_t{50001}));
    EXPECT_EQ(watch->calls.back(), std::make_pair(std::int64_t{50001}, std::int64_t{50001}));
    EXPECT_EQ(watch->calls.size(), 2 + (50001 + 4095) / 4096);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct stat facts {};
    ASSERT_EQ(::stat((root + "/back.bin").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0644 & ~mask);

    const std::string old = "old contents";
    const P<IURI> target = local("old.bin", &old);
    EXPECT_THROW(fileSystem->copyFile(*onCard, *target, false, nullptr), CWMDError);
    const P<StopAt> stop = newObject<StopAt>(20000);
    EXPECT_THROW(fileSystem->copyFile(*onCard, *target, true, stop.get()), CCopyCancelledError);
    EXPECT_EQ(readLocal("old.bin"), old);
    EXPECT_EQ(beside("old.bin"), Strings{"old.bin"});

    // The device loses the object's data: the transfer fails.
    const std::string list = manifest("player");
    const std::size_t line = list.rfind('\n', list.find("Big.bin"));
    const std::string id = list.substr(line + 1, list.find('\t', line) - line - 1);
    ASSERT_TRUE(std::filesystem::exists(root + "/player/data/" + id)) << id;
    std::filesystem::rename(root + "/player/data/" + id, root + "/kept");
    EXPECT_THROW(fileSystem->copyFile(*onCard, *target, true, nullptr), CWMDError);
    EXPECT_THROW(fileSystem->copyFile(*onPlayer("/Card/none.bin"), *target, true, nullptr),
                 CWMDError);
    EXPECT_EQ(readLocal("old.bin"), old);
    EXPECT_EQ(beside("old.bin"), Strings{"old.bin"});
    EXPECT_THROW(fileSystem->copyFile(*onCard, *local("missing/x.bin"), true, nullptr), CWMDError);

    std::filesystem::rename(root + "/kept", root + "/player/data/" + id);
    fileSystem->copyFile(*onCard, *target, true, nullptr);
    EXPECT_TRUE(sameFiles("big.bin", "old.bin"));
    EXPECT_EQ(beside("old.bin"), Strings{"old.bin"});
}

TEST_F(WMDTransferTest, FailedOrCancelledUploadsKeepTheOldFileAndLeaveNothingNew) {
    const std::string big = pattern(50000, 9);
    const P<IURI> source = local("big.bin", &big);
    const P<IURI> target = onPlayer("/Card/song.mp3");
    try {
        fileSystem->copyFile(*source, *target, false, nullptr);
        ADD_FAILURE();
    } catch (const CWMDError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Target file \"" + target->toString().toStdString() + "\" does already exist.");
    }

    const P<StopAt> stop = newObject<StopAt>(20000);
    EXPECT_THROW(fileSystem->copyFile(*source, *target, true, stop.get()), CCopyCancelledError);
    EXPECT_EQ(stop->calls.front(), std::make_pair(std::int64_t{0}, std::int64_t{50000}));
    EXPECT_EQ(onDevice("/Card/song.mp3"), "song");
    EXPECT_EQ(entriesNaming("song.mp3"), 1u);

    // The device stops answering in the middle of the object.
    playerSetting("failafter=30000");
    EXPECT_THROW(fileSystem->copyFile(*source, *target, true, nullptr), CWMDError);
    EXPECT_EQ(onDevice("/Card/song.mp3"), "song");
    EXPECT_EQ(entriesNaming("song.mp3"), 1u);
    EXPECT_THROW(fileSystem->copyFile(*source, *onPlayer("/Card/new.bin"), true, nullptr),
                 CWMDError);
    EXPECT_EQ(entriesNaming("new.bin"), 0u);

    playerSetting("failafter=100000");
    fileSystem->copyFile(*source, *target, true, nullptr);
    EXPECT_EQ(onDevice("/Card/song.mp3"), big);
    EXPECT_EQ(entriesNaming("song.mp3"), 1u);
    EXPECT_EQ(manifest("player").find(".upload"), std::string::npos);

    P<IURI> folder;
    newURIFromString(folder, String("file:///tmp/"));
    EXPECT_THROW(fileSystem->copyFile(*folder, *target, true, nullptr), CInvalidArgError);
    EXPECT_THROW(fileSystem->copyFile(*source, *local("x"), true, nullptr),
                 CMethodNotImplementedError);
    EXPECT_THROW(fileSystem->copyFile(*source, *onPlayer("/Nocard/x"), true, nullptr), CWMDError);
}

TEST_F(WMDTransferTest, OutStreamsFailLoudlyAndCreateOnlyWhatWasWritten) {
    // An upload that cannot start raises instead of dropping the data.
    {
        const P<CWMDFileOutStream> out =
            newObject<CWMDFileOutStream>(*fileSystem, *onPlayer("/Nocard/a.bin"), false);
        EXPECT_THROW(out->write("abc", 3), CWMDError);
    }
    // Closed without a write: no upload, no file.
    newObject<CWMDFileOutStream>(*fileSystem, *onPlayer("/Card/empty.bin"), false)->close();
    EXPECT_EQ(entriesNaming("empty.bin"), 0u);

    // More bytes than the source announced: the new file is dropped and the old one stays.
    const std::string four = "1234";
    const P<IURI> source = local("four.bin", &four);
    {
        const P<CWMDFileOutStream> out =
            newObject<CWMDFileOutStream>(*fileSystem, *onPlayer("/Card/song.mp3"), false);
        out->setSourceUri(*source);
        EXPECT_THROW(
            {
                out->write("12345678", 8);
                out->close();
            },
            CWMDError);
    }
    EXPECT_EQ(onDevice("/Card/song.mp3"), "song");
    EXPECT_EQ(entriesNaming("song.mp3"), 1u);

    // Aborted in the middle: nothing new, the old file stays.
    {
        const P<CWMDFileOutStream> out =
            newObject<CWMDFileOutStream>(*fileSystem, *onPlayer("/Card/song.mp3"), false);
        out->write("abc", 3);
        out->abort();
    }
    EXPECT_EQ(onDevice("/Card/song.mp3"), "song");
    EXPECT_EQ(entriesNaming("song.mp3"), 1u);

    // A stream that deletes its target when it goes.
    {
        const P<CWMDFileOutStream> out =
            newObject<CWMDFileOutStream>(*fileSystem, *onPlayer("/Card/temp.bin"), true);
        out->write("abc", 3);
        out->close();
        EXPECT_EQ(onDevice("/Card/temp.bin"), "abc");
    }
    EXPECT_EQ(entriesNaming("temp.bin"), 0u);
}

TEST_F(WMDTransferTest, DownloadsKeepABoundedBufferAheadOfTheReader) {
    const std::size_t size = 20 * 1024 * 1024 + 5;
    const std::string large = pattern(size, 4);
    data("player", "f5", large);
    objects("player", {{"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                       {"f5", "s2", "file", "large.bin", "-", "-", std::to_string(size), "-"}});
    const P<CWMDFileInStream> in =
        newObject<CWMDFileInStream>(*fileSystem, *onPlayer("/Card/large.bin"));
    EXPECT_FALSE(in->isEndOfStream());
    char first = 0;
    ASSERT_EQ(in->read(&first, 1), 1);
    // The download runs ahead until the buffer holds its limit, then waits.
    for (int i = 0; i < 200 && in->getBuffered() < CWMDFileInStream::kReadBufferLimit; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(in->getBuffered(), CWMDFileInStream::kReadBufferLimit - 1);
    EXPECT_LE(in->getBuffered(), CWMDFileInStream::kReadBufferLimit + 4096);
    std::string rest(size - 1, '\0');
    in->readFully(rest.data(), static_cast<std::int32_t>(rest.size()));
    EXPECT_EQ(first + rest, large);
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(in->read(&first, 1), 0);
    EXPECT_THROW(in->readFully(&first, 1), CError);

    // Closing in the middle stops the download.
    const P<CWMDFileInStream> second =
        newObject<CWMDFileInStream>(*fileSystem, *onPlayer("/Card/large.bin"));
    ASSERT_EQ(second->read(&first, 1), 1);
    EXPECT_FALSE(second->isClosed());
    second->close();
    EXPECT_TRUE(second->isClosed());
}

// Runs work on a thread of its own; a copy that does not finish within a minute is stuck for
// good, and the test program ends there.
void finishesOrEnds(const std::function<void()>& work) {
    auto done = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = done->get_future();
    std::thread([work, done] {
        try {
            work();
            done->set_value({});
        } catch (const CError& error) {
            done->set_value(error.getMessage().toStdString());
        }
    }).detach();
    if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "a copy between two streams of one device never finished\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    EXPECT_EQ(result.get(), "");
}

void copyStream(IInStream& in, IOutStream& out) {
    std::vector<char> block(65536);
    for (std::int32_t got;
         (got = in.read(block.data(), static_cast<std::int32_t>(block.size()))) > 0;) {
        out.write(block.data(), got);
    }
    out.close();
}

TEST_F(WMDTransferTest, StreamsOfOneDeviceCopyBetweenThemselves) {
    // Larger than the read buffer, so that its download runs on a transfer thread and could
    // wait for the reader while holding the device.
    const std::size_t size = CWMDFileInStream::kReadBufferLimit + 300001;
    const std::string large = pattern(size, 6);
    data("player", "f5", large);
    objects("player", {{"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                       {"f5", "s2", "file", "large.bin", "-", "-", std::to_string(size), "-"}});
    const P<IURI> source = onPlayer("/Card/large.bin");
    const auto in = [&] { return newObject<CWMDFileInStream>(*fileSystem, *source); };
    const auto out = [&](const std::string& path) {
        return newObject<CWMDFileOutStream>(*fileSystem, *onPlayer(path), false);
    };

    // Read, then write: the download goes on past its buffer once the upload wants the device.
    finishesOrEnds([&] { copyStream(*in(), *out("/Card/one.bin")); });
    EXPECT_EQ(onDevice("/Card/one.bin"), large);

    // The upload named its source, which announces the size, and started before the first
    // read: it collects the data before it takes the device.
    getFileSystemManager()->addFileSystem(fileSystem.get());
    finishesOrEnds([&] {
        const P<CWMDFileInStream> from = in();
        const P<CWMDFileOutStream> target = out("/Card/two.bin");
        target->setSourceUri(*source);
        ASSERT_TRUE(target->ensureStarted());
        // Time for the upload to take the device, if it would hold it while waiting for data.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        copyStream(*from, *target);
    });
    getFileSystemManager()->removeFileSystem(fileSystem.get());
    EXPECT_EQ(onDevice("/Card/two.bin"), large);

    // The device's own upload from an in stream of the device switches it to blocking.
    const P<CWMDFileInStream> blocking = in();
    finishesOrEnds([&] {
        ASSERT_TRUE(
            player()->writeFromStream(blocking.get(), String("/Card/three.bin"), false, nullptr));
    });
    EXPECT_FALSE(blocking->isThreaded());
    EXPECT_EQ(onDevice("/Card/three.bin"), large);
}

TEST_F(WMDTransferTest, AWaitingDownloadLetsTheDeviceGoWhenItIsWanted) {
    const std::size_t size = CWMDFileInStream::kReadBufferLimit * 2 + 7;
    const std::string large = pattern(size, 8);
    data("player", "f5", large);
    objects("player", {{"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                       {"f5", "s2", "file", "large.bin", "-", "-", std::to_string(size), "-"}});
    const P<CWMDFileInStream> in =
        newObject<CWMDFileInStream>(*fileSystem, *onPlayer("/Card/large.bin"));
    char first = 0;
    ASSERT_EQ(in->read(&first, 1), 1);
    // The download holds the device while it waits for room; listing a folder needs it.
    finishesOrEnds([&] { EXPECT_EQ(list("/Card/"), (Strings{"large.bin"})); });
    // The rest came in at once, beyond the buffer's memory, and reads back whole.
    EXPECT_EQ(in->getBuffered(), static_cast<std::int64_t>(size) - 1);
    std::string rest(size - 1, '\0');
    in->readFully(rest.data(), static_cast<std::int32_t>(rest.size()));
    EXPECT_EQ(first + rest, large);
    EXPECT_EQ(in->read(&first, 1), 0);
}

TEST_F(WMDTransferTest, PathsFoundBeforeFollowChangesMadeElsewhere) {
    EXPECT_EQ(list("/Card/"), (Strings{"song.mp3"}));
    EXPECT_EQ(onDevice("/Card/song.mp3"), "song");
    // Changed on the device behind the file system's back: the old object took another name
    // and a new one has the name now.
    data("player", "f9", "new song");
    objects("player", {{"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                       {"f5", "s2", "file", "old.mp3", "-", "Mp3", "4", "-"},
                       {"f9", "s2", "file", "song.mp3", "-", "Mp3", "8", "-"}});
    EXPECT_EQ(onDevice("/Card/song.mp3"), "new song");
    EXPECT_EQ(onDevice("/Card/old.mp3"), "song");
    // Deleted: the path leads nowhere.
    objects("player", {{"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                       {"f5", "s2", "file", "old.mp3", "-", "Mp3", "4", "-"}});
    EXPECT_EQ(fileSystem->createFileObject(*onPlayer("/Card/song.mp3")), nullptr);
    EXPECT_EQ(list("/Card/"), (Strings{"old.mp3"}));
}

TEST_F(WMDTransferTest, UploadsSeeTheFolderAsItIsNow) {
    const std::string first = "first", second = "second!";
    const P<IURI> one = local("one.bin", &first);
    const P<IURI> two = local("two.bin", &second);
    const auto upload = [&](const IURI& source, const std::string& path, bool overwrite) {
        return player()->uploadFile(source, String::fromUTF8Bytes(path), overwrite, nullptr);
    };
    // Names this process's uploads gave are known without listing the folder again.
    ASSERT_TRUE(upload(*one, "/Card/a.bin", false));
    EXPECT_FALSE(upload(*two, "/Card/a.bin", false));
    ASSERT_TRUE(upload(*two, "/Card/a.bin", true));
    ASSERT_TRUE(upload(*one, "/Card/a.bin", true));
    EXPECT_EQ(onDevice("/Card/a.bin"), first);
    EXPECT_EQ(entriesNaming("a.bin"), 1u);
    EXPECT_EQ(list("/Card/"), (Strings{"song.mp3", "a.bin"}));

    // A folder made through another connection of the device is never replaced by a file.
    backend->open(kPlayerId)->createFolder("s2", "b.bin");
    EXPECT_FALSE(upload(*one, "/Card/b.bin", true));
    EXPECT_EQ(entriesNaming("b.bin"), 1u);

    // A file put on the device behind the process's back is seen.
    std::string entries = manifest("player") + "x7\ts2\tfile\tc.bin\t-\tText\t3\t-\n";
    std::ofstream(root + "/player/objects.txt") << entries;
    data("player", "x7", "old");
    EXPECT_FALSE(upload(*one, "/Card/c.bin", false));
    EXPECT_EQ(onDevice("/Card/c.bin"), "old");
    ASSERT_TRUE(upload(*two, "/Card/c.bin", true));
    EXPECT_EQ(onDevice("/Card/c.bin"), second);
    EXPECT_EQ(entriesNaming("c.bin"), 1u);
}

TEST_F(WMDTransferTest, AFakeDeviceOnlyThisProcessEditsKeepsItsListInMemory) {
    const std::string big = pattern(2500001, 5);
    const P<IURI> source = local("big.bin", &big);
    {
        const auto own = newObject<imaging::win32::fake::CFakeDeviceSet>(
            root, imaging::win32::fake::CFakeDeviceSet::Edits::OwnOnly);
        const auto ownFileSystem =
            newObject<CWMDFileSystem>(newObject<imaging::win32::CSharedDeviceBackend>(own));
        ownFileSystem->copyFile(*source, *onPlayer("/Card/big.bin"), false, nullptr);
        ownFileSystem->copyFile(*source, *onPlayer("/Card/big2.bin"), false, nullptr);
        // The device took the object in its own blocks, though the data file is written in
        // larger pieces.
        const Strings log = own->takeWriteLog();
        EXPECT_EQ(log.size(), 2 * (2500001 / 8192 + 2));
        EXPECT_EQ(log.front(), "8192");
        EXPECT_EQ(log[2500001 / 8192], std::to_string(2500001 % 8192));
        // The new entries are written in batches, not one by one.
        EXPECT_EQ(entriesNaming("big"), 0u);
    }
    // Once the device is let go, its list holds them all.
    EXPECT_EQ(entriesNaming("big"), 2u);
    EXPECT_EQ(onDevice("/Card/big2.bin"), big);
    EXPECT_EQ(list("/Card/"), (Strings{"song.mp3", "big.bin", "big2.bin"}));
}

TEST(WMDTransferBufferTest, KeepsTheOrderAcrossMemoryAndFile) {
    const P<CWMDTransferBuffer> buffer = newObject<CWMDTransferBuffer>(10);
    const auto take = [&](std::int32_t count) {
        std::string bytes(static_cast<std::size_t>(count), '\0');
        bytes.resize(static_cast<std::size_t>(buffer->read(bytes.data(), count)));
        return bytes;
    };
    buffer->write("abcdef", 6);
    EXPECT_EQ(buffer->getSpilled(), 0);
    // Beyond the memory limit, and everything after it while the file holds bytes.
    buffer->write("ghijk", 5);
    buffer->write("l", 1);
    EXPECT_EQ(buffer->getSize(), 12);
    EXPECT_EQ(buffer->getSpilled(), 6);
    EXPECT_EQ(take(4), "abcd");
    EXPECT_EQ(buffer->skip(3), 3);
    EXPECT_EQ(take(100), "hijkl");
    EXPECT_EQ(buffer->getSize(), 0);
    // Drained: memory takes new bytes again.
    buffer->write("mn", 2);
    EXPECT_EQ(buffer->getSpilled(), 0);
    EXPECT_THROW(buffer->readFully(nullptr, 3), CEndOfStreamError);
    EXPECT_EQ(take(2), "mn");
    EXPECT_FALSE(buffer->isClosed());
    buffer->close();
    EXPECT_TRUE(buffer->isEndOfStream());
}

TEST_F(WMDTransferTest, ReadingAtTheEndStartsNoTransfer) {
    data("player", "f5", "");
    objects("player", {{"s2", "DEVICE", "storage", "Card", "-", "-", "-", "77"},
                       {"f5", "s2", "file", "empty", "-", "-", "0", "-"}});
    const P<CWMDFileInStream> in =
        newObject<CWMDFileInStream>(*fileSystem, *onPlayer("/Card/empty"));
    char byte = 0;
    EXPECT_EQ(in->read(&byte, 1), 0);
    EXPECT_EQ(in->skip(5), 0);
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_TRUE(in->isClosed());
}

TEST(WMDOperationTest, OperationCallsFollowItsState) {
    const P<CBufferedIOStream> buffer = newObject<CBufferedIOStream>();
    const P<CWMDStreamOperation> upload =
        newObject<CWMDStreamOperation>(String("song.mp3"), P<IInStream>(buffer), nullptr, 0);
    EXPECT_EQ(upload->getResult(), kResultPending);
    EXPECT_EQ(upload->getAttributes(), 0x78022u);
    char16_t name[4];
    EXPECT_EQ(upload->getObjectName(name, 4), kResultOk);
    EXPECT_EQ(std::u16string(name), u"son");
    std::uint32_t attributes = 0;
    std::uint16_t format = 0;
    EXPECT_EQ(upload->getObjectAttributes(&attributes, &format), kResultOk);
    EXPECT_EQ(format, 0x3009);
    EXPECT_EQ(upload->setObjectTotalSize(5), kResultFail);
    std::uint8_t data[8];
    std::uint32_t length = 8;
    EXPECT_EQ(upload->transferObjectData(data, &length), kResultFail);

    upload->cancel();
    EXPECT_EQ(upload->beginWrite(), kResultUserCancelled);
    EXPECT_FALSE(upload->isRunning());
    EXPECT_EQ(upload->getObjectName(name, 4), kResultUserCancelled);

    const P<CBufferedIOStream> sink = newObject<CBufferedIOStream>();
    const P<CWMDStreamOperation> download =
        newObject<CWMDStreamOperation>(P<IOutStream>(sink), nullptr);
    EXPECT_EQ(download->getTotalSize(), -1);
    EXPECT_EQ(download->beginRead(), kResultOk);
    EXPECT_EQ(download->beginRead(), kResultFail);
    std::uint8_t bytes[3] = {1, 2, 3};
    length = 3;
    EXPECT_EQ(download->transferObjectData(bytes, &length), kResultOk);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(sink->getSize(), 3);
    EXPECT_EQ(download->transferObjectData(nullptr, &length), kResultInvalidArg);
    sink->close();
    EXPECT_EQ(download->transferObjectData(bytes, &length), kResultUserCancelled);
    download->end(kResultOk);
    EXPECT_TRUE(download->isFinished());
    EXPECT_EQ(download->getResult(), kResultOk);
}

TEST(WMDOperationTest, ProgressCallsTheListenerWithinTheTotal) {
    const P<StopAt> refuses = newObject<StopAt>(0);
    const P<CWMDFileProgress> refused = newObject<CWMDFileProgress>(refuses.get(), 100);
    EXPECT_EQ(refused->begin(10), kResultUserCancelled);
    EXPECT_EQ(refused->end(), kResultOk);
    EXPECT_EQ(refuses->calls.size(), 1u);

    const P<StopAt> listener = newObject<StopAt>(1000);
    const P<CWMDFileProgress> progress = newObject<CWMDFileProgress>(listener.get(), 100);
    EXPECT_EQ(progress->begin(10), kResultOk);
    EXPECT_EQ(progress->progress(3), kResultOk);
    EXPECT_EQ(progress->progress(25), kResultOk);
    EXPECT_EQ(progress->end2(kResultOk), kResultOk);
    using Call = std::pair<std::int64_t, std::int64_t>;
    EXPECT_EQ(listener->calls, (std::vector<Call>{{0, 100}, {30, 100}, {100, 100}, {100, 100}}));
    EXPECT_EQ(newObject<CWMDFileProgress>(nullptr, 5)->progress(3), kResultOk);
}

}  // namespace
}  // namespace vanto::filesystem::wmd::win32

namespace vanto::filesystem::wmd::win32 {
namespace {

TEST_F(WMDTransferTest, DeviceStreamsCopyWholeFilesWithProgress) {
    const P<CBufferedIOStream> source = newObject<CBufferedIOStream>();
    const std::string bytes = pattern(40000, 5);
    source->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    source->close();
    const P<StopAt> listener = newObject<StopAt>(1 << 30);
    ASSERT_TRUE(
        player()->writeFromStream(source.get(), String("/Card/stream.bin"), false, listener.get()));
    EXPECT_EQ(listener->calls.front(), std::make_pair(std::int64_t{0}, std::int64_t{40000}));
    EXPECT_EQ(listener->calls.back(), std::make_pair(std::int64_t{40000}, std::int64_t{40000}));
    EXPECT_FALSE(
        player()->writeFromStream(source.get(), String("/Card/stream.bin"), false, nullptr));

    const P<CBufferedIOStream> target = newObject<CBufferedIOStream>();
    ASSERT_TRUE(player()->readToStream(target.get(), String("/Card/stream.bin"), nullptr));
    EXPECT_EQ(readAll(*target), bytes);
    const P<StopAt> stop = newObject<StopAt>(10000);
    const P<CBufferedIOStream> partial = newObject<CBufferedIOStream>();
    const P<CWMDevice> device = player();
    EXPECT_FALSE(device->readToStream(partial.get(), String("/Card/stream.bin"), stop.get()));
    EXPECT_EQ(device->getLastTransferResult(), kResultUserCancelled);
    EXPECT_FALSE(player()->readToStream(partial.get(), String("/Card/none"), nullptr));
}

// Counts the connections the inner backend opens.
class CountingBackend : public CObject, public imaging::win32::IDeviceBackend {
public:
    explicit CountingBackend(P<imaging::win32::IDeviceBackend> inner) : m_inner(std::move(inner)) {}
    std::vector<std::string> getDeviceIds() override { return m_inner->getDeviceIds(); }
    imaging::win32::DeviceFacts getDeviceFacts(const std::string& id) override {
        return m_inner->getDeviceFacts(id);
    }
    P<imaging::win32::IDeviceConnection> open(const std::string& id) override {
        ++opened;
        return m_inner->open(id);
    }
    void watch(imaging::win32::IDeviceEventSink* sink) override { m_inner->watch(sink); }
    int opened = 0;

private:
    P<imaging::win32::IDeviceBackend> m_inner;
};

TEST_F(WMDTransferTest, BothDeviceFileSystemsShareOneConnectionPerDevice) {
    const P<CountingBackend> counting = newObject<CountingBackend>(set);
    const P<imaging::win32::CSharedDeviceBackend> shared =
        newObject<imaging::win32::CSharedDeviceBackend>(counting);
    const P<imaging::win32::CImaging> wpd = newObject<imaging::win32::CImaging>(shared);
    const P<CWMDFileSystem> wmd = newObject<CWMDFileSystem>(shared);
    const int afterStart = counting->opened;
    EXPECT_EQ(wpd->getDeviceCount(), 1);
    const P<IURI> wpdRoot = wpd->getDevice(0)->getUri();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(wpd->createFolderContentsCursor(*wpdRoot)->next());
        EXPECT_TRUE(wmd->createFolderContentsCursor(*onPlayer("/Card/"))->next());
        EXPECT_EQ(readAll(*newObject<CWMDFileInStream>(*wmd, *onPlayer("/Card/song.mp3"))), "song");
    }
    // Each device was opened once, at the start.
    EXPECT_EQ(afterStart, 2);
    EXPECT_EQ(counting->opened, afterStart);
    // A device that leaves is opened afresh when it comes back.
    set->detach("player");
    set->attach("player");
    EXPECT_TRUE(wmd->createFolderContentsCursor(*onPlayer("/Card/"))->next());
    EXPECT_EQ(counting->opened, afterStart + 1);
}

}  // namespace
}  // namespace vanto::filesystem::wmd::win32
