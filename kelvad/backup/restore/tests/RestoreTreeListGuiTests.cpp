// The restore selection page in the program's main window over the application and its
// restore manager, reading a real backup made by the backup manager: the index read on entry
// (a backup of several parts asks for its last part), the folder tree and the file list, ticks
// clicked in both views changing the items below and the totals, Next by the ticks, the index
// kept when the user comes back, a cancelled part prompt, and sizes past 4 GiB in the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/restore/PromptForPart.h"
#include "kelvad/backup/restore/RestoreBackupTreeList.h"
#include "kelvad/backup/restore/tests/ArchiveTreeTestSupport.h"
#include "kelvad/backup/tests/BackupRunSupport.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/DpiScale.h"

namespace {

namespace fs = std::filesystem;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

std::string text(const wxString& value) {
    return value.utf8_string();
}

class RestoreTreeListGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    // A backup of the run's source into the target folder: one part, or parts of about the
    // split size.
    void MakeBackup(std::int64_t splitSize) {
        run.makeSource();
        run.tree.file("src/deep/er/notes.txt", "remember\n");
        run.include(run.source());
        run.runToFolder("Backup.zubbak", splitSize, false);
    }
    fs::path FirstPart() const {
        for (const std::string& name : run.targetFiles()) {
            return run.target() / name;
        }
        return {};
    }

    CRestoreBackupManager& Manager() { return app->GetRestoreBackupManager(); }

    // The backup opened as the source page opens it, and the page shown after it.
    CRestoreBackupTreeList& ShowPage() {
        Manager().SetSourcePath(archivetest::utf16(FirstPart().string()));
        EXPECT_TRUE(Manager().Open());
        auto page = std::make_unique<CRestoreBackupTreeList>(*app);
        CRestoreBackupTreeList& shown = Host(std::move(page), false);
        pages.push_back(std::make_unique<simplepagestest::CPlainPage>());
        window->AddPage(pages.back().get());
        window->GoNext();
        yieldToEvents();
        return shown;
    }

