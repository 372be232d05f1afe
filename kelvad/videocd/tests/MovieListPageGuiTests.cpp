// The video-CD page in the main window over a small engine project: rows and totals from the
// engine list, adding by the dialog and by dropping with the video check, removing, moving,
// playing, the title and the modified flag, the leave checks and the two looks.
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "kelvad/controls/PaintedButtonCtrl.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"
#include "kelvad/videocd/tests/MovieListTestSupport.h"

namespace videocdtest {
namespace {

namespace ids = movielistids;
constexpr std::int64_t kMegabyte = 1048576;

// Googletest builds a new fixture for each test, so the engine list and the records of checked,
// refused and opened files start empty. The flow's destructor takes the pages out of the window
// before it frees them.
class MovieListPage : public ::testing::Test, public CMovieListFlow {};

TEST_F(MovieListPage, RowsAndTotalsComeFromTheEngineList) {
    // The sizes add up to exactly 1048576 bytes: 1 + 1023 + 1047552. The last movie alone is 1023
    // KB, and its number goes through the application's own format because the grouping is not
    // fixed here.
    preload({movie("carry.mpg", 179.6, 1), movie("short one.mpg", 59.4, 1023),
             movie("exact.mpg", 61, kMegabyte - 1023 - 1)});
    state().title = u"Holiday";
    CMovieListDlg& page = showPage(true);
    EXPECT_EQ(rows(page),
              (std::vector<std::string>{
                  "01|carry|03:00|1KB|" + (folder / "movies/carry.mpg").string(),
                  "02|short one|00:59|1KB|" + (folder / "movies/short one.mpg").string(),
                  "03|exact|01:01|" + app->FormatNumber(1023).toStdString() + "KB|" +
                      (folder / "movies/exact.mpg").string()}));
    EXPECT_EQ(page.GetTitleEdit()->GetValue().utf8_string(), "Holiday");
    // Exactly one megabyte of movies, 300 seconds.
    EXPECT_EQ(page.GetGroup()->GetLabel().utf8_string(), "Estimated size: 1 MB  Duration: (05:00)");
    EXPECT_EQ(page.GetSizeBar()->GetValue(), 1);
    // One byte more is a second megabyte.
    state().readable.begin()->second.bytes = 2;
    // The total becomes 1048577 bytes. preload writes straight to the shared engine state and the
    // page is not told, so UpdateControls has to run before the bar is read.
    preload({movie("one byte.mpg", 1, 1)});
    page.UpdateControls();
    EXPECT_EQ(page.GetSizeBar()->GetValue(), 2);
    // Activating the page filled the title without marking the project; typing does.
    EXPECT_FALSE(app->IsProjectModified());
    type(ids::kTitleEdit, "Holiday 2026");
    EXPECT_TRUE(app->IsProjectModified());
    // The typed title is looked up in the engine list only after the page has been left, when it
    // must have arrived there.
    ASSERT_TRUE(page.OnLeavePage(false));
    EXPECT_EQ(vanto::String::copyOf(state().title.c_str()).toStdString(), "Holiday 2026");
    EXPECT_EQ(page.GetList()->GetItemCount(), 0) << "the rows go while the page is not current";
}

TEST_F(MovieListPage, SizeBarHasTheScaleOfANewDiscWithTheSkinPictures) {
    CMovieListDlg& page = showPage(true);
    const STimeOnCDGauge& gauge = page.GetSizeBar()->GetGauge();
    ASSERT_EQ(gauge.scales.size(), 1u);
    EXPECT_EQ(gauge.scales[0].maximum, 950);
    // Ticks at 0, 25, ..., 950 and the two at the disc's limit.
    EXPECT_EQ(gauge.scales[0].emptyBands.size(), 41u);
    for (int picture = 0; picture < 5; ++picture) {
        EXPECT_NE(page.GetBarPicture(picture), nullptr) << picture;
    }
    EXPECT_EQ(page.GetGroup()->GetLabel().utf8_string(), "Estimated size: 0 MB  Duration: (00:00)");
}

TEST_F(MovieListPage, AddSortsEachSelectionChecksEveryMovieAndKeepsTheDialogOpen) {
    const stdfs::path b = movie("b.mpg", 10, 5 * kMegabyte);
    const stdfs::path a = movie("a.mpg", 20, 6 * kMegabyte);
    const stdfs::path c = movie("c.mpg", 30, 7 * kMegabyte);
    const stdfs::path declined = movie("declined.mpg", 30, kMegabyte);
    // This path is not registered through movie(), so the fake engine does not know it and returns
    // no item for it.
    const stdfs::path unreadable = folder / "movies" / "notes.txt";
    refused.insert(declined.string());
    CMovieListDlg& page = showPage(true);
    // Two selections are accepted in one run of the dialog. Both answers must be false, which
    // means that the page did not ask the dialog to close after an OK.
    const std::vector<bool> closes = addByDialog(page, {{b, declined, a}, {unreadable, c}});
    EXPECT_EQ(closes, (std::vector<bool>{false, false}));
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(rows(page).size(), 3u);
    // The text is cut after the first digit of the size, 7168 KB, so the check does not depend on
    // the thousands separator.
    EXPECT_EQ(rows(page)[2].substr(0, 12), "03|c|00:30|7");
    // Every file went through the check in the sorted order of its selection; the declined
    // one never reached the engine.
    EXPECT_EQ(checked, (std::vector<std::string>{a.string(), b.string(), declined.string(),
                                                 c.string(), unreadable.string()}));
    // Five files were checked and one was declined, so four insertions were tried: a, b, c and the
    // unreadable file, which the engine turned down.
    EXPECT_EQ(state().inserted.size(), 4u);
    EXPECT_TRUE(app->IsProjectModified());
    EXPECT_EQ(page.GetAddDialog().get(), nullptr);
    // The megabytes are 6 + 5 + 7 and the seconds 20 + 10 + 30; files that were not added count
    // for nothing.
    EXPECT_EQ(page.GetGroup()->GetLabel().utf8_string(),
              "Estimated size: 18 MB  Duration: (01:00)");
}

TEST_F(MovieListPage, CancellingTheDialogAtOnceAddsNothing) {
    CMovieListDlg& page = showPage(false);
    // Without a selection the helper still waits for the dialog to run modally and then cancels
    // it, so this covers opening and closing alone.
    addByDialog(page, {});
    EXPECT_TRUE(rows(page).empty());
    EXPECT_FALSE(app->IsProjectModified());
}

TEST_F(MovieListPage, DropsAppendInTheirOrderAndSkipRefusedFiles) {
    const stdfs::path z = movie("z.mpg", 10, kMegabyte);
    const stdfs::path y = movie("y.mpg", 10, kMegabyte);
    const stdfs::path declined = movie("declined.mpg", 10, kMegabyte);
    refused.insert(declined.string());
    CMovieListDlg& page = showPage(true);
    // Dropped files keep the order in which they arrive, z before y, whereas the dialog's
    // selections are sorted. The folder dropped last holds the same three movies, so expanding it
    // would show up as extra titles. The drop counts as taken although some entries were skipped.
    EXPECT_TRUE(drop(page, {z, declined, y, folder / "movies"}));
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"z", "y"}));
    EXPECT_EQ(rows(page).size(), 2u);
    EXPECT_TRUE(app->IsProjectModified());
}

