/*
 * Translates between a built-in rule's number, its stored id, the way it is explained and its
 * folder value, all from one constant table. The way from id to number compares text; the three
 * lookups by number share findKind and differ in the column they return and in their fallback for
 * a number without a row. Nothing changes at run time, so calls need no order and no lock.
 */
#include "kelvad/backup/RuleKinds.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// A folder of 0 is a value of its own; the absence of a folder is kNoFolder (-1), so test against
// that and not for zero.
struct SRuleKind {
    int kind;
    const char* id;
    RuleDescription description;
    std::int32_t folder;
};

using D = RuleDescription;

// The ids stand in stored project files: they never change.
constexpr std::array<SRuleKind, 25> kRuleKinds{{
    {1, "tarnwellsuite.finalexc.extensionlist", D::byKind, kNoFolder},
    {2, "tarnwellsuite.finalexc.hibernationsystemfile", D::singleFile, kNoFolder},
    {3, "tarnwellsuite.finalexc.pagefile", D::singleFile, kNoFolder},
    {4, "tarnwellsuite.finalexc.systemvolumeinformation", D::byKind, kNoFolder},
    {5, "tarnwellsuite.finalexc.temporary_files", D::byKind, kNoFolder},
    {6, "tarnwellsuite.finalexc.windows_folder", D::folder, kNoFolder},
    {7, "tarnwellsuite.finalexc.system_folder", D::folder, kNoFolder},
    {8, "tarnwellsuite.finalexc.cdburn_area", D::folderOfEachProfile, 59},
    {9, "tarnwellsuite.finalexc.common_appdata", D::folder, 35},
    {10, "tarnwellsuite.finalexc.local_appdata", D::folderOfEachProfile, 28},
    {11, "tarnwellsuite.finalexc.nethood", D::folderOfEachProfile, 19},
    {12, "tarnwellsuite.finalexc.profile", D::byKind, 40},
    {13, "tarnwellsuite.finalexc.internet_cache", D::folderOfEachProfile, 32},
    {14, "tarnwellsuite.finalexc.history", D::folderOfEachProfile, 34},
    {15, "tarnwellsuite.finalexc.cookies", D::folderOfEachProfile, 33},
    {16, "tarnwellsuite.finalexc.bootini", D::singleFile, 0},
    {17, "tarnwellsuite.finalexc.autoexecbat", D::singleFile, 0},
    {18, "tarnwellsuite.finalexc.configsys", D::singleFile, 0},
    {19, "tarnwellsuite.finalexc.iosys", D::singleFile, 0},
    {20, "tarnwellsuite.finalexc.ntldr", D::singleFile, 0},
    {21, "tarnwellsuite.finalexc.ntdetectcom", D::singleFile, 0},
    {22, "tarnwellsuite.finalexc.commandcom", D::singleFile, 0},
    {23, "tarnwellsuite.finalexc.msdossys", D::singleFile, 0},
    // The word finalexc twice: stored projects carry this id.
    {24, "tarnwellsuite.finalexc.finalexc.vorx.log", D::byKind, kNoFolder},
    {25, "tarnwellsuite.finalexc.hiberfilsys", D::singleFile, 0},
}};

// Texts of different length are unequal. The parameters are unsigned char because std::tolower is
// undefined for the negative values a plain char may hold.
bool equalNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Searches the kind column, so row order carries no meaning. The pointer leads into the constant
// table and stays valid; 0 or 26 gives nullptr.
const SRuleKind* findKind(int kind) {
    const auto it = std::ranges::find(kRuleKinds, kind, &SRuleKind::kind);
    return it == kRuleKinds.end() ? nullptr : &*it;
}

}  // namespace

int GetRuleKindFromId(std::string_view id) {
    const auto it = std::ranges::find_if(
        kRuleKinds, [id](const SRuleKind& entry) { return equalNoCase(entry.id, id); });
    return it == kRuleKinds.end() ? kUserRuleKind : it->kind;
}

// An unknown id does not survive the round trip: it becomes kind 0, which has no row, so its text
// comes back empty.
std::string GetRuleIdText(int kind) {
    const SRuleKind* const entry = findKind(kind);
    return entry ? entry->id : std::string();
}

std::int32_t GetRuleFolderCsidl(int kind) {
    const SRuleKind* const entry = findKind(kind);
    return entry ? entry->folder : kNoFolder;
}

RuleDescription GetRuleDescription(int kind) {
    const SRuleKind* const entry = findKind(kind);
    return entry ? entry->description : RuleDescription::none;
}
