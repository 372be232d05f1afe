/*
 * Drives the image browser through the main window with an image built on the spot. The fixture
 * writes a small folder tree, has genisoimage turn it into an ISO file, starts a project of the
 * browse type and tells the pages apart by index: 1 is the selection page, 2 the panel. The test
 * hands the image path to the selection page, then walks forward and back with the wizard buttons.
 * Page changes and the filling of the list are awaited against a time limit, not assumed to be
 * done when a click returns.
 */
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/components/wx/FilesFoldersListCtrl.h"
#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "isobrowser/MainPanel.h"
#include "kelvad/modulehost/BrowseImageManager.h"
#include "kelvad/modulehost/tests/HostTestSupport.h"
#include "kelvad/modulehost/tests/StandInPages.h"
#include "kelvad/status/SelectImagePage.h"

// The disc-image browser in the main window: the image named on the selection page opens in
// the browser's panel by Next, Back returns to the selection page with the tree emptied, and the
// path is remembered.

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::int32_t kBrowseImageType = 30;

class BrowseImageHostGui : public ::testing::Test, public modulehosttest::CHostWindow {
protected:
    BrowseImageHostGui() : CHostWindow(CFeatureSet::ThisBuild(), "browse-image-host-") {}

    // A refused start is only recorded as a failure and the method runs on. The cast gives null
    // when the current project manager is of another kind, so the caller must assert on the
    // result.
    kelvat::CBrowseImageManager* Start() {
        modulehosttest::registerStandInPages(*app, kBrowseImageType);
        STaskRequest request{kBrowseImageType, 1, u"tw.mainmenu.copy.browseimage", 0};
        EXPECT_TRUE(app->StartProject(kBrowseImageType, 1, {}, 0, request)) << allMessages();
        yieldToEvents();
        return dynamic_cast<kelvat::CBrowseImageManager*>(app->GetWxProjectManager().get());
    }
    bool WaitForIndex(int index) {
        return insertpagestest::waitUpTo(8000,
                                         [&] { return window->GetCurrentPageIndex() == index; });
    }
    // An image of a small folder tree; empty when genisoimage is missing.
    std::string MakeImage() {
        write("source/photos/beach.txt", "sand");
        write("source/notes.txt", "notes");
        const std::string image = (m_folder / "holiday.iso").string();
        // The quotes keep a path with spaces in one argument. A shell that cannot find the program
        // also ends with a non-zero code, which is how a missing tool leads to the empty answer.
        if (std::system(("genisoimage -quiet -J -V HOLIDAY -o '" + image + "' '" +
                         (m_folder / "source").string() + "' >/dev/null 2>&1")
                            .c_str()) != 0) {
            return {};
        }
        return image;
    }
};

TEST_F(BrowseImageHostGui, NextOpensTheNamedImageInThePanelAndBackEmptiesIt) {
    const std::string image = MakeImage();
    if (image.empty()) {
        GTEST_SKIP() << "genisoimage is missing";
    }
    kelvat::CBrowseImageManager* const host = Start();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(WaitForIndex(1)) << window->GetCurrentPageIndex();
    EXPECT_EQ(host->GetPageTitle(), "Browse disc images and extract files or folders?");
    EXPECT_FALSE(host->IsDiscCategoryAccepted(0));
    ASSERT_EQ(host->GetOpenFileTypes().size(), 3u);
    host->GetSelectImagePage()->SetImagePath(
        vanto::String::fromUTF8(image.c_str()).toStdU16String());
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "isobrowser-select");

    ClickNext();
    ASSERT_TRUE(WaitForIndex(2)) << allMessages();
    isobrowser::CMainPanel* const panel = host->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasImage());
    // The root of the image holds the folder photos and the file notes.txt, hence 2 rows;
    // beach.txt lies one level down. The fetch must have ended as well, or the count could still
    // change.
    ASSERT_TRUE(insertpagestest::waitUpTo(8000, [&] {
        return panel->getList()->GetItemCount() == 2 && !panel->getList()->isFetching();
    }));
    EXPECT_FALSE(host->IsButtonEnabled(wizard::kNext)) << "the panel is the last page";
    EXPECT_TRUE(host->IsButtonEnabled(wizard::kBack));
    panel->setPreviewVisible(true);
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "isobrowser-panel");

    ClickBack();
    ASSERT_TRUE(WaitForIndex(1));
    // The pointer was taken on page 2, so this relies on the panel outliving the step back.
    EXPECT_FALSE(panel->hasImage()) << "the selection page empties the tree";
    EXPECT_EQ(vanto::String::copyOf(host->GetSelectImagePage()->GetImagePath().c_str())
                  .toUTF8()
                  .toStdString(),
              image)
        << "the path is remembered";
}

}  // namespace
