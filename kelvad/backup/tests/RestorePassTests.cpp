/*
 * Runs whole restores and compares the files on disk with what was backed up, using backups made
 * by the backup manager and archives crafted item by item. SRestore opens a backup and reads its
 * index, the test ticks items in the tree, and the pass writes to a chosen folder or, with an
 * empty path, to the original location. Restore answers 0 while it needs a part, 1 when done, 2
 * when stopped and 3 when failed; the helper adds -1 for a part refused at the prompt. The
 * callback page records items, errors and progress and supplies the answers to errors.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BackupRunSupport.h"
#include "CraftedArchive.h"
#include "RestoreRunSupport.h"
#include "zubarc/PartSetJournal.h"

namespace {

using namespace restorerun;
namespace crafted = craftedarchive;

constexpr std::int64_t kMiB = 1048576;
constexpr const char* kPassword = "pw-restore-0815";

// Sets the access time and the modification time to the same value. A link gets the time itself
// instead of the file it points to.
void setTimes(const fs::path& path, long seconds, long nanoseconds) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// The backups the tests read, made once by the backup manager from one source tree: "Home"
// and "Other" in parts of 1 MiB, "Secret" the same with a password, "Single" in one file.
class RestorePassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_run = std::make_unique<backuprun::SRun>();
        backuprun::SRun& run = *s_run;
        run.makeSource();
        // All files, modes and the link are in place before any time is set, because creating an
        // entry changes the time of its folder.
        run.tree.file("src/run.sh", "#!/bin/sh\necho restored\n");
        ::chmod((run.source() / "run.sh").c_str(), 04755);
        ::chmod((run.source() / "a.txt").c_str(), 0600);
        ::chmod((run.source() / "deep").c_str(), 0750);
        fs::create_symlink("a.txt", run.source() / "link");
        // Times to the nanosecond, folders last.
        long second = 1600000000;
        for (const char* name : {"big.bin", "a.txt", "run.sh", "deep/er/b.bin", "with space/c",
                                 "link", "deep/er", "deep", "with space", "empty"}) {
            setTimes(run.source() / name, second += 1000, 123456789 + second % 7);
        }
        setTimes(run.source(), 1690000000, 5);
        run.include(run.source());
        run.runToFolder("Home", kMiB);
        run.runToFolder("Other", kMiB);
        run.runToFolder("Single", -1);
        run.manager->SetPassword(utf16(kPassword));
        run.runToFolder("Secret", kMiB);
        // A backup that did not succeed would make the tests below fail for a reason that has
        // nothing to do with the restore.
        ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    }
    static void TearDownTestSuite() { s_run.reset(); }

    static fs::path source() { return s_run->source(); }
    static std::string first(const std::string& name) {
        // A backup in one file has no number in its name, so the plain name is tried first:
        // "Single.zubbak", but "Home.001.zubbak".
        const fs::path single = s_run->target() / (name + ".zubbak");
        return fs::exists(single) ? single.string()
                                  : (s_run->target() / (name + ".001.zubbak")).string();
    }
    // The backup's part files copied into a folder of the test's own.
    std::string copyOf(const std::string& name) {
        // The counter gives each copy a folder of its own, such as "copy-Home1". Tests damage or
        // delete parts only in these copies, since the backups themselves are shared by the suite.
        const fs::path folder = tree.folder("copy-" + name + std::to_string(++m_copies));
        for (const std::string& file : s_run->targetFiles()) {
            if (file.starts_with(name + ".")) {
                fs::copy_file(s_run->target() / file, folder / file);
            }
        }
        const fs::path single = folder / (name + ".zubbak");
        return fs::exists(single) ? single.string() : (folder / (name + ".001.zubbak")).string();
    }
    // Where the source lies below a chosen folder.
    static fs::path below(const fs::path& folder) { return folder / source().relative_path(); }

    static inline std::unique_ptr<backuprun::SRun> s_run;
    archivetest::CTempTree tree;
    int m_copies = 0;
};

TEST_F(RestorePassTest, ARestoreIntoAnEmptyFolderEqualsTheSource) {
    struct SCase {
        const char* backup;
        const char* password;
    };
    for (const SCase& c :
         {SCase{"Home", nullptr}, SCase{"Secret", kPassword}, SCase{"Single", nullptr}}) {
        SCOPED_TRACE(c.backup);
        SRestore restore;
        ASSERT_TRUE(restore.open(first(c.backup), c.password));
        // A tick on the root ticks everything below it.
        restore.manager.GetRootItem()->SetCheckState(1);
        const fs::path folder = tree.folder(std::string("into-") + c.backup);
        // While the large file is written, its temporary file holds what was written so far:
        // nothing is set aside ahead.
        std::int64_t firstTemporary = -1;
        const fs::path bigFolder = below(folder);
        restore.page.onProgress = [&] {
            for (const std::int64_t size : unnamedFilesIn(bigFolder)) {
                // Only the first size seen is kept. A file that was given its full length ahead
                // would show that length here, and the check below that it is smaller than big.bin
                // would fail.
                if (firstTemporary < 0) {
                    firstTemporary = size;
                }
            }
        };
        EXPECT_EQ(restore.restore(folder.string() + "/"), 1);
        EXPECT_EQ(restore.manager.GetState(), 4);
        EXPECT_EQ(differences(source(), below(folder)), std::vector<std::string>{});
        EXPECT_TRUE(leftovers(folder).empty());
        EXPECT_GT(firstTemporary, 0);
        EXPECT_LT(firstTemporary, static_cast<std::int64_t>(fs::file_size(source() / "big.bin")));
        EXPECT_TRUE(restore.page.failedItems.empty());
        EXPECT_TRUE(restore.page.errors.empty());
        // Each item of the restore list is reported as finished, folders and the link included.
        EXPECT_EQ(restore.page.finishedItems.size(), restore.manager.GetRestoreList().size());
        EXPECT_DOUBLE_EQ(restore.page.lastTotal, 1.0);
        // The setuid bit is not restored.
        EXPECT_EQ(fs::status(below(folder) / "run.sh").permissions(), static_cast<fs::perms>(0755));
    }
}

TEST_F(RestorePassTest, TheOriginalLocationTakesTheTreeBackAndReplacesWhatChanged) {
    SRestore restore;
    ASSERT_TRUE(restore.open(first("Single")));
    restore.manager.GetRootItem()->SetCheckState(1);
    // The source as it was, kept aside; then changed, with a link where a file was.
    const fs::path kept = tree.root() / "kept";
    // Links are copied as links; otherwise the copy would hold the content of a.txt where the
    // source has a link.
    fs::copy(source(), kept, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // Copying gives the new files the current time, so the times are carried over one by one after
    // all entries exist. The comparison at the end needs them, because the restore has to bring
    // back the old times too.
    for (const char* name : {"big.bin", "a.txt", "run.sh", "deep/er/b.bin", "with space/c", "link",
                             "deep/er", "deep", "with space", "empty", "."}) {
        struct stat status {};
        ::lstat((source() / name).c_str(), &status);
        setTimes(kept / name, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    }
    // Lies outside the source. A restore that wrote through the link planted below would overwrite
    // this file.
    const fs::path victim = tree.file("victim", "not to be written");
    // This is the source that the whole suite shares, so the tests that come later rely on the
    // restore below to put it back.
    std::ofstream(source() / "a.txt") << "changed";
    fs::remove(source() / "deep/er/b.bin");
    fs::create_symlink(victim, source() / "deep/er/b.bin");
    EXPECT_EQ(restore.restore(""), 1);
    EXPECT_EQ(differences(kept, source()), std::vector<std::string>{});
    EXPECT_EQ(readFile(victim), "not to be written");
    EXPECT_TRUE(leftovers(source()).empty());
}

TEST_F(RestorePassTest, PartsAreReadFrontToBackAndOnlyThoseOfTickedItemsAreAskedFor) {
    struct SCase {
        std::vector<std::string> ticked;  // relative to the source; empty: all
        const char* password = nullptr;   // "Secret" with it, "Home" without
    };
    std::vector<SCase> cases = {
        {{}}, {{"a.txt"}}, {{"big.bin"}}, {{"run.sh", "empty/"}}, {{"deep/er/b.bin", "a.txt"}}};
    // The same from the encrypted backup, whose parts are opened as the part their name says,
    // also when the first ticked item lies in a later one.
    for (std::size_t i = 0, count = cases.size(); i < count; ++i) {
        cases.push_back({cases[i].ticked, kPassword});
    }
    for (const SCase& c : cases) {
        SRestore restore;
        ASSERT_TRUE(restore.open(first(c.password ? "Secret" : "Home"), c.password));
        std::string what;
        CArchiveItem* const root = restore.manager.GetRootItem();
        // Clears all ticks first when single items are wanted, so that only the ones named below
        // are restored.
        root->SetCheckState(c.ticked.empty() ? 1 : 0);
        std::set<std::string> tickedNames;
        for (const std::string& name : c.ticked) {
            // A folder's name in the archive ends in a slash, which is why the case says "empty/".
            const std::string uri = s_run->tree.uri("src/" + name);
            CArchiveItem* const item = restore.item(uri);
            ASSERT_NE(item, nullptr) << uri;
            item->SetCheckState(1);
            tickedNames.insert(uri);
            what += name + " ";
        }
        SCOPED_TRACE((c.password ? "Secret: " : "Home: ") + (what.empty() ? "all" : what));
        // The ticked items in the archive's order, and the parts their data lies in.
        std::vector<CArchiveItem*> expected;
        for (CArchiveItem* entry : restore.manager.GetRestoreList()) {
            if (entry->GetCheckState() != 0) {
                expected.push_back(entry);
            }
        }
        // Compares part, then block, then offset, which is the order in which the archive is read:
        // part 0, block 5 comes before part 1, block 0. Items at equal places keep the order of
        // the restore list.
        std::stable_sort(expected.begin(), expected.end(), [](CArchiveItem* a, CArchiveItem* b) {
            const SArchiveLocation& x = a->GetLocation();
            const SArchiveLocation& y = b->GetLocation();
            return std::tie(x.part, x.block, x.offset) < std::tie(y.part, y.block, y.offset);
        });
        // Opening the backup has already offered parts to read the index. They are dropped here,
        // so the checks below see only the parts that the restore asked for.
        restore.offered.clear();
        // The distance from the start of the list is the index of the case and gives each case its
        // own folder: order0, order1 and so on.
        const fs::path folder = tree.folder("order" + std::to_string(&c - cases.data()));
        ASSERT_EQ(restore.restore(folder.string()), 1);
        std::vector<std::string> askedItems;
        for (CArchiveItem* entry : expected) {
            askedItems.push_back(entry->getName());
        }
        EXPECT_EQ(restore.page.askedItems, askedItems);
        // Each part once, in order, and only from the first ticked item's part on.
        std::vector<std::string> offered = restore.offered;
        // The names differ only in the padded number, so sorted names mean ascending parts, and a
        // set of equal size means that none was offered twice.
        EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
        EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), offered.size());
        if (!expected.empty()) {
            const int firstPart = expected.front()->GetLocation().part;
            char number[16];
            // Locations count parts from 0 and file names from 1: part 1 is looked for as ".002.".
            std::snprintf(number, sizeof number, ".%03d.", firstPart + 1);
            ASSERT_FALSE(offered.empty());
            EXPECT_NE(offered.front().find(number), std::string::npos) << offered.front();
        }
        if (c.ticked == std::vector<std::string>{"a.txt"}) {
            // The file lies in one part, so the pass must stop asking once it is done instead of
            // going through the rest of the backup.
            EXPECT_EQ(offered.size(), 1u);
        }
        // What was ticked is there, equal to the source; nothing else was made but folders.
        for (CArchiveItem* entry : expected) {
            const std::string path = entry->getName();
            const fs::path local = folder / fs::path(path.substr(7)).relative_path();
            if (entry->getKind() == zubarc::kItemFile) {
                EXPECT_EQ(readFile(local), readFile(fs::path(path.substr(7)))) << path;
            }
        }
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             it != fs::recursive_directory_iterator(); ++it) {
            if (!it->is_directory()) {
                const std::string uri =
                    "file://" + ("/" / it->path().lexically_relative(folder)).string();
                EXPECT_TRUE(c.ticked.empty() || tickedNames.count(uri) == 1) << uri;
            }
        }
    }
}

// A restore over an earlier state of the files: each file holds "old <name>".
struct SOldFiles {
    fs::path folder;
    std::vector<std::string> names = {"big.bin", "a.txt", "run.sh", "deep/er/b.bin"};

    explicit SOldFiles(const fs::path& into) : folder(into) {
        for (const std::string& name : names) {
            fs::create_directories((folder / name).parent_path());
            std::ofstream(folder / name) << "old " << name;
        }
    }
    // True as long as the restore has not put the archived file in its place.
    bool isOld(const std::string& name) const { return readFile(folder / name) == "old " + name; }
};

// Flips one byte in the middle of the file.
void flipByteAt(const std::string& file, double where) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    const auto size = static_cast<std::streamoff>(fs::file_size(file));
    // The position is a fraction of the length and must be below 1: 0.5 in a file of 1000 bytes
    // gives byte 500.
    const std::streamoff at = static_cast<std::streamoff>(static_cast<double>(size) * where);
    stream.seekg(at);
    char byte = 0;
    stream.get(byte);
    // A stream opened for reading and writing needs a seek between the two, and reading has moved
    // the position one byte on.
    stream.seekp(at);
    // Inverting one bit gives a different value whatever the byte was, and the length of the file
    // stays the same.
    stream.put(static_cast<char>(byte ^ 0x40));
}

TEST_F(RestorePassTest, DamagedPartsFailTheRestoreAndLeaveTheOldFilesOfWhatWasNotDone) {
    struct SCase {
        const char* what;
        const char* backup;
        const char* password;
        std::function<void(const std::string& firstPart)> damage;
        // The pass's result: 3 failed (an archive error reported), -1 the part was refused
        // at the prompt (it cannot be read: reason 4).
        int result;
    };
    const auto partOf = [](const std::string& first, int number) {
        // Puts the number in place of ".001." with zeros up to three digits: 2 gives ".002." and
        // 12 gives ".012.", which holds for numbers up to 99. The path has to be that of a first
        // part.
        std::string path = first;
        path.replace(path.find(".001."), 5,
                     "." + std::string(number < 10 ? "00" : "0") + std::to_string(number) + ".");
        return path;
    };
    const std::vector<SCase> cases = {
        {"a flipped byte", "Home", nullptr,
         [&](const std::string& part) { flipByteAt(partOf(part, 2), 0.5); }, 3},
        {"a flipped byte, encrypted", "Secret", kPassword,
         [&](const std::string& part) { flipByteAt(partOf(part, 2), 0.5); }, 3},
        {"a truncated part", "Home", nullptr,
         [&](const std::string& part) {
             // Half a part already fails the check at the prompt and is never opened. A flipped
             // byte passes that check and is found only when the data is read, hence the different
             // result.
             fs::resize_file(partOf(part, 2), fs::file_size(partOf(part, 2)) / 2);
         },
         -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string part = copyOf(c.backup);
        SRestore restore;
        ASSERT_TRUE(restore.open(part, c.password));
        restore.manager.GetRootItem()->SetCheckState(1);
        // Comes after the backup was opened and its index read from whole parts, so the damage can
        // only show in the restore itself.
        c.damage(part);
        // The old files lie where the restore will put the new ones, which is below the full
        // source path and not directly in the chosen folder.
        const SOldFiles old(below(tree.folder(std::string("damaged-") + c.what)));
        const std::string folder = (tree.root() / (std::string("damaged-") + c.what)).string();
        EXPECT_EQ(restore.restore(folder), c.result);
        EXPECT_EQ(restore.manager.GetState(), 5);
        if (c.result == 3) {
            EXPECT_EQ(restore.lastReport().party, "zubarc::CError");
        } else {
            int reason = -1;
            // The refused part is checked once more by hand to get at the reason.
            EXPECT_FALSE(restore.manager.IsWantedPart(utf16(partOf(part, 2)), reason));
            EXPECT_EQ(reason, 4);
        }
        // The large file's data runs through the damaged part: it keeps its old content, as
        // does every item after it; what came before it is restored.
        const std::string big = s_run->tree.uri("src/big.bin");
        EXPECT_TRUE(old.isOld("big.bin"));
        EXPECT_EQ(restore.page.failedItems, std::vector<std::string>{big});
        bool before = true;
        for (const std::string& name : restore.page.askedItems) {
            // Turns false at big.bin itself and stays so. Items asked about earlier must no longer
            // be old, and those from big.bin on must be.
            before = before && name != big;
            // These endings pick a.txt, run.sh and deep/er/b.bin. For big.bin the check stands
            // above, and the other items had no old content.
            if (name.ends_with(".txt") || name.ends_with(".sh") || name.ends_with("b.bin")) {
                const std::string relative = name.substr(s_run->tree.uri("src/").size());
                EXPECT_EQ(old.isOld(relative), !before) << name;
            }
        }
        EXPECT_TRUE(leftovers(folder).empty());
    }
}

TEST_F(RestorePassTest, MissingStoppedAndForeignPartsAndAWrongPasswordLeaveTheOldFiles) {
    const std::string big = s_run->tree.uri("src/big.bin");
    {
        SCOPED_TRACE("a wrong password");
        SRestore restore;
        restore.manager.SetSourcePath(utf16(first("Secret")));
        ASSERT_TRUE(restore.manager.Open());
        EXPECT_EQ(restore.manager.SetPassword(utf16("wrong")), 2);
        // Either call may be the one that fails; ReadIndex is reached only when the step was
        // accepted.
        EXPECT_FALSE(restore.manager.SetStep(1) && restore.manager.ReadIndex() == 1);
    }
    {
        SCOPED_TRACE("a missing part");
        const std::string part = copyOf("Home");
        SRestore restore;
        ASSERT_TRUE(restore.open(part));
        restore.manager.GetRootItem()->SetCheckState(1);
        std::string path = part;
        // The replacement changes the path in place and returns it, so the second part is the file
        // that is removed. The index was read before, and the gap shows only when the restore asks
        // for that part.
        fs::remove(path.replace(path.find(".001."), 5, ".002."));
        const SOldFiles old(below(tree.folder("missing")));
        EXPECT_EQ(restore.restore((tree.root() / "missing").string()), -1);
        EXPECT_EQ(restore.manager.GetState(), 5);
        EXPECT_TRUE(old.isOld("big.bin"));
        EXPECT_EQ(restore.page.failedItems, std::vector<std::string>{big});
        EXPECT_TRUE(leftovers(tree.root() / "missing").empty());
    }
    {
        SCOPED_TRACE("a part of another backup, then the right one");
        SRestore restore;
        ASSERT_TRUE(restore.open(first("Home")));
        restore.manager.GetRootItem()->SetCheckState(1);
        bool foreignOffered = false;
        // Answers the first request for part 2 with the same part of "Other" and each later one
        // with the right path, so exactly one refusal is expected.
        restore.choosePart = [&](const std::string& path) {
            if (!foreignOffered && path.find("Home.002.") != std::string::npos) {
                foreignOffered = true;
                std::string other = path;
                return other.replace(other.find("Home"), 4, "Other");
            }
            return path;
        };
        // The foreign part is refused (other backup); the prompt is shown again.
        std::vector<SReport> refusals;
        const fs::path folder = tree.folder("foreign");
        // The pass is driven step by step here, because the restore helper ends with -1 at a
        // refused part and this test has to prompt again.
        restore.manager.SetTargetFolder(utf16(folder.string()));
        restore.manager.SetCallback(&restore.page);
        ASSERT_TRUE(restore.manager.SetStep(2));
        int result = 0;
        // The limit of 20 rounds ends the test with a failure if the pass never finishes. A result
        // of 0 means that Restore needs another part before it can go on.
        for (int round = 0; round < 20 && result == 0; ++round) {
            while (restore.manager.GetRequiredPart() >= 0 && !restore.prompt()) {
                refusals.push_back(restore.lastReport());
            }
            result = restore.manager.Restore();
        }
        EXPECT_EQ(result, 1);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].party, "CRestoreBackupManager");
        // The code is the one for a part of another backup.
        EXPECT_EQ(refusals[0].code, 6);
        EXPECT_EQ(differences(source(), below(folder)), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("stopped in the middle of a file");
        SRestore restore;
        ASSERT_TRUE(restore.open(first("Secret"), kPassword));
        restore.manager.GetRootItem()->SetCheckState(1);
        const SOldFiles old(below(tree.folder("stopped")));
        int bigProgress = 0;
        // Counts only the calls made while big.bin is the latest item asked about. The first makes
        // the counter 1 and lets the pass go on, the second makes it 2 and stops it, when writing
        // has begun but is not finished.
        restore.page.abortWhen = [&] {
            return !restore.page.askedItems.empty() && restore.page.askedItems.back() == big &&
                   ++bigProgress > 1;
        };
        EXPECT_EQ(restore.restore((tree.root() / "stopped").string()), 2);
        EXPECT_EQ(restore.manager.GetState(), 5);
        EXPECT_EQ(restore.lastReport().party, "CRestoreBackupManager");
        EXPECT_EQ(restore.lastReport().code, 3);
        EXPECT_TRUE(old.isOld("big.bin"));
        // The file that was interrupted counts as failed, although the pass was stopped and met no
        // error.
        EXPECT_EQ(restore.page.failedItems, std::vector<std::string>{big});
        EXPECT_TRUE(leftovers(tree.root() / "stopped").empty());
    }
}

// Six of the seven names climb out of their folder, are absolute without a scheme or belong to
// another kind of path; only good.txt is an ordinary local name. Below a chosen folder all seven
// are restored inside it, while at the original location the six are errors.
TEST(RestorePass, CraftedNamesStayInsideTheChosenFolderAndAreBadPathsInTheOriginalOne) {
    archivetest::CTempTree tree;
    const std::string root = tree.root().string();
    const std::string prefix = (tree.root() / "Crafted").string();
    crafted::writeBackup(prefix, {
                                     crafted::file("../../escape-1.txt", "1"),
                                     crafted::file("/etc/tw-restore-absolute", "2"),
                                     crafted::file("file:///../../escape-3.txt", "3"),
                                     crafted::file("file://" + root + "/in/../../escape-4", "4"),
                                     crafted::file("file://" + root + "/in/good.txt", "good"),
                                     crafted::file("file:///C:/../../escape-5", "5"),
                                     crafted::file("file://srv/../../escape-6", "6"),
                                 });
    {
        SCOPED_TRACE("below a chosen folder");
        SRestore restore;
        ASSERT_TRUE(restore.open(prefix + ".zubbak"));
        restore.manager.GetRootItem()->SetCheckState(1);
        // The chosen folder is itself inside "chosen", and the walk below starts one level higher.
        // A file that climbed out by one folder would be found there and listed with a leading
        // "..".
        const fs::path folder = tree.folder("chosen/in");
        ASSERT_EQ(restore.restore(folder.string()), 1);
        // Everything is inside the folder; nothing beside it.
        std::vector<std::string> made;
        for (auto it = fs::recursive_directory_iterator(tree.root() / "chosen");
             it != fs::recursive_directory_iterator(); ++it) {
            if (it->is_regular_file()) {
                made.push_back(it->path().lexically_relative(folder).string());
            }
        }
        std::sort(made.begin(), made.end());
        // Climbing is cut at the chosen folder (a network path's at the folder itself).
        const std::string in = fs::path(root).relative_path().string();
        // The two steps up are resolved as they would be on disk: with a root of /tmp/t,
        // /tmp/t/in/../../escape-4 becomes /tmp/escape-4 and is expected as tmp/escape-4 in the
        // chosen folder.
        const std::string climbed =
            fs::path(root + "/in/../../escape-4").lexically_normal().relative_path().string();
        std::vector<std::string> expected = {
            "escape-6", "escape-1.txt",     "escape-3.txt", "escape-5", "etc/tw-restore-absolute",
            climbed,    in + "/in/good.txt"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(made, expected);
        // The name without a scheme must have been placed below the folder and not at its absolute
        // path.
        EXPECT_FALSE(fs::exists("/etc/tw-restore-absolute"));
    }
    {
        SCOPED_TRACE("the original location");
        SRestore restore;
        ASSERT_TRUE(restore.open(prefix + ".zubbak"));
        restore.manager.GetRootItem()->SetCheckState(1);
        // Every bad path is reported and ignored.
        for (int i = 0; i < 6; ++i) {
            // One answer for each of the six bad names. Ignored errors do not fail the pass, so
            // the result is still 1.
            restore.page.errorAnswers.push_back({IRestoreBackupCallback::kErrorIgnore, ""});
        }
        fs::create_directories(tree.root() / "in");
        ASSERT_EQ(restore.restore(""), 1);
        EXPECT_EQ(readFile(tree.root() / "in" / "good.txt"), "good");
        EXPECT_EQ(restore.page.errors.size(), 6u);
        // Only the good path gets as far as the question about its target; the bad ones are turned
        // down before it.
        EXPECT_EQ(restore.page.asked, std::vector<std::string>{root + "/in/good.txt"});
        for (const SReport& report : restore.reports()) {
            EXPECT_EQ(report.party, "CRestoreBackupManager");
            EXPECT_EQ(report.code, 2);
        }
        // This is where the fourth name would have landed, one level above the test's own folder.
        EXPECT_FALSE(fs::exists(tree.root().parent_path() / "escape-4"));
    }
}

// Small parts put the index of many items into several parts, read from the last one
// backwards: with a password too, the backup restores whole.
TEST(RestorePass, ABackupWhoseIndexSpansPartsRestoresWholeWithAndWithoutPassword) {
    for (const char* password : {static_cast<const char*>(nullptr), kPassword}) {
        SCOPED_TRACE(password ? "password" : "plain");
        archivetest::CTempTree tree;
        const std::string root = tree.root().string();
        std::vector<crafted::SItem> items;
        std::map<std::string, std::string> expected;
        for (int i = 0; i < 200; ++i) {
            const std::string name =
                "a rather long file name to fill the index " + std::to_string(i);
            // The lengths run from 0 to 7363 bytes, so an empty file is among them, and the letter
            // changes with each item. A file restored with another's content would differ in
            // length.
            const std::string data(static_cast<std::size_t>(i * 37),
                                   static_cast<char>('a' + i % 26));
            items.push_back(crafted::file("file://" + root + "/src/" + name, data));
            expected[name] = data;
        }
        const std::vector<std::string> parts =
            crafted::writeBackup(root + "/Many", items, 20000, password);
        ASSERT_GT(parts.size(), 4u);
        SRestore restore;
        ASSERT_TRUE(restore.open(parts.front(), password));
        // The index took more than the last part.
        std::set<std::string> indexParts;
        for (const std::string& offered : restore.offered) {
            // A set, because a part may be offered more than once and only different ones prove
            // that the index spans parts.
            indexParts.insert(offered);
        }
        EXPECT_GE(indexParts.size(), 2u);
        restore.manager.GetRootItem()->SetCheckState(1);
        const fs::path folder = tree.folder("out");
        ASSERT_EQ(restore.restore(folder.string()), 1);
        EXPECT_TRUE(restore.page.errors.empty());
        std::map<std::string, std::string> restored;
        for (const auto& entry :
             fs::directory_iterator(folder / fs::path(root).relative_path() / "src")) {
            restored[entry.path().filename().string()] = readFile(entry.path());
        }
        // Comparing whole maps finds missing and surplus files as well as wrong content.
        EXPECT_EQ(restored, expected);
    }
}

// A backup run killed while it made its new parts the set leaves a journal: the restore
// completes the new set before it reads a part.
TEST(RestorePass, ASetThatAKilledRunWasMakingCurrentIsCompletedBeforeItIsRead) {
    backuprun::SRun run;
    run.makeSource();
    run.include(run.source());
    run.runToFolder("Daily", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    // The new backup's parts, written under the temporary names of "Daily"'s parts.
    run.tree.file("src/a.txt", "changed\n");
    // At 1.5 MiB the file is smaller than before, so the new set has fewer parts than the old one
    // and leaves old parts over to be removed.
    run.tree.file("src/big.bin", backuprun::noise(1536 * 1024, 5));
    run.runToFolder("Staged", kMiB);
    ASSERT_EQ(run.manager->GetState(), kBackupSucceeded);
    std::vector<zubarc::PartRename> renames;
    for (const std::string& file : run.targetFiles()) {
        if (file.starts_with("Staged.")) {
            // The first six characters are "Staged": Staged.001.zubbak becomes Daily.001.zubbak,
            // and its temporary name is .Daily.001.zubbak.partial.
            const std::string final = "Daily" + file.substr(6);
            renames.push_back({"." + final + ".partial", final});
            fs::rename(run.target() / file, run.target() / renames.back().temporary);
        }
    }
    std::vector<std::string> removals;
    for (const std::string& file : run.targetFiles()) {
        // Old parts whose number the new set does not use. Left in place they would stand behind
        // the new last part.
        if (file.starts_with("Daily.") &&
            std::none_of(renames.begin(), renames.end(),
                         [&](const zubarc::PartRename& r) { return r.final == file; })) {
            removals.push_back(file);
        }
    }
    ASSERT_FALSE(removals.empty());
    // The run is stopped once the journal has its name, before the first rename.
    struct SKilled {};
    int steps = 0;
    zubarc::CPartSetJournal::setStepObserver([&] {
        if (++steps == 2) {
            throw SKilled{};
        }
    });
    EXPECT_THROW(zubarc::CPartSetJournal(run.target().string() + "/",
                                         zubarc::partSetJournalName("Daily.zubbak"))
                     .publish(renames, removals),
                 SKilled);
    // The observer belongs to the class, not to one journal, and refers to the local counter. It
    // has to be gone before the restore finishes the journal's work and before this test returns.
    zubarc::CPartSetJournal::setStepObserver(nullptr);

    SRestore restore;
    ASSERT_TRUE(restore.open((run.target() / "Daily.001.zubbak").string()));
    restore.manager.GetRootItem()->SetCheckState(1);
    archivetest::CTempTree into;
    ASSERT_EQ(restore.restore(into.root().string() + "/"), 1);
    // Compared with the source as changed above, so a restore that read the old set would fail
    // here.
    EXPECT_EQ(differences(run.source(), into.root() / run.source().relative_path()),
              std::vector<std::string>{});
    std::vector<std::string> expected;
    for (const zubarc::PartRename& rename : renames) {
        expected.push_back(rename.final);
    }
    // Only the names of the new set are left: each part was renamed and the surplus old ones are
    // gone.
    EXPECT_EQ(run.targetFiles(), expected);
}

TEST(RestorePass, LinksInTheTargetAreReplacedAndTheirTargetsStayUntouched) {
    archivetest::CTempTree tree;
    const std::string prefix = (tree.root() / "Links").string();
    crafted::writeBackup(prefix, {
                                     crafted::folder("file:///data/"),
                                     crafted::file("file:///data/x", "restored x"),
                                     crafted::file("file:///data/sub/y", "restored y"),
                                     crafted::link("file:///data/l", "x"),
                                     // A crafted link, then a file below its name.
                                     crafted::link("file:///data/m", tree.root().string()),
                                     crafted::file("file:///data/m/z", "restored z"),
                                 });
    const fs::path victim = tree.file("outside/victim", "untouched");
    const fs::path folder = tree.folder("r");
    fs::create_directories(folder / "data");
    // One link stands where a file goes and the other where a folder goes. Writing through the
    // first would overwrite the victim, and writing through the second would put y beside it.
    fs::create_symlink(victim, folder / "data" / "x");
    fs::create_symlink(tree.root() / "outside", folder / "data" / "sub");
    SRestore restore;
    ASSERT_TRUE(restore.open(prefix + ".zubbak"));
    restore.manager.GetRootItem()->SetCheckState(1);
    ASSERT_EQ(restore.restore(folder.string()), 1);
    EXPECT_EQ(readFile(victim), "untouched");
    // The folder outside still holds one entry, the victim, so nothing was created through the
    // link to it.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(tree.root() / "outside"), fs::directory_iterator()),
        1);
    EXPECT_FALSE(fs::is_symlink(folder / "data" / "x"));
    EXPECT_EQ(readFile(folder / "data" / "x"), "restored x");
    EXPECT_FALSE(fs::is_symlink(folder / "data" / "sub"));
    EXPECT_EQ(readFile(folder / "data" / "sub" / "y"), "restored y");
    // The link gets its stored text back, relative as it was, and is not turned into a full path.
    EXPECT_EQ(fs::read_symlink(folder / "data" / "l"), "x");
    // The file below the crafted link went into a folder of its own, not through the link.
    EXPECT_FALSE(fs::is_symlink(folder / "data" / "m"));
    EXPECT_EQ(readFile(folder / "data" / "m" / "z"), "restored z");
    EXPECT_FALSE(fs::exists(tree.root() / "z"));
}

TEST(RestorePass, FoldersKeepWhatExistedAndGetTheirTimesAfterTheirContent) {
    archivetest::CTempTree tree;
    const std::string prefix = (tree.root() / "Folders").string();
    crafted::SItem existing = crafted::folder("file:///kept/", 0755);
    // A folder without write permission that contains a file: the mode can be set only after the
    // file is in place, and so can the time, because creating the file changes it. The test ends
    // by giving the folder write permission back, without which its content could not be deleted.
    crafted::SItem made = crafted::folder("file:///kept/made/", 0550);
    made.writeTime = zubarc::unixTimeToArchiveTime(1500000000, 424242);
    crafted::writeBackup(prefix, {existing, made, crafted::file("file:///kept/made/f", "f", 0444)});
    const fs::path folder = tree.folder("r");
    fs::create_directories(folder / "kept");
    ::chmod((folder / "kept").c_str(), 0701);
    SRestore restore;
    ASSERT_TRUE(restore.open(prefix + ".zubbak"));
    restore.manager.GetRootItem()->SetCheckState(1);
    ASSERT_EQ(restore.restore(folder.string()), 1);
    struct stat status {};
    ASSERT_EQ(::stat((folder / "kept").c_str(), &status), 0);
    // The folder was there before, so it keeps its own 0701 and does not take the 0755 stored in
    // the archive.
    EXPECT_EQ(status.st_mode & 07777, 0701u);
    ASSERT_EQ(::stat((folder / "kept" / "made").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0550u);
    EXPECT_EQ(status.st_mtim.tv_sec, 1500000000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 424242);
    ASSERT_EQ(::stat((folder / "kept" / "made" / "f").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    ::chmod((folder / "kept" / "made").c_str(), 0755);
}

TEST(RestorePass, AnotherLocationAfterAFolderErrorKeepsTheFileName) {
    archivetest::CTempTree tree;
    const std::string prefix = (tree.root() / "Other").string();
    crafted::writeBackup(prefix, {crafted::file("file:///home/u/a.txt", "a")});
    const fs::path folder = tree.folder("r");
    // A file where the item's folder goes.
    std::ofstream(folder / "home") << "in the way";
    const fs::path elsewhere = tree.folder("elsewhere");
    SRestore restore;
    ASSERT_TRUE(restore.open(prefix + ".zubbak"));
    restore.manager.GetRootItem()->SetCheckState(1);
    // The error concerns the folder, so the answer names a folder and the item keeps its name in
    // it: elsewhere/a.txt.
    restore.page.errorAnswers.push_back(
        {IRestoreBackupCallback::kErrorOtherLocation, elsewhere.string()});
    ASSERT_EQ(restore.restore(folder.string()), 1);
    ASSERT_EQ(restore.page.errors.size(), 1u);
    EXPECT_FALSE(restore.page.errors[0].isFile);
    EXPECT_EQ(restore.lastReport().party, "Win32Error");
    // The report names the entry that is in the way, not the folder home/u that was wanted.
    EXPECT_EQ(restore.lastReport().fileName, (folder / "home").string());
    EXPECT_EQ(readFile(elsewhere / "a.txt"), "a");
    EXPECT_EQ(readFile(folder / "home"), "in the way");
}

TEST(RestorePass, AnArchiveThatNoLongerMatchesItsIndexFailsTheRestoreWithTheManagersError) {
    archivetest::CTempTree tree;
    const std::string prefix = (tree.root() / "Changed").string();
    const std::vector<crafted::SItem> items = {crafted::file("file:///a", "a"),
                                               crafted::file("file:///b", "b"),
                                               crafted::file("file:///c", "c")};
    const std::string file = prefix + ".zubbak";
    struct SCase {
        const char* what;
        std::function<void()> change;
        int code;
    };
    const std::vector<SCase> cases = {
        // The same backup without its last item: where the index places it there is none.
        {"an item missing",
         [&] {
             // Differs from the backup that was opened only in the missing item c.
             crafted::writeBackup(prefix, {items[0], items[1]}, -1, nullptr, 4711);
         },
         7},
        // The file is no backup any more.
        {"no backup file", [&] { std::ofstream(file) << "just text"; }, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        crafted::writeBackup(prefix, items, -1, nullptr, 4711);
        SRestore restore;
        ASSERT_TRUE(restore.open(file));
        restore.manager.GetRootItem()->SetCheckState(1);
        const fs::path folder = tree.folder(std::string("r-") + c.what);
        // The steps are taken one by one instead of through the restore helper, because the file
        // has to change between the accepted prompt and the call to Restore.
        restore.manager.SetTargetFolder(utf16(folder.string()));
        restore.manager.SetCallback(&restore.page);
        ASSERT_TRUE(restore.manager.SetStep(2));
        // The part was accepted; then its file changes under the pass.
        ASSERT_TRUE(restore.prompt());
        c.change();
        // The manager still has the index of the old file in memory, so the mismatch comes to
        // light only while the items are read.
        EXPECT_EQ(restore.manager.Restore(), 3);
        EXPECT_EQ(restore.manager.GetState(), 5);
        EXPECT_EQ(restore.lastReport().party, "CRestoreBackupManager");
        EXPECT_EQ(restore.lastReport().code, c.code);
        EXPECT_TRUE(leftovers(folder).empty());
        restore.manager.SetCallback(nullptr);
    }
}

}  // namespace

namespace {

TEST(RestorePass, AFileThatCannotTakeItsPlaceIsAskedAboutAndGoesElsewhereOrIsLeft) {
    archivetest::CTempTree tree;
    const std::string prefix = (tree.root() / "Small").string();
    crafted::writeBackup(prefix,
                         {crafted::file("file:///d/a", "a"), crafted::file("file:///d/b", "b"),
                          crafted::file("file:///d/c", "c")});
    struct SCase {
        int answer;
        const char* what;
    };
    for (const SCase& c : {SCase{IRestoreBackupCallback::kErrorIgnore, "ignored"},
                           SCase{IRestoreBackupCallback::kErrorOtherLocation, "elsewhere"}}) {
        SCOPED_TRACE(c.what);
        const fs::path folder = tree.folder(std::string("r-") + c.what);
        // A folder stands where the second file goes.
        tree.folder(std::string("r-") + c.what + "/d/b/inner");
        SRestore restore;
        ASSERT_TRUE(restore.open(prefix + ".zubbak"));
        restore.manager.GetRootItem()->SetCheckState(1);
        // Here the answer is the path of the file itself and not of a folder, since the error
        // concerns a file. Nothing exists at this path yet.
        const fs::path elsewhere = tree.root() / (std::string("b-") + c.what);
        restore.page.errorAnswers.push_back({c.answer, elsewhere.string()});
        ASSERT_EQ(restore.restore(folder.string()), 1);
        // One error for three files: the answer settles it, and c after it is restored as usual.
        ASSERT_EQ(restore.page.errors.size(), 1u);
        EXPECT_TRUE(restore.page.errors[0].isFile);
        EXPECT_EQ(restore.page.errors[0].path, (folder / "d" / "b").string());
        EXPECT_EQ(restore.page.errors[0].item, "file:///d/b");
        EXPECT_EQ(restore.lastReport().party, "Win32Error");
        EXPECT_TRUE(fs::is_directory(folder / "d" / "b" / "inner"));
        EXPECT_EQ(readFile(folder / "d" / "a"), "a");
        EXPECT_EQ(readFile(folder / "d" / "c"), "c");
        // With the error ignored b is written nowhere; with another location it is found there and
        // only there.
        EXPECT_EQ(fs::exists(elsewhere), c.answer == IRestoreBackupCallback::kErrorOtherLocation);
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(readFile(elsewhere), "b");
        }
    }
}

}  // namespace
