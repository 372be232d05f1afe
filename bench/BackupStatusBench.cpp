// A folder backup of the backup benchmarks' tree (20,000 files in 1,000 folders, 207 MB) with a
// password and 16 MiB parts through the backup status page in the program's main window and the
// application's backup manager (the page's worker writes the part files), beside the archive
// test tool's `create` on the same tree with the same password, part size and key derivation
// rounds, both writing their part files into folders side by side on one file system, in one
// process: a warm-up run each, then kRuns runs turn about; the best time of each side and
// their ratio. The manager's project holds the built-in exclusions as a new project does.
// The size estimate begins when the options page is entered and the status page waits for it
// before it writes: the page's run is timed from the status page's start after the user stayed
// on the options page until the estimate was done (as while typing the password twice), and
// from the options page's start with no time on it. More sides show where the time goes: the
// page over a project whose include rule is its only rule, the manager driven by a worker of
// the benchmark's own (with the time until its wait for the size estimate ended), and the walk
// of the rules alone. While the page or the manager writes, a probe thread posts an event to
// the GUI thread every 10 ms: the longest wait between posting and handling is the GUI
// thread's longest stall. The manager's size estimate is shown beside `du -sb` of the tree and
// the sum of its file sizes. The outputs of the tool and the page are extracted by the test
// tool and compared with the tree and with each other (`diff -r`).
#include <gtest/gtest.h>

#include <wx/app.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bckprj/Paths.h"
#include "bckprj/URI.h"
#include "bench/BackupBenchTree.h"
#include "bench/GuiStallProbe.h"
#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/pages/BackupPages.h"
#include "kelvad/backup/pages/BackupStatusPage.h"
#include "kelvad/backup/pages/tests/PlainBackupPages.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/HangWatchdog.h"

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr std::int64_t kPartSize = 16 * CBackupManager::kMiB;
// The manager's key derivation rounds, given to the test tool as well.
constexpr int kIterations = 2048;
constexpr char kPassword[] = "benchmark password";
constexpr char kBackupName[] = "Bench";
// The longest one backup may take before the benchmark gives up on it.
constexpr int kRunLimitMs = 10 * 60 * 1000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

int shell(const std::string& command) {
    return std::system(command.c_str());
}

// The part files of a folder: their count and their bytes.
struct SParts {
    int count = 0;
    std::uint64_t bytes = 0;
};

SParts partsIn(const stdfs::path& folder) {
    SParts parts;
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".zubbak") {
            ++parts.count;
            parts.bytes += entry.file_size();
        }
    }
    return parts;
}

// The status page's part of a run, as far as the manager asks it: every item goes in, an
// unreadable item is skipped, a part file that cannot be written stops the run; the questions
// are counted so that the report can name them.
class CRunCallback final : public IBackupCallback {
public:
    bool AcceptItem(const std::u16string&) override { return true; }
    int OnItemError(const std::u16string&) override {
        ++itemErrors;
        return kItemSkip;
    }
    int OnFatalError(const std::u16string&) override {
        ++fatalErrors;
        return 0;
    }
    bool IsAborted() override { return false; }
    void OnProgress(int, double, double, double) override { ++progressCalls; }
    void OnIdle() override {}

    std::atomic<int> itemErrors{0};
    std::atomic<int> fatalErrors{0};
    std::atomic<int> progressCalls{0};
};

// One side's runs: the best and every wall time, whether every run succeeded, and (for the
// manager) the GUI thread's longest stall over all runs.
struct SSide {
    std::vector<double> seconds;
    // The manager's runs: the time until its wait for the size estimate had ended.
    std::vector<double> prepareSeconds;
    bool ok = true;
    double worstStallMs = 0;
    double Best() const {
        return seconds.empty() ? 0.0 : *std::min_element(seconds.begin(), seconds.end());
    }
};

