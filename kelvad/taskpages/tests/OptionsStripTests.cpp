// The write-options strip in a window over the program's engine and two fake writers: the
// buttons the medium's filter allows, in order, placed and told apart by their ids; what the
// project type and the project's finalize rule leave out; the after-burning group; clicks that
// change the engine's options and reach the owner; a new medium that the next refresh follows;
// and the image alone on a button too low for its title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statline.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "kelvad/app/tests/FakeEngineProject.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/taskpages/DiscWriterOptionsToggle.h"
#include "kelvad/taskpages/OptionsCtrl.h"
#include "kelvad/taskpages/OptionsToggleButton.h"
#include "kelvad/taskpages/tests/OptionsStripSupport.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/tests/RecordingDraw.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using optionsstrip::CCountingListener;
using vanto::gui::scaleToDpi;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// A project that finalizes whatever the user chooses.
class CFinalizingProject final : public vorx::CInterface_Impl<vorx::IProject, vorx::kIdProject>,
                                 public vorx::IFinalizePolicy {
public:
    // Project and finalize policy are one object, so counting and interface queries all go to
    // CInterface_Impl and its one reference count.
    std::int32_t AddRef() override { return CInterface_Impl::AddRef(); }
    std::int32_t Release() override { return CInterface_Impl::Release(); }
    bool QueryInterface(std::int32_t id, void** out) override {
        return CInterface_Impl::QueryInterface(id, out);
    }
    vorx::IInterface* GetComponent(const char*) override { return nullptr; }
    // Hands out the object itself as its policy. The added reference belongs to the caller;
    // without it, the caller's release would use up the one held by the project's owner.
    vorx::IFinalizePolicy* GetFinalizePolicy() override {
        AddRef();
        return this;
    }
    vorx::IFinalizeSetting* GetFinalizeSetting() override { return nullptr; }
    std::int32_t GetProjectKind() override { return 0; }
    // A fixed answer, whatever the write mode is; with it the strip leaves out the finalize button
    // in TheProjectDecidesAboutCacheAndFinalize.
    bool IsFinalizeRequired() override { return true; }
};

// The strip in a small frame, as the page places it, its owner's listener set.
class CStripWindow {
public:
    // height is the strip's height at 96 DPI. The frame's client area gets 16 pixels more: the 8
    // above the strip, where it is placed, and 8 below. Buttons come only with Refresh, which the
    // tests call themselves.
    explicit CStripWindow(CKelvadApp& app, int height = 104)
        : frame(new wxFrame(nullptr, wxID_ANY, "Write options")) {
        frame->SetClientSize(scaleToDpi(560), scaleToDpi(height) + 16);
        // The page the strip is placed on.
        auto* const page = new wxPanel(frame);
        strip = new COptionsCtrl(app, page, COptionsCtrl::kPlaceholderId, wxPoint(8, 8),
                                 wxSize(scaleToDpi(544), scaleToDpi(height)));
        frame->Show();
        strip->PrepareWindow();
        strip->SetOptionChangedListener(&listener);
        yieldToEvents();
    }
    ~CStripWindow() {
        // The listener is a member of this object, while wxWidgets deletes a destroyed frame only
        // later, from the event loop. So the strip must drop its pointer first; the yield after
        // Destroy gives the loop the chance to delete the frame.
        strip->SetOptionChangedListener(nullptr);
        frame->Destroy();
        yieldToEvents();
    }
    // A copy would destroy the same frame a second time, and the strip would still point to the
    // first object's listener.
    CStripWindow(const CStripWindow&) = delete;
    CStripWindow& operator=(const CStripWindow&) = delete;

    // The icon names of the engine buttons, in order.
    std::vector<std::string> icons() const {
        std::vector<std::string> names;
        for (const auto* const button : strip->GetEngineButtons()) {
            names.push_back(button->GetIconName());
        }
        return names;
    }
    // Looks among the engine buttons only, so the after-burning toggles are not found here. Null
    // means that the strip does not show the option, which several tests expect.
    CDiscWriterOptionsToggleButtonCtrl* button(const std::string& icon) const {
        for (auto* const found : strip->GetEngineButtons()) {
            if (found->GetIconName() == icon) {
                return found;
            }
        }
        return nullptr;
    }

