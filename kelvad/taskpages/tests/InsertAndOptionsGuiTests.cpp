// The insert-and-options page in the flows that write a project, as the program builds them:
// the page after the flow's first page in the main window, on the fake drives. The pages the
// program does not have yet (compilation, write status) are plain pages here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/DiscWriterOptionsToggle.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "kelvad/taskpages/InsertAndOptionsVariants.h"
#include "kelvad/taskpages/InsertForCopy.h"
#include "kelvad/taskpages/OptionCheckboxes.h"
#include "kelvad/taskpages/OptionsCtrl.h"
#include "kelvad/taskpages/OptionsDlg.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/taskpages/WriteOptionsSummary.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "platform/scsi/ScsiBus.h"
#include "vorx/engine/EngineManager.h"
#include "wxutil/WxText.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::entryOf;
using insertpagestest::FakeSlot;
using insertpagestest::waitUpTo;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kBlankDvdR;
using pelk2::testsupport::kDvdPlusRwWithData;
using pelk2::testsupport::kEmptyDrive;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// A page of the flow that the program does not have yet: an empty page of the main window.
class CPlainPage : public CMainPage {
public:
    // The page gets a bare window and no controls, which is enough for the flow to stop on it and
    // for the index checks to count it.
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

using insertpagestest::SNoDrives;

// Each test runs the real pages inside the window that the base class sets up, and reaches them
// through the flow (StartFlowAt) or directly by name (Show). Drive evaluations and delayed stores
// run through events, so the tests poll with waitUpTo or yield before they look at the controls.
class InsertAndOptionsGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    // The feature set goes to the base before anything is installed here. The derived fixtures
    // differ from this one only in the set they hand over.
    explicit InsertAndOptionsGui(CFeatureSet features = CFeatureSet::ThisBuild())
        : CInsertWindow(std::move(features)) {
        // The program's own pages have to be registered before a flow starts, because
        // RegisterStandIns fills every name that is still without a page or callback.
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        // The write-option filter provider comes with the engine writer, as at the program's
        // start once the task managers are installed.
        InstallTaskManagers(*app);
        // The engine writer's step is taken down first and then started again below, so that it
        // runs with the task managers already installed. Steps with other names are left alone.
        for (const SGuiStep& step : sequence.tearDown) {
            if (step.name == "engine writer") {
                step.run();
            }
        }
        for (const SGuiStep& step : sequence.start) {
            if (step.name == "engine writer") {
                EXPECT_TRUE(step.run());
            }
        }
    }

    // Starts the project type's flow with plain pages for those the program has not got, and
    // goes on until the page of the role is shown.
    // Plain pages stand in for the pages of the type's flow that the program has not got.
    void RegisterStandIns(std::int32_t type) {
        // Only the list of missing names is wanted here, so the answer whether the flow is
        // available is dropped.
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(type, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CPlainPage>();
                    });
            }
        }
    }

    // Page is the class expected behind the role. The start mode is 1, a new project, and the
    // returned page belongs to the flow, so a test may hold the reference while it goes back and
    // forth.
    template <class Page>
    Page& StartFlowAt(std::int32_t type, const char* role) {
        RegisterStandIns(type);
        EXPECT_TRUE(app->StartProject(type, 1, {}, 0, STaskRequest{}));
        // The settings outlive a test: each starts with the image file off.
        app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions\\ImageFile"),
                                                  vanto::String(u"Enable"), 0);
        // The first page is shown and its pending events are handled before the first Next.
        yieldToEvents();
        IMainPage* const wanted = app->GetPageFlows().FindPage(role);
        EXPECT_NE(wanted, nullptr) << role;
        // The limit of eight steps ends the walk when a page refuses Next. The cast below then
        // reports the role that was not reached.
        for (int step = 0; step < 8 && window->GetCurrentPage() != wanted; ++step) {
            window->GoNext();
            yieldToEvents();
        }
        auto* const page = dynamic_cast<Page*>(window->GetCurrentMainPage());
        EXPECT_NE(page, nullptr) << "the flow reaches " << role;
        return *page;
    }

    // Chooses the fake drive's entry and waits for the evaluation's verdict.
    void Choose(CInsertAndOptionsPage& page, FakeSlot slot, std::int32_t state) {
        // The entry's position in the list is looked up by slot, since it need not equal the
        // slot's number. A negative position means that the drive is not listed, and nothing is
        // chosen then.
        const int entry = entryOf(*page.GetDriveList(), slot);
        ASSERT_GE(entry, 0);
        chooseEntry(*page.GetDriveList(), entry);
        // The evaluation finishes some time after the choice, so its state is polled for up to
        // five seconds. On failure the message gives the state and reason it stopped at.
        EXPECT_TRUE(waitUpTo(5000, [&] { return page.GetState() == state; }))
            << "state " << page.GetState() << ", reason " << page.GetReason();
        yieldToEvents();
    }

    void Shoot(const char* name) {
        // The window is brought to the front and its paint events are handled first, so that the
        // picture shows the current controls.
        window->Raise();
        yieldToEvents();
        saveScreenshot(captureWindow(*window), name);
    }

    bool NextEnabled() const { return window->GetWizardButton(wizard::kNext)->IsEnabled(); }

    // Reads a project setting. The default of -100 stands for a value that was never stored and
    // stays distinct from -1, which the option toggles store for a default.
    std::int32_t Setting(const char16_t* section, const char16_t* name) {
        return app->GetSettings().GetProjectProfileInt(vanto::String(section), vanto::String(name),
                                                       -100);
    }
};

