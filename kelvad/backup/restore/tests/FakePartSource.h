#pragma once
// A restore's part source of the test's own: the wanted part and its path as the test sets
// them, names numbered as the part files are (".002." is index 1), and the part check answered
// from the test's table of refusals (a file not in the table is the wanted part).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kelvad/backup/restore/PartSearch.h"

namespace partsearchtest {

class CFakePartSource : public IRestorePartSource {
public:
    std::int32_t GetRequiredPart() override { return requiredPart; }
    std::u16string GetPartPath() override { return partPath; }
    std::int32_t GetKnownPartCount() override { return knownPartCount; }
    std::int32_t PartIndexOfName(const std::u16string& name) override {
        // Base name, "." three or more digits, "." extension.
        const std::size_t extension = name.find_last_of(u'.');
        if (extension == std::u16string::npos || extension == 0) {
            return -1;
        }
        const std::size_t dot = name.find_last_of(u'.', extension - 1);
        if (dot == std::u16string::npos || dot + 1 == extension) {
            return -1;
        }
        std::int32_t number = 0;
        for (std::size_t i = dot + 1; i < extension; ++i) {
            if (name[i] < u'0' || name[i] > u'9') {
                return -1;
            }
            number = number * 10 + (name[i] - u'0');
        }
        return number > 0 ? number - 1 : 0;
    }
    bool IsWantedPart(const std::u16string& path, std::int32_t& reason) override {
        asked.push_back(path);
        const auto refusal = refusals.find(path);
        if (refusal == refusals.end()) {
            return true;
        }
        reason = refusal->second;
        return false;
    }

    std::int32_t requiredPart = 0;
    std::u16string partPath;
    std::int32_t knownPartCount = 1;
    std::map<std::u16string, std::int32_t> refusals;
    std::vector<std::u16string> asked;
};

}  // namespace partsearchtest
