#pragma once
// A write-status info provider and a module manager of the tests, standing in for the
// mobile-device backup's manager and a hosted module's: the provider answers from its fields
// and records the preparation steps asked of it; the manager records which page it was told
// is current and answers the page indices of its fields.

#include <optional>
#include <utility>
#include <vector>

#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/WriteStatusInfoProvider.h"
#include "kelvad/mainwnd/MainPage.h"

namespace managedtest {

class CTestInfoProvider : public kelvat::IWriteStatusInfoProvider {
public:
    bool CanContinueBackup() override { return canContinue; }
    bool IsUpdateMode() override { return updateMode; }
    vanto::String GetBackupId() override { return backupId; }
    std::int32_t GetPreparationState() override { return state; }
    void SetPreparationState(std::int32_t next) override {
        steps.push_back(next);
        // Preparing again ends prepared, a step to another state there, unless the test names
        // where it ends.
        state = stepEndsIn ? *stepEndsIn : (next == kStatePrepareAgain ? kStatePrepared : next);
    }
    std::int64_t GetRequiredFreeSpace() override { return 2'097'152; }
    std::int32_t GetFreeSpaceArgument1() override { return 100; }
    std::int32_t GetFreeSpaceArgument2() override { return 100; }
    std::int64_t GetEstimatedSize() override { return dataSize; }
    std::int64_t GetDataSize() override { return dataSize; }
    std::uint32_t GetFolderSplittingState() override { return splitting; }
    std::int32_t GetSpanningProposal(std::int32_t& outGroup, std::int32_t& outCount,
                                     const CategoryFlags& categories) override {
        askedCategories = categories;
        outGroup = group;
        outCount = count;
        return verdict;
    }
    SSizeInfo GetSizeInfo(std::int32_t) override { return sizes; }
    std::optional<vanto::String> ReadDiscBackupId(vorx::IDiscInfo*) override { return discBackup; }

    bool canContinue = false;
    bool updateMode = false;
    vanto::String backupId = vanto::String(u"backup-1");
    std::optional<vanto::String> discBackup;
    std::int32_t state = kStatePrepared;
    std::optional<std::int32_t> stepEndsIn;
    std::vector<std::int32_t> steps;
    std::int64_t dataSize = 50'000'000;
    std::uint32_t splitting = 0;
    std::int32_t verdict = 0;
    std::int32_t group = 1;
    std::int32_t count = 3;
    CategoryFlags askedCategories{};
    SSizeInfo sizes;
};

// A hosted module's manager whose flow is one stand-in page.
class CTestModuleManager : public kelvat::IBrowseImageManager {
public:
    explicit CTestModuleManager(IMainPage& first) : m_first(first) {}

    void LoadProject(const STaskRequest&) override {}
    int GetPageCount() override { return 1; }
    IMainPage* GetPage(int) override { return &m_first; }
    int GetFirstPageIndex() override { return 0; }
    bool IsModified() override { return false; }
    void SetModified(bool, bool) override {}
    void CloseProject() override {}

    bool SetCurrentPage(IMainPage* page, bool forward) override {
        current.emplace_back(page, forward);
        return true;
    }
    bool CanGoBack() override { return true; }
    bool CanGoNext() override { return true; }
    int GetNextPageIndex(bool) override { return nextPage; }
    int GetPreviousPageIndex() override { return previousPage; }

    std::vector<std::pair<IMainPage*, bool>> current;
    int nextPage = -1;
    int previousPage = -1;

private:
    IMainPage& m_first;
};

}  // namespace managedtest
