/*
 * Turns numbers of disc types, categories and groups into names through constant tables whose
 * index is the number itself. A lookup first checks the range, then passes the row's text key and
 * English name to the localizer; the English variants return the name straight from the same row.
 * The enumerations build on these names: a caller's filter and list of writable types pick the
 * categories, and the names are joined into one text. No state is kept between calls.
 */
#include "kelvad/app/DiscNames.h"

#include <algorithm>
#include <array>

#include "kelvad/app/DiscTypeFilter.h"
#include "vanto/core/StringLocalizer.h"

namespace {

// One row per disc type, found by position: row 9 is type 9. A row inserted or moved shifts the
// names and ranks of the types after it.
struct SDiscTypeNames {
    const char* name;
    const char* key;
    const char* shortName;  // null: the long name serves
    const char* shortKey;
    std::int32_t rank;
};

// Types 11 to 19 and numbers outside the table carry this rank, which sorts them behind ranks 0 to
// 9.
constexpr std::int32_t kLast = kLastDiscTypeRank;

// Types 10 (restricted-overwrite DVD-RW), 12, 15 share the names of their primary types.
constexpr std::array<SDiscTypeNames, 20> kDiscTypes{{
    {"CD-ROM", "disctype.cd-rom", nullptr, nullptr, 0},
    {"CD-R", "disctype.cd-r", nullptr, nullptr, 1},
    {"CD-RW", "disctype.cd-rw", nullptr, nullptr, 2},
    {"DVD-ROM", "disctype.dvd-rom", nullptr, nullptr, 3},
    {"DVD-RAM", "disctype.dvd-ram", nullptr, nullptr, 9},
    {"DVD-R", "disctype.dvd-r", nullptr, nullptr, 4},
    {"DVD+R", "disctype.dvd+r", nullptr, nullptr, 6},
    {"DVD-RW", "disctype.dvd-rw", nullptr, nullptr, 5},
    {"DVD+RW", "disctype.dvd+rw", nullptr, nullptr, 7},
    {"DVD+R DL (Double Layer)", "disctype.dvd+r dl", "DVD+R DL", "disctype.dvd+r dl.short version",
     8},
    {"DVD-RW", "disctype.dvd-rw", nullptr, nullptr, 5},
    {"DVD-R DL (Dual Layer)", "disctype.dvd-r dl", "DVD-R DL", "disctype.dvd-r dl.short version",
     kLast},
    {"DVD-R DL (Dual Layer)", "disctype.dvd-r dl", "DVD-R DL", "disctype.dvd-r dl.short version",
     kLast},
    {"Blu-ray BD-ROM", "disctype.bd-rom", "BD-ROM", "disctype.bd-rom.short version", kLast},
    {"Blu-ray BD-R", "disctype.bd-r", "BD-R", "disctype.bd-r.short version", kLast},
    {"Blu-ray BD-R", "disctype.bd-r", nullptr, nullptr, kLast},
    {"Blu-ray BD-RE", "disctype.bd-re", "BD-RE", "disctype.bd-re.short version", kLast},
    {"HD DVD-ROM", "disctype.hddvd-rom", nullptr, nullptr, kLast},
    {"HD DVD-R", "disctype.hddvd-r", nullptr, nullptr, kLast},
    {"HD DVD-RW", "disctype.hddvd-rw", nullptr, nullptr, kLast},
}};

// The plural is stored rather than formed, since it has its own text key and need not differ:
// group 3 is "DVD-DL" in both forms.
struct SNamePair {
    const char* singular;
    const char* singularKey;
    const char* plural;
    const char* pluralKey;
};

constexpr std::array<SNamePair, 4> kCategories{{
    {"CD", "Global.MediumType.CD", "CDs", "Global.MediumType.CD.Plural"},
    {"DVD", "Global.MediumType.DVD", "DVDs", "Global.MediumType.DVD.Plural"},
    {"Blu-ray Disc", "Global.MediumType.Blu-ray", "Blu-ray Discs",
     "Global.MediumType.Blu-ray.Plural"},
    {"HD-DVD", "Global.MediumType.HD-DVD", "HD DVDs", "Global.MediumType.HDDVD.Plural"},
}};

// The row order matches the size classes of CEngineBinding::GetDiscSizeClass: class 3 names
// "DVD-DL", class 7 "Blu-ray XL QL Disc".
constexpr std::array<SNamePair, 9> kGroups{{
    {"CD", "discgroupshortname.cd", "CDs", "discgroupshortname.cds"},
    {"DVD", "discgroupshortname.dvd", "DVDs", "discgroupshortname.dvds"},
    {"DVD-RAM", "discgroupshortname.dvd_ram", "DVD-RAMs", "discgroupshortname.dvd_rams"},
    {"DVD-DL", "discgroupshortname.dvd_dl", "DVD-DL", "discgroupshortname.dvd_dls"},
    {"Blu-ray Disc", "discgroupshortname.bd", "Blu-ray Discs", "discgroupshortname.bds"},
    {"Blu-ray DL Disc", "discgroupshortname.bd_dl", "Blu-ray DL Discs",
     "discgroupshortname.bd_dls"},
    {"Blu-ray XL TL Disc", "discgroupshortname.bd_xltl", "Blu-ray XL TL Discs",
     "discgroupshortname.bd_xltls"},
    {"Blu-ray XL QL Disc", "discgroupshortname.bd_xlql", "Blu-ray XL QL Discs",
     "discgroupshortname.bd_xlqls"},
    {"HD DVD", "discgroupshortname.hddvd", "HD DVDs", "discgroupshortname.hddvds"},
}};

// Guards the uses of kDiscTypes as an array; negative numbers must fail here before the cast to
// size_t makes them huge.
bool isDiscType(std::int32_t discType) {
    return discType >= 0 && discType < static_cast<std::int32_t>(kDiscTypes.size());
}

vanto::String text(const char* key, const char* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

vanto::String pairName(const SNamePair& names, bool plural) {
    return plural ? text(names.pluralKey, names.plural) : text(names.singularKey, names.singular);
}

vanto::String joinWithSlash(const std::vector<vanto::String>& names) {
    vanto::String out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += "/";
        }
        out += names[i];
    }
    return out;
}

