// The video CD and the super video CD as a user makes them, by clicks from the start page:
// movies made by FFmpeg for the standard, added through the open dialog and by a drop on the
// list, checked by the application's video analysis, a disc title typed, Next, an image file
// on the options page, CUE/BIN on the image options page, the write. The video-CD tools read
// what the image holds: vcd-info lists the standard, the title, the tracks and the entries;
// vcdxrip gives every movie back, its picture and sound packs exactly, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/videocd/VideoCdPages.h"
#include "kelvad/videocd/tests/MovieListTestSupport.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/engine/VideoCDLayout.h"
#include "vorx/engine/tests/VideoCDFixtures.h"
#include "vorx/video/MpegPack.h"

namespace videocdtest {
namespace {

// The project types of the two discs.
constexpr std::int32_t kTypeVcd = 6;
constexpr std::int32_t kTypeSvcd = 7;

std::vector<std::string> packsOf(const stdfs::path& path) {
    const auto bytes = tooltest::readFile<std::string>(path);
    std::vector<std::string> packs;
    for (std::size_t at = 0; at + vorx::engine::kVideoCDPackBytes <= bytes.size();
         at += vorx::engine::kVideoCDPackBytes) {
        packs.push_back(bytes.substr(at, vorx::engine::kVideoCDPackBytes));
    }
    return packs;
}

// The packs of a movie that carry picture or sound: what the ripper must give back as it was.
std::vector<std::string> pictureAndSound(const std::vector<std::string>& packs) {
    std::vector<std::string> kept;
    std::copy_if(packs.begin(), packs.end(), std::back_inserter(kept), [](const std::string& p) {
        const auto content = vorx::video::classifyMpegPack(
            reinterpret_cast<const std::uint8_t*>(p.data()), p.size());
        return content == vorx::video::MpegPackContent::kVideo ||
               content == vorx::video::MpegPackContent::kAudio;
    });
    return kept;
}

struct SDiscCase {
    const char* name;
    const char* menuEntry;
    std::int32_t type;
    Movie first;
    Movie dropped;
    // What vcd-info says of the standard.
    std::vector<std::string> listed;
};

class VideoCdRoad : public ::testing::TestWithParam<SDiscCase>, public roadtest::CRoadFlow {
protected:
    VideoCdRoad() {
        InstallVideoCdPages(*app);
        m_shotPrefix = std::string("vcd-road-") + GetParam().name;
    }

    // From the compilation page to the write page of a CUE/BIN pair at cue.
    CWriteStatusDlg* writeCueBin(const stdfs::path& cue) {
        IMainPage* const compilation = window->GetCurrentPage();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the video-CD page";
            return nullptr;
        }
        waitUpTo(5000, [&] { return window->GetCurrentPage() != compilation; });
        if (auto* const options = current<CInsertAndOptionsPage>()) {
            if (options->GetImageFileBox()->IsShown() && !options->GetImageFileBox()->GetValue()) {
                check(*options->GetImageFileBox(), true);
            }
            shoot(m_shotPrefix + "-options");
        }
        auto* const imageOptions = nextUntil<CDumpImageOptionsPage>(2);
        if (!imageOptions) {
            ADD_FAILURE() << "no image options page: " << allMessages();
            return nullptr;
        }
        type(roadtest::kImagePath, wxString::FromUTF8(cue.string()));
        EXPECT_TRUE(chooseFormat("CUE")) << formatLabels();
        shoot(m_shotPrefix + "-image-options");
        before = app->shown.size();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the image options page";
            return nullptr;
        }
        return waitForPage<CWriteStatusDlg>();
    }
};

