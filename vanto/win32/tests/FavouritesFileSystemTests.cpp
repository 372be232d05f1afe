/*
 * Tests a file system that shows the user's favourites, using two fake file systems and a JSON
 * store held in memory. The fixture hands both fakes to the favourites; the tests add, remove,
 * load and look up entries, then check the sorted list, the groups in the store and the calls that
 * reached a fake. Building a second favourites object over the same store stands for the next run
 * of the program. A store that has no firststart value makes the constructor create standard
 * folders, so storeWith sets it to false, and the last test leaves it out and works with real
 * folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SystemTestSupport.h"
#include "vanto/core/Array.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/data/FavoritesFileSystem.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/JsonValueStore.h"
#include "vanto/data/VariantContainers.h"

namespace vanto {
namespace {

using win32::testing::ScopedEnvironment;
using win32::testing::TemporaryFolderTest;
using win32::testing::textOf;
using win32::testing::uriOf;
using Strings = std::vector<std::string>;

// A target of the fake file system.
class CFakeFileObject : public CObject, public IFileObject {
public:
    CFakeFileObject(P<IURI> uri, std::string name, bool file)
        : m_uri(std::move(uri)), m_name(std::move(name)), m_file(file) {}

    // A file is type 0 and a folder type 1; the store test expects the 0 to come through the
    // favourite.
    std::int32_t getType() override { return m_file ? 0 : 1; }
    bool isFile() override { return m_file; }
    bool isFolder() override { return !m_file; }
    bool mightContainFolders() override { return !m_file; }
    bool mightContainNonVirtualItems() override { return !m_file; }
    String getName() override { return String::fromUTF8Bytes(m_name); }
    // The size and the three times all differ, so a test can tell which of them a favourite took
    // over.
    std::int64_t getSize() override { return 1234; }
    std::int64_t getAccessTimeMicros() override { return 1; }
    std::int64_t getModifiedTimeMicros() override { return 5000000; }
    // Not the 5000000 of the modified time: a favourite that reports 5000000 as its created time
    // must have taken it from the modified time.
    std::int64_t getCreatedTimeMicros() override { return 2; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return kAttributeReadOnly; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return m_uri; }
    // The two states give different URIs, so a mix-up of open and closed shows in the icon test.
    P<IURI> getIconUri(bool open) override {
        return uriOf(open ? "icon:target-open" : "icon:target");
    }
    String getTypeName() override { return String(""); }

private:
    P<IURI> m_uri;
    std::string m_name;
    bool m_file;
};

// A file system of one scheme whose items are the URIs it was told of. It records the calls
// that the favourites hand on to it.
class CFakeFileSystem : public CObject, public IFileSystem {
public:
    explicit CFakeFileSystem(std::string scheme) : m_scheme(std::move(scheme)) {}

    // Keyed by the exact text of the URI, so a lookup has to spell it the same way; putting the
    // same URI again replaces the name and the kind.
    void put(const std::string& uri, const std::string& name, bool file = false) {
        m_items[uri] = {name, file};
    }
    // Null for a URI that was not put before, so a test has to call put first to get a target it
    // can add.
    P<IFileObject> object(const std::string& uri) { return createFileObject(*uriOf(uri)); }

    Strings log;
    // Makes createFileObject throw instead of returning null, since the favourites treat a failing
    // file system and a missing target differently.
    bool failObjects = false;

    // Goes by the scheme alone: mem:/x is supported even if it was never put. The favourites are
    // stricter and answer for their own entries.
    bool isUriSupported(const IURI& uri) override {
        return uri.isScheme(String::fromUTF8Bytes(m_scheme));
    }
    // The scheme doubles as the only volume id, which is why the tests ask for the volume "file".
    bool isVolumeId(const String& id) override { return id == String::fromUTF8Bytes(m_scheme); }
    P<IFileSystemVolume> getVolume(const IURI&) override { return nullptr; }
    P<IFileSystemVolume> getVolumeById(const String&) override { return nullptr; }
    P<IConstEnum> getVolumeIds(const String&) override {
        return enumerateTexts({String::fromUTF8Bytes(m_scheme)});
    }
    void addVolumeListener(IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(IFileSystemVolumeListener*) override {}
    void removeVolumeListener(IFileSystemVolumeListener*) override {}
    // An arbitrary number that cannot be confused with the -1 expected for an unserved URI.
    std::int64_t getAvailableSpaceInFolder(const IURI&) override { return 77; }
    P<IConstEnum> getRootUris() override { return nullptr; }
    P<IConstEnum> getPathUris(const IURI&) override { return nullptr; }
    // Only the log entry counts here; the null result means that a test must not use the returned
    // cursor.
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override {
        log.push_back("cursor " + folder.toString().toStdString() + " " + filter.toStdString());
        return nullptr;
    }
    // Logged like the call with a filter, with an empty filter text, so the entry ends in a space
    // after the URI.
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override {
        return createFolderContentsCursor(folder, String(""));
    }
    bool isVirtualUri(const IURI&) override { return false; }
    // Has three outcomes: a throw when failObjects is set, null for a URI that was not put,
    // otherwise a new object on each call that holds its own clone of the URI.
    P<IFileObject> createFileObject(const IURI& uri) override {
        if (failObjects) {
            throw CError(String("no object"));
        }
        const auto found = m_items.find(uri.toString().toStdString());
        if (found == m_items.end()) {
            return nullptr;
        }
        return newObject<CFakeFileObject>(uri.clone(), found->second.first, found->second.second);
    }
    P<IURI> getIconUri() override { return nullptr; }
    P<IStreamFactory> createStreamFactory(const IURI&) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI&) override { return nullptr; }
    // The flag of the delete and create calls is not logged, so the tests check which operation
    // arrived and for which URI, but not the flag.
    bool deleteFile(const IURI& uri, bool) override { return record("deleteFile", uri); }
    bool deleteFolder(const IURI& uri, bool) override { return record("deleteFolder", uri); }
    bool deleteNonEmptyFolder(const IURI& uri, bool) override {
        return record("deleteNonEmptyFolder", uri);
    }
    bool createFolder(const IURI& uri, bool) override { return record("createFolder", uri); }

private:
    // Reports success every time, so a false seen by the operations test comes from the favourites
    // and not from this fake.
    bool record(const std::string& what, const IURI& uri) {
        log.push_back(what + " " + uri.toString().toStdString());
        return true;
    }

    std::string m_scheme;
    // The name and the file flag of each target, by the text of its URI.
    std::map<std::string, std::pair<std::string, bool>> m_items;
};

// Each call gives a new, empty store. To imitate a restart, a test has to pass the same store to
// two favourites objects.
P<IValueStore> memoryStore() {
    return newObject<CJsonValueStore>(newObject<CVariantMap>(), kValueStoreReadWrite);
}

// A store past its first start, with one group per favourite given as key/value texts.
P<IValueStore> storeWith(const std::vector<std::map<std::string, std::string>>& groups) {
    const P<IValueStore> store = memoryStore();
    // Without this the constructor would add the standard folders of the machine, and the lists
    // the tests compare would depend on it.
    store->setBool(String("firststart"), false);
    int number = 0;
    for (const auto& keys : groups) {
        // Groups are named g0, g1 and so on in the order given, so two favourites never share a
        // group.
        const P<IValueStore> group = store->openGroup(
            String::fromUTF8Bytes("g" + std::to_string(number++)), kValueStoreWrite);
        for (const auto& [key, value] : keys) {
            // The file flag is kept as a bool, as the favourites write it, while the other keys
            // are texts. Anything but "true" gives false.
            if (key == "file") {
                group->setBool(String("file"), value == "true");
            } else {
                group->setString(String::fromUTF8Bytes(key), String::fromUTF8Bytes(value));
            }
        }
    }
    return store;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
Strings namesOf(const CFavoritesFileSystem& favorites) {
    Strings names;
    const IArray& list = *favorites.getFavorites();
    for (std::int32_t i = 0; i < list.getCount(); ++i) {
        names.push_back(strictCast<CFavoritesFileObject>(list.get(i))->name.toStdString());
    }
    return names;
}

// Takes the expected icon from the same factory, so the tests do not depend on how its URIs are
// spelt. The icon test expects 3 for a closed folder, 4 for an open one and 7 for the favourites
// themselves.
P<IURI> stockIcon(std::int32_t kind) {
    return globalObject<IIconFactory>()->getStockIconUri(kind);
}

// Googletest builds a new fixture for every test, so the items and the log of both fakes start
// empty. The favourites get the same fake objects, so a target put after make is still found.
class FavouritesTest : public ::testing::Test {
protected:
    P<CFavoritesFileSystem> make(const P<IValueStore>& store) {
        const P<IArray> list = CArray::create(2);
        list->add(mem.get());
        list->add(newObject<CVariantMap>().get());  // not a file system: left out
        list->add(disk.get());
        return newObject<CFavoritesFileSystem>(*list, store);
    }

    P<CFakeFileSystem> mem = newObject<CFakeFileSystem>("mem");
    // The file scheme makes the targets of this fake local ones, whose icons are treated
    // differently from those behind mem.
    P<CFakeFileSystem> disk = newObject<CFakeFileSystem>("file");
};

TEST_F(FavouritesTest, AddedFavouritesAreSortedByCodeAndWrittenToTheStore) {
    mem->put("mem:/b", "beta");
    mem->put("mem:/a", "Alpha");
    mem->put("mem:/n.txt", "notes", true);
    const P<IValueStore> store = storeWith({});
    const P<CFavoritesFileSystem> favorites = make(store);

    // An empty name means that the favourite takes the name of its target, here "beta".
    ASSERT_TRUE(favorites->addFavorite(mem->object("mem:/b"), String(""), nullptr, nullptr));
    ASSERT_TRUE(favorites->addFavorite(mem->object("mem:/a"), String(""), nullptr, nullptr));
    // One icon URI is given and the other is left null; the checks below find icon:own for the
    // open state and, after reloading, for the closed one too.
    const P<IFileObject> notes = favorites->addFavorite(mem->object("mem:/n.txt"), String("Zed"),
                                                        uriOf("icon:own"), nullptr);
    ASSERT_TRUE(notes);
    // The order goes by character code, where capitals come first: A is 65, Z is 90 and b is 98. A
    // sort that ignored case would put Zed last.
    EXPECT_EQ(namesOf(*favorites), (Strings{"Alpha", "Zed", "beta"}));

    EXPECT_TRUE(notes->isFile());
    EXPECT_EQ(notes->getType(), 0);
    EXPECT_EQ(notes->getSize(), 1234);
    // The target was created at 2 and modified at 5000000; the favourite keeps one time and
    // reports it here too.
    EXPECT_EQ(notes->getCreatedTimeMicros(), 5000000);
    EXPECT_EQ(notes->getAttributes(), IFileObject::kAttributeReadOnly);
    EXPECT_EQ(textOf(notes->getIconUri(true)), "icon:own");

    // The favourites choose the group name themselves, so it is asked from the object instead of
    // being assumed.
    const P<IValueStore> group =
        store->openGroup(strictCast<CFavoritesFileObject>(notes)->getGroupName(), kValueStoreRead);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getString(String("uri"), String("")).toStdString(), "mem:/n.txt");
    EXPECT_EQ(group->getString(String("name"), String("")).toStdString(), "Zed");
    EXPECT_EQ(group->getString(String("iconuri-open"), String("")).toStdString(), "icon:own");
    EXPECT_TRUE(group->getBool(String("file"), false));
    EXPECT_EQ(group->getInt64(String("time"), 0), 5000000);
    EXPECT_EQ(group->getInt64(String("size"), 0), 1234);
    // The read-only flag of the target, kept as its number.
    EXPECT_EQ(group->getInt(String("attributes"), 0), 2);

    // The next run reads them back.
    const P<CFavoritesFileSystem> again = make(store);
    EXPECT_EQ(namesOf(*again), (Strings{"Alpha", "Zed", "beta"}));
    const P<IFileObject> read = again->createFileObject(*uriOf("mem:/n.txt"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getSize(), 1234);
    EXPECT_EQ(textOf(read->getIconUri(false)), "icon:own");
}

TEST_F(FavouritesTest, RefusedAdditionsAddNothing) {
    mem->put("mem:/a", "a");
    const P<IValueStore> store = storeWith({});
    const P<CFavoritesFileSystem> favorites = make(store);
    ASSERT_TRUE(favorites->addFavorite(mem->object("mem:/a"), String(""), nullptr, nullptr));

    // This file system is not among those given to make. Its target object does exist, so the
    // refusal below is due to the scheme that nobody serves.
    const P<CFakeFileSystem> unknown = newObject<CFakeFileSystem>("ftp");
    unknown->put("ftp://host/x", "x");
    EXPECT_FALSE(favorites->addFavorite(nullptr, String("n"), nullptr, nullptr));
    // Duplicates are recognised by the URI; another name does not make it a new favourite.
    EXPECT_FALSE(favorites->addFavorite(mem->object("mem:/a"), String("twice"), nullptr, nullptr));
    EXPECT_FALSE(
        favorites->addFavorite(unknown->object("ftp://host/x"), String(""), nullptr, nullptr));
    EXPECT_FALSE(favorites->addFavoriteByUri(nullptr));
    EXPECT_FALSE(favorites->addFavoriteByUri(newObject<CURI>()));
    EXPECT_EQ(namesOf(*favorites), (Strings{"a"}));
    // A refused addition must not leave an empty group behind, or the next run would load it. The
    // one group belongs to mem:/a.
    EXPECT_EQ(store->getGroups()->getCount(), 1);
}

TEST_F(FavouritesTest, RemoveTakesTheFavouriteAndItsGroup) {
    mem->put("mem:/a", "a");
    mem->put("mem:/b", "b");
    const P<IValueStore> store = storeWith({});
    const P<CFavoritesFileSystem> favorites = make(store);
    favorites->addFavorite(mem->object("mem:/a"), String(""), nullptr, nullptr);
    favorites->addFavorite(mem->object("mem:/b"), String(""), nullptr, nullptr);

    // Removing a URI that is no favourite is allowed and changes neither the list nor the store.
    favorites->removeFavorite(*uriOf("mem:/elsewhere"));
    EXPECT_EQ(namesOf(*favorites), (Strings{"a", "b"}));
    EXPECT_EQ(store->getGroups()->getCount(), 2);

    favorites->removeFavorite(*uriOf("mem:/a"));
    EXPECT_EQ(namesOf(*favorites), (Strings{"b"}));
    EXPECT_EQ(store->getGroups()->getCount(), 1);
    // The mem file system would still say yes to this URI; the favourites answer from their own
    // list.
    EXPECT_FALSE(favorites->isUriSupported(*uriOf("mem:/a")));
    EXPECT_TRUE(favorites->isUriSupported(*uriOf("mem:/b")));
}

TEST_F(FavouritesTest, LoadingDropsWhatCannotBeShown) {
    disk->failObjects = true;
    // The mem fake knows neither kept nor sys and returns null for them. A missing target does not
    // drop a favourite, whereas an unserved scheme or a throwing file system does.
    const P<CFavoritesFileSystem> favorites = make(storeWith({
        {{"uri", "mem:/kept"}, {"name", "kept"}},
        {{"uri", "ftp://host/unserved"}, {"name", "unserved"}},
        // The icon of a local target is asked from its file system, which fails here.
        {{"uri", "file:///broken"}, {"name", "broken"}, {"iconuri-closed", "winsysicon:4"}},
        // An icon of the system image list is kept for a target that is not local.
        {{"uri", "mem:/sys"}, {"name", "sys"}, {"iconuri-closed", "winsysicon:4"}},
    }));
    EXPECT_EQ(namesOf(*favorites), (Strings{"kept", "sys"}));
    EXPECT_EQ(textOf(favorites->createFileObject(*uriOf("mem:/sys"))->getIconUri(false)),
              "winsysicon:4");
}

TEST_F(FavouritesTest, IconsOfFavourites) {
    disk->put("file:///pic", "pic");
    // This target exists and would answer icon:target, yet no icon is expected below: a target
    // that is not local is not asked for one.
    mem->put("mem:/n.zzz-unknown", "n", true);
    // An empty icon text counts as no icon. The target of pic was put above and that of gone was
    // not, which decides what replaces their stored icons.
    const P<CFavoritesFileSystem> favorites = make(storeWith({
        {{"uri", "mem:/folder"}, {"name", "folder"}, {"iconuri-open", ""}},
        {{"uri", "mem:/n.zzz-unknown"}, {"name", "n"}, {"file", "true"}},
        {{"uri", "file:///pic"}, {"name", "pic"}, {"iconuri-open", "winHandle:/12"}},
        {{"uri", "file:///gone"}, {"name", "gone"}, {"iconuri-open", "winsysicon:9"}},
    }));
    struct Case {
        const char* uri;
        bool open;
        std::string expected;
    };
    const Case cases[] = {
        {"mem:/folder", true, textOf(stockIcon(4))},
        {"mem:/folder", false, textOf(stockIcon(3))},
        {"mem:/n.zzz-unknown", false, "<none>"},
        // A handle does not outlive the run: the target's own icon is asked for again.
        {"file:///pic", true, "icon:target-open"},
        // Without a target object: the stock folder icon.
        {"file:///gone", true, textOf(stockIcon(4))},
    };
    for (const Case& c : cases) {
        const P<IFileObject> favorite = favorites->createFileObject(*uriOf(c.uri));
        // Asserts instead of expecting, because the next line uses the pointer.
        ASSERT_TRUE(favorite) << c.uri;
        EXPECT_EQ(textOf(favorite->getIconUri(c.open)), c.expected) << c.uri << " " << c.open;
    }
    EXPECT_EQ(textOf(favorites->getIconUri()), textOf(stockIcon(7)));
}

TEST_F(FavouritesTest, OperationsGoToTheServingFileSystem) {
    const P<CFavoritesFileSystem> favorites = make(storeWith({}));
    // The call goes through the IFileSystem interface, with the favourites passed as the file
    // system. An empty logged text means that nothing may reach mem.
    struct Case {
        const char* uri;
        std::function<bool(IFileSystem&, const IURI&)> call;
        bool expected;
        std::string logged;
    };
    const Case cases[] = {
        {"mem:/f", [](IFileSystem& fs, const IURI& u) { return fs.deleteFile(u, true); }, true,
         "deleteFile mem:/f"},
        {"mem:/d", [](IFileSystem& fs, const IURI& u) { return fs.deleteFolder(u, true); }, true,
         "deleteFolder mem:/d"},
        // A folder with contents is deleted as such, not as an empty folder.
        {"mem:/full",
         [](IFileSystem& fs, const IURI& u) { return fs.deleteNonEmptyFolder(u, false); }, true,
         "deleteNonEmptyFolder mem:/full"},
        {"mem:/new", [](IFileSystem& fs, const IURI& u) { return fs.createFolder(u, false); }, true,
         "createFolder mem:/new"},
        {"ftp://h/x",
         [](IFileSystem& fs, const IURI& u) { return fs.deleteNonEmptyFolder(u, false); }, false,
         ""},
        {"ftp://h/x", [](IFileSystem& fs, const IURI& u) { return fs.deleteFile(u, false); }, false,
         ""},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so it is emptied to compare only the call of this one.
        mem->log.clear();
        EXPECT_EQ(c.call(*favorites, *uriOf(c.uri)), c.expected) << c.logged;
        // An empty text stands for no entry at all, not for a list that holds one empty entry.
        EXPECT_EQ(mem->log, c.logged.empty() ? Strings{} : Strings{c.logged}) << c.uri;
    }
    // None of these URIs is a favourite: serving goes by the scheme, so 77 comes from mem, and
    // ftp, which has no file system, gives -1.
    EXPECT_EQ(favorites->getAvailableSpaceInFolder(*uriOf("mem:/")), 77);
    EXPECT_EQ(favorites->getAvailableSpaceInFolder(*uriOf("ftp://h/")), -1);
    EXPECT_TRUE(favorites->isVolumeId(String("file")));
    EXPECT_FALSE(favorites->isVolumeId(String("ftp")));
    // One id from each of the two fakes, mem and file.
    EXPECT_EQ(favorites->getVolumeIds(String(""))->getCount(), 2);
    // Copying is not handed on: it throws even though mem serves both URIs.
    EXPECT_THROW(favorites->copyFile(*uriOf("mem:/a"), *uriOf("mem:/b"), false, nullptr),
                 CMethodNotImplementedError);
}

TEST_F(FavouritesTest, CursorListsAllFavouritesForAnUnservedUriWhateverTheFilter) {
    mem->put("mem:/b", "b");
    mem->put("mem:/a", "a", true);
    const P<CFavoritesFileSystem> favorites = make(storeWith({}));
    favorites->addFavorite(mem->object("mem:/b"), String(""), nullptr, nullptr);

    // Neither fake serves the favorites scheme, so the cursor lists the favourites themselves. The
    // filter matches neither name and must be ignored.
    const P<IFileObjectCursor> cursor =
        favorites->createFolderContentsCursor(*uriOf("favorites:/"), String("*.none"));
    ASSERT_TRUE(cursor);
    // The cursor stands before the first entry until next() is called, so there is no name to give
    // yet.
    EXPECT_THROW(cursor->getName(), CInvalidArgError);
    // Added while the cursor runs: listed too.
    favorites->addFavorite(mem->object("mem:/a"), String(""), nullptr, nullptr);
    Strings seen;
    while (cursor->next()) {
        seen.push_back(cursor->getName().toStdString() + (cursor->isFile() ? " file" : " folder"));
    }
    // Only b existed when the cursor was made, so its entries cannot be fixed at that point. The
    // order is that of the sorted list, not of adding.
    EXPECT_EQ(seen, (Strings{"a file", "b folder"}));
    EXPECT_FALSE(cursor->createSubFolderCursor());

    // A served URI goes to its file system with the filter.
    favorites->createFolderContentsCursor(*uriOf("mem:/b"), String("*.txt"));
    // A single entry also proves that the earlier cursor for favorites:/ never reached mem.
    EXPECT_EQ(mem->log, (Strings{"cursor mem:/b *.txt"}));

    Strings roots;
    const P<IConstEnum> uris = favorites->getRootUris();
    while (uris->hasMore()) {
        roots.push_back(strictCast<IURI>(uris->nextConst())->toString().toStdString());
    }
    // The roots are the URIs of the targets, in the order of the sorted list.
    EXPECT_EQ(roots, (Strings{"mem:/a", "mem:/b"}));
}

// Works on real folders, because the standard favourites depend on which folders exist.
class FavouritesFirstStartTest : public TemporaryFolderTest {};

TEST_F(FavouritesFirstStartTest, FirstStartMakesTheStandardFoldersOnce) {
    ScopedEnvironment environment;
    // Both variables are set before the favourites are built: XDG_CONFIG_HOME leads to the
    // user-dirs.dirs file written below, and HOME replaces $HOME inside it.
    environment.set("HOME", root.c_str());
    environment.set("XDG_CONFIG_HOME", at("config").c_str());
    write("config/user-dirs.dirs",
          "XDG_PICTURES_DIR=\"$HOME/Pics\"\n"
          "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n"
          "XDG_VIDEOS_DIR=\"$HOME/Films\"\n"
          "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    // Films does not exist: it is left out.
    for (const char* folder : {"Pics", "Tunes", "Docs"}) {
        std::filesystem::create_directories(at(folder));
    }
    const P<IArray> list = CArray::create(1);
    // The real file system manager takes the place of the fakes, since the favourites point to
    // folders on disk.
    list->add(getFileSystemManager().get());
    // Not storeWith: firststart has to be missing for the constructor to make the standard
    // folders.
    const P<IValueStore> store = memoryStore();

    const P<CFavoritesFileSystem> first = newObject<CFavoritesFileSystem>(*list, store);
    // The default passed is true, so a false can only have been written by the constructor.
    EXPECT_FALSE(store->getBool(String("firststart"), true));
    // The names are those of the folders on disk, sorted, and not the order in the configuration.
    EXPECT_EQ(namesOf(*first), (Strings{"Docs", "Pics", "Tunes"}));

    // The next start reads the groups and makes no defaults again.
    std::filesystem::create_directories(at("Films"));
    const P<CFavoritesFileSystem> second = newObject<CFavoritesFileSystem>(*list, store);
    // Films exists by now and is still missing, so the list came from the stored groups and was
    // not made anew.
    EXPECT_EQ(namesOf(*second), (Strings{"Docs", "Pics", "Tunes"}));
    // Index 0 is Docs because the list is sorted. Looking up the URI of the first run in the
    // second shows that it survived the store.
    const P<IURI> docs = strictCast<CFavoritesFileObject>(first->getFavorites()->get(0))->uri;
    EXPECT_TRUE(second->isUriSupported(*docs));
    EXPECT_TRUE(second->createFileObject(*docs)->isFolder());
}

}  // namespace
}  // namespace vanto