    // wxWidgets owns the frame and, through it, the page and the strip; they go with Destroy and
    // are not deleted here.
    wxFrame* const frame;
    COptionsCtrl* strip = nullptr;
    CCountingListener listener;
};

// slot is the drive's place in the order in which runInProgram attaches them. The reference that
// GetDrive returns is taken over, not counted again. The tests that choose a drive end with an
// empty one, so that none stays current after the body.
void useDrive(CKelvadApp& app, int slot) {
    app.SetCurrentDrive(vorx::Ref<vorx::IDrive>::adopt(app.GetEngineManager()->GetDrive(slot)));
}

// A click on a strip button as the keyboard gives one.
void press(wxWindow& button) {
    // The event goes straight to the button's handler and is done when press returns, so the
    // caller can check the option and the listener at once, without the focus or real key input.
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_SPACE;
    // ProcessEvent does not fill in the sender, so a handler that asks the event for its window
    // depends on this.
    up.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(up);
}

TEST(OptionsStrip, ShowsTheOptionsOfTheMediumInOrderWithTheirIdsPlacesAndTooltips) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        CStripWindow window(app);
        // Without a drive the provider gives no filter: the strip stays empty.
        window.strip->Refresh();
        // Both the list and the child windows are checked, since a button dropped from the list
        // could still stand in the strip.
        EXPECT_TRUE(window.strip->GetEngineButtons().empty());
        EXPECT_EQ(window.strip->GetChildren().size(), 0u);

        // What the engine's filter allows for each medium, in the strip's order.
        const std::pair<int, std::vector<std::string>> media[] = {
            {optionsstrip::kCdWriterBlankCdR,
             {"icon_simulate", "icon_verify", "icon_finalize", "icon_cache_data"}},
            {optionsstrip::kDvdWriterBlankDvdR,
             {"icon_simulate", "icon_verify", "icon_finalize", "icon_disc_at_once",
              "icon_cache_data"}},
            {optionsstrip::kDvdWriterBlankDvdPlusRw,
             {"icon_verify", "icon_finalize", "icon_disc_at_once", "icon_cache_data",
              "icon_format_disc"}},
        };
        // One strip is refreshed for medium after medium, so a button left over from the one
        // before would show up in the list. The last one, the blank DVD+RW, stays for the checks
        // that follow.
        for (const auto& [slot, icons] : media) {
            useDrive(app, slot);
            window.strip->Refresh();
            EXPECT_EQ(window.icons(), icons) << slot;
        }
        EXPECT_EQ(window.strip->GetDiscType(), 8);
        // Only the projects feature is on, so there is no after-burning group and no line before
        // it.
        EXPECT_TRUE(window.strip->GetSeparators().empty());
        const auto& buttons = window.strip->GetEngineButtons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(buttons[i]->GetIconName());
            // Ids count up from 1200 in the order shown, whatever the option is: on this medium
            // verify has 1200 and format 1204.
            EXPECT_EQ(buttons[i]->GetId(), static_cast<int>(1200 + i));
            EXPECT_EQ(window.strip->FindButton(buttons[i]->GetId()), buttons[i]);
            const wxRect rect = buttons[i]->GetRect();
            // Each button is 64 wide with a gap of 4: at 96 DPI the third starts at 2 + 2 * 68 =
            // 138. The step is scaled first and then multiplied, because scaling the product could
            // round differently.
            EXPECT_EQ(rect.x, scaleToDpi(2) + static_cast<int>(i) * scaleToDpi(68));
            EXPECT_EQ(rect.y, scaleToDpi(2));
            EXPECT_EQ(rect.width, scaleToDpi(64));
            // GetBottom is the last row inside the rectangle, hence the 1. The margin below is the
            // same 2 as above, which leaves a button 100 high in a client area of 104.
            EXPECT_EQ(rect.GetBottom() + 1, window.strip->GetClientSize().y - scaleToDpi(2));
            ASSERT_NE(buttons[i]->GetToolTip(), nullptr);
            EXPECT_EQ(buttons[i]->GetToolTip()->GetTip(), buttons[i]->GetToolTipText());
            EXPECT_TRUE(buttons[i]->IsPainted());
        }
        // The medium's name is in the texts that speak of it.
        ASSERT_NE(window.button("icon_format_disc"), nullptr);
        EXPECT_EQ(window.button("icon_format_disc")->GetToolTipText(),
                  "Always format the DVD. (If not checked the DVD will only be formatted if "
                  "necessary)");
        EXPECT_EQ(window.button("icon_format_disc")->GetText(), "Format");
        // With five buttons this asks for 1205, one past the last; 1215 is the first id of the
        // after-burning group, which is absent here.
        EXPECT_EQ(window.strip->FindButton(1200 + static_cast<int>(buttons.size())), nullptr);
        EXPECT_EQ(window.strip->FindButton(1215), nullptr);

        // The drive is still current, so the strip is empty because of Reset and not for lack of a
        // filter.
        window.strip->Reset();
        EXPECT_TRUE(window.strip->GetEngineButtons().empty());
        EXPECT_EQ(window.strip->GetChildren().size(), 0u);
        EXPECT_FALSE(window.strip->AreToolTipsActive());
        app.SetCurrentDrive({});
    });
}

