#pragma once
// The program's settings as an outside reader sees them: the integers of one section of a
// project type ("<type name>\<section>") in the user's settings file, read with the sqlite3
// tool.

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "kelvad/status/tests/StatusFlowSupport.h"
#include "vanto/win32/Registry.h"

namespace statusflowtest {

// Value name -> value.
inline std::map<std::string, std::int32_t> storedProfileInts(const std::string& typeName,
                                                             const std::string& section) {
    const std::string query =
        "SELECT v.name, hex(v.data) FROM registry_values v"
        " JOIN registry_keys k ON v.key = k.id JOIN registry_keys t ON k.parent = t.id"
        " WHERE k.name = '" +
        section + "' AND t.name = '" + typeName + "' AND v.type = 4 ORDER BY 1;";
    const SCommandResult listed = runCommand(
        "sqlite3 -separator '|' " +
        quoted(std::filesystem::path(vanto::win32::userRegistryFile())) + " \"" + query + "\"");
    EXPECT_EQ(listed.status, 0) << listed.output;
    std::map<std::string, std::int32_t> values;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t bar = line.rfind('|');
        if (bar == std::string::npos || line.size() - bar - 1 != 8) {
            ADD_FAILURE() << line;
            continue;
        }
        // Four bytes, least significant first.
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value =
                (value << 8) |
                std::stoul(line.substr(bar + 1 + static_cast<std::size_t>(i) * 2, 2), nullptr, 16);
        }
        values[line.substr(0, bar)] = static_cast<std::int32_t>(value);
    }
    return values;
}

}  // namespace statusflowtest
