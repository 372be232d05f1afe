#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/components/wx/FilesFoldersListCtrlThread.h"
#include "common/components/wx/tests/FileListTestSupport.h"

namespace common::components::wx {
namespace {

using testing::CGate;
using testing::CScriptedFileSystem;
using testing::CTempFolder;
using testing::fileUri;
using testing::writeFile;

// Writes down every report as a line: "item NAME", "completed", "error MESSAGE", "ended".
class CRecordingListener : public IFilesFoldersListCtrlThreadListener {
public:
    void onItemFetched(vanto::P<CFilesFoldersListCtrlThreadItem> item) override {
        std::lock_guard lock(m_mutex);
        m_reports.push_back("item " + item->getName().toStdString());
        m_items.push_back(item);
    }
    void onThreadEnded() override {
        std::lock_guard lock(m_mutex);
        m_reports.push_back("ended");
        if (releaseOnEnd) {
            releaseOnEnd = nullptr;
        }
    }
    void onFetchCompleted() override {
        std::lock_guard lock(m_mutex);
        m_reports.push_back("completed");
    }
    void onError(vanto::P<vanto::CException> error) override {
        std::lock_guard lock(m_mutex);
        m_reports.push_back("error " + error->getMessage().toStdString());
    }

    std::vector<std::string> reports() {
        std::lock_guard lock(m_mutex);
        return m_reports;
    }
    std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>> items() {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

    // Released from the fetcher's own thread by its end report.
    vanto::P<CFilesFoldersListCtrlThread> releaseOnEnd;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_reports;
    std::vector<vanto::P<CFilesFoldersListCtrlThreadItem>> m_items;
};

std::vector<std::string> fetchAll(const vanto::P<vanto::IFileSystem>& fileSystem,
                                  const vanto::IURI& folder, CRecordingListener& listener) {
    const auto fetcher =
        vanto::newObject<CFilesFoldersListCtrlThread>(&listener, fileSystem, folder);
    while (!fetcher->isFinished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fetcher->stop();
    return listener.reports();
}

vanto::P<vanto::IURI> scriptedFolder() {
    vanto::P<vanto::IURI> uri;
    return vanto::newURIFromString(uri, vanto::String("scripted:/folder/"));
}

TEST(FileFetcher, ReportsInOrderForEachWayAWalkEnds) {
    struct Case {
        const char* what;
        std::vector<testing::SScriptedEntry> entries;
        std::function<void()> failure;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty folder", {}, nullptr, {"completed", "ended"}},
        {"files and folders in cursor order; a virtual-only folder is skipped",
         {{"b.txt"}, {"Sub", true}, {"Virtual", true, true}, {"a.txt"}},
         nullptr,
         {"item b.txt", "item Sub", "item a.txt", "completed", "ended"}},
        {"framework error",
         {},
         [] { throw vanto::CError(vanto::String("device not ready")); },
         {"completed", "error device not ready", "ended"}},
        {"any other exception",
         {},
         [] { throw std::runtime_error("boom"); },
         {"error unknown error in file fetcher thread", "ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fileSystem = vanto::newObject<CScriptedFileSystem>();
        fileSystem->entries = c.entries;
        fileSystem->failure = c.failure;
        CRecordingListener listener;
        EXPECT_EQ(fetchAll(fileSystem, *scriptedFolder(), listener), c.expected);
    }
}

TEST(FileFetcher, WithoutFileSystemEndsWithoutCompletion) {
    CRecordingListener listener;
    EXPECT_EQ(fetchAll(nullptr, *scriptedFolder(), listener), std::vector<std::string>{"ended"});
}

TEST(FileFetcher, FolderItemsHaveNoSizeOrTime) {
    auto fileSystem = vanto::newObject<CScriptedFileSystem>();
    fileSystem->entries = {{"Sub", true, false, 4096, 123456}, {"f.bin", false, false, 77, 999}};
    CRecordingListener listener;
    fetchAll(fileSystem, *scriptedFolder(), listener);
    const auto items = listener.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->isFolder());
    EXPECT_EQ(items[0]->getSize(), -1);
    EXPECT_EQ(items[0]->getModifiedTime(), 0);
    EXPECT_FALSE(items[1]->isFolder());
    EXPECT_EQ(items[1]->getSize(), 77);
    EXPECT_EQ(items[1]->getModifiedTime(), 999);
    EXPECT_EQ(items[1]->getUri()->toString(), vanto::String("scripted:/folder/f.bin"));
}

TEST(FileFetcher, CancelBetweenEntriesEndsWithoutCompletion) {
    auto fileSystem = vanto::newObject<CScriptedFileSystem>();
    fileSystem->entries = {{"1"}, {"2"}, {"3"}, {"4"}};
    CGate gate;
    fileSystem->gate = [&gate](std::size_t index) { gate.waitAt(index, 2); };
    CRecordingListener listener;
    const auto fetcher =
        vanto::newObject<CFilesFoldersListCtrlThread>(&listener, fileSystem, *scriptedFolder());
    gate.waitUntilReached();
    fetcher->cancel();
    EXPECT_FALSE(fetcher->isFinished());
    gate.open();
    fetcher->stop();
    // stop() returns after the thread's last report, not just after its signal.
    EXPECT_TRUE(fetcher->isFinished());
    EXPECT_EQ(listener.reports(), (std::vector<std::string>{"item 1", "item 2", "ended"}));
}

TEST(FileFetcher, StopWaitsForAWalkInProgress) {
    auto fileSystem = vanto::newObject<CScriptedFileSystem>();
    fileSystem->entries = {{"1"}, {"2"}};
    fileSystem->gate = [](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    CRecordingListener listener;
    const auto fetcher =
        vanto::newObject<CFilesFoldersListCtrlThread>(&listener, fileSystem, *scriptedFolder());
    fetcher->stop();
    EXPECT_TRUE(fetcher->isFinished());
    ASSERT_FALSE(listener.reports().empty());
    EXPECT_EQ(listener.reports().back(), "ended");
}

TEST(FileFetcher, ListenerMayDropTheLastReferenceFromItsEndReport) {
    auto fileSystem = vanto::newObject<CScriptedFileSystem>();
    fileSystem->entries = {{"only"}};
    CRecordingListener listener;
    CGate gate;
    fileSystem->gate = [&gate](std::size_t index) { gate.waitAt(index, 0); };
    listener.releaseOnEnd =
        vanto::newObject<CFilesFoldersListCtrlThread>(&listener, fileSystem, *scriptedFolder());
    gate.waitUntilReached();
    gate.open();
    for (int i = 0; i < 2000 && listener.reports().size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(listener.reports(), (std::vector<std::string>{"item only", "completed", "ended"}));
}

TEST(FileFetcher, LocalItemsGetTypeNamesAndIconsFromTheirExtension) {
    CTempFolder folder;
    writeFile(folder.path() / "notes.txt", 10);
    writeFile(folder.path() / "NOTES2.TXT", 20);
    writeFile(folder.path() / "data.zzunknownext", 5);
    writeFile(folder.path() / "plain", 5);
    std::filesystem::create_directory(folder.path() / "Sub");
    CRecordingListener listener;
    fetchAll(vanto::newObject<vanto::win32::CFileSystem>(), *fileUri(folder.path(), true),
             listener);
    std::map<std::string, vanto::P<CFilesFoldersListCtrlThreadItem>> byName;
    for (const auto& item : listener.items()) {
        byName[item->getName().toStdString()] = item;
    }
    ASSERT_EQ(byName.size(), 5u);
    for (const auto& [name, item] : byName) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(item->getIconUri()) << "every local item has an icon";
        EXPECT_FALSE(item->getTypeName().isNull());
    }
    EXPECT_EQ(byName["notes.txt"]->getTypeName(), byName["NOTES2.TXT"]->getTypeName());
    EXPECT_EQ(byName["notes.txt"]->getIconUri()->toString(),
              byName["NOTES2.TXT"]->getIconUri()->toString());
    EXPECT_EQ(byName["data.zzunknownext"]->getTypeName(), vanto::String("ZZUNKNOWNEXT File"));
    EXPECT_EQ(byName["plain"]->getTypeName(), vanto::String("File"));
    EXPECT_EQ(byName["Sub"]->getTypeName(), vanto::String("Folder"));
    EXPECT_NE(byName["Sub"]->getIconUri()->toString(), byName["Sub"]->getOpenIconUri()->toString());
    EXPECT_EQ(byName["Sub"]->getSize(), -1);
    EXPECT_EQ(byName["notes.txt"]->getSize(), 10);
}

}  // namespace
}  // namespace common::components::wx
