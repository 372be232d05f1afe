// The main window's work after it was shown, over the running application: the start-up
// checks and questions in their order, the gadget captions and the autosave offer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authed/data/FilecacheManager.h"
#include "kelvad/mainwnd/AutosaveOffer.h"
#include "kelvad/mainwnd/PostShowWork.h"
#include "kelvad/mainwnd/VirtualDriveCheck.h"
#include "kelvad/mainwnd/tests/MainWindowTestSupport.h"
#include "kelvad/mainwnd/tests/MainWndTestApp.h"
#include "kelvad/util/FormatHelpers.h"

namespace {

namespace fs = std::filesystem;

// Notes what the work asks of the window without having one. The counters show which steps were
// reached and how often, and ended keeps the result codes in their order.
class CRecordingWindow : public IPostShowWindow {
public:
    void NotifyPageShown() override { ++pageShown; }
    void EndMainWindow(int result) override { ended.push_back(result); }
    void UpdateNoticeCount() override { ++noticeUpdates; }
    void RestartAutosaveTimer() override { ++timerRestarts; }
    // There is no real window, so the work has to manage without a parent.
    wxWindow* GetWindow() override { return nullptr; }

    int pageShown = 0;
    std::vector<int> ended;
    int noticeUpdates = 0;
    int timerRestarts = 0;
};

struct SWarning {
    std::string entry;
    std::string text;
    int kind;
};

// Replaces the two places where the work would reach outside the test: the warning dialogs, which
// are noted instead of shown, and the folder searched by the installation check.
class CTestPostShow : public CPostShowWork {
public:
    using CPostShowWork::CPostShowWork;

