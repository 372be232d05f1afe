// The strip's after-write toggles over the program's settings: the check state read from the
// application's options (off where this build leaves the feature out), what a click stores,
// the sound's choice of a file on switching it on, and a toggle without options.
#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/tglbtn.h>

#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/taskpages/PlaySoundAfterBurnDlg.h"
#include "kelvad/taskpages/PlaySoundAfterBurning.h"
#include "kelvad/taskpages/ShutDownAfterBurning.h"
#include "kelvad/taskpages/tests/AfterBurnTestSupport.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using afterburntest::CDialogAnswer;
using insertpagestest::click;
using vanto::gui::win32::testing::yieldToEvents;

const vanto::String kGeneral(u"General");

// The application with the features, an audio device found, and a panel in a frame that tells
// its toggles of their clicks as the strip does.
class CToggleBench : public insertpagestest::CInsertApp {
public:
    explicit CToggleBench(CFeatureSet features)
        : CInsertApp(std::move(features)),
          frame(new wxFrame(nullptr, wxID_ANY, "after-write toggles")),
          panel(new wxPanel(frame)) {
        app->CheckAudioAdapter();
        // The settings outlive an application of the tests: each bench starts from off.
        app->SetShutDownAfterBurn(false);
        app->SetSoundAfterBurn(false, vanto::String(u""));
        frame->SetClientSize(300, 120);
        frame->Show();
        panel->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
            if (auto* const button =
                    dynamic_cast<COptionsToggleButtonCtrl*>(panel->FindWindow(event.GetId()))) {
                button->OnClicked();
            }
        });
    }
    ~CToggleBench() {
        app->SetShutDownAfterBurn(false);
        app->SetSoundAfterBurn(false, vanto::String(u""));
        frame->Destroy();
        yieldToEvents();
    }
    CToggleBench(const CToggleBench&) = delete;
    CToggleBench& operator=(const CToggleBench&) = delete;

    // Creates the toggle as the strip does; it is the panel's child from then on.
    bool create(COptionsToggleButtonCtrl& button) {
        return button.Create(wxRect(2 + 68 * next, 2, 64, 100), panel, 1215 + next++, -1, nullptr,
                             nullptr);
    }
    // A click as the keyboard gives one (Space released on the button).
    static void press(wxWindow& button) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_SPACE;
        up.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(up);
    }
    std::int32_t stored(const char16_t* name) {
        return app->GetProfileInt(kGeneral, vanto::String(name), -1);
    }
    std::string storedFile() {
        return app
            ->GetProfileString(kGeneral, vanto::String(u"SoundAfterBurn"), vanto::String(u"?"))
            .toStdString();
    }

    wxFrame* const frame;
    wxPanel* const panel;
    int next = 0;
};

TEST(AfterBurnToggles, ShutDownFollowsAndStoresTheSetting) {
    CToggleBench bench(CFeatureSet{28, 29});
    bench.app->SetShutDownAfterBurn(true);
    auto* const toggle = new CShutDownAfterBurningToggleCtrl(*bench.app, nullptr, 0);
    ASSERT_TRUE(bench.create(*toggle));
    EXPECT_EQ(toggle->GetTitle(), "Shut down");
    EXPECT_EQ(toggle->GetToolTipText(), "Shut down the computer when burning completed");
    EXPECT_EQ(toggle->GetIconName(), "icon_shutdown_after_burn");
    EXPECT_TRUE(toggle->IsEnabled());
    EXPECT_TRUE(toggle->GetCheck());
    CToggleBench::press(*toggle);
    EXPECT_FALSE(toggle->GetCheck());
    EXPECT_EQ(bench.stored(u"ShutDownAfterBurn"), 0);
    CToggleBench::press(*toggle);
    EXPECT_EQ(bench.stored(u"ShutDownAfterBurn"), 1);
    EXPECT_TRUE(bench.app->GetShutDownAfterBurn());
}

TEST(AfterBurnToggles, WithoutTheFeaturesBothReadOffAndAClickStillStores) {
    CToggleBench bench(CFeatureSet::ThisBuild());
    bench.app->SetShutDownAfterBurn(true);
    bench.app->SetSoundAfterBurn(true, vanto::String(u"/music/done.wav"));
    auto* const shutDown = new CShutDownAfterBurningToggleCtrl(*bench.app, nullptr, 0);
    auto* const sound = new CPlaySoundAfterBurningToggleCtrl(*bench.app, nullptr, 0);
    ASSERT_TRUE(bench.create(*shutDown));
    ASSERT_TRUE(bench.create(*sound));
    EXPECT_FALSE(shutDown->GetCheck());
    EXPECT_FALSE(sound->GetCheck());
    EXPECT_FALSE(sound->GetPlay());
    EXPECT_TRUE(sound->GetPath().empty());
    // Pressed twice the shut-down toggle stores on, then off.
    CToggleBench::press(*shutDown);
    EXPECT_EQ(bench.stored(u"ShutDownAfterBurn"), 1);
    CToggleBench::press(*shutDown);
    EXPECT_EQ(bench.stored(u"ShutDownAfterBurn"), 0);
}