TEST_F(MovieListPage, ButtonsFollowTheSelectionAndMovesGoToTheEngineFirst) {
    std::vector<stdfs::path> movies;
    for (const char* name : {"m0.mpg", "m1.mpg", "m2.mpg", "m3.mpg", "m4.mpg"}) {
        movies.push_back(movie(name, 60, kMegabyte));
    }
    preload(movies);
    CMovieListDlg& page = showPage(true);
    const auto enabled = [&](int id) { return page.GetButton(id)->IsEnabled(); };
    EXPECT_FALSE(enabled(ids::kRemove));
    EXPECT_FALSE(enabled(ids::kPlay));
    page.SelectRows({0});
    EXPECT_FALSE(enabled(ids::kMoveUp));
    EXPECT_TRUE(enabled(ids::kMoveDown));
    EXPECT_TRUE(enabled(ids::kPlay));
    // Two selected rows switch Play off but can still move together. Row 2 goes down first and
    // then row 1, which turns m0 m1 m2 m3 m4 into m0 m3 m1 m2 m4. The selection follows the movies
    // to rows 2 and 3.
    page.SelectRows({1, 2});
    EXPECT_FALSE(enabled(ids::kPlay));
    clickButton(page, ids::kMoveDown);
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"m0", "m3", "m1", "m2", "m4"}));
    EXPECT_EQ(page.GetSelectedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(rows(page)[1].substr(0, 5), "02|m3");
    EXPECT_TRUE(app->IsProjectModified());
    // Clears the mark left by the first move, so the next check can show that a refused move does
    // not set it again.
    app->SetModified(false);
    // Rows 2 and 4 cannot go down together: nothing moves.
    page.SelectRows({2, 4});
    // Called directly because Move down is disabled for this selection, and clickButton insists on
    // an enabled button.
    page.MoveSelection(1);
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"m0", "m3", "m1", "m2", "m4"}));
    EXPECT_FALSE(app->IsProjectModified());
    page.SelectRows({4});
    EXPECT_FALSE(enabled(ids::kMoveDown));
    clickButton(page, ids::kMoveUp);
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"m0", "m3", "m1", "m4", "m2"}));
    // A drag from the focused row moves the selection row by row.
    page.SelectRows({3});
    page.BeginRowDrag();
    // The movie m4 is dragged from row 3 over row 1. It rises by two places, m3 and m1 each slip
    // down by one, and the selection stays with the dragged movie.
    page.DragOverRow(1);
    page.EndRowDrag();
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"m0", "m4", "m3", "m1", "m2"}));
    EXPECT_EQ(page.GetSelectedRows(), (std::vector<int>{1}));
}

