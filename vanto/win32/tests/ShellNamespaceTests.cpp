/*
 * Checks the shell namespace, a tree with the desktop at its root and Computer, Network and the
 * user's folders below it, against real files in a temporary folder. One fixture injects fixed
 * volume and user folder lists, the other leaves the user folders to the lookup that reads HOME
 * and the XDG settings. Tests turn paths into item ID lists, those into shellid: or file: URIs,
 * and open cursors, folders and file objects on them. The ComputerVolumes tests use no fixture and
 * exercise the mount filter directly. Injected sources outlast the fixture object, so each fixture
 * resets them when it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ReadOnlyError.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DesktopFileObject.h"
#include "vanto/win32/ShellFileObject.h"
#include "vanto/win32/ShellFolder.h"
#include "vanto/win32/ShellFolderCursor.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/SystemImageList.h"
#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/tests/LocalFolderFixture.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

// Parsing the URI does not check that the item exists: "shellid:/zz" passes here and is turned
// down later by the function that resolves it.
P<IURI> uriOf(const std::string& text) {
    P<IURI> uri;
    return newURIFromString(uri, String::fromUTF8Bytes(text));
}

// A null URI becomes text, so a failed lookup shows up as a readable mismatch instead of a crash
// on a null pointer.
std::string textOf(const P<IURI>& uri) {
    return uri ? uri->toString().toStdString() : std::string("<null>");
}

// The error message of a call, or "<no error>".
template <class Error, class Call>
std::string messageOf(Call call) {
    // Only the named error type is caught. An exception of an unrelated type leaves the helper and
    // fails the test, so the message check also checks the type.
    try {
        call();
    } catch (const Error& error) {
        return error.getMessage().toStdString();
    }
    return "<no error>";
}

// A temporary folder that is the one volume besides "/" and the one user folder, so that the
// desktop and Computer show known items.
class ShellNamespaceTest : public testing::LocalFolderTest {
protected:
    // The base class goes first because the folders are made below its temporary root. "volume"
    // and "home" are siblings, so a path in one is never below the other.
    void SetUp() override {
        LocalFolderTest::SetUp();
        makeFolder("volume/docs");
        makeFolder("volume/.hidden-folder");
        write("volume/readme.txt", "12345");
        write("volume/docs/a.png", "x");
        makeFolder("home");
        // Both paths are copied into the lambdas below. The sources are called long after SetUp
        // has returned, when a reference to these locals would dangle.
        const std::string volume = at("volume");
        const std::string home = at("home");
        // A system mount that Computer leaves out, and the root after the volume.
        setShellVolumeSource([volume] {
            return std::vector<ShellVolumeFacts>{
                {volume, "ext4"}, {"/run/user/1000", "tmpfs"}, {"/", "ext4"}};
        });
        setShellUserFolderSource([home] { return std::vector<std::string>{home}; });
    }
    void TearDown() override {
        // Null puts the built-in lookup back. Without it a later test, such as the one that reads
        // the machine's own volumes, would still get the list of a folder that has been deleted.
        setShellVolumeSource(nullptr);
        setShellUserFolderSource(nullptr);
        LocalFolderTest::TearDown();
    }

    // name|type|uri of every child of the cursor.
    static std::vector<std::string> walk(IFileObjectCursor& cursor) {
        // The cursor starts before its first child, so next() has to succeed once before a getter
        // is called. The type is printed as a number, 1 for a folder and 0 for a file, which gives
        // entries like "Network|1|shellid:/1f12/".
        std::vector<std::string> items;
        while (cursor.next()) {
            items.push_back(cursor.getName().toStdString() + "|" +
                            std::to_string(cursor.getType()) + "|" + textOf(cursor.getUri()));
        }
        return items;
    }
    // The text has no slash at its end. Folder URIs do end in one, so callers add "/" when they
    // expect a folder.
    std::string fileUriText(const std::string& relative) { return textOf(uri(relative)); }
};

TEST_F(ShellNamespaceTest, TheDesktopListsComputerAndNetworkFirstThenTheUsersFolders) {
    CShellFolderCursor desktop(*uriOf("shellid:/"));
    const std::vector<std::string> expected = {
        "Computer|1|shellid:/1f11/",
        "Network|1|shellid:/1f12/",
        "home|1|" + fileUriText("home") + "/",
    };
    // The order is part of the check, so the result is not sorted: the two virtual folders come
    // before the injected user folder.
    EXPECT_EQ(walk(desktop), expected);

    CShellFolderCursor computer(*uriOf("shellid:/1f11/"));
    const std::vector<std::string> volumes = {
        "Filesystem|1|file:///",
        "volume|1|" + fileUriText("volume") + "/",
    };
    // The source names the root last, yet it is expected first and under the display name
    // "Filesystem". The tmpfs mount is missing from the result.
    EXPECT_EQ(walk(computer), volumes);

    CShellFolderCursor network(*uriOf("shellid:/1f12/"));
    // Network can be opened like other folders but has no children, so the first next() already
    // returns false.
    EXPECT_FALSE(network.next());
}

TEST_F(ShellNamespaceTest, WalksFileSystemFoldersInTheirOwnOrderWithFileFacts) {
    const P<CItemIDList> list = itemIDListFromPath(String::fromUTF8Bytes(at("volume")));
    // The flag true asks for the folder form of the URI, the one that ends in a slash.
    CShellFolderCursor cursor(*shellIdUriFromItemIDList(*list, true));
    std::vector<std::string> items;
    while (cursor.next()) {
        const std::string name = cursor.getName().toStdString();
        items.push_back(name);
        if (name == "readme.txt") {
            EXPECT_EQ(cursor.getType(), 0);
            EXPECT_EQ(textOf(cursor.getUri()), fileUriText("volume/readme.txt"));
            // The fixture wrote "12345" into the file, hence five bytes.
            EXPECT_EQ(cursor.getSize(), 5);
            EXPECT_GT(cursor.getModifiedTimeMicros(), 0);
            EXPECT_EQ(cursor.getAttributes(), 0U);
            EXPECT_FALSE(cursor.mightContainFolders());
            EXPECT_FALSE(cursor.getTypeName().isNull());
        } else if (name == ".hidden-folder") {
            EXPECT_EQ(cursor.getType(), 1);
            // The leading dot of the name is what makes the folder hidden; nothing else was set on
            // it.
            EXPECT_EQ(cursor.getAttributes(), IFileObject::kAttributeHidden);
            EXPECT_TRUE(cursor.mightContainNonVirtualItems());
            EXPECT_EQ(textOf(cursor.getUri()), fileUriText("volume/.hidden-folder") + "/");
        } else if (name == "docs") {
            // The new cursor is made for the child the outer cursor stands on, so it has to be
            // created before the outer one moves on. It walks by itself and does not disturb the
            // outer loop.
            const P<IFileObjectCursor> docs = cursor.createSubFolderCursor();
            ASSERT_TRUE(docs->next());
            EXPECT_EQ(docs->getName(), String("a.png"));
            EXPECT_FALSE(docs->next());
        }
    }
    // A directory yields its entries in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{".hidden-folder", "docs", "readme.txt"}));

    // A file: URI of a folder opens the same kind of cursor as the shellid: form above.
    CShellFolderCursor byFileUri(*uri("volume/docs/"));
    ASSERT_TRUE(byFileUri.next());
    EXPECT_EQ(byFileUri.getName(), String("a.png"));
}

TEST_F(ShellNamespaceTest, SkipsChildrenThatCannotBeDescribedAndRefusesOtherSchemes) {
    write("volume/docs/b.txt", "y");
    CShellFolderCursor cursor(*uri("volume/docs/"));
    // Which of the two files comes first is up to the file system. The test looks at the name it
    // got and removes the other one: after "a.png" it deletes b.txt, otherwise a.png. The cursor
    // then has to end quietly rather than throw or report a file that is gone.
    ASSERT_TRUE(cursor.next());
    const std::string first = cursor.getName().toStdString();
    std::filesystem::remove(at(first == "a.png" ? "volume/docs/b.txt" : "volume/docs/a.png"));
    EXPECT_FALSE(cursor.next()) << "the removed child is left out";

    // Unsuitable URIs fail in the constructor, so a cursor that exists is bound to a folder and
    // next() need not report such errors.
    EXPECT_THROW(CShellFolderCursor(*uriOf("http://example.com/")), CURITypeNotSupportedError);
    EXPECT_THROW(CShellFolderCursor(*uri("volume/readme.txt")), CError)
        << "a file is no folder to bind";
    EXPECT_THROW(CShellFolderCursor(*uriOf("shellid:/31616263/")), CError);

    // Root can read a folder whatever its mode bits say, so the check would fail for root. For
    // other users an unreadable folder still opens and simply appears empty.
    if (::geteuid() != 0) {
        ::chmod(at("volume/docs").c_str(), 0);
        CShellFolderCursor unreadable(*uri("volume/docs/"));
        EXPECT_FALSE(unreadable.next());
    }
}

TEST_F(ShellNamespaceTest, VirtualItemsAreReadOnlyFileItemsChangeTheirFile) {
    // A folder built from a null list is the desktop, the root that Computer is a direct child of.
    const P<CShellFolder> desktop = newObject<CShellFolder>(nullptr);
    CShellFileObject computer(desktop.get(), *specialFolderItem(kCsidlDrives));
    EXPECT_EQ(textOf(computer.getUri()), "shellid:/1f11/");
    // Minus one stands for "no size", which keeps it apart from an empty file with size 0.
    EXPECT_EQ(computer.getSize(), -1);
    EXPECT_EQ(messageOf<CReadOnlyError>([&] { computer.setAttributes(2); }),
              "The object (shellid:/1f11/) is read-only and cannot be changed.");
    EXPECT_THROW(computer.setCreatedTimeMicros(0), CReadOnlyError);
    EXPECT_EQ(computer.getTypeName(), String("System Folder"));

    const P<CShellFolder> volume =
        newObject<CShellFolder>(itemIDListFromPath(String::fromUTF8Bytes(at("volume"))).get());
    CShellFileObject readme(volume.get(), *nameItem("readme.txt"));
    // The read-only attribute is stored in the file's mode bits. The stat call below looks at the
    // disk itself, so a value merely remembered by the object would not pass: mode 0644 masked
    // with 0222 gives 0200, while 0444 gives 0.
    readme.setAttributes(IFileObject::kAttributeReadOnly);
    EXPECT_EQ(readme.getAttributes(), IFileObject::kAttributeReadOnly);
    struct stat status {};
    ASSERT_EQ(::stat(at("volume/readme.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0222, 0U);
    // Setting 0 has to bring write permission back, as the attribute is read from the file again.
    readme.setAttributes(0);
    EXPECT_EQ(readme.getAttributes(), 0U);

    // The constructor looks the child up at once, so an object for a missing file never comes into
    // being.
    EXPECT_THROW(CShellFileObject(volume.get(), *nameItem("missing")), CError);
}

TEST_F(ShellNamespaceTest, PathsBecomeItemIDListsAndBack) {
    struct Case {
        std::string path;
        std::string expected;
        // Number of records in the list. Computer counts as one and the volume as one, however
        // deep its mount point lies; after that each path component adds one. For
        // volume/docs/a.png that is Computer, volume, docs and a.png, so 4.
        std::int32_t records;
    };
    const Case cases[] = {
        {at("volume/docs/a.png"), at("volume/docs/a.png"), 4},
        {at("volume"), at("volume"), 2},
        {at("volume/docs/"), at("volume/docs"), 3},
        {at("home"), at("home"),
         2 + static_cast<std::int32_t>(std::count(root.begin(), root.end(), '/')) + 1},
        {"\\\\?\\" + at("volume/readme.txt"), at("volume/readme.txt"), 3},
        {"/", "/", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const P<CItemIDList> list = itemIDListFromPath(String::fromUTF8Bytes(c.path));
        EXPECT_EQ(pathFromItemIDList(*list, false).toStdString(), c.expected);
        EXPECT_EQ(list->getItemCount(), c.records);
        // The list also has to survive the way through a shellid: URI. The lists are dereferenced
        // so that their contents are compared and not the pointers.
        const P<CItemIDList> back =
            itemIDListFromShellIdUri(*shellIdUriFromItemIDList(*list, false));
        EXPECT_TRUE(*back == *list);
    }
    // With true the path gets a closing slash; the table above used false.
    EXPECT_EQ(pathFromItemIDList(*itemIDListFromPath(String::fromUTF8Bytes(at("volume"))), true)
                  .toStdString(),
              at("volume") + "/");
    EXPECT_EQ(messageOf<CError>([&] { itemIDListFromPath(String::fromUTF8Bytes(at("nothing"))); }),
              "Error obtaining ITEMIDLIST from path or name:" + at("nothing") + " result:-2");
    EXPECT_EQ(
        messageOf<CError>([] { pathFromItemIDList(*specialFolderItem(kCsidlNetwork), false); }),
        "The ITEMIDLIST does not refer to a path.");
    // An empty list means the desktop itself, which resolves to the desktop folder on disk.
    EXPECT_EQ(pathFromItemIDList(*newEmptyItemIDList(), false).toStdString(), desktopFolderPath());
}

TEST_F(ShellNamespaceTest, FileURIsOfShellItems) {
    const P<IURI> file = uri("volume/readme.txt");
    // The pointers are compared, so an equal copy would not do.
    EXPECT_EQ(toFileUri(*file).get(), file.get()) << "a file URI is returned as it is";

    const P<CItemIDList> docs = itemIDListFromPath(String::fromUTF8Bytes(at("volume/docs")));
    EXPECT_EQ(textOf(toFileUri(*shellIdUriFromItemIDList(*docs, true))),
              fileUriText("volume/docs") + "/");
    EXPECT_EQ(textOf(toFileUri(*shellIdUriFromItemIDList(*docs, false))),
              fileUriText("volume/docs"));
    EXPECT_EQ(textOf(toFileUri(*uriOf("shellid:/"))),
              textOf(uriOfNativePath(String::fromUTF8Bytes(desktopFolderPath() + "/"))));
    // Computer is purely virtual and has no path to build a file URI from, whereas the desktop
    // above has a folder behind it.
    EXPECT_THROW(toFileUri(*uriOf("shellid:/1f11/")), CError);
    EXPECT_THROW(toFileUri(*uriOf("http://example.com/")), CURITypeNotSupportedError);

    EXPECT_EQ(textOf(specialFolderUri(kCsidlDrives)), "shellid:/1f11/");
    EXPECT_EQ(textOf(specialFolderUri(kCsidlDesktop)), "shellid:/");
    // An id without a matching folder here gives a null URI and no exception, so callers have to
    // test the result.
    EXPECT_FALSE(specialFolderUri(0x05));
}

TEST_F(ShellNamespaceTest, ItemsHaveThemeIcons) {
    struct Case {
        P<IURI> uri;
        // Whether the icon of an opened folder is wanted; it turns "folder" into "folder-open".
        bool open;
        const char* icon;
    };
    const Case cases[] = {
        {uri("volume/docs/"), false, "folder"},         {uri("volume/docs/"), true, "folder-open"},
        {uriOf("shellid:/1f11/"), false, "computer"},   {uriOf("shellid:/"), false, "user-desktop"},
        {uri("volume/docs/a.png"), false, "image-png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.uri));
        // The result is a winsysicon: URI whose part after the scheme is an index into the system
        // image list. nameAt() leads from that index back to the theme's icon name, so the test
        // does not depend on the number.
        const P<IURI> icon = getItemIconUri(*c.uri, c.open);
        ASSERT_TRUE(icon);
        ASSERT_TRUE(icon->isScheme(String("winsysicon")));
        const String name =
            CSystemImageList::get().nameAt(String::parseInt(icon->getSchemeSpecificPart()));
        // An icon theme need not have an icon for PNG files alone, so the generic image icon
        // counts as well.
        if (std::string(c.icon) == "image-png") {
            EXPECT_TRUE(name == String("image-png") || name == String("image-x-generic"));
        } else {
            EXPECT_EQ(name, String(c.icon));
        }
    }
    // A missing file and an identifier that cannot be read both yield null rather than an
    // exception.
    EXPECT_FALSE(getItemIconUri(*uri("volume/missing"), false));
    EXPECT_FALSE(getItemIconUri(*uriOf("shellid:/zz"), false));
}

TEST_F(ShellNamespaceTest, TheDesktopObjectIsAReadOnlyRoot) {
    CDesktopFileObject desktop;
    EXPECT_EQ(textOf(desktop.getUri()), "shellid:/");
    EXPECT_EQ(desktop.getName(), String("Desktop"));
    EXPECT_TRUE(desktop.isFolder());
    EXPECT_TRUE(desktop.mightContainFolders());
    EXPECT_TRUE(desktop.mightContainNonVirtualItems());
    EXPECT_EQ(desktop.getSize(), -1);
    EXPECT_EQ(desktop.getAttributes(), 0U);
    EXPECT_TRUE(desktop.getTypeName().isNull());
    EXPECT_TRUE(desktop.getIconUri(false));
    // The refusal does not depend on the value: 0 is what getAttributes() has just returned, and
    // it is still rejected. The message says "desktop" where other virtual items show their URI.
    EXPECT_EQ(messageOf<CReadOnlyError>([&] { desktop.setAttributes(0); }),
              "The object (desktop) is read-only and cannot be changed.");
    EXPECT_THROW(desktop.setCreatedTimeMicros(0), CReadOnlyError);
}

TEST_F(ShellNamespaceTest, FoldersParseNamesOfTheirOwnChildren) {
    const P<CShellFolder> volume =
        newObject<CShellFolder>(itemIDListFromPath(String::fromUTF8Bytes(at("volume"))).get());
    // A parsed child comes back as a list relative to the folder, equal to the one nameItem()
    // builds from the bare name.
    EXPECT_TRUE(*volume->parseDisplayName(String("readme.txt")) == *nameItem("readme.txt"));
    EXPECT_TRUE(*volume->parseDisplayName(String::fromUTF8Bytes(at("volume/docs"))) ==
                *nameItem("docs"));
    EXPECT_THROW(volume->parseDisplayName(String("missing")), CError);
    // An absolute path is accepted only for a direct child. This file exists, but it lies one
    // level deeper, in docs.
    EXPECT_THROW(volume->parseDisplayName(String::fromUTF8Bytes(at("volume/docs/a.png"))), CError);

    const P<CShellFolder> desktop = newObject<CShellFolder>(nullptr);
    // Seen from the desktop the relative list is the full one, so it equals the list made from the
    // path.
    EXPECT_TRUE(*desktop->parseDisplayName(String::fromUTF8Bytes("\\\\?\\" + at("volume"))) ==
                *itemIDListFromPath(String::fromUTF8Bytes(at("volume"))));
}

// Hidden places are matched by whole path components: /var/lib and what lies below it are left
// out, but /var/library is shown, and /boot does not hide /bootstrap. Below /run only volumes
// under /run/media and the user's own name appear, so /run/media/annabel is not taken for ann's.
TEST(ComputerVolumes, ShowsTheUsersVolumesAndLeavesOutTheSystemsOwn) {
    const struct {
        // The rows fill mount point, file system type, the read-only flag and whether the mount
        // point is a folder, in this order. Values left out take their defaults.
        ShellVolumeFacts volume;
        bool shown;
        // Most rows use this default; one passes an empty name, and then nothing below /run/media
        // is shown.
        const char* user = "ann";
    } cases[] = {
        {{"/home", "ext4"}, true},
        {{"/media/usb/", "vfat"}, true},
        {{"/mnt/cdrom", "iso9660", true}, true},  // a read-only disc is no application image
        {{"/tmp", "tmpfs"}, true},
        {{"/srv/share", "nfs4"}, true},
        {{"/etc/hostname", "ext4", false, false}, false},  // a file bound over a file
        {{"/snap/core22/1380", "squashfs", true}, false},
        {{"/mnt/image", "squashfs", true}, false},
        {{"/home/ann/apps/tool", "fuse.squashfuse_ll", true}, false},
        {{"/tmp/.mount_ToolXyZ12", "fuse.Tool.AppImage", true}, false},
        {{"/tmp/.mount_ToolXyZ12", "fuse.Tool.AppImage", false}, true},  // not an image
        {{"/tmp/work/.mount_x", "fuse.sshfs", true}, true},
        {{"/run", "tmpfs"}, false},
        {{"/run/user/1000", "tmpfs"}, false},
        {{"/run/media/ann/STICK", "vfat"}, true},
        {{"/run/media/ann/My Disk/inner", "ext4"}, true},
        {{"/run/media/ann", "tmpfs"}, false},
        {{"/run/media/bob/STICK", "vfat"}, false},  // another user's media
        {{"/run/media/ann/STICK", "vfat"}, false, ""},
        {{"/run/media/annabel/STICK", "vfat"}, false},
        {{"/var/lib/docker/overlay2/x/merged", "overlay"}, false},
        {{"/var/lib", "ext4"}, false},
        {{"/var/library", "ext4"}, true},
        {{"/var/log", "ext4"}, true},
        {{"/snap", "ext4"}, false},
        {{"/snapshots", "btrfs"}, true},
        {{"/boot", "ext4"}, false},
        {{"/boot/efi", "vfat"}, false},
        {{"/bootstrap", "ext4"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume.mountPoint + " " + c.volume.fsType);
        // The root is in the result although the input does not name it. For /media/usb/ the full
        // answer is "/" and "/media/usb", without the slash at the end.
        std::vector<std::string> expected{"/"};
        if (c.shown) {
            std::string path = c.volume.mountPoint;
            if (path.back() == '/') {
                path.pop_back();
            }
            expected.push_back(path);
        }
        EXPECT_EQ(computerVolumePaths({c.volume}, c.user), expected);
    }
}

// Six mounts become four paths: /home and /home/ are the same volume, and the relative path is
// dropped. The root stays although it is a read-only squashfs, which would hide a volume
// elsewhere.
TEST(ComputerVolumes, TheRootComesFirstThenTheOthersSortedOnce) {
    const std::vector<ShellVolumeFacts> volumes = {
        {"/mnt/b", "ext4"}, {"/home", "ext4"},  {"/", "squashfs", true},
        {"/mnt/a", "ext4"}, {"/home/", "ext4"}, {"relative", "ext4"},
    };
    EXPECT_EQ(computerVolumePaths(volumes, "ann"),
              (std::vector<std::string>{"/", "/home", "/mnt/a", "/mnt/b"}));
    EXPECT_EQ(computerVolumePaths({}, "ann"), std::vector<std::string>{"/"})
        << "the root is shown even when no mount could be read";
}

TEST(ComputerVolumes, TheMachinesVolumesComeFromTheVolumeManager) {
    const std::vector<ShellVolumeFacts> facts = mountedVolumeFacts();
    std::vector<std::string> roots;
    for (const String& root : CVolumeManager().getLogicalDriveRoots()) {
        roots.push_back(root.toStdString());
    }
    // The loop uses one index for both vectors, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(facts.size(), roots.size());
    for (std::size_t i = 0; i < facts.size(); ++i) {
        SCOPED_TRACE(facts[i].mountPoint);
        // The volume manager's roots end in a slash and the mount points do not: /home is compared
        // as /home/, while "/" already has its slash.
        EXPECT_EQ(facts[i].mountPoint == "/" ? "/" : facts[i].mountPoint + "/", roots[i]);
        EXPECT_EQ(facts[i].isFolder, std::filesystem::is_directory(facts[i].mountPoint));
    }
    const std::vector<std::string> shown = shellVolumePaths();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "/");
    for (const std::string& path : shown) {
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
    }
}

// Leaves the user folder lookup in place and steers it through the environment, with a home and a
// configuration folder of its own.
class ShellUserFolderTest : public testing::LocalFolderTest {
protected:
    void SetUp() override {
        LocalFolderTest::SetUp();
        makeFolder("home");
        makeFolder("config");
        environment.set("HOME", at("home").c_str());
        environment.set("XDG_CONFIG_HOME", at("config").c_str());
        // Variables from the session running the tests could name folders too. They are unset so
        // that only the files written by a test count.
        for (const char* key : {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "VIDEOS",
                                "TEMPLATES", "PUBLICSHARE"}) {
            environment.set(std::string("XDG_") + key + "_DIR", nullptr);
        }
        setShellUserFolderSource(nullptr);
    }
    void TearDown() override {
        // One test installs a source that captures the fixture, so it must be gone before the
        // fixture is destroyed.
        setShellUserFolderSource(nullptr);
        LocalFolderTest::TearDown();
    }

    testing::ScopedEnvironment environment;
};

// The result does not follow the lines of the file: docs comes before Videos although its line is
// further down. Videos is named twice and listed once, Music does not exist, and Templates exists
// but is not among the folders shown.
TEST_F(ShellUserFolderTest, TheDesktopShowsTheHomeThenTheStandardFoldersThatExist) {
    write("config/user-dirs.dirs",
          "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
          "XDG_MUSIC_DIR=\"$HOME/Music\"\n"  // not made
          "XDG_DESKTOP_DIR=\"$HOME\"\n"      // turned off
          "XDG_DOCUMENTS_DIR=\"" +
              at("docs") +
              "\"\n"
              "XDG_DOWNLOAD_DIR=\"$HOME/Videos\"\n"  // the same folder again
              "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    for (const char* folder : {"home/Videos", "docs", "home/Templates", "home/Pictures"}) {
        makeFolder(folder);
    }
    EXPECT_EQ(
        shellUserFolderPaths(),
        (std::vector<std::string>{at("home"), at("docs"), at("home/Videos"), at("home/Pictures")}));
    EXPECT_EQ(desktopFolderPath(), at("home"));

    const P<CItemIDList> pictures = locationItem(at("home/Pictures"));
    EXPECT_EQ(shellItemIconName(*pictures, false), "folder-pictures");
    // The home gets its own icon and the label "Home", although the folder is called "home" on
    // disk.
    EXPECT_EQ(shellItemIconName(*locationItem(at("home")), false), "user-home");
    EXPECT_EQ(shellItemDisplayName(*locationItem(at("home")), 0), String("Home"));

    // An injected source replaces the whole lookup, so not even the home is added to its list.
    setShellUserFolderSource([this] { return std::vector<std::string>{at("docs")}; });
    EXPECT_EQ(shellUserFolderPaths(), std::vector<std::string>{at("docs")});
}

// Each call looks again, so changes on disk and in the configuration take effect between the
// checks. A configured folder that is missing leads to the home, even though home/Desktop exists
// by then.
TEST_F(ShellUserFolderTest, TheDesktopFolderIsTheStandardOneThatExists) {
    EXPECT_EQ(desktopFolderPath(), at("home")) << "no desktop folder at all";
    makeFolder("home/Desktop");
    EXPECT_EQ(desktopFolderPath(), at("home/Desktop"));
    write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(desktopFolderPath(), at("home")) << "the configured one is missing";
    makeFolder("home/Schreibtisch");
    EXPECT_EQ(desktopFolderPath(), at("home/Schreibtisch"));
    EXPECT_EQ(pathFromItemIDList(*newEmptyItemIDList(), true).toStdString(),
              at("home/Schreibtisch/"));
}

}  // namespace
}  // namespace vanto::win32
