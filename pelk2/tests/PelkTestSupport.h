#pragma once
// What the engine's tests share: handles released at the end of a scope, UTF-16 and UTF-8
// texts, the fake drive set with an instance that enumerated it, and a scratch folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pelk2/pelk2.h"
#include "pelk2/testsupport/FakeDriveSet.h"

namespace pelktest {

namespace stdfs = std::filesystem;
using pelk2::testsupport::CFakeDriveSet;

// Owns one reference to a handle.
class Handle {
public:
    Handle() = default;
    explicit Handle(PELK_HANDLE handle) : m_handle(handle) {}
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~Handle() {
        if (m_handle) {
            PELK_Release(m_handle);
        }
    }
    PELK_HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    PELK_HANDLE m_handle = nullptr;
};

inline std::u16string u16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

inline std::string narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) {
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

inline void writeText(const stdfs::path& file, const std::string& bytes) {
    stdfs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string readText(const stdfs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The output of a shell command (stderr too) and its exit status.
inline std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return output;
    }
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int result = ::pclose(pipe);
    if (status) {
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }
    return output;
}

inline bool haveTool(const std::string& tool) {
    int status = 0;
    run("command -v " + tool, &status);
    return status == 0;
}

inline std::string quoted(const stdfs::path& path) {
    std::string out = "'";
    for (char c : path.string()) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The fake drives, an instance that enumerated them and a scratch folder; at the end every
// handle a test took must be released.
class PelkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = stdfs::temp_directory_path() /
                   ("tw-pelk-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(m_folder);
        stdfs::create_directories(m_folder);
        ::setenv("XDG_STATE_HOME", m_folder.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        m_drives = std::make_unique<CFakeDriveSet>();
        m_instance = Handle(PELK_Create(PELK_API_VERSION));
        ASSERT_TRUE(m_instance);
        ASSERT_EQ(PELK_EnumerateDrives(m_instance.get()), 1);
    }
    void TearDown() override {
        m_instance = Handle();
        EXPECT_EQ(PELK_GetLiveHandleCount(), 0) << "a handle was not released";
        m_drives.reset();
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }

    Handle drive(pelk2::testsupport::FakeSlot slot) {
        return Handle(PELK_OpenDrive(m_instance.get(), slot));
    }
    Handle disc(pelk2::testsupport::FakeSlot slot) {
        const Handle opened = drive(slot);
        return Handle(PELK_DriveOpenDisc(opened.get()));
    }

    stdfs::path m_folder;
    std::unique_ptr<CFakeDriveSet> m_drives;
    Handle m_instance;
};

}  // namespace pelktest
