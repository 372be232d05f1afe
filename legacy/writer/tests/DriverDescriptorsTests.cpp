/*
 * Pins down the static tables that tie drivers to disc types: which slots a medium table fills,
 * and which medium table and slot variants a driver uses. The expected values are short strings,
 * such as "M0-M6 M9" or a list of table names, that slotsOf and tableNamed turn into bitsets and
 * table addresses for comparison. A change to a descriptor has to be repeated here. The order of
 * the driver cases matters as well, because it is compared with allDrivers().
 */
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "legacy/writer/DriverDescriptors.h"

namespace {

// "M0-M6 M9" as a slot set.
std::bitset<kMediumSlotCount> slotsOf(const std::string& text) {
    std::bitset<kMediumSlotCount> slots;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // For "M0-M6" the dash is at 2, so one character after the M gives 0, and skipping "-M"
        // gives 6. For "M9" find returns npos; the huge count is clipped at the end of the word,
        // and the range is 9 to 9.
        const auto dash = word.find('-');
        const int from = std::stoi(word.substr(1, dash - 1));
        const int to = dash == std::string::npos ? from : std::stoi(word.substr(dash + 2));
        for (int slot = from; slot <= to; ++slot) {
            // Both ends of the range belong to it. A slot number beyond the bitset makes set
            // throw, so a mistyped list cannot pass unnoticed.
            slots.set(slot);
        }
    }
    return slots;
}

const MediumTable* tableNamed(const std::string& name) {
    static const std::map<std::string, const MediumTable*> tables{
        {"Default", &kDefaultMediumTable},
        {"MmcCdRead", &kMmcCdReadTable},
        {"MmcDvdRead", &kMmcDvdReadTable},
        {"MmcBdRead", &kMmcBdReadTable},
        {"MmcHdDvdRead", &kMmcHdDvdReadTable},
        {"ScsiCdRead", &kScsiCdReadTable},
        {"MmcCdWrite", &kMmcCdWriteTable},
        {"CwCdWrite", &kCwCdWriteTable},
        {"DvdDriveCdWrite", &kDvdDriveCdWriteTable},
        {"DvdRam", &kDvdRamTable},
        {"DvdMinusR", &kDvdMinusRTable},
        {"DvdPlusR", &kDvdPlusRTable},
        {"DvdMinusRw", &kDvdMinusRwTable},
        {"DvdPlusRw", &kDvdPlusRwTable},
        {"DvdPlusRDl", &kDvdPlusRDlTable},
        {"DvdMinusRwRo", &kDvdMinusRwRoTable},
        {"DvdMinusRDl", &kDvdMinusRDlTable},
        {"BdR", &kBdRTable},
        {"BdRe", &kBdReTable},
    };
    // at throws for a name that is not in the map, so a misspelt or absent table name ends the
    // test instead of being compared as a null pointer.
    return tables.at(name);
}

TEST(DriverDescriptors, MediumTablesFillTheirSlots) {
    // The lists build on each other: the CD lists are the general ones plus M20 to M22, and the
    // rewritable list adds M24 to M30 to the write list.
    const std::string cdRead = "M0 M1 M2 M16 M18 M19 M20-M22 M23 M31-M36";
    const std::string read = "M0 M1 M2 M16 M18 M19 M23 M31-M36";
    const std::string cdWrite = "M0-M6 M9-M12 M15-M23 M31-M36";
    const std::string write = "M0-M6 M9-M12 M15-M19 M23 M31-M36";
    const std::string rewritable = write + " M24-M30";
    const std::pair<const char*, std::string> cases[] = {
        {"Default", "M0 M1 M23 M31 M33-M36"},
        {"MmcCdRead", cdRead},
        {"ScsiCdRead", cdRead},
        {"MmcDvdRead", read},
        {"MmcBdRead", read},
        {"MmcHdDvdRead", read},
        {"MmcCdWrite", cdWrite},
        {"CwCdWrite", cdWrite},
        {"DvdDriveCdWrite", cdWrite},
        {"DvdMinusR", write},
        {"DvdPlusR", write},
        {"DvdPlusRDl", write},
        {"DvdMinusRDl", write},
        {"BdR", write},
        {"DvdMinusRw", rewritable},
        {"DvdMinusRwRo", rewritable},
        {"DvdRam", rewritable},
        {"DvdPlusRw", rewritable},
        {"BdRe", rewritable},
    };
    for (const auto& [name, slots] : cases) {
        SCOPED_TRACE(name);
        const MediumTable* table = tableNamed(name);
        // Compares whole sets, so a slot too many fails just as a slot too few does.
        EXPECT_EQ(table->slots, slotsOf(slots));
        // A table is named after its key with "Table" added, as in "BdRTable"; the default one is
        // "DefaultMediumTable".
        EXPECT_EQ(std::string(table->name),
                  std::string(name) + (std::string(name) == "Default" ? "MediumTable" : "Table"));
        // Asked for by name in addition to the lists, so an expected list widened by mistake to
        // cover one of these slots would still fail here.
        for (const MediumSlot never : {MediumSlot::unused7, MediumSlot::unused8,
                                       MediumSlot::unused13, MediumSlot::unused14}) {
            EXPECT_FALSE(table->has(never));
        }
    }
}

