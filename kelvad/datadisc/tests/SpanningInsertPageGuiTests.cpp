// The insert page of a data project written over several discs, in the program's flow of the
// type on the fake drives: the request and the verdict on a blank CD, the re-plan when folder
// splitting is switched before the first part and none after it. The compilation and write
// pages of the flow are plain pages here; the compilation is filled with sparse files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/stattext.h>

#include "kelvad/app/PageFlows.h"
#include "kelvad/app/PageRoles.h"
#include "kelvad/datadisc/DataDiscManagers.h"
#include "kelvad/datadisc/DataDiscSpanningManager.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/InsertAndOptionsForDiscSpanning.h"
#include "kelvad/datadisc/tests/DataDiscTestSupport.h"
#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/taskpages/DiscSpanningSortingToggle.h"
#include "kelvad/taskpages/OptionsCtrl.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::entryOf;
using insertpagestest::waitUpTo;
using pelk2::testsupport::kBlankCdR;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using vorx::Ref;
using M = IDiscSpanningManager;

constexpr std::int32_t kSpanningType = 32;
constexpr std::int32_t kCDR = 1;

class CPlainPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

class SpanningInsertPageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    SpanningInsertPageGui() {
        datadisctest::prepareGui();
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallTaskManagers(*app);
        InstallDataDiscManagers(*app);
        // The write-option filter provider comes with the engine writer, as at the program's
        // start once the task managers are installed.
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
        // Plain pages stand in for the flow's pages that this test does not look at.
        std::vector<std::string> missing;
        app->GetPageFlows().IsAvailable(kSpanningType, &missing);
        for (const std::string& name : missing) {
            if (!app->GetPageFactories().hasCallback(name)) {
                app->GetPageFactories().registerPage(
                    name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                        return std::make_unique<CPlainPage>();
                    });
            }
        }
        // Each test starts with folder splitting off.
        app->GetSettings().WriteProjectProfileInt(vanto::String(u"DiscSpanning"),
                                                  vanto::String(u"SortingMode"), 0);
    }

    CDataDiscSpanningManager& Manager() {
        auto* const manager =
            dynamic_cast<CDataDiscSpanningManager*>(app->GetDiscSpanningManager().get());
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // The flow of the type started and its compilation filled with sparse files of the
    // fractions of a CD's capacity, in order; then Next onto the insert page.
    CInsertAndOptionsForDiscSpanning& StartWith(const std::vector<double>& fractions) {
        std::vector<std::string> missing;
        EXPECT_TRUE(app->GetPageFlows().IsAvailable(kSpanningType, &missing))
            << (missing.empty() ? std::string() : missing.front());
        EXPECT_TRUE(app->StartProject(kSpanningType, 1, {}, 0, STaskRequest{}));
        yieldToEvents();
        const auto volume =
            vorx::query<vorx::IVolume>(app->GetProjectVolume().get(), vorx::kIdVolume);
        if (!volume) {
            ADD_FAILURE() << "the compilation has a volume";
            std::abort();
        }
        const auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
        const auto populator = Ref<vorx::IPopulateDirectory>::adopt(
            createDirectoryPopulator(app->GetEngineManager().get()));
        const std::int64_t cd = app->GetMaximumDiscCapacity(kCDR, -1);
        for (std::size_t i = 0; i < fractions.size(); ++i) {
            const std::filesystem::path file = files.path / ("part" + std::to_string(i) + ".bin");
            files.file(file.filename().string(), "");
            std::filesystem::resize_file(file,
                                         static_cast<std::uintmax_t>(fractions[i] * double(cd)));
            EXPECT_TRUE(populator->Populate(voltest::text(file.string()).get(), root.get(),
                                            vorx::kPopulateNoRecursion, nullptr, nullptr, false));
        }
        IMainPage* const wanted = app->GetPageFlows().FindPage(kRoleSpanningOptions);
        for (int step = 0; step < 4 && window->GetCurrentPage() != wanted; ++step) {
            window->GoNext();
            yieldToEvents();
        }
        auto* const page =
            dynamic_cast<CInsertAndOptionsForDiscSpanning*>(window->GetCurrentMainPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // The blank CD-R's drive chosen, and the verdict under the request once it is read.
    void InsertBlankCd(CInsertAndOptionsForDiscSpanning& page, const char* verdict) {
        const int entry = entryOf(*page.GetDriveList(), kBlankCdR);
        ASSERT_GE(entry, 0);
        chooseEntry(*page.GetDriveList(), entry);
        EXPECT_TRUE(waitUpTo(8000, [&] {
            return Instruction(page).find(verdict) != std::string::npos;
        })) << Instruction(page);
    }

    static std::string Instruction(CInsertAndOptionsForDiscSpanning& page) {
        return page.GetInstructionLabel()->GetLabel().ToStdString();
    }

    CDiscSpanningSortingToggleCtrl* Toggle(CInsertAndOptionsForDiscSpanning& page) {
        for (const auto& [id, button] : page.GetOptionsStrip()->GetExtraButtons()) {
            if (auto* const toggle = dynamic_cast<CDiscSpanningSortingToggleCtrl*>(button)) {
                return toggle;
            }
        }
        return nullptr;
    }

    // A click on the toggle as the strip passes it on.
    void Click(CInsertAndOptionsForDiscSpanning& page, CDiscSpanningSortingToggleCtrl& toggle) {
        toggle.SetCheck(!toggle.GetCheck());
        page.GetOptionsStrip()->OnButtonCommand(toggle.GetId());
        yieldToEvents();
    }

    datadisctest::TempFolder files;
};

// Sizes of a CD's capacity that take three CDs in walk order and two when folders may split.
const std::vector<double> kFourFiles{0.68, 0.54, 0.2, 0.34};

TEST_F(SpanningInsertPageGui, ShowsTheRequestAndTheVerdictOnABlankCd) {
    CInsertAndOptionsForDiscSpanning& page = StartWith(kFourFiles);
    EXPECT_EQ(Manager().GetState(), M::kPreparing);
    EXPECT_TRUE(page.IsRefreshRunning());
    InsertBlankCd(page, "You will need 3 CDs for the current project.");
    // The request names the media of a part, the verdict follows after an empty line.
    const std::string request = page.GetInstructionText().toStdString();
    EXPECT_EQ(request, page.GetSpanningDescription().toStdString());
    EXPECT_EQ(request.find("Please insert an empty or rewritable CD"), 0u) << request;
    wxString shown = page.GetInstructionLabel()->GetLabel();
    shown.Replace("\r", "");
    const std::string text = shown.ToStdString();
    EXPECT_NE(text.find(".\n\nDisc-spanning:\nYou will need 3 CDs"), std::string::npos) << text;
    EXPECT_NE(page.GetSpanningText().toStdString().find("You will need 3 CDs"), std::string::npos);
    // Every line of it shows above the drive row.
    const wxRect label = page.GetInstructionLabel()->GetRect();
    EXPECT_LE(label.GetBottom(), page.GetDriveList()->GetRect().GetTop());
    EXPECT_GE(label.height, 5 * page.GetInstructionLabel()->GetCharHeight());
    EXPECT_GE(label.GetTop(), 0);
    // The strip carries the folder-splitting toggle, off and open to change.
    CDiscSpanningSortingToggleCtrl* const toggle = Toggle(page);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->GetCheck());
    EXPECT_TRUE(toggle->IsEnabled());
    window->Raise();
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "spanning-insert");
    window->GoBack();
    yieldToEvents();
    EXPECT_FALSE(page.IsRefreshRunning());
}