TEST(OptionsStrip, ClicksChangeTheEngineOptionsAndReachTheOwner) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        CStripWindow window(app);
        useDrive(app, optionsstrip::kDvdWriterBlankDvdPlusRw);
        window.strip->Refresh();
        // These are the options the strip's buttons write to, so the test reads the effect of a
        // click here and not from the button alone.
        const auto& options = app.GetWriteOptions();
        struct SClick {
            const char* icon;
            std::int32_t option;
        };
        for (const SClick& click : {SClick{"icon_verify", 4}, SClick{"icon_cache_data", 2},
                                    SClick{"icon_format_disc", 17}}) {
            SCOPED_TRACE(click.icon);
            auto* const button = window.button(click.icon);
            ASSERT_NE(button, nullptr);
            // The listener adds up what it is told, and the second click of the round before has
            // left its notice there.
            window.listener.told.clear();
            // The first state is whatever the options hold, so the checks are relative to it: a
            // checked button gives 0 at the first click and 1 at the second, an unchecked one 1
            // and then 0.
            const bool wasChecked = button->GetCheck();
            press(*button);
            EXPECT_NE(button->GetCheck(), wasChecked);
            EXPECT_EQ(options->GetInt(click.option), wasChecked ? 0 : 1);
            EXPECT_EQ(window.listener.told, std::vector<std::int32_t>{click.option});
            press(*button);
            EXPECT_EQ(options->GetInt(click.option), wasChecked ? 1 : 0);
        }
        // Disc at once and finalize share option 5.
        options->SetInt(vorx::kOptionWriteMode, 1);
        // The option was set behind the buttons, so they are refreshed and looked up anew before
        // the clicks. From mode 1, disc at once writes 0; finalize then adds the finalized state
        // and writes 2.
        window.strip->Refresh();
        window.listener.told.clear();
        press(*window.button("icon_disc_at_once"));
        EXPECT_EQ(options->GetInt(vorx::kOptionWriteMode), 0);
        press(*window.button("icon_finalize"));
        EXPECT_EQ(options->GetInt(vorx::kOptionWriteMode), 2);
        EXPECT_EQ(window.listener.told, (std::vector<std::int32_t>{5, 5}));
        // Without an owner's listener a click still changes the option.
        window.strip->SetOptionChangedListener(nullptr);
        // Finalize is pressed in at mode 2, so this click releases it and goes back to 0. The
        // count of notices stays at the 2 from before.
        press(*window.button("icon_finalize"));
        EXPECT_EQ(options->GetInt(vorx::kOptionWriteMode), 0);
        EXPECT_EQ(window.listener.told.size(), 2u);
        app.SetCurrentDrive({});
    });
}

TEST(OptionsStrip, ARefreshFollowsTheMediumOfTheCurrentDrive) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        CStripWindow window(app);
        useDrive(app, optionsstrip::kDvdWriterBlankDvdR);
        window.strip->Refresh();
        // A copy of the names, so the next refresh cannot change what the CD's buttons are
        // compared with.
        const std::vector<std::string> dvd = window.icons();
        useDrive(app, optionsstrip::kCdWriterBlankCdR);
        window.strip->Refresh();
        // The CD gives type 1, where the blank DVD+RW of the first test gives 8.
        EXPECT_EQ(window.strip->GetDiscType(), 1);
        ASSERT_NE(window.button("icon_finalize"), nullptr);
        EXPECT_EQ(window.button("icon_finalize")->GetToolTipText(),
                  "Finalize the CD. (After discs have been finalized, they cannot be changed "
                  "anymore)");
        // The CD's strip has no disc-at-once button; the blank DVD-R's has one.
        EXPECT_NE(window.icons(), dvd);
        app.SetCurrentDrive({});
    });
}

