#pragma once
// Support of the write-option tests: small engine objects (a medium's write speeds, a
// write-option filter with the rules a test gives it) and the output of the outside tools
// that read the settings file and the run report.

#include <stdio.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Objects.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/Writer.h"

namespace writeoptions::testing {

// The standard output (and error output) of a command run through the shell.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"),
                                                     ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        out += buffer.data();
    }
    return out;
}

class CFakeSpeed final
    : public vorx::CInterface_Impl<vorx::IWriteSpeedDescriptor, vorx::kIdWriteSpeedDescriptor> {
public:
    CFakeSpeed(double x, double kbs) : m_x(x), m_kbs(kbs) {}
    std::int32_t GetDiscType() override { return 1; }
    double GetSpeedX() override { return m_x; }
    double GetSpeedKBs() override { return m_kbs; }

private:
    double m_x;
    double m_kbs;
};

// A speed list of (x speed, KB/s) pairs in their order.
inline vorx::Ref<vorx::IEnum> makeSpeeds(const std::vector<std::pair<double, double>>& speeds) {
    std::vector<vorx::Ref<vorx::IInterface>> items;
    for (const auto& [x, kbs] : speeds) {
        items.push_back(vorx::Ref<vorx::IInterface>::adopt(new CFakeSpeed(x, kbs)));
    }
    return vorx::Ref<vorx::IEnum>::adopt(vorx::makeInterfaceEnum(std::move(items)));
}

// CD speeds: 150 KB/s to the x.
inline vorx::Ref<vorx::IEnum> makeCdSpeeds(const std::vector<double>& kbs) {
    std::vector<std::pair<double, double>> pairs;
    for (const double speed : kbs) {
        pairs.emplace_back(speed / 150.0, speed);
    }
    return makeSpeeds(pairs);
}

// Allows the listed values of an option (every value of an option it does not list) and gives
// the defaults it is told.
class CFakeFilter final
    : public vorx::CInterface_Impl<vorx::IOptionsFilter, vorx::kIdOptionsFilter> {
public:
    std::map<std::int32_t, std::set<std::int32_t>> allowed;
    std::map<std::int32_t, std::int32_t> defaults;

    bool IsValueAllowed(std::int32_t option, std::int32_t value) override {
        const auto found = allowed.find(option);
        return found == allowed.end() || found->second.count(value) != 0;
    }
    bool GetDefaultValue(std::int32_t option, std::int32_t* value) override {
        const auto found = defaults.find(option);
        if (found == defaults.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }
    bool CorrectValue(std::int32_t, std::int32_t, std::int32_t*) override { return false; }
};

inline vorx::Ref<CFakeFilter> makeFilter() {
    return vorx::Ref<CFakeFilter>::adopt(new CFakeFilter);
}

}  // namespace writeoptions::testing
