#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

namespace vanto {

// The memory of the process and of the machine, in bytes.
struct MemoryStatus {
    // The address space the process may use, and the part of it not yet taken.
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
    // The physical memory of the machine, and the part of it available to new work.
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
};

// The processor of the machine as the processor describes itself. Numbers it does not report
// read 0, texts it does not report are empty.
class IProcessorInformation : public virtual IBase {
public:
    virtual String getVendor() const = 0;
    virtual String getBrandName() const = 0;
    virtual std::uint32_t getStepping() const = 0;
    virtual std::uint32_t getModel() const = 0;
    virtual std::uint32_t getFamily() const = 0;
    virtual std::uint32_t getProcessorType() const = 0;
    virtual std::uint32_t getExtendedModel() const = 0;
    virtual std::uint32_t getExtendedFamily() const = 0;
    virtual std::uint32_t getBrandIndex() const = 0;
    virtual std::uint32_t getCacheLineSize() const = 0;
    virtual std::uint32_t getL2Associativity() const = 0;
    // In kilobytes.
    virtual std::uint32_t getL2CacheSize() const = 0;
    // The logical processors the process may run on.
    virtual std::uint32_t getProcessorCount() const = 0;
    virtual std::uint32_t getCoresPerPackage() const = 0;
};

}  // namespace vanto