TEST(OptionsStrip, TheProjectDecidesAboutCacheAndFinalize) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        // The project's pages go to a recording host.
        recording::registerAll(app);
        recording::CHost host;
        // The host is a local object, so the application must let go of it before the body ends.
        // The project is closed before that, while its pages still have their host.
        app.SetMainPageHost(&host);
        CStripWindow window(app);
        useDrive(app, optionsstrip::kDvdWriterBlankDvdR);
        // Both project types leave out the cache button. Verify must still be there, which shows
        // that the strip was filled and not just empty.
        for (const std::int32_t type : {3, 4}) {
            SCOPED_TRACE(type);
            ASSERT_TRUE(app.StartProject(type, 1, {}, 0, STaskRequest{}));
            window.strip->Refresh();
            EXPECT_EQ(window.button("icon_cache_data"), nullptr);
            EXPECT_NE(window.button("icon_verify"), nullptr);
        }
        // The engine project is put straight into the state of the project that is still open, so
        // only the finalize rule changes. Disc at once stays although it writes the same option as
        // finalize.
        app.GetProjectState().engineProject =
            vorx::Ref<vorx::IProject>::adopt(new CFinalizingProject);
        window.strip->Refresh();
        EXPECT_EQ(window.button("icon_finalize"), nullptr);
        EXPECT_NE(window.button("icon_disc_at_once"), nullptr);
        app.GetProjectState().engineProject = vorx::Ref<vorx::IProject>::adopt(new CFakeProject);
        window.strip->Refresh();
        // With an engine project that does not insist on finalizing, the button is back, so it was
        // the policy and not the project type that removed it.
        EXPECT_NE(window.button("icon_finalize"), nullptr);
        app.CloseProject();
        app.SetMainPageHost(nullptr);
        app.SetCurrentDrive({});
    });
}

TEST(OptionsStrip, TheAfterBurningGroupFollowsTheFeaturesAndTheAudioDevice) {
    struct SCase {
        const char* name;
        // The list does not own its numbers; they live as long as the cases array whose
        // initializer holds them.
        std::initializer_list<std::uint32_t> features;
        bool audioDevice;
        // The line depends on the features alone: with sound on but no audio device it is drawn
        // with no button after it.
        bool separator;
        std::vector<std::string> extra;
    };
    const SCase cases[] = {
        {"neither", {Feature::kProjects}, true, false, {}},
        {"sound without an audio device", {Feature::kProjects, 28}, false, true, {}},
        {"sound", {Feature::kProjects, 28}, true, true, {"icon_play_sound_after_burn"}},
        {"shut down", {Feature::kProjects, 29}, false, true, {"icon_shutdown_after_burn"}},
        {"both",
         {Feature::kProjects, 28, 29},
         true,
         true,
         {"icon_shutdown_after_burn", "icon_play_sound_after_burn"}},
    };
    // The features and the audio device are given to the application when it is made, so each case
    // runs a program of its own.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        optionsstrip::runInProgram(
            c.features,
            [&](CShellTestApp& app) {
                CStripWindow window(app);
                useDrive(app, optionsstrip::kDvdWriterBlankDvdR);
                window.strip->Refresh();
                // An assertion that ends the body, because front() below needs the line to be
                // there.
                ASSERT_EQ(window.strip->GetSeparators().size(), c.separator ? 1u : 0u);
                std::vector<std::string> extra;
                int x = 0;
                if (c.separator) {
                    const wxRect line = window.strip->GetSeparators().front()->GetRect();
                    const auto engine = static_cast<int>(window.strip->GetEngineButtons().size());
                    // The line stands where the next engine button would. With five of them at 96
                    // DPI that is 2 + 5 * 68 = 342; the first extra button then starts at 346 and
                    // a second at 414.
                    EXPECT_EQ(line.x, scaleToDpi(2) + engine * scaleToDpi(68));
                    EXPECT_TRUE(window.strip->GetSeparators().front()->IsVertical());
                    x = line.x + scaleToDpi(4);
                }
                // After the separator, under the extra ids from 1215, each with its tooltip.
                int id = 1215;
                for (const auto& [buttonId, button] : window.strip->GetExtraButtons()) {
                    extra.push_back(button->GetIconName());
                    // Ids follow the buttons shown, not their kind: with sound alone, the sound
                    // toggle has 1215. That is why the block below also asks for the icon before
                    // it takes 1215 for the shut-down toggle.
                    EXPECT_EQ(buttonId, id++);
                    EXPECT_EQ(button->GetRect().x, x);
                    EXPECT_NE(button->GetToolTip(), nullptr);
                    x += scaleToDpi(68);
                }
                EXPECT_EQ(extra, c.extra);
                // A click on the shut-down toggle reaches it through the strip and stores the
                // job setting.
                if (auto* const shutDown = window.strip->FindButton(1215);
                    shutDown != nullptr && shutDown->GetIconName() == "icon_shutdown_after_burn") {
                    // The setting may start either way, so the clicks are checked against its
                    // first value; the second one puts that value back.
                    const bool before = app.GetShutDownAfterBurn();
                    press(*shutDown);
                    EXPECT_EQ(app.GetShutDownAfterBurn(), !before);
                    press(*shutDown);
                    EXPECT_EQ(app.GetShutDownAfterBurn(), before);
                }
                app.SetCurrentDrive({});
            },
            c.audioDevice);
    }
}

