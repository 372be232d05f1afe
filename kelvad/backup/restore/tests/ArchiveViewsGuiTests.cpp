// The archive browsing views in a frame of their own, over a restore tree of a backup of this
// machine, on an owner panel that writes down every message they send: the folder tree made
// node by node as it opens, its root kept open, and its pictures following the ticks; the file
// list's rows and columns (sizes past 4 GiB), its sort by header clicks, and its messages for
// double clicks and clicks on a row's state picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "kelvad/backup/restore/ArchiveItemList.h"
#include "kelvad/backup/restore/ArchiveItemTree.h"
#include "kelvad/backup/restore/RestoreCheckImages.h"
#include "kelvad/backup/restore/tests/ArchiveTreeTestSupport.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "kelvad/shellviews/tests/ShellTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/DpiScale.h"

namespace {

namespace gui = vanto::gui::win32::testing;
using archiveviewtest::CTestTree;

constexpr std::uint32_t kTreeMessage = 1251;
constexpr std::uint32_t kListMessage = 1252;

struct SMessage {
    std::uint32_t message = 0;
    std::int32_t wParam = 0;
    std::int64_t lParam = 0;
    // The hit's flags and row, for the hit-test messages.
    int flags = 0;
    long row = -1;
};

class ArchiveViewsGui : public ::testing::Test {
protected:
    ArchiveViewsGui() {
        shellviews::testing::registerImageLoaders();
        shellviews::testing::useWxDisplaySource();
        tree.Folder("/home/ann/Photos/Holiday");
        tree.File("/home/ann/Photos/Holiday/sea.jpg", 3000);
        tree.File("/home/ann/Photos/beach.jpg", 2000);
        tree.Folder("/home/ann/Letters");
        tree.File("/home/ann/Letters/to-bob.txt", 10);
        tree.File("/home/ann/disk.img", 5ULL << 30);
        tree.File("/home/ann/notes.txt", 1536);

        images = MakeRestoreCheckImages();
        frame = new wxFrame(nullptr, wxID_ANY, "Archive");
        owner = new wxPanel(frame);
        owner->Bind(EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            SMessage seen{event.getMessage(), event.getWParam(), event.getLParam()};
            if (event.getMessage() == kTreeMessage && event.getWParam() == 1) {
                seen.flags = ShellMessageTreeHit(event).flags;
            }
            if (event.getMessage() == kListMessage && event.getWParam() == 4) {
                seen.flags = ShellMessageListHit(event).flags;
                seen.row = ShellMessageListHit(event).item;
            }
            messages.push_back(seen);
        });
        EXPECT_TRUE(
            treeView.Create(owner, 1037, wxRect(0, 0, 300, 400), kTreeMessage, images.get()));
        EXPECT_TRUE(
            listView.Create(owner, 1036, wxRect(310, 0, 600, 400), kListMessage, images.get()));
        frame->SetClientSize(920, 410);
        frame->Show();
        gui::waitFor([this] { return frame->IsShownOnScreen(); });
        gui::yieldToEvents();
    }
    ~ArchiveViewsGui() override {
        listView.Destroy();
        treeView.Destroy();
        frame->Destroy();
        gui::yieldToEvents();
    }

    wxTreeCtrl& Tree() { return *treeView.GetWindow(); }
    wxListCtrl& List() { return *listView.GetWindow(); }
    std::vector<std::string> ChildTexts(const wxTreeItemId& node) {
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = Tree().GetFirstChild(node, cookie); child.IsOk();
             child = Tree().GetNextChild(node, cookie)) {
            texts.push_back(Tree().GetItemText(child).utf8_string());
        }
        return texts;
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> names;
        for (long row = 0; row < List().GetItemCount(); ++row) {
            names.push_back(List().GetItemText(row, 0).utf8_string());
        }
        return names;
    }
    long RowOf(const std::string& name) {
        const std::vector<std::string> names = Rows();
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<long>(found - names.begin());
    }
    wxWindow& Inner() {
        for (wxWindow* const child : List().GetChildren()) {
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
                return *child;
            }
        }
        return List();
    }
    // A point of the row in the list's inner window, at x.
    wxPoint RowPoint(long row, int x) {
        for (int y = 0; y < Inner().GetClientSize().y; ++y) {
            int flags = 0;
            if (List().HitTest(wxPoint(x, y), flags) == row) {
                return {x, y + 1};
            }
        }
        ADD_FAILURE() << "row " << row << " not hit";
        return {};
    }
    void Mouse(wxWindow& window, wxEventType type, const wxPoint& point) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
        gui::yieldToEvents();
    }
    void ClickHeader(int column) {
        wxListEvent event(wxEVT_LIST_COL_CLICK, List().GetId());
        event.m_col = column;
        event.SetEventObject(&List());
        List().GetEventHandler()->ProcessEvent(event);
        gui::yieldToEvents();
    }

    CTestTree tree;
    std::unique_ptr<wxImageList> images;
    wxFrame* frame = nullptr;
    wxPanel* owner = nullptr;
    CArchiveItemTree treeView;
    CArchiveItemList listView;
    std::vector<SMessage> messages;
};