TEST_F(InsertAndOptionsGui, TheDataDiscPageShowsStripSpeedsCopiesAndTheMedium) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    Choose(page, kBlankCdR, kStateAccepted);
    EXPECT_TRUE(NextEnabled());
    EXPECT_TRUE(page.GetOptionsStrip()->IsShown());
    // The strip and the "Advanced Options..." button are alternatives: with this build's features
    // the strip is shown, with those of InsertAndOptionsWithSummary the button.
    EXPECT_FALSE(page.GetAdvancedButton()->IsShown());
    EXPECT_TRUE(page.GetSpeedList()->IsShown());
    EXPECT_GE(page.GetSpeedList()->GetCount(), 1u);
    EXPECT_NE(page.GetSpeedList()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(page.GetCopiesControl()->IsShown());
    // The control starts with the program's copy count, so opening the page does not change the
    // count.
    EXPECT_EQ(page.GetCopiesControl()->GetValue(), app->GetCopyCount());
    EXPECT_TRUE(page.GetImageFileBox()->IsShown());
    EXPECT_FALSE(page.GetImageFileBox()->GetValue());
    EXPECT_EQ(page.GetMediumLabel()->GetLabel(), "The inserted CD-R is OK.");
    Shoot("insert-options");
}

TEST_F(InsertAndOptionsGui, EachToggleChangesItsOptionAndItsSettingForTheDiscType) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    Choose(page, kBlankCdR, kStateAccepted);
    const vorx::Ref<vorx::IOptions>& options = app->GetWriteOptions();
    // CreateFilter hands over a reference of its own, and adopt takes it without adding another.
    // The filter is needed for the defaults that decide what is stored.
    const auto filter =
        vorx::Ref<vorx::IOptionsFilter>::adopt(app->GetOptionsFilterProvider()->CreateFilter());
    ASSERT_TRUE(filter);
    COptionsCtrl& strip = *page.GetOptionsStrip();
    ASSERT_GE(strip.GetEngineButtons().size(), 3u);
    // The list is copied, so the loop does not depend on the strip's own list while the clicks are
    // handled.
    const std::vector<CDiscWriterOptionsToggleButtonCtrl*> buttons = strip.GetEngineButtons();
    for (CDiscWriterOptionsToggleButtonCtrl* const button : buttons) {
        const std::int32_t option = button->GetOptionId();
        SCOPED_TRACE(option);
        // The table of option settings gives the name under which the option is stored. A button
        // whose option is not in the table fails the test.
        const char* valueName = nullptr;
        for (const writeoptions::SOptionSetting& setting : writeoptions::kOptionSettings) {
            if (setting.option == option) {
                valueName = setting.valueName;
            }
        }
        ASSERT_NE(valueName, nullptr);
        const std::int32_t before = options->GetInt(option);
        // The button is switched first and the event sent by hand afterwards, the order a real
        // click has, so a handler that reads the button finds the new state.
        button->SetCheck(!button->GetCheck());
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, button->GetId());
        click.SetEventObject(button);
        click.SetInt(button->GetCheck() ? 1 : 0);
        button->GetEventHandler()->ProcessEvent(click);
        yieldToEvents();
        const std::int32_t after = options->GetInt(option);
        EXPECT_NE(after, before);
        const std::int32_t stored = app->GetSettings().GetProjectProfileInt(
            vanto::String(u"WriteOptions\\CD-R"), vanto::String::fromLatin1(valueName), -100);
        // A value equal to the filter's default is stored as -1, any other as itself. With a
        // default of 0, switching from 0 to 1 stores 1, and switching from 1 to 0 stores -1.
        EXPECT_EQ(stored, after == filter->GetDefault(option) ? -1 : after);
    }
}

