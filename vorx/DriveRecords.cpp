/*
 * Turns the fixed-layout byte records that a drive or recorder fills in into plain structs. A read
 * function asks for the record into a zeroed local buffer of exactly the record's size and hands
 * the bytes to the matching parse function, which checks the size once and then picks out fields
 * by offset. The structs own their strings, so they stay usable after the buffer is gone. Nothing
 * is cached: each read call asks the device again.
 */
#include "vorx/DriveRecords.h"

#include <array>
#include <cstring>

#include "vorx/Drive.h"

namespace vorx {

namespace {

// The limit is the field's width, because a text that fills its field has no terminator. In an
// 8-byte field, "ABC" followed by a zero gives 3 characters, and eight non-zero bytes give all 8.
// Trailing blanks are kept.
std::string text(const std::uint8_t* record, std::uint32_t offset, std::uint32_t limit) {
    const char* const start = reinterpret_cast<const char*>(record + offset);
    return std::string(start, ::strnlen(start, limit));
}

// Reads little-endian whatever the host's byte order or the field's alignment: bytes 10 27 00 00
// (hex) give 0x2710, which is 10000. The shifts work on an unsigned value, so a set top bit is
// harmless until the final cast makes it the sign.
std::int32_t int32At(const std::uint8_t* record, std::uint32_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | record[offset + static_cast<std::uint32_t>(i)];
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

DriveInfoRecord parseDriveInfo(const std::uint8_t* record, std::uint32_t size) {
    DriveInfoRecord out;
    // This one check covers every offset read below. A longer record is accepted and its extra
    // bytes are ignored.
    if (record == nullptr || size < driveinfo::kSize) {
        return out;
    }
    using namespace driveinfo;
    out.valid = true;
    out.vendor = text(record, kVendor, kProduct - kVendor);
    out.product = text(record, kProduct, kRevision - kProduct);
    out.revision = text(record, kRevision, kDriveName - kRevision);
    out.driveName = text(record, kDriveName, kHostAdapter - kDriveName);
    out.host = record[kHostAdapter];
    out.target = record[kTarget];
    out.lun = record[kLun];
    out.displayName = text(record, kDisplayName, kVersion - kDisplayName);
    // This width comes from its own constant, where the other texts run up to a later field's
    // offset.
    out.driveText = text(record, kPath, kPathField);
    out.adapterName = text(record, kAdapterName, kMaxTransfer - kAdapterName);
    // The cast back to unsigned keeps large values positive: bytes 00 00 00 80 (hex) give
    // 2147483648.
    out.maxTransfer = static_cast<std::uint32_t>(int32At(record, kMaxTransfer));
    return out;
}

WriteCapabilityRecord parseWriteCapability(const std::uint8_t* record, std::uint32_t size) {
    WriteCapabilityRecord out;
    if (record == nullptr || size < writecaps::kSize) {
        return out;
    }
    using namespace writecaps;
    out.valid = true;
    // This is the type the record itself states, not the one the caller asked for; a refused
    // record leaves it at -1.
    out.discType = int32At(record, kDiscType);
    out.maxSpeedKBs = int32At(record, kMaxSpeedKBs);
    out.speedCount = int32At(record, kSpeedCount);
    out.trackAtOnce = record[kTrackAtOnce] != 0;
    out.writes = record[kWrites] != 0;
    out.finalizes = record[kFinalizes] != 0;
    out.sessionAtOnce = record[kSessionAtOnce] != 0;
    out.multisession = record[kMultisession] != 0;
    out.simulates = record[kSimulates] != 0;
    out.underrunProtection = record[kUnderrunProtection] != 0;
    out.quickErase = record[kQuickErase] != 0;
    return out;
}

ReadCapabilityRecord parseReadCapability(const std::uint8_t* record, std::uint32_t size) {
    ReadCapabilityRecord out;
    if (record == nullptr || size < readcaps::kSize) {
        return out;
    }
    using namespace readcaps;
    out.valid = true;
    // The offset names are brought in per function because writecaps and readcaps both define
    // kDiscType.
    out.discType = int32At(record, kDiscType);
    out.maxSpeedX = int32At(record, kMaxSpeedX);
    out.readsAudio = record[kReadsAudio] != 0;
    out.readsCdText = record[kReadsCdText] != 0;
    out.reads = record[kReads] != 0;
    return out;
}

DriveInfoRecord readDriveInfo(IDrive* drive) {
    // Zeroed first, so bytes the drive leaves unwritten read as 0, false or empty text.
    std::array<std::uint8_t, driveinfo::kSize> record{};
    if (drive == nullptr || !drive->GetInfo(record.data(), record.size())) {
        return {};
    }
    return parseDriveInfo(record.data(), record.size());
}

WriteCapabilityRecord readWriteCapability(IRecorder* recorder, std::int32_t discType) {
    std::array<std::uint8_t, writecaps::kSize> record{};
    if (recorder == nullptr ||
        !recorder->GetWriteCapability(discType, record.data(), record.size())) {
        return {};
    }
    return parseWriteCapability(record.data(), record.size());
}

ReadCapabilityRecord readReadCapability(IDrive* drive, std::int32_t discType) {
    std::array<std::uint8_t, readcaps::kSize> record{};
    if (drive == nullptr || !drive->GetReadCapability(discType, record.data(), record.size())) {
        return {};
    }
    return parseReadCapability(record.data(), record.size());
}

}  // namespace vorx
