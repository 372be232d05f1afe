/*
 * Checks how the processor description is decoded from CPUID registers. Two tests hand the
 * constructor a function that answers from a table and counts the leaves it is asked for, so the
 * decoded fields and the leaves left alone can both be checked on any machine. The last test
 * constructs the object without arguments and compares the result with /proc/cpuinfo; it skips
 * itself where that file names no vendor.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "vanto/win32/ProcessorInformation.h"

namespace vanto::win32 {
namespace {

// A processor that answers a fixed table of leaves; leaves beyond it read zeros.
CpuidFunction tableCpuid(std::map<std::uint32_t, CpuidRegisters> leaves,
                         std::map<std::uint32_t, int>* asked = nullptr) {
    // The function keeps its own copy of the table but only the address of the counters, so the
    // map behind asked must outlive it. Counting comes before the lookup, so a leaf missing from
    // the table is counted too.
    return [leaves, asked](std::uint32_t leaf, std::uint32_t subLeaf) {
        if (asked) {
            ++(*asked)[leaf];
        }
        const auto found = leaves.find(leaf);
        return found == leaves.end() || subLeaf != 0 ? CpuidRegisters{} : found->second;
    };
}

// Packs four characters with the first in the lowest byte, as CPUID returns text: "Genu" becomes
// 0x756E6547. The step through unsigned char keeps a character above 0x7F from spreading its sign
// into the higher bytes.
std::uint32_t text4(const char* four) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(four[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(four[3])) << 24;
}

TEST(ProcessorInformation, TakesTheFieldsFromTheirLeaves) {
    std::map<std::uint32_t, int> asked;
    const P<CProcessorInformation> info = newObject<CProcessorInformation>(
        tableCpuid(
            {
                {0, {4, text4("Genu"), text4("ntel"), text4("ineI")}},
                // stepping 0xA, model 0xE, family 6, type 2, extended model 9, family 0x12
                {1, {0x012926EA, 0x00000007, 0, 0}},
                {4, {(7u << 26) | 0x21, 0, 0, 0}},  // a cache, 8 cores per package
                {0x80000000, {0x80000006, 0, 0, 0}},
                {0x80000002, {text4("  In"), text4("tel("), text4("R) C"), text4("ore(")}},
                {0x80000003, {text4("TM) "), text4("i7  "), text4("    "), text4("    ")}},
                {0x80000004, {0, 0, 0, 0}},
                {0x80000006, {0, 0, 0x01006040, 0}},  // 256 KB, associativity 6, 64-byte line
            },
            &asked),
        12);
    // The vendor text joins the second, fourth and third register of leaf 0, which is why the
    // table lists "ntel" before "ineI".
    EXPECT_EQ(info->getVendor().toStdString(), "GenuineIntel");
    // The padding spaces on both sides of the stored text are gone.
    EXPECT_EQ(info->getBrandName().toStdString(), "Intel(R) Core(TM) i7");
    EXPECT_EQ(info->getStepping(), 0xAu);
    EXPECT_EQ(info->getModel(), 0xEu);
    EXPECT_EQ(info->getFamily(), 6u);
    EXPECT_EQ(info->getProcessorType(), 2u);
    EXPECT_EQ(info->getExtendedModel(), 9u);
    EXPECT_EQ(info->getExtendedFamily(), 0x12u);
    EXPECT_EQ(info->getBrandIndex(), 7u);
    // The top six bits of leaf 4's first register hold the count less one, so 7 reads as 8.
    EXPECT_EQ(info->getCoresPerPackage(), 8u);
    EXPECT_EQ(info->getCacheLineSize(), 64u);
    EXPECT_EQ(info->getL2Associativity(), 6u);
    EXPECT_EQ(info->getL2CacheSize(), 256u);
    EXPECT_EQ(info->getProcessorCount(), 12u);
    EXPECT_FALSE(asked.contains(5));  // above the highest leaf
}

TEST(ProcessorInformation, LeavesAboveTheHighestAreNotAsked) {
    std::map<std::uint32_t, int> asked;
    const P<CProcessorInformation> info = newObject<CProcessorInformation>(
        tableCpuid({{0, {1, text4("Auth"), text4("cAMD"), text4("enti")}},
                    {1, {0x00A50F00, 0, 0, 0}},
                    {4, {0xFFFFFFFF, 0, 0, 0}},
                    {0x80000000, {0x80000003, 0, 0, 0}},
                    {0x80000002, {text4("AMD "), 0, 0, 0}}},
                   &asked),
        1);
    EXPECT_EQ(info->getVendor().toStdString(), "AuthenticAMD");
    EXPECT_EQ(info->getExtendedFamily(), 0xAu);
    EXPECT_EQ(info->getCoresPerPackage(), 0u);          // leaf 4 lies above leaf 1
    EXPECT_EQ(info->getBrandName().toStdString(), "");  // 0x80000004 is not offered
    EXPECT_EQ(info->getCacheLineSize(), 0u);
    EXPECT_FALSE(asked.contains(4));
    // The brand text spans three leaves up to 0x80000004; with the last one missing, not even the
    // offered first one is read.
    EXPECT_FALSE(asked.contains(0x80000002));
    EXPECT_FALSE(asked.contains(0x80000006));
}

// The value of a "name : value" line of /proc/cpuinfo.
std::string cpuinfoValue(const std::string& name) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Matches by prefix and stops at the first hit, so the value is that of the first
        // processor listed.
        if (line.rfind(name, 0) == 0) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? std::string() : line.substr(colon + 2);
        }
    }
    return {};
}

TEST(ProcessorInformation, DescribesThisProcessorAsTheKernelDoes) {
    const std::string vendor = cpuinfoValue("vendor_id");
    if (vendor.empty()) {
        GTEST_SKIP() << "the kernel names no x86 processor";
    }
    const P<CProcessorInformation> info = newObject<CProcessorInformation>();
    EXPECT_EQ(info->getVendor().toStdString(), vendor);
    // The brand text is the processor's; a hypervisor may give the kernel another name.
    EXPECT_FALSE(info->getBrandName().isEmpty());
    EXPECT_EQ(std::to_string(info->getStepping()), cpuinfoValue("stepping"));
    // The kernel prints one combined family: the extended part counts only when the base family is
    // 0xF. For 0x00A50F00 that is 0xF + 0xA = 25.
    const std::uint32_t family = info->getFamily() == 0xF
                                     ? info->getFamily() + info->getExtendedFamily()
                                     : info->getFamily();
    EXPECT_EQ(std::to_string(family), cpuinfoValue("cpu family"));
}

}  // namespace
}  // namespace vanto::win32
