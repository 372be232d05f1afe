// A data compilation larger than one disc, as the user writes it over several: the disc types
// of the test build shrunk so that some tens of MiB need three CDs, the discs of the run read
// back by outside tools against the sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kelvad/datadisc/AddFilesAndDirsDiscSpanningDlg.h"
#include "kelvad/datadisc/DataDiscManagers.h"
#include "kelvad/datadisc/InsertAndOptionsForDiscSpanning.h"
#include "kelvad/datadisc/tests/DataDiscSpanningRoadSupport.h"
#include "kelvad/status/WriteStatusForDiscSpanning.h"
#include "kelvad/taskpages/DiscSpanningSortingToggle.h"

namespace spanroad {
namespace {

using pelk2::testsupport::kBlankCdR;
using platform::scsi::fake::DiscStatus;

// -- The shrunk disc types reach the pages --

class SpanningRoadDiscTypes : public ::testing::Test, public roadtest::CRoadFlow {
protected:
    SpanningRoadDiscTypes() { m_shotPrefix = "spanning-road"; }
};

// The compilation page judges the compilation by the shrunk capacities and the options page
// the blank CD-R by its shrunk size: 14 MiB fit no longer on a CD, 8 MiB do.
TEST_F(SpanningRoadDiscTypes, ShrunkCapacitiesAndBlanksAgreeOnThePages) {
    const CShrunkDiscTypes shrunk(*app);
    ASSERT_TRUE(shrunk.bound);
    const std::int64_t cd = shrunk.bytesOf(1);
    EXPECT_GT(cd, 11ll << 20);
    EXPECT_LT(cd, 13ll << 20);
    EXPECT_LT(shrunk.bytesOf(5), 20ll << 20);
    EXPECT_GT(shrunk.bytesOf(5), cd);
    drives.drive(kBlankCdR).insertDisc(shrunkBlank(Profile::cdR));

    const stdfs::path src = folder / "src";
    statusflowtest::writePatternFile(src / "first.bin", 8u << 20, 1);
    statusflowtest::writePatternFile(src / "second.bin", 6u << 20, 2);
    CAddFilesAndDirsDlg* const page = startFromStartPage();
    ASSERT_NE(page, nullptr) << allMessages();
    ASSERT_TRUE(addAll(*page, {{src / "first.bin", src / "second.bin"}}));
    const std::vector<std::string> tooLarge = fitsOn();
    EXPECT_TRUE(std::none_of(tooLarge.begin(), tooLarge.end(), [](const std::string& line) {
        return line.find("CD") != std::string::npos && line.find("DVD") == std::string::npos;
    })) << "14 MiB fit on no shrunk CD";

    auto* const options = nextUntil<CInsertAndOptionsPage>(2);
    ASSERT_NE(options, nullptr) << allMessages();
    if (options->GetImageFileBox()->IsShown() && options->GetImageFileBox()->GetValue()) {
        check(*options->GetImageFileBox(), false);
    }
    EXPECT_EQ(chooseDrive(kBlankCdR, kStateRejected), kStateRejected);
    ASSERT_TRUE(back());
    ASSERT_TRUE(waitUpTo(10000, [&] { return current<CAddFilesAndDirsDlg>() != nullptr; }));

    CAddFilesAndDirsDlg* const again = current<CAddFilesAndDirsDlg>();
    selectRows(*again, {"second.bin"});
    {
        pagetest::CDialogAnswer<CDontShowAgainDlgSmall> yes(
            [](CDontShowAgainDlgSmall& question) { question.OnYes(); });
        press(*again, addfilesids::kRemove);
    }
    ASSERT_EQ(rowNames(*again), std::vector<std::string>{"first.bin"});
    const std::vector<std::string> fitting = fitsOn();
    EXPECT_TRUE(std::any_of(fitting.begin(), fitting.end(), [](const std::string& line) {
        return line.find("CD") != std::string::npos;
    })) << "8 MiB fit on a shrunk CD";
    ASSERT_NE(nextUntil<CInsertAndOptionsPage>(2), nullptr) << allMessages();
    EXPECT_EQ(chooseDrive(kBlankCdR), kStateAccepted) << allMessages();
}

// -- The road --

// The title of the start page's entry of the spanning task.
constexpr const char* kSpanningEntry = "New Disc + disc spanning";
constexpr std::int32_t kTypeSpanning = 32;

class SpanningRoad : public ::testing::Test, public roadtest::CRoadFlow {
protected:
    SpanningRoad() : shrunk(*app) {
        m_shotPrefix = "spanning-road";
        // The program's managers of the data tasks, as its start registers them.
        InstallDataDiscManagers(*app);
        drives.drive(kBlankCdR).insertDisc(shrunkBlank(Profile::cdR));
    }

