#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "vanto/core/URI.h"
#include "vanto/win32/Process.h"
#include "vanto/win32/ProcessInformation.h"

namespace vanto::win32 {
namespace {

P<IProcessInformation> find(const std::vector<P<IProcessInformation>>& list, std::int32_t id) {
    for (const auto& entry : list) {
        if (entry->getProcessId() == id) {
            return entry;
        }
    }
    return nullptr;
}

TEST(ProcessInformation, TheStatLineGivesTheParentAndTheShortName) {
    const struct {
        const char* stat;
        bool parsed;
        std::int32_t parent;
        const char* name;
    } cases[] = {
        {"123 (bash) S 1 123 123 0 -1", true, 1, "bash"},
        {"77 (a) b (c) R 42 77 0", true, 42, "a) b (c"},
        {"2 (kthreadd) S 0 0 0", true, 0, "kthreadd"},
        {"9 () Z 5 0", true, 5, ""},
        {"9 (name) S", false, 0, ""},
        {"9 (name) S x", false, 0, ""},
        {"9 name S 5", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        std::int32_t parent = -7;
        String name;
        EXPECT_EQ(parseProcessStat(c.stat, parent, name), c.parsed) << c.stat;
        if (c.parsed) {
            EXPECT_EQ(parent, c.parent) << c.stat;
            EXPECT_EQ(name.toStdString(), c.name) << c.stat;
        }
    }
}

TEST(ProcessInformation, TheSnapshotListsThisProcessAndItsChildren) {
    const P<IProcess> child = newObject<CProcessFactory>()->createProcess(
        uriOfNativePath(String::fromUTF8Bytes(TW_TEST_CHILD)), String("sleep"), {}, {}, 0);
    const auto list = snapshotProcesses();
    child->terminate(30000);

    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->getProcessId() < b->getProcessId();
    }));
    const P<IProcessInformation> self = find(list, ::getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->getParentProcessId(), ::getppid());
    EXPECT_EQ(self->getFileName().toStdString(),
              std::filesystem::read_symlink("/proc/self/exe").filename().string());
    const P<IProcessInformation> started = find(list, child->getProcessId());
    ASSERT_TRUE(started);
    EXPECT_EQ(started->getParentProcessId(), ::getpid());
    EXPECT_EQ(started->getFileName().toStdString(), "vanto_win32_test_child");
}

}  // namespace
}  // namespace vanto::win32
