// The backup roads as a user travels them, from the start page's "Backup Files": a folder
// ticked and a subfolder unticked by their state icons, "*.tmp" excluded through the exclusion
// rules dialog, and what the run wrote read back with the archive format's harness and diff.
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/backup/BackupItemStateProvider.h"
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/backup/pages/tests/BackupRoadSupport.h"
#include "kelvad/datadisc/tests/DataDiscSpanningRoadSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"

namespace {

using namespace backuproad;

// The patterns of the extension-list rules of the manager's list.
std::vector<std::string> extensionPatterns(CBackupManager& manager) {
    std::vector<std::string> patterns;
    const vanto::P<bckprj::IIncExcListGenerator> rules = manager.GetRuleList();
    for (std::int32_t index = 0; index < rules->getRuleCount(); ++index) {
        const vanto::P<bckprj::IIncExcListRule> rule = rules->getRule(index);
        if (rule->getId() != "tarnwellsuite.finalexc.extensionlist") {
            continue;
        }
        const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule->getFilter();
        for (std::int32_t i = 0; i < filter->getPatternCount(); ++i) {
            patterns.push_back(filter->getPatternExpression(i));
        }
    }
    return patterns;
}

// The project page's part of every road: Records ticked in the tree, its Cache unticked in the
// list, "*.tmp" refused as typed (the star is no extension character) and "tmp" taken.
void selectRecords(CBackupRoadFlow& flow, CBackupProjectPage& page) {
    wxTreeCtrl& tree = CBackupRoadFlow::tree(page);
    const wxTreeItemId documents =
        CBackupRoadFlow::childNamed(tree, tree.GetRootItem(), "Documents");
    const wxTreeItemId records = CBackupRoadFlow::childNamed(tree, documents, "Records");
    ASSERT_TRUE(records.IsOk());
    EXPECT_EQ(CBackupRoadFlow::treeState(page, records), kItemStateExcluded);
    CBackupRoadFlow::clickTreeState(tree, records);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, records), kItemStateSimpleIncluded);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, documents), kItemStateContainsSimpleIncluded);

    tree.SelectItem(records);
    yieldToEvents();
    wxListCtrl& list = CBackupRoadFlow::list(page);
    ASSERT_TRUE(flow.waitUpTo(3000, [&] { return list.GetItemCount() > 0; }));
    const long cache = CBackupRoadFlow::rowOf(list, "Cache");
    ASSERT_GE(cache, 0);
    EXPECT_EQ(CBackupRoadFlow::listState(page, cache), kItemStateSimpleIncluded);
    CBackupRoadFlow::clickListState(list, cache);
    EXPECT_EQ(CBackupRoadFlow::listState(page, CBackupRoadFlow::rowOf(list, "Cache")),
              kItemStateExcluded);
    EXPECT_EQ(CBackupRoadFlow::listState(page, CBackupRoadFlow::rowOf(list, "letters")),
              kItemStateSimpleIncluded);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, records), kItemStateContainsSimpleExcluded);
    EXPECT_EQ(CBackupRoadFlow::treeState(page, CBackupRoadFlow::childNamed(tree, records, "Cache")),
              kItemStateExcluded);
    flow.shoot("backup-road-project");

    const std::size_t before = flow.app->shown.size();
    const std::vector<std::string> rows = flow.addExclusions(page, {"*.tmp", "tmp"});
    ASSERT_GT(flow.app->shown.size(), before) << "the star was not refused";
    EXPECT_NE(flow.app->shown[before].find("Extension '*.tmp' contains a '*'."), std::string::npos)
        << flow.app->shown[before];
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Exclude files with the extension(s): .tmp."),
              rows.end())
        << ::testing::PrintToString(rows);
    CBackupManager* const manager = flow.manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(extensionPatterns(*manager), std::vector<std::string>{"*.tmp"});
    EXPECT_TRUE(page.CanGoNext());
}

