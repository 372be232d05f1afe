#pragma once
// The backup status page's test bed: the program's application and main window with the
// backup flow started (its pages the program has not got yet are plain pages), a source tree
// and a target folder of the test's own outside the temporary folders (the built-in rules keep
// those out of every backup), the manager set up as the options page leaves it, the parts read
// back by the archive test tool, and a callback between the manager and the page that can
// hold the run at its first progress.

#include <sys/fsuid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/pages/BackupStatusPage.h"
#include "kelvad/backup/pages/tests/ArchiveTestTree.h"
#include "kelvad/backup/pages/tests/PlainBackupPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"

namespace backupstatustest {

namespace fs = std::filesystem;
using insertpagestest::waitUpTo;

// Sits between the manager and the page: forwards every call, and holds the worker at its
// first progress until released, so that a test sees the page in the middle of a run.
class CHoldingCallback : public IBackupCallback {
public:
    explicit CHoldingCallback(IBackupCallback& page) : m_page(page) {}
    bool AcceptItem(const std::u16string& path) override { return m_page.AcceptItem(path); }
    int OnItemError(const std::u16string& path) override { return m_page.OnItemError(path); }
    int OnFatalError(const std::u16string& path) override { return m_page.OnFatalError(path); }
    bool IsAborted() override { return m_page.IsAborted(); }
    void OnProgress(int part, double item, double partFraction, double overall) override {
        m_page.OnProgress(part, item, partFraction, overall);
        if (!m_held.exchange(true)) {
            m_reached.set_value();
            m_release.get_future().wait();
        }
    }
    void OnIdle() override { m_page.OnIdle(); }

    std::future<void> reached() { return m_reached.get_future(); }
    void release() { m_release.set_value(); }

private:
    IBackupCallback& m_page;
    std::atomic<bool> m_held{false};
    std::promise<void> m_reached;
    std::promise<void> m_release;
};

// While it lives, the file accesses of the GUI thread, and of the threads it starts, are made
// as an unprivileged user: the tests run as root, to whom no permission bit is a barrier.
class CUnprivilegedFiles {
public:
    static constexpr uid_t kUser = 65534;
    CUnprivilegedFiles() {
        ::setfsgid(kUser);
        ::setfsuid(kUser);
    }
    ~CUnprivilegedFiles() { end(); }
    void end() {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    CUnprivilegedFiles(const CUnprivilegedFiles&) = delete;
    CUnprivilegedFiles& operator=(const CUnprivilegedFiles&) = delete;
};

class BackupStatusGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    void SetUp() override {
        installBackupFlow(*app);
        m_dir = fs::path(TW_BACKUP_TEST_DIR) /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "src");
        fs::create_directories(m_dir / "target");
        fs::create_directories(m_dir / "work");
        // The target and the work folders belong to the unprivileged user of the tests that
        // take away rights; every other test writes them as root.
        for (const char* folder : {"target", "work"}) {
            ::chown((m_dir / folder).c_str(), CUnprivilegedFiles::kUser, CUnprivilegedFiles::kUser);
        }
        standInForProjectAndOptionsPages(*app);
        ASSERT_TRUE(app->StartProject(CBackupManager::kProjectType, 1, {}, 0, STaskRequest{}));
        m_manager = backupManagerOf(*app);
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override {
        ::setfsuid(0);
        ::setfsgid(0);
        std::error_code ignored;
        fs::permissions(m_dir / "target",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        ignored);
        fs::remove_all(m_dir, ignored);
    }

    fs::path File(const std::string& relative, const std::string& bytes) {
        return writeTreeFile(m_dir / "src", relative, bytes);
    }
    void SmallTree() { writeSmallTree(m_dir / "src"); }

    std::string SourceUri() const {
        return bckprj::uriFromPath((m_dir / "src").string())->toString() + "/";
    }

    // The manager as the options page leaves it for a folder target: the source folder
    // included, part files "Daily" in the target folder of the split size, the size estimate
    // started.
    void StartFolderRun(std::int64_t splitSize) {
        m_manager->ResetProject();
        const vanto::P<bckprj::IIncExcListGenerator> list = m_manager->GetRuleList();
        const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
        rule->getFilter()->setBaseUri(bckprj::createUri(SourceUri()).get());
        rule->getFilter()->setIncluding(true);
        list->insertRule(*rule, m_manager->GetUserRuleInsertIndex());
        m_manager->SetWriteToDisc(false);
        m_manager->SetTargetPath(u16((m_dir / "target" / "Daily").string()));
        m_manager->SetSplitSize(splitSize);
        m_manager->HandleEvent(kEventStart);
    }

    CBackupStatusPage& ShowStatusPage() {
        for (int i = 0; i < window->GetPageCount(); ++i) {
            if (auto* const page = dynamic_cast<CBackupStatusPage*>(window->GetPage(i))) {
                window->ShowPage(i, true);
                return *page;
            }
        }
        ADD_FAILURE() << "the flow has no backup status page";
        throw std::runtime_error("no status page");
    }

    static bool Ended(const CBackupStatusPage& page) {
        return waitUpTo(60000, [&] { return page.IsRunFinished() && page.IsIdle(); });
    }

    // The part files of the backup "Daily" in the target folder, in part order.
    std::vector<fs::path> Parts() const {
        std::vector<fs::path> parts;
        for (const auto& entry : fs::directory_iterator(m_dir / "target")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Daily", 0) == 0 && entry.path().extension() == ".zubbak") {
                parts.push_back(entry.path());
            }
        }
        std::sort(parts.begin(), parts.end());
        return parts;
    }

    // Every file in the target folder, hidden ones too.
    std::vector<std::string> TargetFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir / "target")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The parts extracted by the archive test tool into the folder (each item at its local
    // path below it): the tool's exit code.
    int Extract(const fs::path& into) const {
        const std::string command = std::string("'") + TW_ZUBARC_HARNESS + "' extract --in '" +
                                    (m_dir / "target" / "Daily").string() + "' --dest '" +
                                    into.string() + "' > /dev/null";
        return WEXITSTATUS(std::system(command.c_str()));
    }
    // Where the extracted source tree lies below the folder of Extract.
    fs::path ExtractedSource(const fs::path& into) const {
        return into / (m_dir / "src").relative_path();
    }

    // Whether the trees are equal by diff -r (its report goes to the test's output).
    static bool SameTree(const fs::path& a, const fs::path& b) {
        const std::string command = "diff -r '" + a.string() + "' '" + b.string() + "'";
        return std::system(command.c_str()) == 0;
    }

    fs::path m_dir;
    CBackupManager* m_manager = nullptr;
};

}  // namespace backupstatustest
