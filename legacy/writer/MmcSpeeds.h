#pragma once
// Speeds as the writer's drivers handle them: factors of a medium's 1x rate against the
// drive's kilobytes per second, the fixed factor lists offered to users, the rounding of a
// measured rate to a nominal factor, the drive's performance data, and setting a speed with
// SET STREAMING or SET CD SPEED. Failed commands post the SCSI error report.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "legacy/writer/DeviceFactory.h"

// kB/s of 1x: 176 on CD (and an unknown medium), 1385 on DVD and HD DVD, 4496 on BD.
uint32_t speedUnit(int mediumIndex);
double kbpsToFactor(double kbps, int mediumIndex);
// Truncated.
uint32_t factorToKbps(double factor, int mediumIndex);

// The largest offered list whose last factor is at most maxFactor: 1; 1, 2; 1, 2, 4, ... up
// to 78. Empty when none fits.
std::vector<uint32_t> speedListFor(double maxFactor);
std::vector<double> speedListForDouble(double maxFactor);

// Lists of read factors offered for a drive's maximum: each ladder cut after every rung.
const std::vector<std::vector<uint32_t>>& cdReadSpeedLists();
const std::vector<std::vector<uint32_t>>& dvdReadSpeedLists();
// The list whose largest factor lies nearest the target (the first of equals); none for a
// target of 0 or below, or when no list is nearer than the target itself.
std::optional<size_t> closestSpeedList(const std::vector<std::vector<uint32_t>>& lists,
                                       double target);

// The rate of the nominal factor (1, 2, 2.4, 4, 6 ... on CD and DVD, with 3, 5 on DVD-RAM)
// that lies within 0.11x of the rate, 0 when none does. Other media keep the rate.
double roundToNominalSpeed(int mediumIndex, double kbps);

// The 28-byte performance descriptor of SET STREAMING.
struct PerformanceDescriptor {
    uint8_t flags = 0;  // bits 3-4 WRC, bit 2 RDD, bit 1 Exact, bit 0 RA
    uint32_t startLba = 0;
    uint32_t endLba = 0;
    uint32_t readSize = 0;  // kB
    uint32_t readTime = 0;  // ms
    uint32_t writeSize = 0;
    uint32_t writeTime = 0;

    std::array<uint8_t, 28> bytes() const;
};
constexpr uint8_t kStreamingRandomAccess = 0x01;
constexpr uint8_t kStreamingExact = 0x02;
constexpr uint8_t kStreamingRestoreDefaults = 0x04;

// The fastest rate the drive names in its nominal performance (reading, or writing when
// writable); 0 when it cannot tell or names more than 100 descriptors.
uint32_t getMaximumPerformance(DriverContext& ctx, bool writable);
// GET PERFORMANCE of the type from lba; count is how many descriptors to ask for and becomes
// how many came. The answer with its 8-byte header.
bool getPerformance(DriverContext& ctx, uint8_t byte1, uint32_t lba, uint8_t type,
                    uint32_t descriptorSize, uint32_t& count, std::vector<uint8_t>& out);

// The fastest speed (X) the drive names for the disc in it, as the nominal speed of the disc
// type `kind` (3 for reading, 4, 7 or 8 for writing).
double maximumSpeedOfMedium(DeviceContext& ctx, int kind);

// FFFFh: as fast as the drive can.
constexpr uint32_t kFastestCdSpeed = 0xFFFF;
bool setCdSpeed(DriverContext& ctx, uint32_t readKbps, uint32_t writeKbps);
bool setStreaming(DriverContext& ctx, const PerformanceDescriptor& descriptor);

// The write speed descriptor of mode page 2Ah (4 bytes, the speed in bytes 2-3) nearest the
// target; false without page or descriptors.
bool closestPageSpeed(MediumDriver& medium, uint32_t targetKbps, std::array<uint8_t, 4>& out);
// The drive's write speed descriptor (GET PERFORMANCE type 3) nearest the target, as a
// performance descriptor ending at its end or at endLba; false when none lies between 1x
// and 60x.
bool chooseWriteSpeedDescriptor(MediumDriver& medium, uint32_t targetKbps, uint32_t endLba,
                                PerformanceDescriptor& out);

// A requested write speed: a factor, or a rate in kB/s that takes precedence.
struct SpeedRequest {
    double factor = 0;
    uint32_t kbps = 0;
};
// How setWriteSpeed chooses: 0 the default descriptor, 1 SET CD SPEED first, 2 the drive's
// nearest write speed descriptor, 3 the nearest speed of page 2Ah with SET CD SPEED first.
bool setWriteSpeed(MediumDriver& medium, const SpeedRequest& request, uint32_t endLba, int method);