// The drivers' medium tables by disc type 0-19 and their driver slots, as the engine lists
// them: "all" or the slots present, with the variants that differ from the MMC form.
TEST(DriverDescriptors, DriversChooseTheirTablesAndSlotVariants) {
    // Seventeen names for disc types 3 to 19: ten for DVD, four for BD and three for HD DVD. The
    // three names put in front of it cover types 0 to 2.
    const std::string readTail =
        "MmcDvdRead MmcDvdRead MmcDvdRead MmcDvdRead MmcDvdRead MmcDvdRead MmcDvdRead "
        "MmcDvdRead MmcDvdRead MmcDvdRead MmcBdRead MmcBdRead MmcBdRead MmcBdRead "
        "MmcHdDvdRead MmcHdDvdRead MmcHdDvdRead";
    std::string allDefault;
    for (int type = 0; type < kDiscTypeCount; ++type) {
        // Each entry is 8 characters with its leading blank. That is why substr(8) below drops one
        // whole entry, to make room for another first table, and substr(1) drops just the first
        // blank.
        allDefault += " Default";
    }
    // Slots listed neither as missing nor as variants are expected to have the mmc form, so a case
    // names only its differences.
    struct Case {
        const DriverDescriptor* driver;
        const char* name;
        // One table name per disc type, in the order of the type numbers.
        std::string tables;
        std::string missingSlots;  // driver slot numbers
        std::map<DriverSlot, SlotVariant> variants;
    };
    const Case cases[] = {
        {&kMmcWriterDriver, "MMCWDEF-DRV", "MmcCdRead MmcCdWrite MmcCdWrite " + readTail, "", {}},
        {&kCwDriver, "CW-DRV", "MmcCdRead CwCdWrite CwCdWrite " + readTail, "", {}},
        {&kMmcReaderDriver,
         "MMCRDEF-DRV",
         "MmcCdRead MmcCdRead MmcCdRead " + readTail,
         "",
         {{DriverSlot::readMediumInfo, SlotVariant::reader}}},
        {&kScsi2ReaderDriver,
         "SCIRDEF-DRV",
         "ScsiCdRead" + allDefault.substr(8),
         "13",
         {{DriverSlot::readMediumInfo, SlotVariant::scsi2},
          {DriverSlot::getModePage, SlotVariant::scsi2},
          {DriverSlot::setModePage, SlotVariant::scsi2},
          {DriverSlot::getMechanismStatus, SlotVariant::scsi2}}},
        {&kMmcReaderWriterDriver,
         "MMCRWDF-DRV",
         "MmcCdRead MmcCdRead MmcCdRead " + readTail,
         "13",
         {}},
        {&kPlainDriver,
         "DEF-DRV",
         allDefault.substr(1),
         "3 4 5 6 7 8 9 12 13 16",
         {{DriverSlot::createDevice, SlotVariant::plainDrive}}},
        {&kMmcDvdDriver,
         "MMC-DVD-+RW",
         "MmcCdRead DvdDriveCdWrite DvdDriveCdWrite MmcDvdRead DvdRam DvdMinusR DvdPlusR "
         "DvdMinusRw DvdPlusRw DvdPlusRDl DvdMinusRwRo DvdMinusRDl MmcDvdRead MmcBdRead BdR "
         "MmcBdRead BdRe MmcHdDvdRead MmcHdDvdRead MmcHdDvdRead",
         "",
         {}},
    };
    // Checked first because the loop indexes allDrivers() by the position of the case.
    ASSERT_EQ(allDrivers().size(), std::size(cases));
    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allDrivers()[index], c.driver);
        const std::string name = c.driver->name;
        // Driver names are padded to 31 characters. The next two checks split that: the first word
        // is the short name, and nothing but blanks follows it.
        EXPECT_EQ(name.size(), 31u);
        EXPECT_EQ(name.substr(0, name.find(' ')), c.name);
        EXPECT_EQ(name.find_first_not_of(' ', std::string(c.name).size()), std::string::npos);

        std::istringstream tables(c.tables);
        for (int type = 0; type < kDiscTypeCount; ++type) {
            std::string table;
            tables >> table;
            // If a list had fewer names than disc types, the extraction would leave the string
            // empty and tableNamed would throw.
            EXPECT_EQ(c.driver->mediumTables[type], tableNamed(table)) << "disc type " << type;
        }

        std::bitset<kDriverSlotCount> missing;
        std::istringstream slots(c.missingSlots);
        // Ends when no further number can be read; an empty list thus marks no slot as missing.
        for (int slot; slots >> slot;) {
            missing.set(slot);
        }
        for (int slot = 0; slot < kDriverSlotCount; ++slot) {
            const auto which = static_cast<DriverSlot>(slot);
            // A listed variant comes first, then a missing slot gives none, and the rest are mmc.
            // For the SCSI-2 reader, slot 13 is therefore none, while getModePage is scsi2.
            const auto variant = c.variants.count(which) ? c.variants.at(which)
                                 : missing.test(slot)    ? SlotVariant::none
                                                         : SlotVariant::mmc;
            EXPECT_EQ(c.driver->slot(which), variant) << "F" << slot;
        }
        EXPECT_EQ(c.driver->plainDrive(), c.driver == &kPlainDriver);
    }
}

}  // namespace
