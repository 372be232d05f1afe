/*
 * Works out which disc categories the compilation fits on and what each is called. Refresh asks
 * the host for the disc types at hand, marks them as writable and raises the capacity of the
 * categories they feed, as kCategoryFeeds lays down. Fits then compares that capacity with m_size,
 * while GetCategoryName picks a label from the writable types alone. Refresh sets m_size back to
 * 0, so a size set before it is lost.
 */
#include "kelvad/datadisc/FitsOnDisc.h"

#include <algorithm>
#include <initializer_list>

#include "kelvad/dialogs/DialogTexts.h"

namespace {

// The Blu-ray capacities below one, two and three layers' worth of a BD-R XL.
constexpr std::int64_t kBluRayOneLayerHint = 43'008'000'000;
constexpr std::int64_t kBluRayTwoLayersHint = 86'016'000'000;
constexpr std::int64_t kBluRayThreeLayersHint = 122'880'000'000;
constexpr std::int64_t kNoHint = -1;
// Marks a category that no disc type has fed. It differs from a capacity of 0, which still fits a
// size of 0.
constexpr std::int64_t kNoCapacity = -1;

// One row of the table. A disc type may stand in several rows and then feeds each of those
// categories with that row's hint.
struct SCategoryFeed {
    std::int32_t category;
    std::initializer_list<std::int32_t> discTypes;
    std::int64_t hint;
};

// The fits categories with the disc types that feed them; category 6 takes the largest of
// the Blu-ray values, 9 has no disc type.
const std::initializer_list<SCategoryFeed> kCategoryFeeds = {
    {0, {1, 2}, kNoHint},
    {1, {4}, kNoHint},
    {2, {5, 6, 7, 8, 10}, kNoHint},
    {3, {9, 11, 12}, kNoHint},
    {4, {14, 15, 16}, kBluRayOneLayerHint},
    {5, {14, 15, 16}, kBluRayTwoLayersHint},
    {7, {14, 15, 16}, kBluRayThreeLayersHint},
    {8, {14, 15, 16}, kNoHint},
    {10, {18, 19}, kNoHint},
};
constexpr std::int32_t kLargestBluRayCategory = 6;

struct SName {
    const char16_t* key;
    const char16_t* english;
};

std::u16string localized(const SName& name) {
    return dialogs::localized(name.key, name.english);
}

// The Blu-ray names of one kind: R and RE, R only, RE only.
struct SBluRayNames {
    SName both;
    SName recordable;
    SName rewritable;
};

}  // namespace

CFitsOnDisc::CFitsOnDisc(IFitsOnDiscHost& host) : m_host(host) {
    // Until the first Refresh no category has a capacity, so Fits is false for all of them.
    m_categoryCapacity.fill(kNoCapacity);
}

void CFitsOnDisc::Refresh() {
    m_writable.fill(false);
    m_categoryCapacity.fill(kNoCapacity);
    m_size = 0;
    // When writing to an image the types come from what can be written there, otherwise from the
    // recorder.
    const std::vector<std::int32_t> types =
        m_host.IsWritingToImage() ? m_host.GetWriteableDiscTypes() : m_host.GetRecorderDiscTypes();
    const auto raise = [this](std::int32_t category, std::int64_t capacity) {
        std::int64_t& current = m_categoryCapacity[static_cast<std::size_t>(category)];
        // Keeps the largest value, so the order of the types does not matter: 23 and then 25
        // leaves 25, and so does the reverse.
        if (current == kNoCapacity || capacity > current) {
            current = capacity;
        }
    };
    for (const std::int32_t type : types) {
        // The type is used as an index into m_writable below, so values outside the range are
        // dropped here.
        if (type < 0 || type >= kDiscTypeCount) {
            continue;
        }
        m_writable[static_cast<std::size_t>(type)] = true;
        // Type 14 stands in four rows, so the host is asked four times: with the three Blu-ray
        // hints and once without. A type in no row, such as 3, is marked writable but feeds no
        // category.
        for (const SCategoryFeed& feed : kCategoryFeeds) {
            if (std::find(feed.discTypes.begin(), feed.discTypes.end(), type) ==
                feed.discTypes.end()) {
                continue;
            }
            const std::int64_t capacity = m_host.GetMaximumDiscCapacity(type, feed.hint);
            raise(feed.category, capacity);
            // Category 6 has no row of its own. It gathers the values of rows 4, 5, 7 and 8, so
            // its capacity is at least that of each of them.
            if (feed.category >= 4 && feed.category <= 8) {
                raise(kLargestBluRayCategory, capacity);
            }
        }
    }
}

