/*
 * Answers questions about a disc type number, mostly from one constant table indexed by that
 * number. The table accessors go through find, which does the range check, and each turns its null
 * into a fallback of its own. The speed functions build on the category, while the finalizing
 * question has its own list of types. Nothing here changes at run time.
 */
#include "vorx/DiscTypes.h"

#include <initializer_list>

namespace vorx {
namespace {

// Capacities in 2048-byte sectors of the formats of a type, smallest first. CDs: 74 and 80
// minutes; DVDs: the single- or double-layer size of the format; Blu-ray: one to four layers
// (rewriteable discs go up to three); HD DVD: one and two layers.
constexpr int64_t kCd74 = 333000;
// 80 minutes of 60 seconds with 75 sectors each give 360000; 74 minutes give 333000 the same way.
constexpr int64_t kCd80 = 360000;
constexpr int64_t kDvdMinusR = 2298496;
constexpr int64_t kDvdPlusR = 2295104;
constexpr int64_t kDvdRam = 2236704;
constexpr int64_t kDvdPlusRDL = 4173824;
constexpr int64_t kDvdMinusRDL = 4171712;
constexpr int64_t kBd1 = 12219392;
constexpr int64_t kBd2 = 24438784;
constexpr int64_t kBd3 = 48878592;
constexpr int64_t kBd4 = 62500864;
constexpr int64_t kHdDvd1 = 7324218;
constexpr int64_t kHdDvd2 = 14648437;

struct Capacities {
    int64_t sizes[4] = {};
    int count = 0;
    // Takes at most four sizes. A fifth would index past the array, which the compiler rejects
    // because the table is constexpr.
    constexpr Capacities(std::initializer_list<int64_t> list) {
        for (const int64_t size : list) {
            sizes[count++] = size;
        }
    }
};

struct DiscType {
    const char* name;
    int32_t category;
    bool rom;
    bool rewriteable;
    bool writeable;
    int32_t primary;
    Capacities capacities;
};

// A row's position is its type number, so rows must not be reordered or inserted in between. The
// number after the flags is the primary type, again a row position: DVD-RW (RO) in row 10 names 7,
// the DVD-RW row.
constexpr DiscType kDiscTypes[kDiscTypeCount] = {
    {"CD-ROM", 0, true, false, false, 0, {kCd74, kCd80}},
    {"CD-R", 0, false, false, true, 1, {kCd74, kCd80}},
    {"CD-RW", 0, false, true, true, 2, {kCd74, kCd80}},
    {"DVD-ROM", 1, true, false, false, 3, {kDvdMinusR, kDvdMinusRDL}},
    {"DVD-RAM", 1, false, true, true, 4, {kDvdRam}},
    {"DVD-R", 1, false, false, true, 5, {kDvdMinusR}},
    {"DVD+R", 1, false, false, true, 6, {kDvdPlusR}},
    {"DVD-RW", 1, false, true, true, 7, {kDvdMinusR}},
    {"DVD+RW", 1, false, true, true, 8, {kDvdPlusR}},
    {"DVD+R DL", 1, false, false, true, 9, {kDvdPlusRDL}},
    {"DVD-RW (RO)", 1, false, true, true, 7, {kDvdMinusR}},
    {"DVD-R DL", 1, false, false, true, 11, {kDvdMinusRDL}},
    {"DVD-R DL (LJ)", 1, false, false, false, 11, {kDvdMinusRDL}},
    {"BD-ROM", 2, true, false, false, 13, {kBd1, kBd2, kBd3, kBd4}},
    {"BD-R", 2, false, false, true, 14, {kBd1, kBd2, kBd3, kBd4}},
    {"BD-R (RR)", 2, false, true, false, 14, {kBd1, kBd2, kBd3, kBd4}},
    {"BD-RE", 2, false, true, true, 16, {kBd1, kBd2, kBd3}},
    {"HDDVD-ROM", 3, true, false, false, 17, {kHdDvd1, kHdDvd2}},
    {"HDDVD-R", 3, false, false, true, 18, {kHdDvd1, kHdDvd2}},
    {"HDDVD-RW", 3, false, true, true, 19, {kHdDvd1}},
};

const DiscType* find(int32_t type) {
    return type >= 0 && type < kDiscTypeCount ? &kDiscTypes[type] : nullptr;
}

}  // namespace

const char* discTypeName(int32_t type) {
    const DiscType* t = find(type);
    return t ? t->name : "UNKNOWN";
}

int32_t discTypeCategory(int32_t type) {
    const DiscType* t = find(type);
    return t ? t->category : -1;
}

bool isDiscTypeROM(int32_t type) {
    const DiscType* t = find(type);
    return t && t->rom;
}

bool isDiscTypeRewriteable(int32_t type) {
    const DiscType* t = find(type);
    return t && t->rewriteable;
}

bool isDiscTypeWriteable(int32_t type) {
    const DiscType* t = find(type);
    return t && t->writeable;
}

bool isDiscTypeEraseable(int32_t type) {
    const DiscType* t = find(type);
    // Both flags are needed: BD-R (RR) is marked rewriteable but not writeable, so it answers
    // false.
    return t && t->writeable && t->rewriteable;
}

bool canDiscTypeBeFinalized(int32_t type) {
    // The number is not mapped to its primary type first: 12 and 15 answer false although their
    // primaries 11 and 14 answer true. A type added to the table stays false until it is listed
    // here.
    switch (type) {
        case 1:   // CD-R
        case 2:   // CD-RW
        case 5:   // DVD-R
        case 6:   // DVD+R
        case 9:   // DVD+R DL
        case 11:  // DVD-R DL
        case 14:  // BD-R
        case 18:  // HDDVD-R
            return true;
        default:
            return false;
    }
}

int32_t primaryDiscType(int32_t type) {
    const DiscType* t = find(type);
    return t ? t->primary : type;
}

int64_t maximumDiscCapacity(int32_t type, int64_t hintSectors) {
    const DiscType* t = find(type);
    if (!t) {
        return 0;
    }
    const Capacities& c = t->capacities;
    if (hintSectors < 0) {
        // Relies on each row listing at least one size, with the largest last.
        return c.sizes[c.count - 1];
    }
    // Starting from the smallest size means the result can exceed a hint that is below every
    // format. For BD-R with a hint of 30000000, the loop passes 12219392 and 24438784, rejects the
    // two larger sizes and returns 24438784.
    int64_t fitting = c.sizes[0];
    for (int i = 0; i < c.count; ++i) {
        if (c.sizes[i] <= hintSectors) {
            fitting = c.sizes[i];
        }
    }
    return fitting;
}

double speedUnitKBs(int32_t type) {
    switch (discTypeCategory(type)) {
        case 1:  // DVD
        case 3:  // HD DVD
            return 1385.0;
        case 2:  // Blu-ray
            return 4496.0;
        // Takes in CDs as well as the -1 of an unknown type, so the divisor in kbsSpeedToXSpeed is
        // never zero.
        default:
            return 176.0;
    }
}

double kbsSpeedToXSpeed(double speedKBs, int32_t type) {
    // For a DVD type, 22160 KB/s / 1385 gives 16x.
    return speedKBs / speedUnitKBs(type);
}

}  // namespace vorx