TEST_F(InsertAndOptionsGui, AnotherMediumRebuildsTheStripForItsFilter) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    // The option numbers are collected in the order of the buttons, so a strip with the same
    // options in another order counts as different too.
    const auto optionsShown = [&] {
        std::vector<std::int32_t> shown;
        for (const auto* const button : page.GetOptionsStrip()->GetEngineButtons()) {
            shown.push_back(button->GetOptionId());
        }
        return shown;
    };
    Choose(page, kBlankCdR, kStateAccepted);
    const std::vector<std::int32_t> onCd = optionsShown();
    // Disc type 1 is the CD-R, the same number the summary test hands to buildOptionsSummary.
    EXPECT_EQ(page.GetOptionsStrip()->GetDiscType(), 1);
    Choose(page, kBlankDvdR, kStateAccepted);
    EXPECT_NE(page.GetOptionsStrip()->GetDiscType(), 1);
    EXPECT_NE(optionsShown(), onCd);
    // An empty strip would also differ from the CD-R's, so that case is ruled out on its own.
    EXPECT_FALSE(optionsShown().empty());
}

TEST_F(InsertAndOptionsGui, TheOptionsDialogChangesTheOptionsOnlyOnOk) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    Choose(page, kBlankCdR, kStateAccepted);
    const vorx::Ref<vorx::IOptions>& options = app->GetWriteOptions();
    // The options are read straight from the program's write options and not from the dialog, so a
    // change shows only once it has been taken over.
    const auto snapshot = [&] {
        std::vector<std::int32_t> values;
        for (const writeoptions::SOptionSetting& setting : writeoptions::kOptionSettings) {
            values.push_back(options->GetInt(setting.option));
        }
        return values;
    };
    // Both endings make the same change in the dialog. Each turn takes its own snapshot, so the
    // second does not rely on what the first left behind.
    for (const int ending : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(ending == wxID_OK ? "OK" : "Cancel");
        const std::vector<std::int32_t> before = snapshot();
        bool answered = false;
        int ticks = 0;
        // The dialog is found once its modal loop runs; its first option is switched and the
        // dialog ended (after twenty seconds it is ended unanswered).
        wxTimer answer;
        // OnAdvancedOptions does not return while the dialog is open, so the test can act on it
        // only from a timer that fires inside the modal loop.
        answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
            ++ticks;
            for (wxWindow* const top : wxTopLevelWindows) {
                auto* const dialog = dynamic_cast<COptionsDlg*>(top);
                // At 20 ms a tick, 1000 ticks make the twenty seconds. Ending the dialog here
                // keeps a failed search from blocking the whole run.
                if (dialog != nullptr && dialog->IsModal() && ticks > 1000) {
                    dialog->EndModal(wxID_CANCEL);
                }
                // The dialog is left for a later tick while it is not modal yet, has no checkboxes
                // or the loop is in the middle of a yield. Once it has been answered, further
                // ticks do nothing.
                if (dialog == nullptr || !dialog->IsModal() || loop == nullptr ||
                    loop->IsYielding() || dialog->GetOptionCheckboxes().empty() || answered) {
                    continue;
                }
                // Marked and stopped before the events below are sent, because handling them could
                // let another tick in, which would switch the box a second time.
                answered = true;
                answer.Stop();
                wxCheckBox& box = *dialog->GetOptionCheckboxes().front()->GetWindow();
                // SetValue sends no event in wxWidgets, so the click event that the dialog listens
                // for is made by hand after it.
                box.SetValue(!box.GetValue());
                wxCommandEvent toggle(wxEVT_CHECKBOX, box.GetId());
                toggle.SetEventObject(&box);
                toggle.SetInt(box.GetValue() ? 1 : 0);
                box.GetEventHandler()->ProcessEvent(toggle);
                // OK goes through a click on the button, so that the dialog's own handling takes
                // the options over. Cancel just ends the modal loop.
                if (ending == wxID_OK) {
                    wxWindow* const ok = dialog->FindWindow(wxID_OK);
                    ASSERT_NE(ok, nullptr);
                    insertpagestest::click(*ok);
                } else {
                    dialog->EndModal(wxID_CANCEL);
                }
            }
        });
        answer.Start(20);
        page.OnAdvancedOptions();
        answer.Stop();
        // Without this check, the Cancel turn would also pass if the dialog had never been found.
        EXPECT_TRUE(answered);
        if (ending == wxID_OK) {
            EXPECT_NE(snapshot(), before);
        } else {
            EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST_F(InsertAndOptionsGui, CopiesTypedAreClampedAfterTheDelay) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    // One copy is written already: the page is shown again for the next.
    app->SetCopiesWritten(1);
    // With one copy written, the smallest total that still leaves something to write is 2. Going
    // back and forward again makes the page take over both numbers.
    app->SetCopyCount(3);
    window->GoBack();
    yieldToEvents();
    window->GoNext();
    yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), &page);
    Choose(page, kBlankCdR, kStateAccepted);
    wxSpinCtrl& copies = *page.GetCopiesControl();
    EXPECT_EQ(copies.GetMin(), 2);
    // The first value is raised to the minimum of 2, the second lowered to 999 and the third kept.
    // The count runs 3, 2, 999, 3, so every row expects a change and no wait can be met by the row
    // before.
    const std::pair<const char*, std::int32_t> rows[] = {{"0", 2}, {"1500", 999}, {"3", 3}};
    for (const auto& [typed, stored] : rows) {
        copies.SetValue(wxString(typed));
        wxCommandEvent change(wxEVT_TEXT, copies.GetId());
        change.SetEventObject(&copies);
        copies.GetEventHandler()->ProcessEvent(change);
        // The count is stored only after the typing delay, so it is polled and not read right
        // after the event.
        EXPECT_TRUE(waitUpTo(2000, [&] { return app->GetCopyCount() == stored; }))
            << typed << " typed: " << app->GetCopyCount();
    }
}

