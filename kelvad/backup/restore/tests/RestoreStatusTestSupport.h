#pragma once
// The restore status page's test bed: the program's application and main window, a backup of
// a small tree in part files made by the backup manager as its pages drive it, the restore
// flow started with plain pages in place of the source, tree and options pages, and the
// restore manager set up as those pages leave it: the backup opened (with its password), the
// index read, every item ticked, the target folder chosen.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RuleKinds.h"
#include "kelvad/backup/pages/tests/ArchiveTestTree.h"
#include "kelvad/backup/pages/tests/PlainBackupPages.h"
#include "kelvad/backup/restore/RestorePages.h"
#include "kelvad/backup/restore/RestoreStatusPage.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/textviews/LogView.h"

namespace restorestatustest {

namespace fs = std::filesystem;
using insertpagestest::waitUpTo;

using backupstatustest::randomBytes;
using backupstatustest::u16;

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every line of the page's status messages.
inline std::vector<std::string> logLines(CWriteStatusDlg& page) {
    std::vector<std::string> lines;
    std::string text = page.GetStatusLog()->GetValue().utf8_string();
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// Whether the trees are equal by diff -r, and the modes and modification times of the entries
// below them by find -printf (the report of a difference goes to the test's output).
inline ::testing::AssertionResult sameTree(const fs::path& a, const fs::path& b) {
    if (std::system(("diff -r '" + a.string() + "' '" + b.string() + "'").c_str()) != 0) {
        return ::testing::AssertionFailure() << "diff -r " << a << " " << b;
    }
    const auto facts = [](const fs::path& root) {
        const std::string out = root.string() + ".facts";
        std::system(("cd '" + root.string() +
                     "' && find . -mindepth 1 -printf '%p %y %m %T@\\n' | sort > '" + out + "'")
                        .c_str());
        return readBytes(out);
    };
    const std::string left = facts(a);
    const std::string right = facts(b);
    if (left != right) {
        return ::testing::AssertionFailure() << "modes or times differ:\n"
                                             << left << "--\n"
                                             << right;
    }
    return ::testing::AssertionSuccess();
}

// Sits between the manager and the page: forwards every call, and holds the worker at its
// first progress until released, so that a test sees the page in the middle of a restore.
class CHoldingCallback final : public IRestoreBackupCallback {
public:
    explicit CHoldingCallback(IRestoreBackupCallback& page) : m_page(page) {}
    ~CHoldingCallback() { release(); }
    CHoldingCallback(const CHoldingCallback&) = delete;
    CHoldingCallback& operator=(const CHoldingCallback&) = delete;

    int CheckOverwrite(const zubarc::IArchiveItemInfo& item, std::u16string& path) override {
        return m_page.CheckOverwrite(item, path);
    }
    void OnItemFinished(const zubarc::IArchiveItemInfo& item, bool failed) override {
        m_page.OnItemFinished(item, failed);
    }
    int HandleError(const zubarc::IArchiveItemInfo* item, const std::u16string& path,
                    std::u16string& newPath, bool isFile) override {
        return m_page.HandleError(item, path, newPath, isFile);
    }
    bool IsAborted() override { return m_page.IsAborted(); }
    void OnProgress(int part, double item, double partFraction, double total) override {
        m_page.OnProgress(part, item, partFraction, total);
        if (!m_held.exchange(true)) {
            m_reached = true;
            m_release.get_future().wait();
        }
    }

    bool reached() const { return m_reached; }
    void release() {
        if (!m_released.exchange(true)) {
            m_release.set_value();
        }
    }

private:
    IRestoreBackupCallback& m_page;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_reached{false};
    std::atomic<bool> m_released{false};
    std::promise<void> m_release;
};

class RestoreStatusGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    void SetUp() override {
        backupstatustest::installBackupFlow(*app);
        InstallRestorePages(*app);
        m_dir = fs::path(TW_RESTORE_TEST_DIR) /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "src");
        fs::create_directories(m_dir / "backup");
        fs::create_directories(m_dir / "restored");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_dir / "restored", fs::perms::owner_all, ignored);
        fs::remove_all(m_dir, ignored);
    }

    fs::path File(const std::string& relative, const std::string& bytes) {
        return backupstatustest::writeTreeFile(m_dir / "src", relative, bytes);
    }
    // A small tree over three parts of 1 MiB: texts, a folder in a folder, an empty folder,
    // 2.5 MiB that do not compress, modes of their own and a time in the past.
    void SmallTree() {
        backupstatustest::writeSmallTree(m_dir / "src");
        fs::permissions(m_dir / "src" / "a.txt", fs::perms(0640));
        fs::permissions(m_dir / "src" / "docs" / "deep", fs::perms(0750));
        std::system(("touch -d '2019-04-05 06:07:08.123456789' '" +
                     (m_dir / "src" / "docs" / "b.txt").string() + "'")
                        .c_str());
    }

    // The backup of the source tree as the backup's pages drive its manager: part files
    // "Daily" of the split size in the backup folder.
    void MakeBackup(std::int64_t splitSize, const std::string& password = {}) {
        backupstatustest::standInForProjectAndOptionsPages(*app);
        ASSERT_TRUE(app->StartProject(CBackupManager::kProjectType, 1, {}, 0, STaskRequest{}));
        CBackupManager* const manager = backupManagerOf(*app);
        ASSERT_NE(manager, nullptr);
        manager->ResetProject();
        const vanto::P<bckprj::IIncExcListGenerator> list = manager->GetRuleList();
        // The build tree may lie below a temporary folder, which the built-in rules leave out.
        for (std::int32_t i = list->getRuleCount() - 1; i >= 0; --i) {
            if (CBackupRules::GetRuleKind(*list->getRule(i)) == kTemporaryFilesRuleKind) {
                list->removeRule(i);
            }
        }
        const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
        rule->setIncludeRecursive(true);
        rule->getFilter()->setBaseUri(
            bckprj::createUri(bckprj::uriFromPath((m_dir / "src").string())->toString() + "/")
                .get());
        rule->getFilter()->setIncluding(true);
        list->insertRule(*rule, manager->GetUserRuleInsertIndex());
        manager->SetWriteToDisc(false);
        manager->SetTargetPath(u16((m_dir / "backup" / "Daily").string()));
        manager->SetSplitSize(splitSize);
        if (!password.empty()) {
            manager->SetPassword(u16(password));
        }
        manager->HandleEvent(kEventStart);
        manager->HandleEvent(kEventPrepareFolderBackup);
        manager->HandleEvent(kEventWriteFolder);
        ASSERT_EQ(manager->GetState(), kBackupSucceeded);
        // The backup's pages go; leaving its first page asks for the start page, which comes
        // before the restore starts.
        window->ClearPages();
        for (int round = 0; round < 10; ++round) {
            app->ProcessPendingEvents();
            vanto::gui::win32::testing::yieldToEvents();
        }
    }

    std::vector<fs::path> Parts() const {
        std::vector<fs::path> parts;
        for (const auto& entry : fs::directory_iterator(m_dir / "backup")) {
            if (entry.path().extension() == ".zubbak") {
                parts.push_back(entry.path());
            }
        }
        std::sort(parts.begin(), parts.end());
        return parts;
    }

    CRestoreBackupManager& Restore() { return app->GetRestoreBackupManager(); }

    // The restore flow started, its first three pages plain, the manager left as they leave
    // it: the backup opened from its first part, the index read (asking for no part: all lie
    // side by side), every item ticked, the target folder chosen (empty: the original place).
    void PrepareRestore(const fs::path& target, const std::string& password = {}) {
        PrepareRestoreFrom(Parts(), target, password);
    }
    // The same over the part files given (in part order), opened from the first.
    void PrepareRestoreFrom(const std::vector<fs::path>& parts, const fs::path& target,
                            const std::string& password = {}) {
        std::vector<std::string> standIns = {"CRestoreBackupSourcePage", "CRestoreBackupTreeList",
                                             "CRestoreBackupOptionsPage"};
        for (const std::string& name : standIns) {
            app->GetPageFactories().registerPage(
                name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                    return std::make_unique<backupstatustest::CPlainPage>();
                });
        }
        ASSERT_TRUE(
            app->StartProject(CRestoreBackupManager::kProjectType, 1, {}, 0, STaskRequest{}));
        CRestoreBackupManager& manager = Restore();
        manager.SetSourcePath(u16(parts.front().string()));
        ASSERT_TRUE(manager.Open());
        if (!password.empty()) {
            ASSERT_EQ(manager.SetPassword(u16(password)), 1);
        }
        ASSERT_TRUE(manager.SetStep(1));
        int read = manager.ReadIndex();
        for (int round = 0; read == 0 && round < 4; ++round) {
            ASSERT_TRUE(manager.OpenPart(u16(PartAsked(manager, parts).string())));
            read = manager.ReadIndex();
        }
        ASSERT_EQ(read, 1);
        ASSERT_TRUE(manager.SetStep(3));
        ASSERT_NE(manager.GetRootItem(), nullptr);
        manager.GetRootItem()->SetCheckState(1);
        ASSERT_TRUE(manager.SetStep(2));
        manager.SetTargetFolder(target.empty() ? std::u16string() : u16(target.string()));
    }

    // The part file of the list that the manager asks for.
    static fs::path PartAsked(CRestoreBackupManager& manager, const std::vector<fs::path>& parts) {
        const int wanted = manager.GetRequiredPart();
        if (wanted >= 0 && wanted < static_cast<int>(parts.size())) {
            return parts[static_cast<std::size_t>(wanted)];
        }
        return parts.back();
    }

    CRestoreBackupStatusPage& ShowStatusPage() {
        for (int i = 0; i < window->GetPageCount(); ++i) {
            if (auto* const page = dynamic_cast<CRestoreBackupStatusPage*>(window->GetPage(i))) {
                window->ShowPage(i, true);
                return *page;
            }
        }
        ADD_FAILURE() << "the flow has no restore status page";
        throw std::runtime_error("no status page");
    }

    static bool Ended(const CRestoreBackupStatusPage& page, int ms = 60000) {
        return waitUpTo(ms, [&] { return page.IsRunFinished() && page.IsIdle(); });
    }

    // Where the restore below the folder puts the source tree.
    fs::path RestoredSource(const fs::path& folder) const {
        return folder / (m_dir / "src").relative_path();
    }

    fs::path m_dir;
};

}  // namespace restorestatustest