class BackupStatusBench : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    BackupStatusBench() {
        InstallPageCallbacks(app->GetPageFactories());
        InstallTaskPages(*app);
        InstallTaskManagers(*app);
        InstallStatusPages(*app);
        InstallBackupPages(*app);
        backupstatustest::standInForProjectAndOptionsPages(*app);
        m_started = app->StartProject(CBackupManager::kProjectType, 1, {}, 0, STaskRequest{});
        // The work folder lies in the build tree: the temporary folders are among the
        // backup's built-in exclusions.
        m_work = TW_BACKUP_BENCH_FOLDER;
        MakeEmptyFolder(m_work);
        std::ofstream(m_work / "password") << kPassword << "\n";
        // The program's start ends in a message that shows the start page: it is handled here,
        // before the first run.
        vanto::gui::win32::testing::yieldToEvents();
    }
    ~BackupStatusBench() override {
        std::error_code ignored;
        stdfs::remove_all(m_work, ignored);
    }

    stdfs::path Tree() const { return m_work / "tree"; }
    stdfs::path ToolFolder() const { return m_work / "tool"; }
    stdfs::path ManagerFolder() const { return m_work / "manager"; }
    stdfs::path PageFolder() const { return m_work / "page"; }

    static void MakeEmptyFolder(const stdfs::path& folder) {
        std::error_code ignored;
        stdfs::remove_all(folder, ignored);
        stdfs::create_directories(folder);
    }

    // The archive test tool's create: one child process.
    bool RunTool(double& seconds) {
        MakeEmptyFolder(ToolFolder());
        const backupbench::Measure measure = backupbench::runShell(
            std::string(ZUBARC_HARNESS) + " create --src '" + Tree().string() + "' --out '" +
            (ToolFolder() / kBackupName).string() + "' --max-part " + std::to_string(kPartSize) +
            " --iterations " + std::to_string(kIterations) + " --password-file '" +
            (m_work / "password").string() + "' > /dev/null");
        seconds = measure.seconds;
        return measure.status == 0;
    }

    // The manager as the project and options pages leave it: the tree included whole,
    // nothing else of the user's; compression, the password, the split size and the part
    // files in the folder.
    // With builtIns the project holds the built-in exclusions as a new project does;
    // without, the include rule is its only rule.
    CBackupManager& PrepareManager(const stdfs::path& folder, bool builtIns = true) {
        MakeEmptyFolder(folder);
        CBackupManager* const manager = backupManagerOf(*app);
        EXPECT_NE(manager, nullptr);
        if (builtIns) {
            manager->NewProject();
        } else {
            manager->ResetProject();
        }
        const auto list = manager->GetRuleList();
        const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
        rule->setIncludeRecursive(true);
        rule->getFilter()->setBaseUri(
            bckprj::createUri(bckprj::uriFromPath(Tree().string())->toString() + "/").get());
        rule->getFilter()->setIncluding(true);
        list->insertRule(*rule, manager->GetUserRuleInsertIndex());
        manager->SetWriteToDisc(false);
        manager->SetCompression(true);
        manager->SetPassword(utf16(kPassword));
        manager->SetSplitSize(kPartSize);
        manager->SetTargetPath(utf16((folder / kBackupName).string()));
        return *manager;
    }

    // The backup status page in the main window runs the backup while the probe watches the
    // GUI thread: from the options page's start event (the size estimate begins) to the page's
    // end. With onOptionsPage the user stays on the options page until the estimate is done,
    // as while typing the password twice, and the time counts from the status page's start.
    bool RunPage(double& seconds, double& worstStallMs, bool builtIns = true,
                 bool onOptionsPage = false) {
        CBackupManager& manager = PrepareManager(PageFolder(), builtIns);
        benchsupport::CGuiStallProbe probe;
        Clock::time_point start = Clock::now();
        manager.HandleEvent(kEventStart);
        if (onOptionsPage) {
            bool finished = false;
            insertpagestest::waitUpTo(kRunLimitMs, [&] {
                manager.GetEstimatedSize(&finished);
                return finished;
            });
            m_optionsPageSeconds = secondsSince(start);
            start = Clock::now();
        }
        CBackupStatusPage* page = nullptr;
        for (int i = 0; i < window->GetPageCount() && page == nullptr; ++i) {
            if ((page = dynamic_cast<CBackupStatusPage*>(window->GetPage(i))) != nullptr) {
                window->ShowPage(i, true);
            }
        }
        if (page == nullptr) {
            std::fprintf(stderr, "the backup flow has no status page\n");
            return false;
        }
        const bool ended = insertpagestest::waitUpTo(
            kRunLimitMs, [&] { return page->IsRunFinished() && page->IsIdle(); });
        seconds = secondsSince(start);
        probe.Stop();
        worstStallMs = std::max(worstStallMs, probe.WorstMilliseconds());
        const bool ok = ended && page->HasSucceeded() && page->GetSkippedItems().empty() &&
                        manager.GetResult() == BackupResult::kSucceeded;
        if (!ok) {
            std::fprintf(stderr, "the status page's backup failed: %s, state %d, result %d\n",
                         ended ? "ended" : "still running", manager.GetState(),
                         static_cast<int>(manager.GetResult()));
        }
        m_estimate = manager.GetEstimatedSize(&m_estimateFinished);
        return ok;
    }

    // The manager's folder backup as the options and status pages drive it: the start on the
    // GUI thread, the wait for the estimate and the write on a worker, while the GUI thread
    // runs its events under the probe.
    bool RunManager(double& seconds, double& worstStallMs) {
        CBackupManager& manager = PrepareManager(ManagerFolder());
        CRunCallback callback;
        manager.SetCallback(&callback);
        std::atomic<bool> done{false};
        benchsupport::CGuiStallProbe probe;
        const Clock::time_point start = Clock::now();
        manager.HandleEvent(kEventStart);
        std::thread worker([&] {
            manager.HandleEvent(kEventPrepareFolderBackup);
            m_prepareSeconds = secondsSince(start);
            if (manager.GetState() != kBackupFailed) {
                manager.HandleEvent(kEventWriteFolder);
            }
            done = true;
        });
        const bool ended = insertpagestest::waitUpTo(kRunLimitMs, [&] { return done.load(); });
        seconds = secondsSince(start);
        probe.Stop();
        worstStallMs = std::max(worstStallMs, probe.WorstMilliseconds());
        worker.join();
        manager.SetCallback(nullptr);
        const bool ok = ended && manager.GetState() == kBackupSucceeded &&
                        manager.GetResult() == BackupResult::kSucceeded;
        if (!ok) {
            std::fprintf(stderr,
                         "the manager's backup failed: state %d, result %d, %d item errors, "
                         "%d fatal errors\n",
                         manager.GetState(), static_cast<int>(manager.GetResult()),
                         callback.itemErrors.load(), callback.fatalErrors.load());
        }
        m_estimate = manager.GetEstimatedSize(&m_estimateFinished);
        return ok;
    }

    // The best time of kRuns walks of the project's rules over the tree, as the size estimate
    // and the writer each make one; items counts what a walk yields.
    double WalkSeconds(bool builtIns, int& items) {
        CBackupManager& manager = PrepareManager(ManagerFolder(), builtIns);
        double best = 0;
        for (int run = 0; run < kRuns; ++run) {
            const Clock::time_point start = Clock::now();
            const vanto::P<bckprj::IURIEnum> walk =
                manager.GetRuleList()->createUriEnum(nullptr, nullptr);
            int count = 0;
            while (walk->next()) {
                ++count;
            }
            const double seconds = secondsSince(start);
            best = run == 0 ? seconds : std::min(best, seconds);
            items = count;
        }
        return best;
    }

    // Extracts the backup of the folder with the test tool into dest; the tool's exit code.
    int Extract(const stdfs::path& folder, const stdfs::path& dest) {
        return shell(std::string(ZUBARC_HARNESS) + " extract --in '" +
                     (folder / kBackupName).string() + "' --dest '" + dest.string() +
                     "' --password-file '" + (m_work / "password").string() + "' > /dev/null");
    }

    bool m_started = false;
    stdfs::path m_work;
    // The time of the last run until the wait for the estimate ended.
    double m_prepareSeconds = 0;
    // The time of the last run's estimate while the options page was shown.
    double m_optionsPageSeconds = 0;
    std::int64_t m_estimate = 0;
    bool m_estimateFinished = false;
};

