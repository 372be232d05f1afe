// Video CDs and super video CDs of FFmpeg's movies written to CUE/BIN and read back by the
// video-CD tools: vcd-info lists the disc, vcdxrip gives the movies back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/Video.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/SimpleVideoProject.h"
#include "vorx/engine/VideoCDLayout.h"
#include "vorx/engine/tests/ProjectTestSupport.h"
#include "vorx/engine/tests/VideoCDFixtures.h"
#include "vorx/video/MpegPack.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using videocdtest::Movie;
using videocdtest::moviePath;
using vorx::Ref;
using namespace vorx::engine;

// The ids in the order they were recorded, used to explain a failed save and to check which
// message came last. The manager must have a recording sink.
std::vector<int32_t> messageIds(vorx::IManager* manager) {
    std::vector<int32_t> ids;
    for (const auto& m : vorx::recordingSinkOf(manager)->messages()) {
        ids.push_back(m.id);
    }
    return ids;
}

// The project is created with a plain pointer to the manager. Members are destroyed in reverse
// order, so the project goes first and the manager's reference outlives it.
struct Disc {
    Ref<vorx::IManager> manager;
    Ref<CSimpleVideoProject_Impl> project;
};

// Every disc gets a manager of its own, so its recorded messages are not mixed with those of
// another disc in the same test. A refused movie is reported but does not stop the building, as
// the function has to return a disc; the project then holds fewer movies than asked for.
Disc makeDisc(vorx::VideoCDStandard standard, const std::vector<stdfs::path>& movies,
              const char* title) {
    Disc disc;
    disc.manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    disc.project =
        Ref<CSimpleVideoProject_Impl>::adopt(CSimpleVideoProject_Impl::create(disc.manager.get()));
    auto options = Ref<vorx::IVideoCDOptions>::adopt(disc.project->GetOptions());
    options->SetStandard(int32_t(standard));
    disc.project->SetTitle(text(title).get());
    for (const auto& movie : movies) {
        // Appending keeps the movies in the order given, which the tests rely on when they match
        // item i with movies[i].
        auto item = Ref<vorx::ISimpleVideoItem>::adopt(
            disc.project->InsertItem(-1, text(movie.c_str()).get()));
        EXPECT_TRUE(item) << movie;
    }
    return disc;
}

// The serializer is given only the path of the CUE file; the BIN file appears beside it under the
// same stem. When this returns false, messageIds of the disc's manager tells the reason.
bool saveCueBin(Disc& disc, const stdfs::path& cue) {
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(disc.manager.get()));
    auto format =
        Ref<vorx::IFileFormat>::adopt(serializer->FindFileFormat(text(kFormatCueBin).get()));
    auto url = Ref<vorx::IString>::adopt(
        vorx::makeNarrowText(utf8Of(fileLocatorOf(cue.string())).c_str(), -1));
    // The implementation class also serves as other interfaces, such as a disc image source, so
    // the cast names the view to be saved.
    return serializer->Save(static_cast<vorx::IProject*>(disc.project.get()), url.get(),
                            format.get(), 0);
}

// The packs of an MPEG program stream of 2324-byte packs.
std::vector<std::string> packsOf(const stdfs::path& path) {
    const auto bytes = tooltest::readFile<std::string>(path);
    std::vector<std::string> packs;
    // Only whole packs are taken: 5000 bytes give two packs and the last 352 bytes are dropped.
    // Adding to at, and not subtracting from the size, keeps the unsigned arithmetic right for
    // files shorter than one pack.
    for (size_t at = 0; at + kVideoCDPackBytes <= bytes.size(); at += kVideoCDPackBytes) {
        packs.push_back(bytes.substr(at, kVideoCDPackBytes));
    }
    return packs;
}

// False for packs that hold something else, such as padding or the system header alone, which the
// ripper may leave out.
bool carriesPictureOrSound(const std::string& pack) {
    const auto content =
        vorx::video::classifyMpegPack(reinterpret_cast<const uint8_t*>(pack.data()), pack.size());
    return content == vorx::video::MpegPackContent::kVideo ||
           content == vorx::video::MpegPackContent::kAudio;
}

