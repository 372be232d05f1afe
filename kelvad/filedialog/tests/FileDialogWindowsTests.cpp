// The open and save dialogs as the requests make them: real windows on the test display,
// driven through their events, with the locations of a fake phone and the local disk.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/dialog/wx/tests/FileFoldersDialogSupport.h"
#include "kelvad/filedialog/AddDialog.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/filedialog/FileOpenDialogEx.h"
#include "kelvad/filedialog/FileOpenDialogOld.h"
#include "kelvad/filedialog/tests/FileDialogTestSupport.h"
#include "portal/PortalManager.h"
#include "portal/flickr/FlickrPortal.h"
#include "portal/flickr/tests/support/FlickrTestService.h"
#include "portal/picasa/PicasaPortal.h"
#include "portal/tests/support/OAuth2Service.h"
#include "portalpp/PortalClient.h"
#include "vanto/core/Cast.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/smart/win32/SmartFileSystem.h"
#include "vanto/filesystem/smart/win32/SmartUri.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace kelvat {
namespace {

namespace fs = std::filesystem;
namespace dt = common::dialog::wx::testing;
namespace gt = vanto::gui::win32::testing;
using vanto::IURI;
using vanto::P;
using vanto::String;

// The same text is written to the fake phone's device.txt and used as the device part of each URI
// from phoneUri, so a picked object and the registered device agree. The tests find the phone in
// the tree by its name, "Pixel", and not by this id.
const std::string kPhoneId = "mtp:1234:5678:SN7";

// The locations of the tests: the local disk is a folder of the test ("disk", with folder
// icons), the portable devices one fake phone with a picture in its camera folder, the smart
// file system the process's own.
class CTestSource : public IFileDialogLocationSource {
public:
    // The phone's files are on disk before the device set over their folder is created, and the
    // source installs itself as the process's location source last, once its file systems can be
    // asked for.
    explicit CTestSource(const fs::path& root) : m_root(root) {
        const fs::path phone = root / "devices/phone";
        // Creating "data" creates the phone folder above it too. An ofstream makes no directories,
        // so without this step the three writes below would come to nothing without an error.
        fs::create_directories(phone / "data");
        // Each stream here is a temporary that is flushed and closed at the end of its statement,
        // so the next step finds a complete file.
        std::ofstream(phone / "device.txt") << "id=" << kPhoneId << "\nname=Pixel\ntype=4\n";
        // One object per line with tab-separated fields, the second field being the parent's id:
        // f1 lies in d1, d1 in s1, which makes the id path "/s1/d1/f1". The storage's name is
        // escaped, and "Internal%20storage" shows in the tree as "Internal storage". The size
        // comes from kPicture, so it agrees with the data file.
        std::ofstream(phone / "objects.txt")
            << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t5000000\n"
            << "d1\ts1\tfolder\tDCIM\t-\t-\t-\t-\n"
            << "f1\td1\tfile\tIMG_0001.JPG\tIMG_0001.JPG\tJfif\t" << kPicture.size() << "\t-\n";
        // The data file is named by the object's id, not by IMG_0001.JPG, and is written as binary
        // to keep the bytes as they are.
        std::ofstream(phone / "data/f1", std::ios::binary) << kPicture;
        // The member is kept because GetImagingFileSystem has to return the very object registered
        // with the manager, and the destructor needs it to take that object off again.
        imaging = vanto::newObject<vanto::imaging::win32::CImaging>(
            vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(
                (root / "devices").string()));
        vanto::getFileSystemManager()->addFileSystem(imaging.get());
        setFileDialogLocationSource(this);
    }
    // The source is a plain pointer to this object, so it is cleared before anything else goes.
    // The file system is then removed from the process-wide manager, so the next test can register
    // its own phone.
    ~CTestSource() override {
        setFileDialogLocationSource(nullptr);
        vanto::getFileSystemManager()->removeFileSystem(imaging.get());
    }

    // Each call makes a new file system with two roots, "disk" and "Desktop". The slash is
    // appended because the joined paths end without one and the tests write folder URIs with it.
    P<vanto::IFileSystem> NewLocalFileSystem() override {
        auto disk = vanto::newObject<common::components::wx::testing::CIconVolumesFileSystem>();
        disk->setRoots({dt::CScratchFolder::uriOfPath((m_root / "disk").string() + "/"),
                        dt::CScratchFolder::uriOfPath((m_root / "Desktop").string() + "/")});
        return disk;
    }
    bool IsPortableDeviceApiAvailable() override { return true; }
    P<vanto::IFileSystem> GetImagingFileSystem() override { return imaging; }
    P<vanto::IFileSystem> GetSmartFileSystem() override {
        return vanto::filesystem::smart::win32::getSmartFileSystem();
    }
    // One owner is remembered, the last window that asked; the image is ignored.
    void SetSmartOwner(std::uint64_t window, const P<vanto::gui::IImage>&) override {
        owner = window;
    }
    // Only the present owner can clear the field. If window A is replaced by window B and then A
    // goes, the value stays B; when B goes it becomes 0.
    void ReleaseSmartOwner(std::uint64_t window) override {
        if (owner == window) {
            owner = 0;
        }
    }
    P<vanto::IIconFactory> GetIconFactory() override {
        return vanto::globalObject<vanto::IIconFactory>();
    }
    P<portalpp::IPortal> CreatePortalByUri(const IURI& uri) override {
        return vanto::globalObject<portalpp::CPortalManager>()->createPortalByUri(uri);
    }

    // An object of the phone by the ids of its folders.
    static P<IURI> phoneUri(const std::string& path) {
        // The path is made of object ids and not of the names shown: "/s1/d1/f1" is IMG_0001.JPG
        // in DCIM. The device id goes in as the last part, and the parts between are left null.
        P<IURI> uri;
        return vanto::newURIFromParts(uri, String("wpd"), String::fromUTF8Bytes(path), String(""),
                                      String(vanto::null), String(vanto::null), String(vanto::null),
                                      String::fromUTF8Bytes(kPhoneId));
    }

    // The length 12 is the four escaped bytes plus the eight characters of " picture", so a change
    // of that text needs a new length. The space also ends the last hex escape. With the 5000
    // letters the picture has 5012 bytes, which a test compares with the copied file.
    static inline const std::string kPicture =
        std::string("\xff\xd8\xff\xe0 picture", 12) + std::string(5000, 'p');
    P<vanto::imaging::win32::CImaging> imaging;
    // Zero means that no window owns the smart file system.
    std::uint64_t owner = 0;

private:
    fs::path m_root;
};

// The world of a test: the disk, the user folders, the application with its settings file and
// the suite's default skin.
struct SWorld {
    // Declared first because the host and the source are built from its path. Members are
    // destroyed in reverse order, so the source is unregistered and the host is gone before the
    // folder is.
    dt::CScratchFolder folder{"filedialog"};
    testing::CFakeApp app;
    testing::CTestHost host{folder.path()};
    CTestSource source{folder.path()};

