/*
 * Checks the estimators at three depths: file estimators on URIs alone, evaluate on hand-made
 * samples, and whole folder walks over real files in a temporary directory. The walks build their
 * tree with files, pass it on through folderUri and compare the value with one worked out from the
 * thresholds and weights. Listeners that record or count their calls show how many items were
 * announced and that an abort stops the walk at once.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/filesystem/smart/FileEstimator.h"
#include "vanto/filesystem/smart/FolderEstimator.h"

namespace vanto::filesystem::smart {
namespace {

P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    return newURIFromString(uri, String::fromUTF8Bytes(text));
}

// Converts to std::string so that the lists can be sorted and compared with the literals below.
std::vector<std::string> texts(const std::vector<String>& list) {
    std::vector<std::string> out;
    for (const String& text : list) {
        out.push_back(text.toStdString());
    }
    return out;
}

TEST(FileEstimatorTest, JudgesByExtensionIgnoringCase) {
    struct Case {
        const char* uri;
        double music, picture, video, document;
    };
    // Only the last extension counts, so archive.mp3.zip is not music. README has no dot, and the
    // closing slash makes album.mp3/ a folder, so both give 0 for each kind.
    const Case cases[] = {
        {"file:///m/SONG.MP3", 1, 0, 0, 0},   {"file:///m/a%20b.Flac", 1, 0, 0, 0},
        {"file:///p/IMG_1.jpeg", 0, 1, 0, 0}, {"file:///p/scan.TIFF", 0, 1, 0, 0},
        {"file:///v/film.mkv", 0, 0, 1, 0},   {"file:///v/rec.dvr-ms", 0, 0, 1, 0},
        {"file:///d/notes.txt", 0, 0, 0, 1},  {"file:///d/report.docx", 0, 0, 0, 1},
        {"file:///d/README", 0, 0, 0, 0},     {"file:///d/archive.mp3.zip", 0, 0, 0, 0},
        {"file:///d/album.mp3/", 0, 0, 0, 0},
    };
    CMusicFileEstimator music;
    CPictureFileEstimator pictures;
    CVideoFileEstimator videos;
    CDocumentFileEstimator documents;
    for (const Case& c : cases) {
        const P<IURI> uri = uriOf(c.uri);
        EXPECT_EQ(music.estimate(*uri, nullptr), c.music) << c.uri;
        EXPECT_EQ(pictures.estimate(*uri, nullptr), c.picture) << c.uri;
        EXPECT_EQ(videos.estimate(*uri, nullptr), c.video) << c.uri;
        EXPECT_EQ(documents.estimate(*uri, nullptr), c.document) << c.uri;
    }
}

TEST(FileEstimatorTest, PictureAndVideoListsComeFromTheMimeTableInItsOrder) {
    const std::vector<std::string> pictures = {
        ".bmp",  ".cgm", ".gif", ".ief",  ".jp2", ".jpe",  ".jpeg", ".jpg", ".pct", ".pic", ".pict",
        ".png",  ".svg", ".tif", ".tiff", ".djv", ".djvu", ".wbmp", ".ras", ".ico", ".mac", ".pnt",
        ".pntg", ".pnm", ".pbm", ".pgm",  ".ppm", ".qti",  ".qtif", ".rgb", ".xbm", ".xpm", ".xwd"};
    const std::vector<std::string> videos = {
        ".3gp",  ".mts", ".m2ts", ".flv",  ".h263", ".h264", ".m2t",    ".mkv",    ".mod",
        ".mp4",  ".vob", ".mpe",  ".mpeg", ".mpg",  ".ts",   ".dvr-ms", ".dvr-ms", ".m2v",
        ".m1v",  ".mov", ".qt",   ".m4u",  ".mxu",  ".webm", ".vp9",    ".vp8",    ".wtv",
        ".divx", ".dif", ".dv",   ".m4v",  ".asf",  ".wmv",  ".avi",    ".movie"};
    // The pictures are compared unsorted, so a change in the order of the list fails here too, not
    // just a missing or added extension.
    EXPECT_EQ(texts(CPictureFileEstimator().getExtensions()), pictures);
    auto actualVideos = texts(CVideoFileEstimator().getExtensions());
    // ".dvr-ms" stands under two video types; where the second copy falls depends on the
    // order of those types, so compare the multiset of entries.
    std::vector<std::string> expected = videos;
    std::sort(expected.begin(), expected.end());
    std::sort(actualVideos.begin(), actualVideos.end());
    EXPECT_EQ(actualVideos, expected);
}

TEST(FileEstimatorTest, ListenerSeesTheFileAndMayAbort) {
    struct Listener : CObject, IEstimationProcessListener {
        std::vector<std::string> seen;
        bool answer = true;
        bool onProcessItem(const IURI& item) override {
            seen.push_back(item.toString().toStdString());
            return answer;
        }
    };
    const P<Listener> listener = newObject<Listener>();
    const P<IURI> uri = uriOf("file:///a/b.ogg");
    EXPECT_EQ(CMusicFileEstimator().estimate(*uri, listener.get()), 1);
    // The file is still an .ogg that gave 1 above; the refusal alone turns the result into -1. The
    // refused call is recorded as well, hence two entries in seen.
    listener->answer = false;
    EXPECT_EQ(CMusicFileEstimator().estimate(*uri, listener.get()), -1);
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"file:///a/b.ogg", "file:///a/b.ogg"}));
}

// Real folders under /tmp, listed through the process-wide file-system manager.
class FolderEstimatorTest : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the six X characters in place, so it needs the writable
    // buffer of the string. root is set only after the directory exists, because a failed ASSERT
    // leaves SetUp early.
    void SetUp() override {
        std::string folder =
            (std::filesystem::temp_directory_path() / "tw_estimate_XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        root = folder;
    }
    // The error_code overload reports a failed removal through its argument instead of throwing,
    // so cleaning up does not fail a test.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // count files name0.ext ... in the folder (made when missing).
    void files(const std::string& folder, int count, const std::string& extension) const {
        // The extension without its dot goes into the base name, as in fmp30.mp3, and the counter
        // starts at 0 on each call. A second call with the same folder and extension therefore
        // rewrites the same files rather than adding more.
        std::filesystem::create_directories(root + "/" + folder);
        for (int i = 0; i < count; ++i) {
            std::ofstream(root + "/" + folder + "/f" + extension.substr(1) + std::to_string(i) +
                          extension)
                << "x";
        }
    }
    P<IURI> folderUri(const std::string& folder) const {
        return uriOfNativePath(String::fromUTF8Bytes(root + "/" + folder + "/"));
    }

    std::string root;
};

TEST_F(FolderEstimatorTest, FoldsFileSharesIntoTheKindsVerdict) {
    struct Case {
        std::vector<std::pair<int, std::string>> content;
        double music, picture, video, document;
    };
    // Several rows sit on a threshold. Ten pictures of twenty are a share of 0.5, which is not
    // more than half; six documents of ten are 0.6, which is not above 0.6. Nine pictures and
    // three videos make a video share of 0.25, below 0.3 and above 0.2, so both kinds accept the
    // folder. Without subfolders the result is the bare verdict, which allows exact comparison.
    const std::vector<Case> cases = {
        {{{40, ".mp3"}, {10, ".jpg"}}, 1, 0, 0, 0}, {{{5, ".mp3"}, {5, ".txt"}}, 0, 0, 0, 0},
        {{{10, ".jpg"}, {10, ".mov"}}, 0, 0, 1, 0}, {{{9, ".jpg"}, {3, ".avi"}}, 0, 1, 1, 0},
        {{{7, ".jpg"}, {3, ".avi"}}, 0, 0, 1, 0},   {{{7, ".txt"}, {3, ".jpg"}}, 0, 0, 0, 1},
        {{{6, ".txt"}, {4, ".jpg"}}, 0, 0, 0, 0},   {{}, 0, 0, 0, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string folder = "case" + std::to_string(index++);
        // The row without content makes no call to files, so its folder has to be created here.
        std::filesystem::create_directories(root + "/" + folder);
        for (const auto& [count, extension] : c.content) {
            files(folder, count, extension);
        }
        const P<IURI> uri = folderUri(folder);
        EXPECT_EQ(CMusicFolderEstimator(2).estimate(*uri, nullptr), c.music) << folder;
        EXPECT_EQ(CPictureFolderEstimator(2).estimate(*uri, nullptr), c.picture) << folder;
        EXPECT_EQ(CVideoFolderEstimator(2).estimate(*uri, nullptr), c.video) << folder;
        EXPECT_EQ(CDocumentFolderEstimator(2).estimate(*uri, nullptr), c.document) << folder;
    }
}

TEST_F(FolderEstimatorTest, SubfoldersCountWithWeightAndDepthLimit) {
    // Two subfolders, music 1 and music 0: S = (1 + 1 + 0) / 3.
    files("two/full", 3, ".mp3");
    files("two/empty", 3, ".txt");
    // The folder two holds no files of its own, so combine returns the subfolder value itself.
    EXPECT_NEAR(CMusicFolderEstimator(2).estimate(*folderUri("two"), nullptr), 2.0 / 3, 1e-12);
    // Files of the kind beside subfolders: (3 S + V) / 4 with S = 1, V = 0.
    files("mixed/full", 3, ".mp3");
    files("mixed", 3, ".txt");
    EXPECT_DOUBLE_EQ(CMusicFolderEstimator(2).estimate(*folderUri("mixed"), nullptr), 0.75);
    // Music only below the depth limit: the subfolder chain counts 0.
    files("deep/a/b/c", 5, ".mp3");
    // Here deep is level 0 and c is level 3. With limit 2, c yields 0 unopened and b, which has no
    // files, passes that 0 upwards. With limit 3, c is opened and its verdict 1 rises unchanged
    // through b and a, which hold no files either.
    EXPECT_EQ(CMusicFolderEstimator(2).estimate(*folderUri("deep"), nullptr), 0);
    EXPECT_EQ(CMusicFolderEstimator(3).estimate(*folderUri("deep"), nullptr), 1);
    // Depth 0 looks only at the folder's own files.
    files("flat/sub", 5, ".mp3");
    files("flat", 1, ".mp3");
    // The subfolder is level 1 and counts as 0, which is below 0.1, so the verdict on the single
    // .mp3 stands.
    EXPECT_EQ(CMusicFolderEstimator(0).estimate(*folderUri("flat"), nullptr), 1);
}

TEST(FolderEvaluateTest, SubfolderValuesAboveNineTenthsCountTwice) {
    struct Case {
        std::vector<double> subfolders;
        double expected;
    };
    // The first two rows enclose the limit: 0.9 has weight 1 and gives 0.9 / 2, while 0.95 has
    // weight 2 and gives 1.9 / 3.
    const Case cases[] = {
        {{0.9, 0.0}, 0.45}, {{0.95, 0.0}, 1.9 / 3}, {{1.0, 0.0}, 2.0 / 3}, {{0.05}, 0.05}, {{}, 0},
    };
    CMusicFolderEstimator estimator(2);
    for (const Case& c : cases) {
        // One list for the music estimator and one for the subfolders. The first stays empty, so
        // evaluate returns the weighted subfolder value. The URIs may be null because evaluate
        // reads only the values.
        CFolderEstimator::Samples samples(2);
        for (const double value : c.subfolders) {
            samples[1].push_back({nullptr, value});
        }
        EXPECT_NEAR(estimator.evaluate(samples), c.expected, 1e-12);
    }
    // Sampled files with a weak subfolder value: the verdict alone.
    CFolderEstimator::Samples samples(2);
    samples[0].push_back({nullptr, 1});
    samples[1].push_back({nullptr, 0.05});
    // Blending would give (3 * 0.05 + 1) / 4 = 0.2875, so the exact 1 shows that the weak
    // subfolder was ignored.
    EXPECT_EQ(estimator.evaluate(samples), 1);
}

// Refuses the call whose number, counted from 1, equals abortAt. The default -1 matches no call,
// so the listener then only counts.
struct CountingListener : CObject, IEstimationProcessListener {
    int calls = 0;
    int abortAt = -1;
    bool onProcessItem(const IURI&) override { return ++calls != abortAt; }
};

TEST_F(FolderEstimatorTest, SamplesAtMostFiftyOneFilesPerFolder) {
    files("many", 100, ".mp3");
    const P<CountingListener> music = newObject<CountingListener>();
    EXPECT_EQ(CMusicFolderEstimator(2).estimate(*folderUri("many"), music.get()), 1);
    // One call announces the folder and 51 announce files. The picture estimator below registers
    // two file estimators, so each sampled file is announced twice.
    EXPECT_EQ(music->calls, 1 + 51);
    const P<CountingListener> pictures = newObject<CountingListener>();
    EXPECT_EQ(CPictureFolderEstimator(2).estimate(*folderUri("many"), pictures.get()), 0);
    EXPECT_EQ(pictures->calls, 1 + 2 * 51);
}

TEST_F(FolderEstimatorTest, AnAbortAnywhereEndsEveryLevel) {
    files("tree/a/b", 4, ".mp3");
    files("tree/a", 4, ".mp3");
    // A full walk makes 11 calls: three folders and eight files. The loop refuses each of them in
    // turn, whatever order the folders are listed in, and the equal count shows that nothing is
    // announced after the refusal.
    for (int abortAt = 1; abortAt <= 11; ++abortAt) {
        const P<CountingListener> listener = newObject<CountingListener>();
        listener->abortAt = abortAt;
        EXPECT_EQ(CMusicFolderEstimator(2).estimate(*folderUri("tree"), listener.get()), -1)
            << abortAt;
        EXPECT_EQ(listener->calls, abortAt);
    }
}

}  // namespace
}  // namespace vanto::filesystem::smart
