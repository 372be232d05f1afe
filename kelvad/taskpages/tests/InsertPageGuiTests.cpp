// The insert pages in the main window over four fake drives: the drive list, the tray button,
// a medium the test inserts, Next only while the medium is accepted, the drive stored for the
// next fill, a late evaluation for a page no longer current, and the copy, erase and finalize
// pages with their own boxes.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include "kelvad/animation/Animation.h"

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mediainfo/MediaInfoControl.h"
#include "kelvad/taskpages/InsertForCopy.h"
#include "kelvad/taskpages/InsertForErase.h"
#include "kelvad/taskpages/InsertForFinalize.h"
#include "kelvad/taskpages/InsertPage.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/Writer.h"
#include "vorx/engine/EngineManager.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::click;
using insertpagestest::entryOf;
using insertpagestest::FakeSlot;
using insertpagestest::waitUpTo;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kBlankDvdR;
using pelk2::testsupport::kDvdPlusRwWithData;
using pelk2::testsupport::kEmptyDrive;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

class InsertPageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    InsertPageGui() { InstallTaskPages(*app); }

    bool nextEnabled() const { return window->GetWizardButton(wizard::kNext)->IsEnabled(); }
    // Chooses the slot's drive and waits for the evaluation's verdict.
    void choose(CInsertPage& page, FakeSlot slot, std::int32_t state) {
        const int entry = entryOf(*page.GetDriveList(), slot);
        ASSERT_GE(entry, 0) << pelk2::testsupport::CFakeDriveSet::product(slot);
        chooseEntry(*page.GetDriveList(), entry);
        EXPECT_TRUE(waitUpTo(5000, [&] { return page.GetState() == state; }))
            << "state " << page.GetState() << " for "
            << pelk2::testsupport::CFakeDriveSet::product(slot);
        yieldToEvents();
    }
    // The window as it shows the page once a set that plays once has come to its last frame.
    void shoot(CInsertPage& page, const char* name) {
        window->Raise();
        waitUpTo(3000, [&] {
            return !page.GetAnimation()->IsRunning() || page.GetAnimation()->IsLooping();
        });
        yieldToEvents();
        saveScreenshot(captureWindow(*window), name);
    }
};

TEST_F(InsertPageGui, FollowsTheChosenDriveAndTheInsertedMediumAndEnablesNextOnlyWhenAccepted) {
    CInsertPage& page = Show<CInsertPage>("CInsertPage", SPageArgs{{kInsertAnyDisc, 1}, {}, {}}, 1);
    ASSERT_TRUE(page.IsShown());
    // Every fake drive is listed as "path [host:target] name", each holding its drive.
    wxChoice& list = *page.GetDriveList();
    ASSERT_EQ(list.GetCount(), 4u);
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        const SDeviceRecord record = readDeviceRecord(CKelvadApp::GetDriveOfEntry(list, i).get());
        EXPECT_EQ(list.GetString(i).ToStdString(wxConvUTF8), driveBoxText(record));
    }
    EXPECT_TRUE(list.IsEnabled());
    EXPECT_TRUE(page.GetTrayButton()->IsEnabled());

    // An empty drive: no medium, Next stays off.
    choose(page, kEmptyDrive, kStateNoMedium);
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(page.GetMediumLabel()->GetLabel().empty());
    // The chosen drive is the one the next fill preselects.
    const SDeviceRecord empty = readDeviceRecord(
        CKelvadApp::GetDriveOfEntry(list, static_cast<unsigned>(list.GetSelection())).get());
    EXPECT_EQ(app->GetSettings().GetProjectProfileInt(vanto::String(u"ReadOptions"),
                                                      vanto::String(u"Host"), -1),
              empty.host);
    EXPECT_EQ(app->GetSettings().GetProjectProfileInt(vanto::String(u"ReadOptions"),
                                                      vanto::String(u"Tid"), -1),
              empty.target);

    // A disc put into the drive is noticed without any event, within a second or so.
    drives.drive(kEmptyDrive).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    EXPECT_TRUE(waitUpTo(3000, [&] { return page.GetState() == kStateAccepted; }));
    yieldToEvents();
    EXPECT_TRUE(nextEnabled());
    EXPECT_TRUE(page.CanGoNext());
    // The medium-information panel names the medium.
    ASSERT_NE(page.GetMediaInfo(), nullptr);
    EXPECT_TRUE(page.GetMediaInfo()->IsShown());

    // Another drive restarts the evaluation there.
    choose(page, kDvdPlusRwWithData, kStateAccepted);
    EXPECT_TRUE(nextEnabled());
    shoot(page, "insert-page");

    // The tray button opens the tray on a thread of its own; the caption follows.
    click(*page.GetTrayButton());
    EXPECT_TRUE(waitUpTo(5000, [&] {
        return drives.drive(kDvdPlusRwWithData).trayOpen() &&
               page.GetTrayButton()->GetLabel() == "Close Tray";
    }));
    click(*page.GetTrayButton());
    EXPECT_TRUE(waitUpTo(5000, [&] {
        return !drives.drive(kDvdPlusRwWithData).trayOpen() &&
               page.GetTrayButton()->GetLabel() == "Open Tray";
    }));
    EXPECT_TRUE(waitUpTo(5000, [&] { return page.GetState() == kStateAccepted; }));

    // Leaving stops the watch and empties the list; a late evaluation changes nothing.
    ASSERT_TRUE(page.OnLeavePage(true));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(page.IsMonitorRunning());
    page.GetMediumLabel()->SetLabel("unchanged");
    wxQueueEvent(&page, new CWindowMessageEvent(kMsgInsertDiscStateChanged, 1, 0));
    window->ShowPage(
        window->AddPage(
            pages.emplace_back(std::make_unique<CInsertPage>(*app, kInsertAnyDisc, false)).get()),
        true);
    yieldToEvents();
    EXPECT_EQ(page.GetMediumLabel()->GetLabel(), "unchanged");
}