    // Entries that end with a slash are folders, the others files. "Desktop/" has to be there
    // because it is the fallback for a start folder that cannot be used, and because it is the
    // second root of the local file system.
    SWorld() {
        for (const char* entry : {"disk/Images/disc.iso", "disk/Images/notes.txt",
                                  "disk/Images/Old/", "disk/Music/song.mp3", "Desktop/"}) {
            folder.put(entry);
        }
        // The desktop of the tests is the folder's own.
        ::setenv("HOME", folder.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        // The order must follow the user folder ids, which are counted up from kUserFolderMusic.
        // Index 2 gives "user/Pictures/", the copy folder that a later test expects.
        const char* const names[] = {"Music", "Videos", "Pictures", "Documents"};
        for (int i = 0; i < 4; ++i) {
            host.folders[static_cast<unsigned>(kUserFolderMusic + i)] =
                (folder.path() / "user" / names[i]).u16string() + u"/";
        }
        host.skin = common::components::wx::testing::defaultSkin();
    }
    // Windows the test let go are destroyed while their folders still exist.
    ~SWorld() { gt::yieldToEvents(); }

    std::string path(const std::string& relative) const {
        return (folder.path() / relative).string();
    }
    std::u16string path16(const std::string& relative) const {
        return (folder.path() / relative).u16string();
    }
};

// Runs the open dialog modally with the script inside its loop; a script that leaves the
// window open ends it, so a failing test never hangs.
int runOpen(IFileOpenDialogEx& dialog, common::dialog::wx::CFileFoldersCtrlDialog* window,
            const std::function<void()>& script) {
    // Set inside the modal loop and checked after it, so a dialog that closes before the script
    // ran fails the test instead of passing with nothing tried.
    bool ran = false;
    // The call is queued before ShowModal and runs when the modal loop handles its first pending
    // events. An ASSERT in the script returns from the script alone, so the lines after it still
    // run and the loop still ends.
    wxTheApp->CallAfter([&] {
        script();
        ran = true;
        // A return code of -1 is taken as "nobody has ended the dialog yet". The -2 differs from
        // the kDialogOk and kDialogCancel that tests expect, so a script that forgot to close the
        // window shows up in the result.
        if (window && window->getModalData() && window->getModalData()->getReturnCode() == -1) {
            window->endModal(-2);
        }
    });
    const int code = dialog.ShowModal();
    EXPECT_TRUE(ran);
    return code;
}

// The reference does not keep the dialog alive; the caller's pointer has to outlast its use.
CFileOpenDialogEx& treeDialog(const P<IFileOpenDialogEx>& dialog) {
    auto* const tree = dynamic_cast<CFileOpenDialogEx*>(dialog.get());
    EXPECT_NE(tree, nullptr);
    return *tree;
}

// A null array gives an empty list, as does an array without items. The order of the items is
// kept, so tests can compare whole lists.
std::vector<std::string> pathsOf(const P<vanto::IArray>& uris) {
    std::vector<std::string> paths;
    for (std::int32_t i = 0; uris && i < uris->getCount(); ++i) {
        paths.push_back(vanto::interfaceCast<IURI>(uris->get(i))->toString().toStdString());
    }
    return paths;
}

// Expected values take the same way from path to URI as the folders given to the dialog, so both
// sides are spelled and escaped alike. A folder needs its trailing slash in the argument.
std::string fileUri(const std::string& path) {
    return dt::CScratchFolder::uriOfPath(path)->toString().toStdString();
}

// Reads the whole file as binary. A file that is missing or cannot be opened gives an empty
// string, which then fails the comparison with the expected bytes.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes down the items added while the dialog stays open.
class CAddListener : public vanto::CObject, public IFileDialogExListener {
public:
    // Each call appends one list, so the size of "added" counts the calls and its entries tell
    // what each call brought. Setting close to false is what keeps the dialog open after an add;
    // the last argument is not used.
    void OnItemsAdded(const P<vanto::IArray>& uris, bool* close, bool*) override {
        added.push_back(pathsOf(uris));
        *close = false;
    }
    std::vector<std::vector<std::string>> added;
};

// Opens the tree's items of the labels one below the other, as clicks on their buttons
// would, and selects the last; false when a label does not show up.
bool selectTreePath(common::dialog::wx::CFileFoldersCtrlDialog& window,
                    const std::vector<std::string>& labels) {
    // The first label is looked for below the root item, which itself is not matched. Among equal
    // labels on one level the first one wins.
    auto* const tree = window.getFolderTree();
    wxTreeItemId item = tree->GetRootItem();
    for (const std::string& label : labels) {
        wxTreeItemId found;
        // Children can appear some time after their parent was opened, so each try walks all
        // present children again with a fresh cookie until the label turns up or the wait gives
        // up.
        common::components::wx::testing::waitLong([&] {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie)) {
                if (tree->GetItemText(child).utf8_string() == label) {
                    found = child;
                    return true;
                }
            }
            return false;
        });
        // The wait ran out. Levels already opened stay open and the selection is left as it was.
        if (!found.IsOk()) {
            return false;
        }
        // The item is opened before the search goes one level down, since the next round waits for
        // its children. The last item of the path is opened too.
        tree->Expand(found);
        item = found;
    }
    tree->SelectItem(item);
    return true;
}

// The filter text is pairs of label and pattern separated by bars and closed by two of them. The
// first pair is in force when the dialog opens, so of the files in disk/Images only disc.iso is
// listed and notes.txt is left out.
SFileRequest imageRequest(const SWorld& world, const std::u16string& moduleKey) {
    return {u"Add files to the compilation",
            0x4F,
            u".iso",
            u"Disc images (*.iso)|*.iso|Text|*.txt|All Files|*.*||",
            world.path16("disk/Images/"),
            moduleKey};
}

