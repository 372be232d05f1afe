#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "vanto/core/MachineInformation.h"
#include "vanto/core/Object.h"

namespace vanto::win32 {

// The registers one CPUID query gives.
struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};
// Asks CPUID for a leaf and sub-leaf.
using CpuidFunction = std::function<CpuidRegisters(std::uint32_t leaf, std::uint32_t subLeaf)>;

// The processor as CPUID describes it: vendor (leaf 0), signature and brand index (leaf 1),
// brand text (leaves 0x80000002-4, when the highest extended leaf is above 0x80000003),
// cache line and L2 cache (leaf 0x80000006), cores per package (leaf 4, sub-leaf 0, when it
// reports a cache). Leaves above the highest one the processor reports are not asked. On a
// processor without CPUID every value is 0 or empty.
class CProcessorInformation : public CObject, public IProcessorInformation {
public:
    // The processor of this machine and the count of processors the process may run on.
    CProcessorInformation();
    CProcessorInformation(const CpuidFunction& cpuid, std::uint32_t processorCount);

    String getVendor() const override { return m_vendor; }
    String getBrandName() const override { return m_brandName; }
    std::uint32_t getStepping() const override { return m_stepping; }
    std::uint32_t getModel() const override { return m_model; }
    std::uint32_t getFamily() const override { return m_family; }
    std::uint32_t getProcessorType() const override { return m_processorType; }
    std::uint32_t getExtendedModel() const override { return m_extendedModel; }
    std::uint32_t getExtendedFamily() const override { return m_extendedFamily; }
    std::uint32_t getBrandIndex() const override { return m_brandIndex; }
    std::uint32_t getCacheLineSize() const override { return m_cacheLineSize; }
    std::uint32_t getL2Associativity() const override { return m_l2Associativity; }
    std::uint32_t getL2CacheSize() const override { return m_l2CacheSize; }
    std::uint32_t getProcessorCount() const override { return m_processorCount; }
    std::uint32_t getCoresPerPackage() const override { return m_coresPerPackage; }

    // CPUID of this processor; all zeros where the processor has none.
    static CpuidRegisters cpuid(std::uint32_t leaf, std::uint32_t subLeaf);

private:
    void read(const CpuidFunction& cpuid);

    String m_vendor;
    String m_brandName;
    std::uint32_t m_stepping = 0;
    std::uint32_t m_model = 0;
    std::uint32_t m_family = 0;
    std::uint32_t m_processorType = 0;
    std::uint32_t m_extendedModel = 0;
    std::uint32_t m_extendedFamily = 0;
    std::uint32_t m_brandIndex = 0;
    std::uint32_t m_cacheLineSize = 0;
    std::uint32_t m_l2Associativity = 0;
    std::uint32_t m_l2CacheSize = 0;
    std::uint32_t m_processorCount = 0;
    std::uint32_t m_coresPerPackage = 0;
};

}  // namespace vanto::win32
