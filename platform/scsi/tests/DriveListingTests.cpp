/*
 * Checks the listing of optical drives twice, against a made-up sysfs tree and against the
 * machine's own drives. The fixture builds folders and links under the temporary directory, and
 * its tests hand that root to the listing, so results do not depend on the hardware. The last test
 * lists the real drives, sends INQUIRY and GET CONFIGURATION through the read-only guard, and
 * compares the answers with sysfs and with command-line tools where these give output. It is
 * skipped when no drive is found.
 */
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/scsi/DriveListing.h"
#include "platform/scsi/Opcodes.h"
#include "platform/scsi/ReadOnlyGuard.h"
#include "platform/scsi/SgIoDevice.h"

namespace platform::scsi {
namespace {

namespace fsys = std::filesystem;

// A small sysfs tree: class/block entries linking to block folders whose "device" links to a
// SCSI device folder named host:channel:target:lun.
class SysfsTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so tests running side by side do not
        // delete each other's tree. Leftovers under the same name are removed before building.
        m_root = fsys::temp_directory_path() /
                 ("tw-sysfs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fsys::remove_all(m_root);
        fsys::create_directories(m_root / "class/block");
    }
    void TearDown() override { fsys::remove_all(m_root); }

    static void write(const fsys::path& file, const std::string& text) {
        fsys::create_directories(file.parent_path());
        // The newline mirrors real sysfs attributes, so the listing has to strip it from the
        // values it returns.
        std::ofstream(file) << text << "\n";
    }
    void addDrive(const std::string& name, const std::string& address, const std::string& vendor,
                  const std::string& model, const char* maxSectorsKb) {
        const fsys::path device = m_root / "devices" / address;
        write(device / "vendor", vendor);
        write(device / "model", model);
        write(device / "rev", "1.02");
        const fsys::path block = m_root / "devices" / address / "block" / name;
        fsys::create_directories(block);
        // This link points back up to a folder that contains it, so the tree has a loop. Removal
        // in TearDown is unaffected, since remove_all deletes links without following them.
        fsys::create_directory_symlink(device, block / "device");
        // A null limit leaves the queue file out altogether, which is the case of an unknown
        // limit.
        if (maxSectorsKb != nullptr) {
            write(block / "queue/max_sectors_kb", maxSectorsKb);
        }
        fsys::create_directory_symlink(block, m_root / "class/block" / name);
    }

    fsys::path m_root;
};

TEST_F(SysfsTree, ListsOpticalDrivesWithTheirScsiAddressAndLimits) {
    // Added out of order, with numbers that tell numeric order from text order: as text, sr10
    // would come before sr2.
    addDrive("sr10", "3:0:1:0", "TARNWELL", "WRITER 10", "1024");
    addDrive("sr2", "1:0:4:0", "ACME    ", "DVDRW X2        ", "64");
    addDrive("sr0", "0:0:0:0", "ATAPI", "iHAS124", nullptr);
    // A disk and an optical entry without a SCSI device are left out.
    addDrive("sda", "0:0:1:0", "ATA", "DISK", "1280");
    fsys::create_directories(m_root / "class/block/sr9");

    const auto drives = listOpticalDrivesInSysfs(m_root.string());
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].name, "sr0");
    EXPECT_EQ(drives[1].name, "sr2");
    EXPECT_EQ(drives[2].name, "sr10");

    EXPECT_EQ(drives[1].devicePath, "/dev/sr2");
    EXPECT_EQ(drives[1].host, 1);
    EXPECT_EQ(drives[1].target, 4);
    // The padding blanks written into the tree must be gone from vendor and model.
    EXPECT_EQ(drives[1].vendor, "ACME");
    EXPECT_EQ(drives[1].model, "DVDRW X2");
    EXPECT_EQ(drives[1].revision, "1.02");
    EXPECT_EQ(drives[1].maxTransfer, 65536u);
    // 1 MiB queue limit: within the drive layer's 310000-byte buffer.
    EXPECT_EQ(drives[2].maxTransfer, 310000u);
    EXPECT_EQ(drives[2].host, 3);
    EXPECT_EQ(drives[2].target, 1);
    // No queue limit known: 64 KiB.
    EXPECT_EQ(drives[0].maxTransfer, 65536u);
}

TEST_F(SysfsTree, MissingTreeListsNothing) {
    EXPECT_TRUE(listOpticalDrivesInSysfs((m_root / "nothing").string()).empty());
}

// Returns what the command prints, or an empty string if it cannot be started; callers take empty
// output as "tool not available" and skip their comparison. The exit status is not reported. The
// pointer's deleter closes the pipe on return, which also waits for the command to end.
std::string runTool(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) {
        return output;
    }
    std::array<char, 512> chunk{};
    std::size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0) {
        output.append(chunk.data(), n);
    }
    return output;
}

// Reaches real drives, through the read-only guard only.
TEST(RealDrive, ListingAndInquiryAgreeWithSysfsAndSgInq) {
    const auto drives = listOpticalDrives();
    if (drives.empty()) {
        GTEST_SKIP() << "no optical drive (/dev/sr*) on this machine";
    }
    const auto fromSysfs = listOpticalDrivesInSysfs();
    ASSERT_EQ(drives.size(), fromSysfs.size());
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const OpticalDrive& drive = drives[i];
        EXPECT_EQ(drive.name, fromSysfs[i].name);
        EXPECT_EQ(drive.host, fromSysfs[i].host);
        EXPECT_EQ(drive.target, fromSysfs[i].target);
        // A drive that is listed but cannot be accessed is compared by name and address only;
        // opening it below would fail the test.
        if (!drive.accessProblem.empty()) {
            continue;
        }
        CSgIoDevice device(drive.devicePath);
        ASSERT_TRUE(device.open()) << device.lastErrorText();
        CReadOnlyGuard guard(device);
        std::vector<std::uint8_t> answer(36);
        ScsiResult result;
        ASSERT_TRUE(guard.execute(
            ScsiRequest::make({op::kInquiry, 0, 0, 0, 36, 0}, ScsiDirection::fromDevice, answer),
            result))
            << result.errorText;
        std::string vendor(answer.begin() + 8, answer.begin() + 16);
        // For a field of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole
        // string is erased.
        vendor.erase(vendor.find_last_not_of(' ') + 1);
        EXPECT_EQ(vendor, drive.vendor);
        const std::string sgInq = runTool("sg_inq " + drive.devicePath + " 2>/dev/null");
        if (!sgInq.empty()) {
            EXPECT_NE(sgInq.find(vendor), std::string::npos) << sgInq;
        }
        // The current profile agrees with sg_get_config's raw answer (bytes 6-7).
        std::vector<std::uint8_t> config(8);
        ASSERT_TRUE(
            guard.execute(ScsiRequest::make({op::kGetConfiguration, 0x02, 0, 0, 0, 0, 0, 0, 8, 0},
                                            ScsiDirection::fromDevice, config),
                          result))
            << result.errorText;
        const std::string raw =
            runTool("sg_get_config --raw --readonly --rt=2 " + drive.devicePath + " 2>/dev/null");
        if (raw.size() >= 8) {
            EXPECT_EQ(static_cast<std::uint8_t>(raw[6]), config[6]);
            EXPECT_EQ(static_cast<std::uint8_t>(raw[7]), config[7]);
        }
        // Writing commands never reach the drive.
        EXPECT_FALSE(guard.execute(
            ScsiRequest::make({op::kBlank, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), result));
    }
}

}  // namespace
}  // namespace platform::scsi
