#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "vanto/core/String.h"

namespace FolderSync {

// The destinations that one scan has given to its sources so far, so that the first source to
// reach a destination keeps it. The names are kept per folder: a scan gives out the files of one
// folder one after another, so each claim looks into a small set that is still at hand instead
// of one set of every destination of the scan.
class CPlannedDestinations {
public:
    // Takes the destination's text for the source that asks; false when an earlier source took
    // the same text.
    bool claim(const vanto::String& destination);
    void clear();

private:
    using Names = std::unordered_set<std::u16string>;
    // Texts up to and with their last "/", each with the rest of the texts that begin with it.
    std::unordered_map<std::u16string, Names> m_folders;
    std::u16string m_lastFolder;
    Names* m_lastNames = nullptr;
};

}  // namespace FolderSync