// "A", "A x B", "A, B x C": separator after each name but the last two, the conjunction
// between the last two.
vanto::String enumerate(const std::vector<vanto::String>& texts, const vanto::String& separator,
                        const vanto::String& conjunction) {
    vanto::String out;
    const std::size_t count = texts.size();
    for (std::size_t i = 0; i < count; ++i) {
        out += texts[i];
        // With three texts, i = 0 appends the separator (2 < 3), i = 1 the conjunction (3 == 3)
        // and i = 2 nothing. Adding 2 to i, rather than subtracting it from count, keeps the
        // unsigned arithmetic from wrapping when there is one text.
        if (i + 2 < count) {
            out += separator;
        } else if (i + 2 == count) {
            out += " ";
            out += conjunction;
            out += " ";
        }
    }
    return out;
}

}  // namespace

vanto::String getDiscTypeName(std::int32_t discType) {
    if (!isDiscType(discType)) {
        return text("disctype.unknown", "unknown disc");
    }
    const SDiscTypeNames& names = kDiscTypes[static_cast<std::size_t>(discType)];
    return text(names.key, names.name);
}

vanto::String getDiscTypeShortName(std::int32_t discType) {
    // An unknown number also takes this way and ends as the "unknown disc" text. The range test
    // must come first, as the second test indexes the table.
    if (!isDiscType(discType) ||
        kDiscTypes[static_cast<std::size_t>(discType)].shortName == nullptr) {
        return getDiscTypeName(discType);
    }
    const SDiscTypeNames& names = kDiscTypes[static_cast<std::size_t>(discType)];
    return text(names.shortKey, names.shortName);
}

vanto::String getDiscGroupShortName(std::int32_t group, bool plural) {
    if (group < 0 || group >= static_cast<std::int32_t>(kGroups.size())) {
        return text("discgroupshortname.unknown", "unknown");
    }
    return pairName(kGroups[static_cast<std::size_t>(group)], plural);
}

vanto::String getDiscTypeEnglishName(std::int32_t discType) {
    if (!isDiscType(discType)) {
        return vanto::String("unknown disc");
    }
    // The name doubles as a key of stored settings, so a changed spelling in the table would no
    // longer match what was stored before.
    return vanto::String(kDiscTypes[static_cast<std::size_t>(discType)].name);
}

vanto::String getDiscGroupEnglishShortName(std::int32_t group, bool plural) {
    if (group < 0 || group >= static_cast<std::int32_t>(kGroups.size())) {
        return vanto::String("unknown");
    }
    const SNamePair& names = kGroups[static_cast<std::size_t>(group)];
    return vanto::String(plural ? names.plural : names.singular);
}

