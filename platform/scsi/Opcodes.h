/*
 * Names the first byte of each command block, the value by which defaultCommandTimeout and
 * isReadOnlyOpcode pick their cases. An opcode added here alone gets the default timeout of 30 s
 * and is refused by the read-only guard until it has a case there.
 */
#pragma once

#include <cstdint>

namespace platform::scsi::op {

// Operation codes of the SCSI and MMC commands the drive layer sends.
inline constexpr std::uint8_t kTestUnitReady = 0x00;
inline constexpr std::uint8_t kRequestSense = 0x03;
inline constexpr std::uint8_t kFormatUnit = 0x04;
// The top three bits of an opcode give its group and so the length of the command block: 0x08 >> 5
// is 0, a 6-byte command.
inline constexpr std::uint8_t kRead6 = 0x08;
inline constexpr std::uint8_t kWrite6 = 0x0A;
inline constexpr std::uint8_t kInquiry = 0x12;
inline constexpr std::uint8_t kModeSelect6 = 0x15;
inline constexpr std::uint8_t kModeSense6 = 0x1A;
inline constexpr std::uint8_t kStartStopUnit = 0x1B;
inline constexpr std::uint8_t kPreventAllowRemoval = 0x1E;
// From here to kSendCueSheet the commands are 10 bytes long: 0x23 >> 5 is 1 and 0x5D >> 5 is 2.
inline constexpr std::uint8_t kReadFormatCapacities = 0x23;
inline constexpr std::uint8_t kReadCapacity = 0x25;
inline constexpr std::uint8_t kRead10 = 0x28;
inline constexpr std::uint8_t kWrite10 = 0x2A;
inline constexpr std::uint8_t kSeek10 = 0x2B;
inline constexpr std::uint8_t kVerify10 = 0x2F;
inline constexpr std::uint8_t kSynchronizeCache = 0x35;
inline constexpr std::uint8_t kReadSubChannel = 0x42;
inline constexpr std::uint8_t kReadToc = 0x43;
inline constexpr std::uint8_t kReadHeader = 0x44;
inline constexpr std::uint8_t kGetConfiguration = 0x46;
inline constexpr std::uint8_t kGetEventStatus = 0x4A;
inline constexpr std::uint8_t kReadDiscInformation = 0x51;
inline constexpr std::uint8_t kReadTrackInformation = 0x52;
inline constexpr std::uint8_t kReserveTrack = 0x53;
inline constexpr std::uint8_t kSendOpcInformation = 0x54;
inline constexpr std::uint8_t kModeSelect10 = 0x55;
inline constexpr std::uint8_t kRepairTrack = 0x58;
inline constexpr std::uint8_t kModeSense10 = 0x5A;
inline constexpr std::uint8_t kCloseTrackSession = 0x5B;
inline constexpr std::uint8_t kReadBufferCapacity = 0x5C;
inline constexpr std::uint8_t kSendCueSheet = 0x5D;
// From here on the commands are 12 bytes long: 0xA1 >> 5 is 5.
inline constexpr std::uint8_t kBlank = 0xA1;
inline constexpr std::uint8_t kSendKey = 0xA3;
inline constexpr std::uint8_t kReportKey = 0xA4;
inline constexpr std::uint8_t kLoadUnloadMedium = 0xA6;
inline constexpr std::uint8_t kRead12 = 0xA8;
inline constexpr std::uint8_t kWrite12 = 0xAA;
inline constexpr std::uint8_t kGetPerformance = 0xAC;
inline constexpr std::uint8_t kReadDiscStructure = 0xAD;
inline constexpr std::uint8_t kSetStreaming = 0xB6;
// The values do not rise strictly here: 0xBF stands before 0xB9, so look through the whole list
// before adding one.
inline constexpr std::uint8_t kSendDiscStructure = 0xBF;
inline constexpr std::uint8_t kReadCdMsf = 0xB9;
inline constexpr std::uint8_t kSetCdSpeed = 0xBB;
inline constexpr std::uint8_t kMechanismStatus = 0xBD;
inline constexpr std::uint8_t kReadCd = 0xBE;

}  // namespace platform::scsi::op
