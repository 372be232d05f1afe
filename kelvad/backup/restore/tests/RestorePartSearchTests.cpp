// The part search over the restore manager with real backups: the last part found among all
// parts of a set, the part on another medium in capitals, and the files that only look like
// the part refused with the manager's reasons.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/backup/restore/PartSearch.h"
#include "kelvad/backup/restore/RestorePartSource.h"
#include "kelvad/backup/tests/BackupRunSupport.h"
#include "vorx/Manager.h"

namespace {

namespace fs = std::filesystem;
using archivetest::utf16;

constexpr std::int64_t kMiB = 1048576;

class CRestoreHost final : public IRestoreBackupManagerHost {
public:
    vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
    CSessionReport* GetSessionReport() override { return nullptr; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// "Home" and "Other" in parts of 1 MiB, made once.
class RestorePartSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_run = std::make_unique<backuprun::SRun>();
        s_run->makeSource();
        s_run->include(s_run->source());
        s_run->runToFolder("Home", kMiB);
        s_run->runToFolder("Other", kMiB);
        s_run->tree.file("out/note.txt", "just a note\n");
    }
    static void TearDownTestSuite() { s_run.reset(); }

    static std::vector<std::string> partsOf(const std::string& name) {
        std::vector<std::string> parts;
        for (const std::string& file : s_run->targetFiles()) {
            if (file.rfind(name + ".", 0) == 0) {
                parts.push_back(file);
            }
        }
        return parts;
    }
    static fs::path out() { return s_run->target(); }
    // A folder of the test's own, standing for a medium's mount point.
    static fs::path medium(const std::string& name) {
        const fs::path folder = s_run->tree.root() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder;
    }
    static std::u16string root(const fs::path& folder) { return utf16(folder.string() + "/"); }

    // The backup is open and asks for the part that holds its index (the last one).
    void askForTheLastPart() {
        manager.SetSourcePath(utf16((out() / partsOf("Home").front()).string()));
        ASSERT_TRUE(manager.Open());
        ASSERT_TRUE(manager.SetStep(1));
        ASSERT_EQ(manager.ReadIndex(), 0);
        ASSERT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kLastPart);
    }

    static inline std::unique_ptr<backuprun::SRun> s_run;
    std::shared_ptr<CRestoreHost> host = std::make_shared<CRestoreHost>();
    CRestoreBackupManager manager{host};
    CRestorePartSource source{manager};
};

TEST_F(RestorePartSearch, TheLastPartIsFoundAmongAllPartsOfTheSet) {
    const std::vector<std::string> parts = partsOf("Home");
    ASSERT_GE(parts.size(), 3u);
    askForTheLastPart();
    CPartSearch search(source);
    EXPECT_EQ(search.GetFileName(), u"Home*.zubbak");
    ASSERT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundName(), utf16(parts.back()));
    EXPECT_TRUE(manager.OpenPart(search.GetFoundPath()));
    EXPECT_EQ(manager.ReadIndex(), CRestoreBackupManager::kIndexComplete);
}

TEST_F(RestorePartSearch, TheNextDiscOfTheSetIsReadAtItsMountPointInCapitals) {
    const std::vector<std::string> parts = partsOf("Home");
    askForTheLastPart();
    CPartSearch search(source);
    // The first disc held the first part only; the last one comes on a disc of its own, its
    // name in capitals as an ISO 9660 disc gives it.
    const fs::path first = medium("DISC_1");
    const fs::path last = medium("DISC_3");
    std::string upper = parts.back();
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    fs::copy_file(out() / parts.back(), last / upper);
    search.SetFolder(root(first));
    SFolderPlace place;
    place.mountPoint = root(first);
    place.kind = PartDriveKind::kDisc;
    search.SetPlace(place);
    EXPECT_EQ(search.CheckFile(), partsearch::kNotFound);
    ASSERT_TRUE(search.OnVolumeArrived(root(last)));
    ASSERT_EQ(search.CheckFile(), partsearch::kFound);
    EXPECT_EQ(search.GetFoundPath(), root(last) + utf16(upper));
    EXPECT_TRUE(manager.OpenPart(search.GetFoundPath()));
}

TEST_F(RestorePartSearch, LookalikesAreRefusedWithTheManagersReasons) {
    const std::string lastName = partsOf("Home").back();
    askForTheLastPart();
    CPartSearch search(source);
    struct Case {
        fs::path from;
        std::int32_t code;
    };
    const std::vector<Case> cases = {
        // A part of another backup under the name of this one's.
        {out() / partsOf("Other").back(), partsearch::kOtherArchive},
        // This backup's first part where its last one is wanted.
        {out() / partsOf("Home").front(), partsearch::kWrongPart},
        // No backup at all.
        {out() / "note.txt", partsearch::kNotBackup},
    };
    for (const Case& c : cases) {
        const fs::path disc = medium("LOOKALIKE");
        fs::copy_file(c.from, disc / lastName);
        search.SetFolder(root(disc));
        EXPECT_EQ(search.CheckFile(), c.code) << c.from;
        EXPECT_TRUE(search.GetFoundPath().empty());
        EXPECT_EQ(search.GetSearchedPath(), root(disc) + utf16(lastName));
    }
}

}  // namespace
