// The backup project page in the program's main window over the application with its default
// skin, on a project host of the test's own over a home folder of known folders: a folder
// ticked and a subfolder unticked in the tree and the list, with the rules and the state icons
// both views show; Next refused without an including rule; the run reset on activation and on
// leaving forward; new and loaded projects; the rules tab; the splitter's bounds; and the page
// the program registers over the application's backup manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/exclusions/SimpleExclusionRulesDlg.h"
#include "kelvad/backup/pages/BackupPages.h"
#include "kelvad/backup/pages/BackupProjectPage.h"
#include "kelvad/backup/pages/RulesTabPage.h"
#include "kelvad/backup/pages/tests/BackupPagesTestSupport.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/minihtml/HTMLControl.h"
#include "kelvad/shellviews/tests/ShellTestSupport.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/tabs/TabButton.h"
#include "kelvad/tabs/TabFrame.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/DpiScale.h"

namespace {

using namespace backuppagestest;
using insertpagestest::click;
using shellviews::testing::CScopedVariable;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// The user's home for the shell views: Documents (the folder the tree opens) with the tree to
// mark, and Music beside it.
class CHomeScene {
public:
    CHomeScene()
        : tree(CFolderTree::uniqueFolder(::testing::TempDir(), "backup-home") / "ann" /
               "Documents"),
          m_home("HOME", home().string()) {
        fs::create_directories(home() / "Music");
        const char* const config = std::getenv("XDG_CONFIG_HOME");
        m_userDirs = fs::path(config != nullptr ? config : "") / "user-dirs.dirs";
        fs::create_directories(m_userDirs.parent_path());
        std::ofstream(m_userDirs) << "XDG_DOCUMENTS_DIR=\"" << tree.root.string()
                                  << "\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n";
        const std::string homeText = home().string();
        const std::string documents = tree.root.string();
        const std::string music = (home() / "Music").string();
        vanto::win32::setShellUserFolderSource([homeText, documents, music] {
            return std::vector<std::string>{homeText, documents, music};
        });
        vanto::win32::setShellVolumeSource([] {
            return std::vector<vanto::win32::ShellVolumeFacts>{{"/", "ext4"}};
        });
    }
    ~CHomeScene() {
        vanto::win32::setShellUserFolderSource(nullptr);
        vanto::win32::setShellVolumeSource(nullptr);
        std::error_code ignored;
        fs::remove(m_userDirs, ignored);
        fs::remove_all(home().parent_path(), ignored);
    }
    CHomeScene(const CHomeScene&) = delete;
    CHomeScene& operator=(const CHomeScene&) = delete;

    fs::path home() const { return tree.root.parent_path(); }

    // Documents: Photos/{Holiday, Family, beach.jpg} and notes.txt.
    CFolderTree tree;

private:
    CScopedVariable m_home;
    fs::path m_userDirs;
};

class BackupProjectPageGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    BackupProjectPageGui() { shellviews::testing::registerImageLoaders(); }

    // The page made as the flow makes it, after a plain page, shown as its flow's callback
    // shows it: a new project first.
    CBackupProjectPage& ShowPage(bool rulesTab = false) {
        app->WriteProfileInt(vanto::String(u"Debug"), vanto::String(u"RulesTab"), rulesTab ? 1 : 0);
        auto page = std::make_unique<CBackupProjectPage>(*app, host);
        CBackupProjectPage& shown = Host(std::move(page), false);
        // The page after it, where Next goes.
        pages.push_back(std::make_unique<simplepagestest::CPlainPage>());
        window->AddPage(pages.back().get());
        window->GoNext();
        yieldToEvents();
        shown.OnNewProject();
        yieldToEvents();
        return shown;
    }

    wxTreeCtrl& Tree(CBackupProjectPage& page) {
        return *page.GetTreeListPage().GetTree().GetWindow();
    }
    wxListCtrl& List(CBackupProjectPage& page) {
        return *page.GetTreeListPage().GetList().GetWindow();
    }

