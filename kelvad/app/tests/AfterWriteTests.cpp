// The actions at the end of a write (notification, sound, shut-down and power-off) and the
// global options behind them: the order of the actions against a recording host, and the
// application's own host against a private desktop whose notification daemon and logind are
// python-dbusmock's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "kelvad/app/AfterWriteActions.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "platform/desktop/tests/DbusTestBed.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

// Every question answered as the case says; every action written down in order.
class CRecordingHost : public IAfterWriteHost {
public:
    // The defaults describe a plain success in the background, so a case changes only what it is
    // about. Left alone they give just "notify Done".
    bool notifications = true;
    bool foreground = false;
    bool sound = false;
    bool shutDown = false;
    bool notifyAfterShutdown = true;
    bool toImage = false;
    bool answerShutDown = true;
    int powerOffError = 0;
    std::vector<std::string> calls;

    // Any feature other than the after-write notification reads as off here, whatever the flags
    // say.
    bool IsFeatureEnabled(std::uint32_t feature) const override {
        return feature == kFeatureAfterWriteNotification && notifications;
    }
    // The path is overwritten even when the answer is false, so nothing the caller had in it
    // survives.
    bool GetSoundAfterBurn(vanto::String& file) override {
        file = vanto::String(sound ? u"/sounds/done.wav" : u"");
        return sound;
    }
    bool GetShutDownAfterBurn() const override { return shutDown; }
    bool GetNotifyAfterShutdown() const override { return notifyAfterShutdown; }
    bool IsWritingToImage() const override { return toImage; }
    bool IsProgramInForeground() const override { return foreground; }
    void ShowNotification(const vanto::String& message) override {
        calls.push_back("notify " + message.toStdString());
    }
    void PlaySound(const vanto::String& file) override {
        calls.push_back("play " + file.toStdString());
    }
    // The question is written down before it is answered, so a cancelled shut-down still leaves
    // "ask" in the list.
    bool AskShutDown() override {
        calls.push_back("ask");
        return answerShutDown;
    }
    void NotifyAfterRestart(const vanto::String& message) override {
        calls.push_back("later " + message.toStdString());
    }
    // 0 means the power-off was accepted. Any other value is the error number that the code under
    // test writes to the log.
    int PowerOff() override {
        calls.push_back("poweroff");
        return powerOffError;
    }
    void Log(const std::string& text) override { calls.push_back("log " + text); }
    void EndMainWindow(int result) override { calls.push_back("end " + std::to_string(result)); }
};

// Turns the recorded calls into one string, so a single comparison checks both which actions ran
// and their order. No calls give an empty string; "ask" and "poweroff" give "ask; poweroff".
std::string joined(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) {
        text += (text.empty() ? "" : "; ") + call;
    }
    return text;
}

TEST(AfterWriteActions, ActionsInOrderAndTheirAnswer) {
    // The set-up is a plain function pointer, so its lambdas cannot capture anything and change
    // the host only through the reference. The result is what runAfterWriteActions returns: false
    // in each case where the shut-down question was asked, even if it was cancelled or the
    // power-off failed, and true in the others.
    struct SCase {
        const char* name;
        void (*setUp)(CRecordingHost&);
        bool inBackground;
        const char* message;
        bool result;
        const char* calls;
    };
    const SCase cases[] = {
        {"nothing switched on", [](CRecordingHost&) {}, true, "Done", true, "notify Done"},
        {"notifications off", [](CRecordingHost& h) { h.notifications = false; }, true, "Done",
         true, ""},
        {"empty message", [](CRecordingHost&) {}, true, "", true, ""},
        {"program in the foreground", [](CRecordingHost& h) { h.foreground = true; }, true, "Done",
         true, ""},
        {"caller wants no background notice", [](CRecordingHost&) {}, false, "Done", true, ""},
        {"sound", [](CRecordingHost& h) { h.sound = true; }, true, "Done", true,
         "notify Done; play /sounds/done.wav"},
        {"shut down accepted",
         [](CRecordingHost& h) {
             // The foreground suppresses the immediate notice but not the one kept for after the
             // restart. That one is stored after the question is accepted and before the
             // power-off, and the main window ends last, with 1009.
             h.shutDown = true;
             h.foreground = true;
         },
         true, "Done", false, "ask; later Done; poweroff; end 1009"},
        {"shut down without the notice after restart",
         [](CRecordingHost& h) {
             // Without the later notice the message is shown at once, ahead of the question, and
             // no "later" entry appears.
             h.shutDown = true;
             h.notifyAfterShutdown = false;
         },
         true, "Done", false, "notify Done; ask; poweroff; end 1009"},
        {"shut down cancelled",
         [](CRecordingHost& h) {
             // Cancelling stops the sequence at the question: nothing is stored for the restart
             // and the main window is not ended. The answer is still false.
             h.shutDown = true;
             h.answerShutDown = false;
         },
         false, "Done", false, "ask"},
        {"power-off refused",
         [](CRecordingHost& h) {
             // The empty message leaves no "later" entry although that notice is on by default.
             // After error 5 there is a log line in place of "end 1009", so the main window stays
             // open.
             h.shutDown = true;
             h.powerOffError = 5;
         },
         false, "", false, "ask; poweroff; log shutDown - error in exitwindowsex: 5"},
        {"image written: never asks",
         [](CRecordingHost& h) {
             // Writing to an image outranks the shut-down setting, and the answer is true as for a
             // write without shut-down.
             h.shutDown = true;
             h.toImage = true;
         },
         false, "Done", true, ""},
    };
    for (const SCase& test : cases) {
        // Each case gets a fresh host, since both the flags and the recorded calls would otherwise
        // carry over into the next one.
        CRecordingHost host;
        test.setUp(host);
        EXPECT_EQ(runAfterWriteActions(host, test.inBackground, vanto::String(test.message)),
                  test.result)
            << test.name;
        EXPECT_EQ(joined(host.calls), test.calls) << test.name;
    }
}