    // The spanning task started by its entry on the start page and the tree compiled by two
    // selections of the add dialog; the page, or null.
    CAddFilesAndDirsDiscSpanningDlg* compile() {
        sources = writeSpanningTree(folder / "src");
        const stdfs::path src = folder / "src";
        CAddFilesAndDirsDlg* const started = startFromStartPage(kSpanningEntry);
        auto* const page = dynamic_cast<CAddFilesAndDirsDiscSpanningDlg*>(started);
        if (!page) {
            std::vector<std::string> missing;
            app->GetPageFlows().IsAvailable(kTypeSpanning, &missing);
            ADD_FAILURE() << "no disc-spanning compilation page: " << allMessages()
                          << ::testing::PrintToString(missing);
            return nullptr;
        }
        // The plan starts with one disc of each family the recorders write.
        EXPECT_EQ(fitsOnLine("CD-R"), "1x CD-R/RW") << ::testing::PrintToString(fitsOn());
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(kTypeSpanning, &missing);
        EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
        EXPECT_TRUE(addAll(
            *page, {{src / "a-films", src / "b-films", src / "c-films"},
                    {src / "d-photos", src / "e-photos", src / "f-photos", src / "readme.txt"}}));
        EXPECT_EQ(rowNames(*page),
                  (std::vector<std::string>{"a-films", "b-films", "c-films", "d-photos", "e-photos",
                                            "f-photos", "readme.txt"}));
        return page;
    }

    // From the compilation page to the spanning insert page with the shrunk blank CD-R chosen
    // (the image file box off); the page, or null.
    CInsertAndOptionsForDiscSpanning* toInsertPage() {
        auto* const page = nextUntil<CInsertAndOptionsForDiscSpanning>(2);
        if (!page) {
            ADD_FAILURE() << "no spanning insert page: " << allMessages();
            return nullptr;
        }
        if (page->GetImageFileBox()->IsShown() && page->GetImageFileBox()->GetValue()) {
            check(*page->GetImageFileBox(), false);
        }
        EXPECT_EQ(chooseDrive(kBlankCdR), kStateAccepted) << allMessages();
        return page;
    }

    // The verdict under the request, once it holds the part (the page refreshes it each
    // second); the verdict as it stands.
    static std::string verdict(CInsertAndOptionsForDiscSpanning& page, const std::string& part) {
        waitUpTo(4000, [&] {
            return page.GetSpanningText().toStdString().find(part) != std::string::npos;
        });
        return page.GetSpanningText().toStdString();
    }

    // A click on the strip's folder-splitting toggle (Space released on it, as the keyboard
    // clicks); false when the page has no such toggle or it is disabled.
    bool clickFolderSplitting(CInsertAndOptionsForDiscSpanning& page) {
        CDiscSpanningSortingToggleCtrl* const toggle = findToggle(page);
        if (!toggle || !toggle->IsEnabled()) {
            return false;
        }
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_SPACE;
        up.SetEventObject(toggle);
        toggle->GetEventHandler()->ProcessEvent(up);
        vanto::gui::win32::testing::yieldToEvents();
        return true;
    }
    static CDiscSpanningSortingToggleCtrl* findToggle(wxWindow& window) {
        if (auto* const toggle = dynamic_cast<CDiscSpanningSortingToggleCtrl*>(&window)) {
            return toggle;
        }
        for (wxWindow* const child : window.GetChildren()) {
            if (CDiscSpanningSortingToggleCtrl* const found = findToggle(*child)) {
                return found;
            }
        }
        return nullptr;
    }

    // Next on the insert page: the spanning write page.
    CWriteStatusForDiscSpanning* startWriting() {
        before = app->shown.size();
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the insert page";
            return nullptr;
        }
        return waitForPage<CWriteStatusForDiscSpanning>();
    }

    // The files of the disc's listing (no folders).
    static std::set<std::string> filesOf(const SDiscListing& listing) {
        std::set<std::string> files;
        for (const std::string& name : listing.isoinfo) {
            if (name.back() != '/') {
                files.insert(name);
            }
        }
        return files;
    }