    wxTreeItemId ChildNamed(wxTreeCtrl& tree, const wxTreeItemId& parent, const std::string& name) {
        if (!parent.IsOk()) {
            return {};
        }
        tree.Expand(parent);
        std::string seen;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
             child = tree.GetNextChild(parent, cookie)) {
            if (tree.GetItemText(child).utf8_string() == name) {
                return child;
            }
            seen += " '" + tree.GetItemText(child).utf8_string() + "'";
        }
        ADD_FAILURE() << "no tree item " << name << " among" << seen;
        return {};
    }
    // The tree item of the documents folder (the tree's selection at start).
    wxTreeItemId DocumentsItem(CBackupProjectPage& page) {
        wxTreeCtrl& tree = Tree(page);
        return ChildNamed(tree, tree.GetRootItem(), "Documents");
    }

    // A left button press on the item's state icon, as the user clicks it.
    void ClickTreeState(wxTreeCtrl& tree, const wxTreeItemId& item) {
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(item, rect, false));
        for (int x = 0; x < tree.GetClientSize().x; ++x) {
            const wxPoint point(x, rect.y + rect.height / 2);
            int flags = 0;
            if (tree.HitTest(point, flags) == item && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
                Press(tree, point);
                return;
            }
        }
        FAIL() << "no state icon";
    }
    long RowOf(wxListCtrl& list, const std::string& name) {
        for (long row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0).utf8_string() == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    wxWindow& Inner(wxListCtrl& list) {
        for (wxWindow* const child : list.GetChildren()) {
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
                return *child;
            }
        }
        return list;
    }
    // A press on the left half of the row's picture: its state icon.
    void ClickListState(wxListCtrl& list, long row) {
        wxRect icon;
        wxRect whole;
        ASSERT_TRUE(list.GetSubItemRect(row, 0, icon, wxLIST_RECT_ICON));
        list.GetItemRect(row, whole);
        const int x = icon.x + wxutil::dpiScale(16) / 2;
        wxWindow& inner = Inner(list);
        for (int y = 0; y < inner.GetClientSize().y; ++y) {
            int flags = 0;
            if (list.HitTest(wxPoint(x, y), flags) == row) {
                Press(inner, wxPoint(x, y + 1));
                return;
            }
        }
        FAIL() << "row " << row << " not hit";
    }
    void Press(wxWindow& window, const wxPoint& point) {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetPosition(point);
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }
    // The state the tree shows for an item and the list for a row.
    int TreeState(CBackupProjectPage& page, const wxTreeItemId& item) {
        return Tree(page).GetItemState(item);
    }
    int ListState(CBackupProjectPage& page, long row) {
        // The list's pictures put the state icon at state + 1.
        return page.GetTreeListPage().GetList().RowStateImage(row) - 1;
    }

    CHomeScene scene;
    std::shared_ptr<CTestProjectHost> host = std::make_shared<CTestProjectHost>();
};