TEST_F(InsertAndOptionsGui, TheImageFileBoxTakesOneCopyAndLocksTheDriveSide) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    // The count starts above 1, so the drop to a single copy can be seen when the box is checked.
    app->SetCopyCount(3);
    // With an empty drive Next is disabled, so its being enabled further down can come only from
    // the image file box.
    Choose(page, kEmptyDrive, kStateNoMedium);
    EXPECT_FALSE(NextEnabled());
    wxCheckBox& box = *page.GetImageFileBox();
    box.SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, box.GetId());
    click.SetEventObject(&box);
    click.SetInt(1);
    box.GetEventHandler()->ProcessEvent(click);
    yieldToEvents();
    EXPECT_TRUE(page.IsWritingToImage());
    EXPECT_EQ(app->GetCopyCount(), 1);
    EXPECT_EQ(page.GetCopiesControl()->GetValue(), 1);
    // The casts give the list one element type, as the controls belong to different classes.
    for (wxWindow* const locked :
         {static_cast<wxWindow*>(page.GetDriveList()), static_cast<wxWindow*>(page.GetSpeedList()),
          static_cast<wxWindow*>(page.GetCopiesControl()),
          static_cast<wxWindow*>(page.GetOptionsStrip())}) {
        EXPECT_FALSE(locked->IsEnabled()) << locked->GetId();
    }
    EXPECT_FALSE(page.GetTrayButton()->IsEnabled());
    // The strip is hidden as well as disabled, while the other controls locked above are only
    // checked for being disabled.
    EXPECT_FALSE(page.GetOptionsStrip()->IsShown());
    EXPECT_TRUE(NextEnabled());
    EXPECT_TRUE(page.CanGoNext());
    Shoot("insert-options-image");

    // Back stores the choice but writes no image; the next visit reads it again.
    window->GoBack();
    yieldToEvents();
    // The stored setting and the program's state are separate: after Back the setting is 1, yet
    // the program is not writing to an image. Only Next turns the choice into action.
    EXPECT_EQ(Setting(u"WriteOptions\\ImageFile", u"Enable"), 1);
    EXPECT_FALSE(app->IsWritingToImage());
    window->GoNext();
    yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), &page);
    EXPECT_TRUE(page.GetImageFileBox()->GetValue());
    // Next is decided before the page is left: it leads past the disc's write page to the
    // image file's options.
    const int at = window->GetCurrentPageIndex();
    window->GoNext();
    yieldToEvents();
    EXPECT_TRUE(app->IsWritingToImage());
    EXPECT_EQ(window->GetCurrentPageIndex(), at + 2);
}

