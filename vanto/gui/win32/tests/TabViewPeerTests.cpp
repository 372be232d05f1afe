#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/TabView.h"
#include "vanto/gui/win32/CoreTabView.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/ModalDialogDriver.h"
#include "vanto/gui/win32/tests/TestChoiceControls.h"
#include "vanto/gui/win32/tests/TestPaintedControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

P<ILayoutParams> grow(double x, double y) {
    return newObject<CGrowLayoutParams>(x, y, 0.0, 0.0);
}

// The portable tab view, writing down the choices its peer reports.
class CReportingTabView : public CTabView {
public:
    CReportingTabView() : CTabView(nullptr, true, 0, nullptr) {}
    void onPageSelected(ITabViewPage* page, std::int32_t index) override {
        reportedChoices.push_back(index);
        CTabView::onPageSelected(page, index);
    }
    std::vector<std::int32_t> reportedChoices;
};

// The settings of a disc project on three tabs: the write options, the audio options and the
// file system, each page a white panel of labels and check boxes.
class CTabScene {
public:
    CTabScene() {
        frame = newObject<CFrameWindow>(0, "Project settings", nullptr, nullptr, true, 0,
                                        testWindowSystem().get());
        frame->setLayout(newObject<CGrowLayout>(0));
        tabs = newObject<CReportingTabView>();
        frame->addChild(tabs.get(), nullptr);
        tabs->setLayoutParams(grow(1, 1));
        verify = page("Writing", {"Verify the written data", "Eject the disc when done"});
        normalize = page("Audio & Video", {"Normalize the track volumes", "Add two-second gaps"});
        joliet = page("File system", {"Long file names (Joliet)", "Keep file dates"});
        tabs->setCurrentPageIndex(0);
    }
    ~CTabScene() {
        frame->setVisible(false);
        frame->unrealize();
        yieldToEvents();
    }

    bool show() {
        const SLayoutSize request{460, 260, true, true};
        frame->fitToContent(kPreferredSize, &request);
        frame->setPosition(CPoint{40, 40});
        frame->setVisible(true);
        return waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); });
    }

    wxNotebook& notebook() { return *wxDynamicCast(nativeOf(*tabs), wxNotebook); }
    CCoreTabView& peer() { return *dynamic_cast<CCoreTabView*>(tabs->getCoreWindow().get()); }

    // The centre of a tab on the screen.
    wxPoint tabCentre(size_t index) {
        auto* const book = GTK_NOTEBOOK(notebook().GetHandle());
        GtkWidget* const pageWidget =
            static_cast<GtkWidget*>(notebook().GetPage(index)->GetHandle());
        return screenCentreOf(gtk_notebook_get_tab_label(book, pageWidget));
    }

    // The screen rectangles of the page container and of the page GTK shows.
    wxRect containerOnScreen() { return nativeOf(*tabs->getContentWindow())->GetScreenRect(); }
    wxRect shownPageOnScreen() {
        return notebook().GetPage(static_cast<size_t>(notebook().GetSelection()))->GetScreenRect();
    }

    P<CFrameWindow> frame;
    P<CReportingTabView> tabs;
    P<CTestCheckBox> verify, normalize, joliet;

private:
    P<CTestCheckBox> page(const char* title, std::vector<const char*> options) {
        const P<ITabViewPage> tab = tabs->createPage(title);
        const P<CCanvasWindow> panel(dynamic_cast<CCanvasWindow*>(tab->getWindow().get()));
        panel->setPainter(newFillPainter(CColor::fromRGB(0xFF, 0xFF, 0xFF)).get());
        panel->setDoubleBuffered(true);
        // A margin on either side of a column of check boxes below an empty line.
        panel->setLayout(newObject<CGrowLayout>(1));
        const auto label = [this, &panel](const char* text, ILayoutGroup* group, double x,
                                          double y) {
            const auto field = newObject<CTestTextField>(text);
            panel->addChild(field.get(), group);
            field->setLayoutParams(grow(x, y));
            m_kept.push_back(field);
        };
        label("   ", nullptr, 0, 0);
        const P<ILayoutGroup> column =
            newLayoutGroup(panel.get(), newObject<CGrowLayout>(0), grow(1, 1));
        panel->insertItem(column, nullptr);
        m_kept.push_back(column);
        label("   ", nullptr, 0, 0);
        label("", column.get(), 1, 0);
        std::vector<P<CTestCheckBox>> boxes;
        for (const char* option : options) {
            const auto box = newObject<CTestCheckBox>(option, false);
            panel->addChild(box.get(), column.get());
            box->setLayoutParams(grow(1, 0));
            boxes.push_back(box);
            m_kept.push_back(box);
        }
        label("", column.get(), 1, 1);
        tabs->addPage(tab.get());
        return boxes.front();
    }
    std::vector<P<IBase>> m_kept;
};

// Clicks the control's mark once GTK shows it where its page put it.
void clickWhenShown(wxUIActionSimulator& sim, IWindow& control) {
    ASSERT_TRUE(waitFor([&control] { return nativeOf(control)->IsShownOnScreen(); }));
    for (int i = 0; i < 5; ++i) {
        wxMilliSleep(30);
        yieldToEvents();
    }
    clickAt(sim, markOf(control));
}