// A folder the user ticks below the folder for temporary files, in the main window under the
// task's title bar: the built-in exclusion of temporary files yields to the tick, which the tree
// and the list show.
TEST(BackupRoad, AFolderTickedBelowTheTemporaryFolderShowsItsTick) {
    CBackupRoadFlow flow;
    // The home's folder holds the temporary files of this run when the task starts.
    const shellviews::testing::CScopedVariable temporary("TMPDIR",
                                                         flow.home.home.parent_path().string());
    CBackupProjectPage* const page = flow.startBackup();
    ASSERT_NE(page, nullptr) << flow.allMessages();
    const auto rules = flow.manager()->GetRuleList();
    const std::string source = flow.home.source().string() + "/";
    int coveringRules = 0;
    for (std::int32_t i = 0; i < rules->getRuleCount(); ++i) {
        const vanto::P<bckprj::IIncExcListRule> rule = rules->getRule(i);
        coveringRules += CBackupRules::GetRuleKind(*rule) == kTemporaryFilesRuleKind &&
                                 rule->getBaseUri() &&
                                 source.starts_with(bckprj::pathFromUri(*rule->getBaseUri()))
                             ? 1
                             : 0;
    }
    EXPECT_EQ(coveringRules, 1) << "the temporary folder's exclusion covers the source";

    wxTreeCtrl& tree = CBackupRoadFlow::tree(*page);
    const wxTreeItemId documents =
        CBackupRoadFlow::childNamed(tree, tree.GetRootItem(), "Documents");
    const wxTreeItemId records = CBackupRoadFlow::childNamed(tree, documents, "Records");
    ASSERT_TRUE(records.IsOk());
    CBackupRoadFlow::clickTreeState(tree, records);
    EXPECT_EQ(CBackupRoadFlow::treeState(*page, records), kItemStateSimpleIncluded);
    EXPECT_EQ(
        CBackupRoadFlow::treeState(*page, CBackupRoadFlow::childNamed(tree, records, "Cache")),
        kItemStateSimpleIncluded);
    tree.SelectItem(records);
    yieldToEvents();
    wxListCtrl& list = CBackupRoadFlow::list(*page);
    ASSERT_TRUE(flow.waitUpTo(3000, [&] { return list.GetItemCount() > 0; }));
    EXPECT_EQ(CBackupRoadFlow::listState(*page, CBackupRoadFlow::rowOf(list, "notes.txt")),
              kItemStateSimpleIncluded);
    EXPECT_TRUE(page->CanGoNext());
    flow.shoot("backup-tree-temporary-source");
}

// The hidden temporary names of part files being written, and what else is not a part.
std::vector<std::string> notParts(const std::vector<std::string>& names, const std::string& base) {
    std::vector<std::string> others;
    for (const std::string& name : names) {
        if (name.rfind(base + ".", 0) != 0 || name.size() < 7 ||
            name.compare(name.size() - 7, 7, ".zubbak") != 0) {
            others.push_back(name);
        }
    }
    return others;
}

TEST(BackupRoad, FromTheStartPageToPasswordProtectedPartFilesInAFolder) {
    CBackupRoadFlow flow;
    CBackupProjectPage* const project = flow.startBackup();
    ASSERT_NE(project, nullptr) << flow.allMessages();
    selectRecords(flow, *project);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }

    // Options: part files in a folder of the test's own, with a password, split "Automatic".
    CBackupOptionsPage* const options = flow.toOptions();
    ASSERT_NE(options, nullptr) << flow.allMessages();
    const stdfs::path out = flow.folder / "out";
    flow.chooseFolderTarget(*options, out / "Daily.zubbak", true);
    flow.shoot("backup-road-options");

    // The password twice: four characters are refused, the dialog stays; then the marker.
    const std::size_t before = flow.app->shown.size();
    EXPECT_EQ(flow.nextWithPasswords({"abcd", kMarkerPassword}), 2);
    ASSERT_GT(flow.app->shown.size(), before) << "four characters were not refused";
    EXPECT_NE(flow.app->shown[before].find("The password that you entered is too short."),
              std::string::npos)
        << flow.app->shown[before];

    // The run: three numbered parts of 5 MiB at most, nothing left under other names.
    ASSERT_NE(flow.waitForPage<CWriteStatusDlg>(5000), nullptr) << flow.allMessages();
    ASSERT_EQ(flow.waitForEnd(), kBackupSucceeded) << flow.allMessages();
    flow.shoot("backup-road-done");
    CBackupManager& manager = *flow.manager();
    EXPECT_EQ(manager.GetResult(), BackupResult::kSucceeded);
    const std::vector<std::string> written = namesIn(out);
    EXPECT_EQ(written, (std::vector<std::string>{"Daily.001.zubbak", "Daily.002.zubbak",
                                                 "Daily.003.zubbak"}));
    EXPECT_TRUE(notParts(written, "Daily").empty()) << ::testing::PrintToString(written);
    for (const std::string& name : written) {
        EXPECT_LE(stdfs::file_size(out / name), 5u * 1024 * 1024 + 9) << name;
        EXPECT_EQ(readBytes(out / name).substr(0, 9), "ZUBBACKUP") << name;
    }

    // The harness restores the source less the unticked folder and the *.tmp files, with the
    // password; without it, or with another, it restores nothing.
    const stdfs::path expected =
        expectedTree(flow.home.source(), flow.home.unticked(), flow.scratch / "expected");
    EXPECT_TRUE(extractsEqual(out / "Daily", flow.scratch / "restored", flow.home.source(),
                              expected, kMarkerPassword));
    EXPECT_FALSE(extractsEqual(out / "Daily", flow.scratch / "wrong", flow.home.source(), expected,
                               "Mq7rk-Zpw-4470"));

    // The password stands nowhere the program wrote: its folders (settings, data, state,
    // cache, the part files), the temporary folder with the engine's spool, the session
    // report, the settings store.
    std::vector<stdfs::path> folders = {flow.folder};
    const stdfs::path temporary = flow.app->GetTempFolder().toStdString();
    if (!temporary.empty() && stdfs::exists(temporary)) {
        folders.push_back(temporary);
    }
    EXPECT_EQ(placesHolding(kMarkerPassword, folders), std::vector<std::string>{});
    const std::string report = flow.app->GetSessionReport().ToString();
    EXPECT_NE(report.find("write-data"), std::string::npos) << "no run in the session report";
    EXPECT_EQ(report.find(kMarkerPassword), std::string::npos) << report;
}

