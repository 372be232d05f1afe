#pragma once
// Fake optical drives for tests of the disc-access engine and what is built on it: four fake
// MMC drives on a bus of their own that the drive layer lists while the set lives, so that
// every engine instance made meanwhile enumerates them; and a small consistent DVD-Video
// folder on disk.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scsi/ScsiBus.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "platform/scsi/fake/VirtualClock.h"

namespace pelk2::testsupport {

// The drives in the engine's order.
enum FakeSlot : int {
    kBlankDvdR = 0,
    // A DVD+RW holding an ISO 9660 / Joliet file system titled kDataTitle with a folder "A"
    // and the 10-byte file "b.txt" (kDataFileBytes) at its top level.
    kDvdPlusRwWithData = 1,
    kBlankCdR = 2,
    kEmptyDrive = 3,
    kSlotCount = 4,
};

inline constexpr const char* kVendor = "TARNWELL";
inline constexpr const char* kDataTitle = "PELKDATA";
inline constexpr const char* kDataFileBytes = "0123456789";

// One set at a time per process; the drive layer is pointed back at the machine's drives when
// the set goes. Not thread-safe itself; the drives are.
class CFakeDriveSet {
public:
    CFakeDriveSet();
    ~CFakeDriveSet();
    CFakeDriveSet(const CFakeDriveSet&) = delete;
    CFakeDriveSet& operator=(const CFakeDriveSet&) = delete;

    platform::scsi::fake::CFakeMmcDrive& drive(FakeSlot slot) { return *m_drives[slot]; }
    // The product name of the drive's inquiry data ("DVD-R DRIVE" ...); the engine names the
    // drive "TARNWELL " + product.
    static std::string product(FakeSlot slot);
    // The path the engine gives the drive ("attached0" ..., or the device path set for it).
    static std::string path(FakeSlot slot);
    // The device path the drive of the slot is attached with in the sets made from now on;
    // empty: its name "attachedN". A test that reads a medium as a file, as the program reads
    // /dev/srN, names the file that holds the medium's blocks (a CFileStore's).
    static void setDevicePath(FakeSlot slot, std::string devicePath);
    // Writes the recorded blocks of the drive's disc (block 0 to the end of its last track) to
    // a file, as a disc image; false without a disc or when the file cannot be written.
    bool saveMedium(FakeSlot slot, const std::filesystem::path& file);
    platform::scsi::fake::CVirtualClock& clock() { return m_clock; }

private:
    platform::scsi::fake::CVirtualClock m_clock;
    std::unique_ptr<platform::scsi::CScsiBus> m_bus;
    std::array<std::unique_ptr<platform::scsi::fake::CFakeMmcDrive>, kSlotCount> m_drives;
};

// The ISO 9660 / Joliet image (2048-byte blocks) of the data the DVD+RW of a set holds.
std::vector<uint8_t> dataDiscImage();

// Writes a consistent DVD-Video folder of two title sets into folder (created). Where its files
// start, in sectors from the start of VIDEO_TS.IFO, is kVideoTsOffsets.
void writeVideoTsFolder(const std::filesystem::path& folder);
struct VideoTsOffset {
    const char* name;
    int64_t sector;
};
inline constexpr VideoTsOffset kVideoTsOffsets[] = {
    {"VIDEO_TS.IFO", 0},   {"VIDEO_TS.VOB", 2},   {"VIDEO_TS.BUP", 38},  {"VTS_01_0.IFO", 40},
    {"VTS_01_0.VOB", 42},  {"VTS_01_1.VOB", 47},  {"VTS_01_2.VOB", 107}, {"VTS_01_0.BUP", 147},
    {"VTS_02_0.IFO", 149}, {"VTS_02_1.VOB", 151}, {"VTS_02_0.BUP", 171},
};

}  // namespace pelk2::testsupport
