// What the archive views show without a display: the size and time columns, the rows of a
// folder with their types and icons, the sort by column, and the summary lines of the
// selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/backup/restore/ArchiveListModel.h"
#include "kelvad/backup/restore/RestoreSelectionTexts.h"
#include "kelvad/backup/restore/tests/ArchiveTreeTestSupport.h"
#include "kelvad/support/TextHelpers.h"

namespace {

using archiveviewtest::CTestTree;

// Narrow text can be compared with plain literals and searched with find.
std::string utf8(const std::u16string& text) {
    return wstringToUtf8(text);
}

// Sets nothing but the size, so the row keeps its default of not being a folder; the folder case
// sets that flag itself.
SArchiveListRow fileRow(std::uint64_t size) {
    SArchiveListRow row;
    row.size = size;
    return row;
}

// Sizes round to the nearest kilobyte, but a file that is not empty never shows 0. 1535 + 512 is
// 2047, still 1 KB, while 1536 + 512 is 2048 and gives 2 KB; 511 would round to 0 and is raised to
// 1.
TEST(ArchiveViewRows, TheSizeColumnCountsRoundedKilobytesIn64Bits) {
    const struct {
        std::uint64_t size;
        const char* text;
    } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},
        {511, "1 KB"},
        {1535, "1 KB"},
        {1536, "2 KB"},
        // Sizes past 2 and 4 GiB keep their value.
        {2147483648ULL + 1024, "2097153 KB"},
        {5ULL * 1024 * 1024 * 1024, "5242880 KB"},
        {3ULL << 40, "3221225472 KB"},
    };
    for (const auto& c : cases) {
        // Cut to 32 bits, 5 GiB would show as 1048576 KB and 3 TiB as 0 KB, so these cases catch a
        // narrowed size. The size is printed to tell which case failed.
        EXPECT_EQ(utf8(ArchiveSizeText(fileRow(c.size))), c.text) << c.size;
    }
    // The folder flag wins over the size: even with 4096 bytes set the cell stays empty.
    SArchiveListRow folder = fileRow(4096);
    folder.folder = true;
    EXPECT_EQ(ArchiveSizeText(folder), u"");
}

// Only the leaves are added by the test; the nodes for "/", "home" and "ann" have to come from the
// insertion, or At would find nothing to show.
TEST(ArchiveViewRows, RowsOfAFolderNameTypeSizeAndTime) {
    CTestTree tree;
    tree.Folder("/home/ann/Photos");
    tree.File("/home/ann/notes.txt", 3ULL << 30);
    // The creation time of 0 stands for an unknown one and is checked further down as an empty
    // cell.
    tree.File("/home/ann/README", 10, 0);
    tree.File("/home/ann/Photos/sea.jpg", 2000);

    CArchiveListModel model;
    model.ShowFolder(tree.At("/home/ann"));
    // Three rows, not four: sea.jpg lies one level deeper. This is an ASSERT because the rows are
    // dereferenced below.
    ASSERT_EQ(model.GetCount(), 3);
    // Folders first, then the names without case.
    const SArchiveListRow& photos = *model.GetRow(0);
    EXPECT_EQ(photos.displayName, u"Photos");
    EXPECT_TRUE(photos.folder);
    EXPECT_EQ(photos.typeName, u"Folder");
    EXPECT_EQ(photos.iconName, "folder");
    EXPECT_EQ(ArchiveSizeText(photos), u"");
    const SArchiveListRow& notes = *model.GetRow(1);
    EXPECT_EQ(notes.displayName, u"notes.txt");
    EXPECT_EQ(notes.typeName, u"plain text document");
    EXPECT_EQ(ArchiveSizeText(notes), u"3145728 KB");
    // The short date and the time without seconds (the minutes do not depend on the zone).
    const std::string created = utf8(ArchiveCreatedText(notes));
    EXPECT_NE(created.find("24"), std::string::npos) << created;
    EXPECT_NE(created.find(":08"), std::string::npos) << created;
    EXPECT_EQ(created.find(":09"), std::string::npos) << created;
    // By character code "README" would come before "notes.txt", as capitals sort ahead of small
    // letters; the last place shows that case is ignored.
    const SArchiveListRow& readme = *model.GetRow(2);
    EXPECT_EQ(readme.displayName, u"README");
    EXPECT_EQ(readme.typeName, u"File");
    // No creation time: an empty cell.
    EXPECT_EQ(ArchiveCreatedText(readme), u"");
    EXPECT_EQ(model.FindRow(tree.At("/home/ann/README")), 2);
    // An item that is in the tree but not directly in the shown folder has no row.
    EXPECT_EQ(model.FindRow(tree.At("/home/ann/Photos/sea.jpg")), -1);

    // The root: "/" stands where a drive stands.
    model.ShowFolder(tree.root.get());
    ASSERT_EQ(model.GetCount(), 1);
    EXPECT_EQ(model.GetRow(0)->displayName, u"/");
    EXPECT_TRUE(model.GetRow(0)->driveRoot);
    EXPECT_EQ(model.GetRow(0)->iconName, "drive-harddisk");
    EXPECT_EQ(ArchiveNodeText(*tree.root), u"Archive");
    EXPECT_EQ(ArchiveNodeText(*tree.At("/home")), u"home");

    // A null folder is allowed and empties the model.
    model.ShowFolder(nullptr);
    EXPECT_EQ(model.GetCount(), 0);
}

