/*
 * Takes CRestoreBackupManager from opening a backup to having its index in the item tree; no file
 * is restored here. The order of calls is SetSourcePath, Open, SetPassword for an encrypted
 * backup, SetStep(1) and ReadIndex, which answers 0 while it needs another part, 1 when the tree
 * is complete and 3 on failure. A part that is asked for is handed in with OpenPart. Refusals are
 * checked by return value and by the reports that the engine's message sink records. The static
 * functions that split and build part names are tested with tables and need no backup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "BackupRunSupport.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/support/SessionReport.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"

namespace {

using archivetest::readFile;
using archivetest::SReport;
using archivetest::utf16;
using archivetest::utf8;
namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1048576;
constexpr const char* kPassword = "pw-right-4711";

// Stands in for the application around the manager. GetSessionReport gives null until a test sets
// the field, so the manager also has to work without a session report, and Localized hands back
// the English text unchanged.
class CFakeRestoreHost final : public IRestoreBackupManagerHost {
public:
    vorx::Ref<vorx::IManager> engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSessionReport* report = nullptr;
    vorx::Ref<vorx::IManager> GetEngineManager() override { return engine; }
    CSessionReport* GetSessionReport() override { return report; }
    std::u16string Localized(const std::u16string&, const std::u16string& english) override {
        return english;
    }
};

// The backups every test reads, made once: "Home" and "Other" in numbered parts of 1 MiB,
// "Secret" the same encrypted, "Single" in one file, and a text file.
class RestoreBackupManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_run = std::make_unique<backuprun::SRun>();
        s_run->makeSource();
        s_run->include(s_run->source());
        s_run->runToFolder("Home", kMiB);
        s_run->runToFolder("Other", kMiB);
        // A part size of -1 gives one file without a number, "Single.zubbak".
        s_run->runToFolder("Single", -1);
        // Comes after the three runs in the clear, which must be made without a password.
        s_run->manager->SetPassword(utf16(kPassword));
        s_run->runToFolder("Secret", kMiB);
        s_run->tree.file("out/note.txt", "just a note\n");
    }
    static void TearDownTestSuite() { s_run.reset(); }

    // Does not look whether the file exists; tests also use it to name a missing one.
    static std::u16string file(const std::string& name) {
        return utf16((s_run->target() / name).string());
    }
    // The numbered part files of a backup, sorted.
    static std::vector<std::string> partsOf(const std::string& name) {
        std::vector<std::string> parts;
        for (const std::string& file : s_run->targetFiles()) {
            // Searching backwards from position 0 can match only at the start of the name. The dot
            // belongs to the match, so "Home" does not take in a file such as
            // "Homework.001.zubbak".
            if (file.rfind(name + ".", 0) == 0) {
                parts.push_back(file);
            }
        }
        return parts;
    }
    // The numbers are padded with zeros, so the names sort in part order and the last name is the
    // last part. The backup must have numbered parts, since back() needs a list that is not empty.
    static std::u16string lastPart(const std::string& name) { return file(partsOf(name).back()); }
    std::vector<SReport> reports() const { return archivetest::reportsOf(*sink); }
    SReport lastReport() const {
        const std::vector<SReport> all = reports();
        // Without a report an empty one is returned, so a test fails on its comparison instead of
        // reading from an empty list.
        return all.empty() ? SReport{} : all.back();
    }
    // Opens the backup and reads its index up to the first part it asks for.
    void openAndAskForTheIndexPart(const std::u16string& first, const char* password = nullptr) {
        manager.SetSourcePath(first);
        // A failed ASSERT leaves only this helper; the calling test goes on with the manager as it
        // is then.
        ASSERT_TRUE(manager.Open());
        if (password) {
            // 1 means that the password fits, 2 that it does not.
            ASSERT_EQ(manager.SetPassword(utf16(password)), 1);
        }
        ASSERT_TRUE(manager.SetStep(1));
        ASSERT_EQ(manager.ReadIndex(), 0);
    }

    static inline std::unique_ptr<backuprun::SRun> s_run;
    // Outlives the manager, which ends its processes when it is destroyed.
    CSessionReport sessionReport;
    // Stands before the manager and the sink because both are initialised from it. Members are
    // built from top to bottom and destroyed in reverse, so the manager goes before the host does.
    std::shared_ptr<CFakeRestoreHost> host = std::make_shared<CFakeRestoreHost>();
    CRestoreBackupManager manager{host};
    vorx::Ref<vorx::CMessageSink> sink = vorx::recordingSinkOf(host->engine.get());
};

// The extension begins at the last dot behind the last slash, and a '*' before it is dropped.
// Digits between two dots before it are the part number, which is returned one lower: "Home.010"
// gives 9. Number 000 gives 0 just as 001 does. Leading zeros do not count towards the five
// digits, so "0000002" is still a number, while a '*' behind the digits leaves them in the name.
TEST(RestoreBackupParts, SplitPartPathCutsFolderBaseNameExtensionAndPartIndex) {
    struct SCase {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* baseName;
        const char16_t* extension;
        // Counted from 0; -1 when the name holds no part number.
        int partIndex;
    };
    const SCase cases[] = {
        {u"/b/Backup.zubbak", u"/b/", u"Backup", u".zubbak", -1},
        {u"/b/Home.002.zubbak", u"/b/", u"Home", u".zubbak", 1},
        {u"/b/Home.001.zubbak", u"/b/", u"Home", u".zubbak", 0},
        {u"/b/Home.000.zubbak", u"/b/", u"Home", u".zubbak", 0},
        {u"/b/Home.abc.zubbak", u"/b/", u"Home.abc", u".zubbak", -1},
        {u"/b/Home*.zubbak", u"/b/", u"Home", u".zubbak", -1},
        {u"/b/Home.003*.zubbak", u"/b/", u"Home.003", u".zubbak", -1},
        // The only dot stands in a folder name: no extension.
        {u"/b.old/Home", u"/b.old/", u"Home", u"", -1},
        {u"/b.001/Home", u"/b.001/", u"Home", u"", -1},
        {u"Home.010.zubbak", u"", u"Home", u".zubbak", 9},
        // A number of more than five digits is part of the name.
        {u"/b/Home.123456.zubbak", u"/b/", u"Home.123456", u".zubbak", -1},
        {u"/b/Home.0000002.zubbak", u"/b/", u"Home", u".zubbak", 1},
        // Backslashes are name characters here.
        {u"/b/x\\Home.002.zubbak", u"/b/", u"x\\Home", u".zubbak", 1},
        {u"/b/.zubbak", u"/b/", u"", u".zubbak", -1},
        {u"", u"", u"", u"", -1},
    };
    for (const SCase& c : cases) {
        // The outputs start with values that no case expects, so one that is left unset shows up
        // as a mismatch.
        std::u16string folder = u"x";
        std::u16string baseName = u"x";
        std::u16string extension = u"x";
        int partIndex = 99;
        CRestoreBackupManager::SplitPartPath(c.path, folder, baseName, extension, partIndex);
        const std::string where = utf8(c.path);
        EXPECT_EQ(utf8(folder), utf8(c.folder)) << where;
        EXPECT_EQ(utf8(baseName), utf8(c.baseName)) << where;
        EXPECT_EQ(utf8(extension), utf8(c.extension)) << where;
        EXPECT_EQ(partIndex, c.partIndex) << where;
    }
}

// The required part counts from 0 and the number in the name from 1, so part 1 becomes ".002".
// Part -1 asks for the last one, whose name is given as a pattern with '*' even when the count is
// known. The number goes in front of the extension, or at the end of a name that has none.
TEST(RestoreBackupParts, PartPathsAskForANumberOrAPattern) {
    struct SCase {
        const char16_t* from;
        int requiredPart;
        int partCount;
        const char16_t* path;
    };
    const SCase cases[] = {
        {u"/b/Home.001.zubbak", 1, 3, u"/b/Home.002.zubbak"},
        {u"/b/Home*.zubbak", 2, 3, u"/b/Home.003.zubbak"},
        {u"/b/Home.001.zubbak", -1, 3, u"/b/Home*.zubbak"},
        {u"/b/Home.001.zubbak", -1, -1, u"/b/Home*.zubbak"},
        // The first part while the count is unknown: with or without a number.
        {u"/b/Home.003.zubbak", 0, -1, u"/b/Home*.zubbak"},
        {u"/b/Home.003.zubbak", 0, 3, u"/b/Home.001.zubbak"},
        // One part: the file has no number.
        {u"/b/Backup.zubbak", 0, 1, u"/b/Backup.zubbak"},
        {u"/b.old/Home", 1, 2, u"/b.old/Home.002"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(utf8(CRestoreBackupManager::PartPathFor(c.from, c.requiredPart, c.partCount)),
                  utf8(c.path))
            << utf8(c.from) << " " << c.requiredPart;
    }
}

// An empty folder has to stay empty: with a slash added it would name the root folder, while an
// empty target means the original location. The setter and the getter work without a host.
TEST(RestoreBackupParts, TheTargetFolderEndsInASlashUnlessItIsEmpty) {
    CRestoreBackupManager manager(nullptr);
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/restore", u"/restore/"}, {u"/restore/", u"/restore/"}, {u"", u""}, {u"r", u"r/"}};
    for (const auto& [given, stored] : cases) {
        manager.SetTargetFolder(given);
        EXPECT_EQ(utf8(manager.GetTargetFolder()), utf8(stored));
    }
}

TEST_F(RestoreBackupManagerTest, ANonBackupFileIsRefusedAsNotCompatible) {
    for (const char* name : {"note.txt", "missing.zubbak"}) {
        // Drops the report of the round before, so that the one read below belongs to this file.
        sink->clear();
        manager.SetSourcePath(file(name));
        EXPECT_FALSE(manager.Open()) << name;
        const SReport report = lastReport();
        EXPECT_EQ(report.party, "CRestoreBackupManager") << name;
        EXPECT_EQ(report.code, CRestoreBackupManager::invalid_file_id) << name;
        EXPECT_EQ(manager.GetRootItem(), nullptr);
    }
}

TEST_F(RestoreBackupManagerTest, TheIndexIsReadFromTheLastPartIntoTheTreeWithItsTotals) {
    const backuprun::path source = s_run->source();
    // The four files come to 3228079 bytes, of which big.bin has 3145728 + 12345 = 3158073.
    const std::uint64_t sourceBytes = 3 * 1024 * 1024 + 12345 + 6 + 70000;
    for (const char* name : {"Home", "Secret"}) {
        const bool encrypted = std::string(name) == "Secret";
        // The totals of this source do not fit into three parts of 1048576 bytes unless the data
        // shrinks. The test needs the first part and the last to be different files.
        ASSERT_GE(partsOf(name).size(), 4u) << name;
        openAndAskForTheIndexPart(file(partsOf(name).front()), encrypted ? kPassword : nullptr);
        EXPECT_EQ(manager.IsEncrypted(), encrypted);
        EXPECT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kLastPart) << name;
        EXPECT_EQ(utf8(manager.GetPartPath()), (s_run->target() / name).string() + "*.zubbak");
        // The root is there as soon as the index is being read, but it gets its children only once
        // the last part has been supplied.
        EXPECT_EQ(manager.GetRootItem()->GetChildCount(), 0u);
        ASSERT_TRUE(manager.OpenPart(lastPart(name))) << name;
        // The last part settles the count; from the first part alone the manager knows only that
        // there is at least one more.
        EXPECT_EQ(manager.GetKnownPartCount(), static_cast<int>(partsOf(name).size()));
        ASSERT_EQ(manager.ReadIndex(), 1) << name;
        EXPECT_TRUE(manager.SetStep(3));
        EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateIndexRead);

        // The source folder's node holds the backup's files and folders.
        CArchiveItem* node = manager.GetRootItem()->FindChild("/");
        ASSERT_NE(node, nullptr);
        // Walks down one folder at a time: a source of /tmp/x/src is looked up as "tmp", "x" and
        // "src". Once a folder is missing the node stays null through the rest of the loop, and
        // the check behind the loop reports it.
        for (const auto& component : fs::relative(source, "/")) {
            node = node ? node->FindChild(component.string()) : nullptr;
        }
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->GetTickedFileCount(), 4u) << name;
        EXPECT_EQ(node->GetTickedFolderCount(), 4u) << name;  // deep, er, with space, empty
        EXPECT_EQ(node->GetTickedSize(), sourceBytes) << name;
        EXPECT_EQ(manager.GetRootItem()->GetTickedFileCount(), 4u);
        EXPECT_EQ(manager.GetTotalSize(), static_cast<std::int64_t>(sourceBytes));
        ASSERT_NE(node->FindChild("big.bin"), nullptr);
        EXPECT_FALSE(node->FindChild("big.bin")->IsSynthesized());
        EXPECT_EQ(node->FindChild("big.bin")->getSize(), 3u * 1024 * 1024 + 12345);
        EXPECT_TRUE(manager.CanRestoreToOriginalLocation());
        // Every item of the index is in the list, in index order, each once.
        const std::vector<CArchiveItem*>& list = manager.GetRestoreList();
        // The folders that lead down to the source are nodes of the tree but do not count here.
        EXPECT_EQ(list.size(), 8u);  // 4 files, 4 folders
        // A set drops duplicates, so equal sizes mean that no item is listed twice.
        EXPECT_EQ(std::set<CArchiveItem*>(list.begin(), list.end()).size(), list.size());
        EXPECT_TRUE(reports().empty()) << name;
        manager.Close();
        // After Close the manager has neither a tree nor a part, and the next round opens the
        // encrypted backup with the same manager.
        EXPECT_EQ(manager.GetRootItem(), nullptr);
        EXPECT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kNoPart);
        EXPECT_EQ(manager.GetKnownPartCount(), 1);
    }
}

TEST_F(RestoreBackupManagerTest, ABackupOfOnePartReadsItsIndexWithoutAsking) {
    manager.SetSourcePath(file("Single.zubbak"));
    ASSERT_TRUE(manager.Open());
    // The only part is also the last one and is already open, so there is nothing to ask for.
    EXPECT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kPartOpen);
    EXPECT_EQ(manager.GetKnownPartCount(), 1);
    ASSERT_TRUE(manager.SetStep(1));
    ASSERT_EQ(manager.ReadIndex(), 1);
    EXPECT_EQ(manager.GetRootItem()->GetTickedFileCount(), 4u);
    // A second read of the same index changes nothing.
    EXPECT_EQ(manager.ReadIndex(), 1);
    EXPECT_EQ(manager.GetRootItem()->GetTickedFileCount(), 4u);
    // Reading it again after the restore steps rebuilds the tree from the same part.
    ASSERT_TRUE(manager.SetStep(3));
    ASSERT_TRUE(manager.SetStep(2));
    EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateRestore);
    ASSERT_TRUE(manager.SetStep(1));
    ASSERT_EQ(manager.ReadIndex(), 1);
    // Still 4 and not 8: the second reading replaces the items instead of adding to them.
    EXPECT_EQ(manager.GetRootItem()->GetTickedFileCount(), 4u);
}

TEST_F(RestoreBackupManagerTest, OfferedFilesAreCheckedAgainstThePartAskedFor) {
    openAndAskForTheIndexPart(file(partsOf("Home").front()));
    const std::vector<std::string> home = partsOf("Home");
    const std::vector<std::string> other = partsOf("Other");
    // With three parts home.size() - 2 is 1, so the case below tests a middle part and not the
    // first one again; home[2] has to exist as well.
    ASSERT_GE(home.size(), 3u);
    struct SCase {
        int requiredPart;
        std::u16string path;
        bool wanted;
        // Stays at -1 when the file is accepted.
        int reason;
    };
    const SCase cases[] = {
        // The last part: the one whose header says so.
        {-1, lastPart("Home"), true, -1},
        {-1, file(home[0]), false, CRestoreBackupManager::wrong_part},
        {-1, file(home[home.size() - 2]), false, CRestoreBackupManager::wrong_part},
        {-1, lastPart("Other"), false, CRestoreBackupManager::other_archive},
        {-1, file("note.txt"), false, CRestoreBackupManager::invalid_file_id},
        {-1, file("missing.zubbak"), false, CRestoreBackupManager::invalid_file_id},
        // Encrypted parts cannot be read without the password.
        {-1, lastPart("Secret"), false, CRestoreBackupManager::invalid_file},
        // Part 2 wanted.
        {1, file(home[1]), true, -1},
        {1, file(home[2]), false, CRestoreBackupManager::wrong_part},
        {1, file(other[1]), false, CRestoreBackupManager::other_archive},
        {1, file("note.txt"), false, CRestoreBackupManager::invalid_file_id},
    };
    for (const SCase& c : cases) {
        // Changes only which part is asked for. IsWantedPart looks at the offered file without
        // opening it as the current part, so the cases can follow each other on one manager.
        manager.RequirePart(c.requiredPart);
        int reason = -1;
        EXPECT_EQ(manager.IsWantedPart(c.path, reason), c.wanted) << utf8(c.path);
        EXPECT_EQ(reason, c.reason) << utf8(c.path) << " for " << c.requiredPart;
    }
    // Refused offers are reported with their reason; the part asked for stays asked for.
    manager.RequirePart(1);
    const std::u16string asked = manager.GetPartPath();
    EXPECT_EQ(utf8(asked), (s_run->target() / "Home.002.zubbak").string());
    sink->clear();
    EXPECT_FALSE(manager.OpenPart(file(other[1])));
    EXPECT_EQ(lastReport().party, "CRestoreBackupManager");
    EXPECT_EQ(lastReport().code, CRestoreBackupManager::other_archive);
    EXPECT_EQ(manager.GetPartPath(), asked);
    EXPECT_TRUE(manager.OpenPart(file(home[1])));
    EXPECT_EQ(manager.GetPartPath(), file(home[1]));
}

TEST_F(RestoreBackupManagerTest, APasswordOpensTheBackupOnlyWhenItFits) {
    manager.SetSourcePath(file(partsOf("Secret").front()));
    // Open succeeds without the password; what tells the caller to ask for one is IsEncrypted.
    ASSERT_TRUE(manager.Open());
    EXPECT_TRUE(manager.IsEncrypted());
    // The header is read only with the right password.
    EXPECT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kNoPart);
    EXPECT_EQ(manager.SetPassword(u"wrong"), 2);
    EXPECT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kNoPart);
    EXPECT_EQ(manager.GetKnownPartCount(), 1);
    // A part cannot be checked with the wrong password.
    manager.RequirePart(1);
    int reason = -1;
    EXPECT_FALSE(manager.IsWantedPart(file(partsOf("Secret")[1]), reason));
    EXPECT_EQ(reason, CRestoreBackupManager::invalid_file);

    ASSERT_TRUE(manager.Open());
    EXPECT_EQ(manager.SetPassword(utf16(kPassword)), 1);
    EXPECT_EQ(manager.GetRequiredPart(), CRestoreBackupManager::kPartOpen);
    // The first part of several: at least one more.
    EXPECT_EQ(manager.GetKnownPartCount(), 2);
    manager.RequirePart(1);
    EXPECT_TRUE(manager.IsWantedPart(file(partsOf("Secret")[1]), reason));

    // A backup in the clear needs none: any text fits.
    manager.SetSourcePath(file("Single.zubbak"));
    // A new source path and Open take the place of the encrypted backup without a Close in
    // between.
    ASSERT_TRUE(manager.Open());
    EXPECT_FALSE(manager.IsEncrypted());
    EXPECT_EQ(manager.SetPassword(u"anything"), 1);
    // The wrong password and the refused part left no report: SetPassword and IsWantedPart answer
    // through their results alone.
    EXPECT_TRUE(reports().empty());
}

TEST_F(RestoreBackupManagerTest, APartThatIsNoLongerABackupFailsTheStepWithItsError) {
    const fs::path copy = s_run->tree.root() / "copies" / "Single.zubbak";
    fs::create_directories(copy.parent_path());
    for (const bool removed : {false, true}) {
        // The second round finds the text file of the first at this path, so the copy has to
        // overwrite it.
        fs::copy_file(s_run->target() / "Single.zubbak", copy,
                      fs::copy_options::overwrite_existing);
        manager.SetSourcePath(utf16(copy.string()));
        ASSERT_TRUE(manager.Open());
        ASSERT_TRUE(manager.SetStep(1));
        ASSERT_EQ(manager.ReadIndex(), 1);
        // The index was read in full before the file changes. SetStep(1) then goes back to the
        // file, and it is this step that has to notice the change, not the ReadIndex after it.
        ASSERT_TRUE(manager.SetStep(3));
        if (removed) {
            fs::remove(copy);
        } else {
            std::ofstream(copy, std::ios::binary | std::ios::trunc) << "not a backup any more";
        }
        sink->clear();
        EXPECT_FALSE(manager.SetStep(1)) << removed;
        EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateFailed);
        EXPECT_EQ(lastReport().party, "CRestoreBackupManager");
        EXPECT_EQ(lastReport().code, CRestoreBackupManager::invalid_file_id);
        EXPECT_EQ(manager.ReadIndex(), 3);
    }
}

// Step 2 is accepted without a backup but changes nothing, whereas step 1 needs a part and leaves
// the failed state behind. Step 0 clears that state again.
TEST_F(RestoreBackupManagerTest, StepsWithoutAnOpenBackupFailOrDoNothing) {
    EXPECT_TRUE(manager.SetStep(2));
    EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateNone);
    EXPECT_EQ(manager.ReadIndex(), 3);
    // Nothing is open, so there is no sink to report to: the step fails without a report.
    EXPECT_FALSE(manager.SetStep(1));
    EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateFailed);
    EXPECT_TRUE(manager.SetStep(0));
    EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateNone);
}

TEST_F(RestoreBackupManagerTest, AnEncryptedDiscsArchiveOpensLikeABackup) {
    // The same archive behind the encrypted disc's magic.
    std::string bytes = readFile(s_run->target() / "Single.zubbak");
    // Both names are nine bytes long, so everything behind them keeps its offset.
    bytes.replace(0, 9, "ZUBSECURE");
    const fs::path archive = s_run->tree.file("disc/.data/Files.zubsec", bytes);
    manager.SetSourcePath(utf16(archive.string()));
    ASSERT_TRUE(manager.Open());
    ASSERT_TRUE(manager.SetStep(1));
    ASSERT_EQ(manager.ReadIndex(), 1);
    EXPECT_EQ(manager.GetRootItem()->GetTickedFileCount(), 4u);
    EXPECT_TRUE(reports().empty());
}

TEST_F(RestoreBackupManagerTest, ReadingTheIndexIsOneProcessOfTheSessionReport) {
    CSessionReport& report = sessionReport;
    report.Init();
    host->report = &report;
    // How many "read-index" processes the report holds, and how many of them ended.
    const auto processes = [&report] {
        const std::string text = report.ToString();
        int begun = 0;
        int ended = 0;
        for (std::size_t at = text.find("type=\"read-index\""); at != std::string::npos;
             at = text.find("type=\"read-index\"", at + 1)) {
            // Cuts out the opening tag around the match, from the '<' before it to the '>' after
            // it. A process has ended when this tag carries an end time; the comparison adds 1 or
            // 0.
            const std::size_t start = text.rfind('<', at);
            const std::size_t end = text.find('>', at);
            ++begun;
            ended += text.substr(start, end - start).find("end-time=") != std::string::npos;
        }
        return std::pair<int, int>(begun, ended);
    };
    manager.SetSourcePath(file("Single.zubbak"));
    ASSERT_TRUE(manager.Open());
    ASSERT_TRUE(manager.SetStep(1));
    EXPECT_EQ(processes(), (std::pair<int, int>(1, 0)));
    ASSERT_EQ(manager.ReadIndex(), 1);
    ASSERT_TRUE(manager.SetStep(3));
    EXPECT_EQ(processes(), (std::pair<int, int>(1, 1)));
    // Reading it again ends the open process before the next one begins.
    ASSERT_TRUE(manager.SetStep(1));
    ASSERT_TRUE(manager.SetStep(1));
    // The first process had ended already. The two calls begin a second and a third, and beginning
    // the third ends the second: three begun, two ended, and Close has one left to end.
    EXPECT_EQ(processes(), (std::pair<int, int>(3, 2)));
    manager.Close();
    EXPECT_EQ(processes(), (std::pair<int, int>(3, 3)));
}

}  // namespace
