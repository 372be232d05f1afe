// The write-options dialog as a real window over the program's application with its engine and
// skin, on the fake blank CD-R: its rows and speed list, clicks that reach only the edited
// clone, OK applying everything and Cancel nothing, the maximum speed kept, the copies'
// range, and the after-burning rows with the sound file's checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/taskpages/OptionCheckboxes.h"
#include "kelvad/taskpages/OptionsDlg.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vorx/Drive.h"

namespace {

using insertpagestest::click;
using insertpagestest::FakeSlot;
using pelk2::testsupport::kBlankCdR;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using vorx::Ref;

// The application with the filter provider of the task pages, the blank CD-R as its current
// drive and recorder, and the write options' values the test sets.
class OptionsDlgGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    explicit OptionsDlgGui(CFeatureSet features = CFeatureSet::ThisBuild())
        : CInsertApp(std::move(features)) {
        InstallTaskManagers(*app);
        // The provider is made with the engine writer: once more, now that its factory is set.
        runStep(false, "engine writer");
        runStep(true, "engine writer");
        app->CheckAudioAdapter();
        app->SetCurrentDrive(
            Ref<vorx::IDrive>::adopt(app->GetEngineManager()->GetDrive(kBlankCdR)));
        app->SelectRecordDevices();
    }
    ~OptionsDlgGui() override { app->SetCurrentDrive({}); }

    void runStep(bool start, const std::string& name) {
        for (const SGuiStep& step : start ? sequence.start : sequence.tearDown) {
            if (step.name == name) {
                EXPECT_TRUE(step.run()) << name;
            }
        }
    }
    // The write speeds of the medium in the current drive.
    Ref<vorx::IEnum> speeds() {
        std::int32_t error = 0;
        const auto medium = Ref<vorx::IMedium>::adopt(app->GetCurrentDrive()->GetMedium(&error));
        const auto info = vorx::query<vorx::IDiscInfo>(medium.get(), vorx::kIdDiscInfo);
        return info ? Ref<vorx::IEnum>::adopt(info->GetWriteSpeeds()) : Ref<vorx::IEnum>();
    }
    vorx::IOptions& options() { return *app->GetWriteOptions(); }