TEST_F(InsertPageGui, WithoutAnyEntryTheListAndTheTrayButtonAreOffAndNoDriveIsWatched) {
    CInsertPage& page = Show<CInsertPage>("CInsertPage", SPageArgs{{kInsertAnyDisc, 0}, {}, {}});
    EXPECT_EQ(page.GetMediaInfo(), nullptr);
    page.OnLeavePage(true);
    ASSERT_EQ(page.GetDriveList()->GetCount(), 0u);
    page.OnDriveSelected(page.GetDriveList(), page.GetTrayButton());
    EXPECT_FALSE(page.GetDriveList()->IsEnabled());
    EXPECT_FALSE(page.GetTrayButton()->IsEnabled());
    EXPECT_EQ(page.GetState(), kStateRejected);
    EXPECT_FALSE(page.GetDrive());
}

// A machine without drives: the page says so once, and speaks of no inserted disc.
TEST_F(InsertPageGui, WithoutDrivesThePageSaysSoAndNamesNoInsertedDisc) {
    const insertpagestest::SNoDrives noDrives;
    auto* const engine = dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
    ASSERT_NE(engine, nullptr);
    engine->rescanDrives();
    ASSERT_EQ(engine->GetDriveCount(), 0);
    for (const std::int32_t kind : {kInsertErase, kInsertDataDisc, kInsertCopySource}) {
        CInsertPage& page = Show<CInsertPage>("CInsertPage", SPageArgs{{kind, 0}, {}, {}});
        yieldToEvents();
        EXPECT_EQ(page.GetInstructionLabel()->GetLabel(), "No compatible drives were found.")
            << kind;
        EXPECT_EQ(page.GetMediumLabel()->GetLabel(), "") << kind;
        window->ClearPages();
        yieldToEvents();
    }
}

TEST_F(InsertPageGui, CopyOnTheFlySkipsTheNextPageAndIsStored) {
    app->GetSettings().WriteProjectProfileInt(vanto::String(u"WriteOptions"),
                                              vanto::String(u"OnTheFly"), 1);
    CInsertForCopy& page = Show<CInsertForCopy>("CInsertForCopy");
    wxCheckBox& box = *page.GetOnTheFlyBox();
    // Four drives, three of them recorders: the box is offered, ticked from the setting.
    EXPECT_TRUE(box.IsShown());
    EXPECT_TRUE(box.IsEnabled());
    EXPECT_TRUE(box.GetValue());
    EXPECT_EQ(page.GetSourceLabel()->GetLabel(), "Source drive:");
    const int index = window->GetCurrentPageIndex();
    EXPECT_EQ(page.GetDefaultNextPage(true), index + 2);
    box.SetValue(false);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    box.GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(page.GetDefaultNextPage(true), index + 1);
    EXPECT_EQ(window->GetHelpTopic(), "#10690");
    // Without a copy project nothing can be copied: the medium is refused, with the reason.
    choose(page, kDvdPlusRwWithData, kStateRejected);
    EXPECT_FALSE(page.GetMediumLabel()->GetLabel().empty());
    yieldToEvents();
    page.OnLeavePage(true);
    EXPECT_EQ(app->GetSettings().GetProjectProfileInt(vanto::String(u"WriteOptions"),
                                                      vanto::String(u"OnTheFly"), 1),
              0);
}