TEST_F(InsertAndOptionsGui, WithoutAnyDriveThePagePassesItselfBothWays) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    // The page's index is the base for all the positions below. It has to be above 0, because the
    // test needs a page in front of it to go back to.
    int index = -1;
    for (int i = 0; i < window->GetPageCount(); ++i) {
        if (window->GetPage(i) == &page) {
            index = i;
        }
    }
    ASSERT_GT(index, 0);
    // The page is left while there are still drives, so that the next visit is the one that finds
    // none.
    window->GoBack();
    yieldToEvents();
    const SNoDrives noDrives;
    auto* const engine = dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
    ASSERT_NE(engine, nullptr);
    // The engine keeps its list of drives until it is told to scan again, and the count of 0 is
    // checked before the page is entered.
    engine->rescanDrives();
    ASSERT_EQ(engine->GetDriveCount(), 0);

    // It passes itself towards the image file's options, past the disc's write page.
    window->GoNext();
    // The page moves on by itself after it has been shown, so the final index is waited for. With
    // the page at index 2, Next from 1 ends at 4.
    EXPECT_TRUE(waitUpTo(2000, [&] { return window->GetCurrentPageIndex() == index + 2; }))
        << "at page " << window->GetCurrentPageIndex();
    EXPECT_TRUE(page.IsWritingToImage());
    EXPECT_TRUE(app->IsWritingToImage());
    window->GoBack();
    // Back passes over both the write page and this one: in the same example it leads from 4 to 1.
    // On this way the image choice is taken back as well.
    EXPECT_TRUE(waitUpTo(2000, [&] { return window->GetCurrentPageIndex() == index - 1; }))
        << "at page " << window->GetCurrentPageIndex();
    EXPECT_FALSE(app->IsWritingToImage());
}