    // The line of the fits-on group that names the family, or "".
    std::string fitsOnLine(const std::string& family) const {
        for (const std::string& line : fitsOn()) {
            if (line.find(family) != std::string::npos) {
                return line;
            }
        }
        return {};
    }

    const CShrunkDiscTypes shrunk;
    std::map<std::string, stdfs::path> sources;
};

TEST_F(SpanningRoad, TheCompilationShowsOnHowManyDiscsItFits) {
    ASSERT_TRUE(shrunk.bound);
    CAddFilesAndDirsDiscSpanningDlg* const page = compile();
    ASSERT_NE(page, nullptr);
    // Without folder splitting the plan fills the discs one after the other.
    EXPECT_EQ(fitsOnLine("CD-R"), "4x CD-R/RW") << ::testing::PrintToString(fitsOn());
    EXPECT_EQ(fitsOnLine("DVD"), "3x DVD\u00B1R/RW") << ::testing::PrintToString(fitsOn());
    shoot("spanning-compilation");
}

// With folder splitting switched on on the insert page the plan needs three discs: each
// takes one large file of each kind; the next-disc requests are answered with blanks.
TEST_F(SpanningRoad, ThreeCdsWithFolderSplitting) {
    ASSERT_TRUE(shrunk.bound);
    ASSERT_NE(compile(), nullptr);
    CInsertAndOptionsForDiscSpanning* const insert = toInsertPage();
    ASSERT_NE(insert, nullptr);
    EXPECT_NE(verdict(*insert, "You will need 4 ").find("You will need 4 "), std::string::npos)
        << verdict(*insert, "");
    ASSERT_TRUE(clickFolderSplitting(*insert));
    const std::string three = verdict(*insert, "You will need 3 ");
    EXPECT_NE(three.find("Disc-spanning:"), std::string::npos) << three;
    EXPECT_NE(three.find("You will need 3 "), std::string::npos) << three;
    shoot("spanning-insert");

    CNextDiscAnswer answer(drives, kBlankCdR, Profile::cdR, folder / "discs");
    CWriteStatusForDiscSpanning* const write = startWriting();
    ASSERT_NE(write, nullptr) << allMessages();
    ASSERT_GE(outcome("Recorded data discs successfully."), 0)
        << allMessages() << ::testing::PrintToString(answer.requests);
    ASSERT_TRUE(answer.keepWritten());
    EXPECT_EQ(answer.requests.size(), 2u) << ::testing::PrintToString(answer.requests);
    ASSERT_EQ(answer.images.size(), 3u);
    std::vector<SDiscListing> discs;
    EXPECT_TRUE(
        spansEveryFileOnce(answer.images, shrunk.bytesOf(1), sources, folder / "read", &discs));
    // Largest first, with the smaller files where room is left.
    for (const SDiscListing& disc : discs) {
        const std::set<std::string> files = filesOf(disc);
        std::vector<std::string> large;
        std::copy_if(files.begin(), files.end(), std::back_inserter(large),
                     [](const std::string& name) { return name.ends_with(".bin"); });
        ASSERT_EQ(large.size(), 2u) << ::testing::PrintToString(files);
        EXPECT_NE(large[0].find("-films/"), std::string::npos) << large[0];
        EXPECT_NE(large[1].find("-photos/"), std::string::npos) << large[1];
    }
}

// Without folder splitting the parts follow the compilation's order and end at the first file
// that does not fit: four discs, the first only the first film folder.
TEST_F(SpanningRoad, FourCdsWithoutFolderSplitting) {
    ASSERT_TRUE(shrunk.bound);
    ASSERT_NE(compile(), nullptr);
    CInsertAndOptionsForDiscSpanning* const insert = toInsertPage();
    ASSERT_NE(insert, nullptr);
    const std::string four = verdict(*insert, "You will need 4 ");
    EXPECT_NE(four.find("You will need 4 "), std::string::npos) << four;

    CNextDiscAnswer answer(drives, kBlankCdR, Profile::cdR, folder / "discs");
    ASSERT_NE(startWriting(), nullptr) << allMessages();
    ASSERT_GE(outcome("Recorded data discs successfully."), 0) << allMessages();
    ASSERT_TRUE(answer.keepWritten());
    ASSERT_EQ(answer.images.size(), 4u) << ::testing::PrintToString(answer.requests);
    std::vector<SDiscListing> discs;
    EXPECT_TRUE(
        spansEveryFileOnce(answer.images, shrunk.bytesOf(1), sources, folder / "read", &discs));
    ASSERT_EQ(discs.size(), 4u);
    EXPECT_EQ(filesOf(discs[0]), (std::set<std::string>{"a-films/first.bin", "a-films/notes.txt"}));
}

// Stop while the second disc is written: the first disc stays as written, the job ends
// aborted and claims no success.
TEST_F(SpanningRoad, StopOnTheSecondDiscKeepsTheFirst) {
    ASSERT_TRUE(shrunk.bound);
    ASSERT_NE(compile(), nullptr);
    CInsertAndOptionsForDiscSpanning* const insert = toInsertPage();
    ASSERT_NE(insert, nullptr);
    ASSERT_TRUE(clickFolderSplitting(*insert));
    verdict(*insert, "You will need 3 ");

    CNextDiscAnswer answer(drives, kBlankCdR, Profile::cdR, folder / "discs");
    // The second disc is written slowly enough to be stopped.
    answer.beforeInsert = [&](int) {
        drives.drive(kBlankCdR).setRealWriteTime(std::chrono::milliseconds(300));
    };
    CWriteStatusForDiscSpanning* const write = startWriting();
    ASSERT_NE(write, nullptr) << allMessages();
    ASSERT_TRUE(waitUpTo(60000, [&] { return answer.images.size() == 1 && write->IsWriting(); }))
        << allMessages();
    waitUpTo(800, [] { return false; });
    ASSERT_TRUE(write->IsWriting());
    ASSERT_EQ(answer.images.size(), 1u) << "still the second disc";
    shoot("spanning-write");
    ASSERT_TRUE(exit());
    ASSERT_GE(outcome("Recording aborted successfully.", 60000), 0) << allMessages();
    EXPECT_TRUE(waitUpTo(5000, [&] { return write->IsIdle(); }));
    EXPECT_TRUE(write->WasAborted()) << allMessages();
    EXPECT_FALSE(write->HasSucceeded());
    EXPECT_FALSE(shownMessage("Recorded data discs successfully.")) << allMessages();
    EXPECT_EQ(answer.requests.size(), 1u)
        << ::testing::PrintToString(answer.requests) << allMessages();

    // The first disc holds its part whole.
    std::vector<SDiscListing> discs;
    std::map<std::string, stdfs::path> firstPart;
    spansEveryFileOnce(answer.images, shrunk.bytesOf(1), sources, folder / "read", &discs);
    ASSERT_EQ(discs.size(), 1u);
    for (const std::string& name : filesOf(discs[0])) {
        firstPart[name] = sources.at(name);
    }
    EXPECT_GE(firstPart.size(), 2u);
    EXPECT_TRUE(spansEveryFileOnce(answer.images, shrunk.bytesOf(1), firstPart, folder / "read"));
}

// The parts saved as disc archive files on the hard disk: no disc is asked for, each part goes
// into a file of its own named after the chosen one, as large as the proposed disc kind (the
// CD, however large the blank in the drive), and the run ends only when every part is saved.
TEST_F(SpanningRoad, DiscArchiveFilesOnTheHardDisk) {
    ASSERT_TRUE(shrunk.bound);
    // A larger blank in a drive does not make the archive files larger.
    drives.drive(pelk2::testsupport::kBlankDvdR).insertDisc(shrunkBlank(Profile::dvdPlusR));
    ASSERT_NE(compile(), nullptr);
    CNextDiscAnswer answer(drives, kBlankCdR, Profile::cdR, folder / "discs");
    // What the write page shows while each part is made and saved: it works on the GUI thread
    // from one of its messages to the next, each of which this filter sees.
    struct SSeen {
        std::int32_t part = 0;
        bool writing = false;
        std::string caption;
        std::string subtitle;
    };
    struct CWatch : wxEventFilter {
        CWatch(CMainDlg& main, CKelvadApp& owner) : window(main), app(owner) {
            wxEvtHandler::AddFilter(this);
        }
        ~CWatch() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent&) override {
            auto* const write = dynamic_cast<CWriteStatusForDiscSpanning*>(window.GetCurrentPage());
            if (write && !write->IsIdle() && write->GetProgressFrame()) {
                seen.push_back({app.GetProjectState().discCurrent + 1, write->IsWriting(),
                                write->GetProgressFrame()->GetLabel().utf8_string(),
                                write->GetPageSubtitle().utf8_string()});
            }
            return Event_Skip;
        }
        CMainDlg& window;
        CKelvadApp& app;
        std::vector<SSeen> seen;
    };
    CWatch watch(*window, *app);
    const stdfs::path out = folder / "out";
    CWriteStatusDlg* const page = writeIsoFile(out / "Data.iso");
    auto* const write = dynamic_cast<CWriteStatusForDiscSpanning*>(page);
    ASSERT_NE(write, nullptr) << allMessages();
    ASSERT_TRUE(waitUpTo(120000, [&] { return write->IsIdle() && write->HasSucceeded(); }))
        << allMessages();
    EXPECT_EQ(write->GetStatusLine()->GetLabel().utf8_string(),
              "Disc archive files successfully saved!");
    EXPECT_TRUE(answer.requests.empty()) << ::testing::PrintToString(answer.requests);
    shoot("spanning-harddisk");

