/*
 * Checks the small tables that turn track mode, sector type and write type into codes for the
 * drive layer, and the widening of 2048-byte blocks to 2352-byte raw sectors inside the transfer
 * buffer.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/scsi/ScsiManager.h"
#include "legacy/writer/SectorCodes.h"

namespace {

TEST(SectorCodesTest, TrackCodesForTheDriveLayer) {
    const DriverContext ctx;
    const struct {
        int mode, sectorType, writeCode;
    } writeCodes[] = {{1, 8, 1}, {3, 10, 2}, {2, 13, 3}, {1, -3, 15},
                      {1, 0, 3}, {2, 0, 3},  {3, 0, 4},  {4, 0, -1}};
    for (const auto& c : writeCodes) {
        // The code depends on both values: mode 1 gives 1, 15 or 3 for sector types 8, -3 and 0.
        // An unknown mode gives -1.
        EXPECT_EQ(driveWriteCode(ctx, c.mode, c.sectorType), c.writeCode)
            << c.mode << "/" << c.sectorType;
    }
    const std::pair<int, int> modes[] = {{1, 0}, {2, 0}, {3, 4}, {0, -1}, {4, -1}};
    for (const auto& [mode, code] : modes) {
        EXPECT_EQ(trackModeCode(mode), code) << mode;
    }
    const std::pair<int, int> types[] = {{0, 0}, {3, 3}, {4, 5}, {-1, 5}};
    for (const auto& [type, code] : types) {
        EXPECT_EQ(writeTypeCode(type), code) << type;
    }
}

TEST(SectorCodesTest, RawSetUpWidensUserBlocksInPlace) {
    ScsiManager manager;
    ScsiBaseDevice device(manager);
    DriverContext ctx;
    ctx.writer = &device;
    uint8_t* buffer = device.transferBuffer();
    for (int i = 0; i < 3; ++i) {
        std::memset(buffer + i * 2048, 'a' + i, 2048);
    }
    // Not a raw set-up: nothing changes.
    EXPECT_EQ(expandToRawSectors(ctx, 3, 2048), 2048u);
    EXPECT_EQ(buffer[2048], 'b');
    ctx.currentWriteMode = 4;
    EXPECT_EQ(expandToRawSectors(ctx, 3, 2336), 2336u);
    // Sector 0 reaches to byte 2351, over block 1 at byte 2048, so blocks widened front to back in
    // place would overwrite each other. Each sector is 16 zeros, 2048 data bytes and 288 zeros.
    EXPECT_EQ(expandToRawSectors(ctx, 3, 2048), 2352u);
    for (int i = 0; i < 3; ++i) {
        const uint8_t* sector = buffer + i * 2352;
        EXPECT_EQ(std::vector<uint8_t>(sector, sector + 16), std::vector<uint8_t>(16, 0)) << i;
        EXPECT_EQ(std::vector<uint8_t>(sector + 16, sector + 2064),
                  std::vector<uint8_t>(2048, static_cast<uint8_t>('a' + i)))
            << i;
        EXPECT_EQ(std::vector<uint8_t>(sector + 2064, sector + 2352), std::vector<uint8_t>(288, 0))
            << i;
    }
}

}  // namespace