TEST_F(InsertPageGui, QuickEraseIsOfferedOnlyWhereTheRecorderCanEraseQuickly) {
    CInsertForErase& page = Show<CInsertForErase>("CInsertForErase", {}, 1);
    wxCheckBox& box = *page.GetQuickEraseBox();
    // A rewritable medium with data: erasable.
    choose(page, kDvdPlusRwWithData, kStateAccepted);
    EXPECT_TRUE(nextEnabled());
    const auto recorder = vorx::query<vorx::IRecorder>(page.GetDrive().get(), vorx::kIdRecorder);
    ASSERT_TRUE(recorder);
    std::array<std::uint8_t, vorx::writecaps::kSize> caps{};
    ASSERT_TRUE(recorder->GetWriteCapability(page.GetDiscType(), caps.data(), caps.size()));
    EXPECT_EQ(box.IsEnabled(), caps[vorx::writecaps::kQuickErase] != 0);
    shoot(page, "insert-erase");
    // A CD-R cannot be erased.
    choose(page, kBlankCdR, kStateRejected);
    EXPECT_EQ(page.GetReason(), kReasonNotErasable);
    EXPECT_FALSE(nextEnabled());
    // Leaving hands the box to the erase job.
    box.Enable(true);
    box.SetValue(true);
    page.OnLeavePage(true);
    EXPECT_TRUE(app->GetEraseQuick());
}

// A filter that allows the write speeds of its list and gives "always format" a default.
class CSpeedFilter final
    : public vorx::CThreadSafeInterface_Impl<vorx::IOptionsFilter, vorx::kIdOptionsFilter> {
public:
    bool IsValueAllowed(std::int32_t option, std::int32_t value) override {
        return option != 14 || speeds.count(value) != 0;
    }
    bool GetDefaultValue(std::int32_t option, std::int32_t* value) override {
        if (option != 17) {
            return false;
        }
        *value = 1;
        return true;
    }
    bool CorrectValue(std::int32_t, std::int32_t, std::int32_t*) override { return false; }
    std::set<std::int32_t> speeds;
};

TEST_F(InsertPageGui, AFinalizeTakesItsOptionsAndTheAllowedSpeedNearestTheCurrentOne) {
    // The blank DVD-R's write speeds, as the program's engine lists them.
    const auto& manager = app->GetEngineManager();
    vorx::Ref<vorx::IDiscInfo> disc;
    for (std::int32_t i = 0; i < manager->GetDriveCount() && !disc; ++i) {
        const auto drive = vorx::Ref<vorx::IDrive>::adopt(manager->GetDrive(i));
        if (readDeviceRecord(drive.get()).deviceName.find("DVD-R DRIVE") == std::string::npos) {
            continue;
        }
        const auto device = vorx::query<vorx::IDriveDevice>(drive.get(), vorx::kIdDriveDevice);
        const auto medium = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
        disc = vorx::query<vorx::IDiscInfo>(medium.get(), vorx::kIdDiscInfo);
    }
    ASSERT_TRUE(disc);
    std::vector<std::int32_t> offered;
    const auto speeds = vorx::Ref<vorx::IEnum>::adopt(disc->GetWriteSpeeds());
    ASSERT_TRUE(speeds);
    while (speeds->HasMore()) {
        const auto speed = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(vorx::kIdWriteSpeedDescriptor)));
        offered.push_back(static_cast<std::int32_t>(speed->GetSpeedKBs()));
    }
    ASSERT_GE(offered.size(), 3u);
    const auto filter = vorx::Ref<CSpeedFilter>::adopt(new CSpeedFilter);
    const std::int32_t slow = offered[1];
    const std::int32_t fast = offered.back();
    filter->speeds = {slow, fast};
    vorx::IOptions& options = *app->GetWriteOptions();
    const std::pair<std::int32_t, std::int32_t> rows[] = {
        {0, fast},         // no current speed: the fastest allowed
        {slow + 1, slow},  // the nearest allowed
        {1, slow},         // a slow current speed: the nearest allowed, not the fastest
        {fast * 2, fast},
    };
    for (const auto& [current, expected] : rows) {
        options.SetValue(1, 1);
        options.SetValue(4, 1);
        options.SetValue(2, 1);
        options.SetValue(14, current);
        ApplyFinalizeOptions(*filter, options, disc.get());
        EXPECT_EQ(options.GetInt(14), expected) << "current " << current;
        EXPECT_EQ(options.GetInt(1), 0);
        EXPECT_EQ(options.GetInt(2), 0);
        EXPECT_EQ(options.GetInt(4), 0);
        EXPECT_EQ(options.GetInt(5), 3);
        EXPECT_EQ(options.GetInt(17), 1);
    }
}

TEST_F(InsertPageGui, TheFinalizePageWantsADiscWithContent) {
    CInsertForFinalize& page = Show<CInsertForFinalize>("CInsertForFinalize");
    // A blank disc has nothing to finalize.
    choose(page, kBlankDvdR, kStateRejected);
    EXPECT_FALSE(nextEnabled());
    EXPECT_FALSE(page.GetMediumLabel()->GetLabel().empty());
}

}  // namespace
