// Pipe sockets whose paths are longer than a socket address holds: a runtime folder deep in a
// long path must still give a server that clients reach.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "vanto/win32/PipeSocket.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

class LongSocketPath : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pipe-path-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root / std::string(60, 'f') / std::string(60, 'g');
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_root;
    fs::path m_folder;
};

TEST_F(LongSocketPath, AServerThereIsReachedAndItsFileRemovedWhenItGoes) {
    const std::string path = PathOf("instance.sock");
    ASSERT_GT(path.size(), sizeof(sockaddr_un::sun_path));
    auto listener = CPipeListener::create(path);
    ASSERT_NE(listener, nullptr) << std::strerror(errno);
    EXPECT_TRUE(fs::is_socket(path));

    PipeConnectResult result = PipeConnectResult::kFailed;
    const int client = connectPipeSocket(path, result);
    ASSERT_GE(client, 0) << std::strerror(errno);
    EXPECT_EQ(result, PipeConnectResult::kConnected);
    const int served = listener->accept();
    EXPECT_GE(served, 0) << std::strerror(errno);
    ::close(client);
    ::close(served);

    listener.reset();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(connectPipeSocket(path, result), -1);
    EXPECT_EQ(result, PipeConnectResult::kNoServer);
}

TEST_F(LongSocketPath, ALiveServerIsNotTakenOverAndAStaleFileIsReplaced) {
    const std::string path = PathOf("instance.sock");
    const auto live = CPipeListener::create(path);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(CPipeListener::create(path), nullptr);
    EXPECT_EQ(errno, EADDRINUSE);

    // A socket file nobody listens on any more, as a killed server leaves it: a second name
    // keeps the file of a server that has gone, and it is put back.
    const std::string stale = PathOf("stale.sock");
    const fs::path kept = m_folder / "kept.sock";
    {
        const auto gone = CPipeListener::create(stale);
        ASSERT_NE(gone, nullptr);
        fs::create_hard_link(stale, kept);
    }
    fs::create_hard_link(kept, stale);
    ASSERT_TRUE(fs::is_socket(stale));
    EXPECT_NE(CPipeListener::create(stale), nullptr) << std::strerror(errno);
}

}  // namespace
}  // namespace vanto::win32
