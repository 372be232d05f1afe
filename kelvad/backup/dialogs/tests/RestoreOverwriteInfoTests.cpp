// The restore's overwrite question without a display: archive times to file times, the entry
// read at a target path (its own name, kind, size and time), both information texts meeting
// for the same moment, and the title and captions of each combination of file and folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "kelvad/backup/dialogs/RestoreOverwriteInfo.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "zubarc/ArchiveItem.h"

namespace {

using namespace restoredialogs;
using dialogs_test::utf8;

// 2016-08-14 10:30:00 UTC as seconds since 1970.
constexpr std::int64_t kUnixMoment = 1471170600;
// The same moment as a file time and as an archive time.
constexpr std::uint64_t kFileTime = kUnixMoment * 10000000ULL + 116444736000000000ULL;
constexpr std::uint64_t kArchiveTime = (kUnixMoment + 2208988800ULL) * 1000000000ULL;

class CItem : public zubarc::CArchiveItemBase {
public:
    CItem(std::int32_t kind, std::uint64_t size, std::uint64_t written) {
        setKind(kind);
        m_size = size;
        setLastWriteTime(written);
    }
};

TEST(RestoreOverwriteInfo, ArchiveTimesBecomeFileTimes) {
    struct {
        std::uint64_t archive;
        std::uint64_t file;
    } const cases[] = {
        {0, kFileTimeOf1900},
        {kArchiveTime, kFileTime},
        // Below 100 ns the archive's digits are cut.
        {kArchiveTime + 99, kFileTime},
        {kArchiveTime + 100, kFileTime + 1},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(fileTimeOfArchiveTime(entry.archive), entry.file) << entry.archive;
    }
}

TEST(RestoreOverwriteInfo, ReadsTheEntryAtTheTarget) {
    vanto::testing::TemporaryFolder root;
    const std::filesystem::path file = root.path() / "Steuer 2016.pdf";
    std::ofstream(file) << std::string(1234, 'x');
    const std::filesystem::path folder = root.path() / "Urlaub";
    std::filesystem::create_directory(folder);
    for (const std::filesystem::path& path : {file, folder}) {
        const struct timespec times[2] = {{kUnixMoment, 0}, {kUnixMoment, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    const std::optional<SExistingEntry> found = readExistingEntry(file.u16string());
    ASSERT_TRUE(found);
    EXPECT_EQ(utf8(found->name), "Steuer 2016.pdf");
    EXPECT_FALSE(found->folder);
    EXPECT_EQ(found->size, 1234u);
    EXPECT_EQ(found->modified, kFileTime);

    const std::optional<SExistingEntry> dir = readExistingEntry(folder.u16string() + u"/");
    ASSERT_TRUE(dir);
    EXPECT_EQ(utf8(dir->name), "Urlaub");
    EXPECT_TRUE(dir->folder);
    EXPECT_EQ(dir->size, 0u);
    EXPECT_EQ(dir->modified, kFileTime);

    EXPECT_FALSE(readExistingEntry((root.path() / "gone.txt").u16string()));
    EXPECT_FALSE(readExistingEntry(u""));
}

TEST(RestoreOverwriteInfo, InformationTextsShowSizeAndTheSameMoment) {
    utiltest::CTestHost host;
    host.numberPrefix = u"#";
    const std::string existing = utf8(entryInfoText(5000000000ULL, kFileTime));
    ASSERT_EQ(existing.rfind("size: #5000000000 bytes\nmodified: ", 0), 0u) << existing;
    EXPECT_GT(existing.size(), std::string("size: #5000000000 bytes\nmodified: ").size());

    // An item of the archive written at the same moment reads the same, whatever its kind.
    const CItem file(zubarc::kItemFile, 5000000000ULL, kArchiveTime);
    EXPECT_EQ(utf8(itemInfoText(file)), existing);
    EXPECT_FALSE(isFolderItem(file));
    EXPECT_TRUE(isFolderItem(CItem(zubarc::kItemFolder, 0, 0)));
    // A later moment reads differently.
    EXPECT_NE(utf8(entryInfoText(5000000000ULL, kFileTime + 36000000000ULL)), existing);
}

TEST(RestoreOverwriteInfo, TitleAndCaptionsFollowTheKinds) {
    struct {
        bool existingFolder;
        bool itemFolder;
        const char* title;
        const char* replace;
        const char* with;
    } const cases[] = {
        {false, false, "Overwrite file?",
         "Replace the file 'a.txt':", "With this file from the backup:"},
        {false, true, "Overwrite file?",
         "Replace the file 'a.txt':", "With this folder from the backup:"},
        {true, false, "Overwrite folder?",
         "Replace the folder 'a.txt':", "With this file from the backup:"},
        {true, true, "Overwrite folder?",
         "Replace the folder 'a.txt':", "With this folder from the backup:"},
    };
    for (const auto& entry : cases) {
        const SOverwriteTexts texts =
            overwriteTexts(u"a.txt", entry.existingFolder, entry.itemFolder);
        EXPECT_EQ(utf8(texts.title), entry.title);
        EXPECT_EQ(utf8(texts.replaceCaption), entry.replace);
        EXPECT_EQ(utf8(texts.withCaption), entry.with);
    }
}

}  // namespace
