#pragma once
// The program's names of the engine's disc types 0-19, medium categories (0 CD, 1 DVD,
// 2 Blu-ray, 3 HD DVD) and disc groups (the size classes 0-8 of a job), in the current
// language, and the enumerations that name several medium kinds in one text. Every name is
// looked up by its text key with the English name as the default; numbers without a name give
// the "unknown" names. Plain functions over constant tables; any thread.

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "vanto/core/String.h"

class IDiscTypeFilter;

// The long name of a disc type ("DVD+R DL (Double Layer)"; "unknown disc").
vanto::String getDiscTypeName(std::int32_t discType);
// The short name of a disc type ("DVD+R DL"), the long name for a type without one.
vanto::String getDiscTypeShortName(std::int32_t discType);
// The name of a disc group ("DVD-DL"); "unknown" outside 0-8.
vanto::String getDiscGroupShortName(std::int32_t group, bool plural);
// The English names of the same, whatever the current language: stored settings are keyed by
// them, so that a choice survives a change of the interface language.
vanto::String getDiscTypeEnglishName(std::int32_t discType);
vanto::String getDiscGroupEnglishShortName(std::int32_t group, bool plural);
// The group the insert-disc page names a disc type in (0-10), 1000 for the others.
std::int32_t getDiscTypeDisplayGroup(std::int32_t discType);

// The rank by which lists of disc types are sorted, lowest first; the types without a place
// of their own share the last rank.
inline constexpr std::int32_t kLastDiscTypeRank = INT32_MAX;
std::int32_t getDiscTypeOrderRank(std::int32_t discType);
// Sorts disc types by rank; types of equal rank keep their order.
void sortDiscTypesByRank(std::vector<std::int32_t>& discTypes);

// The name of one medium category ("Blu-ray Disc", plural "Blu-ray Discs"); empty outside 0-3.
vanto::String getMediumCategoryName(std::int32_t category, bool plural);

// The texts as an enumeration: "A, B and C" ("and" in the current language).
vanto::String joinWithAnd(const std::vector<vanto::String>& texts);
// The texts as "A, B or C" (separator and "or" in the current language).
vanto::String joinWithOr(const std::vector<vanto::String>& texts);

// The medium categories 0 CD to 3 HD DVD; the first three are the ones the program offers.
inline constexpr std::int32_t kCategoryCD = 0;
inline constexpr std::int32_t kCategoryDVD = 1;
inline constexpr std::int32_t kCategoryBluRay = 2;
inline constexpr std::int32_t kCategoryHDDVD = 3;
inline bool isSupportedCategory(std::int32_t category) {
    return category >= kCategoryCD && category <= kCategoryBluRay;
}

// What the medium kind name of a category is made from: the project's disc-type filter (none
// without a project), the writable disc types in their sorted order and the engine's category
// of a disc type.
struct SMediumNaming {
    const IDiscTypeFilter* filter = nullptr;
    const std::vector<std::int32_t>* writableDiscTypes = nullptr;
    std::function<std::int32_t(std::int32_t discType)> categoryOf;
};
// The medium kind name of a category; for -1 the kinds that the writers and the project allow
// joined with "/" ("CD/DVD"), the CD name when none but CD is allowed.
vanto::String mediumTypeName(std::int32_t category, bool plural, const SMediumNaming& naming);
// The CD, DVD and Blu-ray names that the project's filter accepts, joined with "/".
vanto::String importantDiscKinds(bool plural, const IDiscTypeFilter* filter);