    // Four parts, as the plan for CDs without folder splitting says; the chosen name stays for
    // the next run.
    std::vector<stdfs::path> parts;
    for (int n = 1; stdfs::exists(out / ("Data (#" + std::to_string(n) + ").iso")); ++n) {
        parts.push_back(out / ("Data (#" + std::to_string(n) + ").iso"));
    }
    EXPECT_EQ(parts.size(), 4u);
    EXPECT_FALSE(stdfs::exists(out / "Data.iso"));
    EXPECT_EQ(app->GetImageTargetText().toStdString(), (out / "Data.iso").string());
    std::vector<SDiscListing> discs;
    EXPECT_TRUE(spansEveryFileOnce(parts, shrunk.bytesOf(1), sources, folder / "read", &discs));

    // While a later part was saved the caption and the subtitle named both sizes, the part's
    // share placed so far below the total.
    const std::vector<SSeen>& seen = watch.seen;
    const auto later = std::find_if(seen.begin(), seen.end(), [](const SSeen& entry) {
        return entry.part >= 2 && entry.writing;
    });
    ASSERT_NE(later, seen.end()) << seen.size() << " samples";
    const std::regex caption(R"(Progress \(([0-9.]+) MB of ([0-9.]+) MB archived\):)");
    std::smatch sizes;
    ASSERT_TRUE(std::regex_match(later->caption, sizes, caption)) << later->caption;
    EXPECT_GT(std::stod(sizes[1]), 0.0) << later->caption;
    EXPECT_LT(std::stod(sizes[1]), std::stod(sizes[2])) << later->caption;
    EXPECT_NEAR(std::stod(sizes[2]), 30.5, 1.0) << later->caption;
    EXPECT_NE(later->subtitle.find(" archived so far"), std::string::npos) << later->subtitle;
}

