// A FAT file system on a mounted stick: the label FAT keeps, the causes read from the tools'
// words, the real mkfs.fat on an image file, and the order of the steps with a failure at
// each of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "vanto/data/tests/PythonRunner.h"
#include "vanto/win32/FatFormat.h"
#include "vanto/win32/tests/VolumeFormatTestBed.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;
using testing::CVolumeFormatTestBed;
using testing::fatLabelOfImage;

TEST(FatFormatTest, LabelsAsFatKeepsThem) {
    struct SCase {
        const char16_t* text;
        const char* label;
    } const cases[] = {
        {u"My Music", "MY MUSIC"}, {u"Songs for the long drive", "SONGS FOR T"},
        {u"a.b/c:d", "A_B_C_D"},   {u"Lieder \u00e4", "LIEDER _"},
        {u"", "NO NAME"},          {u"trail   ", "TRAIL"},
    };
    for (const SCase& item : cases) {
        EXPECT_EQ(fatVolumeLabel(String(item.text)), item.label) << item.label;
    }
}

TEST(FatFormatTest, NamesTheCauseOfAFailedTool) {
    struct SCase {
        const char* output;
        const char* text;
    } const cases[] = {
        {"umount: /media/stick: target is busy.\n",
         "The stick cannot be unmounted: the device is busy (a program still uses a file on "
         "it)."},
        {"mkfs.fat: unable to open /dev/sdb1: Permission denied\n",
         "The stick cannot be unmounted: no permission (the system does not let this user do "
         "that)."},
        {"Error unmounting /dev/sdb1: GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorized",
         "The stick cannot be unmounted: no permission (the system does not let this user do "
         "that)."},
        {"first\nsomething else went wrong\n",
         "The stick cannot be unmounted: something else went wrong."},
        {"", "The stick cannot be unmounted: the tool ended with code 3."},
    };
    for (const SCase& item : cases) {
        EXPECT_EQ(
            describeToolFailure("The stick cannot be unmounted", SystemToolRun{3, item.output})
                .toStdString(),
            item.text);
    }
}

TEST(FatFormatTest, AMissingToolIsNamed) {
    try {
        runSystemTool("tw-no-such-tool", {});
        FAIL() << "no error";
    } catch (const CException& failure) {
        EXPECT_NE(failure.getMessage().toStdString().find("tw-no-such-tool is not installed"),
                  std::string::npos);
    }
}

TEST(FatFormatTest, MakesAFatFileSystemWithTheLabelOnAnImage) {
    const vanto::testing::TemporaryFolder folder;
    const fs::path image = folder.path() / "stick.img";
    CVolumeFormatTestBed bed(folder.path() / "mnt", image, "ext4");
    CSystemVolumeFormatSteps().makeFatFileSystem(image.string(),
                                                 fatVolumeLabel(String(u"My Music")));
    EXPECT_EQ(fatLabelOfImage(image), "MY MUSIC");
    const SystemToolRun check = runSystemTool("fsck.fat", {"-n", image.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const SystemToolRun kind = runSystemTool("file", {"-s", image.string()});
    EXPECT_NE(kind.output.find("MY MUSIC"), std::string::npos) << kind.output;
    // A device that is not there: the step and the tool's words.
    try {
        CSystemVolumeFormatSteps().makeFatFileSystem((folder.path() / "gone").string(), "X");
        FAIL() << "no error";
    } catch (const CException& failure) {
        EXPECT_EQ(failure.getMessage().toStdString().rfind("The stick cannot be formatted: ", 0),
                  0u)
            << failure.getMessage().toStdString();
    }
}

TEST(FatFormatTest, UnmountsFormatsAndMountsAgainOrStopsAtTheFailedStep) {
    struct SCase {
        const char* failStep;
        std::vector<std::string> steps;
        const char* error;
    } const cases[] = {
        {"", {"unmount /dev/sdx1", "format /dev/sdx1 MY MUSIC", "mount /dev/sdx1 "}, nullptr},
        {"unmount", {"unmount /dev/sdx1"}, "The step unmount failed: the device is busy"},
        // A failed format mounts the stick again as it was.
        {"format",
         {"unmount /dev/sdx1", "format /dev/sdx1 MY MUSIC", "mount /dev/sdx1 "},
         "The step format failed: the device is busy"},
        {"mount",
         {"unmount /dev/sdx1", "format /dev/sdx1 MY MUSIC", "mount /dev/sdx1 "},
         "The step mount failed: the device is busy"},
    };
    for (const SCase& item : cases) {
        const vanto::testing::TemporaryFolder folder;
        const fs::path mount = folder.path() / "mnt";
        CVolumeFormatTestBed bed(mount, folder.path() / "stick.img");
        bed.failStep = item.failStep;
        std::vector<std::string> expected = item.steps;
        if (!expected.empty() && expected.back().rfind("mount ", 0) == 0) {
            expected.back() += mount.string();
        }
        try {
            const String root = formatVolumeAsFat(String::fromUTF8Bytes(mount.string() + "/"),
                                                  String(u"My Music"), bed);
            EXPECT_EQ(item.error, nullptr) << item.failStep;
            EXPECT_EQ(root.toStdString(), mount.string() + "/");
            EXPECT_EQ(fatLabelOfImage(folder.path() / "stick.img"), "MY MUSIC");
        } catch (const CException& failure) {
            ASSERT_NE(item.error, nullptr) << failure.getMessage().toStdString();
            EXPECT_EQ(failure.getMessage().toStdString().rfind(item.error, 0), 0u)
                << failure.getMessage().toStdString();
        }
        EXPECT_EQ(bed.steps(), expected) << item.failStep;
    }
}

TEST(FatFormatTest, AFolderThatIsNoMountPointIsNotFormatted) {
    const vanto::testing::TemporaryFolder folder;
    CVolumeFormatTestBed bed(folder.path() / "mnt", folder.path() / "stick.img");
    EXPECT_THROW(formatVolumeAsFat(String::fromUTF8Bytes((folder.path() / "other").string()),
                                   String(u"X"), bed),
                 CException);
    EXPECT_TRUE(bed.steps().empty());
}

}  // namespace
}  // namespace vanto::win32