TEST_F(MovieListPage, RemoveAsksFirstAndRenumbersTheRest) {
    preload({movie("r0.mpg", 1, 1), movie("r1.mpg", 1, 1), movie("r2.mpg", 1, 1),
             movie("r3.mpg", 1, 1)});
    CMovieListDlg& page = showPage(true);
    page.SelectRows({1, 3});
    {
        // The confirmation runs modally inside the click, so the timer that answers it must
        // already be running. The block ends it before the next answer is set up, otherwise two
        // timers would compete for one dialog.
        CConfirmAnswer no(false);
        clickButton(page, ids::kRemove);
        EXPECT_EQ(no.seen, 1);
    }
    EXPECT_EQ(engineTitles().size(), 4u);
    EXPECT_FALSE(app->IsProjectModified());
    {
        CConfirmAnswer yes(true);
        clickButton(page, ids::kRemove);
        // One question covers the whole selection, although two rows go.
        EXPECT_EQ(yes.seen, 1);
    }
    EXPECT_EQ(engineTitles(), (std::vector<std::string>{"r0", "r2"}));
    EXPECT_EQ(rows(page)[1].substr(0, 5), "02|r2");
    // The first removed row's place is selected again, clamped to the last row.
    EXPECT_EQ(page.GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_TRUE(app->IsProjectModified());
}

TEST_F(MovieListPage, PlayOpensTheSelectedMovieOnlyWithAnAudioDevice) {
    const stdfs::path film = movie("film.mpg", 1, 1);
    preload({film});
    CMovieListDlg& page = showPage(false);
    page.SelectRows({0});
    // The message list keeps growing during a test, so its length before the click shows whether
    // Play added one.
    const std::size_t before = app->shown.size();
    clickButton(page, ids::kPlay);
    // The machine that runs the test may or may not have an audio device, so both outcomes are
    // covered: the movie reaches the recorded opener, or nothing opens and a message says why.
    if (app->CheckAudioDevice(true)) {
        EXPECT_EQ(opened, (std::vector<std::string>{film.string()}));
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_NE(app->shown.size(), before);
        EXPECT_NE(app->shown.back().find("No audio device"), std::string::npos);
    }
}

TEST_F(MovieListPage, LeavingForwardNeedsOneTo98MoviesThatFit) {
    CMovieListDlg& page = showPage(true);
    // This title has 17 characters, one more than allowed. The notice about it comes first, and
    // the empty list then refuses the leave.
    type(ids::kTitleEdit, "A title of 17 chr");
    // Marks the end of the messages so far; shownSince(from) then returns only those of the next
    // leave. It has to be taken again before each attempt.
    std::size_t from = app->shown.size();
    EXPECT_FALSE(page.OnLeavePage(true));
    EXPECT_EQ(shownSince(from),
              (std::vector<std::string>{
                  "The title is longer than 16 characters. It will be shortened to 16 "
                  "characters.",
                  "Please add at least one movie to the playlist"}));
    // Exactly 16 characters, so the title adds no notice to the later attempts.
    type(ids::kTitleEdit, "Sixteen chars ok");
    std::vector<stdfs::path> many;
    for (int i = 0; i < 99; ++i) {
        many.push_back(movie("many" + std::to_string(100 + i) + ".mpg", 1, 1));
    }
    drop(page, many);
    ASSERT_EQ(page.GetList()->GetItemCount(), 99);
    from = app->shown.size();
    EXPECT_FALSE(page.OnLeavePage(true));
    ASSERT_EQ(shownSince(from).size(), 1u);
    // Only the end of the sentence is compared, since the text in front of it comes from a
    // placeholder.
    EXPECT_NE(shownSince(from)[0].find("s cannot contain more than 98 tracks."), std::string::npos);
    // Row 98 is the 99th movie. Without it the list holds 98, the largest number that may pass.
    page.SelectRows({98});
    {
        CConfirmAnswer yes(true);
        clickButton(page, ids::kRemove);
    }
    const std::int64_t capacity = app->GetMaximumDiscCapacitySectors(1, -1);
    ASSERT_GT(capacity, 0) << "the engine writes disc type 1";
    // Sets the needed sectors directly, because 98 movies of one byte each would come to only 601:
    // one sector of data plus the allowance of 600.
    state().neededSectors = capacity + 1;
    from = app->shown.size();
    EXPECT_FALSE(page.OnLeavePage(true));
    EXPECT_EQ(shownSince(from),
              (std::vector<std::string>{"Please remove some movies. There is not enough space."}));
    EXPECT_EQ(page.GetList()->GetItemCount(), 98) << "a refused leave keeps the list";
    // Needing exactly the capacity is still allowed; one sector more was refused above.
    state().neededSectors = capacity;
    from = app->shown.size();
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_TRUE(shownSince(from).empty());
    // Leaving empties the rows on the page but not the engine's list, which the project goes on
    // using.
    EXPECT_EQ(state().items.size(), 98u);
}

TEST_F(MovieListPage, TheTwoLooksShareTheBehaviourAndDifferInTheButtons) {
    preload({movie("look.mpg", 1, 1)});
    // The movie is loaded once for both looks, since each new page reads the same shared state.
    // showPage discards the page before it, so the reference is good for one round only.
    for (const bool imageButtons : {false, true}) {
        CMovieListDlg& page = showPage(imageButtons);
        EXPECT_EQ(page.GetTemplateId(), imageButtons ? 1186 : 1125);
        EXPECT_EQ(rows(page).size(), 1u);
        for (const int id : {ids::kAdd, ids::kRemove, ids::kMoveUp, ids::kMoveDown, ids::kPlay}) {
            wxWindow* const button = page.GetButton(id);
            ASSERT_NE(button, nullptr);
            // The image look uses painted buttons, each with a tooltip; the plain look has
            // ordinary buttons and no tooltips.
            EXPECT_EQ(dynamic_cast<CPaintedButtonCtrl*>(button) != nullptr, imageButtons) << id;
            EXPECT_EQ(!button->GetToolTipText().empty(), imageButtons) << id;
        }
        const wxRect up = page.GetButton(ids::kMoveUp)->GetRect();
        // Window coordinates grow downwards, so the smaller y is the upper button.
        const wxRect add = page.GetButton(ids::kAdd)->GetRect();
        // Plain buttons stand Add over Move up; the image buttons have Move up on top.
        EXPECT_EQ(up.y < add.y, imageButtons);
        EXPECT_EQ(page.GetButton(ids::kAdd)->GetLabel().utf8_string(), "&Add");
        ASSERT_TRUE(page.OnLeavePage(false));
    }
    // Both names are in the registry because the flow's constructor calls InstallVideoCdPages.
    EXPECT_EQ(app->GetPageFactories().hasPage("CMovieListDlg") &&
                  app->GetPageFactories().hasPage("CMovieListDlgEx"),
              true);
}

TEST_F(MovieListPage, ScreenshotOfAFilledPage) {
    // The video-CD task runs, so that the title bar names it; the page shows the test's movies.
    constexpr int kCmdVideoCd = 32788;
    ASSERT_TRUE(start(kCmdVideoCd, 6)) << allMessages();
    std::vector<stdfs::path> movies;
    const struct {
        const char* name;
        double seconds;
        std::int64_t megabytes;
    } films[] = {{"Summer at the lake.mpg", 1312.4, 148},
                 {"Birthday party.mpg", 905.0, 102},
                 {"School concert.mpg", 2210.6, 250},
                 {"Garden timelapse.mpg", 184.2, 21},
                 {"Winter walk.mpg", 720.9, 81}};
    for (const auto& film : films) {
        movies.push_back(movie(film.name, film.seconds, film.megabytes * kMegabyte));
    }
    preload(movies);
    state().title = u"Family 2026";
    // The flow's own page, shown again over the test's project.
    auto* const shown = waitForPage<CMovieListDlg>();
    ASSERT_NE(shown, nullptr);
    CMovieListDlg& page = *shown;
    // The order matters. The page is left while it still has the sources it was activated with,
    // then the sources are exchanged, and activating it again fills the rows and the title from
    // the test's project.
    ASSERT_TRUE(page.OnLeavePage(false));
    useFakeProject(page);
    ASSERT_TRUE(page.OnActivatePage(true));
    page.SelectRows({2});
    // Lets pending events, painting among them, be handled before the picture is taken.
    vanto::gui::win32::testing::yieldToEvents();
    shoot("vcd-page");
    // The five films add up to 148 + 102 + 250 + 21 + 81 = 602 whole megabytes, so no rounding is
    // involved.
    EXPECT_EQ(page.GetSizeBar()->GetValue(), 602);
}

}  // namespace
}  // namespace videocdtest