// copy_if keeps the order, so comparing two results also compares the sequence of the packs.
std::vector<std::string> pictureAndSoundPacks(const std::vector<std::string>& packs) {
    std::vector<std::string> kept;
    std::copy_if(packs.begin(), packs.end(), std::back_inserter(kept), carriesPictureOrSound);
    return kept;
}

// One row of the test: what goes onto the disc and which texts vcd-info must then print. Lines
// that depend on the movies' lengths are not listed here but worked out in the test.
struct StandardCase {
    const char* name;
    vorx::VideoCDStandard standard;
    Movie first;
    Movie second;
    const char* title;
    // What vcd-info says of the disc.
    std::vector<std::string> listed;
};

class VideoCDToCueBin : public ::testing::TestWithParam<StandardCase> {};

// Two movies of each standard on a CUE/BIN pair. vcd-info recognises the standard, the album
// title, the three tracks and the two entry points at the movies' first packs without a
// warning; vcdxrip gives the movies back. "Up to sector padding": the ripper leaves out the
// sectors that carry neither picture nor sound (the margins, and the packs of padding or of
// the system header alone), so the movies' video and audio packs must come back exactly, in
// order, and everything else the ripper gives must be such padding.
TEST_P(VideoCDToCueBin, VcdInfoListsTheDiscAndVcdxripGivesTheMoviesBack) {
    VIDEOCD_REQUIRE_FFMPEG();
    if (!tooltest::haveTools({"vcd-info", "vcdxrip"})) {
        GTEST_SKIP() << "vcdimager's tools are not installed";
    }
    const StandardCase& c = GetParam();
    const std::vector<stdfs::path> movies = {moviePath(c.first), moviePath(c.second)};
    ASSERT_FALSE(movies[0].empty());
    ASSERT_FALSE(movies[1].empty());
    tooltest::TempDir dir("videocd-cuebin");
    auto disc = makeDisc(c.standard, movies, c.title);
    ASSERT_TRUE(saveCueBin(disc, dir.path / "disc.cue"))
        << ::testing::PrintToString(messageIds(disc.manager.get()));

    int status = 0;
    const std::string info = tooltest::captureAll(
        "vcd-info --no-banner --cue-file " + tooltest::quote(dir.path / "disc.cue"), &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_EQ(info.find("WARN"), std::string::npos) << info;
    // The expected addresses come from the pack counts of the source files, one sector to a pack,
    // and are compared with what vcd-info reads from the written disc.
    const VideoCDLayout layout = layoutVideoCD({static_cast<int64_t>(packsOf(movies[0]).size()),
                                                static_cast<int64_t>(packsOf(movies[1]).size())});
    std::vector<std::string> expected = c.listed;
    if (c.standard == vorx::VideoCDStandard::kSuperVideoCD) {
        // A scan point every half second of each movie's playing time.
        int64_t points = 0;
        for (int32_t i = 0; i < 2; ++i) {
            auto item = Ref<vorx::ISimpleVideoItem>::adopt(disc.project->GetItem(i));
            // Playing time in ticks of the 90 kHz MPEG clock, so half a second is 45000 ticks.
            const auto clock = static_cast<int64_t>(item->GetDuration() * 90000);
            // Rounds up to whole half seconds: 270000 ticks (3 s) give 6 points and 270001 give 7.
            // Even the shortest movie counts for one.
            points += std::max<int64_t>(1, (clock + 44999) / 45000);
        }
        expected.push_back("scanpoints: " + std::to_string(points) + "\n");
    }
    // Three tracks for two movies, because the file system has the first one.
    expected.push_back("CD-ROM TRACKS (1 - 3)");
    expected.push_back("entries: 2");
    for (size_t i = 0; i < 2; ++i) {
        char line[96];
        // This list numbers the movies from 1, while the track table below also counts the
        // file-system track: the first movie is track 1 here and track 2 there.
        std::snprintf(line, sizeof line, "ENTRY[%02zu]: track#  %zu (SEQUENCE[%zu]), LSN %6lld", i,
                      i + 1, i, static_cast<long long>(layout.movies[i].firstPack));
        expected.push_back(line);
        // Minutes, seconds and frames count from 150 sectors before sector 0, at 75 frames a
        // second and 4500 a minute. A start of 450 gives 600, printed as 00:08:00 beside the plain
        // 000450.
        std::snprintf(line, sizeof line, "%zu: %02lld:%02lld:%02lld  %06lld  XA", i + 2,
                      static_cast<long long>((layout.movies[i].start + 150) / 4500),
                      static_cast<long long>((layout.movies[i].start + 150) / 75 % 60),
                      static_cast<long long>((layout.movies[i].start + 150) % 75),
                      static_cast<long long>(layout.movies[i].start));
        expected.push_back(line);
    }
    // The texts are looked for anywhere in the output, so their order is not checked; a miss
    // prints the whole listing.
    for (const std::string& line : expected) {
        EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
    }

    // The ripper writes its movies into the current folder, hence the cd into the temporary one,
    // which also lets the CUE file be named without a path.
    const std::string rip = tooltest::captureAll(
        "cd " + tooltest::quote(dir.path) + " && vcdxrip --cue-file disc.cue -o disc.xml", &status);
    ASSERT_EQ(status, 0) << rip;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto ripped = packsOf(dir.path / ("avseq0" + std::to_string(i + 1) + ".mpg"));
        // The share checked next guards the comparison after it: if the classifier turned down
        // every pack, two empty lists would compare equal. Of 300 packs more than 270 must count.
        const auto source = packsOf(movies[i]);
        // Nearly every pack of FFmpeg's movies carries picture or sound.
        EXPECT_GT(pictureAndSoundPacks(source).size(), source.size() * 9 / 10);
        // EXPECT_TRUE with == keeps a failure from printing the packs' binary content, as
        // EXPECT_EQ would.
        EXPECT_TRUE(pictureAndSoundPacks(ripped) == pictureAndSoundPacks(source));
        // The remaining packs must occur somewhere in the source; neither their number nor their
        // place is compared.
        for (const std::string& pack : ripped) {
            if (!carriesPictureOrSound(pack)) {
                EXPECT_NE(std::find(source.begin(), source.end(), pack), source.end());
            }
        }
    }
}

