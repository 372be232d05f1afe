#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "vanto/win32/VolumeSpace.h"

namespace vanto::win32 {
namespace {

TEST(VolumeSpace, OnlyTheFatDriversCountAsFat) {
    const struct {
        std::int64_t type;
        bool fat;
    } cases[] = {
        {0x4d44, true},       // msdos and vfat
        {0xEF53, false},      // ext2, ext3, ext4
        {0x2011BAB0, false},  // exFAT: large files are fine
        {0x5346544e, false},  // NTFS
        {0x01021994, false},  // tmpfs
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(isFatFileSystemType(entry.type), entry.fat) << std::hex << entry.type;
    }
    EXPECT_FALSE(isOnFat32Volume(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(isOnFat32Volume("/nonexistent/tw-volume"));
    EXPECT_FALSE(isOnFat32Volume(""));
}

TEST(VolumeSpace, FreeBytesComeFromTheVolumeOfAnExistingPath) {
    // Other programs write to the volume meanwhile: the answer is compared with the library's
    // figure taken just before and just after it, once the two agree.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
        const std::uint64_t before = std::filesystem::space(folder).available;
        const std::optional<std::uint64_t> free = freeBytesOfVolume(folder.string());
        const std::uint64_t after = std::filesystem::space(folder).available;
        ASSERT_TRUE(free);
        if (before == after || attempt == 50) {
            EXPECT_GE(*free, std::min(before, after));
            EXPECT_LE(*free, std::max(before, after));
            break;
        }
    }
    EXPECT_FALSE(freeBytesOfVolume("/nonexistent/tw-volume"));
}

}  // namespace
}  // namespace vanto::win32