// The folder road without pictures or checks on the way: start page, Records with its
// exclusions, the folder target, Next (an earlier backup of the name is replaced, as the
// flow's application answers Yes); the status page it leads to, or null.
CWriteStatusDlg* startFolderRun(CBackupRoadFlow& flow, const stdfs::path& target,
                                const std::string& password = {}) {
    flow.pictures = false;
    CBackupProjectPage* const project = flow.startBackup();
    if (!project) {
        ADD_FAILURE() << "no project page: " << flow.allMessages();
        return nullptr;
    }
    selectRecords(flow, *project);
    CBackupOptionsPage* const options = flow.toOptions();
    if (!options) {
        ADD_FAILURE() << "no options page: " << flow.allMessages();
        return nullptr;
    }
    flow.chooseFolderTarget(*options, target, !password.empty());
    if (password.empty()) {
        EXPECT_TRUE(flow.next());
    } else {
        EXPECT_EQ(flow.nextWithPasswords({password}), 1);
    }
    return flow.waitForPage<CWriteStatusDlg>(5000);
}

// Answers every error dialog of the run with the button, noting what each showed.
struct SErrorAnswer {
    explicit SErrorAnswer(int button, std::string shot = {})
        : answer([this, button, shot](CBackupErrorDlg& dialog) {
              files.push_back(dialog.GetFileNameText()->GetLabel().utf8_string());
              messages.push_back(dialog.GetMessageText()->GetLabel().utf8_string());
              ignoreShown.push_back(dialog.GetButton(CBackupErrorDlg::kIgnoreId) &&
                                    dialog.GetButton(CBackupErrorDlg::kIgnoreId)->IsShown());
              if (!shot.empty() && files.size() == 1) {
                  dialog.Raise();
                  yieldToEvents();
                  vanto::gui::win32::testing::saveScreenshot(
                      vanto::gui::win32::testing::captureWindow(dialog), shot);
              }
              dialog.EndModal(button == CBackupErrorDlg::kAbortId ? CBackupErrorDlg::kResultAbort
                              : button == CBackupErrorDlg::kIgnoreId
                                  ? CBackupErrorDlg::kResultIgnore
                                  : CBackupErrorDlg::kResultRetry);
          }) {}

    std::vector<std::string> files;
    std::vector<std::string> messages;
    std::vector<bool> ignoreShown;
    pagetest::CDialogAnswer<CBackupErrorDlg> answer;
};

// An earlier backup in the folder: its files with their bytes, and a check that they are
// still there unchanged, alone, and extract equal to the source.
struct SEarlierBackup {
    stdfs::path folder;
    std::map<std::string, std::string> files;

