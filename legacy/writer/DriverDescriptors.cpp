/*
 * Builds the constant tables that tell, per driver, which form each driver slot takes and which
 * medium table serves each disc type. Slot masks are put together first, the medium tables pair a
 * name with a mask, and the driver descriptors point to those tables by disc type. The masks,
 * medium tables and descriptors are computed at compile time, so they are ready before any
 * run-time initialisation and can refer to each other by address. allDrivers hands out the
 * finished descriptors as one list.
 */
#include "legacy/writer/DriverDescriptors.h"

#include <initializer_list>
#include <utility>

namespace {

using S = MediumSlot;
using V = SlotVariant;

// Slots from..to, both included.
constexpr std::pair<S, S> span(S from, S to) {
    return {from, to};
}
constexpr std::pair<S, S> one(S slot) {
    return {slot, slot};
}

// Sets one bit per slot, bit n standing for the slot with enum value n: a span from 2 to 4 gives 4
// + 8 + 16 = 28. Overlapping spans do no harm, as bits are only ORed in, and a span whose ends are
// swapped adds nothing.
constexpr unsigned long long slotMask(std::initializer_list<std::pair<S, S>> spans) {
    unsigned long long mask = 0;
    for (const auto& [from, to] : spans) {
        for (int slot = static_cast<int>(from); slot <= static_cast<int>(to); ++slot) {
            // The constant must be 64 bits wide, or slots from 32 up could not be shifted into
            // place. A slot value of 64 or more would stop the masks below from compiling.
            mask |= 1ULL << slot;
        }
    }
    return mask;
}

// The spans here and below follow the declaration order of MediumSlot. A slot inserted between two
// ends joins the mask unasked, and moving a slot can drop it, so check these lists whenever that
// enum changes.
constexpr unsigned long long kDefaultSlots =
    slotMask({span(S::getReadCaps, S::getWriteCaps), one(S::getFormats), one(S::getAccessCaps),
              span(S::identifyMedium, S::readDiscStructure)});

constexpr unsigned long long kReadSlots =
    slotMask({span(S::getReadCaps, S::getFreeBlocks), one(S::getWriteUnit),
              span(S::setReadSpeed, S::readSectors), one(S::getFormats),
              span(S::getAccessCaps, S::readDiscStructure)});
// The CD readers also play audio.
constexpr unsigned long long kCdReadSlots =
    kReadSlots | slotMask({span(S::playAudio, S::pauseAudio)});

constexpr unsigned long long kCdWriteSlots =
    slotMask({span(S::getReadCaps, S::finishWriting), span(S::setWriteParameters, S::closeSession),
              span(S::writeBlocks, S::getFormats), span(S::getAccessCaps, S::readDiscStructure)});

// Unlike the CD mask, which runs unbroken from writeBlocks to getFormats, this one stops at
// readSectors and adds getFormats alone, leaving out whatever slots lie between.
constexpr unsigned long long kDvdWriteSlots =
    slotMask({span(S::getReadCaps, S::finishWriting), span(S::setWriteParameters, S::closeSession),
              span(S::writeBlocks, S::readSectors), one(S::getFormats),
              span(S::getAccessCaps, S::readDiscStructure)});
// Rewritable media are also formatted, overwritten and verified.
constexpr unsigned long long kRewritableSlots =
    kDvdWriteSlots | slotMask({span(S::format, S::finishOverwrite)});

// Every driver slot in its MMC form, with the exceptions given.
constexpr std::array<V, kDriverSlotCount> mmcSlots(
    std::initializer_list<std::pair<DriverSlot, V>> exceptions = {}) {
    std::array<V, kDriverSlotCount> slots{};
    for (auto& slot : slots) {
        slot = V::mmc;
    }
    // Must follow the loop that fills in mmc, which would otherwise overwrite the exceptions. If a
    // slot is listed twice, the later pair wins.
    for (const auto& [slot, variant] : exceptions) {
        slots[static_cast<size_t>(slot)] = variant;
    }
    return slots;
}

// The read tables by disc type (0 CD, 3-12 DVD, 13-16 BD, 17-19 HD DVD) around the given
// tables for the two writable CD types.
constexpr std::array<const MediumTable*, kDiscTypeCount> readTablesWith(
    const MediumTable* cdRom, const MediumTable* cdWritable) {
    std::array<const MediumTable*, kDiscTypeCount> tables{};
    for (int type = 0; type < kDiscTypeCount; ++type) {
        // The first matching test decides, so each line needs only its upper limit: type 2 fails
        // the first test and passes type < 3, type 12 still gets the DVD table, and type 13 moves
        // on to BD.
        tables[type] = type == 0   ? cdRom
                       : type < 3  ? cdWritable
                       : type < 13 ? &kMmcDvdReadTable
                       : type < 17 ? &kMmcBdReadTable
                                   : &kMmcHdDvdReadTable;
    }
    return tables;
}

constexpr std::array<const MediumTable*, kDiscTypeCount> allTables(const MediumTable* table) {
    std::array<const MediumTable*, kDiscTypeCount> tables{};
    for (auto& entry : tables) {
        entry = table;
    }
    return tables;
}

}  // namespace