TEST(AfterBurnToggles, WithoutOptionsAToggleIsDisabledAndNotMade) {
    CToggleBench bench(CFeatureSet{28, 29});
    bench.app->SetShutDownAfterBurn(true);
    bench.app->SetSoundAfterBurn(true, vanto::String(u"/music/done.wav"));
    auto* const shutDown = new CShutDownAfterBurningToggleCtrl(*bench.app, nullptr, 0, nullptr);
    auto* const sound = new CPlaySoundAfterBurningToggleCtrl(*bench.app, nullptr, 0, nullptr);
    for (COptionsToggleButtonCtrl* const toggle : {static_cast<COptionsToggleButtonCtrl*>(shutDown),
                                                   static_cast<COptionsToggleButtonCtrl*>(sound)}) {
        EXPECT_FALSE(bench.create(*toggle)) << toggle->GetIconName();
        EXPECT_TRUE(toggle->IsCreated());
        EXPECT_FALSE(toggle->GetCheck());
        EXPECT_FALSE(toggle->IsEnabled());
        // A click of a disabled toggle changes nothing, and its notice stores nothing.
        CToggleBench::press(*toggle);
        toggle->OnClicked();
        EXPECT_FALSE(toggle->GetCheck());
    }
    EXPECT_EQ(bench.stored(u"ShutDownAfterBurn"), 1);
    EXPECT_EQ(bench.stored(u"PlaySoundAfterBurn"), 1);
    EXPECT_EQ(bench.storedFile(), "/music/done.wav");
}

TEST(AfterBurnToggles, SwitchingTheSoundOnAsksForTheFile) {
    CToggleBench bench(CFeatureSet{28, 29});
    auto* const sound = new CPlaySoundAfterBurningToggleCtrl(*bench.app, nullptr, 0);
    ASSERT_TRUE(bench.create(*sound));
    EXPECT_EQ(sound->GetTitle(), "Sound after burning");
    EXPECT_EQ(sound->GetToolTipText(), "Play a sound when burning completed:");
    EXPECT_EQ(sound->GetIconName(), "icon_play_sound_after_burn");
    EXPECT_FALSE(sound->GetCheck());

    // Cancelled: off, and stored off (over a value left in the settings).
    bench.app->WriteProfileInt(kGeneral, vanto::String(u"PlaySoundAfterBurn"), 1);
    {
        CDialogAnswer<CPlaySoundAfterBurnDlg> answer(
            [](CPlaySoundAfterBurnDlg& dialog) { click(dialog.GetCancelButton()); });
        CToggleBench::press(*sound);
        EXPECT_EQ(answer.answered(), 1);
    }
    EXPECT_FALSE(sound->GetCheck());
    EXPECT_EQ(bench.stored(u"PlaySoundAfterBurn"), 0);
    // OK without a file: off as well.
    {
        CDialogAnswer<CPlaySoundAfterBurnDlg> answer(
            [](CPlaySoundAfterBurnDlg& dialog) { click(dialog.GetOkButton()); });
        CToggleBench::press(*sound);
        EXPECT_EQ(answer.answered(), 1);
    }
    EXPECT_FALSE(sound->GetCheck());
    EXPECT_EQ(bench.stored(u"PlaySoundAfterBurn"), 0);
    // A file chosen: on, with that file.
    {
        CDialogAnswer<CPlaySoundAfterBurnDlg> answer([](CPlaySoundAfterBurnDlg& dialog) {
            EXPECT_TRUE(dialog.GetPath().empty());
            dialog.SetFileChooser(
                [](const kelvat::SFileRequest&, int) { return std::u16string(u"/music/a.ogg"); });
            click(dialog.GetBrowseButton());
            click(dialog.GetOkButton());
        });
        CToggleBench::press(*sound);
    }
    EXPECT_TRUE(sound->GetCheck());
    EXPECT_EQ(bench.stored(u"PlaySoundAfterBurn"), 1);
    EXPECT_EQ(bench.storedFile(), "/music/a.ogg");
    // Switched off: the file stays for the next time.
    CToggleBench::press(*sound);
    EXPECT_FALSE(sound->GetCheck());
    EXPECT_EQ(bench.stored(u"PlaySoundAfterBurn"), 0);
    EXPECT_EQ(bench.storedFile(), "/music/a.ogg");
    // On again: the dialog starts from that file; the default tone replaces it.
    {
        CDialogAnswer<CPlaySoundAfterBurnDlg> answer([](CPlaySoundAfterBurnDlg& dialog) {
            EXPECT_EQ(dialog.GetPath(), u"/music/a.ogg");
            click(dialog.GetDefaultToneButton());
            click(dialog.GetOkButton());
        });
        CToggleBench::press(*sound);
    }
    EXPECT_TRUE(sound->GetCheck());
    EXPECT_TRUE(bench.storedFile().ends_with("/multimedia/shutdown.mp3")) << bench.storedFile();

    // A toggle made later reads what was stored.
    auto* const again = new CPlaySoundAfterBurningToggleCtrl(*bench.app, nullptr, 0);
    ASSERT_TRUE(bench.create(*again));
    EXPECT_TRUE(again->GetCheck());
    EXPECT_EQ(vanto::String::copyOf(again->GetPath().c_str()).toStdString(), bench.storedFile());
}

}  // namespace
