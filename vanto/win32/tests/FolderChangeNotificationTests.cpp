#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vanto/win32/FolderChangeNotification.h"

namespace {

namespace fs = std::filesystem;

struct SFolder {
    SFolder() {
        path = fs::temp_directory_path() /
               ("folder-watch-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(path / "sub");
        std::ofstream(path / "present.txt") << "x";
        std::ofstream(path / "sub" / "inner.txt") << "x";
    }
    ~SFolder() { fs::remove_all(path); }
    fs::path path;
    static inline int count = 0;
};

}  // namespace

TEST(FolderChangeNotificationTest, ChangesOfTheFolderSignalUntilRearmed) {
    struct SCase {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool signals;
    };
    const std::vector<SCase> cases = {
        {"file created", [](const fs::path& p) { std::ofstream(p / "new.txt") << "1"; }, true},
        {"folder created", [](const fs::path& p) { fs::create_directory(p / "newdir"); }, true},
        {"file renamed",
         [](const fs::path& p) { fs::rename(p / "present.txt", p / "renamed.txt"); }, true},
        {"file deleted", [](const fs::path& p) { fs::remove(p / "present.txt"); }, true},
        {"file grown",
         [](const fs::path& p) { std::ofstream(p / "present.txt", std::ios::app) << "more"; },
         true},
        {"file read", [](const fs::path& p) { std::ifstream(p / "present.txt").get(); }, false},
        {"change in a subfolder",
         [](const fs::path& p) { std::ofstream(p / "sub" / "deep.txt") << "1"; }, false},
    };
    for (const SCase& c : cases) {
        SFolder folder;
        vanto::win32::CFolderChangeNotification notification(folder.path.string());
        ASSERT_TRUE(notification.isValid());
        EXPECT_FALSE(notification.isSignalled()) << c.what;
        c.change(folder.path);
        EXPECT_EQ(notification.isSignalled(), c.signals) << c.what;
        EXPECT_EQ(notification.isSignalled(), c.signals) << c.what << " (stays)";
        notification.rearm();
        EXPECT_FALSE(notification.isSignalled()) << c.what << " after rearm";
    }
}

TEST(FolderChangeNotificationTest, MissingFolderIsNeverSignalled) {
    vanto::win32::CFolderChangeNotification notification("/nonexistent/folder/here");
    EXPECT_FALSE(notification.isValid());
    EXPECT_FALSE(notification.isSignalled());
    notification.rearm();
    EXPECT_FALSE(notification.isSignalled());
}