TEST_F(BackupProjectPageGui, TickAFolderUntickASubfolder) {
    CBackupProjectPage& page = ShowPage();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_EQ(page.GetPageTitle().utf8_string(), "Select Files and Folders for Backup");
    // One tab: it fills the page, no tab buttons or frame.
    EXPECT_EQ(page.GetTabCount(), 1u);
    EXPECT_FALSE(page.GetTabFrame().IsShown());
    EXPECT_FALSE(page.GetFilesButton().IsShown());
    EXPECT_FALSE(page.GetTasksButton().IsShown());
    EXPECT_EQ(page.GetTreeListPage().GetSize(), page.GetClientSize());

    wxTreeCtrl& tree = Tree(page);
    const wxTreeItemId documents = DocumentsItem(page);
    EXPECT_EQ(tree.GetSelection(), documents);
    const wxTreeItemId photos = ChildNamed(tree, documents, "Photos");
    ASSERT_TRUE(photos.IsOk());
    EXPECT_EQ(TreeState(page, photos), kItemStateExcluded);

    // Tick Photos in the tree: a recursive including rule for the folder.
    ClickTreeState(tree, photos);
    const std::string p = scene.tree.photos().string();
    EXPECT_EQ(host->Rules(), (std::vector<std::string>{"+" + p + "/ r", "built-in"}));
    EXPECT_EQ(TreeState(page, photos), kItemStateSimpleIncluded);
    EXPECT_EQ(TreeState(page, documents), kItemStateContainsSimpleIncluded);
    EXPECT_TRUE(page.HasSelection());
    EXPECT_TRUE(app->IsProjectModified());

    // Photos shown in the list: untick Holiday there.
    tree.SelectItem(photos);
    yieldToEvents();
    wxListCtrl& list = List(page);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(ListState(page, RowOf(list, "Holiday")), kItemStateSimpleIncluded);
    ClickListState(list, RowOf(list, "Holiday"));
    EXPECT_EQ(host->Rules(),
              (std::vector<std::string>{"+" + p + "/ r", "-" + p + "/Holiday/ r", "built-in"}));
    EXPECT_EQ(ListState(page, RowOf(list, "Holiday")), kItemStateExcluded);
    EXPECT_EQ(ListState(page, RowOf(list, "Family")), kItemStateSimpleIncluded);
    EXPECT_EQ(ListState(page, RowOf(list, "beach.jpg")), kItemStateSimpleIncluded);
    EXPECT_EQ(TreeState(page, photos), kItemStateContainsSimpleExcluded);
    const wxTreeItemId holiday = ChildNamed(tree, photos, "Holiday");
    EXPECT_EQ(TreeState(page, holiday), kItemStateExcluded);
    EXPECT_EQ(TreeState(page, ChildNamed(tree, photos, "Family")), kItemStateSimpleIncluded);
    // Both views show the skin's picture of a state: the tree's state image n, the list's n + 1.
    for (const int state :
         {kItemStateExcluded, kItemStateSimpleIncluded, kItemStateContainsSimpleExcluded}) {
        const wxImage inTree = page.GetTreeListPage()
                                   .GetTreeStates()
                                   .GetImageList()
                                   ->GetBitmap(state)
                                   .ConvertToImage();
        const wxImage inList = page.GetTreeListPage()
                                   .GetListStates()
                                   .GetImageList()
                                   ->GetBitmap(state + 1)
                                   .ConvertToImage();
        ASSERT_TRUE(inTree.IsOk() && inList.IsOk()) << state;
        EXPECT_EQ(
            std::vector<unsigned char>(
                inTree.GetData(), inTree.GetData() + 3 * inTree.GetWidth() * inTree.GetHeight()),
            std::vector<unsigned char>(
                inList.GetData(), inList.GetData() + 3 * inList.GetWidth() * inList.GetHeight()))
            << state;
        ASSERT_TRUE(inTree.HasAlpha()) << state;
        EXPECT_TRUE(std::any_of(inTree.GetAlpha(),
                                inTree.GetAlpha() + inTree.GetWidth() * inTree.GetHeight(),
                                [](unsigned char alpha) { return alpha > 0; }))
            << "state " << state << " has no picture";
    }
    EXPECT_TRUE(page.CanGoNext());
    EXPECT_TRUE(app->shown.empty());

    tree.SelectItem(photos);
    tree.EnsureVisible(holiday);
    list.SetItemState(RowOf(list, "Holiday"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "backup-project");
}

// A folder the user ticks below the temporary folder is backed up whole: the built-in exclusion
// of temporary files yields to it, and the tree shows the tick.
TEST_F(BackupProjectPageGui, AFolderTickedBelowTheTemporaryFolderShowsTheTick) {
    host->temporaryFolder = scene.home().parent_path().string();
    host->NewProject();
    CBackupProjectPage& page = ShowPage();
    wxTreeCtrl& tree = Tree(page);
    const wxTreeItemId documents = DocumentsItem(page);
    const wxTreeItemId photos = ChildNamed(tree, documents, "Photos");
    ASSERT_TRUE(photos.IsOk());
    ClickTreeState(tree, photos);
    EXPECT_EQ(host->Rules(), (std::vector<std::string>{"+" + scene.tree.photos().string() + "/ r",
                                                       "built-in", "built-in"}));
    EXPECT_EQ(TreeState(page, photos), kItemStateSimpleIncluded);
    EXPECT_EQ(TreeState(page, ChildNamed(tree, photos, "Holiday")), kItemStateSimpleIncluded);
    tree.SelectItem(photos);
    yieldToEvents();
    wxListCtrl& list = List(page);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(ListState(page, RowOf(list, "beach.jpg")), kItemStateSimpleIncluded);
}
}  // namespace

namespace {

TEST_F(BackupProjectPageGui, NextIsRefusedWithoutAnIncludingRule) {
    CBackupProjectPage& page = ShowPage();
    EXPECT_FALSE(page.HasSelection());
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], "Please select at least one file or folder.");
    EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);

    // An exclusion alone selects nothing either.
    wxTreeCtrl& tree = Tree(page);
    const wxTreeItemId photos = ChildNamed(tree, DocumentsItem(page), "Photos");
    ASSERT_TRUE(photos.IsOk());
    ClickTreeState(tree, photos);
    ClickTreeState(tree, photos);
    EXPECT_EQ(host->Rules(),
              (std::vector<std::string>{"-" + scene.tree.photos().string() + "/ r", "built-in"}));
    EXPECT_FALSE(page.CanGoNext());
    EXPECT_EQ(app->shown.size(), 2u);

    // Going back is always allowed.
    window->GoBack();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex - 1);
}