// The PAL pair sets the first two flags, one for each movie, and the NTSC pair sets none. The
// second title is longer than the 16 characters of the album id, so "Holiday 2026 and more" is
// listed as "Holiday 2026 and".
INSTANTIATE_TEST_SUITE_P(
    Standards, VideoCDToCueBin,
    ::testing::Values(StandardCase{"VideoCD",
                                   vorx::VideoCDStandard::kVideoCD,
                                   Movie::kPalVcd,
                                   Movie::kPalVcdShort,
                                   "Holiday 2026",
                                   {"VCD 2.0 detected", "volume id: `VIDEOCD'",
                                    "album id: `Holiday 2026'", "pal flags: 11000000", "LOT.VCD"}},
                      StandardCase{
                          "SuperVideoCD",
                          vorx::VideoCDStandard::kSuperVideoCD,
                          Movie::kNtscSvcd,
                          Movie::kNtscSvcdShort,
                          "Holiday 2026 and more",
                          {"SVCD detected", "volume id: `SUPERVCD'", "album id: `Holiday 2026 and'",
                           "pal flags: 00000000", "tracks: 2",
                           "audio: 1 stream, video: NTSC stream", "SEARCH.DAT"}}),
    [](const ::testing::TestParamInfo<StandardCase>& info) { return info.param.name; });