TEST_F(ArchiveViewsGui, TheTreeMakesItsNodesAsTheyOpenAndKeepsTheRootOpen) {
    treeView.SetRoot(tree.root.get());
    const wxTreeItemId root = Tree().GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(Tree().GetItemText(root).utf8_string(), "Archive");
    // Nothing below the root exists until it opens.
    EXPECT_EQ(Tree().GetChildrenCount(root, false), 0u);
    EXPECT_TRUE(Tree().ItemHasChildren(root));
    treeView.ExpandToDepth(3);
    EXPECT_TRUE(Tree().IsExpanded(root));
    EXPECT_EQ(ChildTexts(root), std::vector<std::string>{"/"});
    const wxTreeItemId slash = treeView.FindNode(tree.At("/"));
    EXPECT_TRUE(Tree().IsExpanded(slash));
    const wxTreeItemId home = treeView.FindNode(tree.At("/home"));
    EXPECT_TRUE(Tree().IsExpanded(home));
    const wxTreeItemId ann = treeView.FindNode(tree.At("/home/ann"));
    ASSERT_TRUE(ann.IsOk());
    // Depth 3 opens three levels: ann is there, closed, its folders not made yet.
    EXPECT_FALSE(Tree().IsExpanded(ann));
    EXPECT_EQ(Tree().GetChildrenCount(ann, false), 0u);

    // Opening ann makes its folders only, sorted; Letters holds files only: no button.
    Tree().Expand(ann);
    gui::yieldToEvents();
    EXPECT_EQ(ChildTexts(ann), (std::vector<std::string>{"Letters", "Photos"}));
    EXPECT_FALSE(Tree().ItemHasChildren(treeView.FindNode(tree.At("/home/ann/Letters"))));
    const wxTreeItemId photos = treeView.FindNode(tree.At("/home/ann/Photos"));
    EXPECT_TRUE(Tree().ItemHasChildren(photos));
    EXPECT_EQ(Tree().GetChildrenCount(photos, false), 0u);

    // Selecting a folder makes its nodes and tells the owner.
    messages.clear();
    Tree().SelectItem(photos);
    gui::yieldToEvents();
    EXPECT_EQ(ChildTexts(photos), std::vector<std::string>{"Holiday"});
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().message, kTreeMessage);
    EXPECT_EQ(messages.back().wParam, CArchiveItemTree::kSelectionChanged);
    EXPECT_EQ(treeView.GetSelectedItem(), tree.At("/home/ann/Photos"));

    // The root stays open; another node closes.
    Tree().Collapse(root);
    EXPECT_TRUE(Tree().IsExpanded(root));
    Tree().Collapse(ann);
    EXPECT_FALSE(Tree().IsExpanded(ann));

    // The pictures follow the ticks: unticked, ticked, and partly ticked above.
    EXPECT_EQ(Tree().GetItemState(photos), CArchiveItemTree::StateImageOf(1));
    tree.At("/home/ann/Photos/Holiday")->SetCheckState(0);
    treeView.RefreshCheckImages();
    EXPECT_EQ(Tree().GetItemState(treeView.FindNode(tree.At("/home/ann/Photos/Holiday"))),
              CArchiveItemTree::StateImageOf(0));
    EXPECT_EQ(Tree().GetItemState(photos), CArchiveItemTree::StateImageOf(2));
    EXPECT_EQ(Tree().GetItemState(root), CArchiveItemTree::StateImageOf(2));

    // A press on a state picture reaches the owner before the tree handles it, with the hit.
    Tree().EnsureVisible(photos);
    gui::yieldToEvents();
    wxRect rect;
    ASSERT_TRUE(Tree().GetBoundingRect(photos, rect, false));
    bool pressed = false;
    for (int x = 0; x < Tree().GetClientSize().x && !pressed; ++x) {
        const wxPoint point(x, rect.y + rect.height / 2);
        int flags = 0;
        if (Tree().HitTest(point, flags) == photos && (flags & wxTREE_HITTEST_ONITEMSTATEICON)) {
            messages.clear();
            Mouse(Tree(), wxEVT_LEFT_DOWN, point);
            pressed = true;
        }
    }
    ASSERT_TRUE(pressed);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().wParam, CArchiveItemTree::kButtonDown);
    EXPECT_NE(messages.front().flags & wxTREE_HITTEST_ONITEMSTATEICON, 0);
    // The tree does not change the picture by itself.
    EXPECT_EQ(Tree().GetItemState(photos), CArchiveItemTree::StateImageOf(2));

    // A new root drops the nodes.
    treeView.SetRoot(nullptr);
    EXPECT_FALSE(Tree().GetRootItem().IsOk());
    EXPECT_EQ(treeView.GetSelectedItem(), nullptr);
}

