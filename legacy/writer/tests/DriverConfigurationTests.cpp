/*
 * Checks how a model number becomes a drive name and how one flat property set is split into a
 * store per disc type. A property's prefix picks its store and is cut off the name, and some types
 * then take over values from a related type unless they have their own. The tests fill one bag,
 * split it once and look the shortened names up by disc type index.
 */
#include <gtest/gtest.h>

#include "kelvad/engine/PropertyBag.h"
#include "legacy/writer/DriveModelNames.h"
#include "legacy/writer/DriverConfiguration.h"
#include "vorx/Text.h"

namespace {

TEST(DriveModelNames, NamesByKindAndDisplayName) {
    // Numbers without a name of their own, below or above the range, give DEFAULTDRV; -1 gives an
    // empty name instead.
    const std::pair<int32_t, const char*> cases[] = {
        {-1, ""},
        {0, "DEFAULTDRV"},
        {1, "YAMAHACDR100"},
        {6, "DEFAULTDRV"},
        {10, "DEFAULTDRV"},
        {21, "ATAPIRECORDER"},
        {35, "MMP3_VER8_DAO_RW"},
        {64, "GENERIC_CRD_BP1400P"},
        {73, "PHILIPS_PCRW1208"},
        {74, "DEFAULTDRV"},
        {-2, "DEFAULTDRV"},
    };
    for (const auto& [kind, name] : cases) {
        EXPECT_STREQ(driveModelName(kind), name) << kind;
    }
    // Both names are joined and padded to 31 characters, here 11 + 13 + 7 blanks.
    EXPECT_EQ(driveDisplayName("MMCWDEF-DRV", 21), "MMCWDEF-DRVATAPIRECORDER       ");
    EXPECT_EQ(driveDisplayName("MMCWDEF-DRV", -1), "MMCWDEF-DRV                    ");
    EXPECT_EQ(driveDisplayName("MMCWDEF-DRV", 64), "MMCWDEF-DRVGENERIC_CRD_BP1400P ");
    EXPECT_EQ(driveDisplayName("MMC-DVD-+RW", 57), "MMC-DVD-+RWPLEXTOR_PX_W1210S   ");
    // Trailing blanks of the driver name are dropped before joining, so the model name follows
    // "DEF-DRV" directly.
    EXPECT_EQ(driveDisplayName("DEF-DRV    ", 0), "DEF-DRVDEFAULTDRV              ");
    EXPECT_EQ(driveDisplayName("MMC-DVD-+RW", 35).size(), 31u);
}

class DriverConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { m_all = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag()); }
    static bool number(const MediumStores& stores, int type, const char* name, uint32_t& out) {
        return stores[static_cast<size_t>(type)]->GetUInt32(name, &out);
    }
    vorx::Ref<vorx::IProperties> m_all;
};

TEST_F(DriverConfigurationTest, PropertiesSplitByDiscTypeAndInherited) {
    // The properties cover prefixes in different case, prefixes that begin other prefixes, a name
    // without prefix and a float value.
    m_all->Set("dvd+r.WriteSpeed", 8, vorx::kPropertyUInt32);
    m_all->Set("CD-RW.Blank", 1, vorx::kPropertyUInt32);
    m_all->Set("Buffer", 64, vorx::kPropertyUInt32);
    m_all->Set("DVD-ROM.ReadRetries", 3, vorx::kPropertyUInt32);
    m_all->Set("DVD-RW.Format", 2, vorx::kPropertyUInt32);
    m_all->Set("DVD+R DL.WriteSpeed", 4, vorx::kPropertyUInt32);
    m_all->SetFloat("BD-R.Ratio", 1.5f);
    const MediumStores stores = splitConfiguration(m_all.get());

    uint32_t value = 0;
    ASSERT_TRUE(number(stores, 6, ".WriteSpeed", value)) << "prefix compared without case";
    EXPECT_EQ(value, 8u);
    // "DVD+R DL" has its own value; "DVD+R" does not pass its own on over it.
    ASSERT_TRUE(number(stores, 9, ".WriteSpeed", value));
    EXPECT_EQ(value, 4u);
    // "DVD+R" also begins "DVD+R DL.WriteSpeed": the rest lands in it as a name of its own.
    EXPECT_TRUE(number(stores, 6, " DL.WriteSpeed", value));

    ASSERT_TRUE(number(stores, 2, ".Blank", value));
    // Cutting "CD-R" off "CD-RW.Blank" leaves "W.Blank", so the CD-R store gets the value under
    // that odd name.
    ASSERT_TRUE(number(stores, 1, "W.Blank", value)) << "CD-R is a prefix of CD-RW";
    EXPECT_FALSE(number(stores, 0, ".Blank", value));
    EXPECT_TRUE(number(stores, 0, "CD-RW.Blank", value)) << "CD-ROM takes it by full name";

    // A name without a disc type prefix reaches the CD types 0 to 2 only.
    for (int type = 0; type < kDiscTypeCount; ++type) {
        EXPECT_EQ(number(stores, type, "Buffer", value), type <= 2) << type;
    }
    // The value set for DVD-ROM, type 3, is passed on to types 4 to 12 and stops before 13.
    for (int type = 3; type <= 12; ++type) {
        EXPECT_TRUE(number(stores, type, ".ReadRetries", value)) << type;
    }
    EXPECT_FALSE(number(stores, 13, ".ReadRetries", value));
    ASSERT_TRUE(number(stores, 10, ".Format", value)) << "DVD-RW (RO) inherits from DVD-RW";
    EXPECT_FALSE(number(stores, 8, ".Format", value));
    float ratio = 0;
    ASSERT_TRUE(stores[14]->GetFloat(".Ratio", &ratio)) << "types are kept";
    EXPECT_EQ(ratio, 1.5f);

    // Without a configuration there is still an empty store for each disc type, so a store can be
    // used without a null check.
    const MediumStores empty = splitConfiguration(nullptr);
    for (const auto& store : empty) {
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetCount(), 0);
    }
}

}  // namespace
