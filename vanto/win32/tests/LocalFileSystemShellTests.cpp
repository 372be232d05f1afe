/*
 * Checks how the local file system presents the shell namespace: the desktop, the Computer folder,
 * and the user folders and volumes shown below them. The fixture replaces the global sources of
 * volumes and user folders with functions that name folders inside the test folder, so the results
 * do not depend on the machine. The tests then open objects, list contents and ask for path
 * chains, starting from "shellid" URIs as well as "file" URIs, and compare the texts of the
 * resulting URIs. Chains run from the desktop down to the item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalFolderFixture.h"
#include "vanto/core/ConstArray.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIFormatError.h"
#include "vanto/data/FileErrors.h"
#include "vanto/win32/DesktopFileObject.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/FileSystemFolderCursor.h"
#include "vanto/win32/ShellFileObject.h"
#include "vanto/win32/ShellFolderCursor.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"

namespace vanto::win32 {
namespace {

using Strings = std::vector<std::string>;

P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    return newURIFromString(uri, String::fromUTF8Bytes(text));
}

std::string textOf(const P<IURI>& uri) {
    // A missing URI becomes a visible text, so a comparison fails with a readable message instead
    // of dereferencing null.
    return uri ? uri->toString().toStdString() : std::string("<null>");
}

Strings textsOf(const P<IConstEnum>& items) {
    Strings texts;
    // Uses the enumeration up, so its texts can be taken only once.
    while (items->hasMore()) {
        texts.push_back(items->nextConst()->toString().toStdString());
    }
    return texts;
}

// name|type|uri of every child of the cursor.
Strings walk(IFileObjectCursor& cursor) {
    // The items stay in the order the cursor gives them. Unlike listings of real folders in other
    // tests, they are not sorted, so the order is checked as well.
    Strings items;
    while (cursor.next()) {
        items.push_back(cursor.getName().toStdString() + "|" + std::to_string(cursor.getType()) +
                        "|" + textOf(cursor.getUri()));
    }
    return items;
}

// The shell namespace shows "/" and a temporary volume under Computer, and a temporary home
// folder as the one user folder on the desktop.
class LocalFileSystemShellTest : public testing::LocalFolderTest {
protected:
    void SetUp() override {
        LocalFolderTest::SetUp();
        makeFolder("volume");
        makeFolder("home/docs");
        write("home/docs/notes.txt", "12345");
        write("home/readme.txt", "r");
        write("home/image.png", "i");
        // The paths are copied into the functions below, which are called long after SetUp has
        // returned.
        const std::string volume = at("volume");
        const std::string home = at("home");
        setShellVolumeSource([volume] {
            return std::vector<ShellVolumeFacts>{{"/", "ext4"}, {volume, "ext4"}};
        });
        setShellUserFolderSource([home] { return Strings{home}; });
        fileSystem = newObject<CFileSystem>();
    }
    void TearDown() override {
        // The sources are global and would otherwise carry on into later tests, naming folders
        // that belong to this one. They are cleared before the base fixture finishes.
        fileSystem = nullptr;
        setShellVolumeSource(nullptr);
        setShellUserFolderSource(nullptr);
        LocalFolderTest::TearDown();
    }

    // The "shellid" URI of an item below the home folder as the desktop shows it.
    P<IURI> homeItem(const Strings& names, bool folderForm) const {
        // Starts with the home folder's own item and appends one item for each name, so an empty
        // list of names gives the home folder itself. Whether the item exists is not checked here,
        // which lets a test build one for a missing file.
        const P<CItemIDList> list = newEmptyItemIDList();
        list->appendList(*locationItem(at("home")));
        for (const std::string& name : names) {
            list->appendList(*nameItem(name));
        }
        // folderForm decides whether the URI is written as that of a folder or of a file.
        return shellIdUriFromItemIDList(*list, folderForm);
    }
    std::string fileUriText(const std::string& relative) const { return textOf(uri(relative)); }

    P<CFileSystem> fileSystem;
};

TEST_F(LocalFileSystemShellTest, TheDesktop) {
    const P<IURI> desktop = uriOf("shellid:/");
    const P<IFileObject> object = fileSystem->createFileObject(*desktop);
    // The class of the object shows which branch createFileObject took.
    EXPECT_NE(dynamic_cast<CDesktopFileObject*>(object.get()), nullptr);
    EXPECT_EQ(textOf(object->getUri()), "shellid:/");
    EXPECT_TRUE(object->isFolder());

    const P<IFileObjectCursor> cursor = fileSystem->createFolderContentsCursor(*desktop);
    // Computer and Network keep "shellid" URIs, while the home folder is a real folder and is
    // given by its "file" URI.
    EXPECT_EQ(walk(*cursor), (Strings{"Computer|1|shellid:/1f11/", "Network|1|shellid:/1f12/",
                                      "home|1|" + fileUriText("home") + "/"}));
    EXPECT_EQ(textsOf(fileSystem->getPathUris(*desktop)), Strings{"shellid:/"});
}

TEST_F(LocalFileSystemShellTest, TheComputerFolder) {
    const P<IURI> computer = uriOf("shellid:/1f11/");
    const P<IFileObject> object = fileSystem->createFileObject(*computer);
    EXPECT_NE(dynamic_cast<CShellFileObject*>(object.get()), nullptr);
    EXPECT_EQ(object->getName(), String("Computer"));
    EXPECT_EQ(textOf(object->getUri()), "shellid:/1f11/");
    EXPECT_TRUE(object->isFolder());
    EXPECT_EQ(textOf(fileSystem->createFileObject(*uriOf("shellid:/1f11"))->getUri()),
              "shellid:/1f11/")
        << "the file form names the same folder";

    const P<IFileObjectCursor> cursor = fileSystem->createFolderContentsCursor(*computer);
    // "/" appears under the name "Filesystem", and the other volume under the name of its folder.
    // Both are listed with "file" URIs.
    EXPECT_EQ(walk(*cursor),
              (Strings{"Filesystem|1|file:///", "volume|1|" + fileUriText("volume") + "/"}));
    EXPECT_EQ(textsOf(fileSystem->getPathUris(*computer)),
              (Strings{"shellid:/", "shellid:/1f11/"}));
    // A volume below Computer has a path.
    const P<CItemIDList> volume = itemIDListFromPath(String::fromUTF8Bytes(at("volume")));
    // The chain changes its scheme on the way: the desktop and Computer have "shellid" URIs, and
    // from the volume on they are "file" URIs.
    EXPECT_EQ(textsOf(fileSystem->getPathUris(*shellIdUriFromItemIDList(*volume, true))),
              (Strings{"shellid:/", "shellid:/1f11/", fileUriText("volume") + "/"}));

    // Filters that let everything through are treated as no filter, so they work even here, where
    // "*.txt" is refused.
    for (const char* everything : {"", "*", "*.*"}) {
        SCOPED_TRACE(everything);
        const P<IFileObjectCursor> all =
            fileSystem->createFolderContentsCursor(*computer, String(everything));
        EXPECT_EQ(walk(*all).size(), 2U);
    }
    // A name filter needs a path, which Computer has not.
    EXPECT_THROW(fileSystem->createFolderContentsCursor(*computer, String("*.txt")), CError);
}

TEST_F(LocalFileSystemShellTest, AnItemBelowAUserFolder) {
    const P<IURI> notes = homeItem({"docs", "notes.txt"}, false);
    const P<IFileObject> object = fileSystem->createFileObject(*notes);
    EXPECT_NE(dynamic_cast<CShellFileObject*>(object.get()), nullptr);
    EXPECT_EQ(object->getName(), String("notes.txt"));
    EXPECT_TRUE(object->isFile());
    EXPECT_EQ(object->getSize(), 5);
    // Opened by a "shellid" URI, the object still answers with the "file" URI of its path.
    EXPECT_EQ(textOf(object->getUri()), fileUriText("home/docs/notes.txt"));

    // The home folder sits directly on the desktop, so Computer and the folders above home do not
    // appear in the chain.
    EXPECT_EQ(textsOf(fileSystem->getPathUris(*notes)),
              (Strings{"shellid:/", fileUriText("home") + "/", fileUriText("home/docs") + "/",
                       fileUriText("home/docs/notes.txt")}))
        << "a file item ends without a trailing slash";
    EXPECT_EQ(textsOf(fileSystem->getPathUris(*homeItem({"docs"}, true))).back(),
              fileUriText("home/docs") + "/");

    const P<IFileObjectCursor> docs =
        fileSystem->createFolderContentsCursor(*homeItem({"docs"}, true));
    // Without a filter the shell's own cursor lists the folder; with the "*.txt" filter below, the
    // choice is the file system's cursor on the folder's path.
    EXPECT_NE(dynamic_cast<CShellFolderCursor*>(docs.get()), nullptr);
    EXPECT_EQ(walk(*docs), Strings{"notes.txt|0|" + fileUriText("home/docs/notes.txt")});

    const P<IFileObjectCursor> texts =
        fileSystem->createFolderContentsCursor(*homeItem({}, true), String("*.txt"));
    EXPECT_NE(dynamic_cast<CFileSystemFolderCursor*>(texts.get()), nullptr);
    Strings names;
    while (texts->next()) {
        names.push_back(texts->getName().toStdString());
    }
    // "image.png" and the folder "docs" do not match, and "notes.txt" lies one level deeper, where
    // the listing does not go.
    EXPECT_EQ(names, Strings{"readme.txt"});
}

TEST_F(LocalFileSystemShellTest, AFileUriTakesTheWayOfItsShellItem) {
    makeFolder("home/usb");
    const std::string volume = at("volume");
    const std::string usb = at("home/usb");
    // Replaces the source from SetUp with one that also names a volume inside the home folder, so
    // two shown places contain the same path. TearDown clears it like the first.
    setShellVolumeSource([volume, usb] {
        return std::vector<ShellVolumeFacts>{{"/", "ext4"}, {volume, "ext4"}, {usb, "vfat"}};
    });
    // The folders above the test's folder, as "file" URIs of "/" down.
    Strings aboveRoot = {"file:///"};
    for (std::size_t slash = root.find('/', 1); slash != std::string::npos;
         slash = root.find('/', slash + 1)) {
        aboveRoot.push_back(
            textOf(uriOfNativePath(String::fromUTF8Bytes(root.substr(0, slash + 1)))));
    }
    aboveRoot.push_back(fileUriText(""));
    // Takes head by value, so the caller's list stays unchanged and braced lists can be passed
    // directly.
    const auto join = [](Strings head, const Strings& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The nearest shown place above a path decides the chain. "home/usb/a/" lies in the home
    // folder as well as on the volume "home/usb"; the volume is nearer, so the chain goes through
    // Computer. "other.txt" is below neither the home folder nor a listed volume other than "/",
    // so every folder from the root down appears. Paths need not exist: nothing is created for
    // "volume/new/x.txt".
    const struct {
        const char* name;
        P<IURI> uri;
        Strings chain;
    } cases[] = {
        {"below a user's folder",
         uri("home/docs/notes.txt"),
         {"shellid:/", fileUriText("home") + "/", fileUriText("home/docs") + "/",
          fileUriText("home/docs/notes.txt")}},
        {"a user's folder itself", uri("home/"), {"shellid:/", fileUriText("home") + "/"}},
        {"a place that does not exist yet",
         uri("volume/new/x.txt"),
         {"shellid:/", "shellid:/1f11/", fileUriText("volume") + "/",
          fileUriText("volume/new") + "/", fileUriText("volume/new/x.txt")}},
        {"a volume inside a user's folder",
         uri("home/usb/a/"),
         {"shellid:/", "shellid:/1f11/", fileUriText("home/usb") + "/",
          fileUriText("home/usb/a") + "/"}},
        {"the root", uriOf("file:///"), {"shellid:/", "shellid:/1f11/", "file:///"}},
        {"elsewhere below the root", uri("other.txt"),
         join(join({"shellid:/", "shellid:/1f11/"}, aboveRoot), {fileUriText("other.txt")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textsOf(fileSystem->getPathUris(*c.uri)), c.chain);
        // The item's "shellid" URI gives the same chain.
        const String path = c.uri->getPath();
        const P<CItemIDList> list = shownItemIDListOfPath(path.toStdString());
        // Stops the test here, because the list is dereferenced below.
        ASSERT_TRUE(list);
        // A slash at the end of the path marks a folder. The form is passed on so that the last
        // URI of both chains ends alike.
        const bool folderForm = path.toStdString().back() == '/';
        EXPECT_EQ(textsOf(fileSystem->getPathUris(*shellIdUriFromItemIDList(*list, folderForm))),
                  c.chain);
    }
    // Only an absolute path has a place in the shell; for a relative or empty one the result is
    // null.
    EXPECT_FALSE(shownItemIDListOfPath("relative/x"));
    EXPECT_FALSE(shownItemIDListOfPath(""));
    // "./" and the doubled slash drop out and "docs/.." cancels itself, which leaves "home/docs".
    // The slash at the end makes no difference to the item.
    EXPECT_TRUE(*shownItemIDListOfPath(at("home/./docs//../docs/")) ==
                *shownItemIDListOfPath(at("home/docs")))
        << "the path is taken as written, its dots and repeated slashes resolved";
}

TEST_F(LocalFileSystemShellTest, BadShellItemsAreRefused) {
    // Building the item succeeded, so the missing file is noticed only when the object is created.
    EXPECT_THROW(fileSystem->createFileObject(*homeItem({"missing.txt"}, false)), CError);
    EXPECT_THROW(fileSystem->createFileObject(*uriOf("shellid:/1f11/zz")), CParseError);
    EXPECT_THROW(fileSystem->getPathUris(*uriOf("shellid:/1f11/zz")), CParseError);
    // The slash after "shellid:" is required. Its absence is an error in the URI's format,
    // distinct from the parse error for a bad item such as "zz".
    EXPECT_THROW(fileSystem->createFolderContentsCursor(*uriOf("shellid:1f11")), CURIFormatError);
    EXPECT_THROW(fileSystem->createFolderContentsCursor(*homeItem({"readme.txt"}, false)), CError)
        << "a file is no folder";
}

}  // namespace
}  // namespace vanto::win32