    std::vector<SWarning> warnings;
    std::string multimedia;

protected:
    // The entry names the warning and the kind is its number. The second string is not noted, so
    // no test depends on it.
    void ShowWarning(const std::u16string& entry, const std::u16string&, const std::u16string& text,
                     int kind) override {
        warnings.push_back({vanto::String(entry.c_str()).toStdString(),
                            vanto::String(text.c_str()).toStdString(), kind});
    }
    std::string MultimediaFolder() override {
        // As long as a test sets no folder, the one of the base class is used.
        return multimedia.empty() ? CPostShowWork::MultimediaFolder() : multimedia;
    }
};

class PostShow : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings store lives as long as the process: every test has folders of its own.
        root = fs::temp_directory_path() /
               ("kelvad-postshow-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run that was cut short may
        // have the same name.
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        // One file is enough to give the multimedia folder some content. A test that wants the
        // installation check to fail points to an empty folder instead.
        std::ofstream(root / "sounds" / "end.mp3") << "sound";
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the check inside the application's GUI run.
    template <class Check>
    void RunApp(CFeatureSet features, const Check& check) {
        // The application's home lies under the test's own root, so TearDown removes what it wrote
        // there.
        app = makeMainWndTestApp((root / "home").string(), std::move(features));
        // The settings store outlives the application objects of earlier tests.
        for (const auto& [entry, value] : {std::pair{u"firstStart", 1},
                                           {u"NoDatabaseReport", 1},
                                           {u"EnumReport", 1},
                                           {u"PlaySoundAfterBurn", 1}}) {
            app->WriteProfileInt(vanto::String(u"General"), vanto::String(entry), value);
        }
        // The sound is emptied as well, because the start-up work fills it in and an earlier test
        // may have left a value.
        app->WriteProfileString(vanto::String(u"General"), vanto::String(u"SoundAfterBurn"),
                                vanto::String(u""));
        // A failed ASSERT leaves just this helper, not the test. The tests keep their expectations
        // inside the check, so nothing runs against an engine that did not load.
        ASSERT_TRUE(app->LoadEngine());
        // The check runs from a callback. Without this flag a run that ended before reaching it
        // would pass with nothing tested.
        bool ran = false;
        app->onRun = [&](wxDialog&) {
            ran = true;
            check();
        };
        EXPECT_EQ(app->RunGui(), 0);
        EXPECT_TRUE(ran);
    }

    // The fallback is returned when the entry is missing. The tests that expect 0 pass 1, so a
    // missing entry cannot look like a written one.
    int general(const char16_t* entry, int fallback) {
        return app->GetProfileInt(vanto::String(u"General"), vanto::String(entry), fallback);
    }

    // A file in the autosave folder written at the time.
    fs::path PutAutosave(const std::string& name,
                         std::chrono::system_clock::time_point written = {}) {
        // The folder belongs to the application, so this can be called only from inside RunApp.
        const fs::path file = fs::path(app->GetAutoSaveFolder()) / name;
        // The unnamed stream is closed at the end of the statement. It has to be closed before the
        // time is set, since a later write would change the time again.
        std::ofstream(file) << "<project/>";
        // The default time point, the epoch, means that the caller does not care, and the file
        // keeps the time of its writing.
        if (written != std::chrono::system_clock::time_point{}) {
            fs::last_write_time(file, std::chrono::file_clock::from_sys(written));
        }
        return file;
    }

    fs::path root;
    MainWndTestAppPtr app;
    CRecordingWindow window;
};

TEST_F(PostShow, TheStartUpWorkRunsOnceAndThePageHearsEveryShowing) {
    RunApp(CFeatureSet{28, 61, 2}, [&] {
        CTestPostShow work(*app, window, SStartFacts{0, 0, 1, false});
        // The folder with the sound file lets the installation check pass, so that the work goes
        // on to its end.
        work.multimedia = (root / "sounds").string();
        work.Run();
        EXPECT_TRUE(work.IsDone());
        EXPECT_EQ(window.pageShown, 1);
        EXPECT_EQ(window.noticeUpdates, 1);
        EXPECT_EQ(window.timerRestarts, 1);
        EXPECT_TRUE(window.ended.empty());
        // The first start is over; the sound after a write is set up, switched off.
        EXPECT_EQ(general(u"firstStart", 1), 0);
        // Having a sound is not the same as playing it: the file is filled in below, but the
        // switch goes from 1 to 0.
        EXPECT_EQ(general(u"PlaySoundAfterBurn", 1), 0);
        EXPECT_TRUE(app->GetProfileString(vanto::String(u"General"),
                                          vanto::String(u"SoundAfterBurn"), vanto::String(u""))
                        .toStdString()
                        .ends_with("/multimedia/shutdown.mp3"));
        // The gadget's captions follow the language.
        EXPECT_EQ(app->GetProfileString(vanto::String(u"Gadget"), vanto::String(u"gFiles"),
                                        vanto::String(u""))
                      .toStdString(),
                  "Files");
        // The authoring module's file cache lives in its folder of the run.
        EXPECT_EQ(authed::getFilecacheManager()->getRoot().GetFullPath().utf8_string(),
                  app->GetFolder(14, 21).toStdString());
        // The second Run may tell the page that it is shown, but must not repeat the questions, so
        // the number of messages is taken before it.
        const std::size_t shown = app->shown.size();
        work.Run();
        EXPECT_EQ(window.pageShown, 2);
        EXPECT_EQ(window.timerRestarts, 1);
        EXPECT_EQ(app->shown.size(), shown);
    });
}

TEST_F(PostShow, AFailedInstallationCheckEndsTheWindowBeforeAnyOtherQuestion) {
    RunApp(CFeatureSet{28, 61, 2}, [&] {
        // This file would be offered by a start that went through. It is there to show that the
        // failed check comes first.
        PutAutosave("autosave.zubprj");
        fs::create_directories(root / "empty");
        // The other facts would also raise something: a slow detection, an enumeration problem and
        // a missing database. With the empty folder none of them gets its turn.
        CTestPostShow work(*app, window, SStartFacts{400000, 3, 0, true});
        work.multimedia = (root / "empty").string();
        work.Run();
        EXPECT_EQ(app->shown, std::vector<std::string>{"The program was not installed correctly, "
                                                       "please reinstall it.\nMissing "
                                                       "multimediafiles"});
        EXPECT_EQ(app->styles, std::vector<std::uint32_t>{CKelvadApp::kMbIconError});
        // The window is ended once, with this result, and the work stops there. The timer is
        // therefore not restarted either.
        EXPECT_EQ(window.ended, std::vector<int>{1009});
        EXPECT_TRUE(work.warnings.empty());
        EXPECT_EQ(window.timerRestarts, 0);
        // The autosave file waits for a start that gets that far.
        EXPECT_TRUE(findAutosaveFile(app->GetAutoSaveFolder()));
    });
}

TEST_F(PostShow, ASmallScreenAndAMissingAudioDeviceAreWarnedAbout) {
    RunApp(CFeatureSet{2}, [&] {
        // The pinned monitor is 1024 x 700, below the 1280 x 960 that the warning asks for. It
        // stays in force for the rest of the block, so it has to be set up before the work runs.
        const mainwndtest::CPinnedMonitors pinned({{0, 0, 1024, 700, 32, 120}});
        app->audioDevice = false;
        ASSERT_TRUE(app->CheckAudioAdapter());
        CTestPostShow work(*app, window, SStartFacts{0, 0, 1, true});
        work.Run();
        // The order is part of the test: the screen first, then the audio device.
        ASSERT_EQ(work.warnings.size(), 2u);
        EXPECT_EQ(work.warnings[0].entry, "Resolution");
        EXPECT_EQ(work.warnings[0].kind, 2);
        EXPECT_NE(work.warnings[0].text.find("resolution of 1280 x 960 for"), std::string::npos)
            << work.warnings[0].text;
        // No percent sign may be left, which would mean that a placeholder in the text was not
        // filled in.
        EXPECT_EQ(work.warnings[0].text.find('%'), std::string::npos);
        EXPECT_EQ(work.warnings[1].entry, "NoAudioDeviceStart");
        EXPECT_EQ(work.warnings[1].kind, 3);
        EXPECT_EQ(work.warnings[1].text.find("%APPNAME%"), std::string::npos);
        EXPECT_NE(work.warnings[1].text.find("some modules are disabled"), std::string::npos);
    });
}

TEST_F(PostShow, TheDriverDatabaseQuestionAnsweredYesEndsTheHardwareQuestions) {
    RunApp(CFeatureSet{}, [&] {
        // The prepared answers are used up in order, one for each question.
        app->answers = {CKelvadApp::kIdYes};
        // The 0 in the third place brings up the database question, where other tests pass 1 to
        // avoid it. The detection time would be long enough for a second question, so a single
        // message proves that Yes ends the series.
        CTestPostShow work(*app, window, SStartFacts{400000, 0, 0, false});
        work.Run();
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_NE(app->shown[0].find("driver database is missing"), std::string::npos);
        // Once asked, the entry goes to 0, so the next start does not ask again.
        EXPECT_EQ(general(u"NoDatabaseReport", 1), 0);
        // The slow-detection question waits for another start.
        EXPECT_EQ(general(u"EnumReport", 1), 1);
        EXPECT_FALSE(app->GetLastProblemReport().empty());
    });
}

TEST_F(PostShow, ASlowDetectionIsAskedAboutOnceWhenTheDatabaseQuestionWasDeclined) {
    RunApp(CFeatureSet{}, [&] {
        app->answers = {CKelvadApp::kIdNo, CKelvadApp::kIdNo};
        // 300001 already counts as slow, and the database question still comes first because its
        // fact is 0 as well.
        CTestPostShow work(*app, window, SStartFacts{300001, 0, 0, false});
        work.Run();
        ASSERT_EQ(app->shown.size(), 2u);
        EXPECT_NE(app->shown[1].find("needed a long time to detect"), std::string::npos);
        EXPECT_EQ(app->shown[1].find("%APPNAME%"), std::string::npos);
        EXPECT_EQ(general(u"EnumReport", 1), 0);
        // Both questions were declined, so no problem report was made. In the test above, Yes to
        // the first one made it.
        EXPECT_TRUE(app->GetLastProblemReport().empty());
    });
}

TEST_F(PostShow, ADriveEnumerationProblemIsShownAndRecorded) {
    RunApp(CFeatureSet{}, [&] {
        // The result 8 is the enumeration problem. The database fact of 1 keeps that question
        // away, so the drive message is the first one shown.
        CTestPostShow work(*app, window, SStartFacts{0, 8, 1, false});
        work.Run();
        ASSERT_FALSE(app->shown.empty());
        EXPECT_NE(app->shown[0].find("drive found. Press Ok"), std::string::npos);
        EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconWarning);
    });
}

