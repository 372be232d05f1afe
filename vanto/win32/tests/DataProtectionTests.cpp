#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/win32/DataProtection.h"

namespace {

// Runs the body in a child process with its own settings folder (the key is read once per
// process) and gives its exit status.
template <class Body>
int inChild(const std::filesystem::path& config, Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DataProtectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_config =
            std::filesystem::temp_directory_path() / ("tw-dpapi-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_config / "tarnwell");
    }
    void TearDown() override { std::filesystem::remove_all(m_config); }
    std::filesystem::path m_config;
};

TEST_F(DataProtectionTest, AKeyMadeForTheUserAloneProtectsAndRestores) {
    const int status = inChild(m_config, [] {
        const auto record = vanto::win32::protectData("abc");
        const auto plain = vanto::win32::unprotectData(record);
        auto changed = record;
        changed.back() ^= 1;
        return plain == std::string("abc") && !vanto::win32::unprotectData(changed) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    struct stat key {};
    ASSERT_EQ(stat((m_config / "tarnwell/dataprotection.key").c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_EQ(key.st_size, 32);
}

TEST_F(DataProtectionTest, AKeyFileOthersCanReadIsRefused) {
    const auto keyFile = m_config / "tarnwell/dataprotection.key";
    std::ofstream(keyFile) << std::string(32, 'k');
    chmod(keyFile.c_str(), 0644);
    const int status = inChild(m_config, [] {
        try {
            vanto::win32::protectData("abc");
        } catch (const vanto::CError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
