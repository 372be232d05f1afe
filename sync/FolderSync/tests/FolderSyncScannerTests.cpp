/*
 * Runs the scanner over real files in a temporary tree and compares the operations it plans with
 * expected lines; nothing is copied. A table covers what gets planned for given files, folders and
 * profiles. The tests on the Scanner fixture cover the rest: listener calls, missing
 * configuration, excludes, transferred sizes and times, unusual names and repeated scans. The
 * usual path is to create files, configure a scanner, call scan() and then read
 * getSyncOperations(), whose content belongs to the scan just made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sync/FolderSync/FolderSyncScanner.h"
#include "sync/FolderSync/RebaseUri.h"
#include "sync/FolderSync/tests/LocalTree.h"
#include "sync/FolderSync/tests/ScanPlan.h"

namespace FolderSync {
namespace {

using testing::CLocalTree;
using testing::planOf;
using vanto::P;
using vanto::String;
using Lines = std::vector<std::string>;

// The path is relative to the tree, and the time is in seconds since 1970, as CLocalTree::file()
// takes it.
struct File {
    const char* path;
    std::int64_t modified;
};

// The pattern is tried on the lower-case name, so it has to be written in lower case itself:
// "\\.jpg$" takes IMG.JPG, yet the planned copy keeps the name IMG.JPG. The order of the profiles
// matters, since the first match decides.
struct Profile {
    const char* pattern;
    const char* destination;
};

// One scan and the exact plan it must give, order included. In the first case src/a/b/x.jpg needs
// dst/a/b/, so its mkdir precedes the copy, and the deeper folder then adds just "mkdir
// dst/a/b/c/". In the second, "mkdir dst/p/q/" already brings dst/p/ into being, so the copy to
// dst/p/b.mp3 gets no mkdir of its own.
struct PlanCase {
    // Shown when a case fails, and its beginning also selects the case whose plan is sorted, so
    // renaming that one needs a change in the test too.
    const char* name;
    std::vector<File> files;  // below the tree: "src/..." and "dst/..."
    std::vector<const char*> folders;
    std::vector<Profile> profiles;
    // With a "/" at the end the scan walks a folder; without it the URI names a single file.
    const char* root;
    // When set, an empty source folder is planned below the destination of every profile, as no
    // file name is there to choose one. When not set, such a folder leaves no trace in the plan.
    bool createEmptyFolders;
    // Relative to the tree. In the case of the older copies a source time of 1000 is compared with
    // 1000, 2000 and 999 at the destination: just the last is older, so older.jpg is planned,
    // along with missing.jpg, which has no copy.
    Lines expected;
};

// Each case keeps at most one planned entry per folder, so that the plan does not depend on
// the order in which the system lists a folder.
const PlanCase kPlanCases[] = {
    {"folders come before their copies; a folder below a planned one is planned once",
     {{"src/a/b/x.jpg", 10}, {"src/a/b/c/y.jpg", 10}},
     {"dst/"},
     {{"\\.jpg$", "dst/"}},
     "src/",
     false,
     {"mkdir dst/a/b/", "copy src/a/b/x.jpg > dst/a/b/x.jpg", "mkdir dst/a/b/c/",
      "copy src/a/b/c/y.jpg > dst/a/b/c/y.jpg"}},
    {"a folder that begins a planned folder is not planned again",
     {{"src/a.jpg", 10}, {"src/p/b.mp3", 10}},
     {"dst/"},
     {{"\\.jpg$", "dst/p/q/"}, {"\\.mp3$", "dst/"}},
     "src/",
     false,
     {"mkdir dst/p/q/", "copy src/a.jpg > dst/p/q/a.jpg", "copy src/p/b.mp3 > dst/p/b.mp3"}},
    {"only a missing or older copy is planned, into its existing folder",
     {{"src/same.jpg", 1000},
      {"src/newer.jpg", 1000},
      {"src/older.jpg", 1000},
      {"src/missing.jpg", 1000},
      {"dst/same.jpg", 1000},
      {"dst/newer.jpg", 2000},
      {"dst/older.jpg", 999}},
     {},
     {{"\\.jpg$", "dst/"}},
     "src/",
     false,
     {"copy src/missing.jpg > dst/missing.jpg", "copy src/older.jpg > dst/older.jpg"}},
    {"files no profile takes are left alone",
     {{"src/notes.txt", 10}, {"src/sub/readme", 10}},
     {"dst/"},
     {{"\\.jpg$", "dst/"}},
     "src/",
     false,
     {}},
    {"the first profile that matches decides; names match in lower case",
     {{"src/IMG.JPG", 10}, {"src/s/y.txt", 10}},
     {},
     {{"\\.jpg$", "dst/pics/"}, {".*", "dst/other/"}},
     "src/",
     false,
     {"mkdir dst/pics/", "copy src/IMG.JPG > dst/pics/IMG.JPG", "mkdir dst/other/s/",
      "copy src/s/y.txt > dst/other/s/y.txt"}},
    {"empty folders are planned for every profile on request",
     {},
     {"src/empty/"},
     {{"\\.jpg$", "dst/pics/"}, {"\\.mp3$", "dst/music/"}},
     "src/",
     true,
     {"mkdir dst/pics/", "mkdir dst/music/", "mkdir dst/pics/empty/", "mkdir dst/music/empty/"}},
    {"empty folders are not planned without the request",
     {},
     {"src/empty/"},
     {{"\\.jpg$", "dst/pics/"}},
     "src/",
     false,
     {}},
    {"a single file is compared directly",
     {{"src/one.jpg", 10}},
     {"dst/"},
     {{"\\.jpg$", "dst/"}},
     "src/one.jpg",
     false,
     {"copy src/one.jpg > dst/one.jpg"}},
    {"a single file gets its missing destination folder",
     {{"src/one.jpg", 10}},
     {},
     {{"\\.jpg$", "dst/new/"}},
     "src/one.jpg",
     false,
     {"mkdir dst/new/", "copy src/one.jpg > dst/new/one.jpg"}},
};

TEST(FolderSyncScanner, PlansWhatTheDestinationsNeed) {
    for (const PlanCase& c : kPlanCases) {
        // A new tree for each case, so that no file of an earlier case counts as an existing copy.
        const CLocalTree tree;
        for (const File& file : c.files) {
            // Creates the parent folders as well, so a case with files under "dst/" need not list
            // that folder.
            tree.file(file.path, file.modified);
        }
        for (const char* folder : c.folders) {
            tree.folder(folder);
        }
        const P<CFolderSyncScanner> scanner =
            vanto::newObject<CFolderSyncScanner>(tree.uri(c.root).get());
        for (const Profile& profile : c.profiles) {
            scanner->addProfile(vanto::newObject<CSyncFileProfile>(
                                    String(profile.pattern), *tree.uri(profile.destination), 0)
                                    .get());
        }
        scanner->setCreateEmptyFolders(c.createEmptyFolders);
        EXPECT_EQ(scanner->scan(false, nullptr), ScanResult::Ok) << c.name;
        Lines plan = planOf(scanner->getSyncOperations().get(), tree.text(""));
        // The expected lines of this case are written in sorted order to match.
        if (std::string(c.name).starts_with("only a missing")) {
            // Two copies from one folder: their order is the folder's listing order.
            std::sort(plan.begin(), plan.end());
        }
        EXPECT_EQ(plan, c.expected) << c.name;
    }
}

// Gives each test its own tree and scanners with one profile, .jpg files into dst/. The fixture
// does not create dst/, so a test that wants it to exist has to do so.
class Scanner : public ::testing::Test {
protected:
    P<CFolderSyncScanner> scannerOf(const char* root) {
        const P<CFolderSyncScanner> scanner =
            vanto::newObject<CFolderSyncScanner>(tree.uri(root).get());
        scanner->addProfile(
            vanto::newObject<CSyncFileProfile>(String("\\.jpg$"), *tree.uri("dst/"), 0).get());
        return scanner;
    }

    CLocalTree tree;
};

// Records the listener calls; answers false at the call numbered stopAt (from 1).
class RecordingListener : public vanto::CObject, public IFolderSyncScannerProgressListener {
public:
    // With the default of 0 no call is answered false, because the count is at least 1 when it is
    // compared.
    RecordingListener(std::string prefix, int stopAt = 0)
        : m_prefix(std::move(prefix)), m_stopAt(stopAt) {}

    bool onStartScan(String uriText) override { return record("start " + cut(uriText)); }
    bool onEndScan(String uriText, std::int32_t result) override {
        return record("end " + cut(uriText) + " " + std::to_string(result));
    }

    Lines calls;

private:
    // Removes the tree's own URI, whose folder name differs from run to run, so that expected
    // calls can be written as "start src/". Other texts stay whole.
    std::string cut(const String& text) const {
        const std::string value = text.toStdString();
        return value.starts_with(m_prefix) ? value.substr(m_prefix.size()) : value;
    }
    // The call is stored before the count is compared, so the call that stops the scan is itself
    // in the list: with stopAt 4 the fourth call is recorded and answered false.
    bool record(std::string call) {
        calls.push_back(std::move(call));
        return static_cast<int>(calls.size()) != m_stopAt;
    }

    std::string m_prefix;
    int m_stopAt;
};

// notes.txt fits no profile, yet it is announced and ends with 0 like any other file. It also
// comes before src/a/, because a folder's files are handled ahead of its subfolders.
TEST_F(Scanner, TheListenerSeesEveryFileAndFolderBeforeAndAfter) {
    tree.file("src/a/x.jpg", 10);
    tree.file("src/notes.txt", 10);
    const P<CFolderSyncScanner> scanner = scannerOf("src/");
    const P<RecordingListener> listener = vanto::newObject<RecordingListener>(tree.text(""));
    EXPECT_EQ(scanner->scan(false, listener.get()), ScanResult::Ok);
    EXPECT_EQ(listener->calls,
              (Lines{"start src/", "start src/notes.txt", "end src/notes.txt 0", "start src/a/",
                     "start src/a/x.jpg", "end src/a/x.jpg 0", "end src/a/ 0", "end src/ 0"}));
}

// A refusal stops the scan at once: the folders still open get no end call, so the lists end with
// the refused one.
TEST_F(Scanner, AListenerStopsTheScanAndKeepsWhatWasFound) {
    tree.file("src/a/x.jpg", 10);
    tree.file("src/a/b/y.jpg", 10);
    {
        const P<CFolderSyncScanner> scanner = scannerOf("src/");
        const P<RecordingListener> listener = vanto::newObject<RecordingListener>(tree.text(""), 1);
        EXPECT_EQ(scanner->scan(false, listener.get()), ScanResult::Cancelled);
        // Cancelled at the first call, the scan still leaves an operation list, an empty one and
        // not null.
        EXPECT_EQ(scanner->getSyncOperations()->getCount(), 0);
        EXPECT_EQ(listener->calls, (Lines{"start src/"}));
    }
    {
        // Stopped at the end of x.jpg: its operations stay, nothing below is examined.
        const P<CFolderSyncScanner> scanner = scannerOf("src/");
        // The calls are start src/, start src/a/, start src/a/x.jpg and end src/a/x.jpg, so the
        // fourth comes when the copy of x.jpg is already planned and before b/ is entered.
        const P<RecordingListener> listener = vanto::newObject<RecordingListener>(tree.text(""), 4);
        EXPECT_EQ(scanner->scan(true, listener.get()), ScanResult::Cancelled);
        EXPECT_EQ(planOf(scanner->getSyncOperations().get(), tree.text("")),
                  (Lines{"mkdir dst/a/", "copy src/a/x.jpg > dst/a/x.jpg"}));
        EXPECT_EQ(listener->calls.size(), 4U);
    }
}

TEST_F(Scanner, MissingConfigurationIsReportedBeforeAnythingIsTouched) {
    tree.file("src/x.jpg", 10);
    const P<CFolderSyncScanner> bare = vanto::newObject<CFolderSyncScanner>(tree.uri("src/").get());
    EXPECT_EQ(bare->scan(false, nullptr), ScanResult::NoProfiles);
    // Without a profile no list is made at all, in contrast to a cancelled scan, so a caller has
    // to check for null after NoProfiles.
    EXPECT_TRUE(bare->getSyncOperations().isNull());

    // A provider without a comparer.
    class NoComparer : public CSyncFileInformationProvider {
    public:
        P<ISyncFileComparer> getComparer() override { return nullptr; }
    };
    const P<CFolderSyncScanner> scanner = scannerOf("src/");
    scanner->setFileInformationProvider(vanto::newObject<NoComparer>().get());
    EXPECT_EQ(scanner->scan(false, nullptr), ScanResult::NoComparer);
    // Null does not leave the scanner without a provider: the next scan finds a comparer again and
    // succeeds.
    scanner->setFileInformationProvider(nullptr);
    EXPECT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);

    EXPECT_EQ(scannerOf("src/missing/")->scan(false, nullptr), ScanResult::SourceMissing);
    // A folder named by a file URI is no folder to walk.
    EXPECT_EQ(scannerOf("src")->scan(false, nullptr), ScanResult::SourceMissing);
}

// Both patterns are searched for in the path, not just in the name. The first needs a "/" followed
// by a dot and one more character, which fits .hidden/ and .y.jpg. The second needs at least one
// character before "/Android/". Phone/ itself is not excluded, but nothing in it is planned, so it
// gets no mkdir.
TEST_F(Scanner, ExcludesSkipEntriesByTheirPath) {
    tree.file("src/.hidden/x.jpg", 10);
    tree.file("src/.y.jpg", 10);
    tree.file("src/Phone/Android/data/z.jpg", 10);
    tree.file("src/keep/k.jpg", 10);
    tree.folder("dst/");
    const P<CFolderSyncScanner> scanner = scannerOf("src/");
    scanner->addExclude(String(".*/\\..+"));
    scanner->addExclude(String("^/?.+/Android/.*"));
    // An empty pattern and a null object are both ignored, which leaves the 2 excludes counted
    // below.
    scanner->addExclude(String(""));
    // The cast picks the overload for expression objects; a bare nullptr would not say which one
    // is meant.
    scanner->addExclude(static_cast<IFilePathRegEx*>(nullptr));
    EXPECT_EQ(scanner->getExcludes().size(), 2U);
    EXPECT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);
    EXPECT_EQ(planOf(scanner->getSyncOperations().get(), tree.text("")),
              (Lines{"mkdir dst/keep/", "copy src/keep/k.jpg > dst/keep/k.jpg"}));
}

