// Image files of the serializer: round trips of every format, the temporary name that keeps
// an older file on a stop or failure, bad files, and the raw sectors outside tools read.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/fs/CDSector.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"
#include "vorx/engine/CueBin.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/tests/ImageFileTestImages.h"

namespace {

namespace stdfs = std::filesystem;
using namespace vorx;
using namespace vorx::engine;
using namespace vorx::engine::testing;

// A file that is missing or cannot be opened reads as an empty string, so callers compare content
// or size rather than look for an error.
std::string readAll(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const stdfs::path& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line can read or load it. An existing file is truncated first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test its own folder, manager and serializer. The sink belongs to that manager and
// records messages and progress until clear() is called, so a test that loops over cases has to
// clear it between them or one case's errors count against the next.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tw-imagefile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        manager_ = Ref<IManager>::adopt(createManager());
        sink_ = recordingSinkOf(manager_.get());
        serializer_ = Ref<IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(manager_.get()));
    }
    void TearDown() override { stdfs::remove_all(folder_); }

    Ref<IString> url(const stdfs::path& path) {
        return Ref<IString>::adopt(makeNarrowText(("file://" + path.string()).c_str(), -1));
    }
    // An unknown identifier gives an empty Ref, which tests can check directly.
    Ref<IFileFormat> format(const char* identifier) {
        const auto name = Ref<IString>::adopt(makeNarrowText(identifier, -1));
        return Ref<IFileFormat>::adopt(serializer_->FindFileFormat(name.get()));
    }
    bool save(ISessionedDiscImage* image, const stdfs::path& path, const char* identifier) {
        // The url and format temporaries live until the end of the full expression, so the raw
        // pointers stay valid for the whole of Save.
        return serializer_->Save(image, url(path).get(), format(identifier).get(), 0);
    }
    Ref<ISessionedDiscImage> load(const stdfs::path& path, const char* identifier = nullptr) {
        // Without an identifier the serializer gets a null format and has to find the right one
        // itself. The cast below is valid because the object is requested under the matching
        // interface id.
        const Ref<IFileFormat> f = identifier ? format(identifier) : Ref<IFileFormat>();
        return Ref<ISessionedDiscImage>::adopt(static_cast<ISessionedDiscImage*>(
            serializer_->Load(url(path).get(), kIdSessionedDiscImage, f.get(), 0)));
    }
    // Error ids reported so far, in order.
    std::vector<int32_t> errors() const {
        std::vector<int32_t> ids;
        for (const CMessageSink::Message& m : sink_->messages()) {
            // Ids of zero and below count as errors here; messages with a positive id are passed
            // over.
            if (m.id <= 0) {
                ids.push_back(m.id);
            }
        }
        return ids;
    }
    // Names in the test folder (leftover temporary files would show here).
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    stdfs::path folder_;
    Ref<IManager> manager_;
    Ref<CMessageSink> sink_;
    Ref<IMultiUrlSerializer> serializer_;
};

// Reads a whole track back.
std::vector<unsigned char> trackBytes(IDiscImageTrack* track) {
    const auto stream = Ref<IBlockReadStream>::adopt(track->CreateStream());
    if (!stream) {
        return {};
    }
    std::vector<unsigned char> bytes(stream->GetSize());
    // Read takes a number of blocks and returns bytes. Cutting the vector to what arrived makes a
    // stream that ends early show up as a length mismatch in the comparison instead of as trailing
    // zeros.
    const uint64_t got = stream->Read(bytes.data(), stream->GetBlockCount());
    bytes.resize(got);
    return bytes;
}

// The bytes of a track that survive a round trip: all, but of XA form 1 blocks only the
// subheader and user data (a raw sector gets its EDC and parity computed on the way).
std::vector<unsigned char> comparable(const DiscTrackInfo& info, std::vector<unsigned char> bytes) {
    // Audio, mode 1 and data mode 9 tracks are compared whole; the other mode 2 tracks are trimmed
    // block by block.
    if (info.kind != kTrackMode2 || info.dataMode == 9) {
        return bytes;
    }
    std::vector<unsigned char> kept;
    for (size_t at = 0; at + 2336 <= bytes.size(); at += 2336) {
        // 2056 is 8 subheader bytes plus 2048 of user data, so the last 280 bytes of each
        // 2336-byte block are left out. The test image has zeros there, while a loaded one may
        // hold computed values.
        kept.insert(kept.end(), bytes.begin() + at, bytes.begin() + at + 2056);
    }
    return kept;
}

