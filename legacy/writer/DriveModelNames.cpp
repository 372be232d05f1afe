/*
 * Turns a drive kind number into a model name, and joins that name to a driver's name to form
 * identification text of fixed width. Both functions work from a constant table and change no
 * shared state; driveDisplayName takes its second half from driveModelName, fallback name
 * included.
 */
#include "legacy/writer/DriveModelNames.h"

#include <array>

namespace {

constexpr size_t kDisplayNameLength = 31;
constexpr const char* kDefaultModel = "DEFAULTDRV";

// Index = kind; null where the kind has no name of its own.
constexpr std::array<const char*, 74> kModelNames = {
    nullptr,
    "YAMAHACDR100",
    "IMS521",
    "PLASMON",
    "KODAK225",
    "SONYCDU920",
    nullptr,
    nullptr,
    nullptr,
    "HP4020",
    nullptr,
    "JVC2010",
    "TEAC",
    "PANASONIC",
    "HP6020",
    "SONYCDU926",
    "YAMAHACDR400",
    "JVC2020",
    "RICOH_MP6200",
    "YAMAHACDR200",
    "ATAPIROM",
    "ATAPIRECORDER",
    "IMS522",
    "DELTA",
    "RICOH_RO1420",
    "MMP3_VER8_RW",
    "YAMAHACDR401",
    "YAMAHACRW4001",
    "RICOH_MP6200A",
    "YAMAHACRW4260",
    "TEAC55S",
    "SONYCDU928",
    "SONYCDU948S",
    "PANASONIC_7502",
    "JVC_2042",
    "MMP3_VER8_DAO_RW",
    "HP8100",
    "PHILIPS3600",
    "PLEXTOR412",
    "TEAC56S",
    "YAMAHA4416",
    "MITSUMICR4801TE",
    "SONYCRX100",
    "SANYOR800",
    "JVC2082",
    "PANASONIC_7582",
    "RICOH_MP7040A",
    "PHILIPS_PCA460RW",
    "HP9200",
    "SONYCRX140E",
    "PLEXTOR8220",
    "MITSUMI4804USB",
    "LG8042B",
    "PHILIPS_PCRW404",
    "IDECDRW4X4X32",
    "MITSUMICR4802TE",
    "TEAC_CD_512EB",
    "PLEXTOR_PX_W1210S",
    "YAMAHACRW2100E",
    "PANASONIC_7585",
    "TOSHIBA_SDR1002",
    "WAITEC_WT3284",
    "WAITEC_SHUTTLE",
    "SONYCRX160E",
    "GENERIC_CRD_BP1400P",
    "LITEON_LTR_12101B",
    "SAMSUNG_SW408B",
    "CYBER_CW018",
    "TDK_CDRW161040X",
    "SONYCRX145E",
    "LG8120B",
    "GENERIC_CRD_BP4",
    "NEC_NR7500A",
    "PHILIPS_PCRW1208",
};

}  // namespace

const char* driveModelName(int32_t kind) {
    if (kind == -1) {
        return "";
    }
    // Kind -1 has already returned, so this stops the other negative kinds before the cast to
    // size_t would turn them into huge indexes.
    if (kind < 0 || kind >= static_cast<int32_t>(kModelNames.size())) {
        return kDefaultModel;
    }
    const char* name = kModelNames[static_cast<size_t>(kind)];
    return name != nullptr ? name : kDefaultModel;
}

std::string driveDisplayName(const std::string& driverName, int32_t kind) {
    // Without a blank, find gives npos and substr keeps the whole name. The model follows with no
    // separator: "CW-DRV" and kind 12 give "CW-DRVTEAC", 10 characters, which resize then fills
    // with 21 blanks.
    std::string out = driverName.substr(0, driverName.find(' '));
    out += driveModelName(kind);
    out.resize(kDisplayNameLength, ' ');
    return out;
}