    // The item at the absolute path in the manager's tree.
    CArchiveItem* ItemAt(const fs::path& path) {
        CArchiveItem* node = Manager().GetRootItem();
        node = node != nullptr ? node->FindChild("/") : nullptr;
        for (const fs::path& part : path.relative_path()) {
            if (node == nullptr) {
                break;
            }
            node = node->FindChild(part.string());
        }
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // The tree node of the folder at the path, its ancestors opened as a user opens them.
    wxTreeItemId NodeAt(CRestoreBackupTreeList& page, const fs::path& path) {
        wxTreeCtrl& tree = *page.GetTree().GetWindow();
        std::vector<CArchiveItem*> chain;
        for (CArchiveItem* item = ItemAt(path); item != nullptr; item = item->GetParent()) {
            chain.insert(chain.begin(), item);
        }
        wxTreeItemId node;
        for (CArchiveItem* const item : chain) {
            node = page.GetTree().FindNode(item);
            if (!node.IsOk()) {
                ADD_FAILURE() << "no node " << item->GetLeafName();
                return {};
            }
            tree.Expand(node);
        }
        yieldToEvents();
        return node;
    }

    // A press of the left button on the node's state picture, as the user clicks it.
    void ClickTreeState(wxTreeCtrl& tree, const wxTreeItemId& node) {
        tree.EnsureVisible(node);
        yieldToEvents();
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(node, rect, false));
        for (int x = 0; x < tree.GetClientSize().x; ++x) {
            const wxPoint point(x, rect.y + rect.height / 2);
            int flags = 0;
            if (tree.HitTest(point, flags) == node && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
                Mouse(tree, wxEVT_LEFT_DOWN, point);
                Mouse(tree, wxEVT_LEFT_UP, point);
                return;
            }
        }
        FAIL() << "no state picture";
    }
    static wxWindow& Inner(wxListCtrl& list) {
        for (wxWindow* const child : list.GetChildren()) {
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
                return *child;
            }
        }
        return list;
    }
    // The point of the list's inner window on the row at the given x.
    static wxPoint RowPoint(wxListCtrl& list, long row, int x) {
        wxWindow& inner = Inner(list);
        for (int y = 0; y < inner.GetClientSize().y; ++y) {
            int flags = 0;
            if (list.HitTest(wxPoint(x, y), flags) == row) {
                return wxPoint(x, y + 1);
            }
        }
        ADD_FAILURE() << "row " << row << " not hit";
        return {};
    }
    // A click on the left half of the row's picture: its state picture.
    void ClickListState(wxListCtrl& list, long row) {
        wxRect icon;
        ASSERT_TRUE(list.GetSubItemRect(row, 0, icon, wxLIST_RECT_ICON));
        const wxPoint point = RowPoint(list, row, icon.x + wxutil::dpiScale(16) / 2);
        Mouse(Inner(list), wxEVT_LEFT_DOWN, point);
        Mouse(Inner(list), wxEVT_LEFT_UP, point);
    }
    void DoubleClickRow(wxListCtrl& list, long row) {
        Mouse(Inner(list), wxEVT_LEFT_DCLICK, RowPoint(list, row, wxutil::dpiScale(60)));
    }
    void Mouse(wxWindow& window, wxEventType type, const wxPoint& point) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    }
    long RowOf(wxListCtrl& list, const std::string& name) {
        for (long row = 0; row < list.GetItemCount(); ++row) {
            if (text(list.GetItemText(row, 0)) == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    std::vector<std::string> Rows(wxListCtrl& list) {
        std::vector<std::string> names;
        for (long row = 0; row < list.GetItemCount(); ++row) {
            names.push_back(text(list.GetItemText(row, 0)));
        }
        return names;
    }

    backuprun::SRun run;
};

TEST_F(RestoreTreeListGui, TicksInTheTreeAndTheListChangeTheItemsAndTheTotals) {
    MakeBackup(0);
    CRestoreBackupTreeList& page = ShowPage();
    ASSERT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_EQ(Manager().GetState(), CRestoreBackupManager::kStateIndexRead);
    EXPECT_TRUE(app->shown.empty());
    CArchiveItem* const root = Manager().GetRootItem();
    ASSERT_NE(root, nullptr);
    // Every item of the backup ticked: the source folder's five files and its folders.
    EXPECT_EQ(root->GetCheckState(), 1);
    EXPECT_EQ(root->GetTickedFileCount(), 5u);
    EXPECT_EQ(text(page.GetSelectionLine().GetLabel()), "All files and folders will be restored.");
    const std::uint64_t total = root->GetTickedSize();
    EXPECT_EQ(total, 3u * 1024 * 1024 + 12345 + 6 + 70000 + 9);

    // The tree opens the root, "/" where a drive stands, and the folder below it.
    wxTreeCtrl& tree = *page.GetTree().GetWindow();
    const wxTreeItemId top = tree.GetRootItem();
    EXPECT_EQ(text(tree.GetItemText(top)), "Archive");
    EXPECT_TRUE(tree.IsExpanded(top));
    wxTreeItemIdValue cookie;
    const wxTreeItemId slash = tree.GetFirstChild(top, cookie);
    ASSERT_TRUE(slash.IsOk());
    EXPECT_EQ(text(tree.GetItemText(slash)), "/");
    EXPECT_TRUE(tree.IsExpanded(slash));
    // The root cannot be collapsed.
    tree.Collapse(top);
    EXPECT_TRUE(tree.IsExpanded(top));

    // The source folder selected: the list shows its content, folders first.
    const wxTreeItemId src = NodeAt(page, run.source());
    tree.SelectItem(src);
    yieldToEvents();
    wxListCtrl& list = *page.GetList().GetWindow();
    EXPECT_EQ(Rows(list),
              (std::vector<std::string>{"deep", "empty", "with space", "a.txt", "big.bin"}));
    EXPECT_EQ(text(list.GetItemText(RowOf(list, "big.bin"), 2)), "3084 KB");
    EXPECT_EQ(text(list.GetItemText(RowOf(list, "a.txt"), 1)), "plain text document");
    EXPECT_EQ(text(list.GetItemText(RowOf(list, "deep"), 2)), "");
    // A folder holding only files has no button; one with a subfolder has.
    EXPECT_FALSE(tree.ItemHasChildren(NodeAt(page, run.source() / "deep" / "er")));
    EXPECT_TRUE(tree.ItemHasChildren(NodeAt(page, run.source() / "deep")));

    // Unticking "deep" in the tree unticks everything below it; the folders above show a part.
    const wxTreeItemId deep = NodeAt(page, run.source() / "deep");
    ClickTreeState(tree, deep);
    // The press selects the node as well: the list shows its folder.
    EXPECT_EQ(page.GetTree().GetSelectedItem(), ItemAt(run.source() / "deep"));
    EXPECT_EQ(Rows(list), std::vector<std::string>{"er"});
    EXPECT_EQ(page.GetList().RowStateImage(0), 1);
    tree.SelectItem(src);
    yieldToEvents();
    EXPECT_EQ(ItemAt(run.source() / "deep")->GetCheckState(), 0);
    EXPECT_EQ(ItemAt(run.source() / "deep" / "er" / "b.bin")->GetCheckState(), 0);
    EXPECT_EQ(ItemAt(run.source())->GetCheckState(), 2);
    EXPECT_EQ(root->GetCheckState(), 2);
    EXPECT_EQ(root->GetTickedFileCount(), 3u);
    EXPECT_EQ(root->GetTickedSize(), total - 70000 - 9);
    EXPECT_EQ(tree.GetItemState(deep), CArchiveItemTree::StateImageOf(0));
    EXPECT_EQ(tree.GetItemState(src), CArchiveItemTree::StateImageOf(2));
    EXPECT_EQ(page.GetList().RowStateImage(RowOf(list, "deep")), 1);
    EXPECT_EQ(text(page.GetSelectionLine().GetLabel()),
              "Some - not all - files and folders will be restored.");
    EXPECT_EQ(text(page.GetStatsLine().GetLabel()),
              "Files: 3 Folders:" + std::to_string(root->GetTickedFolderCount()) +
                  " (3.0 MB) to be restored.");

    // Unticking big.bin in the list.
    ClickListState(list, RowOf(list, "big.bin"));
    EXPECT_EQ(ItemAt(run.source() / "big.bin")->GetCheckState(), 0);
    EXPECT_EQ(page.GetList().RowStateImage(RowOf(list, "big.bin")), 1);
    EXPECT_EQ(root->GetTickedFileCount(), 2u);
    EXPECT_EQ(text(page.GetStatsLine().GetLabel()).substr(0, 9), "Files: 2 ");

    // A partly ticked folder clicked becomes fully ticked; again, fully unticked.
    ClickTreeState(tree, src);
    EXPECT_EQ(page.GetTree().GetSelectedItem(), ItemAt(run.source()));
    EXPECT_EQ(ItemAt(run.source())->GetCheckState(), 1);
    EXPECT_EQ(root->GetCheckState(), 1);
    EXPECT_EQ(root->GetTickedSize(), total);
    EXPECT_EQ(page.GetList().RowStateImage(RowOf(list, "big.bin")), 2);
    ClickTreeState(tree, top);
    tree.SelectItem(src);
    yieldToEvents();
    EXPECT_EQ(page.GetList().RowStateImage(RowOf(list, "a.txt")), 1);
    EXPECT_EQ(root->GetCheckState(), 0);
    EXPECT_EQ(root->GetTickedFileCount(), 0u);
    EXPECT_EQ(text(page.GetSelectionLine().GetLabel()),
              "Please select files or folders to restore.");
    EXPECT_EQ(text(page.GetStatsLine().GetLabel()), "Files: 0 Folders:0 (0 bytes) to be restored.");
    // Nothing ticked: Next is disabled, and refused with its message when reached anyway.
    EXPECT_FALSE(window->GetWizardButton(wizard::kNext)->IsEnabled());
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], "Please select at least one file or folder.");
    EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);

    // A double click on a folder row opens it in the tree, and the list follows.
    ClickTreeState(tree, top);
    EXPECT_TRUE(window->GetWizardButton(wizard::kNext)->IsEnabled());
    tree.SelectItem(src);
    yieldToEvents();
    DoubleClickRow(list, RowOf(list, "deep"));
    EXPECT_EQ(page.GetTree().GetSelectedItem(), ItemAt(run.source() / "deep"));
    EXPECT_EQ(Rows(list), std::vector<std::string>{"er"});

    // The picture of the page: a ticked folder beside unticked items, with the totals.
    tree.SelectItem(src);
    yieldToEvents();
    ClickListState(list, RowOf(list, "with space"));
    ClickListState(list, RowOf(list, "big.bin"));
    list.SetItemState(RowOf(list, "deep"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Shoot(nullptr, "restore-tree");
}

TEST_F(RestoreTreeListGui, ComingBackKeepsTheIndexAndTheTicks) {
    MakeBackup(0);
    CRestoreBackupTreeList& page = ShowPage();
    ASSERT_EQ(window->GetCurrentPageIndex(), pageIndex);
    CArchiveItem* const big = ItemAt(run.source() / "big.bin");
    ASSERT_NE(big, nullptr);
    page.ToggleCheck(*big);
    EXPECT_EQ(big->GetCheckState(), 0);
    // Forward: the restore is prepared.
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex + 1);
    EXPECT_EQ(Manager().GetState(), CRestoreBackupManager::kStateRestore);
    // Back from the options page: the same tree with its ticks, not read again.
    window->GoBack();
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_EQ(ItemAt(run.source() / "big.bin"), big);
    EXPECT_EQ(big->GetCheckState(), 0);
    EXPECT_EQ(text(page.GetSelectionLine().GetLabel()),
              "Some - not all - files and folders will be restored.");
}