TEST_F(BackupProjectPageGui, TheRunStartsAfreshOnShowingAndOnLeavingForward) {
    // A run that ended: showing the page resets it.
    host->state = 5;
    CBackupProjectPage& page = ShowPage();
    EXPECT_EQ(host->events, std::vector<int>{kEventResetRun});
    EXPECT_EQ(host->state, kBackupRunReset);

    // Leaving forward with the run reset already sends nothing more.
    ClickTreeState(Tree(page), ChildNamed(Tree(page), DocumentsItem(page), "Photos"));
    ASSERT_TRUE(page.HasSelection());
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex + 1);
    EXPECT_EQ(host->events, std::vector<int>{kEventResetRun});

    // Back from the options page (the estimate began there): showing resets the run again, and
    // so does leaving forward when the state moved on meanwhile.
    host->state = 7;
    window->GoBack();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_EQ(host->events, (std::vector<int>{1, 1}));
    host->state = 0;
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(host->events, (std::vector<int>{1, 1, 1}));

    // A page shown with no run sends nothing; leaving back sends nothing.
    window->GoBack();
    yieldToEvents();
    host->state = 0;
    host->events.clear();
    window->GoBack();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex - 1);
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_TRUE(host->events.empty());
}

TEST_F(BackupProjectPageGui, NewAndLoadedProjectsReloadTheViews) {
    CBackupProjectPage& page = ShowPage();
    wxTreeCtrl& tree = Tree(page);
    // A loaded project: its rules show at once, and Next may go on.
    host->NewProject();
    const vanto::P<bckprj::IIncExcListRule> rule = host->list->createRule();
    rule->getFilter()->setBaseUri(
        bckprj::uriFromPath(scene.tree.photos().string() + "/Family/").get());
    rule->getFilter()->setIncluding(true);
    host->list->insertRule(*rule, 0);
    // A folder made meanwhile shows after the reload.
    fs::create_directories(scene.tree.root / "Letters");
    page.OnProjectLoaded();
    yieldToEvents();
    EXPECT_TRUE(page.HasSelection());
    EXPECT_TRUE(page.CanGoNext());
    const wxTreeItemId documents = DocumentsItem(page);
    EXPECT_TRUE(ChildNamed(tree, documents, "Letters").IsOk());
    const wxTreeItemId photos = ChildNamed(tree, documents, "Photos");
    EXPECT_EQ(TreeState(page, photos), kItemStateContainsSimpleIncluded);
    // The list shows the tree's selected folder.
    EXPECT_EQ(tree.GetSelection(), documents);
    wxListCtrl& list = List(page);
    EXPECT_EQ(ListState(page, RowOf(list, "Photos")), kItemStateContainsSimpleIncluded);
    EXPECT_EQ(ListState(page, RowOf(list, "notes.txt")), kItemStateExcluded);

    // A new project: nothing selected, every state back to not included.
    host->NewProject();
    page.OnNewProject();
    yieldToEvents();
    EXPECT_FALSE(page.HasSelection());
    EXPECT_EQ(TreeState(page, photos), kItemStateExcluded);
    EXPECT_EQ(ListState(page, RowOf(list, "Photos")), kItemStateExcluded);
    EXPECT_FALSE(page.CanGoNext());

    // A double click on a folder in the list opens it in the tree, and the list follows.
    const long photosRow = RowOf(list, "Photos");
    wxRect row;
    list.GetItemRect(photosRow, row);
    for (int y = 0; y < Inner(list).GetClientSize().y; ++y) {
        int flags = 0;
        if (list.HitTest(wxPoint(row.x + 60, y), flags) == photosRow) {
            wxMouseEvent event(wxEVT_LEFT_DCLICK);
            event.SetPosition(wxPoint(row.x + 60, y + 1));
            event.SetEventObject(&Inner(list));
            Inner(list).GetEventHandler()->ProcessEvent(event);
            break;
        }
    }
    yieldToEvents();
    EXPECT_EQ(tree.GetSelection(), photos);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_GE(RowOf(list, "Holiday"), 0);

    // Rules changed behind the page show in the tree after F5.
    const vanto::P<bckprj::IIncExcListRule> holiday = host->list->createRule();
    holiday->getFilter()->setBaseUri(
        bckprj::uriFromPath(scene.tree.photos().string() + "/Holiday/").get());
    holiday->getFilter()->setIncluding(true);
    host->list->insertRule(*holiday, 0);
    EXPECT_EQ(TreeState(page, photos), kItemStateExcluded);
    wxKeyEvent key(wxEVT_KEY_UP);
    key.m_keyCode = WXK_F5;
    key.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(TreeState(page, photos), kItemStateContainsSimpleIncluded);

    // The root selected: the list is empty.
    tree.SelectItem(tree.GetRootItem());
    yieldToEvents();
    EXPECT_EQ(list.GetItemCount(), 0);

    // The page reset forgets the views and the rules; the next initialisation makes them anew.
    page.ResetPage();
    EXPECT_FALSE(page.GetTreeListPage().HasViews());
    EXPECT_EQ(
        page.GetTreeListPage().GetSelection().GetItemState(CFolderTree::wide(scene.tree.photos())),
        kItemStateNoRules);
    page.InitPage();
    EXPECT_TRUE(page.GetTreeListPage().HasViews());
}