TEST(FileOpenDialogWindow, ShowsTheLocationsOfTheBuildInTheSuitesSkin) {
    SWorld world;
    // The features have to be set before the dialog is created, since its categories are counted
    // before it is ever shown.
    world.host.features = {34, 51};
    P<IFileOpenDialogEx> dialog = createFileOpenDialog(
        nullptr, nullptr, imageRequest(world, u"AddFilesAndDirs"), true, true, nullptr, 27);
    auto& window = treeDialog(dialog).GetDialog();
    EXPECT_EQ(window.GetTitle(), "Add files to the compilation");
    // Category 0 holds the disk and the devices; the smart file system has its own.
    ASSERT_EQ(window.getCategoryCount(), 2);
    EXPECT_EQ(window.getCategoryButton(1)->GetLabel(), "Smart");
    // The pointer is first turned into a wxWindow pointer because the address of a base part can
    // differ from that of the whole object, and the owner is recorded as the address of the
    // wxWindow. It is set at creation, before ShowModal.
    EXPECT_EQ(world.source.owner, reinterpret_cast<std::uint64_t>(static_cast<wxWindow*>(&window)));
    // Several items, folders too, and the narrow-screen style only below 1024 pixels.
    EXPECT_EQ(window.getOptions(), 0x80 | 0x08);

    // The script stores what it saw and the checks follow after the loop. If an ASSERT ends the
    // script early, these stay empty and the comparisons below fail as well.
    std::vector<std::string> rows;
    std::string firstFilter;
    const int code = runOpen(*dialog, &window, [&] {
        dt::settleTree();
        ASSERT_TRUE(
            dt::waitListed(window, dt::CScratchFolder::uriOfPath(world.path("disk/Images/"))));
        // Taken before the walk through the phone's folders, which changes what the list shows.
        rows = dt::rowNames(window);
        firstFilter = window.getFilterChoice()->GetString(0).utf8_string();
        // The phone's storage opened in the tree, the disk's folder listed.
        EXPECT_TRUE(selectTreePath(window, {"Portable/Imaging", "Pixel", "Internal storage"}));
        // The condition is never true, so this waits out its full time, which lets late loading
        // and painting finish before the screenshot. The same call stands before the other
        // screenshots.
        gt::waitFor([] { return false; });
        auto* const tree = window.getFolderTree();
        // Selecting the storage moved the dialog away from the disk, so the folder is selected
        // again to get both into one picture: the phone open in the tree and the disk's folder in
        // the list.
        tree->selectUri(dt::CScratchFolder::uriOfPath(world.path("disk/Images/")).get());
        dt::waitListed(window, dt::CScratchFolder::uriOfPath(world.path("disk/Images/")));
        gt::waitFor([] { return false; });
        dt::screenshot(window, "file-open");
        dt::click(*window.getCancelButton());
    });
    EXPECT_EQ(code, kDialogCancel);
    // The label is shown without the star of its pattern: "Disc images (*.iso)" becomes "Disc
    // images (.iso)".
    EXPECT_EQ(firstFilter, "Disc images (.iso)");
    // The folder comes before the file and is not subject to the filter.
    EXPECT_EQ(rows, (std::vector<std::string>{"Old", "disc.iso"}));
    // The smart file system forgets the window when the dialog goes.
    const std::uint64_t owner = world.source.owner;
    // The first dialog is still alive here, so the two windows cannot share an address and the
    // change of owner can be told by comparing the numbers.
    P<IFileOpenDialogEx> second = createFileOpenDialog(
        nullptr, nullptr, imageRequest(world, u"AddFilesAndDirs"), true, true, nullptr, 27);
    EXPECT_NE(world.source.owner, owner);
    const std::uint64_t secondOwner = world.source.owner;
    dialog = nullptr;  // another window's going leaves the owner alone
    EXPECT_EQ(world.source.owner, secondOwner);
    second = nullptr;
    EXPECT_EQ(world.source.owner, 0u);
}

// The labels below a tree item, opened as a click on its button would.
std::vector<std::string> childLabels(wxTreeCtrl& tree, const wxTreeItemId& item) {
    std::vector<std::string> labels;
    // An invalid item, such as the first child of an empty tree, gives no labels instead of being
    // passed on to the tree.
    if (!item.IsOk()) {
        return labels;
    }
    // The root's children are read without opening it, because wxTreeCtrl does not allow a hidden
    // root to be expanded.
    if (item != tree.GetRootItem()) {
        tree.Expand(item);
    }
    // Unlike selectTreePath this does not wait: it reads the children that are there right after
    // the item was opened.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie)) {
        labels.push_back(tree.GetItemText(child).utf8_string());
    }
    return labels;
}

// The add dialog of a compilation over the machine's own file system: its tree starts at the
// computer as the desktop names it, with its places below, the start folder shown through the
// home folder, and a typed folder is added.
TEST(FileOpenDialogWindow, TheAddDialogStartsAtTheComputerAndAddsATypedFolder) {
    SWorld world;
    // Takes away the source that the world installed, so the dialog falls back on its own
    // locations and really looks at this machine. HOME still points to the scratch folder, which
    // makes "Home" and "~" lead there.
    setFileDialogLocationSource(nullptr);
    const P<CAddListener> listener = vanto::newObject<CAddListener>();
    const P<IFileOpenDialogEx> dialog = createFileOpenDialog(
        nullptr, nullptr, imageRequest(world, u"AddFilesAndDirs"), true, true, listener, 27);
    auto& window = treeDialog(dialog).GetDialog();
    std::vector<std::string> top;
    std::vector<std::string> below;
    std::vector<std::string> selectedPath;
    const int code = runOpen(*dialog, &window, [&] {
        dt::settleTree();
        ASSERT_TRUE(
            dt::waitListed(window, dt::CScratchFolder::uriOfPath(world.path("disk/Images/"))));
        auto* const tree = window.getFolderTree();
        top = childLabels(*tree, tree->GetRootItem());
        wxTreeItemIdValue cookie;
        const wxTreeItemId computer = tree->GetFirstChild(tree->GetRootItem(), cookie);
        for (const std::string& label : childLabels(*tree, computer)) {
            below.push_back(label);
        }
        gt::waitFor([] { return false; });
        // Walks from the selected item up to the root and puts each label in front, so Images,
        // disk, Home, Computer ends as Computer, Home, disk, Images. The root is left out.
        for (wxTreeItemId item = tree->GetSelection(); item.IsOk() && item != tree->GetRootItem();
             item = tree->GetItemParent(item)) {
            selectedPath.insert(selectedPath.begin(), tree->GetItemText(item).utf8_string());
        }
        dt::screenshot(window, "add-dialog-root");
        // ChangeValue sets the text without sending a text event; the path takes effect with the
        // click on OK.
        window.getFileNameField()->ChangeValue("~/disk/Images/Old");
        dt::focus(*window.getFileNameField());
        // OK adds the folder, but the listener answers that the dialog stays open. That is why
        // Cancel is clicked next and why the result of the run is kDialogCancel although something
        // was added.
        dt::click(*window.getOkButton());
        dt::click(*window.getCancelButton());
    });
    EXPECT_EQ(code, kDialogCancel);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), "Computer");
    // Both levels are searched for names of another system. The length is tested before the second
    // character is read, so labels of one character or none are passed over, while one such as
    // "C:" fails.
    for (const std::vector<std::string>* labels : {&top, &below}) {
        for (const std::string& label : *labels) {
            EXPECT_EQ(label.find("Windows"), std::string::npos) << label;
            EXPECT_FALSE(label.size() >= 2 && label[1] == ':') << "a drive letter: " << label;
        }
    }
    // The computer holds its places directly (no desktop between, no second computer), and
    // the start folder is reached through the home folder that holds it, not through the
    // file system's folders of other processes.
    EXPECT_NE(std::find(below.begin(), below.end(), "Home"), below.end());
    EXPECT_NE(std::find(below.begin(), below.end(), "Filesystem"), below.end());
    for (const char* const repeated : {"Desktop", "Computer"}) {
        EXPECT_EQ(std::find(below.begin(), below.end(), repeated), below.end()) << repeated;
    }
    EXPECT_EQ(selectedPath, (std::vector<std::string>{"Computer", "Home", "disk", "Images"}));
    ASSERT_EQ(listener->added.size(), 1u);
    // The path was typed without a slash at its end and is handed on with one, as the URI of a
    // folder.
    EXPECT_EQ(listener->added[0],
              std::vector<std::string>{fileUri(world.path("disk/Images/Old") + "/")});
}

