/*
 * Checks how inquiry data becomes a model number: the 24 characters from byte 8 are cut to a model
 * string, an override callback is asked with that string, and the model table decides when the
 * callback has no answer. The helpers build a blank-padded inquiry block and pass a fixed
 * override; 999 comes back when nothing matches. The last test feeds the override from a registry
 * kept in a temporary folder of its own.
 */
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "legacy/scsi/DriveModel.h"
#include "vanto/win32/Registry.h"

namespace {

// Inquiry data with the 24 characters of vendor and product (blank-padded).
std::array<uint8_t, 44> inquiryOf(const std::string& vendorAndProduct) {
    std::array<uint8_t, 44> inquiry{};
    inquiry[0] = 0x05;
    std::memset(inquiry.data() + 8, ' ', 24);
    // The cap of 24 keeps a longer name from running into the revision at byte 32.
    std::memcpy(inquiry.data() + 8, vendorAndProduct.data(),
                std::min<size_t>(vendorAndProduct.size(), 24));
    // A non-zero byte right behind a full 24-character name shows that the code ends the name
    // there, and not the zero fill of the block.
    inquiry[32] = '1';  // revision follows
    return inquiry;
}

int identify(const std::string& vendorAndProduct,
             std::optional<std::string> override = std::nullopt) {
    auto inquiry = inquiryOf(vendorAndProduct);
    IdentifyOptions options;
    options.override = [override](const std::string&) { return override; };
    return IdentifyModel(inquiry.data(), options);
}

TEST(DriveModel, TableFindsTheLongestMatchingRow) {
    struct Case {
        const char* model;
        int id;
    };
    // Leading blanks count: seven before the same name give 46, eight give 47. Some rows match a
    // whole name only, so one letter more turns 31 into 999; others match a beginning, which is
    // how an unlisted name still gets 25. Case is ignored, as the lower-case name for 1 shows.
    const Case cases[] = {
        {"SONY    CD-R   CDU926S", 15},
        {"SONY    CD-R   CDU999X", 5},
        {"HP      CD-Writer+ 9100ei", 49},
        {"TEAC    CD-W512EB", 50},
        {"yamaha  cdr100", 1},
        {"ACME    CDD2600 rev", 14},
        {"WHOEVERXCDD2600", 14},
        {"       OME-W141", 46},
        {"        OME-W141", 47},
        {"       OME-W141X", 999},
        {"SAMSUNG CD-R/RW SW-408B", 66},
        {"SAMSUNG CD-R/RW SW-999", 25},
        {"SAMSUNG CD-RANYTHING", 25},
        {"NEC,DVD-ROM DVR1700A", 31},
        {"NEC,DVD-ROM DVR1700AB", 999},
        {"PLEXTOR CD-R   PX-R412?", 38},
        {"TARNWELLFAKE RECORDER", 999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(identify(c.model), c.id) << '"' << c.model << '"';
    }
    EXPECT_EQ(modelTable().size(), 734u);
    EXPECT_EQ(modelKeywords().size(), 73u);
}

TEST(DriveModel, OverrideNamesAKeywordAndSkipsTheTable) {
    EXPECT_EQ(identify("SONY    CD-R   CDU926S", "teac"), 12);
    EXPECT_EQ(identify("SONY    CD-R   CDU926S", "TEAC55S"), 30);
    // An override that names no known keyword gives 999 without falling back to the table, which
    // would have found 15.
    EXPECT_EQ(identify("SONY    CD-R   CDU926S", "NO SUCH DRIVE"), 999);
    EXPECT_EQ(identify("UNKNOWN DRIVE", "HP4020"), 9);
    EXPECT_EQ(identify("SONY    CD-R   CDU926S", std::nullopt), 15);
}

TEST(DriveModel, ModelStringIsTerminatedInPlaceAndListed) {
    auto full = inquiryOf("VENDORXXPRODUCT NAME 1234");
    EXPECT_EQ(modelStringOf(full.data()), "VENDORXXPRODUCT NAME 123");
    // The end mark goes into the caller's block, over the first revision character, so the call
    // changes the inquiry data.
    EXPECT_EQ(full[32], 0);
    auto padded = inquiryOf("ACME    DRIVE");
    std::string seen;
    const auto folder =
        std::filesystem::temp_directory_path() / ("tw-devicelist-" + std::to_string(::getpid()));
    IdentifyOptions options;
    options.writeDeviceList = true;
    options.deviceListFolder = folder.string();
    options.override = [&](const std::string& model) -> std::optional<std::string> {
        seen = model;
        return std::nullopt;
    };
    EXPECT_EQ(IdentifyModel(padded.data(), options), 999);
    EXPECT_EQ(seen, "ACME    DRIVE") << "the override key is the model string";
    // The name has 13 characters, which puts the end mark at byte 8 + 13 = 21, over the first
    // padding blank.
    EXPECT_EQ(padded[21], 0);
    std::ifstream in(folder / "devicelist_cdr.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "ACME    DRIVE");
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The override is read from the program's settings registry (a registry of our own here).
TEST(DriveModel, OverrideFromTheSettingsRegistry) {
    using namespace vanto::win32;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tw-model-registry-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CRegistry registry((folder / "user.sqlite").string(), (folder / "none.sqlite").string());
    const std::string model = "SONY    CD-R   CDU926S";
    std::vector<uint8_t> data;
    // The string is stored as two-byte characters, low byte first, with a two-byte zero at the
    // end.
    for (const char c : std::string("YamahaCDR100")) {
        data.push_back(static_cast<uint8_t>(c));
        data.push_back(0);
    }
    data.insert(data.end(), {0, 0});
    registry.setValue(RegistryRoot::kLocalMachine,
                      {vanto::String("software"), vanto::String("QUILMONT"),
                       vanto::String("Driver1"), vanto::String(model.c_str())},
                      vanto::String("device"), RegistryValue{kRegSz, data});
    auto inquiry = inquiryOf(model);
    IdentifyOptions options;
    options.override = registryDeviceOverride(registry);
    EXPECT_EQ(IdentifyModel(inquiry.data(), options), 1);
    auto other = inquiryOf("SONY    CD-R   CDU928");
    EXPECT_EQ(IdentifyModel(other.data(), options), 31) << "no key: the table";
    std::filesystem::remove_all(folder);
}

}  // namespace