TEST_F(RestoreTreeListGui, AnIndexInTheLastPartIsAskedForAndACancelLeavesThePage) {
    // Parts of about 1 MiB: the index lies in the last one.
    MakeBackup(1024 * 1024);
    const std::vector<std::string> parts = run.targetFiles();
    ASSERT_GE(parts.size(), 3u);
    {
        // Every part beside the first: found without a window.
        CRestoreBackupTreeList& page = ShowPage();
        EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
        EXPECT_EQ(Manager().GetState(), CRestoreBackupManager::kStateIndexRead);
        EXPECT_EQ(Manager().GetRootItem()->GetTickedFileCount(), 5u);
        EXPECT_TRUE(page.GetTree().GetWindow()->GetRootItem().IsOk());
    }
    // The last part moved away: its prompt shows, the user cancels, the page is passed over.
    window->GoBack();
    yieldToEvents();
    const fs::path last = run.target() / parts.back();
    fs::rename(last, run.tree.root() / parts.back());
    Manager().SetStep(0);
    EXPECT_TRUE(Manager().Open());
    pagetest::CDialogAnswer<CPromptForPart> cancel(
        [](CPromptForPart& prompt) { prompt.EndModal(wxID_CANCEL); });
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(cancel.seen, 1);
    EXPECT_NE(window->GetCurrentPageIndex(), pageIndex);
    // A cancelled prompt says nothing more.
    EXPECT_TRUE(app->shown.empty());
}