TEST(FileOpenDialogWindow, PicksAreHandedOnAsLocalFiles) {
    SWorld world;
    world.host.features = {34};
    const P<CAddListener> listener = vanto::newObject<CAddListener>();
    SFileRequest request = imageRequest(world, u"AddFilesAndDirs");
    request.defaultExtension = u".jpg";
    request.filterText = u"Pictures (*.jpg)|*.jpg|All Files|*.*||";
    const P<IFileOpenDialogEx> dialog =
        createFileOpenDialog(nullptr, nullptr, request, true, true, listener, 26);
    auto& open = treeDialog(dialog);
    // The last argument of createFileOpenDialog chose this folder. Files that do not lie on a
    // local disk are copied to it before they are handed on.
    EXPECT_EQ(open.GetCopyFolder(), world.path16("user/Pictures/"));

    // A local file, a picture on the phone and a song of the smart file system, added while
    // the dialog stays open.
    P<vanto::IArray> picked = vanto::CArray::create(2);
    // The three picks take three different ways: the local file passes through as it is, the
    // phone's picture is copied to the copy folder, and the song is replaced by the disk file its
    // URI stands for.
    picked->add(dt::CScratchFolder::uriOfPath(world.path("disk/Images/notes.txt")).get());
    picked->add(CTestSource::phoneUri("/s1/d1/f1").get());
    vanto::filesystem::smart::win32::SmartUriData song;
    // The smart URI has a path of its own, "/Music/Albums/song.mp3", which is no place on the
    // disk. The real file is carried in this data, and the expected result, disk/Music/song.mp3,
    // can come from nowhere else.
    song.type = vanto::filesystem::smart::win32::kSmartMusic;
    song.level = 2;
    ASSERT_TRUE(
        song.setPath(dt::CScratchFolder::uriOfPath(world.path("disk/Music/song.mp3"))->toString()));
    picked->add(
        vanto::filesystem::smart::win32::makeSmartUri(String("/Music/Albums/song.mp3"), song)
            .get());
    // Starts as true so that the false checked below must have come from the listener by way of
    // onAccept.
    bool close = true;
    bool reset = false;
    // Called directly, without showing the window, so the conversion of the picks is tried apart
    // from the selection in the list.
    open.onAccept(picked, &close, &reset);
    ASSERT_EQ(listener->added.size(), 1u);
    // One call brings all three items, in the order they were picked.
    EXPECT_EQ(listener->added[0],
              (std::vector<std::string>{fileUri(world.path("disk/Images/notes.txt")),
                                        fileUri(world.path("user/Pictures/IMG_0001.JPG")),
                                        fileUri(world.path("disk/Music/song.mp3"))}));
    EXPECT_FALSE(close);  // the listener keeps the dialog open
    EXPECT_EQ(contents(world.path("user/Pictures/IMG_0001.JPG")), CTestSource::kPicture);

    // The same picture chosen in the window: a second copy beside the first.
    const int code = runOpen(*dialog, &open.GetDialog(), [&] {
        auto& window = open.GetDialog();
        dt::settleTree();
        ASSERT_TRUE(
            selectTreePath(window, {"Portable/Imaging", "Pixel", "Internal storage", "DCIM"}));
        // The row can show up while the folder is still being read, so the selection waits for
        // both: the name is there and the fetching has ended.
        ASSERT_TRUE(common::components::wx::testing::waitLong([&] {
            return dt::rowOf(window, "IMG_0001.JPG") >= 0 && !window.getFileList()->isFetching();
        }));
        dt::selectRows(window, {"IMG_0001.JPG"});
        // The loop is ended directly and not through the OK button, and the pick is then asked for
        // with GetSelection instead of being taken from the listener.
        window.endModal(kDialogOk);
    });
    ASSERT_EQ(code, kDialogOk);
    const std::vector<std::string> chosen = pathsOf(dialog->GetSelection());
    ASSERT_EQ(chosen.size(), 1u);
    // The copy made earlier in this test still holds the name IMG_0001.JPG, so the second copy has
    // to get another one rather than replace it.
    EXPECT_NE(chosen[0], fileUri(world.path("user/Pictures/IMG_0001.JPG")));
    // rfind with position 0 matches only at the very start, so this checks that the URI begins
    // with the copy folder. The exact new name is left open.
    EXPECT_EQ(chosen[0].rfind(fileUri(world.path("user/Pictures/")), 0), 0u) << chosen[0];
}

TEST(FileOpenDialogWindow, CallerMistakesAreToldAndTheRequestGoesOn) {
    SWorld world;
    const P<CAddListener> listener = vanto::newObject<CAddListener>();
    // The empty module key causes the first message, and the 0 passed as the folder id below
    // causes the other two.
    SFileRequest request = imageRequest(world, u"");
    const P<IFileOpenDialogEx> dialog =
        createFileOpenDialog(nullptr, nullptr, request, false, true, listener, 0);
    // Fatal on a wrong count, because the lines below index into the messages.
    ASSERT_EQ(world.app.messages.size(), 3u);
    EXPECT_EQ(world.app.messages[0].text,
              u"internal development error - no Module string specified for open file dialog! "
              u"Please specify a unique module string");
    for (int i : {1, 2}) {
        EXPECT_EQ(world.app.messages[i].text,
                  u"internal development error - wrong backup path id specified for open file "
                  u"dialog! Please specify a correct value");
        EXPECT_EQ(world.app.messages[i].style, kMessageIconError);
    }
    auto& open = treeDialog(dialog);
    EXPECT_TRUE(open.GetCopyFolder().empty());
    // With no key the section is the bare "SaveDialog"; with a key it is followed by an underscore
    // and the key, as in "SaveDialog_OnFileOpen".
    EXPECT_EQ(open.GetSettings().section, u"SaveDialog");
    // Without a copy folder only the local pick is handed on.
    P<vanto::IArray> picked = vanto::CArray::create(2);
    // The phone's picture stands first, so the result shows that a pick which cannot be copied is
    // dropped and the ones after it still go on.
    picked->add(CTestSource::phoneUri("/s1/d1/f1").get());
    picked->add(dt::CScratchFolder::uriOfPath(world.path("disk/Music/song.mp3")).get());
    bool close = true;
    bool reset = false;
    open.onAccept(picked, &close, &reset);
    ASSERT_EQ(listener->added.size(), 1u);
    EXPECT_EQ(listener->added[0],
              (std::vector<std::string>{fileUri(world.path("disk/Music/song.mp3"))}));
    // The missing copy folder is not replaced by the desktop.
    EXPECT_FALSE(fs::exists(world.path("Desktop/IMG_0001.JPG")));
    // The dialog opens all the same.
    EXPECT_EQ(runOpen(*dialog, &open.GetDialog(),
                      [&] { dt::click(*open.GetDialog().getCancelButton()); }),
              kDialogCancel);
    // A listener is kept only when several items may be chosen.
    const P<IFileOpenDialogEx> single = createFileOpenDialog(
        nullptr, nullptr, imageRequest(world, u"OnFileOpen"), false, false, listener, 27);
    // The same picks are accepted by the single-choice dialog, yet the listener's count stays at
    // one, the call from before.
    treeDialog(single).onAccept(picked, &close, &reset);
    EXPECT_EQ(listener->added.size(), 1u);
    EXPECT_EQ(treeDialog(single).GetDialog().getOptions(), 0x80 | 0x04);
}