TEST(OptionsStrip, AButtonTooLowForItsTitleShowsTheImageAlone) {
    // The whole strip, after-burning group too, for its picture.
    optionsstrip::runInProgram({Feature::kProjects, 28, 29}, [](CShellTestApp& app) {
        useDrive(app, optionsstrip::kDvdWriterBlankDvdPlusRw);
        // At 96 DPI a strip of 104 gives a button 100 high, and one of 24 a button only 20 high,
        // which leaves no room below the image.
        for (const int height : {104, 24}) {
            SCOPED_TRACE(height);
            // Set before the strip is made, so that verify starts released. The first round ends
            // with verify pressed in, and the second would otherwise begin that way.
            app.GetWriteOptions()->SetInt(vorx::kOptionVerify, 0);
            CStripWindow window(app, height);
            window.strip->Refresh();
            auto* const button = window.button("icon_verify");
            ASSERT_NE(button, nullptr);
            // The released picture: neither the keyboard focus nor the pointer may draw the
            // button in its hover state.
            const vanto::gui::win32::testing::CInputLock input;
            // The far corner of the screen, to keep the pointer off the button.
            wxUIActionSimulator().MouseMove(wxGetDisplaySize().GetWidth() - 1,
                                            wxGetDisplaySize().GetHeight() - 1);
            button->SetFocusAsHover(false);
            // Refresh only marks the button as needing paint; Update paints it at once, so the
            // capture shows the state without hover.
            button->Refresh();
            button->Update();
            yieldToEvents();
            const wxImage image = captureWindow(*button);
            // The side of the image's square, which is centred across the button. At 96 DPI a
            // button of 64 x 100 gives side 64 and left 0; one of 64 x 20 gives side 20 and left
            // 22.
            const int side = std::min({image.GetHeight(), image.GetWidth(), scaleToDpi(64)});
            const int left = (image.GetWidth() - side) / 2;
            // The released tile's white inside stands where the image goes.
            EXPECT_EQ(image.GetRed(left + side * 10 / 64, side / 2), 255);
            // Red and blue must both be full, as a coloured pixel could have just one of them. The
            // sample point scales with the side: 10 pixels in for 64, 3 pixels in for 20.
            EXPECT_EQ(image.GetBlue(left + side * 10 / 64, side / 2), 255);
            // The image is as large as the room allows (at most 64): its tile reaches down to
            // its side.
            EXPECT_EQ(image.GetRed(left + side / 2, side * 7 / 8), 255);
            // In the low button the square takes the whole height, so the loop below would have no
            // rows to look at.
            if (height != 104) {
                continue;
            }
            // With room for it, the title stands below the image.
            int dark = 0;
            // Only the rows under the square count, 64 to 99 at 96 DPI, so dark pixels of the
            // image itself cannot pass for the title.
            for (int y = side; y < image.GetHeight(); ++y) {
                for (int x = 0; x < image.GetWidth(); ++x) {
                    dark += image.GetRed(x, y) < 100 ? 1 : 0;
                }
            }
            EXPECT_GT(dark, 0);
            // Verify switched on shows its pressed-in tile.
            press(*button);
            window.frame->Update();
            yieldToEvents();
            // Taken for the tall strip only, while the window still exists.
            saveScreenshot(captureWindow(*window.frame), "options-strip");
        }
        app.SetCurrentDrive({});
    });
}