TEST_F(BackupProjectPageGui, TheExclusionRulesButtonRefreshesTheStatesAfterwards) {
    CBackupProjectPage& page = ShowPage();
    CTreeListTabPage& tab = page.GetTreeListPage();
    wxTreeCtrl& tree = Tree(page);
    const wxTreeItemId photos = ChildNamed(tree, DocumentsItem(page), "Photos");
    ClickTreeState(tree, photos);
    EXPECT_EQ(tab.GetExclusionRulesButton().GetLabel().utf8_string(), "Edit Exclusion Rules...");
    // The dialog over the host's rules: its rows are the built-in rules; the user leaves out
    // the jpg files there (an extension rule, a complex one).
    pagetest::CDialogAnswer<CSimpleExclusionRulesDlg> answer([&](CSimpleExclusionRulesDlg& dialog) {
        EXPECT_EQ(dialog.GetParent(), &tab);
        EXPECT_EQ(dialog.GetRuleList().GetItemCount(), 1);
        const vanto::P<bckprj::IIncExcListRule> jpg =
            host->GetRules()->MakeExtensionListRule({".jpg"});
        host->list->insertRule(*jpg, -1);
        dialog.EndModal(0);
    });
    tree.SelectItem(photos);
    yieldToEvents();
    wxListCtrl& list = List(page);
    EXPECT_EQ(ListState(page, RowOf(list, "beach.jpg")), kItemStateSimpleIncluded);
    click(tab.GetExclusionRulesButton());
    yieldToEvents();
    EXPECT_EQ(answer.seen, 1);
    EXPECT_EQ(ListState(page, RowOf(list, "beach.jpg")), kItemStateComplexExcluded);
    EXPECT_EQ(ListState(page, RowOf(list, "Holiday")), kItemStateSimpleIncluded);
}

TEST_F(BackupProjectPageGui, TheSplitterStaysInsideTheTab) {
    CBackupProjectPage& page = ShowPage();
    CTreeListTabPage& tab = page.GetTreeListPage();
    const int start = tab.GetSplitterX();
    EXPECT_GT(start, 0);
    const auto drag = [&tab](std::int64_t distance) {
        CWindowMessageEvent event(CTreeListTabPage::kSplitterMessage, 0, distance);
        event.SetEventObject(&tab);
        tab.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    };
    drag(40);
    EXPECT_EQ(tab.GetSplitterX(), start + 40);
    EXPECT_EQ(tab.GetTree().GetWindow()->GetRect().GetRight() + 1, start + 40);
    EXPECT_EQ(tab.GetList().GetWindow()->GetPosition().x, start + 40 + wxutil::dpiScale(5));
    drag(-100000);
    EXPECT_EQ(tab.GetSplitterX(), 0);
    drag(100000);
    EXPECT_EQ(tab.GetSplitterX(), tab.GetClientSize().x - wxutil::dpiScale(5));
}