// The rectangle and folder of each run, per module key and per project type.
TEST(FileOpenDialogWindow, PlacementIsRememberedPerModuleKeyAndProjectType) {
    SWorld world;
    // One run of the dialog: notes where it appeared, goes to a folder, moves the window if asked
    // to, and cancels. The records are written although the run ends with Cancel.
    const auto runAndMove = [&](const std::u16string& key, const std::string& folder,
                                const wxRect& moveTo, wxRect& shownAt) {
        SFileRequest request = imageRequest(world, key);
        // Without a path from the caller, the request asks for no particular start folder.
        request.initialPath.clear();
        const P<IFileOpenDialogEx> dialog =
            createFileOpenDialog(nullptr, nullptr, request, false, false, nullptr, 27);
        auto& window = treeDialog(dialog).GetDialog();
        return runOpen(*dialog, &window, [&] {
            // Read before anything is moved, so this is the placement the dialog chose for itself.
            shownAt = window.GetRect();
            dt::settleTree();
            window.showUri(dt::CScratchFolder::uriOfPath(world.path(folder)));
            dt::waitListed(window, dt::CScratchFolder::uriOfPath(world.path(folder)));
            // An empty rectangle, such as wxRect(), means that the window is left where it
            // appeared.
            if (!moveTo.IsEmpty()) {
                window.SetSize(moveTo);
                // A window manager may apply the new geometry with a delay. Closing the dialog
                // before that could record the old rectangle, so the script waits until the window
                // reports the new one.
                gt::waitFor([&] { return window.GetRect() == moveTo; });
            }
            dt::click(*window.getCancelButton());
        });
    };
    wxRect shown;
    // First run of a key: the main window's content area less a tenth on each side.
    EXPECT_EQ(runAndMove(u"OnFileOpen", "disk/Music/", wxRect(40, 50, 700, 500), shown),
              kDialogCancel);
    // With a tenth taken off each side, 800 by 640 at 200, 160 belongs to a content area of 1000
    // by 800 at 100, 80: 100 + 100 = 200 and 80 + 80 = 160.
    EXPECT_EQ(shown, wxRect(200, 160, 800, 640));
    // The next run of the key opens where the last one ended; another key does not.
    EXPECT_EQ(runAndMove(u"OnFileOpen", "disk/Images/", wxRect(), shown), kDialogCancel);
    EXPECT_EQ(shown, wxRect(40, 50, 700, 500));
    // The first key already has a record by now, so the default rectangle seen here shows that
    // this key did not pick it up.
    runAndMove(u"SelectImageBrowse", "disk/Images/Old/", wxRect(300, 200, 640, 480), shown);
    EXPECT_EQ(shown, wxRect(200, 160, 800, 640));
    // Another project type keeps its own records.
    world.host.projectType = u"Audio Disc";
    // This run does not move the window, and the default rectangle is recorded all the same: the
    // dump is expected to hold posx 200 for this project type.
    runAndMove(u"OnFileOpen", "disk/Images/", wxRect(), shown);
    EXPECT_EQ(shown, wxRect(200, 160, 800, 640));

    const std::string key = "HKEY_CURRENT_USER\\Software\\Quilmont\\Quilmont Tarnwell Suite 2017\\";
    const std::string dump = world.host.dump();
    // Each record is the key's path, the value's name and the value, separated by bars. For
    // OnFileOpen under "Data Disc" the folder is that of the second run, disk/Images, while the
    // position is still the one set in the first run, since the second left the window alone.
    for (const std::string& line :
         {key + "Data Disc\\SaveDialog_OnFileOpen|InitialDirectory|" + world.path("disk/Images/"),
          key + "Data Disc\\SaveDialog_OnFileOpen|posx|40",
          key + "Data Disc\\SaveDialog_OnFileOpen|posy|50",
          key + "Data Disc\\SaveDialog_OnFileOpen|width|700",
          key + "Data Disc\\SaveDialog_OnFileOpen|height|500",
          key + "Data Disc\\SaveDialog_SelectImageBrowse|InitialDirectory|" +
              world.path("disk/Images/Old/"),
          key + "Data Disc\\SaveDialog_SelectImageBrowse|posx|300",
          key + "Audio Disc\\SaveDialog_OnFileOpen|posx|200",
          key + "Audio Disc\\SaveDialog_OnFileOpen|InitialDirectory|" +
              world.path("disk/Images/")}) {
        // The line break is part of the search, so "posx|40" does not match a record such as
        // "posx|400".
        EXPECT_NE(dump.find(line + "\n"), std::string::npos) << line << "\n" << dump;
    }
}