// Our own image file keeps the disc as the CUE/BIN pair does: saved, loaded and written to
// CUE/BIN again it gives the same BIN file.
TEST(VideoCDWrite, OurOwnImageFileKeepsTheVideoCd) {
    VIDEOCD_REQUIRE_FFMPEG();
    tooltest::TempDir dir("videocd-own");
    auto disc =
        makeDisc(vorx::VideoCDStandard::kSuperVideoCD, {moviePath(Movie::kNtscSvcdShort)}, "Own");
    // Both files below are saved from this one image. Building it a second time could give the
    // file system other dates, and the BIN files would differ for that reason alone.
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(disc.project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(disc.manager.get()));
    // The references these two helpers return are temporaries; they live until the Save or Load
    // call that uses their .get() has finished.
    const auto format = [&](const char* name) {
        return Ref<vorx::IFileFormat>::adopt(serializer->FindFileFormat(text(name).get()));
    };
    const auto url = [](const stdfs::path& path) {
        return Ref<vorx::IString>::adopt(
            vorx::makeNarrowText(utf8Of(fileLocatorOf(path.string())).c_str(), -1));
    };
    ASSERT_TRUE(serializer->Save(image.get(), url(dir.path / "disc.zubdisc").get(),
                                 format(kFormatOwnImage).get(), 0))
        << ::testing::PrintToString(messageIds(disc.manager.get()));
    ASSERT_TRUE(serializer->Save(image.get(), url(dir.path / "direct.cue").get(),
                                 format(kFormatCueBin).get(), 0));
    // Load is asked for the disc image view, so the result can go back to Save without a cast.
    auto loaded = Ref<vorx::IInterface>::adopt(
        serializer->Load(url(dir.path / "disc.zubdisc").get(), vorx::kIdSessionedDiscImage,
                         format(kFormatOwnImage).get(), 0));
    ASSERT_TRUE(loaded) << ::testing::PrintToString(messageIds(disc.manager.get()));
    ASSERT_TRUE(serializer->Save(loaded.get(), url(dir.path / "again.cue").get(),
                                 format(kFormatCueBin).get(), 0));
    // The whole BIN files are compared, so sectors outside the movies, such as gaps and file
    // system, must survive as well.
    EXPECT_TRUE(tooltest::readFile<std::string>(dir.path / "again.bin") ==
                tooltest::readFile<std::string>(dir.path / "direct.bin"));
}

TEST(VideoCDWrite, RefusesMoviesOfOtherPackSizesAndAProjectTooLargeForTheTarget) {
    VIDEOCD_REQUIRE_FFMPEG();
    tooltest::TempDir dir("videocd-refused");
    // FFmpeg's plain program streams have 2048-byte packs.
    const auto plain = dir.path / "plain.mpg";
    ASSERT_EQ(tooltest::run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=352x288:rate=25 "
                            "-t 1 -c:v mpeg1video -f mpeg " +
                            tooltest::quote(plain)),
              0);
    auto disc = makeDisc(vorx::VideoCDStandard::kVideoCD, {plain}, "Plain");
    // Inserting accepts the movie, as it is a valid program stream; the pack size is refused only
    // when the disc image is created.
    ASSERT_EQ(disc.project->GetItemCount(), 1);
    vorx::DiscImageTarget target;
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(disc.project->CreateDiscImage(target)));
    const auto messages = vorx::recordingSinkOf(disc.manager.get())->messages();
    // Must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, kMessageFileError);

    // Needed sectors above the target's capacity: refused before a movie is read.
    const auto large = dir.path / "large.mpg";
    stdfs::copy_file(moviePath(Movie::kPalVcdLong), large);
    stdfs::resize_file(large, 360000LL * kVideoCDPackBytes);
    auto big = makeDisc(vorx::VideoCDStandard::kVideoCD, {large}, "Large");
    // The 360000 packs alone are 151 sectors more than this capacity, before gaps, margins and the
    // file system are added.
    target.capacityBlocks = 359849;
    EXPECT_GT(big.project->GetNeededSectors(), target.capacityBlocks);
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(big.project->CreateDiscImage(target)));
    // That the capacity message is the last one shows the refusal came from the size and not from
    // a file error like the one above.
    EXPECT_EQ(messageIds(big.manager.get()).back(), kMessageCapacityExceeded);

    // No movies: nothing to write.
    auto empty = makeDisc(vorx::VideoCDStandard::kVideoCD, {}, "");
    // An empty project does report needed sectors for its file-system track, yet it gives no
    // image.
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(empty.project->CreateDiscImage({})));
}

}  // namespace
