// The shell folder helpers: the item ID list's sizes and order as a table, the reporting shell
// folder over folders of the test, and the icon list's indexes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/taskpages/ShellFolderUtils.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/SystemImageList.h"

namespace {

namespace fs = std::filesystem;
namespace shell = vanto::win32;

// A raw list of records, each given by its payload bytes.
std::uint8_t* rawList(const std::vector<std::vector<std::uint8_t>>& records) {
    // The two bytes counted at the start are the closing zero length; each record then adds its
    // payload and a two-byte length field. Records {1} and {2, 2} need 2 + 3 + 4 = 9 bytes.
    std::size_t size = 2;
    for (const auto& record : records) {
        size += record.size() + 2;
    }
    std::uint8_t* const list = shell::allocateItemIDList(size);
    std::size_t at = 0;
    for (const auto& record : records) {
        // The stored length counts its own two bytes and goes low byte first, so adding it to a
        // record's start gives the next record. The payload {0, 0, 0} is written as 05 00 00 00
        // 00. The field has 16 bits, so a payload may have 65533 bytes at most.
        const auto bytes = static_cast<std::uint16_t>(record.size() + 2);
        list[at] = static_cast<std::uint8_t>(bytes & 0xff);
        list[at + 1] = static_cast<std::uint8_t>(bytes >> 8);
        std::memcpy(list + at + 2, record.data(), record.size());
        at += bytes;
    }
    // A zero length ends the list. Without records these two bytes are the whole list, which is
    // empty but not null.
    list[at] = 0;
    list[at + 1] = 0;
    return list;
}

// Hands the raw block to a list object at once, so the tests need not free it themselves.
CItemIdList owned(const std::vector<std::vector<std::uint8_t>>& records) {
    CItemIdList list;
    list.Attach(rawList(records));
    return list;
}

// The order looks at the size first and compares bytes only between lists of equal size. A null
// list counts as size 0 and so comes before the empty list with its 2 bytes.
TEST(ItemIdList, SizesAndTheStrictOrderOfLists) {
    const CItemIdList null;
    const CItemIdList empty = owned({});
    const CItemIdList shortHigh = owned({{0xff, 0xff}});
    const CItemIdList longLow = owned({{0x00, 0x00, 0x00}});
    const CItemIdList lowTwin = owned({{0x01, 0x7f}});
    const CItemIdList highTwin = owned({{0x01, 0x80}});
    struct Case {
        const char* what;
        // The rows refer to the lists above instead of copying them, so those lists must outlive
        // the table.
        const CItemIdList& a;
        const CItemIdList& b;
        bool less;
        bool equal;
    };
    // shortHigh takes 4 + 2 = 6 bytes and longLow 5 + 2 = 7, so shortHigh is less although 0xff is
    // above 0x00. The twins both take 6 bytes and differ in 0x7f against 0x80: unsigned that is
    // 127 before 128, while signed bytes would turn the order round.
    const Case cases[] = {
        {"null before empty", null, empty, true, false},
        {"empty before one record", empty, shortHigh, true, false},
        {"shorter first though its bytes are higher", shortHigh, longLow, true, false},
        {"longer never less", longLow, shortHigh, false, false},
        {"equal sizes: unsigned bytes", lowTwin, highTwin, true, false},
        {"equal sizes, reversed", highTwin, lowTwin, false, false},
        {"a list and itself", lowTwin, lowTwin, false, true},
        {"two nulls", null, null, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsLess(c.b), c.less) << c.what;
        EXPECT_EQ(c.a.IsEqual(c.b), c.equal) << c.what;
    }
    EXPECT_EQ(CItemIdList::GetSize(nullptr), 0u);
    EXPECT_EQ(CItemIdList::GetSize(empty.Get()), 2u);
    EXPECT_EQ(CItemIdList::GetSize(longLow.Get()), 7u);
    // Copies own their block.
    CItemIdList copy(longLow);
    // Equal bytes at different addresses: with a shared block, a change or release through one
    // list would reach the other.
    EXPECT_TRUE(copy.IsEqual(longLow));
    EXPECT_NE(copy.Get(), longLow.Get());
}

TEST(ItemIdList, AppendAndCombineJoinTheRecords) {
    const CItemIdList a = owned({{1}});
    const CItemIdList b = owned({{2, 2}, {3}});
    CItemIdList joined;
    // Append of a null list gives a copy of the other.
    joined.Attach(CItemIdList::Append(nullptr, b.Get()));
    EXPECT_TRUE(joined.IsEqual(b));
    // The closing zero of the first list must go, or a reader would stop before the second. The 5
    // bytes of a and the 9 of b join to 3 + 4 + 3 + 2 = 12 bytes with one terminator.
    joined.Attach(CItemIdList::Append(a.Get(), b.Get()));
    EXPECT_TRUE(joined.IsEqual(owned({{1}, {2, 2}, {3}})));
    // A null entry is passed over, the order of the arguments is kept, and a list given twice
    // appears twice.
    joined.Attach(CItemIdList::Combine({b.Get(), nullptr, a.Get(), a.Get()}));
    EXPECT_TRUE(joined.IsEqual(owned({{2, 2}, {3}, {1}, {1}})));
    // Combining nothing gives the empty list of 2 bytes, not null.
    joined.Attach(CItemIdList::Combine({}));
    EXPECT_EQ(CItemIdList::GetSize(joined.Get()), 2u);
    // Detach leaves the object null and passes the block to the caller, who has to free it.
    std::uint8_t* const taken = joined.Detach();
    EXPECT_EQ(joined.Get(), nullptr);
    shell::freeItemIDList(taken);
}

// A folder tree on disk, an application with the skin's images and a fresh icon cache for one
// test. The root has the single child "folder", which holds "sub" and "file.txt"; the tests rely
// on these counts.
struct SShellWorld {
    support_test::FakeApp app;
    // The process number keeps test processes that run at the same time out of each other's
    // folders.
    fs::path root = fs::temp_directory_path() / ("tw-shellutils-" + std::to_string(::getpid()));