// Compares layout and every byte of two images; session start blocks only when asked.
void expectSameImage(ISessionedDiscImage* expected, ISessionedDiscImage* actual,
                     bool compareControl) {
    // The counts are asserted because the loops below index both images by the expected count. A
    // failed assertion leaves only this helper, and the calling test runs on.
    ASSERT_EQ(actual->GetSessionCount(), expected->GetSessionCount());
    for (int32_t s = 0; s < expected->GetSessionCount(); ++s) {
        const auto a = Ref<IDiscImageSession>::adopt(expected->GetSession(s));
        const auto b = Ref<IDiscImageSession>::adopt(actual->GetSession(s));
        EXPECT_EQ(b->GetStartBlock(), a->GetStartBlock()) << "session " << s;
        ASSERT_EQ(b->GetTrackCount(), a->GetTrackCount()) << "session " << s;
        for (int32_t t = 0; t < a->GetTrackCount(); ++t) {
            const auto ta = Ref<IDiscImageTrack>::adopt(a->GetTrack(t));
            const auto tb = Ref<IDiscImageTrack>::adopt(b->GetTrack(t));
            const DiscTrackInfo ia = ta->GetInfo();
            const DiscTrackInfo ib = tb->GetInfo();
            EXPECT_EQ(ib.kind, ia.kind) << "track " << t;
            EXPECT_EQ(ib.blocks, ia.blocks) << "track " << t;
            EXPECT_EQ(ib.pregap, ia.pregap) << "track " << t;
            EXPECT_EQ(ib.dataMode, ia.dataMode) << "track " << t;
            // An ISO file holds nothing but user blocks, so the round trip test passes false for
            // that format.
            if (compareControl) {
                EXPECT_EQ(ib.control, ia.control) << "track " << t;
            }
            // Both sides are trimmed by the expected track's info, so a wrong kind in the loaded
            // image cannot change what is compared. Comparing inside EXPECT_TRUE keeps a mismatch
            // from printing whole tracks as numbers.
            EXPECT_TRUE(comparable(ia, trackBytes(tb.get())) ==
                        comparable(ia, trackBytes(ta.get())))
                << "track " << t;
        }
    }
}

struct RoundTrip {
    const char* name;
    const char* format;
    const char* file;
    std::vector<MemorySession> sessions;
};

TEST_F(ImageFileTest, EachFormatGivesBackWhatItWrote) {
    MemoryTrack copyAudio = audioTrack(40, 150);
    // A control value that differs from audioTrack's 0 shows that the formats store the field and
    // do not just derive it from the track kind.
    copyAudio.info.control = 2;
    const std::vector<RoundTrip> cases = {
        {"data as ISO", kFormatIso, "data.iso", {{0, false, {dataTrack(300)}}}},
        {"data as CUE/BIN", kFormatCueBin, "data.cue", {{0, false, {dataTrack(300)}}}},
        {"audio as CUE/BIN",
         kFormatCueBin,
         "audio.cue",
         {{0, false, {audioTrack(100), audioTrack(75, 150), copyAudio}}}},
        {"mixed as CUE/BIN",
         kFormatCueBin,
         "mixed.cue",
         {{0, false, {dataTrack(200), audioTrack(80, 150), audioTrack(30)}}}},
        {"XA as CUE/BIN", kFormatCueBin, "xa.cue", {{0, false, {xaTrack(20)}}}},
        {"data as own image", kFormatOwnImage, "data.zubdisc", {{0, false, {dataTrack(300)}}}},
        {"mixed as own image",
         kFormatOwnImage,
         "mixed.zubdisc",
         {{0, false, {dataTrack(200), audioTrack(80, 150), copyAudio}}}},
        {"multisession as own image",
         kFormatOwnImage,
         "multi.zubdisc",
         {{0, true, {dataTrack(120)}}, {11400, false, {dataTrack(50, 150), xaTrack(10)}}}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        // Disc type 1 and closed = false both differ from memoryDiscImage's defaults of -1 and
        // true, so the own-image checks below look for values that were set on purpose.
        const auto image = memoryDiscImage(c.sessions, 1, false);
        const stdfs::path path = folder_ / c.file;
        ASSERT_TRUE(save(image.get(), path, c.format));
        // No format is named, so each case also checks that the file just written is recognized
        // without help.
        const auto back = load(path);
        ASSERT_TRUE(back);
        expectSameImage(image.get(), back.get(), std::string(c.format) != kFormatIso);
        // The disc type and the closed and recorded flags are checked only for the own image
        // format, the one expected to carry them.
        if (std::string(c.format) == kFormatOwnImage) {
            EXPECT_EQ(back->GetDiscType(), 1);
            EXPECT_FALSE(back->IsClosed());
            const auto first = Ref<IDiscImageSession>::adopt(back->GetSession(0));
            EXPECT_EQ(first->IsRecorded(), c.sessions[0].recorded);
        }
        // The list has gathered entries since the last clear, from the save and the load alike, so
        // back() is the final report of the two together.
        const auto progress = sink_->progress();
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().percent, 100);
        EXPECT_EQ(progress.back().kind, 1);
        EXPECT_TRUE(errors().empty());
        sink_->clear();
    }
}

