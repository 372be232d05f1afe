// The conversion page of an MP3/WMA disc in the main window, driven through its events and
// the wizard buttons: the run over the project's tree, its texts and progress, Cancel, the
// failures and what the compilation keeps.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "kelvad/animation/Animation.h"
#include "kelvad/audiopages/MultiformatFolderConversion.h"
#include "kelvad/audiopages/tests/ConvertPageTestSupport.h"
#include "kelvad/datadisc/AudioCompilation.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"

namespace convertpagetest {
namespace {

class ConvertPage : public ::testing::Test, public CConvertPageFlow {};

TEST_F(ConvertPage, AProjectWithoutVolumeSucceedsAndGoesOn) {
    startProject({});
    // The volume is taken away after startProject, so the project exists but offers the run no
    // file. The page must treat this as a success with nothing added, not as an error.
    app->GetProjectState().volume = {};
    CMultiformatConvertStatusPage& page = showPage();
    ASSERT_TRUE(waitDone(page)) << text(page.GetDescription()) << " running "
                                << page.IsWorkerRunning() << " shown " << page.IsShown()
                                << " current " << window->GetCurrentPageIndex() << " of "
                                << pageIndex;
    EXPECT_FALSE(page.HasFailed());
    EXPECT_EQ(text(page.GetDescription()), "Files successfully converted!");
    EXPECT_EQ(window->GetCurrentPageIndex(), nextIndex);
    EXPECT_TRUE(populator->Adds().empty());
    // Converting while the worker ran, adding afterwards; no handler is left behind.
    EXPECT_EQ(settings.modes, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(settings.handler.load(), nullptr);
}

TEST_F(ConvertPage, TheBatchRuleSetsTheUpdateFlag) {
    struct SCase {
        std::size_t files;
        std::int32_t batch;
    };
    // The counts lie on both sides of each limit, and the upper limits are inclusive: 100 files
    // still give 10 and 101 give 100, 200 give 100 and 201 give 200, 500 give 200 and 501 give
    // 300.
    for (const SCase& c : {SCase{1, 10}, SCase{100, 10}, SCase{101, 100}, SCase{150, 100},
                           SCase{200, 100}, SCase{201, 200}, SCase{500, 200}, SCase{501, 300}}) {
        EXPECT_EQ(multiformatconv::batchSize(c.files), c.batch) << c.files;
    }
    std::vector<std::size_t> flagged;
    // 150 files have a batch size of 100, so the flag falls on the indexes 0 and 100. The next
    // multiple, 200, lies beyond the last index, 149.
    for (std::size_t i = 0; i < 150; ++i) {
        if (multiformatconv::updatesAt(i, 150)) {
            flagged.push_back(i);
        }
    }
    EXPECT_EQ(flagged, (std::vector<std::size_t>{0, 100}));
}

TEST_F(ConvertPage, OneFileShowsItsNameAndHalfOfItsWindow) {
    ASSERT_NE(startProject({{"song.flac", "flac"}}), nullptr);
    populator->step = [this](const std::string&, std::int32_t mode) {
        if (mode == vorx::kConversionModeConverting) {
            // Half of the file, reported as a converter reports, until the test lets it go.
            while (!release) {
                settings.OnProgress(0.5);
                reported = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    };
    CMultiformatConvertStatusPage& page = showPage();
    // The worker having reported does not prove that the page has already shown it, so the wait
    // asks for the flag, the bar and the text together.
    ASSERT_TRUE(waitUpTo(5000,
                         [&] {
                             return reported && page.GetProgressBar()->GetPos() == 50 &&
                                    text(page.GetDescription()) ==
                                        "Converting input file: song.flac";
                         }))
        << text(page.GetDescription()) << " at " << page.GetProgressBar()->GetPos();
    // A single file owns the whole range from 0.0 to 1.0, so a report of 0.5 comes out as 50
    // percent.
    EXPECT_EQ(CMultiformatConvertStatusPage::ProgressPercent(0.0, 1.0, 0.5), 50);
    EXPECT_EQ(text(caption(wizard::kBack)), "Cancel");
    EXPECT_FALSE(button(wizard::kNext)->IsShown());
    // This has to come before waitDone: the worker stays in the step's loop until the flag is set,
    // and the run could not end.
    release = true;
    ASSERT_TRUE(waitDone(page));
    EXPECT_EQ(window->GetCurrentPageIndex(), nextIndex);
    // One entry is left, not the source beside its converted file: the new node takes the place of
    // the old one.
    EXPECT_EQ(treeOf(root.get()), (std::vector<std::string>{"song.flac"}));
}

TEST_F(ConvertPage, ManyFilesOfAFolderCarryTheUpdateFlagByBatch) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 150; ++i) {
        // Counting from 1000 gives every name four digits, so the order by name, t1000 to t1149,
        // is also the order by number.
        files.emplace_back("t" + std::to_string(1000 + i) + ".flac", "x");
    }
    ASSERT_NE(startProject(files), nullptr);
    CMultiformatConvertStatusPage& page = showPage();
    ASSERT_TRUE(waitDone(page, 60000));
    EXPECT_FALSE(page.HasFailed());
    const auto adds = populator->Adds();
    // The count is checked first, because an index in this list stands for a file's position in
    // the run only if each file was added exactly once.
    ASSERT_EQ(adds.size(), 150u);
    std::vector<std::size_t> flagged;
    for (std::size_t i = 0; i < adds.size(); ++i) {
        if (adds[i].update) {
            flagged.push_back(i);
        }
    }
    // These are the indexes that updatesAt gives for 150 files, here seen in what really reached
    // the populator.
    EXPECT_EQ(flagged, (std::vector<std::size_t>{0, 100}));
    EXPECT_EQ(treeOf(root.get()).size(), 150u);
}

// The second list of startProject takes entries with ready-made locators. One here has no source
// at all and one lies inside an old disc image, so song.flac is the only file the worker can read
// and add. The other two must neither fail the run nor vanish from the tree.
TEST_F(ConvertPage, FilesWithoutLocalSourceStayAndAreListed) {
    ASSERT_NE(startProject({{"song.flac", "flac"}},
                           {{"empty.mp3", "null:"},
                            {"session.mp3", "embobj:file:///old.iso#fs@0:/joliet/SESSION.MP3"}}),
              nullptr);
    CMultiformatConvertStatusPage& page = showPage();
    ASSERT_TRUE(waitDone(page));
    EXPECT_FALSE(page.HasFailed());
    EXPECT_EQ(treeOf(root.get()),
              (std::vector<std::string>{"empty.mp3", "session.mp3", "song.flac"}));
    EXPECT_EQ(populator->Adds().size(), 1u);
    // Sorting makes the comparison independent of the order of reporting. The entry without a
    // source is reported by its name, the one from the image by its whole locator.
    std::sort(settings.problems.begin(), settings.problems.end());
    EXPECT_EQ(
        settings.problems,
        (std::vector<std::string>{"embobj:file:///old.iso#fs@0:/joliet/SESSION.MP3", "empty.mp3"}));
}

TEST_F(ConvertPage, TwoFilesOfOneSourceKeepTheirNames) {
    statusflowtest::writeTree(folder / "src", {{"song.flac", "flac"}});
    const std::string source =
        vorx::engine::fileLocatorOf(std::string_view((folder / "src" / "song.flac").string()));
    // Both entries point to the same song.flac but carry names of their own. If the run named its
    // results after the source, the two would collide in the folder.
    ASSERT_NE(startProject({}, {{"one.mp3", source}, {"two.mp3", source}}), nullptr);
    std::vector<std::vector<std::string>> afterEach;
    // The snapshot is taken before the add in progress has put its node into the tree. At the
    // second call one.mp3 is there, while two.mp3 is out of the tree and returns with its own add.
    populator->step = [&](const std::string&, std::int32_t) {
        afterEach.push_back(treeOf(root.get()));
    };
    CMultiformatConvertStatusPage& page = showPage();
    ASSERT_TRUE(waitDone(page));
    EXPECT_FALSE(page.HasFailed()) << text(page.GetDescription());
    // Before the second add the first new node has taken the first entry's name.
    ASSERT_EQ(afterEach.size(), 2u);
    EXPECT_EQ(afterEach[1], (std::vector<std::string>{"one.mp3"}));
    EXPECT_EQ(treeOf(root.get()), (std::vector<std::string>{"one.mp3", "two.mp3"}));
}

TEST_F(ConvertPage, CancelAnsweredNoGoesOnAndYesGoesToTheStartPage) {
    ASSERT_NE(startProject({{"a.flac", "a"}, {"b.flac", "b"}}), nullptr);
    populator->step = [this](const std::string&, std::int32_t mode) {
        if (mode != vorx::kConversionModeConverting) {
            return;
        }
        reported = true;
        // The converter reports until it is asked to stop.
        while (!settings.OnProgress(0.3)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The code kCancelledByUser marks this as the user's wish. The page must then leave
        // without showing "Converting error.", as the end of the test checks.
        throw CAudioConverterException(CAudioConverterException::kCancelledByUser, 0, "cancelled");
    };
    CMultiformatConvertStatusPage& page = showPage();
    // Cancel is pressed only when the worker is known to be inside a file, so that there is a
    // running conversion to interrupt.
    ASSERT_TRUE(waitUpTo(5000, [&] { return reported.load(); }));
    // The answer is keyed by the second line of the question only; the full text with both lines
    // is checked separately below.
    app->answers = {{"Go back to the main menu?", CKelvadApp::kIdNo}};
    ASSERT_TRUE(back());
    EXPECT_TRUE(
        shownMessage("If you proceed you will lose all changes.\nGo back to the main menu?"));
    // After No nothing may have begun to stop: no cancel request, the worker still running, the
    // page not done.
    EXPECT_FALSE(page.IsCancelRequested());
    EXPECT_TRUE(page.IsWorkerRunning());
    EXPECT_FALSE(page.IsDone());
    app->answers = {{"Go back to the main menu?", CKelvadApp::kIdYes}};
    ASSERT_TRUE(back());
    // The change of page needs a wait, since the worker must first notice the request in its next
    // report and leave by the exception.
    EXPECT_TRUE(waitUpTo(5000, [&] { return window->GetCurrentPageIndex() == 0; }))
        << "page " << window->GetCurrentPageIndex();
    EXPECT_FALSE(page.IsWorkerRunning());
    EXPECT_EQ(page.GetDescription().Find("Converting error."), wxNOT_FOUND);
    // The cancelled run left both files in the compilation.
    EXPECT_EQ(treeOf(root.get()), (std::vector<std::string>{"a.flac", "b.flac"}));
}

TEST_F(ConvertPage, NormalisationShowsTheAnalysingText) {
    ASSERT_NE(startProject({{"a.flac", "a"}, {"b.flac", "b"}}), nullptr);
    // The mode is set before the page is shown, so the run has normalisation on from its first
    // file.
    settings.SetNormalizeMode(1);
    // The texts the page showed, in order. The worker converts a file only once the page has
    // been seen showing its text (or after a limit, when it never does).
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> seen;
    populator->step = [&](const std::string& source, std::int32_t mode) {
        if (mode != vorx::kConversionModeConverting) {
            return;
        }
        // The step receives the full source path, while the page shows the bare file name.
        const std::string expected = "Analyzing and converting input file: " +
                                     std::filesystem::path(source).filename().string();
        std::unique_lock hold(lock);
        // The limit lets the worker go on even if the text never appears. The run then ends and
        // the expectations below report the missing text, instead of the test hanging.
        changed.wait_for(hold, std::chrono::seconds(10), [&] {
            return std::find(seen.begin(), seen.end(), expected) != seen.end();
        });
    };
    CMultiformatConvertStatusPage& page = showPage();
    waitUpTo(20000, [&] {
        const std::string now = text(page.GetDescription());
        {
            const std::lock_guard hold(lock);
            // Polling sees the same text many times; it is added only when it differs from the
            // last one, so the list holds the changes in order.
            if (seen.empty() || seen.back() != now) {
                seen.push_back(now);
            }
        }
        // The worker is woken after the inner block has released the mutex, which it needs to look
        // through the list.
        changed.notify_all();
        return page.IsDone();
    });
    const std::lock_guard hold(lock);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Analyzing and converting input file: a.flac"),
              seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Analyzing and converting input file: b.flac"),
              seen.end());
    for (const std::string& shown : seen) {
        // The search is case-sensitive: "Analyzing and converting input file:" has a small c and
        // does not match, so only the plain text would be caught.
        EXPECT_EQ(shown.find("Converting input file:"), std::string::npos) << shown;
    }
}

// The name becomes the end of the test's name, the message travels in the exception, and expected
// is the whole description the page must show.
struct SFailureCase {
    const char* name;
    const char* message;
    const char* expected;
};

class ConvertPageFailure : public ::testing::TestWithParam<SFailureCase>,
                           public CConvertPageFlow {};

TEST_P(ConvertPageFailure, ShowsTheFailedTextAndKeepsEveryFile) {
    const SFailureCase& c = GetParam();
    ASSERT_NE(startProject({{"top1.flac", "1"},
                            {"a/a1.flac", "2"},
                            {"a/deep/bad.flac", "3"},
                            {"a/deep/d2.flac", "4"},
                            {"a/z.flac", "5"},
                            {"top2.flac", "6"}}),
              nullptr);
    // The failing file lies two folders deep, with other files at each level above it. Comparing
    // with the whole tree from before the run covers files already converted, the failing one and
    // those never reached.
    const std::vector<std::string> before = treeOf(root.get());
    populator->step = [&](const std::string& path, std::int32_t mode) {
        if (mode == vorx::kConversionModeConverting && path.find("bad.flac") != std::string::npos) {
            throw CAudioConverterException(3, 0, c.message);
        }
    };
    CMultiformatConvertStatusPage& page = showPage();
    ASSERT_TRUE(waitDone(page));
    EXPECT_TRUE(page.HasFailed());
    EXPECT_EQ(text(page.GetDescription()), c.expected);
    // A failed run stays on its page, where a successful one goes on to nextIndex.
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_NE(text(caption(wizard::kBack)).find("Back"), std::string::npos)
        << text(caption(wizard::kBack));
    EXPECT_FALSE(page.GetProgressBar()->IsShown());
    // Every folder got its files back, the ones above the failing folder too.
    EXPECT_EQ(treeOf(root.get()), before);
    // The mode goes back to adding after an exception too; otherwise files added later would still
    // be handled in converting mode.
    EXPECT_EQ(settings.mode.load(), vorx::kConversionModeAdding);
}

// A message follows the heading after an empty line, and an empty message leaves the heading
// alone, without trailing line breaks. The last argument names the cases, and GoogleTest accepts
// only unique names of letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertPageFailure,
    ::testing::Values(SFailureCase{"WithText", "Could not read file 'bad.flac'",
                                   "Converting error.\n\nCould not read file 'bad.flac'"},
                      SFailureCase{"EmptyText", "", "Converting error."}),
    [](const ::testing::TestParamInfo<SFailureCase>& info) { return info.param.name; });

// The page on the MP3/WMA disc's road: reached by Next, converting with a file's name and the
// progress part-way, then on to the next page; and a failed run that stays on the page.
TEST_F(ConvertPage, TheMp3DiscRoadConvertsAndGoesOn) {
    // The step is set before startMp3Disc, because that call already leads to the page and so
    // starts the worker.
    populator->step = [this](const std::string&, std::int32_t mode) {
        while (mode == vorx::kConversionModeConverting && !release) {
            settings.OnProgress(0.4);
            reported = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    CMultiformatConvertStatusPage* const page =
        startMp3Disc({{"01 Intro.wav", silentWav(1)}, {"02 Theme.wav", silentWav(1)}});
    ASSERT_NE(page, nullptr);
    // Each of the two files owns half of the bar, so 0.4 of the first gives 0.4 * 0.5 = 0.2, shown
    // as 20.
    ASSERT_TRUE(waitUpTo(5000, [&] { return page->GetProgressBar()->GetPos() == 20; }))
        << page->GetProgressBar()->GetPos();
    // The volume of the MP3/WMA disc names each file as it will be written.
    EXPECT_EQ(text(page->GetDescription()), "Converting input file: 01 Intro.mp3");
    // The picture is taken while the worker is still held, so the bar and the text stand still.
    shoot("mp3disc-converting");
    release = true;
    ASSERT_TRUE(waitDone(*page));
    EXPECT_FALSE(page->HasFailed());
    EXPECT_TRUE(waitUpTo(5000, [&] { return current<CMultiformatConvertStatusPage>() == nullptr; }))
        << "the road goes on after the conversion";
    EXPECT_EQ(treeOf(root.get()), (std::vector<std::string>{"01 Intro.mp3", "02 Theme.mp3"}));
}

TEST_F(ConvertPage, AFailedRunOnTheMp3DiscRoadStaysOnThePage) {
    // The broken file is the second of three, so the run has one file behind it and one still
    // ahead when it fails.
    populator->step = [](const std::string& path, std::int32_t mode) {
        if (mode == vorx::kConversionModeConverting && path.find("Broken") != std::string::npos) {
            throw CAudioConverterException(3, 0, "Could not read file '02 Broken.wav'");
        }
    };
    CMultiformatConvertStatusPage* const page = startMp3Disc({{"01 Intro.wav", silentWav(1)},
                                                              {"02 Broken.wav", silentWav(1)},
                                                              {"03 Outro.wav", silentWav(1)}});
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitDone(*page));
    EXPECT_TRUE(page->HasFailed());
    EXPECT_EQ(current<CMultiformatConvertStatusPage>(), page);
    // The names end in .mp3 even for files that were never converted, since the disc's volume
    // gives them, not the conversion.
    EXPECT_EQ(treeOf(root.get()),
              (std::vector<std::string>{"01 Intro.mp3", "02 Broken.mp3", "03 Outro.mp3"}));
    // The failed frames play once; the picture shows their last one.
    waitUpTo(3000, [&] { return !page->GetAnimation()->IsRunning(); });
    shoot("mp3disc-failed");
}

}  // namespace
}  // namespace convertpagetest