    ::testing::AssertionResult intact(CBackupRoadFlow& flow) const {
        const std::map<std::string, std::string> now = contentsOf(folder);
        if (now != files) {
            std::string listed;
            for (const auto& [name, bytes] : now) {
                listed += " " + name + (files.count(name) && files.at(name) == bytes ? "" : "*");
            }
            return ::testing::AssertionFailure() << "the folder holds" << listed;
        }
        return extractsEqual(
            folder / "Daily", flow.scratch / "earlier", flow.home.source(),
            expectedTree(flow.home.source(), flow.home.unticked(), flow.scratch / "expected"));
    }
};

SEarlierBackup makeEarlierBackup(CBackupRoadFlow& flow, const stdfs::path& folder) {
    SEarlierBackup earlier{folder, {}};
    CWriteStatusDlg* const status = startFolderRun(flow, folder / "Daily.zubbak");
    EXPECT_NE(status, nullptr);
    EXPECT_EQ(flow.waitForEnd(), kBackupSucceeded) << flow.allMessages();
    earlier.files = contentsOf(folder);
    EXPECT_EQ(earlier.files.size(), 3u);
    return earlier;
}

// The names in the folder that a run left behind: hidden temporary parts.
std::vector<std::string> leftovers(const stdfs::path& folder) {
    std::vector<std::string> found;
    for (const std::string& name : namesIn(folder)) {
        if (name.front() == '.') {
            found.push_back(name);
        }
    }
    return found;
}

// The child of the killed run: the folder road to the target its parent names, waiting for
// an end that never comes. Run only by the road below.
TEST(BackupRoadChild, DISABLED_RunsTheFolderRoadUntilKilled) {
    const char* const target = std::getenv("TW_BACKUP_ROAD_TARGET");
    if (target == nullptr) {
        GTEST_SKIP()
            << "run by BackupRoad.AKilledRunLeavesTheEarlierBackupAndTheNextRunItsLeftovers";
    }
    CBackupRoadFlow flow;
    ASSERT_NE(startFolderRun(flow, target), nullptr);
    flow.waitForEnd();
}

TEST(BackupRoad, AKilledRunLeavesTheEarlierBackupAndTheNextRunItsLeftovers) {
    CBackupRoadFlow flow;
    const stdfs::path out = flow.folder / "out";
    const SEarlierBackup earlier = makeEarlierBackup(flow, out);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // A program of its own runs the same road over the earlier backup and is killed while
    // it writes its first part.
    // Everything the child needs is made before the fork: it only calls execve.
    const std::string program = stdfs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> arguments = {
        program, "--gtest_filter=BackupRoadChild.DISABLED_RunsTheFolderRoadUntilKilled",
        "--gtest_also_run_disabled_tests"};
    std::vector<std::string> environment = {"TW_BACKUP_ROAD_TARGET=" +
                                            (out / "Daily.zubbak").string()};
    // The child starts as a program does, in the user's own home: the flow's home and
    // folders of this process are no part of it.
    environment.push_back(std::string("HOME=") + ::getpwuid(::getuid())->pw_dir);
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        if (!text.starts_with("HOME=") && !text.starts_with("XDG_")) {
            environment.emplace_back(text);
        }
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    bool writing = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < until) {
        for (const std::string& name : leftovers(out)) {
            std::error_code error;
            writing = writing || stdfs::file_size(out / name, error) > 0;
        }
        if (!writing) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(writing) << "the child never wrote a part";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The earlier parts are as they were and extract equal; the killed run's part is hidden.
    ASSERT_FALSE(leftovers(out).empty());
    SEarlierBackup withLeftover = earlier;
    for (const std::string& name : leftovers(out)) {
        withLeftover.files[name] = readBytes(out / name);
    }
    EXPECT_TRUE(withLeftover.intact(flow));

    // The next run replaces the set and removes what the killed run left.
    ASSERT_NE(startFolderRun(flow, out / "Daily.zubbak"), nullptr);
    ASSERT_EQ(flow.waitForEnd(), kBackupSucceeded) << flow.allMessages();
    EXPECT_EQ(leftovers(out), std::vector<std::string>{});
    const std::map<std::string, std::string> next = contentsOf(out);
    EXPECT_EQ(next.size(), 3u);
    EXPECT_NE(next, earlier.files);
    EXPECT_TRUE(extractsEqual(
        out / "Daily", flow.scratch / "next", flow.home.source(),
        expectedTree(flow.home.source(), flow.home.unticked(), flow.scratch / "expected")));
}