// A player that notes what it is asked to play.
class CRecordingPlayer : public IAudioPlayer {
public:
    // The list belongs to the test, which can read it after the application has taken over the
    // player. It has to exist for as long as files may be played.
    explicit CRecordingPlayer(std::vector<std::string>& played) : m_played(played) {}
    void playFile(const vanto::String& path) override { m_played.push_back(path.toStdString()); }
    void stop() override {}

private:
    std::vector<std::string>& m_played;
};

class AfterWrite : public ::testing::Test {
protected:
    // Returns an empty folder that is separate for each process and name. A second call with the
    // same name wipes what the first one held, so every application and test bed in a process
    // needs its own name.
    static std::string folder(const char* name) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("kelvad-afterwrite-" + std::to_string(::getpid())) /
                                           name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path.string();
    }
    static ShellTestAppPtr app(const char* name, CFeatureSet features) {
        ShellTestAppPtr made = makeShellTestApp(folder(name), std::move(features));
        made->GetSessionReport().Init();
        return made;
    }
    // Writes straight into the General section, past the application's setters, so a value can be
    // stored even where its feature is missing.
    static void set(CKelvadApp& app, const char16_t* name, std::int32_t value) {
        app.WriteProfileInt(vanto::String(u"General"), vanto::String(name), value);
    }
};

// Both applications hold the same stored values and differ only in their features, so a different
// answer can only come from the feature set or from the audio check made on one of them.
TEST_F(AfterWrite, SettingsFollowTheirFeatures) {
    const ShellTestAppPtr off = app("features-off", CFeatureSet::ThisBuild());
    const ShellTestAppPtr on = app("features-on", CFeatureSet{28, 29, 54, 60, 69});
    for (CKelvadApp* const each :
         {static_cast<CKelvadApp*>(off.get()), static_cast<CKelvadApp*>(on.get())}) {
        set(*each, u"ShutDownAfterBurn", 1);
        set(*each, u"PlaySoundAfterBurn", 1);
        each->WriteProfileString(vanto::String(u"General"), vanto::String(u"SoundAfterBurn"),
                                 vanto::String(u"/sounds/done.wav"));
    }
    // The sound needs the audio device the start's check finds (the silent one at least).
    vanto::String file(u"left over");
    EXPECT_FALSE(on->GetSoundAfterBurn(file));
    on->CheckAudioAdapter();
    ASSERT_TRUE(on->CheckAudioDevice(true));
    // This build offers neither: the stored values are not read.
    file = vanto::String(u"left over");
    EXPECT_FALSE(off->GetShutDownAfterBurn());
    EXPECT_FALSE(off->GetSoundAfterBurn(file));
    // A missing feature also clears the path: "left over" must not reach a caller that ignores the
    // false answer.
    EXPECT_EQ(file.toStdString(), "");
    EXPECT_TRUE(on->GetShutDownAfterBurn());
    EXPECT_TRUE(on->GetSoundAfterBurn(file));
    EXPECT_EQ(file.toStdString(), "/sounds/done.wav");
    // The switch and the path are kept apart. Switching the sound off still stores and returns the
    // new path, unlike the missing feature above, which returns an empty one.
    on->SetSoundAfterBurn(false, vanto::String(u"/sounds/other.wav"));
    EXPECT_FALSE(on->GetSoundAfterBurn(file));
    EXPECT_EQ(file.toStdString(), "/sounds/other.wav");
    on->SetShutDownAfterBurn(false);
    EXPECT_FALSE(on->GetShutDownAfterBurn());

    // The new-skin notice needs skins and skin packages; its setter writes only then.
    const ShellTestAppPtr skinsOnly = app("skins-only", CFeatureSet{54});
    EXPECT_FALSE(skinsOnly->GetNewSkinNotification());
    skinsOnly->SetNewSkinNotification(false);
    // 7 is the default handed to the read and comes back only if the key was never written, which
    // shows that the setter stored nothing.
    EXPECT_EQ(skinsOnly->GetProfileInt(vanto::String(u"General"),
                                       vanto::String(u"NewSkinNotification"), 7),
              7);
    EXPECT_TRUE(on->GetNewSkinNotification());
    on->SetNewSkinNotification(false);
    EXPECT_FALSE(on->GetNewSkinNotification());
    on->SetNewSkinNotification(true);

    // 0 to 2 are read back as they were stored; everything outside that range reads as 2. That
    // holds for -1 as well, which does not become 0.
    const struct {
        std::int32_t stored;
        std::int32_t read;
    } versions[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {5, 2}, {-1, 2}};
    for (const auto& version : versions) {
        on->SetOpenFileDialogVersion(version.stored);
        EXPECT_EQ(on->GetOpenFileDialogVersion(), version.read) << version.stored;
    }
    // Fresh settings leave the acceleration enabled; a stored 2 turns it off.
    EXPECT_TRUE(on->IsHardwareAccelerationEnabled());
    on->WriteProfileInt(vanto::String(u"Graphics"), vanto::String(u"HardwareAcceleration"), 2);
    EXPECT_FALSE(on->IsHardwareAccelerationEnabled());
    on->WriteProfileInt(vanto::String(u"Graphics"), vanto::String(u"HardwareAcceleration"), 1);
}