    SShellWorld() {
        // A run that was broken off may have left a folder of the same name, and its contents
        // would upset the counts.
        fs::remove_all(root);
        fs::create_directories(root / "folder/sub");
        std::ofstream(root / "folder/file.txt") << "x";
        const std::u16string images =
            fs::path(TW_RESOURCE_DIR "/skins/default/default/images/").u16string();
        app.skinFolder = images;
        app.defaultSkinImagesFolder = images;
        // The cache is one instance for the whole process. It is reset after the skin folders are
        // set, so that the next use starts from this application's images and not from an earlier
        // test's.
        CShellIconCache::ResetInstance();
    }
    ~SShellWorld() {
        // The destructor's body runs before the members are destroyed, so the cache is reset while
        // the application still exists.
        CShellIconCache::ResetInstance();
        fs::remove_all(root);
    }
    // The lookup's result is used unchecked, so the path must exist at the time of the call. A
    // test that needs the list of a missing folder takes the list first and deletes the folder
    // afterwards.
    CItemIdList listOf(const fs::path& path) const {
        CItemIdList list;
        list.Assign(shell::itemIDListFromPath(vanto::String::fromUTF8Bytes(path.string()))->get());
        return list;
    }
    std::string report() { return app.report.ToString(); }
    static int count(const std::string& text, const std::string& part) {
        int found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    }
};

TEST(ShellFolder, ListsAFolderAndNamesItsChildren) {
    SShellWorld world;
    CShellFolder folder(world.listOf(world.root / "folder"));
    EXPECT_EQ(folder.GetErrorKind(), CShellFolder::kNoError);
    std::vector<std::string> names;
    const auto all = folder.EnumObjects(nullptr, kShcontfFolders | kShcontfNonFolders);
    ASSERT_TRUE(all.has_value());
    for (const auto& child : *all) {
        // Each child is asked for two names: an empty parsing name puts "?" into the result and
        // fails the comparison below, otherwise the plain display name is compared.
        names.push_back(
            folder.GetDisplayNameOf(*child, shell::kShellNameForParsing | shell::kShellNameInFolder)
                    .empty()
                ? std::string("?")
                : fs::path(folder.GetDisplayNameOf(*child, 0)).string());
    }
    // Sorted because the order in which the folder lists its children is not part of the test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "sub"}));
    const auto folders = folder.EnumObjects(nullptr, kShcontfFolders);
    ASSERT_TRUE(folders.has_value());
    ASSERT_EQ(folders->size(), 1u);
    EXPECT_NE(folder.GetAttributesOf(*folders->front(), shell::kShellAttrFolder) &
                  shell::kShellAttrFolder,
              0u);
    EXPECT_EQ(world.count(world.report(), "in CShellFolder"), 0);
}

TEST(ShellFolder, AFailedBindIsReportedOnceAndEveryLaterCallIsNeutral) {
    SShellWorld world;
    // The list is taken while the folder is still there; it then names something that can no
    // longer be bound.
    const CItemIdList gone = world.listOf(world.root / "folder/sub");
    fs::remove_all(world.root / "folder/sub");
    CShellFolder folder(gone);
    EXPECT_EQ(folder.GetErrorKind(), CShellFolder::kBindToObject);
    ASSERT_NE(folder.GetFolder(), nullptr);
    // After a failed bind the object holds the desktop folder, so GetFolder still gives callers
    // something to dereference.
    EXPECT_TRUE(folder.GetFolder()->getItemIDList().isDesktop());
    const std::string first = world.report();
    EXPECT_EQ(world.count(first, "Error 1 in CShellFolder: bind to object - additional Info: "), 1)
        << first;
    // Every later call answers with the neutral value and reports nothing more.
    const CItemIdList child = owned({{'x'}});
    const shell::CItemIDList raw(const_cast<std::uint8_t*>(child.Get()), true);
    EXPECT_FALSE(folder.EnumObjects(nullptr, kShcontfFolders).has_value());
    // The neutral answer for attributes is the mask that was passed in, not zero.
    EXPECT_EQ(folder.GetAttributesOf(raw, 0x1234u), 0x1234u);
    EXPECT_TRUE(folder.GetDisplayNameOf(raw, 0).empty());
    EXPECT_EQ(world.count(world.report(), "in CShellFolder"), 1);
}

TEST(ShellFolder, AFailedCallOfAWorkingFolderIsReportedWithItsKind) {
    SShellWorld world;
    CShellFolder folder(world.listOf(world.root / "folder"));
    const auto children = folder.EnumObjects(nullptr, kShcontfNonFolders);
    ASSERT_TRUE(children.has_value());
    ASSERT_EQ(children->size(), 1u);
    // Deleted after the listing, so the child's ID is well formed but its file is gone.
    fs::remove(world.root / "folder/file.txt");
    // The mask comes back unchanged, so the value alone does not show the failure; GetErrorKind
    // does.
    EXPECT_EQ(folder.GetAttributesOf(*children->front(), 0x40u), 0x40u);
    EXPECT_EQ(folder.GetErrorKind(), CShellFolder::kGetAttributes);
    EXPECT_EQ(world.count(world.report(), "Error 3 in CShellFolder: get attributes"), 1)
        << world.report();
    // This call fails too, but the count stays at one: only the folder's first error is reported.
    EXPECT_TRUE(folder.GetDisplayNameOf(*children->front(), 0).empty());
    EXPECT_EQ(world.count(world.report(), "in CShellFolder"), 1);
}

TEST(ShellIconCache, TheSameIconTwiceGivesTheSameIndex) {
    SShellWorld world;
    CShellIconCache& cache = CShellIconCache::Instance();
    // The three skin icons come first.
    EXPECT_EQ(cache.GetClosedFolderIndex(), 0);
    EXPECT_EQ(cache.GetOpenFolderIndex(), 1);
    EXPECT_EQ(cache.GetFileIndex(), 2);
    EXPECT_EQ(cache.GetDefaultIcon(CShellIconCache::kOpenFolder), 1);
    // A kind the cache does not know falls back to index 0, the closed folder.
    EXPECT_EQ(cache.GetDefaultIcon(7), 0);
    const std::int32_t system = shell::CSystemImageList::get().indexOf(vanto::String(u"folder"));
    const std::int32_t first = cache.AddSystemIcon(system);
    // Indexes 0 to 2 belong to the skin icons, so an added icon starts at 3 at the earliest. The
    // system's index and the cache's index are separate numberings.
    ASSERT_GE(first, 3);
    EXPECT_EQ(cache.AddSystemIcon(system), first);
    // The icon's URI leads to the same entry as its system index, so both ways of adding share one
    // lookup.
    EXPECT_EQ(cache.AddIcon(shell::makeSystemIconUri(system)->toString()), first);
    EXPECT_EQ(cache.AddSystemIcon(987654), -1);
    // Neither the repeated additions nor the failed one added an image: with first at 3 the list
    // holds 4.
    EXPECT_EQ(cache.GetImageList().GetImageCount(), first + 1);
    // A child's icon: its system icon, the same index as before for the same icon.
    CShellFolder folder(world.listOf(world.root));
    const auto children = folder.EnumObjects(nullptr, kShcontfFolders);
    ASSERT_TRUE(children.has_value());
    ASSERT_EQ(children->size(), 1u);
    const std::int32_t icon = cache.GetIconIndex(*folder.GetFolder(), *children->front(), 0, true);
    EXPECT_GE(icon, 0);
    EXPECT_EQ(cache.GetIconIndex(*folder.GetFolder(), *children->front(), 0, true), icon);
}

}  // namespace