TEST_P(VideoCdRoad, MoviesCompiledOnThePageAreWrittenToCueBin) {
    VIDEOCD_REQUIRE_FFMPEG();
    if (!tooltest::haveTools({"vcd-info", "vcdxrip"})) {
        GTEST_SKIP() << "vcdimager's tools are not installed";
    }
    const SDiscCase& c = GetParam();
    const stdfs::path first = moviePath(c.first);
    const stdfs::path dropped = moviePath(c.dropped);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(dropped.empty());
    // The user's own copies, named as a user names them.
    stdfs::create_directories(folder / "movies");
    const stdfs::path beach = folder / "movies" / "Beach.mpg";
    const stdfs::path garden = folder / "movies" / "Garden.mpg";
    stdfs::copy_file(first, beach);
    stdfs::copy_file(dropped, garden);

    ASSERT_TRUE(clickStartEntry("", c.menuEntry));
    auto* const page = waitForPage<CMovieListDlg>();
    ASSERT_NE(page, nullptr) << allMessages();
    EXPECT_EQ(app->GetProjectType(), c.type);
    EXPECT_TRUE(page->HasImageButtons()) << "feature 84 gives the image-button page";
    {
        CAddDialogAnswer answer(*page, {{beach}});
        insertpagestest::click(*page->GetButton(movielistids::kAdd));
        vanto::gui::win32::testing::yieldToEvents();
        ASSERT_TRUE(answer.answered);
    }
    // A file that is no movie is refused by the analysis, naming it; the movie after it in
    // the same drop still comes in.
    const stdfs::path notes = folder / "movies" / "notes.txt";
    statusflowtest::writeTree(folder / "movies", {{"notes.txt", "not a movie\n"}});
    const std::size_t shownBefore = app->shown.size();
    ASSERT_TRUE(CMovieListFlow::drop(*page, {notes, garden}));
    EXPECT_GE(waitForMessage("notes.txt", 2000, shownBefore), 0) << allMessages();
    ASSERT_EQ(page->GetList()->GetItemCount(), 2) << allMessages();
    EXPECT_EQ(page->GetList()->GetItemText(0, 1).utf8_string(), "Beach");
    EXPECT_EQ(page->GetList()->GetItemText(1, 1).utf8_string(), "Garden");
    type(movielistids::kTitleEdit, "Holiday 2026");
    EXPECT_NE(page->GetGroup()->GetLabel().utf8_string().find("Duration: (00:0"),
              std::string::npos);
    shoot(m_shotPrefix + "-compiled");

    // Back from the options page shows the same movies again.
    IMainPage* const compilation = window->GetCurrentPage();
    ASSERT_TRUE(next());
    waitUpTo(5000, [&] { return window->GetCurrentPage() != compilation; });
    ASSERT_TRUE(back());
    ASSERT_EQ(waitForPage<CMovieListDlg>(), page);
    EXPECT_EQ(page->GetList()->GetItemCount(), 2);
    EXPECT_EQ(page->GetTitleEdit()->GetValue().utf8_string(), "Holiday 2026");

    const stdfs::path cue = folder / "out" / "disc.cue";
    stdfs::create_directories(cue.parent_path());
    ASSERT_NE(writeCueBin(cue), nullptr) << allMessages();
    ASSERT_GE(outcome("successfully"), 0) << allMessages();
    shoot(m_shotPrefix + "-written");

    int status = 0;
    const std::string info =
        tooltest::captureAll("vcd-info --no-banner --cue-file " + tooltest::quote(cue), &status);
    EXPECT_EQ(status, 0) << info;
    std::vector<std::string> expected = c.listed;
    expected.insert(expected.end(), {"album id: `Holiday 2026'", "CD-ROM TRACKS (1 - 3)",
                                     "entries: 2", "ENTRY[00]: track#  1", "ENTRY[01]: track#  2"});
    for (const std::string& line : expected) {
        EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
    }
    const std::string rip = tooltest::captureAll(
        "cd " + tooltest::quote(cue.parent_path()) + " && vcdxrip --cue-file disc.cue -o disc.xml",
        &status);
    ASSERT_EQ(status, 0) << rip;
    const stdfs::path sources[] = {beach, garden};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto ripped =
            packsOf(cue.parent_path() / ("avseq0" + std::to_string(i + 1) + ".mpg"));
        const auto source = pictureAndSound(packsOf(sources[i]));
        EXPECT_FALSE(source.empty());
        EXPECT_TRUE(pictureAndSound(ripped) == source);
    }
}

INSTANTIATE_TEST_SUITE_P(Discs, VideoCdRoad,
                         ::testing::Values(SDiscCase{"vcd",
                                                     "Video CD (VCD)",
                                                     kTypeVcd,
                                                     Movie::kPalVcd,
                                                     Movie::kPalVcdShort,
                                                     {"VCD 2.0 detected", "volume id: `VIDEOCD'"}},
                                           SDiscCase{"svcd",
                                                     "Super Video CD (SVCD)",
                                                     kTypeSvcd,
                                                     Movie::kNtscSvcd,
                                                     Movie::kNtscSvcdShort,
                                                     {"SVCD detected", "volume id: `SUPERVCD'"}}),
                         [](const ::testing::TestParamInfo<SDiscCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace videocdtest