TEST_F(RestoreTreeListGui, AnIndexThatCannotBeReadIsShownAndThePagePassedOver) {
    MakeBackup(0);
    // The backup's one file cut short: its header is there, its index is not.
    const fs::path part = FirstPart();
    fs::resize_file(part, fs::file_size(part) / 2);
    ShowPage();
    EXPECT_NE(window->GetCurrentPageIndex(), pageIndex);
    ASSERT_EQ(app->shown.size(), 1u);
    // The engine feedback's last error, with a line break after it.
    EXPECT_GT(app->shown[0].size(), 1u) << app->shown[0];
    EXPECT_EQ(app->shown[0].back(), '\n');
    EXPECT_NE(Manager().GetState(), CRestoreBackupManager::kStateIndexRead);
}

TEST_F(RestoreTreeListGui, TheListShowsSizesPastFourGibibytes) {
    MakeBackup(0);
    CRestoreBackupTreeList& page = ShowPage();
    archiveviewtest::CTestTree tree;
    tree.File("/data/disk.img", 5ULL << 30);
    tree.File("/data/two.iso", (2ULL << 30) + 1536);
    page.GetList().ShowFolder(tree.At("/data"));
    yieldToEvents();
    wxListCtrl& list = *page.GetList().GetWindow();
    EXPECT_EQ(text(list.GetItemText(RowOf(list, "disk.img"), 2)), "5242880 KB");
    EXPECT_EQ(text(list.GetItemText(RowOf(list, "two.iso"), 2)), "2097154 KB");
    page.GetList().ShowFolder(nullptr);
}

TEST_F(RestoreTreeListGui, TheSplitterStaysInsideThePage) {
    MakeBackup(0);
    CRestoreBackupTreeList& page = ShowPage();
    const int start = page.GetSplitterX();
    EXPECT_GT(start, 0);
    const auto drag = [&page](std::int64_t distance) {
        CWindowMessageEvent event(CRestoreBackupTreeList::kSplitterMessage, 0, distance);
        event.SetEventObject(&page);
        page.GetEventHandler()->ProcessEvent(event);
        yieldToEvents();
    };
    drag(40);
    EXPECT_EQ(page.GetSplitterX(), start + 40);
    EXPECT_EQ(page.GetTree().GetWindow()->GetRect().GetRight() + 1, start + 40);
    EXPECT_EQ(page.GetList().GetWindow()->GetPosition().x, start + 40 + wxutil::dpiScale(5));
    drag(-100000);
    EXPECT_EQ(page.GetSplitterX(), 0);
    drag(100000);
    EXPECT_EQ(page.GetSplitterX(), page.GetClientSize().x - wxutil::dpiScale(5));
}

}  // namespace