bool CFitsOnDisc::Fits(std::int32_t category) const {
    const std::int64_t capacity = GetCategoryCapacity(category);
    // The bound is inclusive: a size equal to the capacity fits. A category without capacity does
    // not fit even at size 0.
    return capacity != kNoCapacity && capacity >= m_size;
}

std::int64_t CFitsOnDisc::GetCategoryCapacity(std::int32_t category) const {
    // Answering unknown categories like unfed ones lets Fits take any number.
    if (category < 0 || category >= kCategoryCount) {
        return kNoCapacity;
    }
    return m_categoryCapacity[static_cast<std::size_t>(category)];
}

bool CFitsOnDisc::IsWritable(std::int32_t discType) const {
    return discType >= 0 && discType < kDiscTypeCount &&
           m_writable[static_cast<std::size_t>(discType)];
}

// The label depends on the last Refresh and not on whether the category has a capacity, so callers
// get a name even for one that nothing feeds.
std::u16string CFitsOnDisc::GetCategoryName(std::int32_t category) const {
    const auto w = [this](std::int32_t type) { return IsWritable(type); };
    const auto bluRay = [&](const SBluRayNames& names) {
        // Types 14 and 15 both count as recordable. With 14 and 16 the combined name is chosen,
        // with 16 alone the rewritable one, and with 15 alone or none of the three the recordable
        // one.
        const bool recordable = w(14) || w(15);
        if (recordable && w(16)) {
            return localized(names.both);
        }
        if (!recordable && w(16)) {
            return localized(names.rewritable);
        }
        return localized(names.recordable);
    };
    switch (category) {
        case 0:
            if (w(1) && w(2)) {
                return localized({u"CFitsOnCd.cd-rrw", u"CD-R/RW"});
            }
            if (w(1)) {
                return localized({u"CFitsOnCd.cd-r", u"CD-R"});
            }
            // Also the answer when neither type 1 nor type 2 is writable.
            return localized({u"CFitsOnCd.cd-rw", u"CD-RW"});
        case 1:
            return localized({u"CFitsOnCd.dvd-ram", u"DVD-RAM"});
        case 2:
            // The combined name needs 5, 6 and 8 plus either 7 or 10; the next one needs exactly 5
            // and 6 out of the five. A mix in between, such as 5, 6 and 7, gets the plain "DVD".
            if (w(5) && w(6) && w(8) && (w(7) || w(10))) {
                return localized({u"CFitsOnCd.dvd+-rrw", u"DVD\u00B1R/RW"});
            }
            if (w(5) && w(6) && !w(7) && !w(8) && !w(10)) {
                return localized({u"CFitsOnCd.dvd+-r", u"DVD\u00B1R"});
            }
            return localized({u"CFitsOnCd.dvd", u"DVD"});
        case 3:
            if (w(9) && (w(11) || w(12))) {
                return localized({u"CFitsOnCd.dvd+-rdl", u"DVD\u00B1R DL"});
            }
            if (w(9)) {
                return localized({u"CFitsOnCd.dvd+rdl", u"DVD+R DL"});
            }
            // Covers 11 or 12 without 9, and also the case where none of the three is writable.
            return localized({u"CFitsOnCd.dvd-rdl", u"DVD-R DL"});
        case 4:
            return bluRay({{u"CFitsOnCd.bd-rre", u"BD-R/RE"},
                           {u"CFitsOnCd.bd-r", u"BD-R"},
                           {u"CFitsOnCd.bd-re", u"BD-RE"}});
        case 5:
            return bluRay({{u"CFitsOnCd.bd-rredl", u"BD-R/RE DL"},
                           {u"CFitsOnCd.bd-rdl", u"BD-R DL"},
                           {u"CFitsOnCd.bd-redl", u"BD-RE DL"}});
        case 6:
            return bluRay({{u"CFitsOnCd.bd-rrexl", u"BD-R/RE XL"},
                           {u"CFitsOnCd.bd-rxl", u"BD-R XL"},
                           {u"CFitsOnCd.bd-rexl", u"BD-RE XL"}});
        case 7:
            return bluRay({{u"CFitsOnCd.bd-rrexltl", u"BD-R/RE XL TL"},
                           {u"CFitsOnCd.bd-rxltl", u"BD-R XL TL"},
                           {u"CFitsOnCd.bd-rexltl", u"BD-RE XL TL"}});
        case 8:
            // One fixed name, whichever of the types 14, 15 and 16 fed the category.
            return localized({u"CFitsOnCd.bd-rxlql", u"BD-R XL QL"});
        case 10:
            return localized({u"CFitsOnCd.hd-rrw", u"HD DVD-R/RW"});
        // Takes category 9, which no disc type feeds, and numbers outside the table.
        default:
            return localized({u"CFitsOnCd.unknown", u"unknown"});
    }
}