// A part file that cannot be saved ends the run as failed: the part saved before stays, no
// later part is made and no disc is offered instead. A folder takes the second part's name
// while that part is being written (the name was free when the part chose it), so the finished
// part cannot be given its name.
TEST_F(SpanningRoad, AnArchiveFileThatCannotBeSavedEndsTheRun) {
    ASSERT_TRUE(shrunk.bound);
    ASSERT_NE(compile(), nullptr);
    const stdfs::path out = folder / "out";
    const stdfs::path second = out / "Data (#2).iso";
    // The write page works on the GUI thread from one of its messages to the next, each of
    // which this filter sees.
    struct CObstacle : wxEventFilter {
        CObstacle(CKelvadApp& owner, stdfs::path target) : app(owner), path(std::move(target)) {
            wxEvtHandler::AddFilter(this);
        }
        ~CObstacle() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent&) override {
            if (!placed && app.GetImageFileOfWrite().toStdString() == path.string()) {
                placed = stdfs::create_directory(path);
            }
            return Event_Skip;
        }
        CKelvadApp& app;
        const stdfs::path path;
        bool placed = false;
    };
    CObstacle obstacle(*app, second);
    CWriteStatusDlg* const page = writeIsoFile(out / "Data.iso");
    auto* const write = dynamic_cast<CWriteStatusForDiscSpanning*>(page);
    ASSERT_NE(write, nullptr) << allMessages();
    const auto line = [&] { return write->GetStatusLine()->GetLabel().utf8_string(); };
    ASSERT_TRUE(waitUpTo(120000, [&] {
        return write->IsIdle() && line().find("saved") != std::string::npos;
    })) << allMessages();
    EXPECT_FALSE(write->HasSucceeded());
    EXPECT_EQ(write->GetStatusLine()->GetLabel().utf8_string(), "Disc files could not be saved!");
    EXPECT_FALSE(shownMessage("write the")) << allMessages();
    EXPECT_FALSE(shownMessage("successfully")) << allMessages();
    EXPECT_TRUE(obstacle.placed) << "the second part never chose its name";
    EXPECT_TRUE(stdfs::is_directory(second));
    EXPECT_FALSE(stdfs::exists(out / "Data (#3).iso"));
    ASSERT_TRUE(stdfs::is_regular_file(out / "Data (#1).iso"));
    std::vector<SDiscListing> discs;
    std::map<std::string, stdfs::path> firstPart;
    spansEveryFileOnce({out / "Data (#1).iso"}, shrunk.bytesOf(1), sources, folder / "read",
                       &discs);
    ASSERT_EQ(discs.size(), 1u);
    for (const std::string& name : filesOf(discs[0])) {
        firstPart[name] = sources.at(name);
    }
    EXPECT_FALSE(firstPart.empty());
    EXPECT_TRUE(
        spansEveryFileOnce({out / "Data (#1).iso"}, shrunk.bytesOf(1), firstPart, folder / "read"));
}