TEST_F(Scanner, TransfersTheSourcesSizeAndTimesOnRequest) {
    tree.file("src/a/x.jpg", 1000, "12345");
    const P<CFolderSyncScanner> scanner = scannerOf("src/");
    scanner->setTransferFileInformation(true);
    ASSERT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);
    const P<ISyncOperationCursor> operations = scanner->getSyncOperations();
    // Ends the test if the plan has another length, since getAt(0) and getAt(1) below rely on the
    // mkdir and the copy being there.
    ASSERT_EQ(operations->getCount(), 2);
    const P<ISyncOperation> folder = operations->getAt(0);
    const P<ISyncOperation> copy = operations->getAt(1);
    // The expected times are read from the file itself, because tree.file() sets the modification
    // and access times but not the creation time.
    const P<vanto::IFileObject> sourceFile =
        CSyncFileInformationProvider().createFileObject(tree.uri("src/a/x.jpg").get(), true);
    // The content "12345" has 5 bytes.
    EXPECT_EQ(copy->getSize(), 5);
    EXPECT_EQ(copy->getModifiedTimeMicros(), sourceFile->getModifiedTimeMicros());
    EXPECT_EQ(copy->getAccessTimeMicros(), sourceFile->getAccessTimeMicros());
    EXPECT_EQ(copy->getCreatedTimeMicros(), sourceFile->getCreatedTimeMicros());
    const P<vanto::IFileObject> sourceFolder =
        CSyncFileInformationProvider().createFileObject(tree.uri("src/a/").get(), true);
    EXPECT_EQ(folder->getModifiedTimeMicros(), sourceFolder->getModifiedTimeMicros());

    // Without the request the operations carry no size.
    scanner->setTransferFileInformation(false);
    ASSERT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);
    // -1 marks a size that is not given, which keeps it apart from the 0 of an empty file.
    EXPECT_EQ(scanner->getSyncOperations()->getAt(1)->getSize(), -1);
}