// While it lives, files of this process grow to the size at most (a full disk, as ulimit -f
// makes it): a write beyond fails with EFBIG instead of the signal.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        ::signal(SIGXFSZ, m_signal);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool set = false;

private:
    rlimit m_before{};
    sighandler_t m_signal = SIG_DFL;
};

// While it lives, the folder is mounted read-only over itself: nobody, root neither, can
// write into it.
class CReadOnlyFolder {
public:
    explicit CReadOnlyFolder(const stdfs::path& folder) : m_folder(folder) {
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return;
        }
        m_bound = true;
        mounted = ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                          nullptr) == 0;
    }
    ~CReadOnlyFolder() {
        if (m_bound) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    CReadOnlyFolder(const CReadOnlyFolder&) = delete;
    CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;

    bool mounted = false;

private:
    stdfs::path m_folder;
    bool m_bound = false;
};

TEST(BackupRoad, AFullDiskIsAskedAboutAndAbortingKeepsTheEarlierBackup) {
    CBackupRoadFlow flow;
    const stdfs::path out = flow.folder / "out";
    const SEarlierBackup earlier = makeEarlierBackup(flow, out);
    ASSERT_FALSE(::testing::Test::HasFailure());

    SErrorAnswer errors(CBackupErrorDlg::kAbortId, "backup-road-disk-full");
    {
        const CFileSizeLimit limit(3 * 1024 * 1024);
        ASSERT_TRUE(limit.set);
        ASSERT_NE(startFolderRun(flow, out / "Daily.zubbak"), nullptr);
        EXPECT_EQ(flow.waitForEnd(), kBackupFailed) << flow.allMessages();
    }
    ASSERT_EQ(errors.files.size(), 1u) << flow.allMessages();
    // The part as the backup names it, not the temporary file it is written to.
    EXPECT_EQ(errors.files[0], (out / "Daily.zubbak").string());
    EXPECT_NE(errors.messages[0].find("File too large"), std::string::npos) << errors.messages[0];
    // A part that cannot be written is asked Retry or Abort only.
    EXPECT_FALSE(errors.ignoreShown[0]);
    EXPECT_EQ(flow.manager()->GetResult(), BackupResult::kAborted);
    flow.shoot("backup-road-disk-full-end");
    EXPECT_EQ(leftovers(out), std::vector<std::string>{});
    EXPECT_TRUE(earlier.intact(flow));
}

TEST(BackupRoad, AnUnwritableTargetIsAskedAboutAndAbortingKeepsTheEarlierBackup) {
    CBackupRoadFlow flow;
    const stdfs::path out = flow.folder / "out";
    const SEarlierBackup earlier = makeEarlierBackup(flow, out);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const CReadOnlyFolder readOnly(out);
    if (!readOnly.mounted) {
        GTEST_SKIP() << "this machine cannot mount a folder read-only over itself";
    }

    SErrorAnswer errors(CBackupErrorDlg::kAbortId);
    ASSERT_NE(startFolderRun(flow, out / "Daily.zubbak"), nullptr);
    EXPECT_EQ(flow.waitForEnd(), kBackupFailed) << flow.allMessages();
    ASSERT_EQ(errors.files.size(), 1u) << flow.allMessages();
    // The part as the backup names it, not the temporary file it is written to.
    EXPECT_EQ(errors.files[0], (out / "Daily.zubbak").string());
    EXPECT_NE(errors.messages[0].find("Read-only file system"), std::string::npos)
        << errors.messages[0];
    EXPECT_FALSE(errors.ignoreShown[0]);
    EXPECT_TRUE(earlier.intact(flow));
}

