/*
 * Checks CSystem and the parsers beneath it against the running Linux machine and against fixed
 * texts. The fixture tests ask a CSystem for a fact and compare it with uname, getpid, a shell
 * tool or /proc. The plain tests feed hand-written text to parseMemInfo, languageTagOfLocale and
 * listsTouchScreen, so they don't depend on the host. Environment variables and the DPI level are
 * shared by the whole process, so the tests that change them work on scoped or restored state.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "vanto/core/Version.h"
#include "vanto/win32/MachineFacts.h"
#include "vanto/win32/System.h"
#include "vanto/win32/tests/SystemTestSupport.h"

namespace vanto::win32 {
namespace {

using testing::commandOutput;

// Reads through the stream buffer until the end, because files under /proc report a size of zero
// and can't be read by size. A file that can't be opened gives an empty string, which parseMemInfo
// then refuses for want of a MemTotal line.
std::string procText(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MachineFactsTest : public ::testing::Test {
protected:
    P<CSystem> system = newObject<CSystem>();
};

TEST_F(MachineFactsTest, AgreeWithTheSystemsOwnTools) {
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(system->getComputerName().toStdString(), names.nodename);
    EXPECT_EQ(system->getOSVersion()->getDisplayText().toStdString(),
              std::string(names.sysname) + " " + names.release);
    EXPECT_EQ(system->getProcessId(), static_cast<std::uint32_t>(::getpid()));

    // nproc obeys these two OpenMP variables, so they are removed for the call; otherwise a value
    // set in the caller's shell would change the expected count.
    const std::optional<std::string> nproc =
        commandOutput("env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc");
    ASSERT_TRUE(nproc);
    EXPECT_EQ(std::to_string(system->getProcessorCount()), *nproc);
    EXPECT_EQ(system->createProcessorInformation()->getProcessorCount(),
              static_cast<std::uint32_t>(std::stoi(*nproc)));

    // A user id without an account entry, as is common in containers, makes id fail; the name is
    // then not compared.
    if (const std::optional<std::string> user = commandOutput("id -un")) {
        EXPECT_EQ(system->getUserName().toStdString(), *user);
    }
}

TEST_F(MachineFactsTest, MemoryAgreesWithMeminfo) {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    ASSERT_TRUE(parseMemInfo(procText("/proc/meminfo"), total, available));
    MemoryStatus status;
    system->getMemoryStatus(status);
    EXPECT_EQ(status.totalPhysical, total);
    EXPECT_GT(status.availablePhysical, 0u);
    // Compares figures of one status only, so it holds exactly, unlike the comparison with the
    // separately read file below.
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    // Available memory moves while the test runs; a tenth of the total is room enough.
    const std::uint64_t drift = available > status.availablePhysical
                                    ? available - status.availablePhysical
                                    : status.availablePhysical - available;
    EXPECT_LT(drift, total / 10);
    EXPECT_GT(status.totalVirtual, status.availableVirtual);
    EXPECT_GT(status.availableVirtual, 0u);
}

TEST(MachineFacts, ParsesMeminfo) {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    ASSERT_TRUE(
        parseMemInfo("MemTotal:       16303428 kB\nMemFree:  1000 kB\n"
                     "MemAvailable:   12000000 kB\n",
                     total, available));
    // The file counts in units of 1024 bytes: 16303428 kB become 16694710272 bytes, which no
    // longer fit in 32 bits.
    EXPECT_EQ(total, 16303428ull * 1024);
    EXPECT_EQ(available, 12000000ull * 1024);
    // A kernel without MemAvailable: the free memory stands for it.
    ASSERT_TRUE(parseMemInfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n", total, available));
    EXPECT_EQ(available, 1024u * 1024);
    // The total has no substitute, so a text without MemTotal fails.
    EXPECT_FALSE(parseMemInfo("MemFree: 1024 kB\n", total, available));
}

TEST(MachineFacts, LanguageTagsOfLocaleNames) {
    // The underscore becomes a hyphen and the encoding after the dot is dropped. A modifier counts
    // only if it names a script, which then goes between language and region: sr_RS@latin gives
    // sr-Latn-RS, while @euro vanishes. The C and POSIX locales and an empty name fall back to
    // en-US.
    const struct {
        const char* locale;
        const char* tag;
    } cases[] = {
        {"de_DE.UTF-8", "de-DE"},
        {"en_US", "en-US"},
        {"pt", "pt"},
        {"fr_CA.ISO-8859-1@euro", "fr-CA"},
        {"sr_RS@latin", "sr-Latn-RS"},
        {"uz_UZ.UTF-8@cyrillic", "uz-Cyrl-UZ"},
        {"C", "en-US"},
        {"C.UTF-8", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(languageTagOfLocale(c.locale).toStdString(), c.tag);
    }
}

TEST_F(MachineFactsTest, TheUserLanguageFollowsTheLocaleVariables) {
    testing::ScopedEnvironment environment;
    // LC_ALL outranks the other two, so a value inherited from the test's caller has to go first.
    environment.set("LC_ALL", nullptr);
    environment.set("LC_MESSAGES", "nl_BE.UTF-8");
    environment.set("LANG", "de_AT.UTF-8");
    EXPECT_EQ(system->getUserLanguage().toStdString(), "nl-BE");
    environment.set("LC_ALL", "sv_SE.UTF-8");
    EXPECT_EQ(system->getUserLanguage().toStdString(), "sv-SE");
    environment.set("LC_ALL", nullptr);
    // With both stronger variables out of the way, LANG decides at last.
    environment.set("LC_MESSAGES", nullptr);
    EXPECT_EQ(system->getUserLanguage().toStdString(), "de-AT");
}

TEST(MachineFacts, FindsTouchScreensAmongTheInputDevices) {
    // PROP and ABS are hexadecimal bit masks. A touch screen needs the direct bit, bit 1 of PROP,
    // which 2 has and 5 (bits 0 and 2) lacks, and also multi-touch axes high up in ABS, which the
    // pen's short mask doesn't reach.
    const std::string keyboard =
        "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
        "N: Name=\"AT Translated Set 2 keyboard\"\n"
        "B: PROP=0\n"
        "B: EV=120013\n";
    const std::string touchpad =  // multi-touch, but not direct
        "N: Name=\"SynPS/2 Synaptics TouchPad\"\n"
        "B: PROP=5\n"
        "B: ABS=660800011000003\n";
    const std::string touchscreen =
        "N: Name=\"ELAN Touchscreen\"\n"
        "B: PROP=2\n"
        "B: ABS=3273800000000003\n";
    const std::string pen =  // direct, single point
        "N: Name=\"Wacom Pen\"\n"
        "B: PROP=2\n"
        "B: ABS=3000003\n";
    // The added newline makes the blank line that separates devices. The touchpad brings
    // multi-touch and the pen brings direct input, so a check that pooled the bits of all devices
    // would wrongly say yes.
    EXPECT_FALSE(listsTouchScreen(keyboard + "\n" + touchpad + "\n" + pen));
    EXPECT_TRUE(listsTouchScreen(keyboard + "\n" + touchscreen));
    EXPECT_TRUE(listsTouchScreen(touchscreen));
    EXPECT_FALSE(listsTouchScreen(""));
}

TEST_F(MachineFactsTest, LibrariesWithoutAVersionFunctionCountAsTheOldestShell) {
    // A library that loads but has no version function and one that can't be found give the same
    // zero.
    EXPECT_EQ(system->getDllVersion(String("libc.so.6")), 0u);
    EXPECT_EQ(system->getDllVersion(String("no-such-library.so")), 0u);
    // The major number sits in the upper 16 bits and the minor in the lower, so 4.0 is 4 << 16 =
    // 0x40000.
    EXPECT_EQ(system->getShell32Version(), 0x40000u);
    EXPECT_TRUE(system->isShell32VersionAtLeast(4, 0));
    EXPECT_FALSE(system->isShell32VersionAtLeast(4, 1));
    EXPECT_FALSE(system->isComctl32VersionAtLeast(5, 0));
    // The major number decides first: 3.99 is below 4.0 although 99 is greater than 0.
    EXPECT_TRUE(system->isShlwapiVersionAtLeast(3, 99));
}

TEST_F(MachineFactsTest, DpiAwarenessIsKeptForTheProcess) {
    // The level outlives this test's CSystem, so the old one is kept here and put back at the end.
    const std::int32_t before = system->getDpiAwareness();
    system->setDpiAwareness(2);
    EXPECT_EQ(system->getDpiAwareness(), 2);
    EXPECT_TRUE(system->isDpiAware());
    // An unknown level is stored as 0; it neither raises an error nor leaves the earlier 2 in
    // place.
    system->setDpiAwareness(7);
    EXPECT_EQ(system->getDpiAwareness(), 0);
    EXPECT_FALSE(system->isDpiAware());
    EXPECT_FALSE(newObject<CSystem>()->isDpiAware());  // one level for the whole process
    system->setDpiAwareness(before);
}

}  // namespace
}  // namespace vanto::win32