// The installed virtual-drive check speaks after the problem filters and before a drive
// enumeration problem, once per run.
TEST_F(PostShow, TheVirtualDriveCheckComesBeforeADriveEnumerationProblem) {
    RunApp(CFeatureSet{}, [&] {
        int checks = 0;
        // The check is kept for the whole process and holds a reference to the local counter. It
        // has to be taken out again before the counter goes out of scope, which the call with the
        // empty braces does.
        setVirtualDriveCheck([&checks](CKelvadApp& shell) {
            ++checks;
            shell.ShowMessageNoCaption("virtual drives", CKelvadApp::kMbIconWarning);
        });
        CTestPostShow work(*app, window, SStartFacts{0, 8, 1, false});
        work.Run();
        // The second Run must not call the check again, so the counter stays at 1.
        work.Run();
        setVirtualDriveCheck({});
        EXPECT_EQ(checks, 1);
        ASSERT_GE(app->shown.size(), 2u);
        EXPECT_EQ(app->shown[0], "virtual drives");
        EXPECT_NE(app->shown[1].find("drive found. Press Ok"), std::string::npos);
    });
}

// The topic is not the result code: result 3 leads to topic 1 and result 8 to topic 5. The blank
// at the start of each reason belongs to the text and is compared too.
TEST(EnumerationProblem, NamesTheReasonAndTheGuideTopic) {
    const struct {
        std::int32_t result;
        bool administrator;
        const char* reason;
        std::int32_t topic;
    } cases[] = {
        {1, false, " no drives in system", 0},
        {3, true, " not enough rights - user is admin", 1},
        {2, false, " not enough rights - user is not admin", 2},
        {5, false, " 1381 TOO_MANY_SECRETS", 3},
        {6, true, " blocked by other program", 4},
        {8, false, " other error", 5},
    };
    for (const auto& c : cases) {
        const SEnumerationProblem problem = enumerationProblem(c.result, c.administrator);
        EXPECT_STREQ(problem.reason, c.reason);
        EXPECT_EQ(problem.topic, c.topic);
    }
}

