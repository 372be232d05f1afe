#pragma once
// The writer's seven drivers as constant tables: which implementation each driver puts into
// its seventeen driver slots, and which medium table serves each of the twenty disc types.
// A medium table names the slots a medium of its kind offers. The tables are data: the
// operations behind a slot are bound where they are called.

#include <array>
#include <bitset>
#include <cstddef>

// Disc types of the writer (medium index 0 "CD-ROM" to 19 "HDDVD-RW").
constexpr int kDiscTypeCount = 20;

// Driver slots F0-F16.
enum class DriverSlot : int {
    createDevice,
    destroyDevice,
    getDeviceInfo,
    readMediumInfo,
    waitUntilReady,
    getModePage,
    setModePage,
    openTray,
    closeTray,
    lockTray,
    getTransferBuffer,
    reserved11,
    getMechanismStatus,
    getBufferCapacity,
    getSenseData,
    lockDrive,
    getTrayCaps,
};
constexpr int kDriverSlotCount = 17;

// Medium slots M0-M36; M7, M8, M13 and M14 are empty in every table.
enum class MediumSlot : int {
    getReadCaps,
    getWriteCaps,
    getFreeBlocks,
    getNextWritableAddress,
    prepareTrackWrite,
    prepareDiscAtOnce,
    finishWriting,
    unused7,
    unused8,
    setWriteParameters,
    prepareTrackAtOnce,
    closeTrack,
    closeSession,
    unused13,
    unused14,
    writeBlocks,
    getWriteUnit,
    erase,
    setReadSpeed,
    readSectors,
    playAudio,
    stopAudio,
    pauseAudio,
    getFormats,
    format,
    finishFormat,
    prepareOverwrite,
    fixate,
    verifyBlocks,
    writeVerifyBlocks,
    finishOverwrite,
    getAccessCaps,
    getTrackRecord,
    identifyMedium,
    getWriteSpeeds,
    getMaxTransferLength,
    readDiscStructure,
};
constexpr int kMediumSlotCount = 37;

// The implementation a driver puts into a driver slot.
enum class SlotVariant : unsigned char {
    none,        // the driver has no such operation
    mmc,         // the MMC form (for readMediumInfo: the writer's medium reading)
    reader,      // readMediumInfo of the MMC reader
    scsi2,       // the SCSI-2 reader's form (6-byte mode commands, its reader device)
    plainDrive,  // createDevice of the plain driver: no configuration, the generic drive class
};

struct MediumTable {
    const char* name;
    std::bitset<kMediumSlotCount> slots;

    bool has(MediumSlot slot) const { return slots.test(static_cast<size_t>(slot)); }
};

struct DriverDescriptor {
    // Blank-padded to 31 characters.
    const char* name;
    std::array<SlotVariant, kDriverSlotCount> driverSlots;
    // Indexed by disc type.
    std::array<const MediumTable*, kDiscTypeCount> mediumTables;

    SlotVariant slot(DriverSlot which) const { return driverSlots[static_cast<size_t>(which)]; }
    bool has(DriverSlot which) const { return slot(which) != SlotVariant::none; }
    // The plain driver reads no configuration and always uses the generic drive class.
    bool plainDrive() const { return slot(DriverSlot::createDevice) == SlotVariant::plainDrive; }
};

extern const DriverDescriptor kMmcWriterDriver;        // "MMCWDEF-DRV"
extern const DriverDescriptor kCwDriver;               // "CW-DRV"
extern const DriverDescriptor kMmcReaderDriver;        // "MMCRDEF-DRV"
extern const DriverDescriptor kScsi2ReaderDriver;      // "SCIRDEF-DRV"
extern const DriverDescriptor kMmcReaderWriterDriver;  // "MMCRWDF-DRV"
extern const DriverDescriptor kPlainDriver;            // "DEF-DRV"
extern const DriverDescriptor kMmcDvdDriver;           // "MMC-DVD-+RW"

// The seven drivers in the engine's order.
const std::array<const DriverDescriptor*, 7>& allDrivers();

extern const MediumTable kDefaultMediumTable;
extern const MediumTable kMmcCdReadTable;
extern const MediumTable kMmcDvdReadTable;
extern const MediumTable kMmcBdReadTable;
extern const MediumTable kMmcHdDvdReadTable;
extern const MediumTable kScsiCdReadTable;
extern const MediumTable kMmcCdWriteTable;
extern const MediumTable kCwCdWriteTable;
extern const MediumTable kDvdDriveCdWriteTable;
extern const MediumTable kDvdRamTable;
extern const MediumTable kDvdMinusRTable;
extern const MediumTable kDvdPlusRTable;
extern const MediumTable kDvdMinusRwTable;
extern const MediumTable kDvdPlusRwTable;
extern const MediumTable kDvdPlusRDlTable;
extern const MediumTable kDvdMinusRwRoTable;
extern const MediumTable kDvdMinusRDlTable;
extern const MediumTable kBdRTable;
extern const MediumTable kBdReTable;