TEST(BackupRoad, AnUnreadableFileIsAskedAboutAndEitherKeepsTheEarlierBackupOrIsLeftOut) {
    CBackupRoadFlow flow;
    const stdfs::path out = flow.folder / "out";
    const SEarlierBackup earlier = makeEarlierBackup(flow, out);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // A named pipe: root can read any file, but a pipe has no bytes to back up.
    const stdfs::path pipe = flow.home.source() / "letters" / "inbox";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    {
        SErrorAnswer errors(CBackupErrorDlg::kAbortId, "backup-road-unreadable");
        ASSERT_NE(startFolderRun(flow, out / "Daily.zubbak"), nullptr);
        EXPECT_EQ(flow.waitForEnd(), kBackupFailed) << flow.allMessages();
        ASSERT_EQ(errors.files.size(), 1u) << flow.allMessages();
        EXPECT_EQ(errors.files[0], pipe.string());
        EXPECT_EQ(errors.messages[0], "The file could not be opened.");
        EXPECT_TRUE(errors.ignoreShown[0]);
        EXPECT_EQ(flow.manager()->GetResult(), BackupResult::kAborted);
        EXPECT_EQ(leftovers(out), std::vector<std::string>{});
        EXPECT_TRUE(earlier.intact(flow));
    }

    // Ignored, the pipe is left out and the run ends with errors that name it.
    SErrorAnswer errors(CBackupErrorDlg::kIgnoreId);
    ASSERT_NE(startFolderRun(flow, out / "Daily.zubbak"), nullptr);
    EXPECT_EQ(flow.waitForEnd(), kBackupSucceeded) << flow.allMessages();
    EXPECT_EQ(errors.files.size(), 1u);
    CBackupManager& manager = *flow.manager();
    EXPECT_EQ(manager.GetResult(), BackupResult::kWithErrors);
    const std::vector<std::string> skipped = manager.GetSkippedItems();
    ASSERT_EQ(skipped.size(), 1u) << ::testing::PrintToString(skipped);
    EXPECT_NE(skipped[0].find("letters/inbox"), std::string::npos) << skipped[0];
    flow.shoot("backup-road-with-errors");
    stdfs::remove(pipe);
    EXPECT_TRUE(extractsEqual(
        out / "Daily", flow.scratch / "with-errors", flow.home.source(),
        expectedTree(flow.home.source(), flow.home.unticked(), flow.scratch / "expected")));
}

// The disc road up to the write: start page, Records with its exclusions, the disc target
// with the password, the insert-and-options page with the blank in the drive of the slot,
// Next; the status page, or null.
CWriteStatusDlg* startDiscRun(CBackupRoadFlow& flow, pelk2::testsupport::FakeSlot slot) {
    flow.pictures = false;
    CBackupProjectPage* const project = flow.startBackup();
    if (!project) {
        return nullptr;
    }
    selectRecords(flow, *project);
    CBackupOptionsPage* const options = flow.toOptions();
    if (!options) {
        return nullptr;
    }
    CBackupRoadFlow::choose(options->GetDiscOption());
    flow.check(options->GetPasswordBox(), true);
    EXPECT_EQ(flow.nextWithPasswords({kMarkerPassword}), 1);
    auto* const insert = flow.waitForPage<CInsertAndOptionsPage>(5000);
    if (!insert) {
        ADD_FAILURE() << "no insert page: " << flow.allMessages();
        return nullptr;
    }
    EXPECT_EQ(flow.chooseDrive(slot), kStateAccepted) << flow.allMessages();
    flow.shoot("backup-disc-insert");
    if (!flow.next()) {
        ADD_FAILURE() << "Next cannot be clicked on the insert page";
        return nullptr;
    }
    return flow.waitForPage<CWriteStatusDlg>(5000);
}

// The part files of the discs' images, copied out of each by osirrox into one folder; the
// names each disc lists (xorriso -find), per disc.
std::vector<std::set<std::string>> partsOfDiscs(const std::vector<stdfs::path>& images,
                                                const stdfs::path& parts,
                                                const stdfs::path& scratch) {
    std::vector<std::set<std::string>> listed;
    stdfs::create_directories(parts);
    for (std::size_t disc = 0; disc < images.size(); ++disc) {
        listed.push_back(xorrisoFind(images[disc]));
        const stdfs::path into = scratch / ("disc-" + std::to_string(disc + 1));
        EXPECT_TRUE(osirroxExtract(images[disc], into));
        for (const std::string& name : namesIn(into)) {
            if (stdfs::is_regular_file(into / name)) {
                stdfs::copy_file(into / name, parts / name,
                                 stdfs::copy_options::overwrite_existing);
            }
        }
    }
    return listed;
}

// The prefix of a backup's parts in the folder: the name of its single or first part without
// ".zubbak" (and without ".001").
stdfs::path prefixOf(const stdfs::path& folder) {
    for (const std::string& name : namesIn(folder)) {
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".zubbak") == 0) {
            std::string base = name.substr(0, name.size() - 7);
            if (base.size() > 4 && base.compare(base.size() - 4, 4, ".001") == 0) {
                base.resize(base.size() - 4);
            }
            return folder / base;
        }
    }
    return folder / "none";
}