    // Runs the dialog as the page does; the action runs in its modal loop and ends it.
    int run(COptionsDlg& dialog, std::function<void()> action) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            if (dialog.IsModal()) {
                dialog.EndModal(-1);
            }
        });
        guard.StartOnce(20000);
        insertpagestest::whenInitialised(dialog, std::move(action));
        const int result = dialog.DoModal();
        guard.Stop();
        return result;
    }
    // A click on a checkbox window as the user makes it: its state, then its event.
    static void toggle(wxCheckBox& box) {
        box.SetValue(!box.GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(box.GetValue() ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
    }
    static CDiscWriterOptionCheckbox* optionBox(COptionsDlg& dialog, std::int32_t option) {
        for (const auto& box : dialog.GetOptionCheckboxes()) {
            if (box->GetOptionId() == option) {
                return box.get();
            }
        }
        return nullptr;
    }
    static wxButton& button(COptionsDlg& dialog, int id) {
        return *dynamic_cast<wxButton*>(dialog.FindWindow(id));
    }
};

TEST_F(OptionsDlgGui, ClicksChangeOnlyTheCloneUntilOkAppliesThemAndCancelKeepsEverything) {
    options().SetInt(1, 0);
    options().SetInt(4, 1);
    options().SetInt(5, 0);
    options().SetInt(14, 0);
    app->SetCopyCount(1);

    // Cancel: what was clicked stays in the dialog.
    {
        COptionsDlg dialog(*app, nullptr, speeds());
        const int result = run(dialog, [&] {
            // Simulate, verify, finalize, write mode, cache and format, in that order, each only
            // where the medium's filter offers both its values.
            const auto filter = dialog.GetFilter();
            ASSERT_TRUE(filter);
            std::vector<std::int32_t> offered;
            const auto allows = [&](std::int32_t option, std::int32_t a, std::int32_t b) {
                return filter->IsAllowed(option, a) && filter->IsAllowed(option, b);
            };
            const bool rows[] = {allows(1, 0, 1),
                                 allows(4, 0, 1),
                                 allows(5, 0, 2) || allows(5, 1, 3),
                                 allows(5, 0, 1) || allows(5, 2, 3),
                                 allows(2, 0, 1),
                                 allows(17, 0, 1)};
            const std::int32_t ids[] = {1, 4, 5, 5, 2, 17};
            for (std::size_t i = 0; i < std::size(ids); ++i) {
                if (rows[i]) {
                    offered.push_back(ids[i]);
                }
            }
            std::vector<std::int32_t> shown;
            for (const auto& box : dialog.GetOptionCheckboxes()) {
                shown.push_back(box->GetOptionId());
                EXPECT_EQ(box->GetWindow()->GetId(),
                          COptionsDlg::kIdFirstOption + static_cast<int>(shown.size()) - 1);
            }
            EXPECT_EQ(shown, offered);
            EXPECT_GE(shown.size(), 4u);
            EXPECT_EQ(dialog.GetTitle(), "Options for the inserted CD-R");
            CDiscWriterOptionCheckbox* const simulate = optionBox(dialog, 1);
            ASSERT_NE(simulate, nullptr);
            EXPECT_FALSE(simulate->IsChecked());
            toggle(*simulate->GetWindow());
            EXPECT_EQ(dialog.GetEditedOptions()->GetInt(1), 1);
            EXPECT_EQ(options().GetInt(1), 0);
            dialog.GetCopiesControl()->SetValue(4);
            click(button(dialog, wxID_CANCEL));
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(dialog.GetFilter());
    }
    EXPECT_EQ(options().GetInt(1), 0);
    EXPECT_EQ(options().GetInt(4), 1);
    EXPECT_EQ(app->GetCopyCount(), 1);

    // OK: every value of the clone and the copies are applied.
    {
        COptionsDlg dialog(*app, nullptr, speeds());
        const int result = run(dialog, [&] {
            toggle(*optionBox(dialog, 1)->GetWindow());
            toggle(*optionBox(dialog, 4)->GetWindow());
            wxChoice& list = *dialog.GetWriteSpeedList();
            ASSERT_GE(list.GetCount(), 2u);
            insertpagestest::chooseEntry(list, 1);
            dialog.GetCopiesControl()->SetValue(3);
            dialog.Raise();
            insertpagestest::placeAwayFromPointer(dialog);
            yieldToEvents();
            saveScreenshot(captureWindow(dialog), "options-dialog");
            click(button(dialog, wxID_OK));
        });
        EXPECT_EQ(result, wxID_OK);
    }
    EXPECT_EQ(options().GetInt(1), 1);
    EXPECT_EQ(options().GetInt(4), 0);
    EXPECT_NE(options().GetInt(14), 0);
    EXPECT_EQ(app->GetCopyCount(), 3);
}

TEST_F(OptionsDlgGui, TheSpeedListKeepsTheMaximumAndOffersTheMediumsSpeeds) {
    const Ref<vorx::IEnum> list = speeds();
    ASSERT_TRUE(list);
    ASSERT_GT(list->GetCount(), 0);
    // A maximum stays the maximum: "Max." is offered, selected and written back.
    options().SetInt(14, 0);
    {
        COptionsDlg dialog(*app, nullptr, list);
        run(dialog, [&] {
            wxChoice& choice = *dialog.GetWriteSpeedList();
            EXPECT_TRUE(choice.IsEnabled());
            EXPECT_EQ(choice.GetStringSelection(), "Max.");
            EXPECT_EQ(choice.GetSelection(), 0);
            EXPECT_EQ(dialog.GetEditedOptions()->GetInt(14), 0);
            // Another speed, then the maximum again.
            const int last = static_cast<int>(choice.GetCount()) - 1;
            insertpagestest::chooseEntry(choice, last);
            EXPECT_NE(dialog.GetEditedOptions()->GetInt(14), 0);
            EXPECT_TRUE(choice.GetString(static_cast<unsigned>(last)).EndsWith("x"));
            insertpagestest::chooseEntry(choice, 0);
            EXPECT_EQ(dialog.GetEditedOptions()->GetInt(14), 0);
            click(button(dialog, wxID_OK));
        });
    }
    EXPECT_EQ(options().GetInt(14), 0);
    // A speed of the list is selected; one it does not name becomes the last speed offered.
    options().SetInt(14, 1);
    COptionsDlg dialog(*app, nullptr, list);
    run(dialog, [&] {
        wxChoice& choice = *dialog.GetWriteSpeedList();
        EXPECT_EQ(choice.GetSelection(), static_cast<int>(choice.GetCount()) - 1);
        EXPECT_NE(choice.GetStringSelection(), "Max.");
        EXPECT_NE(dialog.GetEditedOptions()->GetInt(14), 1);
        click(button(dialog, wxID_CANCEL));
    });
    // Without a list only "Max.".
    COptionsDlg without(*app, nullptr, {});
    run(without, [&] {
        wxChoice& choice = *without.GetWriteSpeedList();
        EXPECT_EQ(choice.GetCount(), 1u);
        EXPECT_EQ(choice.GetStringSelection(), "Max.");
        EXPECT_EQ(without.GetEditedOptions()->GetInt(14), 0);
        click(button(without, wxID_CANCEL));
    });
}

TEST_F(OptionsDlgGui, CopiesStayBetweenTheCopiesWrittenAndTheHighestCount) {
    app->SetCopyCount(2);
    app->SetCopiesWritten(1);
    struct Case {
        const char* typed;
        std::int32_t stored;
    };
    for (const Case& c : {Case{"0", 2}, Case{"1500", 999}, Case{"7", 7}, Case{"x", 7}}) {
        COptionsDlg dialog(*app, nullptr, speeds());
        run(dialog, [&] {
            wxSpinCtrl& copies = *dialog.GetCopiesControl();
            EXPECT_EQ(copies.GetMin(), 2);
            EXPECT_EQ(copies.GetMax(), 999);
            copies.SetValue(wxString(c.typed));
            click(button(dialog, wxID_OK));
        });
        EXPECT_EQ(app->GetCopyCount(), c.stored) << c.typed;
    }
    app->SetCopiesWritten(0);
}

// The folder splitting of a disc-spanning project as a test sets it.
struct SSplitting final : IFolderSplitting {
    std::int32_t state = 0;
    std::vector<bool> set;
    std::int32_t GetFolderSplittingState() const override { return state; }
    void SetFolderSplitting(bool on) override { set.push_back(on); }
};

TEST_F(OptionsDlgGui, TheProjectTypeDecidesOnCacheCopiesAndFolderSplitting) {
    recording::registerAll(*app);
    recording::CHost host;
    app->SetMainPageHost(&host);
    struct Case {
        std::int32_t type;
        std::int32_t splittingState;
        bool cache;
        bool copies;
        bool splitting;
    };
    const Case cases[] = {
        {1, 0, true, true, false},    // a data disc
        {3, 0, false, true, false},   // a copy: read as it is
        {15, 0, true, false, false},  // a backup
        {32, SSplitting::kSplittingOn, true, false, true},
        {32, SSplitting::kSplittingOn | SSplitting::kSplittingFixed, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " splitting " + std::to_string(c.splittingState));
        ASSERT_TRUE(app->StartProject(c.type, 1, {}, 0, STaskRequest{}));
        SSplitting splitting;
        splitting.state = c.splittingState;
        COptionsDlg dialog(*app, nullptr, speeds());
        dialog.SetFolderSplitting(&splitting);
        const int result = run(dialog, [&] {
            const auto filter = dialog.GetFilter();
            ASSERT_TRUE(filter);
            const bool cacheOffered = filter->IsAllowed(2, 0) && filter->IsAllowed(2, 1);
            EXPECT_EQ(optionBox(dialog, 2) != nullptr, c.cache && cacheOffered);
            EXPECT_EQ(dialog.GetCopiesControl() != nullptr, c.copies);
            COptionCheckboxBase* const box =
                dialog.GetPlainCheckbox(COptionsDlg::kPlainFolderSplitting);
            ASSERT_EQ(box != nullptr, c.splitting);
            if (box != nullptr) {
                EXPECT_EQ(box->GetWindow()->GetId(), COptionsDlg::kIdFirstPlain + 2);
                EXPECT_TRUE(box->IsChecked());
                toggle(*box->GetWindow());
            }
            click(button(dialog, wxID_OK));
        });
        EXPECT_EQ(result, wxID_OK);
        // Splitting goes to the project's manager only while it can still change.
        EXPECT_EQ(splitting.set, c.splitting ? std::vector<bool>{false} : std::vector<bool>{});
    }
    app->CloseProject();
    app->SetMainPageHost(nullptr);
}

// This build without the after-burning features offers no such rows, and OK leaves the
// after-burning choices stored for a build or a machine that offers them.
TEST_F(OptionsDlgGui, WithoutTheAfterBurningFeaturesThereAreNoAfterBurningRows) {
    const vanto::String general(u"General");
    app->WriteProfileInt(general, vanto::String(u"ShutDownAfterBurn"), 1);
    app->WriteProfileInt(general, vanto::String(u"PlaySoundAfterBurn"), 1);
    app->WriteProfileString(general, vanto::String(u"SoundAfterBurn"),
                            vanto::String(u"/home/u/Music/done.ogg"));
    for (const int closeWith : {wxID_CANCEL, wxID_OK}) {
        COptionsDlg dialog(*app, nullptr, speeds());
        const int result = run(dialog, [&] {
            EXPECT_EQ(dialog.GetPlainCheckbox(COptionsDlg::kPlainShutDown), nullptr);
            EXPECT_EQ(dialog.GetPlainCheckbox(COptionsDlg::kPlainPlaySound), nullptr);
            EXPECT_EQ(dialog.GetSoundField(), nullptr);
            click(button(dialog, closeWith));
        });
        EXPECT_EQ(result, closeWith);
        EXPECT_EQ(app->GetProfileInt(general, vanto::String(u"ShutDownAfterBurn"), 0), 1);
        EXPECT_EQ(app->GetProfileInt(general, vanto::String(u"PlaySoundAfterBurn"), 0), 1);
        EXPECT_EQ(
            app->GetProfileString(general, vanto::String(u"SoundAfterBurn"), vanto::String(u""))
                .toStdString(),
            "/home/u/Music/done.ogg");
    }
}

class OptionsDlgAfterBurningGui : public OptionsDlgGui {
protected:
    OptionsDlgAfterBurningGui() : OptionsDlgGui(withAfterBurning()) {}
    static CFeatureSet withAfterBurning() {
        CFeatureSet features{1, 28, 29, 54};
        return features;
    }
};

TEST_F(OptionsDlgAfterBurningGui, TheSoundFileIsCheckedOnOkAndAppliedWithTheShutDownFlag) {
    const std::filesystem::path sound = std::filesystem::path(::testing::TempDir()) /
                                        ("tw-optionsdlg-" + std::to_string(::getpid()) + ".wav");
    std::ofstream(sound) << "RIFF";
    app->SetShutDownAfterBurn(false);
    app->SetSoundAfterBurn(false, vanto::String(u""));
    COptionsDlg dialog(*app, nullptr, speeds());
    const vanto::String chosen = vanto::String::copyOf(sound.u16string().c_str());
    const vanto::String gone = vanto::String::copyOf((sound.u16string() + u".gone").c_str());
    std::vector<vanto::String> answers = {chosen, vanto::String(u""), gone, chosen};
    dialog.SetSoundFileChooser([&](wxWindow&, const vanto::String&) {
        const vanto::String answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    const int result = run(dialog, [&] {
        COptionCheckboxBase* const shutDown = dialog.GetPlainCheckbox(COptionsDlg::kPlainShutDown);
        COptionCheckboxBase* const play = dialog.GetPlainCheckbox(COptionsDlg::kPlainPlaySound);
        ASSERT_NE(shutDown, nullptr);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(shutDown->GetWindow()->GetId(), COptionsDlg::kIdFirstPlain);
        EXPECT_EQ(play->GetWindow()->GetId(), COptionsDlg::kIdFirstPlain + 1);
        // Browse and Default Tone only while the sound is to be played.
        EXPECT_FALSE(dialog.GetBrowseButton()->IsEnabled());
        toggle(*play->GetWindow());
        EXPECT_TRUE(dialog.GetBrowseButton()->IsEnabled());
        EXPECT_TRUE(dialog.GetDefaultToneButton()->IsEnabled());
        // Played without a file: OK says so and the dialog stays.
        click(button(dialog, wxID_OK));
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_NE(app->shown.back().find("Please select a valid sound file."), std::string::npos);
        EXPECT_NE(app->shown.back().find("switch back to the default tone"), std::string::npos);
        EXPECT_EQ(app->styles.back(), 0x10u);
        EXPECT_TRUE(dialog.IsModal());
        // A file chosen, then a cancelled choice: back to the last accepted one (none).
        click(*dialog.GetBrowseButton());
        EXPECT_EQ(dialog.GetChosenSoundFile().toStdString(), sound.string());
        EXPECT_FALSE(dialog.GetSoundField()->GetValue().empty());
        click(*dialog.GetBrowseButton());
        EXPECT_EQ(dialog.GetChosenSoundFile().toStdString(), "");
        // A file that has gone meanwhile.
        click(*dialog.GetBrowseButton());
        click(button(dialog, wxID_OK));
        ASSERT_EQ(app->shown.size(), 2u);
        EXPECT_NE(app->shown.back().find("does not longer exist"), std::string::npos);
        EXPECT_TRUE(dialog.IsModal());
        // The default tone is the program's own file.
        click(*dialog.GetDefaultToneButton());
        EXPECT_EQ(dialog.GetChosenSoundFile().toStdString(), app->GetFolder(0, 22).toStdString());
        EXPECT_TRUE(dialog.GetSoundField()->GetValue().EndsWith("shutdown.mp3"));
        click(*dialog.GetBrowseButton());
        toggle(*shutDown->GetWindow());
        insertpagestest::placeAwayFromPointer(dialog);
        yieldToEvents();
        saveScreenshot(captureWindow(dialog), "options-dialog-after-burning");
        click(button(dialog, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(app->GetShutDownAfterBurn());
    vanto::String file;
    EXPECT_TRUE(app->GetSoundAfterBurn(file));
    EXPECT_EQ(file.toStdString(), sound.string());
}

}  // namespace
