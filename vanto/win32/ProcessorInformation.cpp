#include "vanto/win32/ProcessorInformation.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cstring>
#include <string>

#include "vanto/win32/MachineFacts.h"

namespace vanto::win32 {
namespace {

constexpr std::uint32_t kExtendedBase = 0x80000000;

void appendRegister(std::string& text, std::uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    text.append(bytes, 4);
}

std::string trimmed(std::string text) {
    const std::size_t end = text.find('\0');
    if (end != std::string::npos) {
        text.resize(end);
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

CpuidRegisters CProcessorInformation::cpuid(std::uint32_t leaf, std::uint32_t subLeaf) {
    CpuidRegisters registers;
#if defined(__x86_64__) || defined(__i386__)
    __cpuid_count(leaf, subLeaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
#else
    (void)leaf;
    (void)subLeaf;
#endif
    return registers;
}

CProcessorInformation::CProcessorInformation() {
#if defined(__x86_64__) || defined(__i386__)
    if (__get_cpuid_max(0, nullptr) > 0 || __get_cpuid_max(kExtendedBase, nullptr) > 0) {
        read(&CProcessorInformation::cpuid);
    }
#endif
    m_processorCount = static_cast<std::uint32_t>(processorCount());
}

CProcessorInformation::CProcessorInformation(const CpuidFunction& cpuid,
                                             std::uint32_t processorCount) {
    read(cpuid);
    m_processorCount = processorCount;
}

void CProcessorInformation::read(const CpuidFunction& cpuid) {
    const CpuidRegisters leaf0 = cpuid(0, 0);
    const std::uint32_t maxLeaf = leaf0.eax;
    std::string vendor;
    appendRegister(vendor, leaf0.ebx);
    appendRegister(vendor, leaf0.edx);
    appendRegister(vendor, leaf0.ecx);
    m_vendor = String::fromLatin1(trimmed(vendor).c_str());

    if (maxLeaf >= 1) {
        const CpuidRegisters leaf1 = cpuid(1, 0);
        m_stepping = leaf1.eax & 0xF;
        m_model = (leaf1.eax >> 4) & 0xF;
        m_family = (leaf1.eax >> 8) & 0xF;
        m_processorType = (leaf1.eax >> 12) & 0x3;
        m_extendedModel = (leaf1.eax >> 16) & 0xF;
        m_extendedFamily = (leaf1.eax >> 20) & 0xFF;
        m_brandIndex = leaf1.ebx & 0xFF;
    }
    if (maxLeaf >= 4) {
        const CpuidRegisters cache0 = cpuid(4, 0);
        if ((cache0.eax & 0xF0) != 0) {
            m_coresPerPackage = ((cache0.eax >> 26) & 0x3F) + 1;
        }
    }

    const std::uint32_t maxExtended = cpuid(kExtendedBase, 0).eax;
    if (maxExtended > 0x80000003) {
        std::string brand;
        for (std::uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf) {
            const CpuidRegisters part = cpuid(leaf, 0);
            appendRegister(brand, part.eax);
            appendRegister(brand, part.ebx);
            appendRegister(brand, part.ecx);
            appendRegister(brand, part.edx);
        }
        m_brandName = String::fromLatin1(trimmed(brand).c_str());
    }
    if (maxExtended >= 0x80000006) {
        const CpuidRegisters cache = cpuid(0x80000006, 0);
        m_cacheLineSize = cache.ecx & 0xFF;
        m_l2Associativity = (cache.ecx >> 12) & 0xF;
        m_l2CacheSize = (cache.ecx >> 16) & 0xFFFF;
    }
}

}  // namespace vanto::win32