constinit const MediumTable kDefaultMediumTable{"DefaultMediumTable", kDefaultSlots};
constinit const MediumTable kMmcCdReadTable{"MmcCdReadTable", kCdReadSlots};
constinit const MediumTable kMmcDvdReadTable{"MmcDvdReadTable", kReadSlots};
constinit const MediumTable kMmcBdReadTable{"MmcBdReadTable", kReadSlots};
constinit const MediumTable kMmcHdDvdReadTable{"MmcHdDvdReadTable", kReadSlots};
// Has the same slots as kMmcCdReadTable but is an object of its own, so the two can be told apart
// by name or address. The same holds for the three CD write tables that follow.
constinit const MediumTable kScsiCdReadTable{"ScsiCdReadTable", kCdReadSlots};
constinit const MediumTable kMmcCdWriteTable{"MmcCdWriteTable", kCdWriteSlots};
constinit const MediumTable kCwCdWriteTable{"CwCdWriteTable", kCdWriteSlots};
constinit const MediumTable kDvdDriveCdWriteTable{"DvdDriveCdWriteTable", kCdWriteSlots};
constinit const MediumTable kDvdRamTable{"DvdRamTable", kRewritableSlots};
constinit const MediumTable kDvdMinusRTable{"DvdMinusRTable", kDvdWriteSlots};
constinit const MediumTable kDvdPlusRTable{"DvdPlusRTable", kDvdWriteSlots};
constinit const MediumTable kDvdMinusRwTable{"DvdMinusRwTable", kRewritableSlots};
constinit const MediumTable kDvdPlusRwTable{"DvdPlusRwTable", kRewritableSlots};
constinit const MediumTable kDvdPlusRDlTable{"DvdPlusRDlTable", kDvdWriteSlots};
constinit const MediumTable kDvdMinusRwRoTable{"DvdMinusRwRoTable", kRewritableSlots};
constinit const MediumTable kDvdMinusRDlTable{"DvdMinusRDlTable", kDvdWriteSlots};
constinit const MediumTable kBdRTable{"BdRTable", kDvdWriteSlots};
constinit const MediumTable kBdReTable{"BdReTable", kRewritableSlots};

// The blanks pad the driver name, and driveDisplayName cuts such a name at its first blank, so a
// blank inside the name proper would shorten what is shown. Only disc types 1 and 2 get a write
// table here; DVD, BD and HD DVD get read tables.
constinit const DriverDescriptor kMmcWriterDriver{
    "MMCWDEF-DRV                    ", mmcSlots(),
    readTablesWith(&kMmcCdReadTable, &kMmcCdWriteTable)};
constinit const DriverDescriptor kCwDriver{"CW-DRV                         ", mmcSlots(),
                                           readTablesWith(&kMmcCdReadTable, &kCwCdWriteTable)};
// Writable CD types get the read table too, so no disc type leads to a write table through this
// driver.
constinit const DriverDescriptor kMmcReaderDriver{
    "MMCRDEF-DRV                    ", mmcSlots({{DriverSlot::readMediumInfo, V::reader}}),
    readTablesWith(&kMmcCdReadTable, &kMmcCdReadTable)};
