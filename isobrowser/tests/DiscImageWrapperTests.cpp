/*
 * Most tests build a small ISO image with genisoimage and go from CPELK through a project, a disc
 * and a file system to the stream of a file. discOf and namesIn carry the common steps of that
 * path. The fixture compares the number of live engine handles before and after, so the objects a
 * test makes must be gone by TearDown. The last test needs no image and looks at the engine's
 * function table and folder paths.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "isobrowser/DataDiscFileObjectCursor.h"
#include "isobrowser/DataDiscFileSystem.h"
#include "isobrowser/DataInStream.h"
#include "isobrowser/Discs.h"
#include "isobrowser/Engine.h"
#include "isobrowser/Project.h"
#include "pelk2/testsupport/ImageFixtures.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"

// The engine's disc-image projects as framework objects: the disc kinds an image yields, its
// data part as a file system of "pelkdatadisc" URIs, and the streams of its files.

namespace {

namespace stdfs = std::filesystem;
using namespace pelk2::utils;

// Discards the command's output and returns the status of std::system, 0 on success. The text goes
// through a shell, so callers quote their paths.
int runCommand(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string fileText(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a URI object from UTF-8 text; callers dereference it within the same expression, while
// the temporary is still alive.
vanto::P<vanto::IURI> uriOf(const std::string& text) {
    return vanto::newObject<vanto::CURI>(vanto::String::fromUTF8(text.c_str()));
}

std::string utf8(const vanto::String& text) {
    return text.toStdString();
}

class DiscImageWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs side by side out of each other's folders.
        m_folder = stdfs::temp_directory_path() /
                   ("tw-isobrowser-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder / "source/Docs/deep");
        stdfs::create_directories(m_folder / "source/empty");
        std::ofstream(m_folder / "source/Docs/readme.txt") << "read me\n";
        // Larger than one read of 65536 bytes, so reading it through takes more than one call.
        std::ofstream(m_folder / "source/Docs/deep/data.bin") << std::string(70000, 'd');
        m_image = m_folder / "image.iso";
        // -J adds Joliet names, which keep lower case, and -V sets the title the tests expect. A
        // skip returns from SetUp here, before m_liveBefore is set, but TearDown still runs.
        if (runCommand("genisoimage -quiet -J -V DISCTITLE -o '" + m_image.string() + "' '" +
                       (m_folder / "source").string() + "'") != 0) {
            GTEST_SKIP() << "genisoimage is missing";
        }
        // Counted before the engine is created, so that the engine's own handle must be released
        // as well.
        m_liveBefore = PELK_GetLiveHandleCount();
        m_engine = vanto::newObject<CPELK>();
        PELK_HANDLE handle = engine().createEx(PELK_API_VERSION, 0);
        ASSERT_NE(handle, nullptr);
        m_engine->setHandle(handle);
        // The test gives up its own reference at once; from here on the engine depends on the one
        // m_engine keeps.
        engine().release(handle);
    }
    void TearDown() override {
        // The engine has to go before the count, or its handle would be reported as kept.
        m_engine = nullptr;
        // Still -1 when SetUp skipped the test, and then there is nothing to compare.
        if (m_liveBefore >= 0) {
            EXPECT_EQ(PELK_GetLiveHandleCount(), m_liveBefore) << "an engine handle was kept";
        }
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }
    // Opens image in a project of its own and returns its disc, null if there is none. The project
    // is dropped on return, so the disc has to work without it.
    vanto::P<IDisc> discOf(const stdfs::path& image, bool* accepted = nullptr) {
        const vanto::P<IProject> project = m_engine->createDiscImageProject();
        EXPECT_TRUE(project);
        const bool ok =
            project->setSourceDiscImageFile(vanto::globalObject<vanto::IPathes>()->pathToUri(
                vanto::String::fromUTF8(image.c_str())));
        if (accepted) {
            *accepted = ok;
        }
        return project->getVirtualDisc();
    }
    // Lists one folder level in the cursor's order, with "/" after folder names so that a
    // comparison checks the kind too. A null cursor gives an empty list, just as an empty folder
    // does.
    std::vector<std::string> namesIn(vanto::IFileSystem& files, const std::string& uri) {
        std::vector<std::string> names;
        const auto cursor = files.createFolderContentsCursor(*uriOf(uri));
        while (cursor && cursor->next()) {
            names.push_back(utf8(cursor->getName()) + (cursor->isFolder() ? "/" : ""));
        }
        return names;
    }

    stdfs::path m_folder;
    stdfs::path m_image;
    int m_liveBefore = -1;
    vanto::P<CPELK> m_engine;
};

TEST_F(DiscImageWrapperTest, ADataImageIsAFileSystemOfPelkDataDiscUris) {
    const vanto::P<IDisc> disc = discOf(m_image);
    ASSERT_TRUE(disc);
    const auto data = vanto::P<IDataDisc>(vanto::interfaceCast<IDataDisc>(disc));
    ASSERT_TRUE(data);
    // interfaceCast gives null for an interface the object lacks; a disc with data alone must not
    // pass for an audio disc.
    EXPECT_EQ(vanto::interfaceCast<IAudioDisc>(disc), nullptr);
    EXPECT_TRUE(disc->isVirtual());
    EXPECT_EQ(utf8(data->getTitle()), "DISCTITLE");
    const vanto::P<vanto::IFileSystem> files = m_engine->createFileSystem(data);

    const auto docsFolder = files->createFileObject(*uriOf("pelkdatadisc:/Docs/"));
    ASSERT_TRUE(docsFolder);
    EXPECT_EQ(utf8(docsFolder->getUri()->toASCIIString()), "pelkdatadisc:/Docs/");
    const auto root = files->createFileObject(*uriOf("pelkdatadisc:/"));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isFolder());
    // The root has no name of its own on the disc and takes the disc's title.
    EXPECT_EQ(utf8(root->getName()), "DISCTITLE");
    EXPECT_EQ(utf8(root->getUri()->toASCIIString()), "pelkdatadisc:/");

    EXPECT_EQ(namesIn(*files, "pelkdatadisc:/"), (std::vector<std::string>{"Docs/", "empty/"}));
    const std::vector<std::string> docs = {"deep/", "readme.txt"};
    EXPECT_EQ(namesIn(*files, "pelkdatadisc:/Docs/"), docs);
    EXPECT_EQ(namesIn(*files, "pelkdatadisc:/Docs"), docs) << "the trailing / is optional";
    EXPECT_TRUE(namesIn(*files, "pelkdatadisc:/empty/").empty());

    const auto readme = files->createFileObject(*uriOf("pelkdatadisc:/Docs/readme.txt"));
    ASSERT_TRUE(readme);
    EXPECT_TRUE(readme->isFile());
    // "read me" and its line feed make 8 bytes.
    EXPECT_EQ(readme->getSize(), 8);
    EXPECT_EQ(utf8(readme->getUri()->toASCIIString()), "pelkdatadisc:/Docs/readme.txt");
    EXPECT_GT(readme->getModifiedTimeMicros(), 0);
    EXPECT_EQ(files->createFileObject(*uriOf("pelkdatadisc:/Docs/README.TXT")), nullptr)
        << "names are compared exactly";
    // A URI of another scheme gives null here, while getAvailableSpaceInFolder below throws for
    // one.
    EXPECT_EQ(files->createFileObject(*uriOf("file:///etc/passwd")), nullptr);
    EXPECT_EQ(files->createFolderContentsCursor(*uriOf("file:///etc/")), nullptr);
    EXPECT_EQ(files->getRootUris()->getCount(), 1);
    // The two operations are refused differently: deleting reports false, copying throws.
    EXPECT_FALSE(files->deleteFile(*uriOf("pelkdatadisc:/Docs/readme.txt"), false));
    EXPECT_THROW(files->copyFile(*uriOf("pelkdatadisc:/Docs/readme.txt"), *uriOf("file:///tmp/x"),
                                 true, nullptr),
                 vanto::CMethodNotImplementedError);
    EXPECT_THROW(files->getAvailableSpaceInFolder(*uriOf("file:///tmp/")),
                 vanto::CURITypeNotSupportedError);
    EXPECT_EQ(files->getAvailableSpaceInFolder(*uriOf("pelkdatadisc:/")), 0);

    // Sub-cursors walk a folder's contents.
    const auto top = files->createFolderContentsCursor(*uriOf("pelkdatadisc:/"));
    // A cursor starts before its first entry, so next has to come first. It then stands on Docs,
    // and the sub-cursor's first entry is deep.
    ASSERT_TRUE(top && top->next());
    const auto sub = top->createSubFolderCursor();
    ASSERT_TRUE(sub && sub->next());
    EXPECT_EQ(utf8(sub->getUri()->toASCIIString()), "pelkdatadisc:/Docs/deep/");
}

TEST_F(DiscImageWrapperTest, FileStreamsReadSeekAndSkip) {
    // The disc is a temporary here, so data must hold a reference before the statement ends.
    const auto data = vanto::P<IDataDisc>(vanto::interfaceCast<IDataDisc>(discOf(m_image)));
    ASSERT_TRUE(data);
    const auto files = m_engine->createFileSystem(data);
    const auto entry = vanto::P<IFileObject>(vanto::interfaceCast<IFileObject>(
        files->createFileObject(*uriOf("pelkdatadisc:/Docs/deep/data.bin"))));
    ASSERT_TRUE(entry);
    const auto stream = m_engine->createInStream(entry);
    ASSERT_TRUE(stream);
    auto* seekable = vanto::interfaceCast<vanto::ISeekableInStream>(stream);
    ASSERT_NE(seekable, nullptr);
    EXPECT_EQ(stream->getSize(), 70000);
    char buffer[100];
    EXPECT_EQ(stream->read(buffer, 10), 10);
    // 10 bytes read and 69980 skipped put the position at 69990. Of the 70000 bytes 10 are left,
    // so the next read asks for 100 and gets 10, and the one after gets 0.
    EXPECT_EQ(stream->skip(69980), 69980) << "a skip moves the position";
    EXPECT_EQ(stream->getPosition(), 69990);
    EXPECT_EQ(stream->read(buffer, 100), 10);
    EXPECT_EQ(stream->read(buffer, 100), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    // Seeking works again after the end was reached, and counts from the start of the file.
    seekable->seek(5);
    EXPECT_EQ(stream->getPosition(), 5);
    // One byte past the size of 70000 is refused by the engine, while the two other kinds of seek
    // are not offered at all.
    EXPECT_THROW(seekable->seek(70001), CPELKException);
    EXPECT_THROW(seekable->seekFromEnd(1), vanto::CMethodNotImplementedError);
    EXPECT_THROW(seekable->seekRelative(1), vanto::CMethodNotImplementedError);
    // A folder has no content to stream.
    const auto folder = vanto::P<IFileObject>(
        vanto::interfaceCast<IFileObject>(files->createFileObject(*uriOf("pelkdatadisc:/Docs/"))));
    ASSERT_TRUE(folder);
    EXPECT_EQ(m_engine->createInStream(folder), nullptr);
}

TEST_F(DiscImageWrapperTest, AReadThatTheImageCannotGiveRaisesAnErrorNamingTheFile) {
    // The image ends in 300 KiB of padding, 307200 bytes. Cutting 320000 takes that and 12800
    // more, which reach into data.bin.
    stdfs::resize_file(m_image, stdfs::file_size(m_image) - 320000);
    const auto data = vanto::P<IDataDisc>(vanto::interfaceCast<IDataDisc>(discOf(m_image)));
    // The disc still opens and lists its files, since the cut only touches the end of the image.
    ASSERT_TRUE(data);
    const auto files = m_engine->createFileSystem(data);
    const auto entry = vanto::P<IFileObject>(vanto::interfaceCast<IFileObject>(
        files->createFileObject(*uriOf("pelkdatadisc:/Docs/deep/data.bin"))));
    ASSERT_TRUE(entry);
    // Both the opening of the stream and the reads are inside the try, so the error may come from
    // either.
    try {
        const auto stream = m_engine->createInStream(entry);
        ASSERT_TRUE(stream);
        std::vector<char> buffer(65536);
        // The whole file would take two reads and a third returning 0; the limit of 10 keeps a
        // stream that never ends from hanging the test.
        for (int i = 0; i < 10 && stream->read(buffer.data(), 65536) > 0; ++i) {
        }
        ADD_FAILURE() << "the cut file read to its end";
    } catch (const CPELKException& error) {
        EXPECT_NE(utf8(error.getMessage()).find("data.bin"), std::string::npos)
            << utf8(error.getMessage());
    }
}

TEST_F(DiscImageWrapperTest, ImagesYieldTheDiscKindOfTheirComponents) {
    // The ISO's bytes become the data part of the first image; the empty text gives the second one
    // no data part.
    pelk2::testsupport::writeCueBin(m_folder / "mixed.cue", fileText(m_image), 2);
    pelk2::testsupport::writeCueBin(m_folder / "audio.cue", "", 3);

    const vanto::P<IDisc> mixed = discOf(m_folder / "mixed.cue");
    ASSERT_TRUE(mixed);
    // Both plain pointers refer to the object that mixed keeps alive, so they are good only as
    // long as it is.
    auto* mixedData = vanto::interfaceCast<IDataDisc>(mixed);
    auto* mixedAudio = vanto::interfaceCast<IAudioDisc>(mixed);
    ASSERT_TRUE(mixedData && mixedAudio);
    EXPECT_EQ(utf8(mixedData->getTitle()), "DISCTITLE");
    // writeCueBin got 2 along with the data and 3 without it, and both discs report 3 tracks: the
    // data track is counted too.
    EXPECT_EQ(mixedAudio->getTrackCount(), 3);
    EXPECT_EQ(namesIn(*m_engine->createFileSystem(mixedData), "pelkdatadisc:/"),
              (std::vector<std::string>{"Docs/", "empty/"}));

    const vanto::P<IDisc> audio = discOf(m_folder / "audio.cue");
    ASSERT_TRUE(audio);
    EXPECT_EQ(vanto::interfaceCast<IDataDisc>(audio), nullptr);
    ASSERT_NE(vanto::interfaceCast<IAudioDisc>(audio), nullptr);
    EXPECT_EQ(vanto::interfaceCast<IAudioDisc>(audio)->getTrackCount(), 3);
    // The address given to the project must have travelled on to the disc.
    EXPECT_EQ(utf8(audio->getSourceUri()->getFileName()), "audio.cue");
}

TEST_F(DiscImageWrapperTest, ARefusedImageGivesNoDiscAndAnEngineWithoutHandleNoProject) {
    // Plain text under an image's extension, so the refusal has to come from the contents.
    std::ofstream(m_folder / "notes.iso") << std::string(50000, 'n');
    const vanto::P<IProject> project = m_engine->createDiscImageProject();
    const auto uri = vanto::globalObject<vanto::IPathes>()->pathToUri(
        vanto::String::fromUTF8((m_folder / "notes.iso").c_str()));
    EXPECT_FALSE(project->setSourceDiscImageFile(uri));
    // The refused image's URI is still kept. The cast is needed because getSourceUri belongs to
    // CProject and not to IProject.
    EXPECT_EQ(utf8(dynamic_cast<CProject&>(*project).getSourceUri()->getFileName()), "notes.iso");
    EXPECT_EQ(project->getVirtualDisc(), nullptr);

    // This CPELK never gets a handle through setHandle, so creating a project must throw.
    const auto bare = vanto::newObject<CPELK>();
    try {
        bare->createDiscImageProject();
        ADD_FAILURE() << "a project without an engine";
    } catch (const CPELKException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "PELK not initialized");
        // The title carries the error code as text.
        EXPECT_EQ(utf8(error.getTitle()), "1");
        EXPECT_EQ(error.getCode(), 1);
    }
}

TEST(DiscImageEngineTable, EveryEntryPointIsBoundAndAMissingOneIsNamed) {
    EXPECT_EQ(firstMissingEntry(engine()), nullptr);
    // A copy, so that clearing an entry leaves the engine's shared table whole.
    EngineTable table = engine();
    table.dataStreamSeek = nullptr;
    EXPECT_STREQ(firstMissingEntry(table), "PELK_DataStreamSeek");
    // The leading "/" is dropped and a trailing one added unless it is there; a lone "/" stays as
    // it is.
    EXPECT_EQ(utf8(engineFolderPathOf(vanto::String(u"/a/b"))), "a/b/");
    EXPECT_EQ(utf8(engineFolderPathOf(vanto::String(u"/a/b/"))), "a/b/");
    EXPECT_EQ(utf8(engineFolderPathOf(vanto::String(u"/"))), "/");
}

}  // namespace