TEST_F(AfterWrite, DiscCountersOfTheProvider) {
    const ShellTestAppPtr shell = app("counters", CFeatureSet::ThisBuild());
    // The same object seen through the options interface: what is set on one side must be readable
    // on the other.
    IGlobalOptionsProvider& provider = *shell;
    EXPECT_EQ(provider.GetTotalDiscCount(), 1);
    EXPECT_EQ(provider.GetCurrentDiscIndex(), 0);
    EXPECT_FALSE(provider.IsMultiDiscJob());
    provider.SetTotalDiscCount(3);
    EXPECT_EQ(provider.GetTotalDiscCount(), 3);
    EXPECT_TRUE(provider.IsMultiDiscJob());
    // Copies are the job's discs: two copies make a job of several discs, and the counters
    // start again with the next job.
    provider.SetCopyCount(2);
    EXPECT_EQ(provider.GetCopyCount(), 2);
    // The copy count replaces the 3 set above and is not multiplied with it: the total is 2, not
    // 6.
    EXPECT_EQ(provider.GetTotalDiscCount(), 2);
    shell->SetCopiesWritten(1);
    EXPECT_EQ(provider.GetCopiesWritten(), 1);
    shell->ResetWriteJob();
    EXPECT_EQ(provider.GetCopyCount(), 1);
    EXPECT_EQ(provider.GetCopiesWritten(), 0);
    EXPECT_FALSE(provider.IsMultiDiscJob());
}

TEST_F(AfterWrite, SoundPlaysThroughOnePlayerMadeOnFirstUse) {
    const ShellTestAppPtr shell = app("sound", CFeatureSet{28});
    // Without this check the sound setting answers false, as SettingsFollowTheirFeatures shows,
    // and nothing would be played.
    shell->CheckAudioAdapter();
    set(*shell, u"PlaySoundAfterBurn", 1);
    shell->WriteProfileString(vanto::String(u"General"), vanto::String(u"SoundAfterBurn"),
                              vanto::String(u"/sounds/done.wav"));
    std::vector<std::string> played;
    int made = 0;
    // The factory counts its calls, so a player made anew for each write would show up as 2.
    shell->SetAudioPlayerFactory([&played, &made] {
        ++made;
        return std::make_unique<CRecordingPlayer>(played);
    });
    // Neither the empty message here nor the false flag in the next call, each of which holds back
    // a notice, keeps the sound from playing.
    EXPECT_TRUE(shell->RunAfterWriteActions(true, vanto::String(u"")));
    EXPECT_TRUE(shell->RunAfterWriteActions(false, vanto::String(u"Done")));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(played, (std::vector<std::string>{"/sounds/done.wav", "/sounds/done.wav"}));
}

TEST_F(AfterWrite, TheProgramsOwnPlayerPlaysTheFile) {
    const ShellTestAppPtr shell = app("own-player", CFeatureSet{28});
    shell->CheckAudioAdapter();
    set(*shell, u"PlaySoundAfterBurn", 1);
    shell->WriteProfileString(vanto::String(u"General"), vanto::String(u"SoundAfterBurn"),
                              vanto::String(u"/sounds/missing.wav"));
    // No factory is set, so the application makes its own player. The missing sound file does not
    // change the answer; it only leaves an entry in the session report.
    EXPECT_TRUE(shell->RunAfterWriteActions(true, vanto::String(u"")));
    ASSERT_NE(shell->GetAudioPlayer(), nullptr);
    // The report's text is escaped as markup, so the quotes around the path are searched for as
    // entities.
    EXPECT_NE(shell->GetSessionReport().ToString().find(
                  "CAudioPlayer::playFile - file not found &apos;/sounds/missing.wav&apos;"),
              std::string::npos);
}