// Local names hold characters with a meaning in URIs, such as "%", "#" and "?", and must not be
// changed by the way through one. "50% off.jpg" has to arrive as dst/50% off.jpg. Each destination
// is checked twice: as a path, and as URI text against what rebaseUri() gives for the same source.
TEST_F(Scanner, LocalNamesArriveUnchangedBelowTheDestination) {
    // Folders below folders too: a folder's files follow the folder's own mapping.
    const char* const names[] = {"a b/x+y@z.jpg",     "\xc3\xa9t\xc3\xa9/caf\xc3\xa9.jpg",
                                 "50% off.jpg",       "#1.jpg",
                                 "q?r/what?.jpg",     "tab\there.jpg",
                                 "a b/c d/e.jpg",     "a b/c d/50%/f.jpg",
                                 "q?r/s t/#u/v.jpg",  "\xc3\xa9t\xc3\xa9/\xc3\xbc/w.jpg",
                                 "plain/deeper/x.jpg"};
    for (const char* name : names) {
        tree.file(std::string("src/") + name, 10);
    }
    tree.folder("dst/");
    const P<CFolderSyncScanner> scanner = scannerOf("src/");
    ASSERT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);
    const P<ISyncOperationCursor> operations = scanner->getSyncOperations();
    std::vector<std::string> copied;
    for (std::int32_t i = 0; i < operations->getCount(); ++i) {
        const P<ISyncOperation> operation = operations->getAt(i);
        // The mkdir operations for the subfolders are passed over; the names are compared through
        // the copies.
        if (operation->getType() != SyncOperationType::Copy) {
            continue;
        }
        const std::string source = operation->getSource()->getPath().toStdString();
        const std::string destination = operation->getDestination()->getPath().toStdString();
        // Cuts by length, which works because each source path begins with the path of src/
        // including its final "/". What is left is the name as listed above, subfolders included.
        const std::string sourceBelow = source.substr(tree.path("src/").string().size());
        EXPECT_EQ(destination, tree.path("dst/").string() + sourceBelow);
        const P<vanto::IURI> rebased =
            rebaseUri(operation->getSource().get(), tree.uri("src/").get(), tree.uri("dst/").get());
        // rebaseUri() gives a pointer that can be null, and it is dereferenced right after.
        ASSERT_TRUE(rebased) << sourceBelow;
        EXPECT_EQ(operation->getDestination()->toString().toStdString(),
                  rebased->toString().toStdString());
        copied.push_back(sourceBelow);
    }
    // Both lists are sorted because the order of listing is up to the system. Comparing them whole
    // shows a name that is lacking as well as one copied twice.
    std::sort(copied.begin(), copied.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copied, expected);
}

// The first list is still held while the second scan runs, and it must stay readable and
// unchanged. A count of 2, one mkdir and one copy, shows that the second scan does not append to
// the first, which would give 4.
TEST_F(Scanner, EachScanStartsAfresh) {
    tree.file("src/a/x.jpg", 10);
    const P<CFolderSyncScanner> scanner = scannerOf("src/");
    ASSERT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);
    const P<ISyncOperationCursor> first = scanner->getSyncOperations();
    ASSERT_EQ(scanner->scan(false, nullptr), ScanResult::Ok);
    const P<ISyncOperationCursor> second = scanner->getSyncOperations();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(planOf(second.get(), tree.text("")), planOf(first.get(), tree.text("")));
    EXPECT_EQ(second->getCount(), 2);
}

}  // namespace
}  // namespace FolderSync
