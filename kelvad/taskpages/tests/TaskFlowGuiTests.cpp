// The copy, finalize and erase tasks started as the program starts them: the task command on
// the application with the main window, the flow's pages from the program's factories. The
// insert page of each flow must accept the medium the task is for (with the project the flow
// made) and enable Next, and refuse one it is not for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/InsertForCopy.h"
#include "kelvad/taskpages/InsertForErase.h"
#include "kelvad/taskpages/InsertForFinalize.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/FakeMedia.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::entryOf;
using insertpagestest::FakeSlot;
using insertpagestest::waitUpTo;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kBlankDvdR;
using pelk2::testsupport::kDvdPlusRwWithData;
using pelk2::testsupport::kEmptyDrive;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// A DVD+R with one closed session, open for another.
FakeDisc openDvdPlusR() {
    FakeDisc disc = FakeDisc::recorded(Profile::dvdPlusR, 4000);
    disc.status = DiscStatus::appendable;
    return disc;
}

struct SMedium {
    const char* what;
    FakeSlot slot;
    // Put into the slot's drive first; the slot's own medium when absent.
    std::optional<FakeDisc> inserted;
    bool accepted;
};

struct SFlow {
    const char* name;
    int command;
    std::int32_t type;
    std::vector<SMedium> media;
    // The picture of the page with the medium of this row of media, none when empty.
    const char* screenshot;
    std::size_t shotRow;
};

class TaskFlowGui : public ::testing::TestWithParam<SFlow>, public insertpagestest::CInsertWindow {
protected:
    TaskFlowGui() {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        // The start page and the pages after the insert page (status and option pages) are
        // not under test here: plain pages stand in for those the program does not have yet.
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(GetParam().type, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasPage(name) &&
                !app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CMainPage>();
                    });
            }
        }
    }

    bool nextEnabled() const { return window->GetWizardButton(wizard::kNext)->IsEnabled(); }
};

TEST_P(TaskFlowGui, TheInsertPageOfTheStartedTaskAcceptsTheMediumTheTaskIsFor) {
    const SFlow& flow = GetParam();
    ASSERT_TRUE(app->OnTaskCommand(flow.command));
    ASSERT_TRUE(waitUpTo(3000, [&] { return app->GetProjectType() == flow.type; }));
    yieldToEvents();
    auto* const page = dynamic_cast<CInsertPage*>(window->GetCurrentMainPage());
    ASSERT_NE(page, nullptr) << "the flow shows its insert page first";
    for (std::size_t row = 0; row < flow.media.size(); ++row) {
        const SMedium& medium = flow.media[row];
        SCOPED_TRACE(medium.what);
        if (medium.inserted) {
            drives.drive(medium.slot).insertDisc(*medium.inserted);
        }
        const int entry = entryOf(*page->GetDriveList(), medium.slot);
        ASSERT_GE(entry, 0);
        chooseEntry(*page->GetDriveList(), entry);
        const std::int32_t wanted = medium.accepted ? kStateAccepted : kStateRejected;
        EXPECT_TRUE(waitUpTo(5000, [&] { return page->GetState() == wanted; }))
            << "state " << page->GetState() << ", reason " << page->GetReason();
        yieldToEvents();
        EXPECT_EQ(nextEnabled(), medium.accepted);
        EXPECT_FALSE(page->GetMediumLabel()->GetLabel().empty());
        if (medium.accepted) {
            // The page asks for nothing any more that could not be given.
            EXPECT_EQ(page->GetInstructionLabel()->GetLabel().Find("too large"), wxNOT_FOUND);
            // The accepted medium's set plays to its last frame (the tick): a medium judged
            // again and again would start it anew at every poll.
            const CAnimation& animation = *page->GetAnimation();
            EXPECT_TRUE(waitUpTo(3000, [&] {
                const auto frames = animation.GetFrames();
                return frames && animation.GetCurrentIndex() == frames->GetFrameCount() - 1;
            }));
        }
        if (flow.screenshot && row == flow.shotRow) {
            window->Raise();
            yieldToEvents();
            saveScreenshot(captureWindow(*window), flow.screenshot);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, TaskFlowGui,
    ::testing::Values(
        SFlow{"Copy",
              32786,
              3,
              {{"DVD+RW with data", kDvdPlusRwWithData, std::nullopt, true},
               {"blank DVD-R", kBlankDvdR, std::nullopt, false},
               {"CD-R with data", kEmptyDrive, FakeDisc::recorded(Profile::cdR, 3000), true}},
              "insert-copy",
              0},
        SFlow{"Finalize",
              32837,
              29,
              {{"open CD-R", kBlankCdR, taskpagestest::twoSessionCdR(), true},
               {"blank DVD-R", kBlankDvdR, std::nullopt, false},
               {"open DVD+R", kEmptyDrive, openDvdPlusR(), true}},
              "insert-finalize",
              0},
        SFlow{"Erase",
              32790,
              10,
              {{"CD-RW with data", kEmptyDrive, FakeDisc::recorded(Profile::cdRw, 3000), true},
               {"blank CD-R", kBlankCdR, std::nullopt, false}},
              nullptr,
              0}),
    [](const ::testing::TestParamInfo<SFlow>& info) { return std::string(info.param.name); });

}  // namespace
