/*
 * Makes disc images from a known source tree, opens them through disc-image projects and compares
 * what comes back with that tree. makeImage writes the tree and runs an outside tool on it,
 * openDisc turns the image into a project and its virtual disc, and treeOf walks a root cursor
 * down into a map from path to content. A missing tool shows as an empty image path, on which a
 * test skips itself or just that image. Large contents come from pattern, so the bytes expected at
 * an offset can be computed again for the comparison.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pelk2/tests/PelkTestSupport.h"
#include "pelk2/testsupport/ImageFixtures.h"

// Disc-image projects: ISO, UDF and CUE/BIN images opened as virtual discs, their folders
// walked through cursors and sub-cursors and their files read through data streams.

namespace {

using namespace pelktest;

// Encodes each UTF-16 unit by itself into one to three bytes, so the text has to stay within
// U+FFFF and free of surrogate pairs. U+00E4 takes the middle branch: 0xE4 >> 6 is 3, giving 0xC3,
// and 0xE4 & 0x3F is 0x24, giving 0xA4. A null text gives an empty string.
std::string utf8(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        const char32_t c = *text;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string utf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
        } else if ((c & 0xE0) == 0xC0) {
            out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (text[i + 1] & 0x3F)));
            i += 1;
        } else {
            out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                                                (text[i + 2] & 0x3F)));
            i += 2;
        }
    }
    return out;
}

// Disc path -> content ("/" ending for folders, whose content is empty).
using Tree = std::map<std::string, std::string>;

// Every entry below the cursor, read through sub-cursors and data streams.
void walk(PELK_HANDLE instance, PELK_HANDLE cursor, Tree& tree) {
    // A new cursor stands before its first entry, so the step comes before the first read. The
    // assertions below leave just the current call of walk: a failure in a subfolder ends that
    // folder, and the caller's loop goes on.
    while (PELK_DataCursorNext(cursor) == 1) {
        const std::string path = utf8(PELK_DataCursorGetDiscPathW(cursor));
        if (PELK_DataCursorIsFolder(cursor) == 1) {
            tree[path] = "";
            const Handle sub(PELK_DataCursorCreateSubCursor(cursor));
            ASSERT_TRUE(sub) << path;
            // A sub-cursor reports the folder it was opened on, in the same form as the parent's
            // entry for it.
            EXPECT_EQ(utf8(PELK_DataCursorGetDiscPathW(sub.get())), path);
            walk(instance, sub.get(), tree);
            continue;
        }
        EXPECT_GT(PELK_DataCursorGetLastModifiedTime(cursor), 0) << path;
        const char16_t* uri = PELK_DataCursorGetFileSourceURIW(cursor);
        ASSERT_NE(uri, nullptr) << path;
        const Handle stream(PELK_CreateDataStreamFromURIW(instance, uri, 0));
        ASSERT_TRUE(stream);
        // A stream goes through prepare, open and read in this order; its length is compared with
        // the cursor's size before a byte is read.
        ASSERT_EQ(PELK_DataStreamPrepare(stream.get()), 1) << path;
        ASSERT_EQ(PELK_DataStreamOpen(stream.get()), 1) << path;
        EXPECT_EQ(PELK_DataStreamGetLength(stream.get()), PELK_DataCursorGetSize(cursor));
        std::string content;
        char buffer[1000];
        uint32_t got = 0;
        // The loop ends on a failed read as well as on one that gives 0 bytes. The end-of-stream
        // check after it tells the two apart, so a failure cannot pass for a short file.
        while (PELK_DataStreamRead(stream.get(), buffer, sizeof buffer, &got) == 1 && got > 0) {
            content.append(buffer, got);
        }
        EXPECT_EQ(PELK_DataStreamIsEndOfStream(stream.get()), 1) << path;
        tree[path] = content;
    }
}

// Adds the making, opening and reading of images to PelkTest. The helpers that return a value use
// EXPECT, since ASSERT needs a function returning void; their callers therefore check the image
// path or the disc handle before going on.
class PelkImageTest : public PelkTest {
protected:
    // The files of the source tree the images are made from.
    Tree sourceTree() {
        // The tree holds the shapes that matter: nested folders, an empty folder, a name outside
        // ASCII, and files that do not fill their last 2048-byte sector. The 5003 bytes make two
        // full sectors and 907 bytes, the 300,000 make 146 sectors and 992 bytes.
        return {{"docs/", ""},      {"docs/readme.txt", "read me\n"},
                {"docs/deep/", ""}, {"docs/deep/n\xc3\xa4he.txt", std::string(5000, 'x') + "end"},
                {"empty/", ""},     {"big.bin", pattern(300000)}};
    }
    static std::string pattern(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            // i * 7 alone repeats after 256 bytes, which would make the 2048-byte sectors
            // identical. Adding i / 2048 shifts each sector by one: byte 0 is 0 and byte 2048 is
            // 1. The shift itself repeats after 256 sectors, or 524,288 bytes, so within 300,000
            // bytes a misplaced sector shows.
            bytes[i] = static_cast<char>((i * 7 + i / 2048) & 0xFF);
        }
        return bytes;
    }
    stdfs::path makeSource() {
        const stdfs::path root = m_folder / "source";
        for (const auto& [path, content] : sourceTree()) {
            // The trailing slash is what marks a folder in the map. "empty/" exists through this
            // branch alone, while the folders of files would also be made by writeText.
            if (path.ends_with('/')) {
                stdfs::create_directories(root / path);
            } else {
                writeText(root / path, content);
            }
        }
        return root;
    }
    // An image made by a command; empty when the tool is missing.
    stdfs::path makeImage(const std::string& tool, const std::string& options) {
        if (!haveTool(tool)) {
            return {};
        }
        const stdfs::path source = makeSource();
        // The name depends on the tool and not on the options, so a second genisoimage run in the
        // same test overwrites the first image.
        const stdfs::path image = m_folder / ("image-" + tool + ".iso");
        int status = 0;
        const std::string output =
            run(tool + " " + options + " -V TESTVOL -o " + quoted(image) + " " + quoted(source),
                &status);
        EXPECT_EQ(status, 0) << output;
        return image;
    }
    Handle openDisc(const stdfs::path& image, Handle& project) {
        // Assigning to a Handle swaps, so a project the caller's handle held before goes to the
        // temporary and is released with it. The project is handed out by reference so that the
        // caller keeps it alive next to the disc.
        project = Handle(PELK_CreateDiscImageProject2(m_instance.get()));
        EXPECT_TRUE(project);
        EXPECT_EQ(PELK_ProjectSetSourceDiscImageFileW(project.get(), u16(image.string()).c_str()),
                  1)
            << narrow(PELK_GetLastErrorTextW());
        return Handle(PELK_ProjectGetVirtualDisc(project.get()));
    }
    Tree treeOf(PELK_HANDLE disc) {
        Tree tree;
        const Handle root(PELK_DiscDataCreateCursorW(disc, u"/"));
        EXPECT_TRUE(root);
        // The root's own path is empty, not "/", which is why the paths in the tree start without
        // a slash.
        EXPECT_EQ(utf8(PELK_DataCursorGetDiscPathW(root.get())), "");
        walk(m_instance.get(), root.get(), tree);
        return tree;
    }
};

// One image to make. The options also choose the expected tree: exactly "-quiet" stands for an
// image without Joliet, Rock Ridge or UDF names.
struct MadeImage {
    const char* tool;
    const char* options;
};

TEST_F(PelkImageTest, DataImagesListAndStreamTheirTree) {
    const std::vector<MadeImage> images = {
        {"xorriso", "-as mkisofs -quiet -J -R"},
        {"genisoimage", "-quiet"},
        {"genisoimage", "-quiet -udf -J"},
    };
    for (const MadeImage& made : images) {
        SCOPED_TRACE(std::string(made.tool) + " " + made.options);
        // The source folder of the previous round goes first, so each image is made from a fresh
        // copy of the tree.
        stdfs::remove_all(m_folder / "source");
        const stdfs::path image = makeImage(made.tool, made.options);
        // A missing tool drops its own image and the loop goes on with the next one.
        if (image.empty()) {
            continue;
        }
        Handle project;
        const Handle disc = openDisc(image, project);
        ASSERT_TRUE(disc);
        EXPECT_EQ(PELK_DiscHasDataComponent(disc.get()), 1);
        EXPECT_EQ(PELK_DiscHasAudioComponent(disc.get()), 0);
        EXPECT_EQ(PELK_DiscIsVirtual(disc.get()), 1);
        EXPECT_EQ(PELK_DiscGetTrackCount(disc.get()), 1);
        EXPECT_EQ(narrow(PELK_DiscDataGetTitleW(disc.get())), "TESTVOL");
        Tree expected = sourceTree();
        // The two UTF-8 bytes of the umlaut are expected as two underscores, hence N__HE.TXT.
        if (std::string(made.options) == "-quiet") {
            // A plain ISO 9660 tree carries the names in capitals, 8.3 and versionless.
            expected = {{"DOCS/", ""},
                        {"DOCS/README.TXT", "read me\n"},
                        {"DOCS/DEEP/", ""},
                        {"DOCS/DEEP/N__HE.TXT", sourceTree()["docs/deep/n\xc3\xa4he.txt"]},
                        {"EMPTY/", ""},
                        {"BIG.BIN", pattern(300000)}};
            Tree got = treeOf(disc.get());
            // Names are compared as sets, apart from the contents, so a mismatch prints paths and
            // not 300,000 bytes of data.
            std::set<std::string> paths;
            std::set<std::string> wanted;
            for (const auto& entry : got) {
                paths.insert(entry.first);
            }
            for (const auto& entry : expected) {
                wanted.insert(entry.first);
            }
            EXPECT_EQ(paths, wanted);
            // operator[] adds an empty entry for a missing path, which then fails the comparison.
            // The path set was taken before, so it is not changed by this.
            EXPECT_EQ(got["DOCS/README.TXT"], "read me\n");
            EXPECT_EQ(got["BIG.BIN"], pattern(300000));
            continue;
        }
        EXPECT_EQ(treeOf(disc.get()), expected);
    }
}

TEST_F(PelkImageTest, StreamsSeekAndKeepTheirOwnPosition) {
    const stdfs::path image = makeImage("genisoimage", "-quiet -J");
    if (image.empty()) {
        GTEST_SKIP() << "genisoimage is missing";
    }
    Handle project;
    const Handle disc = openDisc(image, project);
    ASSERT_TRUE(disc);
    const Handle root(PELK_DiscDataCreateCursorW(disc.get(), u""));
    std::u16string uri;
    while (PELK_DataCursorNext(root.get()) == 1) {
        if (narrow(PELK_DataCursorGetNameW(root.get())) == "big.bin") {
            // The text is copied before the cursor moves on, so nothing here depends on the
            // pointer outliving the next step.
            uri = PELK_DataCursorGetFileSourceURIW(root.get());
        }
    }
    ASSERT_FALSE(uri.empty());
    // Two streams on one URI. The reads below alternate between them, so a position shared by the
    // two would show as wrong bytes.
    const Handle a(PELK_CreateDataStreamFromURIW(m_instance.get(), uri.c_str(), 0));
    const Handle b(PELK_CreateDataStreamFromURIW(m_instance.get(), uri.c_str(), 0));
    for (PELK_HANDLE s : {a.get(), b.get()}) {
        ASSERT_EQ(PELK_DataStreamPrepare(s), 1);
        ASSERT_EQ(PELK_DataStreamOpen(s), 1);
    }
    const std::string bytes = pattern(300000);
    char buffer[100];
    uint32_t got = 0;
    // a moves to 250,000 but b reads first and must still start at 0. Later b goes on at 100,
    // although a has meanwhile moved to 250,100.
    ASSERT_EQ(PELK_DataStreamSeek(a.get(), 250000), 1);
    ASSERT_EQ(PELK_DataStreamRead(b.get(), buffer, 100, &got), 1);
    EXPECT_EQ(std::string(buffer, got), bytes.substr(0, 100));
    ASSERT_EQ(PELK_DataStreamRead(a.get(), buffer, 100, &got), 1);
    EXPECT_EQ(std::string(buffer, got), bytes.substr(250000, 100));
    ASSERT_EQ(PELK_DataStreamRead(b.get(), buffer, 100, &got), 1);
    EXPECT_EQ(std::string(buffer, got), bytes.substr(100, 100));
    EXPECT_EQ(PELK_DataStreamGetPosition(a.get()), 250100);
    // Seeking backwards after a read has to work too.
    ASSERT_EQ(PELK_DataStreamSeek(a.get(), 10), 1);
    ASSERT_EQ(PELK_DataStreamRead(a.get(), buffer, 5, &got), 1);
    EXPECT_EQ(std::string(buffer, got), bytes.substr(10, 5));
    // The length, 300,000, is the last position allowed and one past it is refused. A read at the
    // length succeeds with 0 bytes: the end is not an error.
    EXPECT_EQ(PELK_DataStreamSeek(a.get(), 300001), 0);
    ASSERT_EQ(PELK_DataStreamSeek(a.get(), 300000), 1);
    ASSERT_EQ(PELK_DataStreamRead(a.get(), buffer, 100, &got), 1);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(PELK_DataStreamIsEndOfStream(a.get()), 1);
}

TEST_F(PelkImageTest, ACutShortImageFailsTheReadOfTheFileItCuts) {
    const stdfs::path image = makeImage("genisoimage", "-quiet -J");
    if (image.empty()) {
        GTEST_SKIP() << "genisoimage is missing";
    }
    // genisoimage places the root's files first: the image's middle lies in big.bin, whose
    // 300,000 bytes take nearly half of it, the rest being the tree and 300 KiB of padding.
    stdfs::resize_file(image, stdfs::file_size(image) / 2);
    Handle project;
    const Handle disc = openDisc(image, project);
    ASSERT_TRUE(disc);
    // Holds the last result for each file, 1 if it was read to its end and 0 if opening or reading
    // failed.
    std::map<std::string, int> reads;
    std::map<std::string, std::string> texts;
    const Handle root(PELK_DiscDataCreateCursorW(disc.get(), u""));
    std::vector<std::pair<std::string, std::u16string>> files;
    while (PELK_DataCursorNext(root.get()) == 1) {
        // Folders have no source URI and are left out, so the root contributes big.bin and docs
        // contributes readme.txt: the two files counted below.
        if (const char16_t* uri = PELK_DataCursorGetFileSourceURIW(root.get())) {
            const std::u16string copied = uri;
            files.emplace_back(narrow(PELK_DataCursorGetNameW(root.get())), copied);
        }
    }
    const Handle docs(PELK_DiscDataCreateCursorW(disc.get(), u"docs"));
    while (PELK_DataCursorNext(docs.get()) == 1) {
        if (const char16_t* uri = PELK_DataCursorGetFileSourceURIW(docs.get())) {
            const std::u16string copied = uri;
            files.emplace_back(narrow(PELK_DataCursorGetNameW(docs.get())), copied);
        }
    }
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [name, uri] : files) {
        const Handle stream(PELK_CreateDataStreamFromURIW(m_instance.get(), uri.c_str(), 0));
        ASSERT_EQ(PELK_DataStreamPrepare(stream.get()), 1) << narrow(PELK_GetLastErrorTextW());
        std::vector<char> buffer(65536);
        uint32_t got = 0;
        // A file that lies wholly past the cut may fail already when it is opened.
        int result = PELK_DataStreamOpen(stream.get());
        // Caps the loop at 100 reads. Whole, big.bin would need five full-size buffers, four of
        // 65,536 bytes and one of 37,856, so the cap stops just a stream that never ends.
        int rounds = 0;
        while (result == 1 &&
               (result = PELK_DataStreamRead(stream.get(), buffer.data(), 65536, &got)) == 1 &&
               got > 0 && ++rounds < 100) {
        }
        // readme.txt may end either way, depending on where the tool placed it. What is fixed is
        // that a failure carries PELK_ERROR_READ_INPUT and names the file.
        reads[name] = result;
        if (result == 0) {
            EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_READ_INPUT);
            texts[name] = narrow(PELK_GetLastErrorTextW());
            EXPECT_NE(texts[name].find(name), std::string::npos) << texts[name];
        }
    }
    EXPECT_EQ(reads["big.bin"], 0) << "the cut file's read fails, it does not end early";
}

TEST_F(PelkImageTest, CueBinImagesOfferTheirComponents) {
    const stdfs::path iso = makeImage("genisoimage", "-quiet -J");
    if (iso.empty()) {
        GTEST_SKIP() << "genisoimage is missing";
    }
    // The 2 passed beside the ISO's bytes yields three tracks, the data track being one of them;
    // the 3 passed for the second image yields three audio tracks and no data component.
    pelk2::testsupport::writeCueBin(m_folder / "mixed.cue", readText(iso), 2);
    pelk2::testsupport::writeCueBin(m_folder / "audio.cue", "", 3);
    {
        Handle project;
        const Handle disc = openDisc(m_folder / "mixed.cue", project);
        ASSERT_TRUE(disc);
        EXPECT_EQ(PELK_DiscHasDataComponent(disc.get()), 1);
        EXPECT_EQ(PELK_DiscHasAudioComponent(disc.get()), 1);
        EXPECT_EQ(PELK_DiscGetTrackCount(disc.get()), 3);
        const Tree tree = treeOf(disc.get());
        // The same tree as in the plain ISO must come out, so the reader has to find the file
        // system inside the BIN file's data track.
        EXPECT_EQ(tree, sourceTree());
    }
    {
        Handle project;
        const Handle disc = openDisc(m_folder / "audio.cue", project);
        ASSERT_TRUE(disc);
        EXPECT_EQ(PELK_DiscHasDataComponent(disc.get()), 0);
        EXPECT_EQ(PELK_DiscHasAudioComponent(disc.get()), 1);
        EXPECT_EQ(PELK_DiscGetTrackCount(disc.get()), 3);
        // The bare pointer is compared without a Handle because the refused call gives nothing to
        // release.
        EXPECT_EQ(PELK_DiscDataCreateCursorW(disc.get(), u""), nullptr);
        EXPECT_EQ(PELK_GetLastError(), PELK_ERROR_NO_DATA_COMPONENT);
    }
}

TEST_F(PelkImageTest, FilesThatAreNoImageAreRefused) {
    // ISO 9660 volume descriptors begin at sector 16, byte 32,768. At 100,000 bytes the file
    // reaches well past that, so it is refused for its content and not for being too short.
    writeText(m_folder / "notes.iso", std::string(100000, 'n'));
    // A readable cue sheet whose BIN file does not exist. The third name in the loop has no file
    // at all.
    writeText(m_folder / "broken.cue", "FILE \"missing.bin\" BINARY\n  TRACK 01 MODE1/2352\n");
    for (const char* name : {"notes.iso", "broken.cue", "missing.iso"}) {
        SCOPED_TRACE(name);
        const Handle project(PELK_CreateDiscImageProject2(m_instance.get()));
        EXPECT_EQ(PELK_ProjectSetSourceDiscImageFileW(project.get(),
                                                      u16((m_folder / name).string()).c_str()),
                  0);
        // The text must name the file the caller passed. For the cue sheet that is broken.cue,
        // whatever else is said about the BIN file it refers to.
        EXPECT_NE(narrow(PELK_GetLastErrorTextW()).find(name), std::string::npos);
        EXPECT_EQ(PELK_ProjectGetVirtualDisc(project.get()), nullptr);
    }
    // A plain file URI, not one handed out by a cursor on an image. Neither preparing nor opening
    // may succeed with it.
    const Handle stream(PELK_CreateDataStreamFromURIW(m_instance.get(), u"file:///etc/passwd", 0));
    EXPECT_EQ(PELK_DataStreamPrepare(stream.get()), 0);
    EXPECT_EQ(PELK_DataStreamOpen(stream.get()), 0);
}

}  // namespace
