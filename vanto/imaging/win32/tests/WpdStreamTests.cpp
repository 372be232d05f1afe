/*
 * Checks the bytes that travel between the phone and streams, file descriptors or local files. The
 * fixture sets read blocks of 7 bytes and write blocks of 8, and the set's write log shows how the
 * data was cut and when an object was committed. An out stream has to be told its target size
 * before it is written, sends whole blocks as they fill, and sends the rest and commits on close.
 * Several tests end a transfer early, by an abort, a cancel or a device failure, and check that no
 * new object stays and an old one is unchanged.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DeviceSetFixture.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/WpdImagingError.h"
#include "vanto/imaging/win32/WpdStreams.h"

namespace vanto::imaging::win32 {
namespace {

using testing::DeviceSetTest;
using Strings = std::vector<std::string>;

std::string text(const String& value) {
    return value.toStdString();
}

// The buffer of 13 bytes is no multiple of the 7-byte read blocks, so reads have to cross block
// borders. A read of 0 bytes ends the loop.
std::string readAll(IInStream& input) {
    std::string bytes;
    char buffer[13];
    while (const std::int32_t got = input.read(buffer, sizeof buffer)) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Turns a failure into text that can be compared. CWpdImagingError comes first because its reason
// is the bare text, while its message also holds the line and the HRESULT. A call that raises
// nothing gives "<no error>" and so fails the comparison.
std::string reasonOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const CWpdImagingError& error) {
        return text(error.getReason());
    } catch (const CError& error) {
        return text(error.getMessage());
    }
    return "<no error>";
}

// Asks a copy to stop, by returning false, once the position reaches the limit: with 100, position
// 96 goes on and 104 stops.
class CStopAt : public CObject, public ICopyFileProgessListener {
public:
    explicit CStopAt(std::int64_t limit) : m_limit(limit) {}
    bool onProgress(std::int64_t position, std::int64_t) override { return position < m_limit; }

private:
    std::int64_t m_limit;
};

TEST_F(DeviceSetTest, InStreamsReadObjectsInTheDevicesBlocks) {
    const P<IStreamFactory> factory = imaging->createStreamFactory(*onPhone("/"));
    const P<IInStream> photo =
        factory->createInStream(*onPhone("/Internal storage/DCIM/Camera/IMG_0001.JPG"), 0);
    EXPECT_EQ(photo->getSize(), 100);
    // 100 bytes are 14 blocks of 7 and a last one of 2, so the short final block is covered too.
    EXPECT_EQ(readAll(*photo), pattern(100, 1));
    EXPECT_TRUE(photo->isEndOfStream());
    char byte = 0;
    // Reading past the end gives 0 and no error.
    EXPECT_EQ(photo->read(&byte, 1), 0);

    const P<IInStream> notes = factory->createInStream(*onPhone("/s1/f2"), 0);
    char five[5];
    EXPECT_EQ(reasonOf([&] { notes->readFully(five, 6); }),
              "could not read any more data from wpf stream");
    // The failed readFully took nothing from the stream: skipping two bytes passes "he" and leaves
    // "llo".
    EXPECT_EQ(notes->skip(2), 2);
    notes->readFully(five, 3);
    EXPECT_EQ(std::string(five, 3), "llo");

    // A size the device does not report: read until the device says the object ended.
    const P<IInStream> unknown = getStreamManager()->createInStream(*onPhone("/s1/f4"), 0);
    EXPECT_EQ(unknown->getSize(), -1);
    // With no size to compare against, the end is known only after a read has met it.
    EXPECT_FALSE(unknown->isEndOfStream());
    EXPECT_EQ(readAll(*unknown), pattern(300, 7));
    EXPECT_TRUE(unknown->isEndOfStream());
    unknown->close();
    EXPECT_TRUE(unknown->isClosed());

    EXPECT_EQ(reasonOf([&] { factory->createResetableInStream(*onPhone("/s1/f2"), 0); }),
              "Wia in streams are not resetable");
    // The try form answers null where the create form raises.
    EXPECT_EQ(factory->tryCreateResetableInStream(*onPhone("/s1/f2"), 0), nullptr);
    EXPECT_EQ(reasonOf([&] { factory->createIOStream(*onPhone("/s1/f2"), 0, 1, false); }),
              "Wia IO streams could not be created");
    P<IURI> local;
    newURIFromString(local, String("file:///tmp/x"));
    EXPECT_EQ(reasonOf([&] { factory->createInStream(*local, 0); }),
              "uri file:///tmp/x invalid for CWpdStreamFactory");
    EXPECT_EQ(factory->tryCreateInStream(*onPhone("/s1/nothing"), 0), nullptr);
}

TEST_F(DeviceSetTest, ObjectsReadIntoLocalFilesInTheDevicesBlocks) {
    const P<IDeviceConnection> phone = set->open(testing::kPhoneId);
    // A file the kernel copies into, a pipe that takes the device's blocks, and a file that
    // takes nothing.
    const std::string path = root + "/read.bin";
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // /dev/full refuses every write with a "no space" error, which stands in for a full disk.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_TRUE(file >= 0 && full >= 0);

    std::vector<std::uint64_t> seen;
    // The callback is given the running total, not the size of the block, and goes on as long as
    // it returns true.
    const auto note = [&](std::uint64_t done) {
        seen.push_back(done);
        return true;
    };
    EXPECT_EQ(phone->readObjectToFile("f4", file, note), TransferResult::Done);
    EXPECT_EQ(seen.back(), 300u);
    // Division rounded up: 306 / 7 = 43 calls, for 42 whole blocks (294 bytes) and one of 6.
    EXPECT_EQ(seen.size(), (300u + 6) / 7);
    seen.clear();
    EXPECT_EQ(phone->readObjectToFile("f2", pipeEnds[1], note), TransferResult::Done);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{5}));
    // Zeroed and longer than the 5 bytes, so the text ends properly when it is made into a string.
    char piped[8] = {};
    EXPECT_EQ(::read(pipeEnds[0], piped, sizeof piped), 5);
    EXPECT_EQ(std::string(piped), "hello");

    // Cancelled after the first block; a local file that cannot take the data; no data.
    seen.clear();
    EXPECT_EQ(phone->readObjectToFile("f1", file,
                                      [&](std::uint64_t done) {
                                          seen.push_back(done);
                                          return false;
                                      }),
              TransferResult::Cancelled);
    // The callback runs after its block was written: the 7 bytes stay in the file, and the check
    // at the end finds them there.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{7}));
    EXPECT_THROW(phone->readObjectToFile("f2", full, note), CError);
    // d1 is a folder and has no contents to read.
    EXPECT_THROW(phone->readObjectToFile("d1", file, note), CError);
    // The calls leave the descriptors open, so the test closes them.
    for (const int fd : {file, full, pipeEnds[0], pipeEnds[1]}) {
        ::close(fd);
    }
    std::ifstream in(path, std::ios::binary);
    // Both reads used one descriptor, so the first block of f1 follows the 300 bytes of f4. The
    // failed read of the folder added nothing.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              pattern(300, 7) + pattern(100, 1).substr(0, 7));
}

TEST_F(DeviceSetTest, OutStreamsSendWholeBlocksAndCompleteOnClose) {
    const P<CWpdFileOutStream> out =
        newObject<CWpdFileOutStream>(*imaging, *onPhone("/Internal storage/DCIM/new.txt"));
    // The size has to be set before the first write.
    EXPECT_EQ(reasonOf([&] { out->write("x", 1); }),
              "Target file size or source file not initialized.");
    EXPECT_EQ(reasonOf([&] { out->setTargetSize(-1); }),
              "Tried to set an invalid target file size");
    // 21 bytes go out as 8, 8 and 5.
    out->setTargetSize(21);
    out->write("abcde", 5);
    // Five bytes do not fill a block, so they wait in the stream.
    EXPECT_TRUE(set->takeWriteLog().empty());
    out->write("fghijklmnop", 11);
    // 5 + 11 = 16 bytes make exactly two blocks, and nothing is left waiting.
    EXPECT_EQ(set->takeWriteLog(), (Strings{"8", "8"}));
    out->write("qrstu", 5);
    // More than announced would break the object on the device: that write fails.
    EXPECT_EQ(reasonOf([&] { out->write("v", 1); }), "Could not write data to wpd stream");
    out->close();
    // The refused byte did no harm to the stream: close sends the 5 waiting bytes as a short block
    // and then commits.
    EXPECT_EQ(set->takeWriteLog(), (Strings{"5", "commit"}));
    // The closed stream's URI names the new object by its id.
    EXPECT_EQ(text(out->getURI()->getPath()), "/s1/d1/n1");
    const P<IInStream> back = getStreamManager()->createInStream(*out->getURI(), 0);
    EXPECT_EQ(readAll(*back), "abcdefghijklmnopqrstu");

    // Two full blocks go out while writing; close sends nothing more. The old object of the
    // same name is replaced.
    const P<CWpdFileOutStream> again =
        newObject<CWpdFileOutStream>(*imaging, *onPhone("/Internal storage/DCIM/new.txt"));
    again->setTargetSize(16);
    again->write("0123456789abcdef", 16);
    EXPECT_EQ(set->takeWriteLog(), (Strings{"8", "8"}));
    // 16 bytes left nothing waiting, so close adds no empty block before the commit.
    again->close();
    EXPECT_EQ(set->takeWriteLog(), (Strings{"commit"}));
    const P<IFileObjectCursor> dcim = imaging->createFolderContentsCursor(*onPhone("/s1/d1/"));
    Strings names;
    while (dcim->next()) {
        names.push_back(text(dcim->getName()));
    }
    // A second "new.txt" in this list would mean that the old object was not removed.
    EXPECT_EQ(names, (Strings{"Camera", "new.txt"}));
}

TEST_F(DeviceSetTest, OutStreamsKeepAnExistingFileUntilTheNewOneIsComplete) {
    const P<IURI> notes = onPhone("/Internal storage/notes");
    // Opens the file by name each time, so it reads whichever object bears the name at that
    // moment.
    const auto notesNow = [&] { return readAll(*getStreamManager()->createInStream(*notes, 0)); };
    // The lines of the device's object list that hold the name as one field.
    const auto entriesNamed = [&](const std::string& name) {
        std::istringstream lines(manifest("phone"));
        std::size_t count = 0;
        for (std::string line; std::getline(lines, line);) {
            // The tabs on both sides make it match a whole field: "notes" does not count "notes2".
            count += line.find("\t" + name + "\t") != std::string::npos ? 1 : 0;
        }
        return count;
    };

    // Aborted after some blocks went out: nothing new stays, the old file is whole.
    {
        const P<CWpdFileOutStream> out = newObject<CWpdFileOutStream>(*imaging, *notes);
        out->setTargetSize(20);
        out->write("0123456789", 10);
        // One block of 8 has gone out and 2 bytes wait, so the abort comes with data already on
        // the device.
        EXPECT_EQ(set->takeWriteLog(), (Strings{"8"}));
        out->abort();
    }
    EXPECT_EQ(notesNow(), "hello");
    // No entry with ".upload" in its name may be left behind.
    EXPECT_EQ(manifest("phone").find(".upload"), std::string::npos);

    // A stream dropped before it had all its bytes.
    newObject<CWpdFileOutStream>(*imaging, *notes)->setTargetSize(4);
    EXPECT_EQ(notesNow(), "hello");

    // Replaced once complete: one file of the name, the new contents, the stream's URI names
    // the new object.
    const P<CWpdFileOutStream> out = newObject<CWpdFileOutStream>(*imaging, *notes);
    out->setTargetSize(3);
    out->write("new", 3);
    // All 3 bytes are written, but the old file is served until close completes the new one.
    EXPECT_EQ(notesNow(), "hello");
    out->close();
    EXPECT_EQ(notesNow(), "new");
    EXPECT_EQ(entriesNamed("notes"), 1u);
    EXPECT_EQ(manifest("phone").find(".upload"), std::string::npos);
    // The replacement is a new object, so its id differs from the old f2.
    EXPECT_NE(text(out->getURI()->getPath()), "/s1/f2");
    EXPECT_EQ(readAll(*getStreamManager()->createInStream(*out->getURI(), 0)), "new");

    // A folder is not replaced by a file.
    EXPECT_EQ(reasonOf([&] {
                  newObject<CWpdFileOutStream>(*imaging, *onPhone("/Internal storage/DCIM"))
                      ->setTargetSize(1);
              }),
              "could not create stream for file transfer");
}

// Keeps its local files in a folder below the fixture's root, so TearDown removes them together
// with the devices.
class LocalFileTest : public DeviceSetTest {
protected:
    P<IURI> local(const std::string& name, const std::string& bytes = {}) {
        const std::string path = root + "/local/" + name;
        std::filesystem::create_directories(root + "/local");
        // Without bytes no file is made, just the URI; tests use this for copy targets and for a
        // source that does not exist.
        if (!bytes.empty()) {
            std::ofstream(path, std::ios::binary) << bytes;
        }
        return uriOfNativePath(String::fromUTF8Bytes(path));
    }
    std::string readLocal(const std::string& name) const {
        std::ifstream in(root + "/local/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(LocalFileTest, CopiesOntoAndOffTheDeviceAreByteIdentical) {
    // 70001 is 8750 blocks of 8 and one byte more, so the copy has to send a short last block.
    const std::string song = pattern(70001, 3);
    const P<IURI> source = local("Song.MP3", song);
    const P<IURI> target = onPhone("/Internal storage/Song.MP3");
    getFileSystemManager()->copyFile(*source, *target, true, nullptr);
    const Strings log = set->takeWriteLog();
    EXPECT_EQ(log.back(), "commit");
    const P<IInStream> back = getStreamManager()->createInStream(*target, 0);
    EXPECT_EQ(back->getSize(), 70001);
    EXPECT_EQ(readAll(*back), song);
    // Name, original name, format and size stand next to each other in the entry; the format Mp3
    // follows from the extension.
    EXPECT_NE(manifest("phone").find("Song.MP3\tSong.MP3\tMp3\t70001"), std::string::npos);

    const P<IURI> copy = local("copy.jpg");
    getFileSystemManager()->copyFile(*onPhone("/s1/d1/c1/f1"), *copy, true, nullptr);
    EXPECT_EQ(readLocal("copy.jpg"), pattern(100, 1));
}

TEST_F(LocalFileTest, CancelledAndFailedCopiesLeaveNoObject) {
    const P<IURI> source = local("big.bin", pattern(5000, 9));
    const P<IURI> target = onPhone("/Internal storage/big.bin");
    const P<CStopAt> stop = newObject<CStopAt>(100);
    EXPECT_THROW(imaging->copyFile(*source, *target, true, stop.get()), CCopyCancelledError);
    // A cancelled copy leaves nothing under the target's name, neither for the manager nor in the
    // device's list.
    EXPECT_EQ(imaging->findFileObject(*target), nullptr);
    EXPECT_EQ(manifest("phone").find("big.bin"), std::string::npos);

    // The device stops answering in the middle of the object.
    device(
        "phone", "device.txt",
        {"id=" + testing::kPhoneId, "name=Pixel", "readsize=7", "writesize=8", "failafter=1000"});
    EXPECT_THROW(imaging->copyFile(*source, *target, true, nullptr), CError);
    EXPECT_EQ(imaging->findFileObject(*target), nullptr);
    EXPECT_EQ(manifest("phone").find("big.bin"), std::string::npos);

    P<IURI> folder;
    newURIFromString(folder, String("file:///tmp/"));
    // A URI that names a folder is refused as a source.
    EXPECT_THROW(imaging->copyFile(*folder, *target, true, nullptr), CInvalidArgError);
    // Neither side is on a device, and the manager does not copy between local files.
    EXPECT_THROW(imaging->copyFile(*source, *local("x"), true, nullptr),
                 CMethodNotImplementedError);
    EXPECT_EQ(reasonOf([&] { imaging->copyFile(*local("missing.bin"), *target, true, nullptr); }),
              "Source file does not exist");
}

TEST_F(LocalFileTest, CopiesOverAnExistingFileKeepItUnlessTheyComplete) {
    const std::string bytes = pattern(5000, 9);
    const P<IURI> source = local("big.bin", bytes);
    const P<IURI> notes = onPhone("/Internal storage/notes");
    const auto notesNow = [&] { return readAll(*getStreamManager()->createInStream(*notes, 0)); };
    const P<CStopAt> stop = newObject<CStopAt>(100);
    // Stopped at about 100 of 5000 bytes, when the new object is only partly sent; the old file
    // must still be whole.
    EXPECT_THROW(imaging->copyFile(*source, *notes, true, stop.get()), CCopyCancelledError);
    EXPECT_EQ(notesNow(), "hello");

    device(
        "phone", "device.txt",
        {"id=" + testing::kPhoneId, "name=Pixel", "readsize=7", "writesize=8", "failafter=1000"});
    EXPECT_THROW(imaging->copyFile(*source, *notes, true, nullptr), CError);
    EXPECT_EQ(notesNow(), "hello");
    EXPECT_EQ(manifest("phone").find(".upload"), std::string::npos);

    // Takes the failafter limit out again, or the last copy would fail like the one before.
    device("phone", "device.txt",
           {"id=" + testing::kPhoneId, "name=Pixel", "readsize=7", "writesize=8"});
    imaging->copyFile(*source, *notes, true, nullptr);
    // The URI names the file by its name, so it now reaches the object that took the old one's
    // place.
    EXPECT_EQ(notesNow(), bytes);
}

}  // namespace
}  // namespace vanto::imaging::win32