// An ISO file keeps the 2048 user bytes of XA form 1 sectors and refuses form 2 sectors.
TEST_F(ImageFileTest, IsoFilesTakeTheUserDataOfXaForm1Sectors) {
    const auto image = memoryDiscImage({{0, false, {xaTrack(20)}}});
    ASSERT_TRUE(save(image.get(), folder_ / "xa.iso", kFormatIso));
    const auto back = load(folder_ / "xa.iso");
    ASSERT_TRUE(back);
    const auto track = Ref<IDiscImageTrack>::adopt(
        Ref<IDiscImageSession>::adopt(back->GetSession(0))->GetTrack(0));
    EXPECT_EQ(track->GetInfo().kind, kTrackMode1);
    std::vector<unsigned char> expected(20 * 2048);
    // The expected bytes come straight from patternFill with track number 1, the first number an
    // image gives out, and so do not depend on the XA block layout being taken apart correctly.
    for (int64_t block = 0; block < 20; ++block) {
        patternFill(1, block, expected.data() + block * 2048, 2048);
    }
    EXPECT_TRUE(trackBytes(track.get()) == expected);

    MemoryTrack form2 = xaTrack(20);
    form2.fill = [](int32_t t, int64_t block, unsigned char* out) {
        xaForm1Fill(t, block, out);
        if (block == 7) {
            // Bit 0x20 marks form 2 and is set in both copies of the subheader. Only block 7
            // differs, so the refusal has to come from looking at the individual blocks and not
            // just at the first one.
            out[2] = out[6] = 0x20;
        }
    };
    EXPECT_FALSE(
        save(memoryDiscImage({{0, false, {form2}}}).get(), folder_ / "xa.iso", kFormatIso));
    EXPECT_EQ(errors(), std::vector<int32_t>{-57});
    // The target is the file from the first save. It must still have its 40960 bytes; a file
    // written in place and given up at block 7 would be shorter.
    EXPECT_EQ(readAll(folder_ / "xa.iso").size(), 20u * 2048);
}

