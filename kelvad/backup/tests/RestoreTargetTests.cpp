/*
 * Checks how a restore picks and fills its targets. An archive name and an optional chosen folder
 * are first turned into a path; the item's extra blocks then give its mode, its attributes and
 * whether it is a link. File data goes through open, write and commit, and the old target has to
 * survive until the commit. Folders are made first and get their final mode and times in a
 * separate finishing step. The file and folder tests work on real temporary trees and look at
 * names, contents, modes and times afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>

#include "ArchiveTestSupport.h"
#include "RestoreRunSupport.h"
#include "kelvad/backup/RestoreMetadata.h"
#include "kelvad/backup/RestoreTargetFile.h"
#include "kelvad/backup/RestoreTargetFolders.h"
#include "kelvad/backup/RestoreTargetPath.h"
#include "zubarc/ArchiveItem.h"
#include "zubarc/Error.h"
#include "zubarc/FileItems.h"

namespace {

using archivetest::CTempTree;
using archivetest::readFile;
namespace fs = std::filesystem;
using namespace std::string_literals;

// The name is a std::string because some cases carry a NUL byte in the middle, which a C string
// would cut off.
struct STargetCase {
    std::string name;
    const char* folder;    // "" the original location
    const char* expected;  // the target, or "!bad" / "!folder"
};

// Folds status and path into one string, so that a table row needs a single comparison. The
// markers start with "!", while a good target in the tables starts with "/", so the two cannot be
// mixed up.
std::string targetOf(const STargetCase& c) {
    std::string target;
    switch (restoreTargetPath(c.name, c.folder, "Backup from Network Locations", target)) {
        case RestoreTargetStatus::kOk:
            return target;
        case RestoreTargetStatus::kBadPath:
            return "!bad";
        case RestoreTargetStatus::kNeedsFolder:
            return "!folder";
    }
    // Reached only for a status outside the three above; "?" is expected by no row, so such a case
    // fails.
    return "?";
}

// Names are taken literally: "%20", "#" and "?" stay as they are. A drive loses its colon but
// keeps its letter's case, so "d:\Data\x.txt" below "/r/" becomes "/r/d/Data/x.txt". The host must
// be "localhost" as a whole to count as local; "localhostess" is a network name.
TEST(RestoreTargetPath, EachKindOfNameGoesToItsPlace) {
    const STargetCase cases[] = {
        // Linux names: back to their place, or below the chosen folder as below the root.
        {"file:///home/u/a.txt", "", "/home/u/a.txt"},
        {"file:///home/u/docs/", "", "/home/u/docs"},
        {"file://localhost/home/u/a.txt", "", "/home/u/a.txt"},
        {"file:///home/u/a.txt", "/restore/", "/restore/home/u/a.txt"},
        {"file:///home/u/docs/", "/restore", "/restore/home/u/docs"},
        {"file:///home/u/a b%20c#d?e:f\\g.txt", "", "/home/u/a b%20c#d?e:f\\g.txt"},
        {"file:///home/u/a b%20c#d?e:f\\g.txt", "/r/", "/r/home/u/a b%20c#d?e:f\\g.txt"},
        // Names that are no UTF-8 come back byte for byte.
        {"file:///home/u/caf\xe9\xff.txt", "/r/\xc3\xa4/", "/r/\xc3\xa4/home/u/caf\xe9\xff.txt"},
        // The same names with a segment for the rebase rule to clean come to the same place.
        {"file:///home/./u/a b%20c#d?e:f\\g.txt", "/r/", "/r/home/u/a b%20c#d?e:f\\g.txt"},
        {"file:///home//u/caf\xe9\xff.txt", "/r/\xc3\xa4/", "/r/\xc3\xa4/home/u/caf\xe9\xff.txt"},
        {"file:///", "/r/", "/r"},
        // Windows drive paths: only below a folder, the drive letter as a folder.
        {"file:///C:/Data/x.txt", "", "!folder"},
        {"file:///C:/Data/x.txt", "/r/", "/r/C/Data/x.txt"},
        {"file:///d:\\Data\\x.txt", "/r/", "/r/d/Data/x.txt"},
        {"file:///C:/", "/r/", "/r/C"},
        // Network paths: below the folder for network locations.
        {"file://server/share/x.txt", "", "!folder"},
        {"file://server/share/x.txt", "/r/", "/r/Backup from Network Locations/server/share/x.txt"},
        {"file://localhostess/x", "/r/", "/r/Backup from Network Locations/localhostess/x"},
        // Relative names (the files of an encrypted disc): only below a folder.
        {"/docs/x.txt", "", "!folder"},
        {"/docs/x.txt", "/r/", "/r/docs/x.txt"},
        {"docs/x.txt", "/r/", "/r/docs/x.txt"},
        {"file:docs/x.txt", "/r/", "/r/docs/x.txt"},
    };
    for (const STargetCase& c : cases) {
        // The trace names the row in a failure message; without it the failures of a loop would
        // all point at the same line.
        SCOPED_TRACE(c.name + " to '" + c.folder + "'");
        EXPECT_EQ(targetOf(c), c.expected);
    }
}

// Drive and server folders can be climbed out of like others, but the chosen folder cannot. In
// "C:/../../x" the first ".." takes away "C" and the second finds nothing left, which gives
// "/r/x". The rows with a NUL need the "s" suffix, or the literal would end at that byte and the
// test would see a harmless shorter name.
TEST(RestoreTargetPath, CraftedNamesNeverLeaveTheChosenFolder) {
    const STargetCase cases[] = {
        // Below a folder, climbing is cut at the folder and "." and empty segments go.
        {"../../etc/passwd", "/r/", "/r/etc/passwd"},
        {"/../../etc/passwd", "/r/", "/r/etc/passwd"},
        {"file:///../../etc/passwd", "/r/", "/r/etc/passwd"},
        {"file:///home/../../../etc/x", "/r/in/", "/r/in/etc/x"},
        {"file:///etc/x", "/r/", "/r/etc/x"},
        {"file:///C:/../../x", "/r/", "/r/x"},
        {"file:///C:\\..\\..\\x", "/r/", "/r/x"},
        {"file://server/../../../x", "/r/", "/r/x"},
        {"file:///a/./b//c", "/r/", "/r/a/b/c"},
        {"..", "/r/", "/r"},
        // In the original location such names are bad paths.
        {"file:///home/u/../../etc/passwd", "", "!bad"},
        {"file:///home/u/./a", "", "!bad"},
        {"file:///home/u/..", "", "!bad"},
        {"file:///home/u/../", "", "!bad"},
        {"file:rel/a", "", "!folder"},
        {"file:///home/u/a\0/../../x"s, "", "!bad"},
        {"file:///home/u/a\0b"s, "/r/", "!bad"},
        // The chosen folder must be absolute.
        {"file:///home/u/a", "restore/", "!bad"},
    };
    for (const STargetCase& c : cases) {
        SCOPED_TRACE(c.name + " to '" + c.folder + "'");
        EXPECT_EQ(targetOf(c), c.expected);
    }
}

// An item with the extra blocks given.
zubarc::CArchiveItemInfo itemWith(std::int32_t kind, std::vector<zubarc::ExtraDataEntry> blocks) {
    zubarc::CArchiveItemBase item;
    item.setKind(kind);
    item.setName("file:///x");
    item.setLastWriteTime(zubarc::unixTimeToArchiveTime(1700000000, 123456789));
    item.setLastAccessTime(zubarc::unixTimeToArchiveTime(1600000000, 1));
    // The blocks came in by value, so moving them out here leaves the caller's table as it was.
    for (zubarc::ExtraDataEntry& block : blocks) {
        item.extraData().add(std::move(block));
    }
    return zubarc::CArchiveItemInfo(item);
}

// Takes the bytes unchecked, so that a test can hand over blocks that are cut short or contradict
// themselves.
zubarc::ExtraDataEntry rawWindowsBlock(std::vector<std::uint8_t> data) {
    return {zubarc::kBlockStandard, zubarc::kBlockWindows, std::move(data)};
}

TEST(RestoreMetadata, ModesAndAttributesOfTheBlocks) {
    struct SCase {
        const char* what;
        std::int32_t kind;
        std::vector<zubarc::ExtraDataEntry> blocks;
        mode_t mode;  // of the file or folder made
        bool link;
    };
    // The defaults are worked out from the process's umask, so the expectations hold wherever the
    // test runs: a umask of 022 gives 0644 for files and 0755 for folders.
    const mode_t defaultFile = 0666 & ~processUmask();
    const mode_t defaultFolder = 0777 & ~processUmask();
    std::vector<SCase> cases;
    cases.push_back({"no blocks", zubarc::kItemFile, {}, defaultFile, false});
    cases.push_back({"no blocks, folder", zubarc::kItemFolder, {}, defaultFolder, false});
    cases.push_back({"mode without setuid, setgid, sticky",
                     zubarc::kItemFile,
                     {zubarc::makePosixExtraBlock(07755, 0, 0)},
                     0755,
                     false});
    // Both blocks count together: the POSIX block gives 0664, and the read-only bit 0x01 within
    // 0x21 takes 0222 away, which leaves 0444.
    cases.push_back({"read-only clears write bits",
                     zubarc::kItemFile,
                     {zubarc::makeWindowsExtraBlock(0x21, nullptr),
                      zubarc::makePosixExtraBlock(0664, 1000, 1000)},
                     0444,
                     false});
    // With no POSIX block the read-only bit works on the default mode instead; under a umask of
    // 022 that is 0644 less 0222, so 0444.
    cases.push_back({"read-only Windows file without mode",
                     zubarc::kItemFile,
                     {zubarc::makeWindowsExtraBlock(0x01, "O:BAG:BAD:(A;;FA;;;WD)")},
                     static_cast<mode_t>(defaultFile & ~0222),
                     false});
    // 0x11 holds the same bit 0x01 as the file cases above, so it is the item's kind that makes
    // the difference here.
    cases.push_back({"a Windows folder's read-only bit keeps its write bits",
                     zubarc::kItemFolder,
                     {zubarc::makeWindowsExtraBlock(0x11, nullptr)},
                     defaultFolder,
                     false});
    // The kind is still that of a file. Of these cases only this one has 0x400 in its attributes,
    // and only this one expects a link.
    cases.push_back(
        {"link",
         zubarc::kItemFile,
         {zubarc::makeWindowsExtraBlock(0x400, nullptr), zubarc::makePosixExtraBlock(0777, 0, 0)},
         0777,
         true});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SRestoreMetadata metadata = readRestoreMetadata(itemWith(c.kind, c.blocks));
        const mode_t mode =
            c.kind == zubarc::kItemFolder ? restoreFolderMode(metadata) : restoreFileMode(metadata);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(metadata.link, c.link);
        // Whatever a block holds, no attribute bit outside the mask may reach the users of the
        // metadata.
        EXPECT_EQ(metadata.attributes & ~SRestoreMetadata::kAttributeMask, 0u);
    }
}

TEST(RestoreMetadata, DamagedBlocksAreArchiveErrorsOfCodeFive) {
    // Each entry is one item's list of blocks. The second differs from a whole block further down
    // in its length alone: it says 5 where two characters follow.
    const std::vector<std::vector<zubarc::ExtraDataEntry>> damaged = {
        {rawWindowsBlock({1, 0, 0, 0, 0xFF, 0xFF, 0xFF})},
        {rawWindowsBlock({1, 0, 0, 0, 5, 0, 0, 0, 'O', ':'})},
        {rawWindowsBlock({1, 0, 0, 0, 0, 0, 0, 0x80})},
        {{zubarc::kBlockStandard, zubarc::kBlockPosix, {0xED, 1, 0, 0}}},
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // The error's code matters as well as its type, so the exception is caught by hand.
        // ADD_FAILURE records a missing error but lets the remaining cases run.
        try {
            readRestoreMetadata(itemWith(zubarc::kItemFile, damaged[i]));
            ADD_FAILURE() << "no error";
        } catch (const zubarc::CError& error) {
            EXPECT_EQ(error.getCode(), 5);
        }
    }
    // A descriptor text of exactly its length, and no descriptor at all, are whole blocks.
    EXPECT_NO_THROW(readRestoreMetadata(
        itemWith(zubarc::kItemFile, {rawWindowsBlock({1, 0, 0, 0, 2, 0, 0, 0, 'O', ':'})})));
    EXPECT_NO_THROW(readRestoreMetadata(
        itemWith(zubarc::kItemFile, {rawWindowsBlock({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})})));
}

// Uses lstat, so a link is described itself and not the file it points to; the tests that tell
// links from real files and folders depend on this. If the call fails, the zeroed status is
// neither a regular file nor a folder.
struct stat statOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before tests compare them
    // with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Access time first, then write time, the order that utimensat uses. The two differ, so swapped
// times would be noticed.
const timespec kTimes[2] = {{1600000000, 111}, {1700000000, 123456789}};

TEST(RestoreTargetFile, TheTargetStaysUntilTheCompleteFileTakesItsPlace) {
    CTempTree tree;
    const fs::path target = tree.file("out/a.txt", "the old content");
    CRestoreTargetFile file;
    ASSERT_EQ(file.Open(target.string(), false), 0);
    ASSERT_EQ(file.Write("new ", 4), 0);
    // Half way: the old file is untouched, the new data lies in a file without a name that
    // holds no more than was written.
    EXPECT_EQ(readFile(target), "the old content");
    EXPECT_EQ(namesIn(tree.root() / "out"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(restorerun::unnamedFilesIn(tree.root() / "out"), std::vector<std::int64_t>{4});
    ASSERT_EQ(file.Write("data", 4), 0);
    ASSERT_EQ(file.Commit(0640, kTimes), 0);
    // Read before the content is (reading may touch the access time).
    const struct stat done = statOf(target);
    EXPECT_EQ(readFile(target), "new data");
    // The mask 07777 also covers setuid, setgid and sticky, so the check fails if one of them is
    // set.
    EXPECT_EQ(done.st_mode & 07777, 0640u);
    EXPECT_EQ(done.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(done.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(done.st_atim.tv_sec, 1600000000);
    EXPECT_EQ(namesIn(tree.root() / "out"), std::vector<std::string>{"a.txt"});
}

TEST(RestoreTargetFile, ADiscardedFileLeavesTheOldOneAndNoTrace) {
    CTempTree tree;
    const fs::path target = tree.file("out/a.txt", "keep me");
    {
        // The inner block ends both objects before the folder is examined: one was discarded by
        // hand, the other is still open when its destructor runs.
        CRestoreTargetFile file;
        ASSERT_EQ(file.Open(target.string(), false), 0);
        ASSERT_EQ(file.Write("partial", 7), 0);
        file.Discard();
        EXPECT_FALSE(file.IsOpen());
        // An abandoned file goes with its object as well.
        CRestoreTargetFile other;
        ASSERT_EQ(other.Open(target.string(), false), 0);
        ASSERT_EQ(other.Write("x", 1), 0);
    }
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_EQ(namesIn(tree.root() / "out"), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(restorerun::unnamedFilesIn(tree.root() / "out").empty());
}

TEST(RestoreTargetFile, AFailedWriteLeavesTheFileAsItWasForTheRetry) {
    CTempTree tree;
    const fs::path target = tree.root() / "a.bin";
    // In a child: a file size limit makes the second write fail half way (EFBIG).
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored by now; its default action would kill the child at the limit instead
        // of letting the write return EFBIG.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t hard = limit.rlim_max;
        // Only the soft limit is lowered, because a process without privileges could not raise the
        // hard one again. With 6 bytes allowed, "abcd" fits and "efgh" has room for just two of
        // its four.
        limit.rlim_cur = 6;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CRestoreTargetFile file;
        const bool ok = file.Open(target.string(), false) == 0 && file.Write("abcd", 4) == 0 &&
                        file.Write("efgh", 4) == EFBIG && file.GetWritten() == 4;
        // The limit lifted, the same data again continues the file where it stood.
        limit.rlim_cur = hard;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The retry must start at offset 4, over any bytes the failed write left behind; carrying
        // on after them would give "abcdefefgh".
        const bool retried = file.Write("efgh", 4) == 0 && file.Commit(0644, kTimes) == 0;
        ::_exit(ok && retried ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(target), "abcdefgh");
}

TEST(RestoreTargetFile, ALinkAtTheTargetIsReplacedNeverWrittenThrough) {
    CTempTree tree;
    const fs::path victim = tree.file("elsewhere/victim", "untouched");
    tree.folder("out");
    const fs::path target = tree.root() / "out" / "a.txt";
    fs::create_symlink(victim, target);
    CRestoreTargetFile file;
    ASSERT_EQ(file.Open(target.string(), false), 0);
    ASSERT_EQ(file.Write("restored", 8), 0);
    ASSERT_EQ(file.Commit(0644, kTimes), 0);
    // The link must be gone, not merely lead to a regular file; statOf does not follow links, so
    // this tells the two apart.
    EXPECT_TRUE(S_ISREG(statOf(target).st_mode));
    EXPECT_EQ(readFile(target), "restored");
    EXPECT_EQ(readFile(victim), "untouched");
}

TEST(RestoreTargetFile, LinksAreMadeAsLinksWithTheirTimes) {
    CTempTree tree;
    const fs::path target = tree.file("out/l", "a file in the link's place");
    CRestoreTargetFile file;
    ASSERT_EQ(file.Open(target.string(), true), 0);
    // For a link the written data is the target text, here arriving in two pieces that the commit
    // has to join. The target does not exist, which is no obstacle to making a link.
    ASSERT_EQ(file.Write("../some/", 8), 0);
    ASSERT_EQ(file.Write("where", 5), 0);
    ASSERT_EQ(file.Commit(0, kTimes), 0);
    EXPECT_EQ(fs::read_symlink(target).string(), "../some/where");
    EXPECT_EQ(statOf(target).st_mtim.tv_sec, 1700000000);
    // A target text longer than a path refused, and nothing made.
    CRestoreTargetFile huge;
    ASSERT_EQ(huge.Open((tree.root() / "out" / "m").string(), true), 0);
    // One byte over the limit is the smallest length that has to be refused.
    const std::string text(CRestoreTargetFile::kMaxLinkLength + 1, 'x');
    EXPECT_EQ(huge.Write(text.data(), text.size()), ENAMETOOLONG);
    huge.Discard();
    EXPECT_EQ(namesIn(tree.root() / "out"), std::vector<std::string>{"l"});
}

TEST(RestoreTargetFile, AFolderInTheTargetsPlaceIsRefusedAndNeverReplaced) {
    CTempTree tree;
    const fs::path target = tree.folder("out/a.txt");
    tree.file("out/a.txt/inner", "inside");
    CRestoreTargetFile file;
    EXPECT_EQ(file.Open(target.string(), false), EISDIR);
    EXPECT_FALSE(file.IsOpen());
    // A folder that appears while the file is written fails the commit; the data stays for
    // the retry once it is gone.
    const fs::path later = tree.root() / "out" / "b.txt";
    // The same object is used again, so a refused Open must leave it fit for another target.
    ASSERT_EQ(file.Open(later.string(), false), 0);
    ASSERT_EQ(file.Write("data", 4), 0);
    tree.file("out/b.txt/inner", "inside");
    // Any error will do here; what counts is that the commit fails and the folder's content
    // survives.
    EXPECT_NE(file.Commit(0644, kTimes), 0);
    EXPECT_EQ(readFile(later / "inner"), "inside");
    fs::remove_all(later);
    // Nothing is written again before this second commit, so the data must have outlived the
    // failed one.
    ASSERT_EQ(file.Commit(0644, kTimes), 0);
    EXPECT_EQ(readFile(later), "data");
    EXPECT_EQ(readFile(target / "inner"), "inside");
}

TEST(RestoreTargetFolders, LinksBelowTheChosenFolderBecomeFolders) {
    CTempTree tree;
    const fs::path outside = tree.folder("outside");
    tree.folder("base/r");
    fs::create_symlink(outside, tree.root() / "base" / "r" / "sub");
    // The user's own link above the chosen folder is followed.
    fs::create_symlink(tree.root() / "base", tree.root() / "viabase");
    const std::string chosen = (tree.root() / "viabase" / "r").string() + "/";
    std::string failed;
    // One call meets both rules: "viabase" lies above the chosen folder and is followed, while
    // "sub" lies below it and is replaced by a real folder.
    ASSERT_EQ(makeRestoreFolders(chosen + "sub/deeper", chosen, failed), 0);
    EXPECT_TRUE(S_ISDIR(statOf(tree.root() / "base" / "r" / "sub").st_mode));
    EXPECT_TRUE(fs::is_directory(tree.root() / "base" / "r" / "sub" / "deeper"));
    // Had "sub" been followed, "deeper" would now lie in here.
    EXPECT_TRUE(namesIn(outside).empty());
    // Without a chosen folder links are followed; a file where a folder goes fails there.
    fs::create_symlink(outside, tree.root() / "link");
    ASSERT_EQ(makeRestoreFolders((tree.root() / "link" / "made").string(), "", failed), 0);
    EXPECT_TRUE(fs::is_directory(outside / "made"));
    tree.file("plain", "");
    EXPECT_EQ(makeRestoreFolders((tree.root() / "plain" / "x").string(), "", failed), ENOTDIR);
    // The reported path is the part that stood in the way, "plain", not the full path asked for.
    EXPECT_EQ(failed, (tree.root() / "plain").string());
}

TEST(RestoreTargetFolders, AFolderItemKeepsAnExistingFolderAndReplacesALink) {
    CTempTree tree;
    const fs::path existing = tree.folder("out/kept");
    ::chmod(existing.c_str(), 0750);
    const fs::path outside = tree.folder("outside");
    fs::create_symlink(outside, tree.root() / "out" / "linked");
    tree.file("out/file", "");
    // Starts as true, so the false expected below can only come from the call itself.
    bool created = true;
    ASSERT_EQ(makeRestoreFolder(existing.string(), created), 0);
    EXPECT_FALSE(created);
    ASSERT_EQ(makeRestoreFolder((tree.root() / "out" / "linked").string(), created), 0);
    EXPECT_TRUE(created);
    EXPECT_TRUE(S_ISDIR(statOf(tree.root() / "out" / "linked").st_mode));
    ASSERT_EQ(makeRestoreFolder((tree.root() / "out" / "new").string(), created), 0);
    EXPECT_TRUE(created);
    // A new folder is open to its owner alone until it is finished. A final mode such as 0555 set
    // at once would keep a restore without root rights from putting files into it.
    EXPECT_EQ(statOf(tree.root() / "out" / "new").st_mode & 0777, 0700u);
    // Unlike a link, a regular file in the folder's place is not replaced.
    EXPECT_EQ(makeRestoreFolder((tree.root() / "out" / "file").string(), created), EEXIST);
    // Finishing: the mode only on what the restore made, the times on both.
    ASSERT_EQ(finishRestoreFolder(existing.string(), false, 0555, kTimes), 0);
    ASSERT_EQ(finishRestoreFolder((tree.root() / "out" / "new").string(), true, 0555, kTimes), 0);
    EXPECT_EQ(statOf(existing).st_mode & 07777, 0750u);
    EXPECT_EQ(statOf(tree.root() / "out" / "new").st_mode & 07777, 0555u);
    EXPECT_EQ(statOf(existing).st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(statOf(tree.root() / "out" / "new").st_mtim.tv_sec, 1700000000);
    ::chmod((tree.root() / "out" / "new").c_str(), 0755);
}

}  // namespace