TEST_F(ArchiveViewsGui, TheListShowsAFolderSortsByHeaderAndTellsTheOwner) {
    listView.ShowFolder(tree.At("/home/ann"));
    gui::yieldToEvents();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Letters", "Photos", "disk.img", "notes.txt"}));
    EXPECT_EQ(List().GetItemText(RowOf("disk.img"), 2).utf8_string(), "5242880 KB");
    EXPECT_EQ(List().GetItemText(RowOf("notes.txt"), 2).utf8_string(), "2 KB");
    EXPECT_EQ(List().GetItemText(RowOf("notes.txt"), 1).utf8_string(), "plain text document");
    EXPECT_EQ(List().GetItemText(RowOf("Photos"), 1).utf8_string(), "Folder");
    EXPECT_EQ(List().GetItemText(RowOf("Photos"), 2).utf8_string(), "");
    EXPECT_FALSE(List().GetItemText(RowOf("notes.txt"), 3).empty());
    std::vector<std::string> headers;
    for (int column = 0; column < List().GetColumnCount(); ++column) {
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        List().GetColumn(column, header);
        headers.push_back(header.GetText().utf8_string());
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"Name", "Type", "Size", "Created"}));

    // Size twice: largest first; then Name: ascending, folders first.
    ClickHeader(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Letters", "Photos", "notes.txt", "disk.img"}));
    ClickHeader(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"disk.img", "notes.txt", "Letters", "Photos"}));
    ClickHeader(0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Letters", "Photos", "disk.img", "notes.txt"}));

    // Double clicks: a folder row hands its item over, a file row its index.
    messages.clear();
    Mouse(Inner(), wxEVT_LEFT_DCLICK, RowPoint(RowOf("Photos"), wxutil::dpiScale(60)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, CArchiveItemList::kFolderOpened);
    EXPECT_EQ(messages[0].lParam, reinterpret_cast<std::intptr_t>(tree.At("/home/ann/Photos")));
    messages.clear();
    Mouse(Inner(), wxEVT_LEFT_DCLICK, RowPoint(RowOf("notes.txt"), wxutil::dpiScale(60)));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, CArchiveItemList::kFileOpened);
    EXPECT_EQ(messages[0].lParam, RowOf("notes.txt"));

    // The button released on a row's state picture (the left half of its picture).
    wxRect icon;
    const long notes = RowOf("notes.txt");
    ASSERT_TRUE(List().GetSubItemRect(notes, 0, icon, wxLIST_RECT_ICON));
    messages.clear();
    Mouse(Inner(), wxEVT_LEFT_UP, RowPoint(notes, icon.x + wxutil::dpiScale(16) / 2));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, CArchiveItemList::kStateClicked);
    EXPECT_EQ(messages[0].row, notes);
    EXPECT_NE(messages[0].flags & wxLIST_HITTEST_ONITEMSTATEICON, 0);
    // On the name, no state click.
    messages.clear();
    Mouse(Inner(), wxEVT_LEFT_UP, RowPoint(notes, wxutil::dpiScale(80)));
    EXPECT_TRUE(messages.empty());

    // The pictures follow the ticks.
    EXPECT_EQ(listView.RowStateImage(notes), 2);
    tree.At("/home/ann/notes.txt")->SetCheckState(0);
    listView.RefreshCheckImages();
    EXPECT_EQ(listView.RowStateImage(notes), 1);

    // Ctrl+A selects every row.
    wxKeyEvent key(wxEVT_KEY_UP);
    key.m_keyCode = 'A';
    key.SetControlDown(true);
    key.SetEventObject(&Inner());
    Inner().GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(List().GetSelectedItemCount(), 4);
    listView.SelectAll(false);
    EXPECT_EQ(List().GetSelectedItemCount(), 0);

    listView.ShowFolder(nullptr);
    EXPECT_EQ(List().GetItemCount(), 0);
}

}  // namespace