TEST(FileOpenDialogWindow, FirstFolderOfTheRequest) {
    SWorld world;
    world.folder.put("disk/Locked/");
    // With all rights taken away the folder exists but cannot be listed, which sets this case
    // apart from the missing folder. The rights are given back at the end of the test so that the
    // scratch folder can be cleared.
    fs::permissions(world.path("disk/Locked"), fs::perms::none);
    const struct {
        const char* what;
        std::string initialPath;
        std::string shown;
    } cases[] = {
        {"a folder", world.path("disk/Music/"), "disk/Music/"},
        {"a folder without its separator", world.path("disk/Music"), "disk/Music/"},
        {"a file", world.path("disk/Images/disc.iso"), "disk/Images/"},
        {"a missing folder", world.path("disk/Gone/"), "Desktop/"},
        {"a file in a missing folder", world.path("disk/Gone/a.iso"), "Desktop/"},
        {"a folder that cannot be listed", world.path("disk/Locked/"), "Desktop/"},
    };
    // The cases share one module key, so later ones run with the record of an earlier one in
    // place. An unusable path must still lead to the desktop and not to that recorded folder.
    for (const auto& c : cases) {
        SFileRequest request = imageRequest(world, u"OnFileOpen");
        request.initialPath = fs::path(c.initialPath).u16string();
        const P<IFileOpenDialogEx> dialog =
            createFileOpenDialog(nullptr, nullptr, request, false, false, nullptr, 27);
        auto& window = treeDialog(dialog).GetDialog();
        std::string shown;
        {
            // The access check sees the real user: the superuser's test process borrows
            // the real user id of nobody while it opens the dialog.
            const dt::CPlainRealUser nobody;
            runOpen(*dialog, &window, [&] {
                dt::settleTree();
                // There may be no current folder yet when the loop starts, so the wait asks for a
                // folder first and then for the end of its listing. If it runs out, "(none)" or a
                // wrong folder shows in the failure text.
                common::components::wx::testing::waitLong([&] {
                    const P<IURI> folder = window.getFileList()->getCurrentFolder();
                    return folder && !window.getFileList()->isFetching();
                });
                const P<IURI> folder = window.getFileList()->getCurrentFolder();
                shown = folder ? folder->toString().toStdString() : "(none)";
                dt::click(*window.getCancelButton());
            });
        }
        EXPECT_EQ(shown, fileUri(world.path(c.shown))) << c.what;
    }
    // Done after the last case, and needed before the world goes and its folder with it.
    fs::permissions(world.path("disk/Locked"), fs::perms::owner_all);
}

TEST(FileOpenDialogWindow, VersionOneOpensTheClassicDialog) {
    SWorld world;
    // The stored version is looked at when a dialog is created, so it is set first here and set
    // anew for each round of the loop at the end.
    world.host.storedVersion = 1;
    world.host.features = {34, 51};
    const P<IFileOpenDialogEx> dialog = createFileOpenDialog(
        nullptr, nullptr, imageRequest(world, u"OnFileOpen"), false, true, nullptr, 27);
    // The request returns the common interface, so the kind of dialog is told by the cast: null
    // would mean that the tree dialog was made.
    auto* const classic = dynamic_cast<CFileOpenDialogOld*>(dialog.get());
    ASSERT_NE(classic, nullptr);
    CAddDialog& add = classic->GetAddDialog();
    ASSERT_NE(add.GetOkButton(), nullptr);
    EXPECT_EQ(add.GetTitle(), "Add files to the compilation");
    EXPECT_FALSE(add.IsFinishMode());
    // The classic dialog is used through the same interface as the tree dialog, so it has to
    // answer these calls too: adding a category yields 0 and Enable yields true.
    EXPECT_EQ(dialog->AddCategory(String(u"Online")), 0);
    EXPECT_TRUE(dialog->Enable(false));

    // Cancelled: nothing chosen.
    wxTheApp->CallAfter([&] { dt::click(*add.GetCancelButton()); });
    EXPECT_EQ(dialog->ShowModal(), kDialogCancel);
    // After a cancel the selection is an empty array and not null, so callers can ask for its
    // count.
    EXPECT_EQ(dialog->GetSelection()->getCount(), 0);
    // A file typed in its folder comes back as its URI.
    wxTheApp->CallAfter([&] {
        // The bare name typed next is looked up in the folder shown, so the folder has to be set
        // before the name is entered. The same dialog object is run a second time here.
        add.ShowFolder(world.path16("disk/Images/"));
        dt::typeAndEnter(*add.GetNameBox(), "disc.iso");
    });
    EXPECT_EQ(dialog->ShowModal(), kDialogOk);
    EXPECT_EQ(pathsOf(dialog->GetSelection()),
              (std::vector<std::string>{fileUri(world.path("disk/Images/disc.iso"))}));

    // Versions 0, 2 and anything out of range give the tree-and-list dialog.
    for (const int stored : {0, 2, 3, 7, -1}) {
        // Only the stored number changes between the rounds; the request stays the same, so the
        // kind of dialog depends on nothing else.
        world.host.storedVersion = stored;
        const P<IFileOpenDialogEx> tree = createFileOpenDialog(
            nullptr, nullptr, imageRequest(world, u"OnFileOpen"), false, true, nullptr, 27);
        EXPECT_NE(dynamic_cast<CFileOpenDialogEx*>(tree.get()), nullptr) << stored;
    }
}

// The save request: the dialog opens in the folder of the caller's path, remembers its place
// and hands back the named file.
// The photo service of the Flickr tests as the online location of the open dialog, with the
// online locations of the build switched on: the portal library's portal of the service, the
// application's access texts its client id and secret.
class FileOpenDialogFlickr : public portal_test::CFlickrFixture {
protected:
    // The base class comes first because the port of its server goes into the settings below.
    // Everything is in place before a test creates a dialog.
    void SetUp() override {
        CFlickrFixture::SetUp();
        // The manager is shared by the process. The old one is kept here and put back in TearDown,
        // so other tests do not meet this fixture's manager with its single provider.
        m_savedManager = portal::getPortalManager();
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        portal::getPortalManager()->registerProvider(
            vanto::newObject<portal::flickr::CPortalProvider>());
        // The address on which the login ends is that of the test server. The port is known only
        // at run time, so the setting is written anew for each test.
        portal::writePortalSetting(
            portalpp::kSettingSuccessHost,
            String::fromUTF8Bytes("localhost:" + std::to_string(m_server->port())));
        m_world.host.features = {36, 37};
        m_world.host.flickrAccess = {u"ckey", u"csecret"};
        releaseServicePortals();
    }
    // The undoing runs in the opposite direction: portals are let go while the fixture's manager
    // is still in place, then the old manager returns, and the base class with its server comes
    // last.
    void TearDown() override {
        releaseServicePortals();
        portal::getPortalManager() = m_savedManager;
        portal::writePortalSetting(portalpp::kSettingSuccessHost, String(u""));
        CFlickrFixture::TearDown();
    }

    // The test framework builds a new fixture for each test, so the world exists before SetUp
    // fills in its host and is destroyed after TearDown.
    SWorld m_world;
    P<portal::CPortalManager> m_savedManager;
};

// A click on the category's button.
void clickCategory(wxToggleButton& button) {
    // In wx, SetValue changes the button without sending an event, so the event of a real click is
    // built by hand, with the button as its source and 1 for the pressed state. ProcessEvent
    // returns after the handlers ran, so the caller can read the tree at once.
    button.SetValue(true);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, button.GetId());
    event.SetEventObject(&button);
    event.SetInt(1);
    button.GetEventHandler()->ProcessEvent(event);
}