constinit const DriverDescriptor kScsi2ReaderDriver{
    "SCIRDEF-DRV                    ",
    mmcSlots({{DriverSlot::readMediumInfo, V::scsi2},
              {DriverSlot::getModePage, V::scsi2},
              {DriverSlot::setModePage, V::scsi2},
              {DriverSlot::getMechanismStatus, V::scsi2},
              {DriverSlot::getBufferCapacity, V::none}}),
    [] {
        // Starts from the default table everywhere and then replaces type 0, so even the writable
        // CD types 1 and 2 keep the default table with this driver.
        auto tables = allTables(&kDefaultMediumTable);
        tables[0] = &kScsiCdReadTable;
        return tables;
    }()};
// Uses the same medium tables as kMmcReaderDriver; the two differ in their slots, as
// readMediumInfo stays in its mmc form here and getBufferCapacity is set to none.
constinit const DriverDescriptor kMmcReaderWriterDriver{
    "MMCRWDF-DRV                    ", mmcSlots({{DriverSlot::getBufferCapacity, V::none}}),
    readTablesWith(&kMmcCdReadTable, &kMmcCdReadTable)};
constinit const DriverDescriptor kPlainDriver{
    "DEF-DRV                        ",
    [] {
        // The braces give every slot the zero value of SlotVariant, and the slots not named below
        // keep it. This is the reverse of mmcSlots, which starts with everything set to mmc.
        std::array<V, kDriverSlotCount> slots{};
        for (const DriverSlot slot :
             {DriverSlot::destroyDevice, DriverSlot::getDeviceInfo, DriverSlot::getTransferBuffer,
              DriverSlot::reserved11, DriverSlot::getSenseData, DriverSlot::lockDrive}) {
            slots[static_cast<size_t>(slot)] = V::mmc;
        }
        slots[static_cast<size_t>(DriverSlot::createDevice)] = V::plainDrive;
        return slots;
    }(),
    allTables(&kDefaultMediumTable)};
constinit const DriverDescriptor kMmcDvdDriver{
    "MMC-DVD-+RW                    ", mmcSlots(), [] {
        // The position in this list is the disc type, so the order must not change: entry 4 is
        // DVD-RAM, entry 14 BD-R and entry 16 BD-RE. Types 0, 3, 12, 13, 15 and 17 to 19 get read
        // tables only. A list that is too short would still compile and leave null pointers at its
        // end.
        std::array<const MediumTable*, kDiscTypeCount> tables{&kMmcCdReadTable,
                                                              &kDvdDriveCdWriteTable,
                                                              &kDvdDriveCdWriteTable,
                                                              &kMmcDvdReadTable,
                                                              &kDvdRamTable,
                                                              &kDvdMinusRTable,
                                                              &kDvdPlusRTable,
                                                              &kDvdMinusRwTable,
                                                              &kDvdPlusRwTable,
                                                              &kDvdPlusRDlTable,
                                                              &kDvdMinusRwRoTable,
                                                              &kDvdMinusRDlTable,
                                                              &kMmcDvdReadTable,
                                                              &kMmcBdReadTable,
                                                              &kBdRTable,
                                                              &kMmcBdReadTable,
                                                              &kBdReTable,
                                                              &kMmcHdDvdReadTable,
                                                              &kMmcHdDvdReadTable,
                                                              &kMmcHdDvdReadTable};
        return tables;
    }()};

const std::array<const DriverDescriptor*, 7>& allDrivers() {
    // A new descriptor appears in this list only once it is added here and the array size is
    // raised in both places and in the declaration. The array is static, so the returned reference
    // stays valid after the call.
    static const std::array<const DriverDescriptor*, 7> drivers{
        &kMmcWriterDriver,       &kCwDriver,    &kMmcReaderDriver, &kScsi2ReaderDriver,
        &kMmcReaderWriterDriver, &kPlainDriver, &kMmcDvdDriver};
    return drivers;
}