// These groups are a numbering of their own and no index into kGroups: type 9 (DVD+R DL) is
// display group 5 here, while kGroups names double-layer DVDs in row 3.
std::int32_t getDiscTypeDisplayGroup(std::int32_t discType) {
    switch (discType) {
        case 0:
            return 0;
        case 1:
        case 2:
            return 1;
        case 3:
            return 2;
        case 5:
        case 7:
        case 10:
            return 3;
        case 6:
        case 8:
            return 4;
        case 9:
        case 11:
        case 12:
            return 5;
        case 4:
            return 6;
        case 17:
            return 7;
        case 18:
        case 19:
            return 8;
        case 13:
            return 9;
        case 14:
        case 16:
            return 10;
        default:
            return 1000;
    }
}

std::int32_t getDiscTypeOrderRank(std::int32_t discType) {
    return isDiscType(discType) ? kDiscTypes[static_cast<std::size_t>(discType)].rank : kLast;
}

void sortDiscTypesByRank(std::vector<std::int32_t>& discTypes) {
    // Types 7 and 10 share rank 5, so {10, 2, 7} becomes {2, 10, 7}; an unstable sort could swap
    // the two.
    std::stable_sort(discTypes.begin(), discTypes.end(), [](std::int32_t a, std::int32_t b) {
        return getDiscTypeOrderRank(a) < getDiscTypeOrderRank(b);
    });
}

vanto::String getMediumCategoryName(std::int32_t category, bool plural) {
    if (category < 0 || category >= static_cast<std::int32_t>(kCategories.size())) {
        return vanto::String(u"");
    }
    return pairName(kCategories[static_cast<std::size_t>(category)], plural);
}

vanto::String joinWithAnd(const std::vector<vanto::String>& texts) {
    return enumerate(texts, vanto::String(", "), text("Global.And", "and"));
}

vanto::String joinWithOr(const std::vector<vanto::String>& texts) {
    // The default is the bare comma; the blank is added in code, so a translated mark gets one
    // too.
    vanto::String separator = text("Global.NextElementInEnumeration", ",");
    separator += " ";
    return enumerate(texts, separator, text("Global.Or", "or"));
}

vanto::String mediumTypeName(std::int32_t category, bool plural, const SMediumNaming& naming) {
    // A known category is answered directly, without asking the filter. The rest of the method
    // serves -1; any other number gets at most the CD name.
    if (category >= kCategoryCD && category <= kCategoryHDDVD) {
        return getMediumCategoryName(category, plural);
    }
    std::vector<vanto::String> names;
    const vanto::String cd = getMediumCategoryName(kCategoryCD, plural);
    if (naming.filter == nullptr || naming.filter->IsDiscCategoryAccepted(kCategoryCD)) {
        names.push_back(cd);
    }
    if (category != -1) {
        return joinWithSlash(names);
    }
    bool added[4] = {};
    bool addedAny = false;
    // Calling an empty std::function would throw, so categoryOf is tested along with the list.
    if (naming.writableDiscTypes != nullptr && naming.categoryOf) {
        for (const std::int32_t discType : *naming.writableDiscTypes) {
            if (naming.filter != nullptr && !naming.filter->IsDiscTypeAccepted(discType)) {
                continue;
            }
            const std::int32_t kind = naming.categoryOf(discType);
            // Two types of one category add its name once, at the place of the first of them. CD
            // is left out because it was handled above.
            if (kind >= kCategoryDVD && kind <= kCategoryHDDVD && !added[kind]) {
                added[kind] = true;
                addedAny = true;
                names.push_back(getMediumCategoryName(kind, plural));
            }
        }
    }
    // With no further kind added the CD name is returned even if the filter refused CD, so the
    // caller gets a name in either case.
    return addedAny ? joinWithSlash(names) : cd;
}

vanto::String importantDiscKinds(bool plural, const IDiscTypeFilter* filter) {
    std::vector<vanto::String> names;
    // Stops before HD DVD. A filter that refuses all three categories gives an empty text, unlike
    // mediumTypeName with -1.
    for (std::int32_t category = kCategoryCD; category <= kCategoryBluRay; ++category) {
        if (filter == nullptr || filter->IsDiscCategoryAccepted(category)) {
            names.push_back(getMediumCategoryName(category, plural));
        }
    }
    return joinWithSlash(names);
}