TEST(BackupRoad, ToAFakeDvdPlusRWithAPassword) {
    if (!spanroad::discToolsPresent()) {
        GTEST_SKIP() << "xorriso is needed to read the disc";
    }
    CBackupRoadFlow flow;
    flow.drives.drive(pelk2::testsupport::kEmptyDrive)
        .insertDisc(statusflowtest::FakeDisc::blank(statusflowtest::Profile::dvdPlusR));
    const statusflowtest::CReinsertDialogWatch noOtherDisc;
    ASSERT_NE(startDiscRun(flow, pelk2::testsupport::kEmptyDrive), nullptr) << flow.allMessages();
    ASSERT_EQ(flow.waitForEnd(120000), kBackupSucceeded) << flow.allMessages();
    flow.shoot("backup-road-disc-done");
    EXPECT_EQ(noOtherDisc.seen, std::vector<std::string>{});

    const stdfs::path image = flow.scratch / "dvd.img";
    ASSERT_TRUE(flow.drives.saveMedium(pelk2::testsupport::kEmptyDrive, image));
    const std::vector<std::set<std::string>> listed =
        partsOfDiscs({image}, flow.scratch / "parts", flow.scratch);
    ASSERT_EQ(listed.size(), 1u);
    // The road's 5 MiB parts, all three on the one disc.
    ASSERT_EQ(listed[0].size(), 3u) << ::testing::PrintToString(listed[0]);
    int number = 0;
    for (const std::string& name : listed[0]) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%03d.zubbak", ++number);
        EXPECT_NE(name.find(suffix), std::string::npos) << name;
    }
    EXPECT_TRUE(extractsEqual(
        prefixOf(flow.scratch / "parts"), flow.scratch / "restored", flow.home.source(),
        expectedTree(flow.home.source(), flow.home.unticked(), flow.scratch / "expected"),
        kMarkerPassword));
    EXPECT_EQ(placesHolding(kMarkerPassword, {flow.folder}), std::vector<std::string>{});
}

TEST(BackupRoad, OverThreeFakeCdRsByReinsertRequests) {
    if (!spanroad::discToolsPresent()) {
        GTEST_SKIP() << "xorriso is needed to read the discs";
    }
    CBackupRoadFlow flow;
    // About 5.9 MiB on each disc: the 12 MiB of the tree take three.
    flow.app->WriteProfileInt(vanto::String(u"Debug"), vanto::String(u"MaxSizeOnDisc"), 6000);
    flow.drives.drive(pelk2::testsupport::kBlankCdR)
        .insertDisc(spanroad::shrunkBlank(statusflowtest::Profile::cdR));
    spanroad::CNextDiscAnswer nextDisc(flow.drives, pelk2::testsupport::kBlankCdR,
                                       statusflowtest::Profile::cdR, flow.scratch / "discs");
    ASSERT_NE(startDiscRun(flow, pelk2::testsupport::kBlankCdR), nullptr) << flow.allMessages();
    ASSERT_EQ(flow.waitForEnd(180000), kBackupSucceeded) << flow.allMessages();
    nextDisc.Stop();
    ASSERT_TRUE(nextDisc.keepWritten());
    EXPECT_EQ(nextDisc.requests.size(), 2u) << ::testing::PrintToString(nextDisc.requests);
    ASSERT_EQ(nextDisc.images.size(), 3u);

    // Each disc lists its own part; together they extract equal.
    const std::vector<std::set<std::string>> listed =
        partsOfDiscs(nextDisc.images, flow.scratch / "parts", flow.scratch);
    std::set<std::string> all;
    for (std::size_t disc = 0; disc < listed.size(); ++disc) {
        ASSERT_EQ(listed[disc].size(), 1u)
            << "disc " << disc + 1 << ": " << ::testing::PrintToString(listed[disc]);
        const std::string& name = *listed[disc].begin();
        char number[16];
        std::snprintf(number, sizeof number, ".%03zu.zubbak", disc + 1);
        EXPECT_NE(name.find(number), std::string::npos) << name;
        all.insert(name);
    }
    EXPECT_EQ(all.size(), 3u);
    EXPECT_TRUE(extractsEqual(
        prefixOf(flow.scratch / "parts"), flow.scratch / "restored", flow.home.source(),
        expectedTree(flow.home.source(), flow.home.unticked(), flow.scratch / "expected"),
        kMarkerPassword));
}

}  // namespace