TEST_F(SpanningInsertPageGui, FolderSplittingReplansBeforeTheFirstPartOnly) {
    CInsertAndOptionsForDiscSpanning& page = StartWith(kFourFiles);
    InsertBlankCd(page, "You will need 3 CDs");
    CDiscSpanningSortingToggleCtrl* toggle = Toggle(page);
    ASSERT_NE(toggle, nullptr);
    Click(page, *toggle);
    EXPECT_EQ(Manager().GetSpanningFlags(), M::kFlagFolderSplitting);
    EXPECT_EQ(Manager().GetState(), M::kPreparing);
    EXPECT_EQ(Manager().GetSplitter().DiscsNeeded(kCDR, -1), 2) << "planned again, first fit";
    EXPECT_TRUE(waitUpTo(4000, [&] {
        return Instruction(page).find("You will need 2 CDs") != std::string::npos;
    })) << Instruction(page);

    // The first part made: the toggle shows the mode and is fixed, and nothing is planned
    // again.
    Manager().OnEvent(M::kEventMakeNext);
    ASSERT_EQ(Manager().GetState(), M::kPartReady);
    ASSERT_NE(Manager().GetSpanningFlags() & M::kFlagPartMade, 0u);
    page.GetOptionsStrip()->Refresh();
    yieldToEvents();
    toggle = Toggle(page);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetCheck());
    EXPECT_FALSE(toggle->IsEnabled());
    Click(page, *toggle);
    EXPECT_EQ(Manager().GetState(), M::kPartReady) << "a re-plan would prepare again";
    EXPECT_TRUE(Manager().GetSplitter().GetFolderSplitting());
    EXPECT_TRUE(page.ApplySplittingChange(M::kFlagPartMade)) << "splitting stays on";
    EXPECT_EQ(Manager().GetState(), M::kPartReady);
}

}  // namespace