TEST_F(BackupProjectPageGui, TheRulesTabShowsEveryRuleWhenTheSettingAsks) {
    CBackupProjectPage& page = ShowPage(true);
    ASSERT_EQ(page.GetTabCount(), 2u);
    ASSERT_NE(page.GetRulesPage(), nullptr);
    EXPECT_TRUE(page.GetTabFrame().IsShown());
    EXPECT_TRUE(page.GetTasksButton().IsShown());
    EXPECT_TRUE(page.GetFilesButton().IsShown());
    EXPECT_TRUE(page.GetRulesButton().IsShown());
    EXPECT_EQ(page.GetSelectedTab(), 0);
    // The tab lies in the frame, inside its edges.
    const wxRect frame = page.GetTabFrame().GetRect();
    EXPECT_TRUE(frame.Contains(page.GetTreeListPage().GetRect()));

    ClickTreeState(Tree(page), ChildNamed(Tree(page), DocumentsItem(page), "Photos"));
    click(page.GetTasksButton());
    EXPECT_EQ(page.GetSelectedTab(), 0);
    click(page.GetRulesButton());
    yieldToEvents();
    EXPECT_EQ(page.GetSelectedTab(), 1);
    EXPECT_TRUE(page.GetRulesPage()->IsShown());
    EXPECT_FALSE(page.GetTreeListPage().IsShown());
    const std::string& html = page.GetRulesPage()->GetHtml();
    EXPECT_NE(html.find("file://" + scene.tree.photos().string() +
                        "/  includerecursive=true including=true"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("ID:tarnwellsuite.finalexc.hibernationsystemfile"), std::string::npos);
    // The control reads the text as a document.
    EXPECT_TRUE(page.GetRulesPage()->GetControl()->SetHTML(html))
        << page.GetRulesPage()->GetControl()->GetErrorText();
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "backup-project-rules");
    click(page.GetFilesButton());
    EXPECT_EQ(page.GetSelectedTab(), 0);
    EXPECT_TRUE(page.GetTreeListPage().IsShown());
}

}  // namespace

namespace {

// The page the program registers, over the application's own backup manager.
TEST_F(BackupProjectPageGui, TheProgramsPageDrivesTheApplicationsBackupManager) {
    InstallBackupPages(*app);
    CBackupManager* const manager = backupManagerOf(*app);
    ASSERT_NE(manager, nullptr);
    // As the flow's first callback does on entering: a new project.
    manager->NewProject();
    std::unique_ptr<IMainPage> made =
        app->GetPageFactories().makePage("CBackupProjectPage", *app, {});
    auto* const typed = dynamic_cast<CBackupProjectPage*>(made.get());
    ASSERT_NE(typed, nullptr);
    made.release();
    CBackupProjectPage& page = Host(std::unique_ptr<CBackupProjectPage>(typed), false);
    pages.push_back(std::make_unique<simplepagestest::CPlainPage>());
    window->AddPage(pages.back().get());
    window->GoNext();
    yieldToEvents();
    page.OnNewProject();
    yieldToEvents();
    EXPECT_EQ(manager->GetState(), kBackupNoRun);

    const vanto::P<bckprj::IIncExcListGenerator> rules = manager->GetRuleList();
    const int builtIn = rules->getRuleCount();
    ASSERT_GT(builtIn, 0);
    EXPECT_EQ(manager->GetUserRuleInsertIndex(), 0);
    // Next without a mark is refused.
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_EQ(app->shown.size(), 1u);

    // A tick goes into the manager's list, in front of its built-in exclusions.
    ClickTreeState(Tree(page), ChildNamed(Tree(page), DocumentsItem(page), "Photos"));
    ASSERT_EQ(rules->getRuleCount(), builtIn + 1);
    const vanto::P<bckprj::IIncExcListRule> first = rules->getRule(0);
    EXPECT_TRUE(first->isIncluding());
    EXPECT_TRUE(first->isIncludeRecursive());
    EXPECT_EQ(bckprj::pathFromUri(*first->getBaseUri()), scene.tree.photos().string() + "/");
    EXPECT_EQ(CBackupRules::GetRuleKind(*first), 0);
    EXPECT_EQ(manager->GetUserRuleInsertIndex(), 1);
    EXPECT_TRUE(page.HasSelection());

    // The exclusion rules dialog lists the manager's built-in rules.
    pagetest::CDialogAnswer<CSimpleExclusionRulesDlg> answer([&](CSimpleExclusionRulesDlg& dialog) {
        EXPECT_EQ(dialog.GetRuleList().GetItemCount(), builtIn);
        dialog.EndModal(0);
    });
    click(page.GetTreeListPage().GetExclusionRulesButton());
    yieldToEvents();
    EXPECT_EQ(answer.seen, 1);

    // Leaving forward resets the run of the manager.
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex + 1);
    EXPECT_EQ(manager->GetState(), kBackupRunReset);
    window->GoBack();
    yieldToEvents();
    EXPECT_EQ(manager->GetState(), kBackupRunReset);
}

}  // namespace