// Waits until the list shows the names, in the list's own order.
bool waitRows(common::dialog::wx::CFileFoldersCtrlDialog& window, std::vector<std::string> names) {
    // Both lists are sorted before they are compared, so the order on the screen does not matter,
    // but a missing, extra or repeated name does. The parameter is a copy, and sorting it leaves
    // the caller's list alone.
    std::sort(names.begin(), names.end());
    return common::components::wx::testing::waitLong([&] {
        std::vector<std::string> shown = dt::rowNames(window);
        std::sort(shown.begin(), shown.end());
        // A list still being filled does not count, even if its names happen to match.
        return !window.getFileList()->isFetching() && shown == names;
    });
}

TEST_F(FileOpenDialogFlickr, TheOnlineCategoryBrowsesThePhotoSetsAfterTheLogin) {
    const SFileRequest request{u"Add pictures",
                               0x4F,
                               u".jpg",
                               u"Pictures (*.jpg)|*.jpg|All Files|*.*||",
                               m_world.path16("disk/Images/"),
                               u"AddPictures"};
    const P<IFileOpenDialogEx> dialog =
        createFileOpenDialog(nullptr, nullptr, request, true, true, nullptr, 27);
    auto& window = treeDialog(dialog).GetDialog();
    // Fatal, since the button with index 1 is fetched next.
    ASSERT_EQ(window.getCategoryCount(), 2);
    wxToggleButton* const online = window.getCategoryButton(1);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->GetLabel(), "Online");
    EXPECT_EQ(m_browsers->browser, nullptr) << "no login before the user opens the service";

    std::vector<std::string> top;
    std::vector<std::string> below;
    std::vector<std::string> sets;
    std::vector<std::string> albumRows;
    bool harbourListed = false;
    std::vector<std::string> photoSizes;
    const int code = runOpen(*dialog, &window, [&] {
        dt::settleTree();
        clickCategory(*online);
        auto* const tree = window.getFolderTree();
        top = childLabels(*tree, tree->GetRootItem());
        // Guards the call of front() below, which is undefined on an empty list.
        ASSERT_FALSE(tree->getTopItems().empty());
        // The way to the services goes through the parent of the first top item, which is the
        // "Online" entry; its children are the services.
        below = childLabels(*tree, tree->GetItemParent(tree->getTopItems().front()));
        // Opening "Flickr" logs in, then shows its albums.
        ASSERT_TRUE(selectTreePath(window, {"Online", "Flickr", "Albums"}));
        const wxTreeItemId albums = tree->GetSelection();
        sets = childLabels(*tree, albums);
        // An empty result stands for "the rows did not come in time", since a successful wait has
        // at least the six names.
        albumRows =
            waitRows(window, {"Harbour Days", "a&b=c d", "Broken Set", "Revoked", "Gone", "Down"})
                ? dt::rowNames(window)
                : std::vector<std::string>{};
        ASSERT_TRUE(selectTreePath(window, {"Online", "Flickr", "Albums", "Harbour Days"}));
        harbourListed = waitRows(window, {"Pier at dusk.jpg", "9002.jpg"});
        auto* const list = window.getFileList();
        // Column 3 holds the size. Two photos with unknown sizes give two empty texts, so the
        // check below also confirms the number of rows.
        for (long row = 0; row < list->GetItemCount(); ++row) {
            photoSizes.push_back(list->GetItemText(row, 3).utf8_string());
        }
        gt::waitFor([] { return false; });
        dt::screenshot(window, "filedialog-flickr");
        dt::click(*window.getCancelButton());
    });
    EXPECT_EQ(code, kDialogCancel);
    EXPECT_EQ(top, (std::vector<std::string>{"Online"}));
    EXPECT_EQ(below, (std::vector<std::string>{"Flickr"}));
    EXPECT_NE(m_browsers->browser, nullptr) << "the login ran";
    EXPECT_EQ(count("/callback"), 0) << "the login stops at the callback address";
    // The tree is compared in its exact order, whereas waitRows above looked at the names alone.
    EXPECT_EQ(sets, (std::vector<std::string>{"Harbour Days", "a&b=c d", "Broken Set", "Revoked",
                                              "Gone", "Down"}));
    EXPECT_FALSE(albumRows.empty()) << ::testing::PrintToString(dt::rowNames(window));
    // The failure text can still read the rows here because the dialog is held until the end of
    // the test.
    EXPECT_TRUE(harbourListed) << ::testing::PrintToString(dt::rowNames(window));
    EXPECT_EQ(photoSizes, (std::vector<std::string>{"", ""})) << "the photos' sizes are unknown";
}

// Without the build's online locations, or without a service address, the dialog has no
// online category and asks no portal.
TEST_F(FileOpenDialogFlickr, NoOnlineCategoryWithoutTheFeatureOrTheService) {
    const SFileRequest request{
        u"Add pictures", 0x4F, u".jpg", u"All Files|*.*||", m_world.path16("disk/Images/"),
        u"AddPictures"};
    // One feature number is missing compared with SetUp, and the second category goes with it. The
    // host can still be changed here because no dialog has been created yet.
    m_world.host.features = {36};
    // The dialog is a temporary that lives until the end of the whole expression, so the reference
    // from treeDialog stays valid while the count is read.
    EXPECT_EQ(treeDialog(createFileOpenDialog(nullptr, nullptr, request, true, true, nullptr, 27))
                  .GetDialog()
                  .getCategoryCount(),
              1);
    // The features are complete again, so this time the blank web address alone is what keeps the
    // category away.
    m_world.host.features = {36, 37};
    portal::writePortalSetting(portal::flickr::kSettingWebHost, String(u""));
    EXPECT_EQ(treeDialog(createFileOpenDialog(nullptr, nullptr, request, true, true, nullptr, 27))
                  .GetDialog()
                  .getCategoryCount(),
              1);
}

// The photo service of the Picasa tests as the second online location, with the build's online
// locations and Picasa switched on.
class FileOpenDialogPicasa : public ::testing::Test {
protected:
    // The service is started first because its host and port are written to all four address
    // settings. One server plays the accounts, the photo service and its web pages, so nothing
    // leaves the machine.
    void SetUp() override {
        m_service = std::make_unique<portal_test::COAuth2Service>(
            TW_PICASA_TEST_SERVER,
            vanto::newObject<portal::picasa::CPicasa>()->getId()->toString());
        const String host = String::fromUTF8Bytes(m_service->hostAndPort());
        portal::writePortalSetting(portal::kSettingGoogleAccountsHost, host);
        portal::writePortalSetting(portal::picasa::kSettingServiceHost, host);
        portal::writePortalSetting(portal::picasa::kSettingWebHost, host);
        m_savedManager = portal::getPortalManager();
        portal::getPortalManager() = vanto::newObject<portal::CPortalManager>();
        portal::getPortalManager()->registerProvider(
            vanto::newObject<portal::picasa::CPortalProvider>());
        portal::writePortalSetting(portalpp::kSettingSuccessHost, host);
        m_world.host.features = {36, 38};
        // The client id comes without a secret here; the login test below is expected to work with
        // the id alone.
        m_world.host.picasaAccess = {u"cid", u""};
        releaseServicePortals();
    }
    void TearDown() override {
        releaseServicePortals();
        portal::getPortalManager() = m_savedManager;
        // Blanks the same four settings that SetUp wrote, so no later test is sent to a server
        // that is gone.
        for (const char16_t* name :
             {portalpp::kSettingSuccessHost, portal::kSettingGoogleAccountsHost,
              portal::picasa::kSettingServiceHost, portal::picasa::kSettingWebHost}) {
            portal::writePortalSetting(name, String(u""));
        }
        // The service stops last, after the portals that talk to it were let go and the settings
        // no longer name it.
        m_service.reset();
    }