TEST_F(ImageFileTest, FormatsOfferedFitTheImage) {
    struct Case {
        const char* name;
        std::vector<MemorySession> sessions;
        std::vector<std::string> formats;
    };
    // The expected lists are compared in order, so the sequence ISO, CUE/BIN, own image is part of
    // what is checked. ISO drops out with audio or a second track, and CUE/BIN drops out with a
    // second session.
    const std::vector<Case> cases = {
        {"one data track",
         {{0, false, {dataTrack(10)}}},
         {kFormatIso, kFormatCueBin, kFormatOwnImage}},
        {"audio", {{0, false, {audioTrack(10)}}}, {kFormatCueBin, kFormatOwnImage}},
        {"mixed", {{0, false, {dataTrack(10), audioTrack(10)}}}, {kFormatCueBin, kFormatOwnImage}},
        {"two sessions",
         {{0, true, {dataTrack(10)}}, {11400, false, {dataTrack(10)}}},
         {kFormatOwnImage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = memoryDiscImage(c.sessions);
        const auto formats = Ref<IEnum>::adopt(serializer_->GetFileFormatsFor(image.get()));
        std::vector<std::string> ids;
        while (formats->HasMore()) {
            const auto f =
                Ref<IFileFormat>::adopt(static_cast<IFileFormat*>(formats->Next(kIdFileFormat)));
            // The identifier's Ref is a temporary that lasts until push_back has copied the text
            // into a std::string.
            ids.push_back(Ref<IString>::adopt(f->GetIdentifier())->GetText());
        }
        EXPECT_EQ(ids, c.formats);
    }
    // A null image gives an empty enumeration, not a null pointer, so callers can loop over the
    // result without a check.
    const auto nothing = Ref<IEnum>::adopt(serializer_->GetFileFormatsFor(nullptr));
    EXPECT_EQ(nothing->GetCount(), 0);
    // Asking about an image no format can hold reports nothing and leaves the last error.
    MemoryTrack odd = dataTrack(10);
    odd.info.kind = 7;
    // The thread's last error outlives earlier calls, so it is set to 0 right before the query;
    // the check below then shows whether the query itself changed it.
    setThreadLastError(0, nullptr);
    const auto none = Ref<IEnum>::adopt(
        serializer_->GetFileFormatsFor(memoryDiscImage({{0, false, {odd}}}).get()));
    EXPECT_EQ(none->GetCount(), 0);
    EXPECT_EQ(threadLastError(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ImageFileTest, FormatsNameThemselvesAndTheirExtensions) {
    // The lookup accepts the short name as well as the full identifier, and the identifier checks
    // further down show that upper case matches too.
    const auto cue = format("CUE/BIN");
    ASSERT_TRUE(cue);
    EXPECT_STREQ(Ref<IString>::adopt(cue->GetIdentifier())->GetText(), kFormatCueBin);
    const auto extensions = Ref<IEnum>::adopt(cue->EnumExtensions());
    // The first extension is the one checked, and it includes the dot. A format may list more
    // after it.
    const auto first = Ref<IString>::adopt(static_cast<IString*>(extensions->Next(kIdString)));
    EXPECT_STREQ(first->GetText(), ".cue");
    EXPECT_TRUE(format("FILEFORMAT.DISCIMAGE.ISO"));
    EXPECT_FALSE(format("fileformat.discimage.nrg"));
    // Adding or removing a format changes this number.
    EXPECT_EQ(serializer_->GetFileFormatCount(), 4);
}

// Stops, failures and a folder that cannot be written: the older file stays, nothing else
// appears in the folder, and the first error says why.
TEST_F(ImageFileTest, AnUnfinishedImageNeverReplacesAnOlderFile) {
    struct Case {
        const char* name;
        const char* format;
        const char* file;
        bool stop;       // the host answers yes to the stop question mid-write
        int64_t failAt;  // the track stream ends after these blocks (-1: never)
        int32_t error;
    };
    const std::vector<Case> cases = {
        {"stop during an ISO", kFormatIso, "old.iso", true, -1, -56},
        {"stop during a CUE/BIN", kFormatCueBin, "old.cue", true, -1, -56},
        {"stop during an own image", kFormatOwnImage, "old.zubdisc", true, -1, -56},
        {"short stream in an ISO", kFormatIso, "old.iso", false, 700, -18},
        {"short stream in a CUE/BIN", kFormatCueBin, "old.cue", false, 700, -18},
        {"short stream in an own image", kFormatOwnImage, "old.zubdisc", false, 700, -18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder keeps the files of the previous case out of the listing
        // taken below.
        stdfs::remove_all(folder_);
        stdfs::create_directory(folder_);
        const stdfs::path target = folder_ / c.file;
        writeAll(target, "older image");
        if (std::string(c.format) == kFormatCueBin) {
            // A CUE/BIN image is two files, so both get older content; replacing either one alone
            // would leave a pair that does not match.
            writeAll(binPathFor(target.string()), "older bin");
        }
        // Taken once the older files exist and before the save, so that a temporary file left
        // behind makes the later comparison fail.
        const std::vector<std::string> before = folderNames();
        MemoryTrack track = dataTrack(2000);
        track.failAfter = c.failAt;
        if (c.stop) {
            // onRead gets the block at which a read starts, and reads may cover many blocks, so
            // the test is >= 1000 and not equality. The stop therefore comes after part of the
            // 2000 blocks has been read, when there is unfinished output to throw away.
            track.onRead = [this](int64_t block) {
                if (block >= 1000) {
                    sink_->setCancelled(true);
                }
            };
        }
        const auto image = memoryDiscImage({{0, false, {track}}});
        EXPECT_FALSE(save(image.get(), target, c.format));
        // The sink is shared by the cases, and a cancel request still standing would stop the next
        // save for the wrong reason.
        sink_->setCancelled(false);
        EXPECT_EQ(readAll(target), "older image");
        if (std::string(c.format) == kFormatCueBin) {
            EXPECT_EQ(readAll(binPathFor(target.string())), "older bin");
        }
        EXPECT_EQ(folderNames(), before);
        ASSERT_FALSE(errors().empty());
        // More errors may follow as the failure travels upwards, so only the first is compared
        // with the cause.
        EXPECT_EQ(errors().front(), c.error);
        EXPECT_EQ(threadLastError(), c.error);
        sink_->clear();
    }
}

TEST_F(ImageFileTest, AFolderThatCannotBeWrittenFailsWithAFileError) {
    const auto image = memoryDiscImage({{0, false, {dataTrack(10)}}});
    EXPECT_FALSE(save(image.get(), folder_ / "missing" / "x.iso", kFormatIso));
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().front(), -19);
    // This takes the first message of any kind, so it relies on the error being reported before
    // anything else.
    const auto values = sink_->messages().front().values;
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->Contains("FILENAME"));
    EXPECT_TRUE(values->Contains("DETAIL"));
}

TEST_F(ImageFileTest, AFinishedImageReplacesAnOlderFile) {
    const stdfs::path target = folder_ / "disc.iso";
    writeAll(target, "older image");
    const auto image = memoryDiscImage({{0, false, {dataTrack(16)}}});
    ASSERT_TRUE(save(image.get(), target, kFormatIso));
    EXPECT_EQ(stdfs::file_size(target), 16u * 2048);
    // The exact listing shows that the temporary file was moved onto the target and not copied and
    // left beside it.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"disc.iso"});
}

// An image the user keeps private or behind a link: the finished image goes into the file the
// link names, the link stays, and so do the file's permissions.
TEST_F(ImageFileTest, AFinishedImageKeepsALinkToTheFileAndItsPermissions) {
    // The real file sits in a subfolder of its own, so a temporary file left beside it can be told
    // apart from the link in the parent folder.
    const stdfs::path real = folder_ / "kept" / "disc.iso";
    stdfs::create_directories(real.parent_path());
    writeAll(real, "older image");
    // Set explicitly because a new file's permissions depend on the umask. Owner read and write
    // only also differs from what a freshly created file commonly gets.
    stdfs::permissions(real, stdfs::perms::owner_read | stdfs::perms::owner_write);
    const stdfs::path link = folder_ / "disc.iso";
    stdfs::create_symlink(real, link);
    const auto image = memoryDiscImage({{0, false, {dataTrack(16)}}});
    ASSERT_TRUE(save(image.get(), link, kFormatIso));
    // is_symlink looks at the link itself, so it would fail if the finished file had been renamed
    // over the link's name. The size and permission checks then look at the file behind it.
    EXPECT_TRUE(stdfs::is_symlink(link));
    EXPECT_EQ(stdfs::file_size(real), 16u * 2048);
    EXPECT_EQ(stdfs::status(real).permissions() & stdfs::perms::all,
              stdfs::perms::owner_read | stdfs::perms::owner_write);
    EXPECT_EQ(
        std::distance(stdfs::directory_iterator(real.parent_path()), stdfs::directory_iterator()),
        1);
}

// Bad files fail with the engine message that names the problem and give no image.
TEST_F(ImageFileTest, BadFilesFailWithAClearMessage) {
    const auto image = memoryDiscImage({{0, false, {dataTrack(20), audioTrack(10)}}});
    ASSERT_TRUE(save(image.get(), folder_ / "good.cue", kFormatCueBin));
    ASSERT_TRUE(save(image.get(), folder_ / "good.zubdisc", kFormatOwnImage));
    const std::string bin = readAll(folder_ / "good.bin");
    const std::string own = readAll(folder_ / "good.zubdisc");
    const std::string cue = readAll(folder_ / "good.cue");
    // The checks below expect exactly one error per case, so anything recorded by the two good
    // saves is dropped first.
    sink_->clear();

    struct Case {
        const char* name;
        const char* file;
        std::string content;
        // This is also the stem of the BIN file's name and selects how the good BIN is shortened.
        const char* binContent;  // written as the cue's BIN when set
        int32_t error;
    };
    std::string unknownMode = cue;
    // Only the mode word changes. The sheet still names the complete good.bin, so the mode is the
    // one thing that can make the load fail.
    unknownMode.replace(unknownMode.find("AUDIO"), 5, "CDG");
    const std::vector<Case> cases = {
        {"truncated BIN", "cut.cue", cue, "cut", -27},
        {"BIN ending inside the first track", "short.cue", cue, "short", -27},
        {"cue with an unknown mode", "mode.cue", unknownMode, nullptr, -10},
        {"cue without tracks", "empty.cue", "REM nothing here\r\n", nullptr, -10},
        {"not our chunk file", "other.zubdisc", std::string(4096, 'x'), nullptr, -19},
        {"own image cut short", "cut.zubdisc", own.substr(0, own.size() - 3000), nullptr, -27},
        {"ISO of a partial block", "odd.iso", std::string(3000, '\0'), nullptr, -27},
        {"missing file", "gone.iso", std::string(), nullptr, -19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string content = c.content;
        if (c.binContent) {
            const std::string binName = std::string(c.binContent) + ".bin";
            // The sheet is pointed at the shortened BIN, so good.bin stays whole for the other
            // cases.
            content.replace(content.find("good.bin"), 8, binName);
            // The good BIN has 30 sectors of 2352 bytes, 70560 in all. Losing 1000 bytes ends it
            // inside the last sector of the audio track, while 5 sectors (11760 bytes) end it
            // inside the 20-block data track.
            writeAll(folder_ / binName, std::string(c.binContent) == "cut"
                                            ? bin.substr(0, bin.size() - 1000)
                                            : bin.substr(0, 2352 * 5));
        }
        if (std::string(c.name) != "missing file") {
            writeAll(folder_ / c.file, content);
        }
        EXPECT_FALSE(load(folder_ / c.file));
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors().front(), c.error);
        sink_->clear();
    }
}

// Track numbers run one after another: a sheet with a gap, a step back or a repeat is refused,
// naming the line of the first track out of order; sheets in order load.
TEST_F(ImageFileTest, CueSheetsWithTracksOutOfOrderAreRefusedNamingTheLine) {
    // Forty sectors are enough for the indexes used below, which start at frames 0, 10 and 20, so
    // track order alone decides whether a sheet loads.
    writeAll(folder_ / "tracks.bin", std::string(2352 * 40, '\0'));
    struct Case {
        std::vector<int> numbers;
        int badLine;  // 0: the sheet loads
    };
    const std::vector<Case> cases = {
        {{1, 3}, 4},    {{2, 1, 3}, 4}, {{1, 1, 3}, 4}, {{1, 99, 3}, 4},
        {{1, 2, 4}, 6}, {{1, 2, 3}, 0}, {{5, 6}, 0},
    };
    for (const Case& c : cases) {
        std::string sheet = "FILE \"tracks.bin\" BINARY\r\n";
        std::string trace;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            char lines[96];
            std::snprintf(lines, sizeof lines, "  TRACK %02d AUDIO\r\n    INDEX 01 00:00:%02zu\r\n",
                          c.numbers[i], i * 10);
            sheet += lines;
            trace += std::to_string(c.numbers[i]) + " ";
        }
        SCOPED_TRACE(trace);
        writeAll(folder_ / "tracks.cue", sheet);
        // Cleared at the start of the case because a sheet that loads leaves the loop body early
        // through continue.
        sink_->clear();
        const Ref<ISessionedDiscImage> image = load(folder_ / "tracks.cue");
        if (c.badLine == 0) {
            EXPECT_TRUE(image);
            EXPECT_TRUE(errors().empty());
            continue;
        }
        EXPECT_FALSE(image);
        ASSERT_EQ(errors(), std::vector<int32_t>{-10});
        const auto values = sink_->messages().front().values;
        ASSERT_TRUE(values);
        IInterface* object = nullptr;
        ASSERT_TRUE(values->GetInterface("DETAIL", &object) && object);
        // query has to run before the Release below: it takes its own reference to the text, and
        // the one received from GetInterface is then given back.
        const auto detail = query<IString>(object, kIdString);
        object->Release();
        ASSERT_TRUE(detail);
        EXPECT_NE(std::string(detail->GetText()).find("line " + std::to_string(c.badLine) + ":"),
                  std::string::npos)
            << detail->GetText();
    }
}

// The raw sectors carry sync, the address of their place on the disc and a valid EDC; the
// cue sheet is what outside tools read.
TEST_F(ImageFileTest, CueBinSectorsAreRealRawSectors) {
    const auto image = memoryDiscImage({{0, false, {dataTrack(10), audioTrack(5, 150)}}});
    ASSERT_TRUE(save(image.get(), folder_ / "raw.cue", kFormatCueBin));
    const std::string bin = readAll(folder_ / "raw.bin");
    // Ten data and five audio sectors make 15; the 150-block pregap is not stored in the BIN and
    // appears only as a PREGAP line in the sheet.
    ASSERT_EQ(bin.size(), 15u * 2352);
    const auto* sector = reinterpret_cast<const uint8_t*>(bin.data()) + 3 * 2352;
    static const uint8_t kSync[12] = {0,    0xff, 0xff, 0xff, 0xff, 0xff,
                                      0xff, 0xff, 0xff, 0xff, 0xff, 0};
    EXPECT_EQ(std::memcmp(sector, kSync, 12), 0);
    // Address 3 is 00:02:03 in BCD, mode 1.
    EXPECT_EQ(sector[12], 0x00);
    // Disc addresses start 150 frames before block 0, and a second has 75 frames: 3 + 150 = 153
    // frames, which is 2 seconds and 3 frames.
    EXPECT_EQ(sector[13], 0x02);
    EXPECT_EQ(sector[14], 0x03);
    EXPECT_EQ(sector[15], 1);
    // The EDC is stored with its lowest byte first and covers the 2064 bytes before it: 12 of
    // sync, 4 of header and 2048 of user data. The last byte is widened to unsigned first because
    // shifting it by 24 as an int could reach the sign bit.
    const uint32_t edc = sector[2064] | sector[2065] << 8 | sector[2066] << 16 |
                         static_cast<uint32_t>(sector[2067]) << 24;
    EXPECT_EQ(edc, sectorEdc(sector, 2064));
    // Times are minutes, seconds and frames. The pregap of 150 frames is 00:02:00, and INDEX 01 of
    // track 2 is 00:00:10 because it counts the 10 sectors before it in the BIN file, without the
    // pregap.
    EXPECT_EQ(readAll(folder_ / "raw.cue"),
              "FILE \"raw.bin\" BINARY\r\n"
              "  TRACK 01 MODE1/2352\r\n"
              "    INDEX 01 00:00:00\r\n"
              "  TRACK 02 AUDIO\r\n"
              "    PREGAP 00:02:00\r\n"
              "    INDEX 01 00:00:10\r\n");
}

// A CUE/BIN pair saved under the name of its BIN file is that BIN file with its cue sheet
// beside it; under any other name the name is the cue sheet's.
TEST_F(ImageFileTest, ACueBinPairIsNamedAfterTheFileTheUserNamed) {
    struct Case {
        const char* name;
        const char* cue;
        const char* bin;
        // Whether the names tell the format (a name without an extension does not).
        bool named;
    };
    const std::vector<Case> cases = {
        {"pair.cue", "pair.cue", "pair.bin", true},
        {"pair.bin", "pair.cue", "pair.bin", true},
        {"PAIR.BIN", "PAIR.cue", "PAIR.BIN", true},
        {"pair", "pair", "pair.bin", false},
    };
    const auto image = memoryDiscImage({{0, false, {dataTrack(10), audioTrack(5, 150)}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(save(image.get(), folder_ / c.name, kFormatCueBin));
        std::vector<std::string> expected = {c.cue, c.bin};
        // folderNames sorts by byte value, which puts "PAIR.BIN" before "PAIR.cue", so the
        // expected names are sorted the same way.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderNames(), expected);
        EXPECT_EQ(readAll(folder_ / c.bin).size(), 15u * 2352);
        // rfind with a start position of 0 can match only at the very beginning, so this checks
        // that the sheet opens with the FILE line naming the right BIN.
        EXPECT_EQ(readAll(folder_ / c.cue).rfind(std::string("FILE \"") + c.bin + "\" BINARY", 0),
                  0u)
            << readAll(folder_ / c.cue);
        // Either file of the pair opens the image, by the format or by its name; a sheet
        // without the extension is found only by the format and from itself.
        const std::vector<const char*> opened =
            c.named ? std::vector<const char*>{c.cue, c.bin} : std::vector<const char*>{c.cue};
        for (const char* file : opened) {
            SCOPED_TRACE(file);
            for (const char* identifier : {kFormatCueBin, static_cast<const char*>(nullptr)}) {
                if (!identifier && !c.named) {
                    continue;
                }
                const auto back = load(folder_ / file, identifier);
                ASSERT_TRUE(back);
                expectSameImage(image.get(), back.get(), true);
            }
        }
        // The folder is emptied because the next case expects to find just its own two files, and
        // several cases share a name.
        for (const std::string& name : folderNames()) {
            stdfs::remove(folder_ / name);
        }
    }
}

// Earlier builds saved a pair named for its BIN file as the sheet under that name and the BIN
// file with ".bin" added; such a sheet still opens by the format.
TEST_F(ImageFileTest, ASheetNamedLikeABinFileStillOpens) {
    const auto image = memoryDiscImage({{0, false, {dataTrack(10)}}});
    ASSERT_TRUE(save(image.get(), folder_ / "old.cue", kFormatCueBin));
    // The BIN data must move away before the sheet is written to old.bin, or it would be
    // overwritten. Removing old.cue at the end leaves the sheet in old.bin as the only one to
    // open.
    stdfs::rename(folder_ / "old.bin", folder_ / "old.bin.bin");
    std::string sheet = readAll(folder_ / "old.cue");
    sheet.replace(sheet.find("old.bin"), 7, "old.bin.bin");
    writeAll(folder_ / "old.bin", sheet);
    stdfs::remove(folder_ / "old.cue");
    const auto back = load(folder_ / "old.bin", kFormatCueBin);
    ASSERT_TRUE(back);
    expectSameImage(image.get(), back.get(), true);
}

TEST_F(ImageFileTest, UrlsAndPathsNameLocalFiles) {
    struct Case {
        const char* url;
        const char* path;
    };
    // An empty path means the text names no local file, as with another scheme, a relative path or
    // an encoded NUL, which would cut a C string short. An escape that is not valid hex, such as
    // %zz, stays as it is.
    const Case cases[] = {
        {"file:///tmp/a%20b%23c.iso", "/tmp/a b#c.iso"},
        {"/tmp/plain.iso", "/tmp/plain.iso"},
        {"file:///tmp/100%25.iso", "/tmp/100%.iso"},
        {"file:///tmp/bad%zz", "/tmp/bad%zz"},
        {"http://host/x.iso", ""},
        {"relative/x.iso", ""},
        {"file:///tmp/nul%00x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localPathOfUrl(c.url), c.path) << c.url;
    }
}

}  // namespace

namespace {

// bchunk reads our cue sheet and BIN back into the data track's user blocks and the audio
// tracks' PCM.
TEST_F(ImageFileTest, BchunkConvertsCueBinBack) {
    const auto image =
        memoryDiscImage({{0, false, {dataTrack(40), audioTrack(30, 150), audioTrack(20, 150)}}});
    ASSERT_TRUE(save(image.get(), folder_ / "mixed.cue", kFormatCueBin));
    const std::string command =
        "cd '" + folder_.string() + "' && bchunk -w mixed.bin mixed.cue out > bchunk.log 2>&1";
    // The test needs bchunk on the PATH: the shell returns a nonzero status if it is absent, and
    // the log printed on failure then holds the shell's message.
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(folder_ / "bchunk.log");
    const auto session = Ref<IDiscImageSession>::adopt(image->GetSession(0));
    const std::vector<std::string> outputs = {"out01.iso", "out02.wav", "out03.wav"};
    for (int32_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(outputs[t]);
        const auto track = Ref<IDiscImageTrack>::adopt(session->GetTrack(t));
        // The expected bytes come from the image in memory, not from a reload, so an error made
        // the same way in writing and in reading cannot hide.
        const std::vector<unsigned char> expected = trackBytes(track.get());
        std::string got = readAll(folder_ / outputs[t]);
        if (t > 0) {
            // A WAV file starts with a 44-byte header that is not part of the track. Checking the
            // length first matters because substr throws when its start lies past the end.
            ASSERT_GT(got.size(), 44u);
            EXPECT_EQ(got.substr(0, 4), "RIFF");
            got = got.substr(44);
        }
        // Equal sizes also show that the 150-block pregaps add nothing to the output: track 2 has
        // to be exactly 30 * 2352 = 70560 bytes of PCM.
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(std::memcmp(got.data(), expected.data(), expected.size()) == 0);
    }
}

}  // namespace

namespace {

TEST(SerializerEntryPoint, TheEngineAnswersTheGlobalSerializer) {
    // The engine is installed before the entry point is looked up and called. The lookup result
    // has no useful type of its own, so the signature in the cast must match the exported function
    // exactly.
    vorx::engine::install();
    const auto entry = reinterpret_cast<bool (*)(int32_t, vorx::IMultiUrlSerializer**)>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_Project_GetGlobalMultiURLSerializer"));
    ASSERT_NE(entry, nullptr);
    vorx::IMultiUrlSerializer* serializer = nullptr;
    // Of the two values tried, 111 is refused and 110 accepted. The refused call comes first,
    // while serializer is still null.
    EXPECT_FALSE(entry(111, &serializer));
    ASSERT_TRUE(entry(110, &serializer));
    // The entry point hands over a reference through its out parameter; adopting it releases that
    // reference at the end of the test.
    const auto held = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(serializer);
    const auto name =
        vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText("fileformat.discimage.vorx", -1));
    EXPECT_TRUE(vorx::Ref<vorx::IFileFormat>::adopt(held->FindFileFormat(name.get())));
}

}  // namespace
