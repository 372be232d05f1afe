#pragma once
// Reading xorriso's plain El Torito report ("xorriso -indev IMAGE -report_el_torito plain").

#include <sstream>
#include <string>
#include <vector>

namespace projecttest {

// The blank-separated fields after the prefix of the first report line that begins with it
// ("El Torito boot img :" gives number, platform, bootable, emulation, load segment, partition
// type, load size and block); none when no line does.
inline std::vector<std::string> reportFields(const std::string& report, const std::string& prefix) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) == 0) {
            std::istringstream words(line.substr(prefix.size()));
            std::vector<std::string> fields;
            for (std::string word; words >> word;) {
                fields.push_back(word);
            }
            return fields;
        }
    }
    return {};
}

}  // namespace projecttest
