/*
 * Drives the real tree and list controls over a temporary folder scene and checks what they show
 * and what they tell their owner. Each test makes the scene, then the frame, acts through the
 * views' methods, synthetic events or changes on disk, and lets events run before it compares.
 * Expected values follow from the scene's file names and sizes and from the name-based state
 * provider. The folder-watching test mixes two clocks: real time makes the timer tick, while a
 * fake clock decides whether a refresh is due.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kelvad/shellviews/tests/ShellViewsFixture.h"

namespace {

using namespace shellviews::testing;
namespace fs = std::filesystem;

// Runs events for a real while, so that the watch timer (500 ms) ticks at least once.
void runFor(std::chrono::milliseconds span) {
    // Measured on the steady clock, so a change of the system time cannot shorten the wait. The
    // short sleep keeps the loop from spinning, and the wait may run slightly over.
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        gui::yieldToEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Matches the id as well as the code, since messages of both views lie in one vector and a code
// has meaning only together with its sender.
int countOf(const std::vector<SMessage>& messages, std::uint32_t id, std::int32_t wParam) {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const SMessage& m) {
        return m.message == id && m.wParam == wParam;
    }));
}

}  // namespace

TEST(ShellViewsGuiTest, TreeAndListShowTheDocumentsWithStates) {
    CShellScene scene;
    CShellViewsFrame view;
    wxTreeCtrl& tree = *view.tree.GetWindow();
    const wxTreeItemId root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(root).utf8_string(), "Desktop");
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_EQ(view.tree.GetItemPath(root), u"");
    const SShellTreeNode* selected = view.tree.GetSelectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(utf8(selected->displayName), "Documents");
    EXPECT_EQ(selected->sortGroup, 3);
    EXPECT_FALSE(view.tree.IsSelectedInaccessible());
    const wxTreeItemId documents = tree.GetSelection();
    EXPECT_TRUE(tree.IsExpanded(documents));
    // Folders only: the zip file and the other files stay out of the tree.
    EXPECT_EQ(view.childNames(documents), (std::vector<std::string>{"Backups", "Photos"}));
    // The tree uses the provider's number directly as its state image, so 2 stays 2, and a state
    // of 0 becomes no image. The list counts differently: the same folder has image 3 there, as
    // checked below.
    EXPECT_EQ(tree.GetItemState(view.childNamed(documents, "Backups")), 2);
    EXPECT_EQ(tree.GetItemState(view.childNamed(documents, "Photos")), wxTREE_ITEMSTATE_NONE);
    const wxTreeItemId computer = view.childNamed(root, "Computer");
    ASSERT_TRUE(computer.IsOk());
    EXPECT_EQ(view.tree.NodeOf(computer)->sortGroup, 2);

    view.list.ShowFolder(*CShellScene::listOf(scene.documents()));
    gui::yieldToEvents();
    // Folders come before files, and each group runs by name. Later tests rely on this order, in
    // which Cover.png is row 3 and notes.txt row 5.
    EXPECT_EQ(view.listNames(), (std::vector<std::string>{"Backups", "Photos", "Archive.zip",
                                                          "Cover.png", "empty.txt", "notes.txt"}));
    wxListCtrl& list = *view.list.GetWindow();
    const long cover = view.rowOf("Cover.png");
    EXPECT_EQ(list.GetItemText(cover, 1).utf8_string(), "PNG image");
    // Sizes are rounded up to whole kilobytes: 1536 bytes are 1.5 KB and show as 2 KB, a single
    // byte shows as 1 KB, and an empty file stays at 0 KB. A folder has no size text.
    EXPECT_EQ(list.GetItemText(cover, 2).utf8_string(), "2 KB");
    EXPECT_FALSE(list.GetItemText(cover, 3).empty());
    EXPECT_EQ(list.GetItemText(view.rowOf("notes.txt"), 2).utf8_string(), "1 KB");
    EXPECT_EQ(list.GetItemText(view.rowOf("empty.txt"), 2).utf8_string(), "0 KB");
    EXPECT_EQ(list.GetItemText(view.rowOf("Photos"), 2).utf8_string(), "");
    // The list shows state image state + 1, none for state 0.
    EXPECT_EQ(view.list.RowStateImage(view.rowOf("Backups")), 3);
    EXPECT_EQ(view.list.RowStateImage(cover), 2);
    EXPECT_EQ(view.list.RowStateImage(view.rowOf("notes.txt")), -1);
    // Changing the provider's answer does nothing to the rows until RefreshStates asks again.
    // State 0 then takes the image away (-1), and state 1 brings back image 2.
    view.provider.coverState = 0;
    view.list.RefreshStates();
    EXPECT_EQ(view.list.RowStateImage(cover), -1);
    view.provider.coverState = 1;
    view.list.RefreshStates();
    EXPECT_EQ(view.list.RowStateImage(cover), 2);
    list.SetItemState(cover, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(view.list.HasSelection());
    gui::yieldToEvents();
    // The picture is saved for a person to look at; nothing compares it. The yield before it lets
    // pending painting finish.
    gui::saveScreenshot(gui::captureWindow(*view.frame), "shell-views");
}

TEST(ShellViewsGuiTest, ListEventsSortSelectAndReachTheOwner) {
    CShellScene scene;
    CShellViewsFrame view;
    view.list.ShowFolder(*CShellScene::listOf(scene.documents()));
    gui::yieldToEvents();
    wxListCtrl& list = *view.list.GetWindow();

    // A click on each header: ascending, and the same header again descending.
    const auto clickHeader = [&](int column) {
        // The event is built by hand and sent to the list's own handler, so the test needs no
        // header coordinates.
        wxListEvent event(wxEVT_LIST_COL_CLICK, list.GetId());
        event.SetEventObject(&list);
        event.m_col = column;
        list.GetEventHandler()->ProcessEvent(event);
        gui::yieldToEvents();
    };
    // The list starts in ascending name order, so the first click on Name already counts as the
    // second on that header and turns the order round, folders included: they now come last.
    clickHeader(kShellColumnName);
    EXPECT_EQ(view.listNames(), (std::vector<std::string>{"notes.txt", "empty.txt", "Cover.png",
                                                          "Archive.zip", "Photos", "Backups"}));
    // A different header starts ascending again. Archive.zip, with 3000 bytes, is the largest
    // file, so it comes last here and first after the second click.
    clickHeader(kShellColumnSize);
    EXPECT_EQ(view.listNames().back(), "Archive.zip");
    clickHeader(kShellColumnSize);
    EXPECT_EQ(view.listNames().front(), "Archive.zip");
    clickHeader(kShellColumnType);
    EXPECT_EQ(view.list.GetModel().GetSortColumn(), kShellColumnType);
    EXPECT_EQ(list.GetItemText(0, 1).utf8_string(), "Folder");
    // The scene's entries are created almost together, so the test checks the chosen column and
    // not an order of rows.
    clickHeader(kShellColumnCreated);
    EXPECT_EQ(view.list.GetModel().GetSortColumn(), kShellColumnCreated);
    // Coming from another column, this click gives ascending names again.
    clickHeader(kShellColumnName);

    // Ctrl+A selects every row.
    wxKeyEvent key(wxEVT_KEY_UP);
    // The list reacts to the key's release, and the event goes to the inner window, as a real key
    // press would.
    key.m_keyCode = 'A';
    key.SetControlDown(true);
    view.innerList()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(list.GetSelectedItemCount(), list.GetItemCount());

    // Double clicks: a folder by name, a file by its row.
    view.mouse(view.innerList(), wxEVT_LEFT_DCLICK, view.rowPoint(view.rowOf("Backups"), 60));
    view.mouse(view.innerList(), wxEVT_LEFT_DCLICK, view.rowPoint(view.rowOf("notes.txt"), 60));
    // Exactly two messages also proves that showing the folder, sorting and selecting all rows
    // sent the owner nothing. The assertion must stop the test here, because the lines below index
    // the vector.
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[0].message, kListMessage);
    EXPECT_EQ(view.messages[0].wParam, kShellListFolderOpened);
    EXPECT_EQ(view.messages[0].text, "Backups");
    EXPECT_EQ(view.messages[1].wParam, kShellListItemOpened);
    // A file is reported by its row, which is 5 in ascending name order, while the folder above is
    // reported by its name.
    EXPECT_EQ(view.messages[1].number, view.rowOf("notes.txt"));

    // The state icon is the left half of the row picture; the shell icon the right one.
    view.messages.clear();
    const long cover = view.rowOf("Cover.png");
    wxRect icon;
    // The icon rectangle is in the list's coordinates, but rowPoint wants a distance from the
    // row's left edge, so whole.x is subtracted. With a side of 16, the first press falls 8 pixels
    // into the picture, the middle of the left half, and the second 24 pixels in, the middle of
    // the right half.
    list.GetSubItemRect(cover, 0, icon, wxLIST_RECT_ICON);
    const int side = wxutil::dpiScale(16);
    wxRect whole;
    list.GetItemRect(cover, whole);
    view.mouse(view.innerList(), wxEVT_LEFT_DOWN,
               view.rowPoint(cover, icon.x - whole.x + side / 2));
    view.mouse(view.innerList(), wxEVT_LEFT_DOWN,
               view.rowPoint(cover, icon.x - whole.x + side + side / 2));
    // Two presses but one message: the press on the right half must not count as a click on the
    // state.
    ASSERT_EQ(countOf(view.messages, kListMessage, kShellListStateClicked), 1);
    EXPECT_EQ(view.messages.front().number, cover);

    // A right click hands the record over.
    view.messages.clear();
    wxListEvent right(wxEVT_LIST_ITEM_RIGHT_CLICK, list.GetId());
    right.SetEventObject(&list);
    // The row is given in the event itself, so no pointer position is involved.
    right.m_itemIndex = cover;
    list.GetEventHandler()->ProcessEvent(right);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].wParam, kShellListItemMenu);
    EXPECT_EQ(view.messages[0].text, "Cover.png");
}

TEST(ShellViewsGuiTest, WatchedFolderChangesAppearWithinTheRefreshRule) {
    CShellScene scene;
    CShellViewsFrame view;
    std::uint64_t now = 100000;
    // Set before ShowFolder, so that the full reload is stamped with the fake time of 100000 ms
    // and the waits below are measured from there.
    view.list.SetClock([&now] { return now; });
    view.list.ShowFolder(*CShellScene::listOf(scene.documents()));
    gui::yieldToEvents();
    // The messages are not cleared during this test, so the count is a running total: 1, 2, then
    // 3.
    const auto refreshes = [&] {
        return countOf(view.messages, kListMessage, kShellListRefreshed);
    };
    view.list.GetWindow()->SetItemState(view.rowOf("notes.txt"), wxLIST_STATE_SELECTED,
                                        wxLIST_STATE_SELECTED);

    // Created 1 s after the full reload: not before 4 s have passed since it.
    now += 1000;
    writeFile(scene.documents() / "fresh.txt", 2048);
    // 700 ms of real time lets the 500 ms timer tick at least once, while the fake clock stands
    // 1000 ms after the reload, so the tick must hold the change back.
    runFor(std::chrono::milliseconds(700));
    EXPECT_EQ(view.rowOf("fresh.txt"), -1);
    EXPECT_EQ(refreshes(), 0);
    // Now 104000, exactly 4000 ms after the reload, which is already enough. The change held back
    // before must still be remembered, since nothing on disk has changed since.
    now += 3000;
    runFor(std::chrono::milliseconds(700));
    EXPECT_GE(view.rowOf("fresh.txt"), 0);
    EXPECT_EQ(view.list.GetWindow()->GetItemText(view.rowOf("fresh.txt"), 2).utf8_string(), "2 KB");
    EXPECT_EQ(refreshes(), 1);

    // Renamed: the old name goes, the new one comes, the selection stays on the item left.
    now += 1000;
    // The refresh at 104000 starts a new wait: at 105000 the old name is still listed, and at
    // 108000 the rename comes through.
    fs::rename(scene.documents() / "fresh.txt", scene.documents() / "aged.txt");
    runFor(std::chrono::milliseconds(700));
    EXPECT_GE(view.rowOf("fresh.txt"), 0);
    now += 3000;
    runFor(std::chrono::milliseconds(700));
    EXPECT_EQ(view.rowOf("fresh.txt"), -1);
    EXPECT_GE(view.rowOf("aged.txt"), 0);
    EXPECT_EQ(refreshes(), 2);
    // The row is looked up again by name, because added and removed files can move it; the
    // selection has to follow the item and not the row number.
    EXPECT_EQ(view.list.GetWindow()->GetItemState(view.rowOf("notes.txt"), wxLIST_STATE_SELECTED),
              wxLIST_STATE_SELECTED);

    // Deleted long after the last refresh: gone at the next tick.
    now += 10000;
    fs::remove(scene.documents() / "aged.txt");
    fs::remove_all(scene.documents() / "Photos");
    // 10 seconds are well past the limit, so one tick is enough, and the removed file and the
    // removed folder together cost a single refresh.
    runFor(std::chrono::milliseconds(700));
    EXPECT_EQ(view.rowOf("aged.txt"), -1);
    EXPECT_EQ(view.rowOf("Photos"), -1);
    EXPECT_EQ(refreshes(), 3);

    // Nothing changed: no refresh.
    now += 10000;
    // Time alone must not cause a refresh: the wait is long over, but without a change on disk the
    // total stays at 3.
    runFor(std::chrono::milliseconds(700));
    EXPECT_EQ(refreshes(), 3);
}

TEST(ShellViewsGuiTest, TreeSelectionClicksAndStates) {
    CShellScene scene;
    CShellViewsFrame view;
    wxTreeCtrl& tree = *view.tree.GetWindow();
    // The search runs among the children of the selected item, which is Documents after the start.
    ASSERT_TRUE(view.tree.SelectChildByName(u"Backups"));
    gui::yieldToEvents();
    EXPECT_EQ(utf8(view.tree.GetSelectedNode()->displayName), "Backups");
    EXPECT_EQ(countOf(view.messages, kTreeMessage, kShellTreeSelectionChanged), 1);
    EXPECT_EQ(utf8(view.tree.GetItemPath(tree.GetSelection())),
              (scene.documents() / "Backups").string());
    // Selecting filled it: its subfolder is there.
    EXPECT_EQ(view.childNames(tree.GetSelection()), std::vector<std::string>{"Old"});
    // The subfolder is called Old, so names are matched with their case. The failed call leaves
    // the selection on Backups, which the next steps need.
    EXPECT_FALSE(view.tree.SelectChildByName(u"old"));

    // A button press anywhere reaches the owner with the hit.
    view.messages.clear();
    wxRect rect;
    // The last argument asks for the label's rectangle alone, so a point 4 pixels in and halfway
    // down lies on the text.
    tree.GetBoundingRect(tree.GetSelection(), rect, true);
    view.mouse(&tree, wxEVT_LEFT_DOWN, rect.GetPosition() + wxPoint(4, rect.height / 2));
    ASSERT_GE(countOf(view.messages, kTreeMessage, kShellTreeButtonDown), 1);
    EXPECT_EQ(view.messages.front().text, "Backups");
    // The flags are a bit set, so the label bit is tested by itself and others may be set beside
    // it.
    EXPECT_NE(view.messages.front().number & wxTREE_HITTEST_ONITEMLABEL, 0);

    // New folders show after a refresh; states follow the provider's answers.
    fs::create_directory(scene.documents() / "Backups" / "New Backups");
    // The folder was just made on disk, and the tree is told to read its selected item again. The
    // new child also gets its state: its path holds "Backups", so the provider answers 2.
    view.tree.RefreshSelected();
    EXPECT_EQ(view.childNames(tree.GetSelection()),
              (std::vector<std::string>{"New Backups", "Old"}));
    EXPECT_EQ(tree.GetItemState(view.childNamed(tree.GetSelection(), "New Backups")), 2);
    fs::remove_all(scene.documents() / "Backups" / "Old");
    // A refresh from the root must keep Backups selected while it drops the deleted child.
    view.tree.RefreshRoot();
    EXPECT_EQ(view.childNames(tree.GetSelection()), std::vector<std::string>{"New Backups"});
    const int before = view.provider.calls;
    view.tree.RefreshStates();
    // How many items are asked about is left open; the test needs to see just that the provider
    // was asked again.
    EXPECT_GT(view.provider.calls, before);
}

TEST(ShellViewsGuiTest, FolderThatCannotBeReadIsInaccessibleAndEmpty) {
    CShellScene scene;
    CShellViewsFrame view;
    // The folder goes after the tree listed it: enumerating it fails when it is first selected.
    fs::remove_all(scene.documents() / "Photos");
    // The tree still has its item for the deleted folder, so selecting it succeeds, and the
    // failure shows up in the checks that follow.
    ASSERT_TRUE(view.tree.SelectChildByName(u"Photos"));
    gui::yieldToEvents();
    EXPECT_TRUE(view.tree.IsSelectedInaccessible());
    EXPECT_TRUE(view.childNames(view.tree.GetWindow()->GetSelection()).empty());
    // Without this an empty, unreadable folder would still offer a button to expand it.
    EXPECT_FALSE(view.tree.GetWindow()->ItemHasChildren(view.tree.GetWindow()->GetSelection()));
    view.list.ShowFolder(*CShellScene::listOf(scene.documents() / "Photos"));
    EXPECT_EQ(view.list.GetWindow()->GetItemCount(), 0);
    EXPECT_FALSE(view.list.HasSelection());
    // Refreshing its parent drops it.
    view.tree.GetWindow()->SelectItem(
        view.tree.GetWindow()->GetItemParent(view.tree.GetWindow()->GetSelection()));
    // RefreshSelected works on the current selection, so the parent had to be selected first.
    view.tree.RefreshSelected();
    EXPECT_EQ(view.childNames(view.tree.GetWindow()->GetSelection()),
              std::vector<std::string>{"Backups"});
}

// A page made again gives the list a new window with a new picture list: the rows' pictures
// are composed into that list, not looked up among those of the window that went.
TEST(ShellViewsGuiTest, AListMadeAgainComposesItsPicturesAgain) {
    CShellScene scene;
    CShellViewsFrame view;
    const auto pictureIndices = [&] {
        std::vector<int> indices;
        for (long row = 0; row < view.list.GetWindow()->GetItemCount(); ++row) {
            indices.push_back(view.list.RowImage(row));
        }
        return indices;
    };
    view.list.ShowFolder(*CShellScene::listOf(scene.documents()));
    gui::yieldToEvents();
    // Makes sure the first window really had rows with pictures; otherwise the second round would
    // prove nothing about reuse.
    ASSERT_GT(view.list.GetWindow()->GetItemCount(), 0);
    ASSERT_FALSE(pictureIndices().empty());

    // The yield lets the old window finish going before Create makes the new one with the same
    // owner, id and provider.
    view.list.Destroy();
    gui::yieldToEvents();
    view.list.Create(view.owner, 1036, wxRect(0, 0, 560, 400), kListMessage, &view.provider);
    view.list.ShowFolder(*CShellScene::listOf(scene.documents()));
    gui::yieldToEvents();
    // Fetched after the second Create, since this list belongs to the new window.
    const wxImageList* const pictures = view.list.GetWindow()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(pictures, nullptr);
    for (const int index : pictureIndices()) {
        EXPECT_GE(index, 0);
        // An index kept from the old window could point past the end of the new list; with 4
        // pictures, valid indices run from 0 to 3.
        EXPECT_LT(index, pictures->GetImageCount());
    }
}
