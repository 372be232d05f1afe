/*
 * Runs the directory populator against real temporary folders and checks the in-memory tree it
 * fills. A typical test lays out files on disk, builds an Engine with its own manager and
 * locators, populates a fresh root and compares the sorted listing; a feedback object or
 * translator joins in where callbacks matter. Disk contents and timestamps must be in place before
 * the populate call, as the walk reads them then. Later tests copy one in-memory tree into another
 * and check the string-keyed interface map that the populator also hands out.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/engine/volumes/PopulateDirectory.h"
#include "kelvad/engine/volumes/StringToInterfaceMap.h"
#include "kelvad/engine/volumes/tests/FakeTree.h"
#include "kelvad/engine/volumes/tests/TestEngine.h"

namespace stdfs = std::filesystem;
using namespace voltest;

namespace {

// A temporary folder removed at the end of the test.
struct TempFolder {
    stdfs::path path;
    TempFolder() {
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer and
        // not a literal.
        std::string pattern = (stdfs::temp_directory_path() / "twpopXXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload taking an error code reports failure through it, so a folder that cannot be
        // fully removed does not throw out of the destructor.
        std::error_code ignored;
        stdfs::remove_all(path, ignored);
    }
    void file(const std::string& relative, const std::string& content) const {
        // Makes the missing parents, so "sub/deep/d.txt" creates both folders by itself. The
        // temporary stream on the next line closes at the end of its statement, which puts the
        // content on disk before the test goes on.
        stdfs::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << content;
    }
    void folder(const std::string& relative) const { stdfs::create_directories(path / relative); }
    // The folder with a mask, as the populator takes it.
    std::string source(const std::string& mask = "*") const { return path.string() + "/" + mask; }
};

// Records what the populator asks; answers as told.
class TestFeedback final : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback,
                                                        vorx::kIdPopulateDirectoryFeedback> {
public:
    void OnPopulateStart() override { calls.push_back("start"); }
    void OnPopulateEnd() override { calls.push_back("end"); }
    bool OnFolder(vorx::IDirectory* directory) override {
        calls.push_back("folder " + utf8(Ref<vorx::IString>::adopt(directory->GetName()).get()));
        return true;
    }
    bool ConfirmReplace(vorx::INode* existing, vorx::INode* candidate) override {
        const std::string e = utf8(Ref<vorx::IString>::adopt(existing->GetName()).get());
        // When a folder on disk meets a folder in the tree, the expected calls have the same node
        // as both arguments, because nothing new is to be created. The suffix records which form
        // was used.
        replaces.push_back(e + (candidate == existing ? " (existing)" : " (new)"));
        return replace;
    }
    // Counts first and compares afterwards: with cancelAfter at 3 the first three questions get no
    // and the fourth gets yes; with 0 the very first one cancels.
    bool IsCancelled() override { return ++cancelChecks > cancelAfter; }
    bool IsFilteredOut(vorx::IString* name) override {
        const std::string n = utf8(name);
        // An empty extension filters nothing. Otherwise a name passes only if it ends in exactly
        // that text: for ".txt", "b.wav" is out because its last four characters differ, and a
        // name shorter than four characters is out before compare could be given a position past
        // its start.
        return !onlyExtension.empty() &&
               (n.size() < onlyExtension.size() ||
                n.compare(n.size() - onlyExtension.size(), std::string::npos, onlyExtension) != 0);
    }

    std::vector<std::string> calls;
    std::vector<std::string> replaces;
    bool replace = true;
    int cancelChecks = 0;
    // Large enough that no test reaches it, so cancelling is off unless a test lowers it.
    int cancelAfter = 1 << 30;
    std::string onlyExtension;
};

// Bundles one populator with the services it works from. Each test, and each table case that needs
// a clean count of locators, makes its own. The populator is declared last and so is released
// first, while the manager and locators still exist.
struct Engine {
    Ref<TestManager> manager = Ref<TestManager>::adopt(new TestManager);
    Ref<TestLocators> locators = Ref<TestLocators>::adopt(new TestLocators);
    Ref<CPopulateDirectory_Impl> populator;
    Engine() {
        // Offered before the populator is created, so the service can be found however early it is
        // looked up.
        manager->offer(vorx::kIdLocatorService, locators.get());
        populator = Ref<CPopulateDirectory_Impl>::adopt(
            static_cast<CPopulateDirectory_Impl*>(createDirectoryPopulator(manager.get())));
    }
    bool populate(const std::string& source, FakeDirectory* into, int32_t flags,
                  vorx::IPopulateDirectoryFeedback* feedback = nullptr, bool progress = true) {
        return populator->Populate(text(source).get(), into, flags, feedback, nullptr, progress);
    }
};

Ref<FakeDirectory> newRoot() {
    auto root = Ref<FakeDirectory>::adopt(new FakeDirectory);
    root->name = "root";
    return root;
}

// Holds four files of 5, 6, 7 and 0 bytes and three folders, so a full listing has 7 lines. Other
// tests depend on these numbers, among them the count of translated texts and the sizes 5 and 6 in
// the clash test; a change here must be carried through to them.
void sampleTree(const TempFolder& t) {
    t.file("a.txt", "alpha");
    t.file("b.wav", "bravo!");
    t.file("sub/c.txt", "charlie");
    t.file("sub/deep/d.txt", "");
    t.folder("empty");
}

TEST(DirectoryPopulator, FillsTheTreeWithNamesSizesAndDates) {
    TempFolder t;
    sampleTree(t);
    // A known write time: 2021-03-04 05:06:07.5 UTC.
    const timespec times[2] = {{1614834367, 0}, {1614834367, 500000000}};
    // The first entry sets the access time and the second the modification time. They differ by
    // half a second, so a mix-up of the two shows in the check below.
    ASSERT_EQ(::utimensat(AT_FDCWD, (t.path / "sub/c.txt").c_str(), times, 0), 0);

    Engine e;
    auto root = newRoot();
    ASSERT_TRUE(e.populate(t.source(), root.get(), 0));
    EXPECT_EQ(listing(root.get()),
              (std::vector<std::string>{"a.txt", "b.wav", "empty/", "sub/", "sub/c.txt",
                                        "sub/deep/", "sub/deep/d.txt"}));
    EXPECT_EQ(root->file("a.txt")->size, 5u);
    EXPECT_EQ(root->file("b.wav")->size, 6u);
    // One text for a tree with three sub-folders: a root locator is asked for once, for the source
    // folder itself.
    ASSERT_EQ(e.locators->rootTexts.size(), 1u);
    EXPECT_EQ(e.locators->rootTexts[0], "file://" + t.path.string() + "/");

    // The write time lands where readers of a node's modification date look (the ISO records,
    // the content list's "Date Modified").
    const vorx::SNodeTime written = root->folder("sub")->file("c.txt")->dates[vorx::kDateModified];
    // Moves the Unix time to an epoch of 1601, which lies 11644473600 seconds earlier, and counts
    // in nanoseconds: 1614834367 + 11644473600 = 13259307967 s, giving 13259307967500000000. That
    // is beyond a signed 64-bit integer, hence the unsigned literals.
    EXPECT_EQ(written.utcTime, (1614834367ULL + 11644473600ULL) * 1000000000ULL + 500000000ULL);
    const time_t instant = 1614834367;
    struct tm local {};
    localtime_r(&instant, &local);
    // Worked out from the machine's own zone, so the test holds wherever it runs. tm_gmtoff is in
    // seconds east of UTC and is widened before the multiplication: one hour is already
    // 3600000000000 ns.
    EXPECT_EQ(written.zoneOffset, int64_t(local.tm_gmtoff) * 1000000000LL);
    // Creation and access dates are set as well.
    EXPECT_NE(root->folder("sub")->file("c.txt")->dates[vorx::kDateCreated].utcTime, 0u);
    EXPECT_NE(root->folder("sub")->file("c.txt")->dates[vorx::kDateAccessed].utcTime, 0u);
}

// Each date carries the zone's offset of its own moment, not the one of today.
TEST(DirectoryPopulator, DatesCarryTheLocalOffsetOfTheirMoment) {
    const char* const before = std::getenv("TZ");
    // Copied because the setenv call below may invalidate the text getenv returned. After that,
    // the old pointer is only tested for null.
    const std::string saved = before ? before : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    TempFolder t;
    t.file("winter.txt", "w");
    t.file("summer.txt", "s");
    // 2021-01-15 12:00 UTC (CET, +1 h) and 2021-07-01 12:00 UTC (CEST, +2 h).
    const timespec winter[2] = {{1610712000, 0}, {1610712000, 0}};
    const timespec summer[2] = {{1625140800, 0}, {1625140800, 0}};
    // Both files are stamped in the same run under the same zone rules. An offset taken once for
    // the whole walk would give them equal values and fail one of the two checks below.
    ASSERT_EQ(::utimensat(AT_FDCWD, (t.path / "winter.txt").c_str(), winter, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (t.path / "summer.txt").c_str(), summer, 0), 0);
    Engine e;
    auto root = newRoot();
    ASSERT_TRUE(e.populate(t.source(), root.get(), 0));
    EXPECT_EQ(root->file("winter.txt")->dates[0].zoneOffset, 3600LL * 1000000000LL);
    EXPECT_EQ(root->file("summer.txt")->dates[0].zoneOffset, 7200LL * 1000000000LL);
    // A variable that was unset is removed again instead of being set to an empty text, since the
    // two are different settings for the C library.
    if (before) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(DirectoryPopulator, FlagsAndMasksChooseWhatIsAdded) {
    TempFolder t;
    sampleTree(t);
    // A folder whose own name fits "*.txt" and which holds a file that fits too. It shows that the
    // mask applies to folders as well: this one is entered, while "sub" is not, although c.txt
    // inside it would match.
    t.file("notes.TXT/inner.txt", "x");
    // A sibling of a.txt whose name differs only in case, as a case-sensitive disk holds it.
    t.file("A.TXT", "upper");
    // The name mkdtemp chose, which becomes the single top folder when the source folder itself is
    // added.
    const std::string base = t.path.filename().string();
    struct Case {
        const char* what;
        std::string mask;
        int32_t flags;
        std::vector<std::string> tree;
    };
    // The expected lists are in listing's byte order. With the folder itself requested, the
    // entries move below one node named after the source. Adding the no-recursion flag leaves
    // nothing at all, not even that node.
    const Case cases[] = {
        {"no recursion", "*", vorx::kPopulateNoRecursion, {"A.TXT", "a.txt", "b.wav"}},
        {"folder itself",
         "*",
         vorx::kPopulateFolderItself,
         {base + "/", base + "/A.TXT", base + "/a.txt", base + "/b.wav", base + "/empty/",
          base + "/notes.TXT/", base + "/notes.TXT/inner.txt", base + "/sub/", base + "/sub/c.txt",
          base + "/sub/deep/", base + "/sub/deep/d.txt"}},
        {"folder itself without recursion",
         "*",
         vorx::kPopulateFolderItself | vorx::kPopulateNoRecursion,
         {}},
        // Sub-folders are entered only when their own names match the mask; a mask with
        // wildcards matches names without regard to case.
        {"mask", "*.txt", 0, {"A.TXT", "a.txt", "notes.TXT/", "notes.TXT/inner.txt"}},
        {"mask of all names", "*.*", vorx::kPopulateNoRecursion, {"A.TXT", "a.txt", "b.wav"}},
        // A mask without wildcards names one file: only that name, exactly, is added.
        {"one file", "a.txt", 0, {"a.txt"}},
        {"one file in capitals", "A.TXT", 0, {"A.TXT"}},
        {"one file of a name the disk does not hold", "a.TXT", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        auto root = newRoot();
        // Success is expected in each case, including those that add nothing: a mask without a
        // match is not an error.
        EXPECT_TRUE(e.populate(t.source(c.mask), root.get(), c.flags));
        EXPECT_EQ(listing(root.get()), c.tree);
    }
}

TEST(DirectoryPopulator, ReportsFoldersFiltersAndStopsOnCancel) {
    TempFolder t;
    sampleTree(t);
    {
        Engine e;
        auto root = newRoot();
        auto feedback = Ref<TestFeedback>::adopt(new TestFeedback);
        // The folders "empty", "sub" and "deep" do not end in this text and still appear in the
        // expected listing, so the filter decides about files only.
        feedback->onlyExtension = ".txt";
        EXPECT_TRUE(e.populate(t.source(), root.get(), 0, feedback.get()));
        // Checked before listing runs, because listing loads the root as well.
        EXPECT_EQ(root->loads, 1);
        EXPECT_EQ(root->unloads, 1);
        EXPECT_EQ(listing(root.get()),
                  (std::vector<std::string>{"a.txt", "empty/", "sub/", "sub/c.txt", "sub/deep/",
                                            "sub/deep/d.txt"}));
        // Guards the indexed reads below, which would run past the end of a shorter list.
        ASSERT_GE(feedback->calls.size(), 3u);
        EXPECT_EQ(feedback->calls.front(), "start");
        EXPECT_EQ(feedback->calls[1], "folder root");
        EXPECT_EQ(feedback->calls.back(), "end");
        // Breadth first: the first level's folders come before "deep".
        const auto deep = std::find(feedback->calls.begin(), feedback->calls.end(), "folder deep");
        const auto empty =
            std::find(feedback->calls.begin(), feedback->calls.end(), "folder empty");
        // A walk that went down into "sub" at once could report "deep" before "empty"; a queue
        // finishes the first level beforehand, whatever order the disk gives the names in.
        EXPECT_LT(empty, deep);
    }
    {
        // Cancelled while the first folder is read: queued folders are not visited.
        Engine e;
        auto root = newRoot();
        auto feedback = Ref<TestFeedback>::adopt(new TestFeedback);
        // Three questions are answered no and the fourth stops the walk, well before the five
        // entries of the first folder are through. The order of entries on disk is not fixed, so
        // the test below bounds how many children were added and does not name them.
        feedback->cancelAfter = 3;
        EXPECT_FALSE(e.populate(t.source(), root.get(), 0, feedback.get()));
        EXPECT_EQ(feedback->calls.back(), "end");
        EXPECT_EQ(std::count(feedback->calls.begin(), feedback->calls.end(), "folder sub"), 0);
        EXPECT_LE(root->children.size(), 2u);
    }
    {
        // Without progress reports the cancel is not asked while walking.
        Engine e;
        auto root = newRoot();
        auto feedback = Ref<TestFeedback>::adopt(new TestFeedback);
        // Would cancel at the first question, so a full tree of 7 lines together with a count of
        // zero shows that the question was never put.
        feedback->cancelAfter = 0;
        EXPECT_TRUE(e.populate(t.source(), root.get(), 0, feedback.get(), false));
        EXPECT_EQ(feedback->cancelChecks, 0);
        EXPECT_EQ(listing(root.get()).size(), 7u);
    }
}

TEST(DirectoryPopulator, NameClashesAskTheFeedback) {
    TempFolder t;
    sampleTree(t);
    // Sets up the third kind of clash. With the nodes added below, the tree meets a file over a
    // file (a.txt), a folder over a folder (sub) and a file over a folder (sub2).
    t.file("sub2", "a file where the project has a folder");
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        Engine e;
        auto root = newRoot();
        // Gives the old a.txt the content of b.wav on purpose: its 6 bytes differ from the 5 of
        // the file on disk, so the size tells which one survived.
        auto oldFile = Ref<vorx::IFile>::adopt(root->AddFile(
            text("a.txt").get(),
            Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream((t.path / "b.wav").string()))
                .get()));
        auto oldSub = Ref<vorx::IDirectory>::adopt(root->AddDirectory(text("sub").get()));
        auto oldSub2 = Ref<vorx::IDirectory>::adopt(root->AddDirectory(text("sub2").get()));
        // The temporary Ref drops the caller's reference at once; the node lives on through
        // oldSub's children.
        Ref<vorx::IDirectory>::adopt(oldSub->AddDirectory(text("kept").get()));
        auto feedback = Ref<TestFeedback>::adopt(new TestFeedback);
        feedback->replace = replace;
        EXPECT_TRUE(e.populate(t.source(), root.get(), 0, feedback.get()));

        // Sorted because the questions come in the order the disk lists its entries, which is not
        // fixed.
        std::sort(feedback->replaces.begin(), feedback->replaces.end());
        EXPECT_EQ(feedback->replaces,
                  (std::vector<std::string>{"a.txt (new)", "sub (existing)", "sub2 (new)"}));
        // The size tells the old a.txt (6 bytes) from the new one (5).
        EXPECT_EQ(root->file("a.txt")->size, replace ? 5u : 6u);
        // The fake tree accepts two children of one name, so a replacement that added the new file
        // without removing the old would count 2 here.
        EXPECT_EQ(std::count_if(root->children.begin(), root->children.end(),
                                [](const Ref<vorx::INode>& n) {
                                    return utf8(Ref<vorx::IString>::adopt(n->GetName()).get()) ==
                                           "a.txt";
                                }),
                  1);
        // The existing folder stays; when accepted it is filled with the new contents.
        EXPECT_EQ(static_cast<vorx::IDirectory*>(root->folder("sub")), oldSub.get());
        EXPECT_TRUE(root->folder("sub")->child("kept"));
        EXPECT_EQ(static_cast<bool>(root->folder("sub")->child("c.txt")), replace);
        // A file that clashes with a folder replaces it only when accepted.
        EXPECT_EQ(static_cast<bool>(root->file("sub2")), replace);
        EXPECT_EQ(static_cast<bool>(root->folder("sub2")), !replace);
    }
}

TEST(DirectoryPopulator, EntersEveryFolderOnceEvenThroughLinkLoops) {
    TempFolder t;
    sampleTree(t);
    // Resolves from the link's own folder, sub/deep, and so leads back to "sub". Followed blindly,
    // it would give sub/deep/up/deep/up and so on without end.
    ASSERT_EQ(::symlink("..", (t.path / "sub/deep/up").c_str()), 0);
    // Another way into "sub", this time from a sibling. "sub" itself is found on the first level,
    // before the contents of "empty" are read, so the link is the one left out.
    ASSERT_EQ(::symlink("../sub", (t.path / "empty/again").c_str()), 0);
    ASSERT_EQ(::symlink("a.txt", (t.path / "link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (t.path / "dangling").c_str()), 0);
    // Opening a pipe for reading blocks until a writer appears, so one taken for a file could hang
    // the walk.
    ASSERT_EQ(::mkfifo((t.path / "pipe").c_str(), 0600), 0);
    Engine e;
    auto root = newRoot();
    EXPECT_TRUE(e.populate(t.source(), root.get(), 0));
    // Links to files are followed; links back to folders already entered, dangling links and
    // pipes are left out.
    EXPECT_EQ(listing(root.get()),
              (std::vector<std::string>{"a.txt", "b.wav", "empty/", "link.txt", "sub/", "sub/c.txt",
                                        "sub/deep/", "sub/deep/d.txt"}));
}

TEST(DirectoryPopulator, WalksPathsLongerThanTheSystemTakesInOneCall) {
    TempFolder t;
    const std::string part(200, 'n');
    // 25 levels of 201 characters: past the 4096 bytes one path may have.
    int fd = ::open(t.path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // Each pass makes one level, opens it relative to the current descriptor and closes the old
    // one, so fd is always the deepest folder and no call gets a long path. In total 25 * 201 =
    // 5025 bytes lie below the temporary folder.
    for (int level = 0; level < 25; ++level) {
        ASSERT_EQ(::mkdirat(fd, part.c_str(), 0700), 0);
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "xyz", 3), 3);
    ::close(file);
    ::close(fd);

    Engine e;
    e.locators->refused.clear();
    auto root = newRoot();
    // The test locator opens files by their whole path, which the system refuses here: the
    // walk must still find and try every folder and file.
    e.populate(t.source(), root.get(), 0);
    FakeDirectory* dir = root.get();
    for (int level = 0; level < 25; ++level) {
        // Once a level is missing, dir stays null through the remaining passes and the assertion
        // after the loop reports it.
        dir = dir ? dir->folder(part) : nullptr;
    }
    ASSERT_TRUE(dir);
    // The 25 nested folders, the root and bottom.txt make 27. The file is counted by the attempt,
    // as its opening may fail.
    EXPECT_EQ(e.locators->made, 25 + 1 + 1);
}

TEST(DirectoryPopulator, FailsForMissingSourcesAndFilesThatCannotBeOpened) {
    TempFolder t;
    sampleTree(t);
    Engine e;
    auto root = newRoot();
    auto feedback = Ref<TestFeedback>::adopt(new TestFeedback);
    // The missing folder fails the call, yet the feedback still gets its start and end as a pair,
    // with no folder reported in between.
    EXPECT_FALSE(e.populate((t.path / "missing/*").string(), root.get(), 0, feedback.get()));
    EXPECT_TRUE(root->children.empty());
    EXPECT_EQ(feedback->calls, (std::vector<std::string>{"start", "end"}));

    // One file without a source: the walk goes on and answers false.
    e.locators->refused = {"c.txt"};
    // Only the refused c.txt is absent from the tree; its folder and the deeper one are still
    // filled. No feedback is passed, so the calls checked above are not added to.
    EXPECT_FALSE(e.populate(t.source(), root.get(), 0));
    EXPECT_EQ(listing(root.get()), (std::vector<std::string>{"a.txt", "b.wav", "empty/", "sub/",
                                                             "sub/deep/", "sub/deep/d.txt"}));
}

TEST(DirectoryPopulator, LocatorTextsEscapeNameCharacters) {
    TempFolder t;
    // The doubled backslash in the literal is one character of the name, not a separator. Together
    // with the question mark, hash, percent sign and space, it makes five characters that need
    // escaping.
    t.file("a?#%\\b c/f.txt", "f");
    Engine e;
    auto root = newRoot();
    EXPECT_TRUE(e.populate((t.path / "a?#%\\b c").string() + "/*", root.get(), 0));
    ASSERT_EQ(e.locators->rootTexts.size(), 1u);
    // Each escaped character becomes a percent sign and two lower-case hex digits: the question
    // mark gives %3f, the space %20. The percent sign must be escaped too, or a name holding the
    // literal text "%23" would read as one with a hash. The slashes between folders stay as they
    // are.
    EXPECT_EQ(e.locators->rootTexts[0], "file://" + t.path.string() + "/a%3f%23%25%5cb%20c/");
    EXPECT_EQ(listing(root.get()), (std::vector<std::string>{"f.txt"}));
}

// Maps locator texts through the test's locators, leaving out the texts it is told to refuse.
class TestTranslator final
    : public vorx::CInterface_Impl<vorx::ILocatorTranslator, vorx::kIdLocatorTranslator> {
public:
    // The locators are borrowed, not counted, so the Engine that owns them must outlive any call
    // to Translate.
    explicit TestTranslator(TestLocators* locators) : locators_(locators) {}
    vorx::IReadStreamLocator* Translate(vorx::IString* t) override {
        const std::string s = utf8(t);
        // Recorded before the refusal check, so refused texts count as well.
        texts.push_back(s);
        // An empty ending refuses nothing, although every text ends in it. The size check keeps
        // the start position from wrapping around for a text shorter than the ending.
        if (s.size() >= refusedEnding.size() && !refusedEnding.empty() &&
            s.compare(s.size() - refusedEnding.size(), std::string::npos, refusedEnding) == 0) {
            return nullptr;
        }
        return locators_->CreateLocator(t, nullptr, 1, 0, 0);
    }
    std::vector<std::string> texts;
    std::string refusedEnding;

private:
    TestLocators* locators_;
};

TEST(DirectoryPopulator, ATranslatorMapsEveryLocator) {
    TempFolder t;
    sampleTree(t);
    Engine e;
    auto translator = Ref<TestTranslator>::adopt(new TestTranslator(e.locators.get()));
    // The leading slash ties the match to the whole file name; "b.wav" alone would also refuse a
    // file called "ab.wav".
    translator->refusedEnding = "/b.wav";
    auto root = newRoot();
    // A file the translator refuses is not added and fails the walk.
    EXPECT_FALSE(e.populator->Populate(text(t.source()).get(), root.get(), 0, nullptr,
                                       translator.get(), true));
    EXPECT_EQ(listing(root.get()), (std::vector<std::string>{"a.txt", "empty/", "sub/", "sub/c.txt",
                                                             "sub/deep/", "sub/deep/d.txt"}));
    ASSERT_FALSE(translator->texts.empty());
    EXPECT_EQ(translator->texts.front(), "file://" + t.path.string() + "/");
    // The root, three folders and four files.
    EXPECT_EQ(translator->texts.size(), 8u);
    // Folder texts end in a slash, so the search cannot be met by the text of a file.
    EXPECT_NE(std::find(translator->texts.begin(), translator->texts.end(),
                        "file://" + t.path.string() + "/sub/deep/"),
              translator->texts.end());
}

TEST(DirectoryPopulator, CopiesDirectoriesOfAnotherVolume) {
    TempFolder t;
    sampleTree(t);
    Engine e;
    auto source = newRoot();
    // Fills the source from disk first, so its nodes have real sizes, dates and streams for the
    // copies to be compared with.
    ASSERT_TRUE(e.populate(t.source(), source.get(), 0));
    struct Case {
        const char* what;
        int32_t flags;
        std::vector<std::string> tree;
    };
    const std::vector<std::string> all = listing(source.get());
    // Without recursion the sub-folders themselves are still copied, only empty. That differs from
    // populating from disk, where the no-recursion flag leaves folders out entirely.
    const Case cases[] = {
        {"recursive", 0, all},
        {"no recursion", vorx::kCopyNoRecursion, {"a.txt", "b.wav", "empty/", "sub/"}},
        {"file data", vorx::kCopyFileData, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto copy = newRoot();
        EXPECT_TRUE(e.populator->CopyDirectory(source.get(), copy.get(), c.flags, nullptr));
        EXPECT_EQ(listing(copy.get()), c.tree);
        FakeFile* a = copy->file("a.txt");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->size, 5u);
        // The two routes leave different marks. With file data, the new node holds a stream of its
        // own and gets the dates; otherwise it comes from AddCopy, which notes the source node and
        // sets no dates in this fake, so dates are compared in the first branch alone.
        if (c.flags & vorx::kCopyFileData) {
            EXPECT_TRUE(a->source);
            EXPECT_EQ(a->dates, source->file("a.txt")->dates);
        } else {
            EXPECT_EQ(a->copiedFrom, static_cast<vorx::INode*>(source->file("a.txt")));
        }
        // Folder dates are expected in each case, including the one where the folder's contents
        // are not copied.
        EXPECT_EQ(copy->folder("sub")->dates, source->folder("sub")->dates);
    }
    auto feedback = Ref<TestFeedback>::adopt(new TestFeedback);
    // Cancels at the first question, so nothing may have been copied by then. The closing report
    // must come all the same.
    feedback->cancelAfter = 0;
    auto copy = newRoot();
    EXPECT_FALSE(e.populator->CopyDirectory(source.get(), copy.get(), 0, feedback.get()));
    EXPECT_TRUE(copy->children.empty());
    EXPECT_EQ(feedback->calls.back(), "end");
}

TEST(StringToInterfaceMap, KeepsOneValuePerCaseSensitiveKey) {
    auto map = Ref<CStringToInterfaceMap_Impl>::adopt(new CStringToInterfaceMap_Impl);
    auto dir = newRoot();
    auto other = newRoot();
    // Kept in a variable because it is looked up several times; other calls build a fresh string
    // of equal text, which shows that keys compare by content and not by address.
    const auto key = text("Name");
    EXPECT_TRUE(map->Set(key.get(), static_cast<vorx::IDirectory*>(dir.get())));
    EXPECT_TRUE(map->Set(text("name").get(), static_cast<vorx::IDirectory*>(other.get())));
    EXPECT_EQ(map->size(), 2u);
    // Get hands over a reference, so the result is adopted. It is still held while the counts are
    // compared further down and adds the same one to each of them.
    auto got = Ref<vorx::IInterface>::adopt(map->Get(text("Name").get(), vorx::kIdDirectory));
    EXPECT_EQ(got.get(), static_cast<vorx::IInterface*>(static_cast<vorx::IDirectory*>(dir.get())));
    // A value the id does not fit, an empty value and an absent key give none.
    EXPECT_FALSE(map->Get(key.get(), vorx::kIdFile));
    // Storing null succeeds and drops the old value but keeps the key, which is why the size is
    // still 2 below. The map then holds no reference to dir, so the count taken next starts
    // without one.
    EXPECT_TRUE(map->Set(text("Name").get(), nullptr));
    EXPECT_FALSE(map->Get(key.get(), vorx::kIdNode));
    EXPECT_FALSE(map->Get(text("absent").get(), vorx::kIdNode));
    EXPECT_EQ(map->size(), 2u);
    // The map holds its own references.
    const int32_t before = dir->refCount();
    map->Set(key.get(), static_cast<vorx::IDirectory*>(dir.get()));
    // Exactly one more: the map takes its own reference and uses up none of the caller's.
    EXPECT_EQ(dir->refCount(), before + 1);
    // Releases the last reference to the map; destroying it must give back the values it still
    // holds.
    map.reset();
    EXPECT_EQ(dir->refCount(), before);

    Engine e;
    // A null directory gives an empty map that can be used, not a null result, so a caller can
    // look up names in it without a check of its own.
    auto empty = Ref<vorx::IStringToInterfaceMap>::adopt(e.populator->MapChildren(nullptr));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Get(key.get(), vorx::kIdNode));
}

}  // namespace
