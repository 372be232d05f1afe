/*
 * Tests CFilesFoldersTreeCtrl in a real window over real folders. A test puts entries on disk,
 * makes them the roots of a CVolumesFileSystem and adds that to the tree of an STreeFrame. It then
 * drives the tree through its methods, made-up wx events or volume news, and checks the items,
 * their stored check states and what a CRecordingTreeListener wrote down. Selection reports come
 * after a delay and news from other threads arrives through events, so tests have to run events
 * before they look. Check boxes are switched on before a file system is added, and listeners are
 * taken off before they go out of scope.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wx.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/components/wx/FilesFoldersTreeCtrl.h"
#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/BaseSkinProvider.h"
#include "portal/RemoteFileSystemBase.h"
#include "vanto/core/Exception.h"
#include "vanto/data/FavoritesFileSystem.h"
#include "vanto/data/JsonValueStore.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/WxText.h"

namespace common::components::wx {
namespace {

namespace gt = vanto::gui::win32::testing;
using testing::CScratchFolder;
using testing::CVolumesFileSystem;
using vanto::P;

// What the tree told one listener, in order.
class CRecordingTreeListener : public IFilesFoldersTreeCtrlListener {
public:
    // Grows with each file system and folder report until a test clears it. State and path reports
    // are not logged here; they replace the members below, which hold the latest one only.
    std::vector<std::string> events;
    P<vanto::IFileSystem> fileSystem;
    std::vector<std::string> path;
    // URI path and check state of each entry in the last report: 0 is unchecked, 1 checked, 2
    // partly checked.
    std::vector<std::pair<std::string, int>> states;

    // A null file system is a report of its own, "filesystem none", which the tree sends when
    // nothing is shown any more.
    void setFileSystem(P<vanto::IFileSystem> shown, P<vanto::IIconFactory>) override {
        fileSystem = shown;
        events.push_back(shown ? "filesystem" : "filesystem none");
    }
    // Null and empty URIs are both logged as "(none)". A real folder has an absolute path and
    // gives "folder /...", the prefix STreeFrame::select() waits for.
    void onFolderSelected(P<vanto::IURI> folder) override {
        events.push_back("folder " + (folder && !folder->isEmpty() ? folder->getPath().toStdString()
                                                                   : std::string("(none)")));
    }
    // The list is cleared first, so entries of an earlier report cannot pass for part of this one.
    void onSelectionStatesChanged(P<vanto::IArray> changed) override {
        states.clear();
        for (std::int32_t i = 0; i < changed->getCount(); ++i) {
            auto* state =
                vanto::interfaceCast<IFilesFoldersCtrlListenerBase::CItemUriSelectionState>(
                    changed->get(i));
            states.emplace_back(state->getUri()->getPath().toStdString(), state->getState());
        }
    }
    // Keeps the names from the top level down to the selected folder, for example "A", "two".
    void onSelectionPathChanged(P<vanto::IArray> items) override {
        path.clear();
        for (std::int32_t i = 0; i < items->getCount(); ++i) {
            path.push_back(vanto::interfaceCast<IQuickFileSystemNavigatorItem>(items->get(i))
                               ->getName()
                               .toStdString());
        }
    }
    bool canShowTreeContextMenu(std::int32_t, std::int32_t, vanto::IURI*) override { return true; }
};

// A shown frame filled by one tree. The raw pointers follow the wx ownership rule: the frame
// deletes its child window, and the frame itself goes through Destroy(). The frame has to be
// declared before the tree, as members are initialised in that order and the tree needs its
// parent.
struct STreeFrame {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Folders", wxDefaultPosition, wxSize(360, 420));
    CFilesFoldersTreeCtrl* tree;

    explicit STreeFrame(const P<vanto::gui::IBaseSkinProvider>& skin = nullptr)
        : tree(new CFilesFoldersTreeCtrl(frame, wxID_ANY, skin)) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(tree, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // Lets the window appear and the sizer lay out the tree before the test touches it.
        gt::yieldToEvents();
    }
    ~STreeFrame() {
        // Destroy() only marks a top-level window for deletion, which happens once events run.
        // Without the yield the tree would outlive this object and still be registered with its
        // file systems.
        frame->Destroy();
        gt::yieldToEvents();
    }

    std::string text(const wxTreeItemId& item) const {
        return wxutil::fromWxString(tree->GetItemText(item)).toStdString();
    }
    // Direct children only. A folder not read yet gives an empty list even while it shows an
    // expander; use ItemHasChildren() to tell the two apart.
    std::vector<wxTreeItemId> children(const wxTreeItemId& item) const {
        std::vector<wxTreeItemId> out;
        // Holds the position of the walk, so the same cookie has to go into each GetNextChild()
        // call.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            out.push_back(child);
        }
        return out;
    }
    // Keeps the order on screen, so comparing the result with a list checks the sorting as well.
    std::vector<std::string> names(const wxTreeItemId& item) const {
        std::vector<std::string> out;
        for (const wxTreeItemId& child : children(item)) {
            out.push_back(text(child));
        }
        return out;
    }
    // Wants the exact name, case included, and gives an invalid item if there is none; check
    // IsOk() before use.
    wxTreeItemId child(const wxTreeItemId& item, const std::string& name) const {
        for (const wxTreeItemId& c : children(item)) {
            if (text(c) == name) {
                return c;
            }
        }
        return wxTreeItemId();
    }
    // Not a pure lookup: findItem() reads the folders on the way, so asking for a deep folder
    // fills the levels above it.
    wxTreeItemId at(const CScratchFolder& folder, const std::string& relative) const {
        return tree->findItem(*folder.uri(relative));
    }
    // Gives -1 when the tree has no such item, so a missing item cannot be mistaken for an
    // unchecked one, which is 0.
    int state(const CScratchFolder& folder, const std::string& relative) const {
        const wxTreeItemId item = at(folder, relative);
        return item.IsOk() ? tree->itemData(item)->checkState : -1;
    }
    // Selects the item and waits for the report that follows the selection delay.
    void select(const wxTreeItemId& item, CRecordingTreeListener& listener) const {
        // Cleared first, or the report of an earlier selection would end the wait at once.
        listener.events.clear();
        tree->SelectItem(item);
        // The result is not checked here. If the report never comes, the log stays without it and
        // the caller's own expectations fail.
        testing::waitLong([&] {
            // A change first reports "folder (none)", which lacks the "/" and so does not end the
            // wait.
            return std::any_of(listener.events.begin(), listener.events.end(),
                               [](const std::string& e) { return e.rfind("folder /", 0) == 0; });
        });
    }
    // The state image the item shows, -1 for none.
    int shownState(const wxTreeItemId& item) const { return tree->GetItemState(item); }
};

// Relative paths of the checked URIs below the folder, sorted.
std::vector<std::string> checkedBelow(CFilesFoldersTreeCtrl& tree, const CScratchFolder& folder) {
    const P<vanto::IArray> uris = tree.getCheckedUris();
    // With the "/" at the end, the prefix cut off leaves "R/docs/". A URI from outside the folder
    // keeps its full path and so stands out in a failed comparison.
    const std::string base = folder.path().string() + "/";
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < uris->getCount(); ++i) {
        std::string path = vanto::interfaceCast<vanto::IURI>(uris->get(i))->getPath().toStdString();
        out.push_back(path.rfind(base, 0) == 0 ? path.substr(base.size()) : path);
    }
    // The order in which the tree lists its checked URIs is not under test, so it is evened out
    // here. Expected lists have to be written in sorted order.
    std::sort(out.begin(), out.end());
    return out;
}

P<CVolumesFileSystem> volumesOf(std::vector<P<vanto::IURI>> roots) {
    // The roots are in place before a tree sees the file system, so its first reading finds them
    // and no news is needed.
    auto fileSystem = vanto::newObject<CVolumesFileSystem>();
    fileSystem->setRoots(std::move(roots));
    return fileSystem;
}

// Each call gives the same global factory. The tree wants the factory a file system was added with
// when it is removed, so tests use this for both. The raw pointer relies on the global
// registration to keep the object alive.
vanto::IIconFactory* icons() {
    return vanto::globalObject<vanto::IIconFactory>().get();
}

// Checks that folders are read late, sorted naturally and found by URI. Natural order compares the
// digits as numbers: "track2" comes before "track10", where plain text order would put "track10"
// first.
TEST(FolderTree, FillsFoldersWhenFirstNeededInNaturalOrder) {
    CScratchFolder disk("tree-fill");
    // "track2" and "Track2" are two folders only where names are case-sensitive, so the temporary
    // folder must be on such a disk.
    for (const char* entry : {"A/track10/", "A/track2/", "A/Track2/", "A/leaf/", "A/file.txt",
                              "A/track2/deeper/", "B/inner/", "B/inner/x/"}) {
        disk.put(entry);
    }
    const auto fileSystem = volumesOf({disk.uri("A/"), disk.uri("B/")});
    STreeFrame f;
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());

    // One file system: its roots are the top-level items; the first is opened and filled.
    const wxTreeItemId root = f.tree->GetRootItem();
    ASSERT_EQ(f.names(root), (std::vector<std::string>{"A", "B"}));
    const wxTreeItemId a = f.child(root, "A");
    const wxTreeItemId b = f.child(root, "B");
    EXPECT_TRUE(f.tree->itemData(a)->childrenFetched);
    // Natural order, case kept apart; files are not shown.
    EXPECT_EQ(f.names(a), (std::vector<std::string>{"leaf", "Track2", "track2", "track10"}));

    // B is not read until it is opened.
    EXPECT_FALSE(f.tree->itemData(b)->childrenFetched);
    // No child items yet but an expander all the same: the tree cannot know what B holds before
    // reading it, and without the expander nobody could open it.
    EXPECT_EQ(f.tree->GetChildrenCount(b, false), 0u);
    EXPECT_TRUE(f.tree->ItemHasChildren(b));
    // Opening fills the folder before Expand() returns, so the names can be checked with no wait.
    f.tree->Expand(b);
    EXPECT_EQ(f.names(b), (std::vector<std::string>{"inner"}));

    // A folder without sub-folders loses its expander once read.
    const wxTreeItemId leaf = f.child(a, "leaf");
    // Shown although the folder is empty, for the same reason as with B; only the reading below
    // finds that out.
    EXPECT_TRUE(f.tree->ItemHasChildren(leaf));
    f.tree->Expand(leaf);
    EXPECT_FALSE(f.tree->ItemHasChildren(leaf));

    // Finding a folder reads the way to it; with or without the trailing "/".
    const wxTreeItemId deeper =
        f.tree->findItem(*CScratchFolder::uriOfPath((disk.path() / "A/track2/deeper").string()));
    // The URI above has no "/" at the end, while the tree got its folders in folder form, so this
    // shows that both forms meet the same item.
    ASSERT_TRUE(deeper.IsOk());
    EXPECT_EQ(f.text(deeper), "deeper");
    // A folder that is not on disk gives an invalid item and no exception.
    EXPECT_FALSE(f.tree->findItem(*disk.uri("A/none/")).IsOk());
}

// Choosing "one" and then "two" quickly must report "two" alone, so that a list does not load
// folders the user only passes through.
TEST(FolderTree, ReportsOnlyTheSettledSelectionWithItsPath) {
    CScratchFolder disk("tree-select");
    disk.put("A/one/");
    disk.put("A/two/");
    const auto fileSystem = volumesOf({disk.uri("A/")});
    STreeFrame f;
    CRecordingTreeListener listener;
    f.tree->addListener(&listener);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());

    // The two selections follow each other before the test runs events again, so the second
    // replaces the first while its delay is still open.
    f.tree->SelectItem(f.at(disk, "A/one/"));
    f.tree->SelectItem(f.at(disk, "A/two/"));
    ASSERT_TRUE(testing::waitLong([&] { return !listener.path.empty(); }));
    // The condition never holds, so this runs events for the whole timeout. A late report for
    // "one" would arrive now and spoil the log compared below.
    gt::waitFor([] { return false; });
    const std::string two = (disk.path() / "A/two/").string();
    // Each change tells "no folder" at once; only the last one is reported after the delay.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"folder (none)", "folder (none)",
                                                         "filesystem", "folder " + two}));
    // The listener gets the very object that was added, not a stand-alone copy or a wrapper.
    EXPECT_EQ(listener.fileSystem.get(), fileSystem.get());
    // The path starts at "A" and not at "Local", because a single file system has no node of its
    // own.
    EXPECT_EQ(listener.path, (std::vector<std::string>{"A", "two"}));
    // The listener is declared after the frame and therefore destroyed first, so the tree has to
    // let go of its pointer before the test ends.
    f.tree->removeListener(&listener);
}

// Volume news may come from any thread, but items may be changed only on the one that runs the
// window. The test sends the news from a second thread and looks for the result after running
// events.
TEST(FolderTree, VolumeNewsFromAnotherThreadAddAndRemoveRoots) {
    CScratchFolder disk("tree-volumes");
    disk.put("A/sub/");
    disk.put("Stick/photos/");
    const auto fileSystem = volumesOf({disk.uri("A/")});
    STreeFrame f;
    CRecordingTreeListener listener;
    f.tree->addListener(&listener);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
    // A selected folder below A lets the test see what a rebuild does to the selection.
    f.select(f.at(disk, "A/sub/"), listener);
    ASSERT_EQ(f.names(f.tree->GetRootItem()), (std::vector<std::string>{"A"}));

    // The roots change before the news goes out: the news carries an empty URI, so the tree can
    // learn of "Stick" only by reading the roots again.
    fileSystem->setRoots({disk.uri("A/"), disk.uri("Stick/")});
    // join() blocks the window's thread until announce() is back. A listener that waited for that
    // thread to do the work would hang here, so the tree must only pass the news on.
    std::thread([&] { fileSystem->announce(true); }).join();
    ASSERT_TRUE(testing::waitLong(
        [&] { return f.tree->GetChildrenCount(f.tree->GetRootItem(), false) == 2; }));
    EXPECT_EQ(f.names(f.tree->GetRootItem()), (std::vector<std::string>{"A", "Stick"}));
    // The selection survives the rebuild.
    EXPECT_EQ(f.tree->GetSelection(), f.at(disk, "A/sub/"));

    // Cleared so that a "filesystem none" found below can come only from the removal.
    listener.events.clear();
    fileSystem->setRoots({disk.uri("A/")});
    std::thread([&] { fileSystem->announce(false); }).join();
    ASSERT_TRUE(testing::waitLong(
        [&] { return f.tree->GetChildrenCount(f.tree->GetRootItem(), false) == 1; }));
    EXPECT_EQ(f.names(f.tree->GetRootItem()), (std::vector<std::string>{"A"}));
    // Searched for, not compared as a whole list, since other reports may come before or after it.
    EXPECT_NE(std::find(listener.events.begin(), listener.events.end(), "filesystem none"),
              listener.events.end());
    f.tree->removeListener(&listener);
}

// A file system on another thread may still be about to call a listener while the control is being
// destroyed. The tree therefore registers a separate bridge object, which may outlive it.
TEST(FolderTree, VolumeNewsAfterTheControlIsGoneReachNothing) {
    CScratchFolder disk("tree-bridge");
    disk.put("A/");
    const auto fileSystem = volumesOf({disk.uri("A/")});
    // Declared outside the block so that this reference keeps the bridge alive after the frame and
    // its tree are gone.
    P<vanto::IFileSystemVolumeListener> bridge;
    {
        STreeFrame f;
        f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
        // The tree registers exactly one listener with the file system.
        EXPECT_EQ(fileSystem->listenerCount(), 1u);
        // A file system that has copied its listener list keeps the bridge past the control.
        bridge = f.tree->getVolumeBridge();
    }
    // Already zero here, because the frame's destructor runs events until the tree is really
    // deleted.
    EXPECT_EQ(fileSystem->listenerCount(), 0u);
    // There is nothing to compare: the test passes if neither call reaches the deleted tree.
    std::thread([&] {
        bridge->onVolumeAdded(fileSystem.get(), *disk.uri("A/"));
        bridge->onVolumeRemoved(fileSystem.get(), *disk.uri("A/"));
    }).join();
    // Runs whatever the bridge may have posted, so a late access to the tree would happen inside
    // this test and not in a later one.
    gt::yieldToEvents();
}

// Removing one file system must leave the others' items alone and not rebuild the whole tree,
// which would close opened folders.
TEST(FolderTree, RemovingAFileSystemTakesOnlyItsNode) {
    CScratchFolder disk("tree-remove");
    disk.put("one/x/");
    disk.put("two/y/");
    disk.put("three/z/");
    disk.put("three/z/deep/");
    const auto first = volumesOf({disk.uri("one/")});
    const auto second = volumesOf({disk.uri("two/")});
    const auto third = volumesOf({disk.uri("three/")});
    STreeFrame f;
    CRecordingTreeListener listener;
    f.tree->addListener(&listener);
    f.tree->addFileSystem(vanto::String("First"), first.get(), icons());
    f.tree->addFileSystem(vanto::String("Second"), second.get(), icons());
    f.tree->addFileSystem(vanto::String("Third"), third.get(), icons());
    const wxTreeItemId root = f.tree->GetRootItem();
    ASSERT_EQ(f.names(root), (std::vector<std::string>{"First", "Second", "Third"}));
    // Kept to compare later: a rebuild would make a new item for the same folder, and the old id
    // would no longer match.
    const wxTreeItemId z = f.at(disk, "three/z/");
    ASSERT_TRUE(z.IsOk());
    f.tree->Expand(z);

    // Not shown, or shown with another icon factory: nothing changes.
    const auto stranger = volumesOf({});
    // This file system was never added; removing it is a no-op, not an error.
    f.tree->removeFileSystem(stranger.get(), icons());
    auto otherIcons = vanto::newObject<vanto::win32::CIconFactory>();
    // The global factory was used for adding, so a second factory object does not match and the
    // call throws.
    EXPECT_THROW(f.tree->removeFileSystem(first.get(), otherIcons.get()), vanto::CError);
    // The failed call must leave all three nodes in place, "First" included.
    EXPECT_EQ(f.names(root).size(), 3u);

    f.tree->removeFileSystem(first.get(), icons());
    EXPECT_EQ(f.names(root), (std::vector<std::string>{"Second", "Third"}));
    // Taking the node away also ends the registration for volume news.
    EXPECT_EQ(first->listenerCount(), 0u);
    // The other file systems' items stay as they were, opened folders included, and still
    // name their own file system.
    EXPECT_EQ(f.at(disk, "three/z/"), z);
    EXPECT_TRUE(f.tree->IsExpanded(z));
    // "Third" has moved from third to second place. An item that found its file system by its old
    // position would now name a wrong one.
    f.select(z, listener);
    EXPECT_EQ(listener.fileSystem.get(), third.get());
    f.tree->removeListener(&listener);
}

// A folder of the disk as an online service: connected only once asked, and asking fails
// while the service refuses.
class COnlineFolderFileSystem : public portal::CRemoteFileSystemBase {
public:
    // The folders come from a local file system with this one root; this class adds the connection
    // on top.
    explicit COnlineFolderFileSystem(const P<vanto::IURI>& root) : m_disk(volumesOf({root})) {}
    bool isConnected() override { return connected; }
    // Counts refused attempts too. A refusal throws before the flag is set, so the service stays
    // unconnected and can be asked again.
    std::int32_t connect(vanto::gui::IWindow*) override {
        ++connects;
        if (refuse) {
            throw vanto::CException(vanto::String("refused"), vanto::String("test"));
        }
        connected = true;
        return kConnected;
    }
    bool isUriSupported(const vanto::IURI& uri) override { return m_disk->isUriSupported(uri); }
    // The counter shows the test whether the tree read the roots earlier than it should.
    P<vanto::IConstEnum> getRootUris() override {
        ++rootReads;
        return m_disk->getRootUris();
    }
    // An override hides the base class's other overloads of the same name, so the
    // using-declaration after it brings them back into view.
    P<vanto::IFileObjectCursor> createFolderContentsCursor(const vanto::IURI& folder,
                                                           const vanto::String& filter) override {
        return m_disk->createFolderContentsCursor(folder, filter);
    }
    using CRemoteFileSystemBase::createFolderContentsCursor;
    P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override {
        return m_disk->createFileObject(uri);
    }
    P<vanto::IURI> getIconUri() override { return nullptr; }
    P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI& uri) override {
        return m_disk->createStreamFactory(uri);
    }
    // Public so that a test can change the service's behaviour and read the counters directly.
    bool connected = false;
    bool refuse = false;
    int connects = 0;
    int rootReads = 0;

private:
    P<CVolumesFileSystem> m_disk;
};

// Closes the message boxes that open, writing down their caption and text.
class CMessageCloser : public wxModalDialogHook {
public:
    // Works from construction to destruction, so a block around the object limits which dialogs
    // are caught.
    CMessageCloser() { Register(); }
    ~CMessageCloser() override { Unregister(); }
    // Any result other than wxID_NONE keeps the dialog from being shown and becomes what
    // ShowModal() returns. The caller thus sees OK, and the test does not stop at a box nobody can
    // close.
    int Enter(wxDialog* dialog) override {
        if (auto* const box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            seen.push_back(box->GetCaption().utf8_string() + ": " +
                           box->GetMessage().utf8_string());
        } else {
            // Other dialogs have no message text to read, so only their title is noted.
            seen.push_back(dialog->GetTitle().utf8_string());
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> seen;
};

// An online service may ask for a login or be slow, so the tree must not connect or read until its
// node is opened. The test follows one service through waiting, a refused attempt, a successful
// one and removal.
TEST(FolderTree, OnlineFileSystemsWaitUnderTheirNodeUntilTheUserOpensThem) {
    CScratchFolder disk("tree-online");
    disk.put("local/a/");
    disk.put("usb/b/");
    disk.put("albums/Harbour/");
    const auto local = volumesOf({disk.uri("local/")});
    const auto usb = volumesOf({disk.uri("usb/")});
    const auto online = vanto::newObject<COnlineFolderFileSystem>(disk.uri("albums/"));
    STreeFrame f;
    CRecordingTreeListener listener;
    f.tree->addListener(&listener);
    // The online file system is added between the two local ones, so the order checked below
    // cannot come from the order of adding.
    f.tree->addFileSystem(vanto::String("Computer"), local.get(), icons());
    f.tree->addFileSystem(vanto::String("Photos"), online.get(), icons());
    f.tree->addFileSystem(vanto::String("Stick"), usb.get(), icons());
    const wxTreeItemId root = f.tree->GetRootItem();
    // The "Online" node follows the other file systems.
    ASSERT_EQ(f.names(root), (std::vector<std::string>{"Computer", "Stick", "Online"}));
    const wxTreeItemId group = f.child(root, "Online");
    EXPECT_TRUE(f.tree->IsBold(group));
    EXPECT_TRUE(f.tree->IsExpanded(group));
    ASSERT_EQ(f.names(group), (std::vector<std::string>{"Photos"}));
    const wxTreeItemId photos = f.child(group, "Photos");
    // The expander is the way to connect, so it must be there while the node has no children.
    EXPECT_TRUE(f.tree->ItemHasChildren(photos));
    EXPECT_EQ(f.names(photos).size(), 0u);
    EXPECT_EQ(online->rootReads, 0) << "not read before it is opened";
    EXPECT_EQ(online->connects, 0);

    // Picking the node before it is connected shows nothing.
    listener.events.clear();
    f.tree->SelectItem(photos);
    // Runs events for the whole timeout, well past the selection delay, to show that no folder
    // report follows.
    gt::waitFor([] { return false; });
    EXPECT_EQ(listener.events, (std::vector<std::string>{"folder (none)"}));

    // A refused connection is told by name and leaves the node closed.
    online->refuse = true;
    {
        // Without it, opening the node would block in the error box. It lives only for this block,
        // so a box opened later would not be swallowed unseen.
        CMessageCloser closer;
        f.tree->Expand(photos);
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0],
                  "Connection failed: The remote filesystem could not establish a connection to "
                  "'Photos'.\nPlease try again or contact the support of your supplier.");
    }
    // The node can be opened again after the failure, which the next step does.
    EXPECT_FALSE(f.tree->IsExpanded(photos));
    // After a refusal the tree must not go on to read the roots.
    EXPECT_EQ(online->rootReads, 0);

    // Opening it connects, then reads and opens it.
    online->refuse = false;
    f.tree->Expand(photos);
    // Two attempts: the refused one and this one.
    EXPECT_EQ(online->connects, 2);
    EXPECT_TRUE(f.tree->IsExpanded(photos));
    // The service's root folder hangs below its node with its own name, "albums"; its contents are
    // one level further down.
    ASSERT_EQ(f.names(photos), (std::vector<std::string>{"albums"}));
    const wxTreeItemId albums = f.child(photos, "albums");
    f.tree->Expand(albums);
    EXPECT_EQ(f.names(albums), (std::vector<std::string>{"Harbour"}));
    f.select(albums, listener);
    // Items below the "Online" node report the online file system, not one of the local ones.
    EXPECT_EQ(listener.fileSystem.get(), online.get());

    // The "Online" node goes with its last file system.
    f.tree->removeFileSystem(online.get(), icons());
    EXPECT_EQ(f.names(root), (std::vector<std::string>{"Computer", "Stick"}));
    f.tree->removeListener(&listener);
}

// The file list beside the tree creates and renames folders itself and tells the tree, which has
// to change single items without reading everything again.
TEST(FolderTree, FollowsFoldersTheListCreatesAndRenames) {
    CScratchFolder disk("tree-list-news");
    disk.put("A/old/inner/");
    disk.put("A/keep/");
    const auto fileSystem = volumesOf({disk.uri("A/")});
    STreeFrame f;
    f.tree->setCheckBoxes(true);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
    const wxTreeItemId a = f.at(disk, "A/");
    ASSERT_EQ(f.names(a), (std::vector<std::string>{"keep", "old"}));

    // A folder the list made appears below its parent at once.
    disk.put("A/made/");
    // The URI has no "/" at the end, yet the folder is found below as "A/made/", so the tree
    // brings it into folder form.
    f.tree->onFolderCreated(CScratchFolder::uriOfPath((disk.path() / "A/made").string()));
    // The new folder goes to the end. Sorted, it would stand between "keep" and "old".
    EXPECT_EQ(f.names(a), (std::vector<std::string>{"keep", "old", "made"}));
    EXPECT_TRUE(f.at(disk, "A/made/").IsOk());

    // A checked folder the list renamed keeps its item, under the new name and URI, and its
    // parent's list of checked entries follows.
    wxTreeEvent click(wxEVT_TREE_STATE_IMAGE_CLICK, f.tree, f.at(disk, "A/old/"));
    // Runs the handler at once, as a click on the check box would, so "old" is checked before it
    // is renamed.
    f.tree->GetEventHandler()->ProcessEvent(click);
    // The disk changes before the tree is told, so anything the tree reads in answer is already
    // under the new name.
    std::filesystem::rename(disk.path() / "A/old", disk.path() / "A/new");
    f.tree->onItemRenamed(disk.uri("A/old/"), disk.uri("A/new/"));
    gt::yieldToEvents();
    // The search reads the way to the folder, so a forgotten item with the old URI would be found
    // here.
    EXPECT_FALSE(f.at(disk, "A/old/").IsOk());
    const wxTreeItemId renamed = f.at(disk, "A/new/");
    ASSERT_TRUE(renamed.IsOk());
    EXPECT_EQ(f.text(renamed), "new");
    EXPECT_EQ(f.names(renamed), (std::vector<std::string>{"inner"}));
    // Exactly one entry: the old path must not stay behind in the checked set beside the new one.
    EXPECT_EQ(checkedBelow(*f.tree, disk), (std::vector<std::string>{"A/new/"}));
}

// A favourite shows a folder a second time, so a search by URI has two candidates. It must pick
// the item in the real file system, whose parents form the true path.
TEST(FolderTree, FavouritesComeFirstAndAreSkippedWhenSearching) {
    CScratchFolder disk("tree-favourites");
    disk.put("A/sub/inner/");
    disk.put("A/other/");
    const auto fileSystem = volumesOf({disk.uri("A/")});
    // Kept in a map in memory, so the test neither reads nor changes anyone's saved favourites.
    const P<vanto::IValueStore> store = vanto::newObject<vanto::CJsonValueStore>(
        vanto::newObject<vanto::CVariantMap>(), vanto::kValueStoreReadWrite);
    store->setBool(vanto::String("firststart"), false);
    STreeFrame f;
    CRecordingTreeListener listener;
    f.tree->addListener(&listener);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
    f.tree->setFavorites(vanto::String("Favorites"), store);
    ASSERT_NE(f.tree->getFavorites(), nullptr);
    // Added to the favourites file system itself and not through the tree; the rebuild after it
    // makes the tree read the new entry.
    f.tree->getFavorites()->addFavoriteByUri(disk.uri("A/sub/"));
    f.tree->rebuild();
    const wxTreeItemId root = f.tree->GetRootItem();
    // "Favorites" comes first although "Local" was added before it. With a second node at the top,
    // "Local" now has its own instead of showing its roots there.
    ASSERT_EQ(f.names(root), (std::vector<std::string>{"Favorites", "Local"}));
    const wxTreeItemId favourites = f.child(root, "Favorites");
    EXPECT_EQ(f.names(favourites), (std::vector<std::string>{"sub"}));

    // Searching goes past the favourites to the folder itself.
    const wxTreeItemId sub = f.at(disk, "A/sub/");
    ASSERT_TRUE(sub.IsOk());
    // Two steps up from "sub" lead over "A" to "Local". The favourite of the same name would have
    // "Favorites" as its direct parent.
    EXPECT_EQ(f.tree->GetItemParent(f.tree->GetItemParent(sub)), f.child(root, "Local"));

    // The default selection is the first file system that is not the favourites.
    f.tree->selectDefault();
    EXPECT_EQ(f.tree->GetSelection(), f.child(root, "Local"));

    // Removing a favourite through its menu command.
    f.select(f.children(favourites).front(), listener);
    // The command carries no item; it acts on the selected one, which is why the favourite is
    // selected first.
    wxCommandEvent remove(wxEVT_MENU, CFilesFoldersTreeCtrl::kRemoveFavoriteId);
    f.tree->GetEventHandler()->ProcessEvent(remove);
    EXPECT_TRUE(f.names(favourites).empty());
    // The entry is gone from the favourites file system too, not only from the tree.
    EXPECT_FALSE(f.tree->getFavorites()->isUriSupported(*disk.uri("A/sub/")));

    // Without favourites the one file system's roots are the top level again.
    f.tree->removeFavorites();
    // The root item is asked for again, since the top level has been built anew.
    EXPECT_EQ(f.names(f.tree->GetRootItem()), (std::vector<std::string>{"A"}));
    f.tree->removeListener(&listener);
}

// One step of a check sequence: a click on a folder's check box in the tree, or a check or
// uncheck of an entry in the file list while the tree shows its folder.
struct SCheckStep {
    // Remove and Create change the disk only; the tree is not told and meets the change at its
    // next reading.
    enum Kind { Click, ListCheck, ListUncheck, Remove, Create } kind;
    std::string folder;  // the clicked folder, or the folder the list shows
    // A "/" at the end marks a folder. Empty for a click, but never for a list step, which looks
    // at its last character.
    std::string entry;   // the entry of the list, relative to that folder
};

// One row of the table: the steps run in order, then both the item states and the complete set of
// checked URIs are compared.
struct SCheckCase {
    // Shown with a failure, since all rows run inside one test.
    const char* name;
    std::vector<SCheckStep> steps;
    // Expected states after the steps ("" is the root folder R).
    std::vector<std::pair<std::string, int>> states;
    // Sorted, and as short as possible: a fully checked folder stands for all it holds, so "R/"
    // alone means everything below R.
    std::vector<std::string> checked;
};

// R/ holds docs/ (a.txt, b.txt), music/ (x.mp3, sub/ (y.mp3)), empty/ and top.txt.
void makeCheckTree(const CScratchFolder& disk) {
    for (const char* entry : {"R/docs/a.txt", "R/docs/b.txt", "R/music/x.mp3", "R/music/sub/y.mp3",
                              "R/empty/", "R/top.txt"}) {
        disk.put(entry);
    }
}

// States are 0 unchecked, 1 checked and 2 partly checked. Example: clicking "R/music/" gives it
// state 1 and the set holds "R/music/". Clicking "R/music/sub/" then clears that folder, so
// "music" drops to 2 and the set names what is left, "R/music/x.mp3".
TEST(FolderTreeChecks, SequencesOfTreeAndListChecks) {
    using S = SCheckStep;
    // Files have no items in the tree but still count. With docs, music and empty all checked, R
    // stays at 2 until "top.txt" is checked in the list; then it becomes 1, and the four entries
    // merge into "R/".
    const std::vector<SCheckCase> cases = {
        {"a checked folder makes its parent partly checked",
         {{S::Click, "R/docs/", ""}},
         {{"R/", 2}, {"R/docs/", 1}, {"R/music/", 0}},
         {"R/docs/"}},
        {"a checked parent checks what was read below it",
         {{S::Click, "R/", ""}},
         {{"R/", 1}, {"R/docs/", 1}, {"R/music/sub/", 1}},
         {"R/"}},
        {"all sub-folders checked but a file left: partly checked",
         {{S::Click, "R/docs/", ""}, {S::Click, "R/music/", ""}, {S::Click, "R/empty/", ""}},
         {{"R/", 2}, {"R/music/sub/", 1}},
         {"R/docs/", "R/empty/", "R/music/"}},
        {"checking the last file in the list completes the parent",
         {{S::Click, "R/docs/", ""},
          {S::Click, "R/music/", ""},
          {S::Click, "R/empty/", ""},
          {S::ListCheck, "R/", "top.txt"}},
         {{"R/", 1}},
         {"R/"}},
        {"one file checked in the list: the file, not the folder",
         {{S::ListCheck, "R/docs/", "a.txt"}},
         {{"R/", 2}, {"R/docs/", 2}},
         {"R/docs/a.txt"}},
        {"every file of a folder checked in the list checks the folder",
         {{S::ListCheck, "R/docs/", "a.txt"}, {S::ListCheck, "R/docs/", "b.txt"}},
         {{"R/", 2}, {"R/docs/", 1}},
         {"R/docs/"}},
        {"unchecking a checked sub-folder leaves its siblings",
         {{S::Click, "R/music/", ""}, {S::Click, "R/music/sub/", ""}},
         {{"R/", 2}, {"R/music/", 2}, {"R/music/sub/", 0}},
         {"R/music/x.mp3"}},
        {"clicking a partly checked folder clears everything below it",
         {{S::Click, "R/music/", ""}, {S::Click, "R/music/sub/", ""}, {S::Click, "R/music/", ""}},
         {{"R/", 0}, {"R/music/", 0}, {"R/music/sub/", 0}},
         {}},
        {"a sub-folder checked in the list checks its tree item",
         {{S::ListCheck, "R/music/", "sub/"}},
         {{"R/music/", 2}, {"R/music/sub/", 1}},
         {"R/music/sub/"}},
        {"a sub-folder unchecked in the list clears its tree item",
         {{S::Click, "R/music/", ""}, {S::ListUncheck, "R/music/", "sub/"}},
         {{"R/music/", 2}, {"R/music/sub/", 0}},
         {"R/music/x.mp3"}},
        // A folder emptied on disk keeps no "checked" state from entries that are gone.
        {"stale entries of an emptied folder",
         {{S::ListCheck, "R/docs/", "a.txt"},
          {S::Remove, "R/docs/", "a.txt"},
          {S::Remove, "R/docs/", "b.txt"},
          {S::ListUncheck, "R/docs/", "b.txt"}},
         {{"R/", 0}, {"R/docs/", 0}},
         {}},
        // A folder the tree does not show (made after R was read) stays in the checked set.
        {"a folder checked in the list without a tree item",
         {{S::Create, "R/", "late/"}, {S::ListCheck, "R/", "late/"}},
         {{"R/", 2}},
         {"R/late/"}},
    };
    for (const SCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder, file system and window are new for each row, so no checks or deleted files carry
        // over.
        CScratchFolder disk("tree-checks");
        makeCheckTree(disk);
        const auto fileSystem = volumesOf({disk.uri("R/")});
        STreeFrame f;
        CRecordingTreeListener listener;
        f.tree->addListener(&listener);
        f.tree->setCheckBoxes(true);
        f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
        // Everything is read, as a user who opened every folder would have it.
        f.tree->ExpandAll();
        for (const SCheckStep& step : c.steps) {
            // Looked up for each step, as an earlier step may have changed the tree.
            const wxTreeItemId folder = f.at(disk, step.folder);
            ASSERT_TRUE(folder.IsOk()) << step.folder;
            const P<vanto::IURI> entry = disk.uri(step.folder + step.entry);
            switch (step.kind) {
                case S::Click: {
                    wxTreeEvent click(wxEVT_TREE_STATE_IMAGE_CLICK, f.tree, folder);
                    f.tree->GetEventHandler()->ProcessEvent(click);
                    break;
                }
                case S::ListCheck:
                case S::ListUncheck:
                    // select() empties the log and waits for a new report, which does not come if
                    // the selection stays the same. A second list step in the same folder would
                    // run into the full timeout.
                    if (f.tree->GetSelection() != folder) {
                        f.select(folder, listener);
                    }
                    // 1 stands for a check and 0 for an uncheck. The tree takes the news as one
                    // about the folder it has selected, hence the selection before it.
                    f.tree->onItemSelected(
                        step.kind == S::ListCheck ? 1 : 0,
                        step.entry.back() == '/'
                            ? entry
                            : CScratchFolder::uriOfPath(
                                  (disk.path() / (step.folder + step.entry)).string()));
                    break;
                case S::Remove:
                    // Takes a file or an empty folder only, and does not complain if the entry is
                    // already gone.
                    std::filesystem::remove(disk.path() / (step.folder + step.entry));
                    break;
                case S::Create:
                    disk.put(step.folder + step.entry);
                    break;
            }
        }
        // The picture on an item is numbered one above its state: 0 shows image 1, 1 shows image 2
        // and 2 shows image 3. An item without a check box gives -1.
        for (const auto& [folder, state] : c.states) {
            EXPECT_EQ(f.state(disk, folder), state) << folder;
            // The check box shows the stored state.
            EXPECT_EQ(f.shownState(f.at(disk, folder)), state + 1) << folder;
        }
        // Compares the whole set, so an entry left over from an earlier step fails the row even if
        // all the states are right.
        EXPECT_EQ(checkedBelow(*f.tree, disk), c.checked);
        f.tree->removeListener(&listener);
    }
}

// The tree keeps check states in its items, so a rebuild drops them. Whoever owns the control must
// hold the list of URIs and set it again.
TEST(FolderTreeChecks, CheckedUrisComeBackAfterARebuild) {
    CScratchFolder disk("tree-restore");
    makeCheckTree(disk);
    // The file system recognises virtual folders by "/virtual" in the path, so this name alone
    // makes the folder one.
    disk.put("R/virtual/inner/");
    const auto fileSystem = volumesOf({disk.uri("R/")});
    STreeFrame f;
    f.tree->setCheckBoxes(true);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
    P<vanto::IArray> wanted;
    vanto::newArray(wanted);
    wanted->add(disk.uri("R/docs/").get());
    wanted->add(disk.uri("R/music/sub/").get());
    // Unlike the table test, nothing was opened before: the tree has to find its way to
    // "R/music/sub/" by itself.
    f.tree->setCheckedUris(wanted);
    EXPECT_EQ(checkedBelow(*f.tree, disk), (std::vector<std::string>{"R/docs/", "R/music/sub/"}));
    // Only "sub" is checked; "x.mp3" beside it is not, so "music" is partly checked.
    EXPECT_EQ(f.state(disk, "R/music/"), 2);

    // A rebuild loses the states; the owner puts them back.
    f.tree->rebuild();
    EXPECT_TRUE(checkedBelow(*f.tree, disk).empty());
    // The same array is used a second time, so the first call must have left it unchanged.
    f.tree->setCheckedUris(wanted);
    EXPECT_EQ(checkedBelow(*f.tree, disk), (std::vector<std::string>{"R/docs/", "R/music/sub/"}));

    // A folder the file system calls virtual shows no check box; its children can have one.
    const wxTreeItemId virtualFolder = f.at(disk, "R/virtual/");
    ASSERT_TRUE(virtualFolder.IsOk());
    // No image at all, which differs from the empty box of an unchecked folder.
    EXPECT_EQ(f.shownState(virtualFolder), wxTREE_ITEMSTATE_NONE);
    // Its URI is handed out only to those who ask for virtual ones too.
    f.tree->SelectItem(virtualFolder);
    // The answer is an empty URI and not null, so callers can call its methods without a check.
    EXPECT_TRUE(f.tree->getSelectedUri(false)->isEmpty());
    EXPECT_EQ(f.tree->getSelectedUri(true)->toString().toStdString(),
              disk.uri("R/virtual/")->toString().toStdString());
}

// The list can work out full checks from the checked URIs, but not that a sub-folder is partly
// checked. The tree has to report that when the folder is selected.
TEST(FolderTreeChecks, PartlyCheckedSubFoldersReachTheList) {
    CScratchFolder disk("tree-liststates");
    makeCheckTree(disk);
    const auto fileSystem = volumesOf({disk.uri("R/")});
    STreeFrame f;
    CRecordingTreeListener listener;
    f.tree->addListener(&listener);
    f.tree->setCheckBoxes(true);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
    f.tree->ExpandAll();
    wxTreeEvent click(wxEVT_TREE_STATE_IMAGE_CLICK, f.tree, f.at(disk, "R/music/sub/"));
    // Checks "sub" only, which leaves "music" and R partly checked.
    f.tree->GetEventHandler()->ProcessEvent(click);
    f.select(f.at(disk, "R/"), listener);
    const std::string music = (disk.path() / "R/music/").string();
    // Just one entry: "docs" and "empty" are unchecked and not mentioned, and "sub" is not a
    // direct child of R.
    EXPECT_EQ(listener.states, (std::vector<std::pair<std::string, int>>{{music, 2}}));
    f.tree->removeListener(&listener);
}

// Makes a picture of the skinned tree for people to look at. The picture is not compared with
// anything here; only the three check states are tested.
TEST(FolderTree, Screenshot) {
    CScratchFolder disk("tree-shot");
    // The folders cover what the picture should show: natural order ("Holiday 2" before "Holiday
    // 10"), several levels, and files that get no item.
    for (const char* entry :
         {"Projects/Backups 2024/", "Projects/Backups 2025/", "Projects/Disc images/",
          "Projects/Photos/Holiday 2/", "Projects/Photos/Holiday 10/", "Projects/Photos/Family/",
          "Projects/Photos/Family/x.jpg", "Projects/Music/Live/", "Projects/Music/Studio/",
          "Projects/Music/a.flac", "Projects/Videos/", "Projects/notes.txt", "Archive/2019/"}) {
        disk.put(entry);
    }
    const auto fileSystem = volumesOf({disk.uri("Projects/"), disk.uri("Archive/")});
    STreeFrame f(testing::defaultSkin());
    // A fixed size keeps pictures from different runs comparable.
    f.frame->SetClientSize(320, 300);
    f.tree->setCheckBoxes(true);
    f.tree->addFileSystem(vanto::String("Local"), fileSystem.get(), icons());
    P<vanto::IArray> wanted;
    vanto::newArray(wanted);
    // All three folders in "Photos" are checked and it holds no file of its own, so it becomes
    // checked as a whole. In "Music" only "Live" is, while "Studio" and "a.flac" are not, so it is
    // partly checked, and "Projects" with it.
    wanted->add(disk.uri("Projects/Photos/Holiday 2/").get());
    wanted->add(disk.uri("Projects/Photos/Holiday 10/").get());
    wanted->add(disk.uri("Projects/Photos/Family/").get());
    wanted->add(disk.uri("Projects/Music/Live/").get());
    f.tree->setCheckedUris(wanted);
    f.tree->Expand(f.at(disk, "Projects/Photos/"));
    f.tree->Expand(f.at(disk, "Projects/Music/"));
    f.tree->SelectItem(f.at(disk, "Projects/Music/"));
    // Runs events for the whole timeout, so that the selection delay is over and the tree is
    // painted before the capture.
    gt::waitFor([] { return false; });
    EXPECT_EQ(f.state(disk, "Projects/Photos/"), 1);
    EXPECT_EQ(f.state(disk, "Projects/Music/"), 2);
    EXPECT_EQ(f.state(disk, "Projects/"), 2);
    const wxImage shot = gt::captureWindow(*f.frame);
    gt::saveScreenshot(shot, "folder-tree");
}

}  // namespace
}  // namespace common::components::wx
