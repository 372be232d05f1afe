#include <gtest/gtest.h>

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
    const std::optional<std::uint64_t> free =
        freeBytesOfVolume(std::filesystem::temp_directory_path().string());
    ASSERT_TRUE(free);
    EXPECT_EQ(*free, std::filesystem::space(std::filesystem::temp_directory_path()).available);
    EXPECT_FALSE(freeBytesOfVolume("/nonexistent/tw-volume"));
}

}  // namespace
}  // namespace vanto::win32