// ---- The autosave offer ----

TEST_F(PostShow, AnAutosavedProjectIsOfferedWithItsLocalTimeAndRestored) {
    const char* const zone = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string oldZone = zone ? zone : "";
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    RunApp(CFeatureSet{61}, [&] {
        // 2026-03-04 12:00 UTC.
        const auto written =
            std::chrono::system_clock::time_point(std::chrono::seconds(1772625600));
        const fs::path saved = PutAutosave("autosave.zubprj", written);
        app->answers = {CKelvadApp::kIdYes};
        offerAutosaveRestore(*app);
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->captions[0], "Autosave file found");
        // The file time counts in steps of 100 nanoseconds, so a second has ten million of them.
        constexpr std::uint64_t kTicksPerSecond = 10'000'000;
        // 11644473600 is the number of seconds from 1601, where Windows file times begin, to 1970,
        // where Unix time begins.
        const std::uint64_t utc = (1772625600ULL + 11644473600ULL) * kTicksPerSecond;
        // In the zone JST-9 the clock is nine hours ahead of UTC, so 12:00 has to appear as 21:00.
        const std::string local =
            vanto::String(formatFileTime(utc + 9 * 3600 * kTicksPerSecond).c_str()).toStdString();
        const std::string universal = vanto::String(formatFileTime(utc).c_str()).toStdString();
        EXPECT_NE(app->shown[0].find("Timestamp of autosave file: " + local), std::string::npos)
            << app->shown[0];
        // The UTC form must be absent, otherwise a text with both times would pass.
        EXPECT_EQ(app->shown[0].find(universal), std::string::npos);
        // Yes moves the file: the copy appears in this folder and the one in the autosave folder
        // is gone, so it is not offered again.
        const fs::path copy = fs::path(app->GetFolder(0, 10).toStdString()) / "autosave.zubprj";
        EXPECT_TRUE(fs::exists(copy));
        EXPECT_FALSE(fs::exists(saved));
    });
    // A zone that was not set before is removed again. Otherwise the tests that follow in this
    // process would run in the changed zone.
    oldZone.empty() ? ::unsetenv("TZ") : ::setenv("TZ", oldZone.c_str(), 1);
    ::tzset();
}

TEST_F(PostShow, ADeclinedAutosaveIsCleared) {
    RunApp(CFeatureSet{61}, [&] {
        const fs::path saved = PutAutosave("autosave.zubprj");
        app->answers = {CKelvadApp::kIdNo};
        offerAutosaveRestore(*app);
        EXPECT_EQ(app->shown.size(), 1u);
        // No deletes the file without making a copy, so the question does not return at the next
        // start.
        EXPECT_FALSE(fs::exists(saved));
        EXPECT_FALSE(fs::exists(fs::path(app->GetFolder(0, 10).toStdString()) / "autosave.zubprj"));
    });
}

TEST_F(PostShow, AnAutosaveThatCannotBeCopiedStays) {
    RunApp(CFeatureSet{61}, [&] {
        const fs::path saved = PutAutosave("autosave.zubprj");
        // Something that is no file stands where the copy would go.
        const fs::path blocked = fs::path(app->GetFolder(0, 10).toStdString()) / "autosave.zubprj";
        // A folder with something in it cannot be overwritten by a file copy, so the restore fails
        // for certain.
        fs::create_directories(blocked / "inside");
        app->answers = {CKelvadApp::kIdYes};
        offerAutosaveRestore(*app);
        // The offer is followed by a second message about the failure. The autosave is kept,
        // because at this point it is the one copy of the project.
        ASSERT_EQ(app->shown.size(), 2u);
        EXPECT_NE(app->shown[1].find("could not be restored"), std::string::npos);
        EXPECT_TRUE(fs::exists(saved));
        EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    });
}

TEST_F(PostShow, OnlyFilesAreOffered) {
    RunApp(CFeatureSet{61}, [&] {
        // The folder is the sole entry there, so the search finds something and still has nothing
        // to offer.
        fs::create_directories(fs::path(app->GetAutoSaveFolder()) / "folder");
        offerAutosaveRestore(*app);
        EXPECT_TRUE(app->shown.empty());
    });
}

}  // namespace