TEST_F(InsertAndOptionsGui, CopyingOnTheFlyRefusesTheSourceDriveAndOffersTheNormalCopy) {
    // The copy flow is started by hand and not through StartFlowAt, because the source page has to
    // be filled in before going on.
    RegisterStandIns(3);
    ASSERT_TRUE(app->StartProject(3, 1, {}, 0, STaskRequest{}));
    yieldToEvents();
    auto* const source = dynamic_cast<CInsertForCopy*>(window->GetCurrentMainPage());
    ASSERT_NE(source, nullptr);
    const int sourceEntry = entryOf(*source->GetDriveList(), kDvdPlusRwWithData);
    chooseEntry(*source->GetDriveList(), sourceEntry);
    ASSERT_TRUE(waitUpTo(5000, [&] { return source->GetState() == kStateAccepted; }));
    ASSERT_TRUE(source->GetOnTheFlyBox()->IsShown());
    // The box is set without an event. Its value is taken over when the page is left, which the
    // check of IsCopyOnTheFly after the walk confirms.
    source->GetOnTheFlyBox()->SetValue(true);
    const int sourceIndex = window->GetCurrentPageIndex();
    IMainPage* const wanted = app->GetPageFlows().FindPage(kRoleCopyOptions);
    for (int step = 0; step < 4 && window->GetCurrentPage() != wanted; ++step) {
        window->GoNext();
        yieldToEvents();
    }
    auto* const page = dynamic_cast<CInsertAndOptionsForCopy*>(window->GetCurrentMainPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(app->IsCopyOnTheFly());
    wxChoice& list = *page->GetDriveList();
    const int sourceOnPage = entryOf(list, kDvdPlusRwWithData);
    // The host and target of the source drive are noted now, to be compared with the stored
    // destination after the answer Yes.
    const SDeviceRecord record =
        readDeviceRecord(CKelvadApp::GetDriveOfEntry(list, sourceOnPage).get());
    EXPECT_NE(list.GetSelection(), sourceOnPage) << "the source is not the destination";
    // The page moved to another drive on its own; the question is kept for a choice made by hand.
    EXPECT_TRUE(app->shown.empty());
    // This is the drive that the answer No has to bring back.
    Choose(*page, kBlankDvdR, kStateAccepted);
    Shoot("insert-options-copy");

    // Chosen by hand: the question; No keeps the other drive.
    app->answer = CKelvadApp::kIdNo;
    chooseEntry(list, sourceOnPage);
    yieldToEvents();
    // The messages are not cleared between the two answers, so one is expected here and two after
    // Yes.
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_NE(app->shown[0].find("cannot be selected as the destination drive"), std::string::npos);
    EXPECT_EQ(list.GetSelection(), entryOf(list, kBlankDvdR));
    EXPECT_TRUE(app->IsCopyOnTheFly());

    // Yes: the source drive is remembered as the destination, the copy goes the normal way.
    app->answer = CKelvadApp::kIdYes;
    chooseEntry(list, sourceOnPage);
    // Yes leads back through the flow while events are handled, so the page index is waited for
    // before the settings are read.
    EXPECT_TRUE(waitUpTo(2000, [&] { return window->GetCurrentPageIndex() < sourceIndex + 2; }));
    EXPECT_EQ(app->shown.size(), 2u);
    EXPECT_FALSE(app->IsCopyOnTheFly());
    EXPECT_EQ(Setting(u"WriteOptions", u"Host"), record.host);
    EXPECT_EQ(Setting(u"WriteOptions", u"Tid"), record.target);
}

TEST_F(InsertAndOptionsGui, TheContinuedDiscsDriveIsFixedAndKeptOnTheWayBack) {
    // The drive of the disc to continue, as the continue flow's insert page leaves it.
    const vorx::Ref<vorx::IDrive> continued = vorx::Ref<vorx::IDrive>::adopt(
        app->GetEngineManager()->GetDrive(static_cast<std::int32_t>(kDvdPlusRwWithData)));
    ASSERT_TRUE(continued);
    // The source device has to be set before the page is shown, because the page selects and fixes
    // this drive as it opens.
    app->SetSourceDevice(continued);
    auto& page =
        Show<CInsertAndOptionsForUpdate>("CInsertAndOptionsForUpdate", SPageArgs{{1, 3}}, 1);
    wxChoice& list = *page.GetDriveList();
    EXPECT_EQ(list.GetSelection(), entryOf(list, kDvdPlusRwWithData));
    EXPECT_FALSE(list.IsEnabled());
    EXPECT_FALSE(page.GetTrayButton()->IsShown());
    EXPECT_FALSE(page.GetImageFileBox()->IsShown());
    // The end of the evaluation is the moment at which the list could be enabled again, so the
    // list is checked once more after it.
    EXPECT_TRUE(waitUpTo(5000, [&] { return page.GetState() != kStateBusy; }));
    yieldToEvents();
    EXPECT_FALSE(list.IsEnabled()) << "an evaluation leaves the drive fixed";
    // A current drive is set first, so that the check after Back has something that could be lost.
    app->SetCurrentDrive(continued);
    window->GoBack();
    yieldToEvents();
    ASSERT_NE(window->GetCurrentMainPage(), &page);
    EXPECT_TRUE(app->GetCurrentDrive()) << "Back keeps the drive of the disc to continue";
}

TEST_F(InsertAndOptionsGui, TheBackupPageShowsTheDiscEstimateLine) {
    auto& page =
        Show<CInsertAndOptionsForBackup>("CInsertAndOptionsForBackup", SPageArgs{{8, 3}}, 1);
    ASSERT_NE(page.GetEstimateLabel(), nullptr);
    const wxString before = page.GetEstimateLabel()->GetLabel();
    // The text looked for must not be there yet, otherwise the wait below would prove nothing.
    EXPECT_EQ(before.Find("of 3"), wxNOT_FOUND);
    app->SetTotalDiscCount(3);
    // Only the program's count was changed and the page was not told. The three seconds leave room
    // for the line's own update within one.
    EXPECT_TRUE(waitUpTo(
        3000, [&] { return page.GetEstimateLabel()->GetLabel().Find("of 3") != wxNOT_FOUND; }))
        << "the line follows the job within a second: "
        << page.GetEstimateLabel()->GetLabel().ToStdString();
}

// This build's features without writing image files.
class InsertAndOptionsWithoutImageFiles : public InsertAndOptionsGui {
protected:
    InsertAndOptionsWithoutImageFiles()
        : InsertAndOptionsGui(CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15,
                                          16, 17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 49,
                                          52, 53, 54, 56, 60, 66, 68, 73, 75, 76, 78, 80, 84}) {}
};