TEST_F(AfterWrite, NotificationAndPowerOffReachTheDesktop) {
    // Declared before the application and therefore destroyed after it, so the daemons are there
    // for the application's whole life.
    const CDbusTestBed bed(TW_DBUS_BED, folder("desktop-bed"));
    ASSERT_TRUE(bed.ready());
    const ShellTestAppPtr shell = app("desktop", CFeatureSet{29, 69});
    set(*shell, u"ShutDownAfterBurn", 1);
    const std::string message = "Disc \"Holiday 2017\" written successfully.";
    EXPECT_FALSE(shell->RunAfterWriteActions(true, vanto::String::fromUTF8Bytes(message)));
    // The shut-down question was asked once and accepted.
    ASSERT_EQ(shell->shown.size(), 1u);
    EXPECT_EQ(shell->styles[0], CKelvadApp::kMbOkCancel | CKelvadApp::kMbIconQuestion);
    // The daemon is a process of its own and may log the call after RunAfterWriteActions has
    // returned, hence the wait.
    const std::string notices = bed.waitForLog("notifications.log", "Notify");
    EXPECT_NE(notices.find(message), std::string::npos) << notices;
    // The quotes are part of the search, so a longer name that merely contains the product's does
    // not match.
    EXPECT_NE(notices.find("\"" + shell->GetProductName() + "\""), std::string::npos) << notices;
    const std::string logind = bed.waitForLog("logind.log", "PowerOff");
    // The argument of logind's PowerOff says whether the user may be asked to authenticate; False
    // means the call must succeed or fail without a prompt.
    EXPECT_NE(logind.find("PowerOff False"), std::string::npos) << logind;
}

TEST_F(AfterWrite, ThisBuildAnnouncesAJobOnlyWhileTheProgramIsNotInFront) {
    using vanto::gui::win32::testing::waitFor;
    const CDbusTestBed bed(TW_DBUS_BED, folder("front-bed"));
    ASSERT_TRUE(bed.ready());
    const ShellTestAppPtr shell = app("front", CFeatureSet::ThisBuild());
    {
        // The keyboard focus of the test display is this test's while the window is in front.
        const vanto::gui::win32::testing::CInputLock input;
        auto* const frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite");
        frame->Show();
        frame->Raise();
        frame->SetFocus();
        // Activation is up to the window manager and comes some time after Raise and SetFocus, so
        // the state is waited for and not assumed.
        const bool inFront = waitFor([&] { return frame->IsActive(); });
        if (inFront) {
            EXPECT_TRUE(shell->RunAfterWriteActions(true, vanto::String(u"Written in front.")));
        }
        frame->Destroy();
        // Destroy only schedules a top-level window for deletion; handling the pending events lets
        // it really go before the background case runs.
        vanto::gui::win32::testing::yieldToEvents();
        // Asserted only now because a failing ASSERT_TRUE leaves the test at once and would have
        // left the frame on the display.
        ASSERT_TRUE(inFront);
    }
    EXPECT_TRUE(shell->RunAfterWriteActions(true, vanto::String(u"Written in the background.")));
    // Waits for the second notice. Once it is in the log, an earlier one for the write in front
    // would be there too, which gives the check for its absence its weight.
    const std::string notices = bed.waitForLog("notifications.log", "background");
    EXPECT_NE(notices.find("Written in the background."), std::string::npos) << notices;
    EXPECT_EQ(notices.find("Written in front."), std::string::npos) << notices;
}

TEST_F(AfterWrite, AnImageWriteNeverAsksOrPowersOff) {
    const CDbusTestBed bed(TW_DBUS_BED, folder("image-bed"));
    ASSERT_TRUE(bed.ready());
    const ShellTestAppPtr shell = app("image", CFeatureSet{29, 69});
    set(*shell, u"ShutDownAfterBurn", 1);
    shell->SetWritingToImage(true);
    EXPECT_TRUE(shell->RunAfterWriteActions(false, vanto::String(u"Image written.")));
    EXPECT_TRUE(shell->shown.empty());
    // The daemons log each call as it comes; the notice the caller did not want never came.
    EXPECT_EQ(bed.log("logind.log").find("PowerOff"), std::string::npos);
    // Read without waiting, as no entry is expected that a wait could end on.
    EXPECT_EQ(bed.log("notifications.log").find("Notify"), std::string::npos);
}

}  // namespace