// The files are chosen so that each column orders them differently: by name Alpha, big, mid; by
// size Alpha, mid, big; by creation time mid, big, Alpha. A click that sorted by the wrong column
// would therefore show.
TEST(ArchiveViewRows, ColumnClicksSortAndTurnTheDirection) {
    CTestTree tree;
    tree.File("/d/big.bin", 9000, archiveviewtest::kMay2024 + 2000000000);
    tree.File("/d/Alpha.txt", 10, archiveviewtest::kMay2024 + 3000000000);
    tree.Folder("/d/zeta");
    tree.File("/d/mid.png", 500, archiveviewtest::kMay2024 + 1000000000);
    CArchiveListModel model;
    model.ShowFolder(tree.At("/d"));
    const auto names = [&model] {
        std::vector<std::string> out;
        for (int row = 0; row < model.GetCount(); ++row) {
            out.push_back(utf8(model.GetRow(row)->name));
        }
        return out;
    };
    using V = std::vector<std::string>;
    // Before any click the order is by name, with the folder ahead of the files although "zeta" is
    // last by name.
    EXPECT_EQ(names(), (V{"zeta", "Alpha.txt", "big.bin", "mid.png"}));
    model.ClickColumn(kArchiveColumnSize);
    EXPECT_EQ(names(), (V{"zeta", "Alpha.txt", "mid.png", "big.bin"}));
    model.ClickColumn(kArchiveColumnSize);
    EXPECT_EQ(model.GetSortDirection(), -1);
    // Descending turns the whole order around, so the folder goes to the end as well.
    EXPECT_EQ(names(), (V{"big.bin", "mid.png", "Alpha.txt", "zeta"}));
    // Another column starts ascending: Name puts the folder first again.
    model.ClickColumn(kArchiveColumnName);
    EXPECT_EQ(model.GetSortDirection(), 1);
    EXPECT_EQ(names(), (V{"zeta", "Alpha.txt", "big.bin", "mid.png"}));
    model.ClickColumn(kArchiveColumnCreated);
    EXPECT_EQ(names(), (V{"zeta", "mid.png", "big.bin", "Alpha.txt"}));
}

// RefreshStates returns the indices of the rows whose tick state differs from the one the model
// holds. Right after ShowFolder there are none.
TEST(ArchiveViewRows, StatesAreReadAgainOnRefresh) {
    CTestTree tree;
    tree.File("/d/a", 1);
    tree.File("/d/b", 1);
    CArchiveListModel model;
    model.ShowFolder(tree.At("/d"));
    EXPECT_TRUE(model.RefreshStates().empty());
    tree.At("/d/b")->SetCheckState(0);
    EXPECT_EQ(model.RefreshStates(), std::vector<int>{1});
    EXPECT_EQ(model.GetRow(1)->checkState, 0);
    // The refresh before has stored the new state, so the same change is not reported twice.
    EXPECT_TRUE(model.RefreshStates().empty());
}

TEST(RestoreSelectionTexts, StateLineStatsAndSplitter) {
    EXPECT_EQ(RestoreSelectionStateText(0), u"Please select files or folders to restore.");
    EXPECT_EQ(RestoreSelectionStateText(1), u"All files and folders will be restored.");
    EXPECT_EQ(RestoreSelectionStateText(2),
              u"Some - not all - files and folders will be restored.");
    // A state outside 0 to 2 gives an empty line.
    EXPECT_EQ(RestoreSelectionStateText(3), u"");

    // 3670016 bytes are 3.5 times 1048576, so the unit here is the binary megabyte.
    EXPECT_EQ(utf8(RestoreSelectionStatsText(3, 2, 3670016)),
              "Files: 3 Folders:2 (3.5 MB) to be restored.");
    EXPECT_EQ(utf8(RestoreSelectionStatsText(0, 0, 0)),
              "Files: 0 Folders:0 (0 bytes) to be restored.");
    EXPECT_EQ(utf8(RestoreSelectionStatsText(1, 0, 5ULL << 30)),
              "Files: 1 Folders:0 (5.0 GB) to be restored.");

    // The splitter stops at the page's left edge and the bar's width before the right one.
    EXPECT_EQ(RestoreSplitterPosition(100, 40, 600, 5), 140);
    // 100 - 1000 is -900, which is held at 0.
    EXPECT_EQ(RestoreSplitterPosition(100, -1000, 600, 5), 0);
    // 100 + 1000 is 1100, past the right limit of 600 - 5 = 595.
    EXPECT_EQ(RestoreSplitterPosition(100, 1000, 600, 5), 595);
}

}  // namespace