TEST_F(InsertAndOptionsWithoutImageFiles, TheOfferedPageWaitsForAMedium) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    // The empty drive is chosen and refused once before the page is left, so the second visit
    // starts from a remembered drive without a medium.
    Choose(page, kEmptyDrive, kStateNoMedium);
    // Shown again with the empty drive chosen: no image file stands in for the medium.
    window->GoBack();
    yieldToEvents();
    window->GoNext();
    yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), &page);
    EXPECT_EQ(page.GetDriveList()->GetSelection(), entryOf(*page.GetDriveList(), kEmptyDrive));
    // Opening the page again must not accept the drive by itself, and the Next button and
    // CanGoNext have to agree on that.
    EXPECT_NE(page.GetState(), kStateAccepted);
    EXPECT_FALSE(NextEnabled());
    EXPECT_FALSE(page.GetImageFileBox()->IsShown());
    EXPECT_FALSE(page.IsWritingToImage());
    EXPECT_FALSE(page.CanGoNext());
}

// This build's features with the summary and "Advanced Options..." in place of the strip.
class InsertAndOptionsWithSummary : public InsertAndOptionsGui {
protected:
    // This set has 47 and not 75; the set without image files has it the other way round.
    InsertAndOptionsWithSummary()
        : InsertAndOptionsGui(CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15,
                                          16, 17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 47,
                                          49, 52, 53, 54, 56, 60, 66, 68, 73, 76, 78, 80, 84}) {}
};

TEST_F(InsertAndOptionsWithSummary, TheSummaryStandsInForTheStripAndFollowsTheMedium) {
    auto& page = StartFlowAt<CInsertAndOptionsPage>(1, kRoleInsertAndOptions);
    // The CD-R's stored choice: verify after writing.
    for (const writeoptions::SOptionSetting& setting : writeoptions::kOptionSettings) {
        // The choice is stored before the drive is chosen, because the evaluation of the CD-R
        // loads the stored options for its disc type.
        if (setting.option == vorx::kOptionVerify) {
            app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions\\CD-R"),
                                                      vanto::String::fromLatin1(setting.valueName),
                                                      1);
        }
    }
    Choose(page, kBlankCdR, kStateAccepted);
    EXPECT_FALSE(page.GetOptionsStrip()->IsShown());
    ASSERT_TRUE(page.GetAdvancedButton()->IsShown());
    EXPECT_TRUE(page.GetAdvancedButton()->IsEnabled());
    ASSERT_TRUE(page.GetSummaryLabel()->IsShown());
    EXPECT_NE(page.GetSummaryLabel()->GetLabel().Find("Verify"), wxNOT_FOUND)
        << page.GetSummaryLabel()->GetLabel().ToStdString();
    // The label has to match the summary built afresh for disc type 1, so it cannot be text left
    // from an earlier state.
    EXPECT_EQ(page.GetSummaryLabel()->GetLabel(),
              wxutil::toWxString(writeoptions::buildOptionsSummary(*app, 1)));
    // Each evaluation writes the summary of the new medium's options.
    Choose(page, kBlankDvdR, kStateAccepted);
    EXPECT_TRUE(page.GetAdvancedButton()->IsEnabled());
    // The DVD-R is disc type 5, whose options are stored apart from the CD-R's.
    EXPECT_EQ(page.GetSummaryLabel()->GetLabel(),
              wxutil::toWxString(writeoptions::buildOptionsSummary(*app, 5)));
    // Back on the CD-R, the stored verify choice shows again, so the visit to the DVD-R has not
    // overwritten it.
    Choose(page, kBlankCdR, kStateAccepted);
    EXPECT_NE(page.GetSummaryLabel()->GetLabel().Find("Verify"), wxNOT_FOUND);
    Shoot("insert-options-summary");
}

}  // namespace
