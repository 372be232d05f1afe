/*
 * Checks how disc families, numbered by category, get their names, capacities and fit from the
 * disc types that a fake host reports. The tests fill in the host, call Refresh so that
 * CFitsOnDisc takes over the types, and then ask by category. A compilation size has to be set
 * after Refresh, which puts it back to 0.
 */
#include <gtest/gtest.h>

#include "kelvad/datadisc/FitsOnDisc.h"
#include "kelvad/datadisc/tests/CapacityTestSupport.h"

namespace {

// Family names are UTF-16 and may hold "±"; as UTF-8 they can be compared with the narrow literals
// below.
std::string utf8(const std::u16string& text) {
    return dialogs::toWx(text).utf8_string();
}

}  // namespace

TEST(FitsOnDisc, EachFamilyIsNamedAfterTheDiscTypesTheRecordersWrite) {
    struct Case {
        std::vector<std::int32_t> recorderTypes;
        // Categories 0-8 and 10.
        std::vector<std::string> names;
    };
    // A family is named even when no recorder type belongs to it, as the last case without types
    // shows. For CDs, types 1 and 2 together give "CD-R/RW", 1 alone gives "CD-R", and 2 alone or
    // neither gives "CD-RW".
    const Case cases[] = {
        {{1, 2, 4, 5, 6, 7, 8, 9, 11, 14, 16, 18, 19},
         {"CD-R/RW", "DVD-RAM", "DVD±R/RW", "DVD±R DL", "BD-R/RE", "BD-R/RE DL", "BD-R/RE XL",
          "BD-R/RE XL TL", "BD-R XL QL", "HD DVD-R/RW"}},
        {{1, 5, 6, 9, 14},
         {"CD-R", "DVD-RAM", "DVD±R", "DVD+R DL", "BD-R", "BD-R DL", "BD-R XL", "BD-R XL TL",
          "BD-R XL QL", "HD DVD-R/RW"}},
        // DVD-R, DVD+R and DVD+RW without a DVD-RW type: neither "DVD±R/RW" nor "DVD±R".
        {{2, 5, 6, 8, 11},
         {"CD-RW", "DVD-RAM", "DVD", "DVD-R DL", "BD-R", "BD-R DL", "BD-R XL", "BD-R XL TL",
          "BD-R XL QL", "HD DVD-R/RW"}},
        // The read-only DVD-RW type counts as a DVD-RW; BD-RE alone names every layer kind.
        {{5, 6, 8, 10, 9, 12, 16},
         {"CD-RW", "DVD-RAM", "DVD±R/RW", "DVD±R DL", "BD-RE", "BD-RE DL", "BD-RE XL",
          "BD-RE XL TL", "BD-R XL QL", "HD DVD-R/RW"}},
        {{15, 16},
         {"CD-RW", "DVD-RAM", "DVD", "DVD-R DL", "BD-R/RE", "BD-R/RE DL", "BD-R/RE XL",
          "BD-R/RE XL TL", "BD-R XL QL", "HD DVD-R/RW"}},
        {{},
         {"CD-RW", "DVD-RAM", "DVD", "DVD-R DL", "BD-R", "BD-R DL", "BD-R XL", "BD-R XL TL",
          "BD-R XL QL", "HD DVD-R/RW"}},
    };
    // Category 9 is skipped because it reads "unknown", so index 9 of the names belongs to
    // category 10.
    const std::int32_t categories[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
    for (const Case& c : cases) {
        capacitytest::FakeCapacityHost host;
        host.recorderTypes = c.recorderTypes;
        CFitsOnDisc fits(host);
        fits.Refresh();
        std::string types;
        for (const std::int32_t type : c.recorderTypes) {
            types += std::to_string(type) + " ";
        }
        for (std::size_t index = 0; index < std::size(categories); ++index) {
            EXPECT_EQ(utf8(fits.GetCategoryName(categories[index])), c.names[index])
                << "category " << categories[index] << ", recorder types " << types;
        }
    }
    capacitytest::FakeCapacityHost host;
    const CFitsOnDisc fits(host);
    EXPECT_EQ(utf8(fits.GetCategoryName(9)), "unknown");
    EXPECT_EQ(utf8(fits.GetCategoryName(11)), "unknown");
}

TEST(FitsOnDisc, EachFamilyKeepsTheLargestCapacityOfItsDiscTypes) {
    capacitytest::FakeCapacityHost host;
    host.recorderTypes = {1, 2, 5, 6, 9, 14};
    CFitsOnDisc fits(host);
    fits.Refresh();
    struct Case {
        std::int32_t category;
        std::int64_t capacity;
    };
    // A capacity of -1 marks a family without a writable type. Category 6 takes the largest of the
    // XL discs: 128'001'769'472 as in category 8, not the 100'103'356'416 of category 7.
    const Case cases[] = {
        {0, 737'280'000},
        {1, -1},
        {2, 4'707'319'808},
        {3, 8'547'991'552},
        {4, 25'025'314'816},
        {5, 50'050'629'632},
        {6, 128'001'769'472},
        {7, 100'103'356'416},
        {8, 128'001'769'472},
        {9, -1},
        {10, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fits.GetCategoryCapacity(c.category), c.capacity) << "category " << c.category;
    }

    // With an image file as the target every type the engine writes counts.
    host.writingToImage = true;
    fits.Refresh();
    EXPECT_EQ(fits.GetCategoryCapacity(1), 2'236'704LL * 2048);
    // Type 16 is not among the recorder types set above, so it is the image target that makes it
    // writable; type 18 stays refused even then.
    EXPECT_TRUE(fits.IsWritable(16));
    EXPECT_FALSE(fits.IsWritable(18));
}

TEST(FitsOnDisc, AFamilyFitsUpToItsCapacityAndOneWithoutNever) {
    capacitytest::FakeCapacityHost host;
    host.recorderTypes = {16};
    CFitsOnDisc fits(host);
    fits.SetSize(5);
    fits.Refresh();
    EXPECT_EQ(fits.GetSize(), 0);
    EXPECT_FALSE(fits.Fits(0)) << "no CD type: not even an empty compilation";
    EXPECT_TRUE(fits.Fits(4));

    const std::int64_t bluRayLargest = fits.GetCategoryCapacity(6);
    EXPECT_EQ(bluRayLargest, 100'103'356'416) << "BD-RE goes up to three layers";
    struct Case {
        std::int64_t size;
        bool single;
        bool largest;
    };
    // The limit is inclusive: 25'025'314'816 bytes fit category 4, one byte more fits only
    // category 6 of the two, and one byte above that capacity fits neither.
    const Case cases[] = {
        {25'025'314'816, true, true},
        {25'025'314'817, false, true},
        {bluRayLargest, false, true},
        {bluRayLargest + 1, false, false},
    };
    for (const Case& c : cases) {
        fits.SetSize(c.size);
        EXPECT_EQ(fits.Fits(4), c.single) << c.size;
        EXPECT_EQ(fits.Fits(6), c.largest) << c.size;
        // -1 and 11 lie outside the categories 0 to 10 and are refused at each size tried.
        EXPECT_FALSE(fits.Fits(-1));
        EXPECT_FALSE(fits.Fits(11));
    }
}
