/*
 * Tests the file list model on real files in a temporary scene, and the refresh rule with made-up
 * times. The model tests show a folder, change the sort or the files, and compare the rows by
 * display name and column text. The rule test needs no clock or watcher, because both the time and
 * the signal are passed in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/shellviews/ShellFileListModel.h"
#include "kelvad/shellviews/ShellRefreshRule.h"
#include "kelvad/shellviews/tests/ShellTestSupport.h"
#include "kelvad/util/TextConversions.h"

namespace {

using shellviews::testing::CNameStateProvider;
using shellviews::testing::CShellScene;
using shellviews::testing::writeFile;
namespace fs = std::filesystem;

// Converts to UTF-8 so that results compare with plain literals and print readably when a test
// fails.
std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

// Lists the names in row order, so one comparison checks both which items are present and how they
// are sorted.
std::vector<std::string> namesOf(const CShellFileListModel& model) {
    std::vector<std::string> names;
    for (int i = 0; i < model.GetCount(); ++i) {
        names.push_back(utf8(model.GetItem(i)->displayName));
    }
    return names;
}

// Null when no row has the name. Rows move with the sort, so tests look items up by name rather
// than by position.
const SShellListItem* itemNamed(const CShellFileListModel& model, const std::string& name) {
    for (int i = 0; i < model.GetCount(); ++i) {
        if (utf8(model.GetItem(i)->displayName) == name) {
            return model.GetItem(i);
        }
    }
    return nullptr;
}

}  // namespace

TEST(ShellFileListModelTest, SizeTexts) {
    struct SCase {
        std::uint64_t size;
        bool folder;
        bool driveRoot;
        const char* text;
    };
    // Sizes round to the nearest KB, but a file that is not empty shows at least 1 KB: 1535 / 1024
    // is just under 1.5 and gives 1, 1536 / 1024 is 1.5 and gives 2, and 511 gives 1 rather than
    // 0. The largest 64-bit size must give 2^54 KB; adding 512 to it before dividing would wrap
    // around to a tiny number.
    const std::vector<SCase> cases = {
        {1, false, false, "1 KB"},
        {511, false, false, "1 KB"},
        {1536, false, false, "2 KB"},
        {1535, false, false, "1 KB"},
        {0, false, false, "0 KB"},
        {0, true, false, ""},
        {0, true, true, ""},
        {1024ull * 1024 * 1024 * 2, false, false, "2097152 KB"},
        // Above 2 TB a 32-bit "%d" of the kilobytes would wrap.
        {2199023255552ull, false, false, "2147483648 KB"},
        {3298534883328ull + 512, false, false, "3221225473 KB"},
        {18446744073709551615ull, false, false, "18014398509481984 KB"},
    };
    for (const SCase& c : cases) {
        SShellListItem item;
        item.size = c.size;
        item.folder = c.folder;
        item.driveRoot = c.driveRoot;
        EXPECT_EQ(utf8(ShellSizeText(item)), c.text) << c.size;
    }
    // A creation time of 0 means none is known and must give an empty text, not a date in 1601.
    SShellListItem undated;
    EXPECT_EQ(ShellCreatedText(undated), u"");
}

TEST(ShellFileListModelTest, FolderItemsAndTheirColumns) {
    CShellScene scene;
    CNameStateProvider provider;
    CShellFileListModel model(&provider);
    model.ShowFolder(*CShellScene::listOf(scene.documents()));
    // No column has been clicked yet, so this is the initial order: by name ascending, with
    // folders before files.
    EXPECT_EQ(namesOf(model), (std::vector<std::string>{"Backups", "Photos", "Archive.zip",
                                                        "Cover.png", "empty.txt", "notes.txt"}));
    const SShellListItem* zip = itemNamed(model, "Archive.zip");
    ASSERT_NE(zip, nullptr);
    EXPECT_FALSE(zip->folder) << "a zip file is a file";
    EXPECT_EQ(utf8(ShellSizeText(*zip)), "3 KB");
    EXPECT_EQ(utf8(zip->path), (scene.documents() / "Archive.zip").string());
    EXPECT_FALSE(ShellCreatedText(*zip).empty());
    EXPECT_EQ(utf8(ShellSizeText(*itemNamed(model, "Backups"))), "");
    // These states must come from the provider given to the model; without one, BuildShellListItem
    // sets 0 for each item.
    EXPECT_EQ(itemNamed(model, "Backups")->state, 2);
    EXPECT_EQ(itemNamed(model, "Cover.png")->state, 1);
    EXPECT_EQ(itemNamed(model, "notes.txt")->state, 0);
    EXPECT_EQ(utf8(itemNamed(model, "Cover.png")->typeName), "PNG image");
    EXPECT_EQ(utf8(itemNamed(model, "Backups")->typeName), "Folder");
}

// Checks that a click on a new column sorts ascending and a second click on it reverses the order,
// and that the sort outlives the folder shown.
TEST(ShellFileListModelTest, SortingByEachColumnBothWays) {
    CShellScene scene;
    CShellFileListModel model(nullptr);
    model.ShowFolder(*CShellScene::listOf(scene.documents()));
    // Name twice: descending, files before folders.
    model.ClickColumn(kShellColumnName);
    // One click is enough for descending, because the model already starts on the name column in
    // ascending order.
    EXPECT_EQ(model.GetSortDirection(), -1);
    EXPECT_EQ(namesOf(model), (std::vector<std::string>{"notes.txt", "empty.txt", "Cover.png",
                                                        "Archive.zip", "Photos", "Backups"}));
    // The predicates accept equal keys, so they check only the column's own order and leave the
    // order of ties open.
    struct SCase {
        int column;
        std::function<bool(const SShellListItem&, const SShellListItem&)> inOrder;
    };
    const std::vector<SCase> cases = {
        {kShellColumnType,
         [](const SShellListItem& a, const SShellListItem& b) {
             return compareTextLocale(a.typeName, b.typeName, false) <= 0;
         }},
        {kShellColumnSize,
         [](const SShellListItem& a, const SShellListItem& b) { return a.size <= b.size; }},
        {kShellColumnCreated,
         [](const SShellListItem& a, const SShellListItem& b) { return a.created <= b.created; }},
    };
    for (const SCase& c : cases) {
        for (const int direction : {1, -1}) {
            // The first click of each pair changes the column, so the direction starts again at 1;
            // the second hits the same column and gives -1.
            model.ClickColumn(c.column);
            ASSERT_EQ(model.GetSortColumn(), c.column);
            ASSERT_EQ(model.GetSortDirection(), direction);
            for (int i = 1; i < model.GetCount(); ++i) {
                const SShellListItem& a = *model.GetItem(i - 1);
                const SShellListItem& b = *model.GetItem(i);
                // Descending order is checked by swapping the neighbours: the later row must not
                // have the greater key.
                EXPECT_TRUE(direction > 0 ? c.inOrder(a, b) : c.inOrder(b, a))
                    << "column " << c.column << " direction " << direction << " row " << i;
            }
        }
    }
    // Sizes ascending put the 0-byte items first and the zip last.
    model.ClickColumn(kShellColumnSize);
    // The loop ended on the created column, so the click on size counts as a new column and sorts
    // ascending.
    EXPECT_EQ(utf8(model.GetItem(model.GetCount() - 1)->displayName), "Archive.zip");

    // Cleared: no folder and no rows, and the next folder keeps the sort.
    model.Clear();
    EXPECT_EQ(model.GetCount(), 0);
    EXPECT_EQ(model.GetFolder(), nullptr);
    model.Refresh();
    EXPECT_EQ(model.GetCount(), 0);
    model.ShowFolder(*CShellScene::listOf(scene.documents()));
    EXPECT_EQ(model.GetSortColumn(), kShellColumnSize);
    EXPECT_EQ(utf8(model.GetItem(model.GetCount() - 1)->displayName), "Archive.zip");
}

TEST(ShellFileListModelTest, VolumeRootsShowNoSizeOrTimeAndComeFirst) {
    CShellScene scene;
    CShellFileListModel model(nullptr);
    // Lists the Computer folder itself, whose children here are the scene's two volumes.
    model.ShowFolder(*vanto::win32::specialFolderItemIDList(vanto::win32::kCsidlDrives));
    ASSERT_EQ(model.GetCount(), 2);
    for (int i = 0; i < model.GetCount(); ++i) {
        const SShellListItem& item = *model.GetItem(i);
        EXPECT_TRUE(item.driveRoot) << utf8(item.path);
        EXPECT_TRUE(item.folder);
        EXPECT_EQ(ShellSizeText(item), u"");
        EXPECT_EQ(ShellCreatedText(item), u"");
    }
    EXPECT_EQ(utf8(model.GetItem(0)->path), "/");
    // The counterpart: an ordinary folder's list must not pass for a volume root, or its size and
    // time would be hidden.
    EXPECT_FALSE(IsShellDriveRoot(*CShellScene::listOf(scene.documents())));
}

// Makes each kind of change between two reads of the same folder: a new file, a rename, two
// deletions and a rewritten file. The refreshed rows must match the disk and still be sorted.
TEST(ShellFileListModelTest, RefreshKeepsFollowsCreatedRenamedAndDeletedItems) {
    CShellScene scene;
    CShellFileListModel model(nullptr);
    model.ShowFolder(*CShellScene::listOf(scene.documents()));
    writeFile(scene.documents() / "new.txt", 10);
    fs::rename(scene.documents() / "notes.txt", scene.documents() / "renamed.txt");
    fs::remove(scene.documents() / "empty.txt");
    fs::remove_all(scene.documents() / "Photos");
    writeFile(scene.documents() / "Cover.png", 5000);
    model.Refresh();
    EXPECT_EQ(namesOf(model), (std::vector<std::string>{"Backups", "Archive.zip", "Cover.png",
                                                        "new.txt", "renamed.txt"}));
    // The name is unchanged, so this shows that a refresh reads the size of a known item again:
    // 5000 / 1024 is about 4.9, shown as 5 KB.
    EXPECT_EQ(utf8(ShellSizeText(*itemNamed(model, "Cover.png"))), "5 KB");

    // A folder that went away empties the list on refresh.
    const fs::path gone = scene.documents() / "Backups";
    model.ShowFolder(*CShellScene::listOf(gone));
    EXPECT_EQ(namesOf(model), std::vector<std::string>{"Old"});
    fs::remove_all(gone);
    model.Refresh();
    EXPECT_EQ(model.GetCount(), 0);
}

TEST(ShellFileListModelTest, SparseFileAboveTwoTerabytesShowsItsSize) {
    CShellScene scene;
    const fs::path big = scene.documents() / "huge.img";
    // 3 TB plus 1024 bytes is 3221225472 + 1 KB. That is beyond a signed 32-bit count of
    // kilobytes, and the last KB shows that no precision is lost.
    constexpr std::uint64_t kSize = 3ull * 1024 * 1024 * 1024 * 1024 + 1024;
    { std::ofstream(big).put('x'); }
    std::error_code error;
    // The overload with an error code does not throw, so a file system that cannot hold such a
    // file skips the test instead of failing it.
    fs::resize_file(big, kSize, error);
    if (error) {
        GTEST_SKIP() << "the file system refuses a sparse file of " << kSize
                     << " bytes: " << error.message();
    }
    CShellFileListModel model(nullptr);
    model.ShowFolder(*CShellScene::listOf(scene.documents()));
    const SShellListItem* item = itemNamed(model, "huge.img");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->size, kSize);
    EXPECT_EQ(utf8(ShellSizeText(*item)), "3221225473 KB");
}

// Besides the result, each tick records whether the rule asked for the signal, since it must not
// ask while a refresh is pending.
TEST(ShellRefreshRuleTest, ChangesAreTakenAtMostEveryFourSeconds) {
    struct STick {
        std::uint64_t at;
        bool signalled;
        bool refresh;
        bool asked;
    };
    // The last refresh at 0; a change at 1 s is shown at the first tick after 4 s.
    const std::vector<STick> ticks = {
        {500, false, false, true},   {1000, true, false, true},  {1500, false, false, false},
        {3500, false, false, false}, {4000, false, true, false}, {4500, false, false, true},
        {9000, true, true, true},    {9500, true, false, true},  {13500, false, true, false},
    };
    CShellRefreshRule rule;
    rule.Reset(0);
    for (const STick& tick : ticks) {
        bool asked = false;
        const bool refresh = rule.Tick(tick.at, [&] {
            asked = true;
            return tick.signalled;
        });
        EXPECT_EQ(refresh, tick.refresh) << tick.at;
        EXPECT_EQ(asked, tick.asked) << tick.at;
    }
}
