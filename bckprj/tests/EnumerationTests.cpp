/*
 * Tests how lists of including and excluding rules decide about single objects and how the
 * enumerations made from such lists walk real folders. The rule tests build objects from URI text
 * alone, while the fixture's tests create a small tree in a temporary folder and compare the
 * relative texts delivered, mostly as whole ordered lists. A recording listener and a control with
 * settable answers stand at the two callback interfaces. Rules are added through one helper that
 * appends, so the order of calls in a test is the order in which the rules are asked.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bckprj/ArrayURIEnum.h"
#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace bckprj {
namespace {

namespace fs = std::filesystem;

// Turns each callback into one line of text in order of arrival, so a single vector comparison
// checks which rules were reported, with which state, and in what sequence.
class CRecordingListener final : public CBase, public IIncExcListRuleApplicationListener {
public:
    void onBegin(const IURI& uri) override { events.push_back("begin " + uri.toString()); }
    void onRuleSkipped(IIncExcListRule& rule) override {
        events.push_back("skipped " + rule.getId());
    }
    void onRuleApplied(IIncExcListRule& rule, int state) override {
        events.push_back("applied " + rule.getId() + " " + std::to_string(state));
    }
    void onEnd(int state) override { events.push_back("end " + std::to_string(state)); }

    // Grows over the listener's whole life; a test that compares exact contents needs a fresh
    // listener for each call of applyRules.
    std::vector<std::string> events;
};

// Answers the enumeration's questions from public fields, so a test can change the answers between
// walks. As constructed it sets no scope, allows descent and answers 1 to errors.
class CTestControl final : public CBase, public IURIEnumControl {
public:
    vanto::P<IURI> getScopeUri() override { return scope; }
    bool shouldDescend(const IURI& folder) override { return descend; }
    int onError(const CFilesystemObjectException& error) override {
        // Recorded before the answer is asked for, so a step that is repeated and fails again
        // leaves one entry per attempt.
        errors.push_back(error.what());
        return onErrorAnswer ? onErrorAnswer() : 1;
    }

    // Null means no restriction: the walk covers everything the rules take.
    vanto::P<IURI> scope;
    bool descend = true;
    // The tests below rely on three answers: 0 repeats the failed step, 1 gives it up and goes on,
    // 2 lets the exception out of next(). An empty function counts as 1.
    std::function<int()> onErrorAnswer;
    std::vector<std::string> errors;
};

// Appends a rule and returns the same object the list holds, so a caller can still add patterns or
// change the filter afterwards and the list's later enumerations see it.
vanto::P<IIncExcListRule> addRule(IIncExcListGenerator& list, const std::string& id,
                                  const std::string& base, bool including, bool recursive = true) {
    const vanto::P<IIncExcListRule> rule = list.createRule();
    rule->setId(id);
    rule->setIncludeRecursive(recursive);
    // The URI made here lives until the end of this statement, which keeps the raw pointer valid
    // during the call. An empty base text sets no base at all.
    rule->getFilter()->setBaseUri(base.empty() ? nullptr : createUri(base).get());
    rule->getFilter()->setIncluding(including);
    list.insertRule(*rule, -1);
    return rule;
}

vanto::P<CIncExcListGenerator> newList() {
    return makeObject<CIncExcListGenerator>();
}

vanto::P<CFilesystemObject> objectOf(const std::string& uri) {
    FilesystemFacts facts;
    facts.flags = uri.ends_with('/') ? std::uint32_t{FilesystemFacts::kFolder} : 0u;
    return makeObject<CFilesystemObject>(createUri(uri), facts);
}

TEST(RuleApplication, StatesAndReportedRules) {
    const auto list = newList();
    // A list without rules takes nothing.
    EXPECT_EQ(list->applyRules(*objectOf("file:///data/x"), nullptr), kNotTaken);
    addRule(*list, "inc", "file:///data/", true);
    addRule(*list, "exc", "file:///data/tmp/", false);
    struct Case {
        const char* uri;
        int state;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"file:///data/", 3, {"applied inc 2", "applied exc 3", "end 3"}},
        {"file:///data/tmp/x", 0, {"applied inc 2", "applied exc 0", "end 0"}},
        {"file:///data/x", 2, {"applied inc 2", "skipped exc", "end 2"}},
        {"file:///", 1, {"applied inc 1", "skipped exc", "end 1"}},
        {"file:///other", 0, {"skipped inc", "skipped exc", "end 0"}},
    };
    for (const Case& c : cases) {
        const auto listener = makeObject<CRecordingListener>();
        EXPECT_EQ(list->applyRules(*objectOf(c.uri), listener.get()), c.state) << c.uri;
        // Every call reports the start, then one event per rule in list order, then the end with
        // the state that is also returned.
        std::vector<std::string> expected = {std::string("begin ") + c.uri};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(listener->events, expected) << c.uri;
    }
    // The list's own listener serves when none is given.
    const auto own = makeObject<CRecordingListener>();
    list->setListener(own.get());
    list->applyRules(*objectOf("file:///data/x"), nullptr);
    // The four are begin, applied inc, skipped exc and end.
    EXPECT_EQ(own->events.size(), 4u);

    // Exclusions alone take nothing, so an object outside the excluded folder is as little taken
    // as one inside it.
    const auto excluding = newList();
    addRule(*excluding, "exc", "file:///data/", false);
    EXPECT_EQ(excluding->applyRules(*objectOf("file:///data/x"), nullptr), kNotTaken);
    EXPECT_EQ(excluding->applyRules(*objectOf("file:///other/x"), nullptr), kNotTaken);
}

// Gives each test its own tree of three text files at different depths, one log file and one file
// in a folder that several tests exclude. Since the framework constructs a new fixture per test, a
// test may delete or add files freely.
class EnumerationTest : public ::testing::Test {
protected:
    // The canonical path has no links left in it. This matters for the rules that match final
    // URIs, whose base texts are built from this root.
    EnumerationTest() : root(fs::canonical(dir.path)) {
        for (const char* folder : {"data/sub/deep", "data/tmp"}) {
            fs::create_directories(root / folder);
        }
        for (const char* file : {"data/a.txt", "data/b.log", "data/sub/c.txt",
                                 "data/sub/deep/d.txt", "data/tmp/t.txt"}) {
            tooltest::writeFile(root / file, "x");
        }
    }

    // The root's text begins with a slash, so the result has three after the scheme. Callers
    // choose the ending: "data/" names the folder and what lies in it, and an empty argument gives
    // the prefix that walk() cuts off.
    std::string uri(const std::string& relative) const {
        return "file://" + root.string() + "/" + relative;
    }

    // The relative texts of everything an enumeration delivers.
    std::vector<std::string> walk(IURIEnum& uris) const {
        // The prefix is cut by length without comparing it, so this suits enumerations below the
        // fixture's root. It runs the enumeration to its end; walking the same one again needs a
        // reset first.
        std::vector<std::string> delivered;
        const std::string prefix = uri("");
        while (uris.next()) {
            delivered.push_back(uris.getCurrentUri()->toString().substr(prefix.size()));
        }
        return delivered;
    }

    // Must stay declared before root, which is initialised from its path.
    tooltest::TempDir dir{"bckprjwalk"};
    const fs::path root;
};

TEST_F(EnumerationTest, WalksIncludedTreesFolderByFolderLeavingOutExcludedParts) {
    const auto list = newList();
    addRule(*list, "inc", uri("data/"), true);
    addRule(*list, "exc", uri("data/tmp/"), false);
    const vanto::P<IURIEnum> uris = list->createUriEnum(nullptr, nullptr);
    // A folder's entries are all delivered before a folder below it is entered, and the base
    // folder itself is not delivered. The excluded data/tmp/ is missing along with its file.
    const std::vector<std::string> expected = {"data/a.txt",     "data/b.log",
                                               "data/sub/",      "data/sub/c.txt",
                                               "data/sub/deep/", "data/sub/deep/d.txt"};
    EXPECT_EQ(walk(*uris), expected);
    // A finished enumeration stays finished until it is reset.
    EXPECT_FALSE(uris->next());
    uris->reset();
    EXPECT_EQ(walk(*uris), expected);
    // The source of this clone stands at its end, yet the clone starts from the beginning.
    EXPECT_EQ(walk(*uris->clone()), expected);

    // Later changes to the list do not reach an enumeration made before.
    const vanto::P<IURIEnum> before = list->createUriEnum(nullptr, nullptr);
    // Turns the exclusion of data/tmp/ into an inclusion; an enumeration that read the live rule
    // would now deliver that folder too.
    list->getRule(1)->getFilter()->setIncluding(true);
    EXPECT_EQ(walk(*before), expected);
}

// A source the user chose inside a folder that a built-in exclusion leaves out (here "data/"
// stands for the temporary folder) is backed up whole, by the walk and in the items' states;
// the built-in exclusion still leaves out that folder when it is the chosen source itself or
// lies inside one, and the user's own exclusions keep working inside the chosen source.
TEST_F(EnumerationTest, BuiltInExclusionsYieldToASourceChosenInsideTheirFolder) {
    // Only the id marks a rule as built in: addRule sets nothing else that could tell it from a
    // user's exclusion. The comparison ignores case, as the mixed spelling further down shows.
    const std::string temporary = "tarnwellsuite.finalexc.temporary_files";
    const auto inside = newList();
    addRule(*inside, "user", uri("data/sub/"), true);
    addRule(*inside, "own", uri("data/sub/deep/"), false);
    addRule(*inside, temporary, uri("data/"), false);
    // The user's exclusion removes data/sub/deep/ as an entry too, not just its contents, so one
    // file is left.
    EXPECT_EQ(walk(*inside->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/sub/c.txt"}));
    CRecordingListener listener;
    EXPECT_EQ(inside->applyRules(*objectOf(uri("data/sub/c.txt")), &listener), kTaken);
    EXPECT_EQ(listener.events.back(), "end " + std::to_string(kTaken));
    // The rule that yields is reported as skipped, not as applied with a result that is then
    // overruled.
    EXPECT_NE(std::find(listener.events.begin(), listener.events.end(), "skipped " + temporary),
              listener.events.end());
    EXPECT_EQ(inside->applyRules(*objectOf(uri("data/sub/")), nullptr), kTakenWithExclusions)
        << "the user's own exclusion below it";
    EXPECT_EQ(inside->applyRules(*objectOf(uri("data/sub/deep/d.txt")), nullptr), kNotTaken);
    // Outside the chosen source the built-in exclusion holds.
    EXPECT_EQ(inside->applyRules(*objectOf(uri("data/a.txt")), nullptr), kNotTaken);

    // A user rule of the same kind of text is no built-in one: it keeps excluding.
    const auto own = newList();
    addRule(*own, "user", uri("data/sub/"), true);
    addRule(*own, "own.finalexc.temporary_files", uri("data/"), false);
    EXPECT_TRUE(walk(*own->createUriEnum(nullptr, nullptr)).empty());
    EXPECT_EQ(own->applyRules(*objectOf(uri("data/sub/c.txt")), nullptr), kNotTaken);

    // The temporary folder itself chosen, or one inside a chosen source, stays out.
    const auto itself = newList();
    // Source and exclusion have the same base here. The exclusion gives way to a source that lies
    // deeper than its folder, and an equal one does not.
    addRule(*itself, "user", uri("data/"), true);
    addRule(*itself, temporary, uri("data/"), false);
    EXPECT_TRUE(walk(*itself->createUriEnum(nullptr, nullptr)).empty());
    EXPECT_EQ(itself->applyRules(*objectOf(uri("data/a.txt")), nullptr), kNotTaken);
    const auto around = newList();
    addRule(*around, "user", uri("data/"), true);
    addRule(*around, "TarnwellSuite.FinalExc.Temporary_Files", uri("data/tmp/"), false);
    const std::vector<std::string> walked = walk(*around->createUriEnum(nullptr, nullptr));
    EXPECT_EQ(std::count_if(walked.begin(), walked.end(),
                            [](const std::string& item) { return item.starts_with("data/tmp"); }),
              0);
    // The same six entries as in the first walk test, which excludes data/tmp/ by an ordinary
    // rule.
    EXPECT_EQ(walked.size(), 6u);
    EXPECT_EQ(around->applyRules(*objectOf(uri("data/tmp/t.txt")), nullptr), kNotTaken);
    EXPECT_EQ(around->applyRules(*objectOf(uri("data/")), nullptr), kTakenWithExclusions);
}

TEST_F(EnumerationTest, RecursionOverlapsAndDirection) {
    // Without recursion the folders directly in the base are delivered as entries but not entered.
    const auto flat = newList();
    addRule(*flat, "inc", uri("data/"), true, false);
    EXPECT_EQ(walk(*flat->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/a.txt", "data/b.log", "data/sub/", "data/tmp/"}));

    // Each including rule makes its own walk and nothing is removed as a duplicate, so the one
    // file below the shared base comes twice.
    const auto twice = newList();
    addRule(*twice, "one", uri("data/sub/deep/"), true);
    addRule(*twice, "two", uri("data/sub/deep/"), true);
    EXPECT_EQ(walk(*twice->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/sub/deep/d.txt", "data/sub/deep/d.txt"}));

    const auto both = newList();
    addRule(*both, "all", uri("data/"), true, false);
    // Type 2 goes with a regular expression, type 1 with the wildcards used below. Of the four
    // entries of data/, "^a" matches a.txt alone, which gives the four of the first rule plus one.
    addRule(*both, "a", uri("data/"), true, false)->getFilter()->insertPattern("^a", 2, -1);
    // Directional: the second rule is not asked about what the first took; its own walk then
    // delivers what it takes once more.
    EXPECT_EQ(walk(*both->createUriEnum(nullptr, nullptr)).size(), 4u + 1u);
    // Now the second rule also judges the first rule's walk and leaves a.txt of its four entries;
    // the second walk adds the same file again.
    both->setDirectionalEvaluation(false);
    // Every rule decides in turn, so the last one leaves out what it does not take.
    EXPECT_EQ(walk(*both->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/a.txt", "data/a.txt"}));
}

TEST_F(EnumerationTest, WildcardRulesTakeMatchingNamesOfTheirBaseFolderAndBelow) {
    const auto list = newList();
    addRule(*list, "txt", uri("data/"), true)->getFilter()->insertPattern("*.txt", 1, -1);
    // Folders do not match the pattern and are not delivered, but they are still entered. The
    // order shows that folders waiting to be entered are taken from the last one listed: data/tmp/
    // comes before data/sub/.
    EXPECT_EQ(walk(*list->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/a.txt", "data/tmp/t.txt", "data/sub/c.txt",
                                        "data/sub/deep/d.txt"}));

    const auto flat = newList();
    addRule(*flat, "txt", uri("data/"), true, false)->getFilter()->insertPattern("*.txt", 1, -1);
    EXPECT_EQ(walk(*flat->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/a.txt"}));

    // An exclusion by name leaves out the base folder's own files as well.
    const auto excluded = newList();
    addRule(*excluded, "inc", uri("data/"), true);
    addRule(*excluded, "exc", uri("data/"), false)->getFilter()->insertPattern("*.txt", 1, -1);
    // The pattern applies to names at every depth. The folders stay because their names do not
    // match, even data/tmp/ and data/sub/deep/, which have nothing else to deliver.
    EXPECT_EQ(walk(*excluded->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"data/b.log", "data/sub/", "data/tmp/", "data/sub/deep/"}));
}

TEST_F(EnumerationTest, ControlScopeDescentAndAbort) {
    const auto list = newList();
    addRule(*list, "inc", uri("data/"), true);
    const auto control = makeObject<CTestControl>();
    // A scope inside the rule's base narrows the walk to what lies below the scope; like a base,
    // the scope folder itself is not delivered.
    control->scope = createUri(uri("data/sub/"));
    EXPECT_EQ(
        walk(*list->createUriEnum(control.get(), nullptr)),
        (std::vector<std::string>{"data/sub/c.txt", "data/sub/deep/", "data/sub/deep/d.txt"}));
    // A scope above the rule's base does not mean the whole base: the walk delivers nothing.
    control->scope = createUri(uri(""));
    EXPECT_TRUE(walk(*list->createUriEnum(control.get(), nullptr)).empty());
    control->scope = nullptr;
    control->descend = false;
    // Refusing descent does not stop the base folder from being listed, so its four direct entries
    // still come.
    EXPECT_EQ(walk(*list->createUriEnum(control.get(), nullptr)).size(), 4u);

    const vanto::P<vanto::ISignal> abort = vanto::createSignal();
    const vanto::P<IURIEnum> uris = list->createUriEnum(nullptr, abort.get());
    ASSERT_TRUE(uris->next());
    // Set between two steps, the signal ends the walk like a normal end, with false and no
    // exception, although entries remain.
    abort->set();
    EXPECT_FALSE(uris->next());
}

TEST_F(EnumerationTest, ControlDecidesAboutFailedSteps) {
    const auto list = newList();
    addRule(*list, "inc", uri("data/"), true);
    // Provokes a failure at a known step. When data/tmp/ is delivered, data/sub/ has been
    // delivered and waits to be entered; since data/tmp/ is entered first, the removal shows up
    // one folder later.
    const auto removeSubWhenListed = [&](IURIEnum& uris, std::vector<std::string>& seen) {
        const std::string prefix = uri("");
        while (uris.next()) {
            seen.push_back(uris.getCurrentUri()->toString().substr(prefix.size()));
            if (seen.back() == "data/tmp/") {
                fs::remove_all(root / "data/sub");
            }
        }
    };
    {
        const auto control = makeObject<CTestControl>();
        std::vector<std::string> seen;
        removeSubWhenListed(*list->createUriEnum(control.get(), nullptr), seen);
        // Answer 1 gives up the lost folder and keeps the rest: the file in data/tmp/ is delivered
        // before the failure, and the walk then ends normally.
        EXPECT_EQ(seen, (std::vector<std::string>{"data/a.txt", "data/b.log", "data/sub/",
                                                  "data/tmp/", "data/tmp/t.txt"}));
        EXPECT_EQ(control->errors,
                  (std::vector<std::string>{"Object not found:" + uri("data/sub/") + "."}));
    }
    {
        // The block before removed this folder. Recreating it empty is enough, since it only has
        // to be listed before it is removed again.
        fs::create_directories(root / "data/sub");
        const auto control = makeObject<CTestControl>();
        std::vector<std::string> seen;
        const vanto::P<IURIEnum> uris = list->createUriEnum(control.get(), nullptr);
        // Answering 0 repeats the failed step, which fails again while the folder is gone.
        int answers = 0;
        // Counts the calls: the first two answer 0 and repeat the step, the third answers 1 and
        // ends the attempts.
        control->onErrorAnswer = [&] { return ++answers < 3 ? 0 : 1; };
        removeSubWhenListed(*uris, seen);
        EXPECT_EQ(answers, 3);
        EXPECT_EQ(seen.back(), "data/tmp/t.txt");
    }
    {
        fs::create_directories(root / "data/sub");
        const auto control = makeObject<CTestControl>();
        control->onErrorAnswer = [] { return 2; };
        std::vector<std::string> seen;
        const vanto::P<IURIEnum> uris = list->createUriEnum(control.get(), nullptr);
        // Answer 2 hands the decision to the caller, so the exception passes through next() and
        // the helper.
        EXPECT_THROW(removeSubWhenListed(*uris, seen), CFilesystemObjectException);
    }
    {
        // With no control to ask, a missing base folder reaches the caller as an exception.
        const auto missing = newList();
        addRule(*missing, "inc", uri("nothing/"), true);
        EXPECT_THROW(missing->createUriEnum(nullptr, nullptr)->next(), CFilesystemObjectException);
    }
}

TEST_F(EnumerationTest, LinksAreDeliveredButNeverEntered) {
    // Three ways back up the tree: to the base folder, to the link's own folder through the
    // relative target ".", and to a folder above the base. Following any of them would repeat
    // parts of the walk.
    fs::create_directory_symlink(root / "data", root / "data/sub/loop");
    fs::create_directory_symlink(".", root / "data/sub/deep/self");
    fs::create_directory_symlink(root, root / "data/up");
    const auto list = newList();
    addRule(*list, "inc", uri("data/"), true);
    // The links appear without an ending slash, so they are delivered as plain entries and not as
    // folders.
    EXPECT_EQ(
        walk(*list->createUriEnum(nullptr, nullptr)),
        (std::vector<std::string>{"data/a.txt", "data/b.log", "data/sub/", "data/tmp/", "data/up",
                                  "data/tmp/t.txt", "data/sub/c.txt", "data/sub/deep/",
                                  "data/sub/loop", "data/sub/deep/d.txt", "data/sub/deep/self"}));
}

TEST_F(EnumerationTest, ExclusionsOfFinalUrisHoldForATreeReachedThroughALink) {
    // The tree is walked through "via", a link to "data"; the exclusions name the real
    // folders. A link inside the tree leads into an excluded folder; "sub2" only shares the
    // beginning of an excluded folder's name; "sub/deep/d.txt" is excluded by its own name.
    fs::create_directory_symlink(root / "data", root / "via");
    fs::create_directories(root / "data/sub2");
    tooltest::writeFile(root / "data/sub2/e.txt", "x");
    // This link lies in a folder that is walked, but its target lies in the excluded data/tmp/.
    // Matched by its final URI it is left out, so it is missing from the first list below.
    fs::create_symlink(root / "data/tmp/t.txt", root / "data/sub/to-tmp");
    const auto list = newList();
    // The base may itself be a link and is entered; links met during the walk are not.
    addRule(*list, "inc", uri("via/"), true);
    // The middle base has no ending slash and so matches an equal text alone, not what lies below
    // it. This is why via/sub/ and via/sub/c.txt remain in the expected list.
    for (const char* excluded : {"data/tmp/", "data/sub", "data/sub/deep/d.txt"}) {
        addRule(*list, excluded, uri(excluded), false)->getFilter()->setMatchFinalUris(true);
    }
    EXPECT_EQ(walk(*list->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"via/a.txt", "via/b.log", "via/sub/", "via/sub2/",
                                        "via/sub2/e.txt", "via/sub/c.txt", "via/sub/deep/"}));
    // Without resolving, the real names match nothing of the walk below "via".
    const auto plain = newList();
    addRule(*plain, "inc", uri("via/sub/"), true);
    addRule(*plain, "exc", uri("data/sub/"), false);
    EXPECT_EQ(walk(*plain->createUriEnum(nullptr, nullptr)),
              (std::vector<std::string>{"via/sub/c.txt", "via/sub/deep/", "via/sub/to-tmp",
                                        "via/sub/deep/d.txt"}));
}

TEST_F(EnumerationTest, AFolderMountedInsideItselfIsEnteredOnce) {
    // A bind mount makes a cycle no link check sees; only the device and inode tell. The
    // mount lives in a private mount namespace of a child process and goes with it.
    fs::create_directories(root / "data/sub/mnt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The mounts are made private before the bind mount; with shared propagation it could
        // otherwise appear outside the child's namespace as well. These calls need privileges, and
        // exit code 77 tells the parent that they were refused.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((root / "data").c_str(), (root / "data/sub/mnt").c_str(), nullptr, MS_BIND,
                    nullptr) != 0) {
            ::_exit(77);
        }
        // A failed expectation in the child would be recorded in the child's copy of the test
        // state, so the result goes back as an exit code. Leaving through _exit skips destructors
        // and exit handlers, and the parent alone removes the temporary folder.
        const auto list = newList();
        addRule(*list, "inc", uri("data/"), true);
        // The nine are the tree's eight usual entries and the mount point. Entered again,
        // data/sub/mnt/ would add the contents of data/ between the last two.
        const std::vector<std::string> seen = walk(*list->createUriEnum(nullptr, nullptr));
        // The mount point is delivered as a folder but not walked again.
        const bool once =
            seen.size() == 9 && seen[7] == "data/sub/mnt/" && seen[8] == "data/sub/deep/d.txt";
        ::_exit(once ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only after a normal exit, so that is tested first; a child ended
    // by a signal fails the last check.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no private mount namespace for a bind mount";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(EnumerationTest, ArraysJoinEnumerationsInOrder) {
    const auto first = newList();
    addRule(*first, "a", uri("data/tmp/"), true);
    // Its enumeration has nothing to deliver and sits in the middle, so the array must step over
    // an empty element instead of ending there.
    const auto empty = newList();
    const auto second = newList();
    addRule(*second, "b", uri("data/sub/deep/"), true);
    const auto array = makeObject<CArrayURIEnum>(std::vector<vanto::P<IURIEnum>>{
        first->createUriEnum(nullptr, nullptr), empty->createUriEnum(nullptr, nullptr),
        second->createUriEnum(nullptr, nullptr)});
    const std::vector<std::string> expected = {"data/tmp/t.txt", "data/sub/deep/d.txt"};
    // Walking the clone first shows that it has its own positions: the original still delivers
    // everything afterwards.
    EXPECT_EQ(walk(*array->clone()), expected);
    EXPECT_EQ(walk(*array), expected);
    EXPECT_FALSE(array->next());
    array->reset();
    // The elements are not reset: they stay at their ends.
    EXPECT_TRUE(walk(*array).empty());
}

TEST(RuleList, ClonesShareRulesAndKeepSettings) {
    const auto list = newList();
    list->setId("list");
    list->setDirectionalEvaluation(false);
    const auto rule = addRule(*list, "r", "file:///x/", true);
    addRule(*list, "e", "file:///x/y/", false);
    EXPECT_TRUE(list->hasIncludingRule());
    const vanto::P<IGenerator> copy = list->clone();
    const auto* copied = dynamic_cast<IIncExcListGenerator*>(copy.get());
    // Stops the test here, because the following lines use the pointer.
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getId(), "list");
    EXPECT_FALSE(copied->getDirectionalEvaluation());
    // The clone holds the same rule objects in a list of its own. Changing a rule therefore shows
    // in both, while removing one from the original leaves the clone's count at two.
    EXPECT_EQ(copied->getRule(0).get(), rule.get());
    list->removeRule(0);
    EXPECT_FALSE(list->hasIncludingRule());
    EXPECT_EQ(copied->getRuleCount(), 2);
    list->clearRules();
    EXPECT_EQ(list->getRuleCount(), 0);
    EXPECT_EQ(createGenerator(0)->getType(), kIncExcListGenerator);
    // An unknown type gives null and raises nothing, so callers have to check the result.
    EXPECT_EQ(createGenerator(7).get(), nullptr);
}

}  // namespace
}  // namespace bckprj
