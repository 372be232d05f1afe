#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/MachineInformation.h"
#include "vanto/core/String.h"

namespace wxutil {

// The diagnostic header blocks of the wx modules' logs. Each block starts with a dash line, its
// title and the dash line again; each line is an info entry of the component, a line that
// reports a missing value a warning entry. The values come from the system object.
void logExecutableInfo(const vanto::String& component);
void logDisplayInfo(const vanto::String& component);
void logSystemInfo(const vanto::String& component);
void logProcessorInfo(const vanto::String& component);

// The lines of the blocks from the facts, as the functions above write them.
struct SLogHeaderLine {
    bool warning = false;
    vanto::String text;
};

struct SExecutableFacts {
    vanto::String name;
    vanto::String productName;
    vanto::String productVersion;
    vanto::String workingFolder;
    bool hasFileVersion = false;
    vanto::String fileVersion;
};

struct SDisplayFacts {
    vanto::String name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t dotsPerInch = 0;
};

struct SProcessorFacts {
    vanto::String brand;
    vanto::String vendor;
    std::int64_t stepping = 0;
    std::int64_t family = 0;
    std::int64_t model = 0;
    std::int64_t logicalProcessors = 0;
};

std::vector<SLogHeaderLine> executableInfoLines(const SExecutableFacts& facts);
std::vector<SLogHeaderLine> displayInfoLines(const std::vector<SDisplayFacts>& displays);
std::vector<SLogHeaderLine> systemInfoLines(const vanto::String& osDescription,
                                            const vanto::MemoryStatus& memory);
std::vector<SLogHeaderLine> processorInfoLines(const SProcessorFacts& facts);

}  // namespace wxutil