    SWorld m_world;
    std::unique_ptr<portal_test::COAuth2Service> m_service;
    P<portal::CPortalManager> m_savedManager;
};

TEST_F(FileOpenDialogPicasa, TheOnlineCategoryBrowsesTheAlbumsAfterTheLogin) {
    const SFileRequest request{
        u"Add pictures", 0x4F, u".jpg", u"All Files|*.*||", m_world.path16("disk/Images/"),
        u"AddPictures"};
    const P<IFileOpenDialogEx> dialog =
        createFileOpenDialog(nullptr, nullptr, request, true, true, nullptr, 27);
    auto& window = treeDialog(dialog).GetDialog();
    ASSERT_EQ(window.getCategoryCount(), 2);
    wxToggleButton* const online = window.getCategoryButton(1);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->GetLabel(), "Online");

    std::vector<std::string> below;
    std::vector<std::string> albums;
    bool harbourListed = false;
    const int code = runOpen(*dialog, &window, [&] {
        dt::settleTree();
        clickCategory(*online);
        auto* const tree = window.getFolderTree();
        // As in the Flickr test, front() needs at least one top item.
        ASSERT_FALSE(tree->getTopItems().empty());
        below = childLabels(*tree, tree->GetItemParent(tree->getTopItems().front()));
        // Opening "Picasa" logs in, then shows the albums.
        ASSERT_TRUE(selectTreePath(window, {"Online", "Picasa"}));
        albums = childLabels(*tree, tree->GetSelection());
        ASSERT_TRUE(selectTreePath(window, {"Online", "Picasa", "Harbour"}));
        // The request's filter takes all files, so the video and the entry without an extension
        // are listed beside the picture.
        harbourListed = waitRows(window, {"pier.jpg", "clip.mp4", "first empty"});
        gt::waitFor([] { return false; });
        dt::screenshot(window, "filedialog-picasa");
        dt::click(*window.getCancelButton());
    });
    EXPECT_EQ(code, kDialogCancel);
    EXPECT_EQ(below, (std::vector<std::string>{"Picasa"}));
    EXPECT_EQ(albums, (std::vector<std::string>{"Harbour", "Odd & ends", "Revoked", "Down"}));
    EXPECT_TRUE(harbourListed) << ::testing::PrintToString(dt::rowNames(window));
    EXPECT_EQ(m_service->count("GET /success.php"), 0) << "the login stops at the redirect";
}

TEST(FileSaveDialogWindow, SavesIntoTheFolderOfTheCallersPath) {
    SWorld world;
    // The path names a file. Its folder becomes the start folder and its name, disc.iso, the name
    // proposed in the field.
    const SFileRequest request{u"Save the image as",
                               0x01,
                               u".iso",
                               u"ISO Files (*.iso)|*.iso|CUE/BIN Files|*.cue||",
                               world.path16("disk/Images/disc.iso"),
                               u"OnSaveAs"};
    std::string shownFolder;
    std::string firstFilter;
    std::string proposedName;
    std::string title;
    // The dialog is made inside runFileSaveDialog and is not returned, so the script cannot be
    // given a pointer to it and searches the top-level windows instead. Those not shown are passed
    // over.
    wxTheApp->CallAfter([&] {
        CFileSaveDialogEx* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* save = dynamic_cast<CFileSaveDialogEx*>(window); save && save->IsShown()) {
                dialog = save;
            }
        }
        ASSERT_NE(dialog, nullptr);
        title = dialog->GetTitle().utf8_string();
        dt::settleTree();
        dt::waitListed(*dialog, dt::CScratchFolder::uriOfPath(world.path("disk/Images/")));
        shownFolder = dialog->getTreeSelection()->toString().toStdString();
        firstFilter = dialog->getFilterChoice()->GetString(0).utf8_string();
        proposedName = dialog->getFileNameField()->GetValue().utf8_string();
        // The name is typed without an extension, and the path returned ends in copy.iso: the
        // default extension of the request was added.
        dt::typeAndEnter(*dialog->getFileNameField(), "copy");
        // Lets the events that followed the Enter key be handled before the return code is looked
        // at. As in runOpen, -1 means the dialog is still open and -2 ends it, so a failure does
        // not hang.
        gt::yieldToEvents();
        if (dialog->getModalData() && dialog->getModalData()->getReturnCode() == -1) {
            dialog->endModal(-2);
        }
    });
    // Enter on a name saves at once.
    EXPECT_EQ(runFileSaveDialog(request), world.path16("disk/Images/copy.iso"));
    EXPECT_EQ(title, "Save the image as");
    EXPECT_EQ(shownFolder, fileUri(world.path("disk/Images/")));
    EXPECT_EQ(proposedName, "disc.iso") << "the caller's file is the name proposed";
    EXPECT_EQ(firstFilter, "ISO Files (.iso)");
    // The folder of the save request is recorded under its own module key, in the same form as for
    // the open dialog.
    EXPECT_NE(world.host.dump().find("SaveDialog_OnSaveAs|InitialDirectory|" +
                                     world.path("disk/Images/") + "\n"),
              std::string::npos);

    // The screenshot: the dialog skinned, a name typed, not yet saved.
    const P<CFileSaveDialogEx> dialog = createFileSaveDialog(nullptr, request);
    // This dialog is created by the test itself, so the script can use the pointer directly. The
    // pointer also keeps the dialog alive until after showModal.
    wxTheApp->CallAfter([&] {
        dt::settleTree();
        dt::waitListed(*dialog, dt::CScratchFolder::uriOfPath(world.path("disk/Images/")));
        dialog->getFileNameField()->ChangeValue("copy of disc");
        gt::waitFor([] { return false; });
        dt::screenshot(*dialog, "file-save");
        dt::click(*dialog->getCancelButton());
    });
    EXPECT_EQ(dialog->showModal(), kDialogCancel);
    // Without a title of the caller the dialog says what it does.
    SFileRequest untitled = request;
    // The change is made on a copy, so the request used above stays as it was.
    untitled.title.clear();
    EXPECT_EQ(createFileSaveDialog(nullptr, untitled)->GetTitle(), "Save...");
}

}  // namespace
}  // namespace kelvat
