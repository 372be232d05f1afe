// The car wizard as a user meets it, with the feature on and a module of the tests: the task
// starts, its first page shows, Next leads to the insert-medium page with a stick listed, and
// closing the project brings back the start page while the program goes on.
#include <algorithm>
#include <fstream>
#include <thread>

#include "cwz/data/AudioConverter.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/carwizard/CarwizardManager.h"
#include "kelvad/carwizard/CarwizardPages.h"
#include "kelvad/carwizard/InsertMediumPage.h"
#include "kelvad/carwizard/tests/CarwizardTestSupport.h"
#include "kelvad/carwizard/tests/TestModule.h"

namespace carwizardtest {
namespace {

CFeatureSet withCarWizard() {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16,
                       17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 47, 49, 50,
                       52, 53, 54, 56, 60, 66, 68, 69, 73, 75, 76, 78, 80, 82, 84};
}

// The folders an installed car wizard brings with it (inside the build tree).
void makeModuleFolders(CKelvadApp& app) {
    const fs::path resources(app.GetResourceFolder());
    for (const char* folder : {"data/carwizard", "skins/carwizard"}) {
        std::error_code ignored;
        fs::create_directories(resources / folder, ignored);
    }
}

void shoot(insertpagestest::CInsertWindow& window, const char* name) {
    window.window->Refresh();
    yieldToEvents();
    vanto::gui::win32::testing::saveScreenshot(
        vanto::gui::win32::testing::captureWindow(*window.window), name);
}

TEST(CarwizardRoad, StartsShowsTheTargetStepAndClosesToTheStartPage) {
    CTestFolder folder;
    CTestSticks sticks(folder.path);
    sticks.add("stick", "S1/MUSIC");
    CTestModule module;
    insertpagestest::CInsertWindow window(withCarWizard());
    InstallCarwizardPages(*window.app);
    InstallPageCallbacks(window.app->GetPageFactories());
    makeModuleFolders(*window.app);
    // The start page of the program: a page of the test.
    CPanelPage* startPage = nullptr;
    window.app->GetPageFactories().registerPage(
        "CSelectProjectTypeDlg",
        [&startPage](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
            auto page = std::make_unique<CPanelPage>();
            startPage = page.get();
            return page;
        });
    STaskRequest request;
    request.type = 35;
    request.featureKey = u"tw.mainmenu.music.carwizard";
    request.info = 4;
    const bool started = window.app->StartProject(35, 1, {}, 4, request);
    std::vector<std::string> missing;
    window.app->GetPageFlows().IsAvailable(35, &missing);
    std::string names;
    for (const auto& name : missing) {
        names += name + " ";
    }
    ASSERT_TRUE(started) << (window.app->shown.empty() ? std::string("-")
                                                       : window.app->shown.back())
                         << " missing: " << names << " manager "
                         << (window.app->FindWxProjectManager(35) != nullptr);
    const auto manager =
        std::dynamic_pointer_cast<kelvat::CCarwizardManager>(window.app->GetWxProjectManager());
    ASSERT_TRUE(manager);
    yieldToEvents();
    EXPECT_EQ(manager->GetPageTitle(), "Radio selection");

    // The player chosen (as the player page would), then Next.
    const vanto::P<cwz::data::CWizardData> data = manager->GetApplication().getData();
    data->setPlayer(player({medium(cwz::data::kDriveUsb)}));
    window.window->GoNext();
    ASSERT_TRUE(insertpagestest::waitUpTo(
        5000, [&] { return manager->GetPageTitle() == "Select destination"; }));
    CCarwizardInsertMediumPage* const page = manager->GetInsertMediumPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(insertpagestest::waitUpTo(
        10000, [&] { return page->getUsbState() == cwz::data::kUsbEmpty; }));
    EXPECT_EQ(page->getEntryCount(), 1u);
    shoot(window, "carwizard-insert-medium");

    // The files page's work, as the module's page would leave it: one song, converted.
    window.window->GoNext();
    ASSERT_TRUE(insertpagestest::waitUpTo(
        5000, [&] { return manager->GetPageTitle() == "Create disc content"; }));
    const fs::path song = folder.path / "song.mp3";
    std::ofstream(song) << "music";
    const auto root = vanto::newObject<cwz::data::CVolumeDirectory>();
    const auto file =
        vanto::newObject<cwz::data::CVolumeAudioFile>(vanto::String(u"01 Song"), song);
    file->setState(cwz::data::kAudioConverted);
    root->addChild(file);
    data->setVolume(root);
    // Next: the convert page finds everything converted and moves on to the copy, which
    // copies onto the stick.
    window.window->GoNext();
    ASSERT_TRUE(insertpagestest::waitUpTo(20000, [&] {
        return std::find(window.app->shown.begin(), window.app->shown.end(),
                         "Usb device created successfully.") != window.app->shown.end();
    })) << manager->GetPageTitle();
    EXPECT_EQ(manager->GetPageTitle(), "Copy progress");
    shoot(window, "carwizard-copy-usb");
    EXPECT_TRUE(fs::exists(folder.path / "stick" / "01 Song.mp3"));

    // Back to the main menu, as the next-step menus do ("New Project", 1016): the project
    // closes and the start page shows.
    wxCommandEvent command(wxEVT_MENU, 1016);
    window.window->GetEventHandler()->ProcessEvent(command);
    ASSERT_TRUE(insertpagestest::waitUpTo(5000, [&] {
        return startPage != nullptr && window.window->GetCurrentPage() == startPage;
    }));
    EXPECT_TRUE(manager->GetPageTitle().empty());
    EXPECT_EQ(window.app->GetWxProjectManager(), nullptr);
    bool handled = false;
    window.window->CallAfter([&] { handled = true; });
    EXPECT_TRUE(waitFor([&] { return handled; }));
}

// The road to a disc: the blank CD-R as the target, a song still converting on the convert
// page, then the write onto the disc on the copy-to-disc page.
TEST(CarwizardRoad, ToADiscThroughTheConversion) {
    CTestFolder folder;
    CTestSticks sticks(folder.path);
    CTestModule module;
    insertpagestest::CInsertWindow window(withCarWizard());
    InstallCarwizardPages(*window.app);
    InstallPageCallbacks(window.app->GetPageFactories());
    makeModuleFolders(*window.app);
    window.app->GetPageFactories().registerPage(
        "CSelectProjectTypeDlg", [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
            return std::make_unique<CPanelPage>();
        });
    STaskRequest request;
    request.type = 35;
    request.featureKey = u"tw.mainmenu.music.carwizard";
    request.info = 4;
    ASSERT_TRUE(window.app->StartProject(35, 1, {}, 4, request));
    const auto manager =
        std::dynamic_pointer_cast<kelvat::CCarwizardManager>(window.app->GetWxProjectManager());
    ASSERT_TRUE(manager);
    yieldToEvents();
    const vanto::P<cwz::data::CWizardData> data = manager->GetApplication().getData();
    data->setPlayer(player({medium(cwz::data::kDriveCd)}));
    window.window->GoNext();
    ASSERT_TRUE(insertpagestest::waitUpTo(
        5000, [&] { return manager->GetPageTitle() == "Select destination"; }));
    CCarwizardInsertMediumPage* const page = manager->GetInsertMediumPage();
    int index = -1;
    for (std::size_t i = 0; i < page->getEntryCount(); ++i) {
        if (page->getEntry(i).text.find(pelk2::testsupport::CFakeDriveSet::product(
                pelk2::testsupport::kBlankCdR)) != wxString::npos) {
            index = static_cast<int>(i);
        }
    }
    ASSERT_GE(index, 0);
    page->selectEntry(index);
    ASSERT_TRUE(insertpagestest::waitUpTo(30000, [&] {
        return page->getInsertDiscBridge().GetState() == kStateAccepted &&
               page->getSelectedKind() == cwz::data::kDriveCd;
    })) << page->getStatusText();

    window.window->GoNext();
    ASSERT_TRUE(insertpagestest::waitUpTo(
        5000, [&] { return manager->GetPageTitle() == "Create disc content"; }));
    const fs::path song = folder.path / "song.mp3";
    std::ofstream(song) << "music";
    const auto root = vanto::newObject<cwz::data::CVolumeDirectory>();
    const auto file =
        vanto::newObject<cwz::data::CVolumeAudioFile>(vanto::String(u"01 Song"), song);
    root->addChild(file);
    data->setVolume(root);
    const vanto::P<cwz::data::CAudioConverter> converter = cwz::data::getAudioConverter();
    converter->enqueue(file);
    window.window->GoNext();
    ASSERT_TRUE(
        insertpagestest::waitUpTo(5000, [&] { return manager->GetPageTitle() == "Progress"; }));
    std::thread([&] {
        converter->notify(file->getName(), cwz::data::kAudioConverting, file.get());
    }).join();
    insertpagestest::waitUpTo(1000, [] { return false; });
    shoot(window, "carwizard-convert");

    std::thread([&] {
        converter->notify(file->getName(), cwz::data::kAudioConverted, file.get());
    }).join();
    ASSERT_TRUE(insertpagestest::waitUpTo(10000, [&] {
        return manager->GetPageTitle() == "Burn progress";
    })) << manager->GetPageTitle();
    insertpagestest::waitUpTo(30000, [&] {
        return std::find_if(window.app->shown.begin(), window.app->shown.end(),
                            [](const std::string& text) {
                                return text.find("recorded successfully") != std::string::npos;
                            }) != window.app->shown.end();
    });
    shoot(window, "carwizard-copy-disc");
    // The result, and nothing else, was said.
    std::string all;
    for (const std::string& text : window.app->shown) {
        all += "[" + text + "]";
    }
    EXPECT_EQ(all, "[Medium recorded successfully!]");
}

}  // namespace
}  // namespace carwizardtest
