/*
 * Drives a simple video project through its interfaces and checks the options and title, the
 * ordered movie list, the size and duration totals taken from that list, and the supported movie
 * file formats. A project comes from newProject, partOf gives the view that holds the list, insert
 * adds movies to it, and order reads the list back as file names. The projects share one manager
 * that lives until the process ends, but every test that needs a project makes its own. Tests with
 * real movies take them from moviePath and are skipped without FFmpeg.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vorx/Component.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/Video.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SimpleVideoProject.h"
#include "vorx/engine/VideoCDLayout.h"
#include "vorx/engine/tests/ProjectTestSupport.h"
#include "vorx/engine/tests/VideoCDFixtures.h"

namespace {

using projecttest::text;
using videocdtest::Movie;
using videocdtest::moviePath;
using vorx::Ref;

// The manager is a function static: the first call creates it, after install() has run, and later
// calls reuse it. It is set again before each creation because the entry point takes no manager
// argument. The reference put into made belongs to the caller, so it is adopted; the downcast fits
// because kIdProject was the view asked for.
Ref<vorx::IProject> newProject() {
    vorx::engine::install();
    static auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    VORX_Project_SetManager(manager.get());
    vorx::IInterface* made = nullptr;
    EXPECT_TRUE(VORX_Project_CreateSimpleVideoProject(vorx::kIdProject, &made));
    return Ref<vorx::IProject>::adopt(static_cast<vorx::IProject*>(made));
}

// The general reference from GetComponent is released on return; the queried one keeps the part
// alive for the caller.
Ref<vorx::ISimpleVideoComponent> partOf(vorx::IProject* project) {
    auto part = Ref<vorx::IInterface>::adopt(project->GetComponent("SimpleVideo"));
    return vorx::query<vorx::ISimpleVideoComponent>(part.get(), vorx::kIdSimpleVideoComponent);
}

// The wide text is converted while url still holds the string, so the result does not depend on
// the item afterwards.
std::string pathText(vorx::ISimpleVideoItem* item) {
    auto url = Ref<vorx::IString>::adopt(item->GetUrlText());
    return vorx::engine::utf8Of(url->GetWideText());
}

// The names of the movies' files in the part's order.
std::vector<std::string> order(vorx::ISimpleVideoComponent* part) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < part->GetItemCount(); ++i) {
        auto item = Ref<vorx::ISimpleVideoItem>::adopt(part->GetItem(i));
        // The item's text is a locator, but cutting it after the last slash as if it were a path
        // still gives the bare name, such as pal-3s.mpg.
        names.push_back(std::filesystem::path(pathText(item.get())).filename().string());
    }
    return names;
}

// Turns the path into a file locator first and hands over the item's reference, which is empty
// when the part refuses the movie. An at of -1 appends. The temporary string lives until
// InsertItem has returned.
Ref<vorx::ISimpleVideoItem> insert(vorx::ISimpleVideoComponent* part, int32_t at,
                                   const std::filesystem::path& path) {
    return Ref<vorx::ISimpleVideoItem>::adopt(part->InsertItem(
        at, text(vorx::engine::utf8Of(vorx::engine::fileLocatorOf(path.string())).c_str()).get()));
}

TEST(SimpleVideoProject, AnswersItsViewsKindAndStandard) {
    auto project = newProject();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetProjectKind(), vorx::kProjectSimpleVideo);
    auto part = partOf(project.get());
    ASSERT_TRUE(part);
    // Adopting the result inside the check releases the component if one is returned after all.
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(project->GetComponent("Audio")));
    auto totals =
        vorx::query<vorx::ISimpleVideoProject>(project.get(), vorx::kIdSimpleVideoProject);
    ASSERT_TRUE(totals);
    auto options = Ref<vorx::IVideoCDOptions>::adopt(part->GetOptions());
    EXPECT_EQ(options->GetStandard(), int32_t(vorx::VideoCDStandard::kVideoCD));
    options->SetStandard(int32_t(vorx::VideoCDStandard::kSuperVideoCD));
    // Asking for the options a second time shows that the setter reached the project and did not
    // change a detached copy.
    auto again = Ref<vorx::IVideoCDOptions>::adopt(part->GetOptions());
    EXPECT_EQ(again->GetStandard(), int32_t(vorx::VideoCDStandard::kSuperVideoCD));

    auto title = Ref<vorx::IString>::adopt(part->GetTitle());
    EXPECT_EQ(title->GetLength(), 0);
    // The literal is split after \xBC because a hex escape swallows every hex digit that follows,
    // and the b and e of "ber" are hex digits.
    part->SetTitle(projecttest::utf8Text("Ferien \xC3\xBC"
                                         "ber Berge")
                       .get());
    title = Ref<vorx::IString>::adopt(part->GetTitle());
    EXPECT_EQ(vorx::engine::utf8Of(title->GetWideText()),
              "Ferien \xC3\xBC"
              "ber Berge");
    // A null title clears the text; GetTitle must still return a string object, since the next
    // check calls GetLength on it directly.
    part->SetTitle(nullptr);
    EXPECT_EQ(Ref<vorx::IString>::adopt(part->GetTitle())->GetLength(), 0);

    // An empty project still needs the file-system track.
    EXPECT_EQ(totals->GetNeededSectors(),
              vorx::engine::kVideoCDLeadInPregap + vorx::engine::kVideoCDIsoTrackBlocks);
    EXPECT_EQ(totals->GetDuration(), 0.0);
}

TEST(SimpleVideoProject, InsertsRemovesAndMovesMoviesAndAddsUpTheirSizes) {
    // This has to stand in the test body itself: GTEST_SKIP returns from the function it is in, so
    // in a helper the test would run on.
    VIDEOCD_REQUIRE_FFMPEG();
    const auto three = moviePath(Movie::kPalVcd);
    const auto two = moviePath(Movie::kPalVcdShort);
    ASSERT_FALSE(three.empty());
    ASSERT_FALSE(two.empty());
    auto project = newProject();
    auto part = partOf(project.get());
    auto totals =
        vorx::query<vorx::ISimpleVideoProject>(project.get(), vorx::kIdSimpleVideoProject);

    auto a = insert(part.get(), -1, three);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->GetDuration(), 3.0, 0.1);
    EXPECT_EQ(a->GetSize(), static_cast<int64_t>(std::filesystem::file_size(three)));
    EXPECT_EQ(pathText(a.get()), vorx::engine::utf8Of(vorx::engine::fileLocatorOf(three.string())));
    // A plain absolute path is a locator too.
    auto b = Ref<vorx::ISimpleVideoItem>::adopt(part->InsertItem(0, text(two.c_str()).get()));
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->GetDuration(), 2.0, 0.1);
    // The list is now 2 s, 3 s, and the new movie goes between them. The same file may be in the
    // list twice, as separate items.
    insert(part.get(), 1, three);
    EXPECT_EQ(order(part.get()),
              (std::vector<std::string>{"pal-2s.mpg", "pal-3s.mpg", "pal-3s.mpg"}));

    // Positions outside the list and files that are no program stream are refused.
    EXPECT_FALSE(insert(part.get(), 4, three));
    EXPECT_FALSE(insert(part.get(), -2, three));
    tooltest::TempDir folder("videocd-bad");
    const auto notMpeg = folder.path / "clip.mpg";
    // The name ends in .mpg, so the refusal has to come from the content.
    tooltest::writeFile(notMpeg, std::string(10000, 'x'));
    EXPECT_FALSE(insert(part.get(), -1, notMpeg));
    EXPECT_FALSE(insert(part.get(), -1, folder.path / "missing.mpg"));
    EXPECT_FALSE(Ref<vorx::ISimpleVideoItem>::adopt(part->InsertItem(-1, nullptr)));
    // None of the refused calls may leave an item behind, so the count is still that of the three
    // good inserts.
    EXPECT_EQ(part->GetItemCount(), 3);

    // Sizes: every movie's packs with its gaps and margins, behind the file-system track.
    const int64_t packs3 = static_cast<int64_t>(std::filesystem::file_size(three)) / 2324;
    const int64_t packs2 = static_cast<int64_t>(std::filesystem::file_size(two)) / 2324;
    // A movie costs 180 sectors beyond its packs: a gap of 150 and two margins of 15. With one
    // 2324-byte pack to a sector, three movies need 150 + 300 + 540 = 990 sectors plus their
    // packs.
    const int64_t perTrack = 150 + 15 + 15;
    EXPECT_EQ(totals->GetNeededSectors(), 150 + 300 + 3 * perTrack + 2 * packs3 + packs2);
    // The byte size leaves out gaps and margins: it is 34 * 2048 = 69632 bytes plus the plain file
    // sizes.
    EXPECT_EQ(totals->GetSizeInBytes(),
              (2 + 32) * 2048 + 2 * static_cast<int64_t>(std::filesystem::file_size(three)) +
                  static_cast<int64_t>(std::filesystem::file_size(two)));
    // 3 + 3 + 2 seconds, with the tolerance of 0.1 allowed three times.
    EXPECT_NEAR(totals->GetDuration(), 8.0, 0.3);

    // Moves count the target in the list without the moving movie.
    struct Move {
        int32_t from;
        int32_t to;
        bool done;
        std::vector<std::string> after;
    };
    // The rows run on one list, so each starts from the order the row before it left. For {2, 1}
    // the 2 s movie is taken from the end of 3, 3, 2 and put at 1 of the remaining 3, 3, giving 3,
    // 2, 3. With two movies remaining, 2 is the last valid target, so {0, 3} is refused; {1, 1}
    // changes nothing but still succeeds.
    const Move moves[] = {
        {0, 2, true, {"pal-3s.mpg", "pal-3s.mpg", "pal-2s.mpg"}},
        {2, 1, true, {"pal-3s.mpg", "pal-2s.mpg", "pal-3s.mpg"}},
        {1, 1, true, {"pal-3s.mpg", "pal-2s.mpg", "pal-3s.mpg"}},
        {3, 0, false, {"pal-3s.mpg", "pal-2s.mpg", "pal-3s.mpg"}},
        {0, 3, false, {"pal-3s.mpg", "pal-2s.mpg", "pal-3s.mpg"}},
        {-1, 0, false, {"pal-3s.mpg", "pal-2s.mpg", "pal-3s.mpg"}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::to_string(m.from) + " to " + std::to_string(m.to));
        EXPECT_EQ(part->MoveItem(m.from, m.to), m.done);
        EXPECT_EQ(order(part.get()), m.after);
    }

    // Removal takes the very item, not an equal one.
    auto second = Ref<vorx::ISimpleVideoItem>::adopt(part->GetItem(1));
    EXPECT_TRUE(part->RemoveItem(second.get()));
    // The reference in second keeps the object alive after its removal, so this asks for a valid
    // item that is no longer in the list.
    EXPECT_FALSE(part->RemoveItem(second.get()));
    EXPECT_FALSE(part->RemoveItem(nullptr));
    EXPECT_EQ(order(part.get()), (std::vector<std::string>{"pal-3s.mpg", "pal-3s.mpg"}));
    EXPECT_FALSE(Ref<vorx::ISimpleVideoItem>::adopt(part->GetItem(2)));
    EXPECT_FALSE(Ref<vorx::ISimpleVideoItem>::adopt(part->GetItem(-1)));
}

TEST(SimpleVideoProject, TakesNoMoreThanNinetyEightMoviesAndReportsATooLargeProject) {
    VIDEOCD_REQUIRE_FFMPEG();
    const auto movie = moviePath(Movie::kPalVcdShort);
    ASSERT_FALSE(movie.empty());
    auto project = newProject();
    auto part = partOf(project.get());
    auto totals =
        vorx::query<vorx::ISimpleVideoProject>(project.get(), vorx::kIdSimpleVideoProject);
    // A CD holds at most 99 tracks and the file system takes one, which leaves 98 for movies.
    for (int i = 0; i < 98; ++i) {
        ASSERT_TRUE(insert(part.get(), -1, movie)) << i;
    }
    EXPECT_FALSE(insert(part.get(), -1, movie));
    EXPECT_EQ(part->GetItemCount(), 98);

    // A movie large enough to pass a CD's 80 minutes: the needed sectors say so (the movie is
    // only measured, never read, so a sparse file does).
    tooltest::TempDir folder("videocd-large");
    const auto large = folder.path / "large.mpg";
    std::filesystem::copy_file(moviePath(Movie::kPalVcdLong), large);
    // 80 minutes * 60 seconds * 75 sectors are 360000 sectors, so the packs alone fill the CD.
    // Growing the file adds zeros behind the real movie, whose start is still there to be
    // analysed.
    std::filesystem::resize_file(large, 360000LL * 2324);
    auto big = Ref<vorx::IProject>(newProject());
    auto bigPart = partOf(big.get());
    ASSERT_TRUE(insert(bigPart.get(), -1, large));
    auto bigTotals = vorx::query<vorx::ISimpleVideoProject>(big.get(), vorx::kIdSimpleVideoProject);
    // By the sums of the test above this comes to 360000 + 450 + 180 = 360630 sectors.
    EXPECT_GT(bigTotals->GetNeededSectors(), 360000);
    EXPECT_GT(bigTotals->GetSizeInBytes(), 360000LL * 2324);
    // The full list of short movies spends 98 * 180 = 17640 sectors on gaps and margins and still
    // stays below a CD's size.
    EXPECT_LT(totals->GetNeededSectors(), 360000);
}

TEST(SimpleVideoProject, EnumeratesTheMovieFileFormats) {
    // No project is made here, so the install step that newProject would have done is needed
    // first.
    vorx::engine::install();
    auto formats = Ref<vorx::IEnum>::adopt(VORX_Video_EnumSupportedVideoCDFileFormats());
    ASSERT_TRUE(formats);
    std::vector<std::string> extensions;
    while (formats->HasMore()) {
        auto format = Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
        ASSERT_TRUE(format);
        auto list = Ref<vorx::IEnum>::adopt(format->EnumExtensions());
        while (list->HasMore()) {
            auto e =
                Ref<vorx::IString>::adopt(static_cast<vorx::IString*>(list->Next(vorx::kIdString)));
            extensions.push_back(e->GetText());
        }
    }
    // The extensions of all formats are joined in the order they are enumerated, so a changed
    // order fails here as well as a missing one.
    EXPECT_EQ(extensions, (std::vector<std::string>{".mpg", ".mpeg", ".m2p", ".dat"}));
}

}  // namespace