// Measures every title as two lines of 40 x 10 pixels and keeps the band it is drawn in.
class CTitleBandDraw final : public vanto::gui::test::CRecordingDraw {
public:
    // Ignored, because the measurements below are fixed and must not depend on the fonts of the
    // machine.
    void setFont(vanto::gui::IFont*) override {}
    // The size stays 40 x 20 at every DPI, so whatever grows in the test comes from the button's
    // own scaling. The caller may leave out the line count.
    vanto::CSize measureTextBlock(const vanto::String&, std::int32_t, std::int32_t* lines,
                                  vanto::gui::ITextAttributes*, double) override {
        if (lines != nullptr) {
            *lines = 2;
        }
        return {40, 20};
    }
    // Draws nothing; the last band given is kept for the test to compare.
    void drawTextBlock(const vanto::CRect& rect, const vanto::String&, double, double, bool,
                       vanto::gui::ITextAttributes*, double) override {
        band = rect;
    }
    vanto::CRect band;
};

TEST(OptionsStrip, TheTitleBandAndThePreferredSizeScaleWithTheScreen) {
    optionsstrip::runInProgram({Feature::kProjects}, [](CShellTestApp& app) {
        // 192 doubles the scaled lengths: the image square goes from 64 to 128 and the gap from 2
        // to 4.
        for (const std::int64_t dpi : {96, 192}) {
            SCOPED_TRACE(dpi);
            // Set before the frame and the button are made, so that all their sizes use it. dpi is
            // captured by value because the source is still installed after the loop variable is
            // gone.
            vanto::gui::setDpiSource([dpi] { return dpi; });
            auto* const frame = new wxFrame(nullptr, wxID_ANY, "toggle");
            auto* const button =
                new COptionsToggleButtonCtrl(app, nullptr, 0, "Verify", "Verify", "icon_verify");
            const vanto::CRect rect{0, 0, scaleToDpi(64), scaleToDpi(100)};
            // The frame becomes the parent, so the button is deleted with it and not by the test.
            ASSERT_TRUE(button->Create(wxRect(0, 0, rect.width, rect.height), frame, 1200, -1,
                                       nullptr, nullptr));
            const auto draw = vanto::newObject<CTitleBandDraw>();
            // Called directly with the recording draw, so the layout is checked without painting
            // on the screen.
            const vanto::CSize preferred = button->DrawContent(*draw, rect);
            // Two lines and the gap of 2 pixels at 96 DPI below the image square of 64.
            const int gap = scaleToDpi(2);
            const int side = scaleToDpi(64);
            EXPECT_EQ(draw->band.x, 0);
            EXPECT_EQ(draw->band.y, side + gap);
            EXPECT_EQ(draw->band.width, rect.width);
            // The band takes the gap in twice, once above it and once in its height: at 96 DPI it
            // starts at 66 and is 22 high, at 192 it starts at 132 and is 24 high.
            EXPECT_EQ(draw->band.height, 20 + gap);
            EXPECT_EQ(preferred.width, side);
            // The gap counts once here: 64 + 20 + 2 = 86 at 96 DPI and 128 + 20 + 4 = 152 at 192.
            EXPECT_EQ(preferred.height, side + 20 + gap);
            frame->Destroy();
            yieldToEvents();
        }
        // The source is shared by the whole process; left in place, 192 would scale the windows of
        // the tests that run after this one.
        vanto::gui::setDpiSource({});
    });
}

}  // namespace