// The walk of the rules alone, with the built-in exclusions and without: what each of the
// backup's two walks (the size estimate's and the writer's) costs of its run.
TEST_F(BackupStatusBench, RuleWalkOverTheTree) {
    ASSERT_TRUE(m_started);
    vanto::gui::win32::testing::watchPhase("making the tree", 600);
    backupbench::generateTree(Tree().string());
    vanto::gui::win32::testing::watchPhase("walking", 600);
    int withItems = 0;
    int withoutItems = 0;
    const double without = WalkSeconds(false, withoutItems);
    const double with = WalkSeconds(true, withItems);
    std::printf("%-36s %9.3f s  %d items\n", "rule walk, built-in exclusions", with, withItems);
    std::printf("%-36s %9.3f s  %d items\n", "rule walk, include rule only", without, withoutItems);
    std::fflush(stdout);
    EXPECT_EQ(withItems, withoutItems);
    EXPECT_GT(withItems, backupbench::kFiles);
}

TEST_F(BackupStatusBench, FolderBackupWithPasswordBesideTheArchiveTool) {
    ASSERT_TRUE(m_started);
    vanto::gui::win32::testing::watchPhase("making the tree", 600);
    const std::uint64_t fileBytes = backupbench::generateTree(Tree().string());
    const std::uint64_t duBytes = backupbench::folderBytes(Tree().string());
    // Every side reads the tree from the page cache.
    shell("tar -cf - -C '" + m_work.string() + "' tree > /dev/null");

    vanto::gui::win32::testing::watchPhase("backing up", 3600);
    SSide tool;
    SSide page;
    SSide status;
    SSide manager;
    SSide bare;
    for (int run = 0; run <= kRuns; ++run) {
        double seconds = 0;
        const bool toolOk = RunTool(seconds);
        tool.ok = tool.ok && toolOk;
        if (run > 0) {
            tool.seconds.push_back(seconds);
        }
        const bool pageOk = RunPage(seconds, page.worstStallMs);
        page.ok = page.ok && pageOk;
        if (run > 0) {
            page.seconds.push_back(seconds);
        }
        const bool statusOk = RunPage(seconds, status.worstStallMs, true, true);
        status.ok = status.ok && statusOk;
        if (run > 0) {
            status.seconds.push_back(seconds);
            status.prepareSeconds.push_back(m_optionsPageSeconds);
        }
        const bool bareOk = RunPage(seconds, bare.worstStallMs, false);
        bare.ok = bare.ok && bareOk;
        if (run > 0) {
            bare.seconds.push_back(seconds);
        }
        const bool managerOk = RunManager(seconds, manager.worstStallMs);
        manager.ok = manager.ok && managerOk;
        if (run > 0) {
            manager.seconds.push_back(seconds);
            manager.prepareSeconds.push_back(m_prepareSeconds);
        }
    }
    const SParts toolParts = partsIn(ToolFolder());
    const SParts pageParts = partsIn(PageFolder());
    const SParts managerParts = partsIn(ManagerFolder());

    // The outputs of the last runs, extracted and compared.
    vanto::gui::win32::testing::watchPhase("extracting", 600);
    const stdfs::path toolOut = m_work / "x-tool";
    const stdfs::path pageOut = m_work / "x-page";
    const int toolExtracted = Extract(ToolFolder(), toolOut);
    const int pageExtracted = Extract(PageFolder(), pageOut);
    // The manager's items carry their whole paths: the tree lands below dest at its own path.
    const stdfs::path pageTree = pageOut / Tree().relative_path();
    const auto same = [](const stdfs::path& a, const stdfs::path& b) {
        return shell("diff -r '" + a.string() + "' '" + b.string() + "' > /dev/null") == 0;
    };
    const bool toolEqual = toolExtracted == 0 && same(Tree(), toolOut);
    const bool pageEqual = pageExtracted == 0 && same(Tree(), pageTree);
    const bool bothEqual = toolExtracted == 0 && pageExtracted == 0 && same(toolOut, pageTree);

    const auto times = [](const std::vector<double>& all) {
        std::string text;
        for (const double seconds : all) {
            char one[32];
            std::snprintf(one, sizeof one, " %.3f", seconds);
            text += one;
        }
        return text;
    };
    const auto ratio = [&](const SSide& side) {
        return tool.Best() > 0 ? side.Best() / tool.Best() : 0.0;
    };
    std::printf("tree: %d files in %d folders; du -sb %llu bytes, files %llu bytes\n",
                backupbench::kFiles, backupbench::kFolders,
                static_cast<unsigned long long>(duBytes),
                static_cast<unsigned long long>(fileBytes));
    std::printf("%-36s %9.3f s  runs:%s%s\n", "archive tool create", tool.Best(),
                times(tool.seconds).c_str(), tool.ok ? "" : "  (failed)");
    std::printf("%-36s %9.3f s  runs:%s%s\n", "status page, estimate on options page",
                status.Best(), times(status.seconds).c_str(), status.ok ? "" : "  (failed)");
    std::printf("%-36s %11s  runs:%s\n", "  the estimate on the options page", "",
                times(status.prepareSeconds).c_str());
    std::printf("%-36s %9.3f s  runs:%s%s\n", "options page start to status page end", page.Best(),
                times(page.seconds).c_str(), page.ok ? "" : "  (failed)");
    std::printf("%-36s %9.3f s  runs:%s%s\n", "page, no built-in exclusions", bare.Best(),
                times(bare.seconds).c_str(), bare.ok ? "" : "  (failed)");
    std::printf("%-36s %9.3f s  runs:%s%s\n", "manager alone (benchmark's worker)", manager.Best(),
                times(manager.seconds).c_str(), manager.ok ? "" : "  (failed)");
    std::printf("%-36s %11s  runs:%s\n", "  of it: until the estimate ended", "",
                times(manager.prepareSeconds).c_str());
    std::printf("%-36s %8.3fx    (goal: at most 1.10x)\n", "status page/tool", ratio(status));
    std::printf("%-36s %8.3fx\n", "options page start to end/tool", ratio(page));
    std::printf("%-36s %8.3fx\n", "page, no built-in exclusions/tool", ratio(bare));
    std::printf("%-36s %8.3fx\n", "manager alone/tool", ratio(manager));
    std::printf("%-36s %7.1f ms   (goal: no gap over 100 ms)\n", "GUI stall, status page",
                std::max(page.worstStallMs, status.worstStallMs));
    std::printf("%-36s %7.1f ms\n", "GUI stall, manager alone", manager.worstStallMs);
    std::printf(
        "%-36s %lld bytes%s, %.4f of du -sb, %.4f of the files\n", "size estimate",
        static_cast<long long>(m_estimate), m_estimateFinished ? "" : " (unfinished)",
        duBytes > 0 ? static_cast<double>(m_estimate) / static_cast<double>(duBytes) : 0.0,
        fileBytes > 0 ? static_cast<double>(m_estimate) / static_cast<double>(fileBytes) : 0.0);
    std::printf("%-36s tool %d / %llu bytes, page %d / %llu bytes, manager %d / %llu bytes\n",
                "part files", toolParts.count, static_cast<unsigned long long>(toolParts.bytes),
                pageParts.count, static_cast<unsigned long long>(pageParts.bytes),
                managerParts.count, static_cast<unsigned long long>(managerParts.bytes));
    std::printf("%-36s tool %s, page %s, tool = page %s\n", "extracted equal to the tree",
                toolEqual ? "yes" : "NO", pageEqual ? "yes" : "NO", bothEqual ? "yes" : "NO");
    std::fflush(stdout);
    EXPECT_TRUE(tool.ok);
    EXPECT_TRUE(page.ok);
    EXPECT_TRUE(status.ok);
    EXPECT_TRUE(manager.ok);
    EXPECT_TRUE(bare.ok);
    EXPECT_TRUE(toolEqual);
    EXPECT_TRUE(pageEqual);
    EXPECT_TRUE(bothEqual);
    EXPECT_EQ(m_estimate, static_cast<std::int64_t>(fileBytes));
}

}  // namespace