// -- The checks of the discs --

// Disc images made by genisoimage from parts of a tree: a sound cut passes; a file on two
// discs, a file on none, a file that is not the source's and a disc over its size do not.
TEST(SpanningRoadChecks, FindEveryFaultOfACutIntoDiscs) {
    if (!discToolsPresent()) {
        GTEST_SKIP() << "isoinfo, xorriso or 7z missing";
    }
    const stdfs::path folder = statusflowtest::testFolder();
    const std::map<std::string, stdfs::path> sources = writeSpanningTree(folder / "src");
    const auto image = [&](const std::string& name, const std::vector<std::string>& files,
                           const std::string& changed = {}) {
        const stdfs::path part = folder / ("part-" + name);
        for (const std::string& file : files) {
            stdfs::create_directories((part / file).parent_path());
            stdfs::copy_file(sources.at(file), part / file);
        }
        if (!changed.empty()) {
            statusflowtest::writePatternFile(part / changed, stdfs::file_size(part / changed), 99);
        }
        return statusflowtest::makeIso(part, folder / (name + ".iso"));
    };
    std::vector<std::string> names;
    for (const auto& [name, path] : sources) {
        names.push_back(name);
    }
    const std::vector<std::string> firstHalf(names.begin(), names.begin() + 6);
    const std::vector<std::string> secondHalf(names.begin() + 6, names.end());
    const std::vector<std::string> secondLess(names.begin() + 7, names.end());
    const std::vector<std::string> secondMore(names.begin() + 5, names.end());

    const stdfs::path first = image("first", firstHalf);
    const stdfs::path second = image("second", secondHalf);
    std::vector<SDiscListing> listings;
    EXPECT_TRUE(spansEveryFileOnce({first, second}, 40ll << 20, sources, folder / "x", &listings));
    ASSERT_EQ(listings.size(), 2u);
    EXPECT_TRUE(listings[0].isoinfo.count(firstHalf.front()));

    struct SFault {
        const char* what;
        std::vector<stdfs::path> images;
        std::int64_t capacity;
        const char* said;
    };
    const std::vector<SFault> faults = {
        {"twice", {first, image("more", secondMore)}, 40ll << 20, "is on 2 discs"},
        {"missing", {first, image("less", secondLess)}, 40ll << 20, "is on no disc"},
        {"changed",
         {first, image("changed", secondHalf, secondHalf.front())},
         40ll << 20,
         "differ"},
        {"too large", {first, second}, 4ll << 20, "more than"},
    };
    for (const SFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        const ::testing::AssertionResult checked =
            spansEveryFileOnce(fault.images, fault.capacity, sources, folder / "x");
        EXPECT_FALSE(checked);
        EXPECT_NE(std::string(checked.message()).find(fault.said), std::string::npos)
            << checked.message();
    }
    std::error_code ignored;
    stdfs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace spanroad