TEST(TabViewPeerTest, TabClicksReachTheOwnerAndThePageContainerFillsThePageArea) {
    const CInputLock input;
    CTabScene scene;
    ASSERT_TRUE(scene.show());
    // The pages the view had before its peer was made show as tabs in order.
    wxNotebook& book = scene.notebook();
    ASSERT_EQ(book.GetPageCount(), 3u);
    EXPECT_EQ(scene.peer().getPageCount(), 3);
    EXPECT_EQ(book.GetPageText(0), "Writing");
    EXPECT_EQ(book.GetPageText(1), "Audio & Video");
    EXPECT_EQ(book.GetSelection(), 0);

    // Once GTK laid the notebook out, the container covers exactly the page it shows.
    ASSERT_TRUE(waitFor([&scene] {
        return scene.containerOnScreen() == scene.shownPageOnScreen();
    })) << "container "
        << scene.containerOnScreen().x << "," << scene.containerOnScreen().y << " "
        << scene.containerOnScreen().width << "x" << scene.containerOnScreen().height << ", page "
        << scene.shownPageOnScreen().x << "," << scene.shownPageOnScreen().y << " "
        << scene.shownPageOnScreen().width << "x" << scene.shownPageOnScreen().height << " display "
        << scene.peer().getDisplayRect().width << "x" << scene.peer().getDisplayRect().height
        << " tabs " << scene.tabs->getSize().width << "x" << scene.tabs->getSize().height
        << " container " << scene.tabs->getContentWindow()->getRect().width;
    EXPECT_EQ(scene.tabs->getContentWindow()->getRect(), scene.peer().getDisplayRect());

    // A click on a page's control reaches it.
    wxUIActionSimulator sim;
    clickWhenShown(sim, *scene.verify);
    ASSERT_TRUE(waitFor([&scene] { return scene.verify->isChecked(); }));

    // A tab click tells the owner, which shows that page; the container moves with it.
    clickAt(sim, scene.tabCentre(2));
    ASSERT_TRUE(waitFor([&scene] { return !scene.tabs->reportedChoices.empty(); }));
    yieldToEvents();
    EXPECT_EQ(scene.tabs->reportedChoices, std::vector<std::int32_t>{2});
    EXPECT_EQ(scene.tabs->getCurrentPageIndex(), 2);
    ASSERT_TRUE(
        waitFor([&scene] { return scene.containerOnScreen() == scene.shownPageOnScreen(); }));
    EXPECT_EQ(scene.tabs->getContentWindow()->getRect(), scene.peer().getDisplayRect());
    clickWhenShown(sim, *scene.joliet);
    ASSERT_TRUE(waitFor([&scene] { return scene.joliet->isChecked(); }));
    EXPECT_EQ(scene.joliet->setCheckedCalls, 1);

    // The program's choice and a renamed page show without a report.
    scene.tabs->setCurrentPageIndex(1);
    scene.tabs->getPage(1)->setTitle("Audio & Video (CD-Text)");
    yieldToEvents();
    EXPECT_EQ(book.GetSelection(), 1);
    EXPECT_EQ(book.GetPageText(1), "Audio & Video (CD-Text)");
    EXPECT_EQ(book.GetPageText(0), "Writing");
    EXPECT_EQ(book.GetPageText(2), "File system");
    EXPECT_EQ(scene.tabs->reportedChoices, std::vector<std::int32_t>{2});
    ASSERT_TRUE(
        waitFor([&scene] { return scene.containerOnScreen() == scene.shownPageOnScreen(); }));
    clickWhenShown(sim, *scene.normalize);
    ASSERT_TRUE(waitFor([&scene] { return scene.normalize->isChecked(); }));
    const wxRect frameRect = nativeOf(*scene.frame)->GetScreenRect();
    sim.MouseMove(frameRect.GetRight() + 40, frameRect.GetBottom() + 40);
    yieldToEvents();
    saveScreenshot(captureWindow(*nativeOf(*scene.frame)), "peer-tab-view");

    // A larger view gives the container the larger page area.
    const int before = scene.containerOnScreen().width;
    scene.frame->setSize(CSize{scene.frame->getSize().width + 100, scene.frame->getSize().height});
    scene.frame->relayout();
    ASSERT_TRUE(waitFor([&scene, before] {
        return scene.containerOnScreen().width > before &&
               scene.containerOnScreen() == scene.shownPageOnScreen();
    }));
    EXPECT_EQ(scene.tabs->getContentWindow()->getRect(), scene.peer().getDisplayRect());
}

TEST(TabViewPeerTest, RemovingPagesDeletesTheirTabsAndKeepsTheContainer) {
    CTabScene scene;
    ASSERT_TRUE(scene.show());
    wxNotebook& book = scene.notebook();
    // The page that holds the container goes: the container moves to the one shown next.
    scene.tabs->removePageAt(0);
    yieldToEvents();
    ASSERT_EQ(book.GetPageCount(), 2u);
    EXPECT_EQ(scene.peer().getPageCount(), 2);
    EXPECT_EQ(book.GetPageText(0), "Audio & Video");
    wxWindow* const container = nativeOf(*scene.tabs->getContentWindow());
    EXPECT_EQ(container->GetParent(), book.GetPage(static_cast<size_t>(book.GetSelection())));

    scene.tabs->removeAllPages();
    yieldToEvents();
    EXPECT_EQ(book.GetPageCount(), 0u);
    EXPECT_EQ(scene.peer().getPageCount(), 0);
    // Kept out of sight beside the notebook until a page can hold it again.
    EXPECT_FALSE(container->IsShownOnScreen());
    scene.tabs->addPage(scene.tabs->createPage("Writing").get());
    scene.tabs->setCurrentPageIndex(0);
    yieldToEvents();
    EXPECT_EQ(container->GetParent(), book.GetPage(0));
}

}  // namespace
}  // namespace vanto::gui::win32
