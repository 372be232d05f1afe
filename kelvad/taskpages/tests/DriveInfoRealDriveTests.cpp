// With a real drive of this machine (skipped without one, or without a medium in it): the
// tree's facts of the medium agree with xorriso's table of contents of the same drive. The
// drive is reached only through the read-only guard, so nothing on it can change.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "kelvad/support/TextHelpers.h"
#include "kelvad/taskpages/DriveInfoItems.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "platform/scsi/DriveListing.h"
#include "platform/scsi/ReadOnlyGuard.h"
#include "platform/scsi/SgIoDevice.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace {

using vorx::Ref;

// What xorriso -toc says of the medium.
struct SXorrisoToc {
    bool blank = false;
    std::vector<long long> sessionStarts;
    int sessionCount = 0;
};

SXorrisoToc readToc(const std::string& output) {
    SXorrisoToc toc;
    std::istringstream lines(output);
    const std::regex session(R"(^\S+ session\s*:\s*(\d+)\s*,\s*(-?\d+)\s*,)");
    const std::regex summary(R"(^Media summary:\s*(\d+) session)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Media status :", 0) == 0) {
            toc.blank = line.find("is blank") != std::string::npos;
        } else if (std::regex_search(line, match, session)) {
            toc.sessionStarts.push_back(std::stoll(match[2]));
        } else if (std::regex_search(line, match, summary)) {
            toc.sessionCount = std::stoi(match[1]);
        }
    }
    return toc;
}

// The numbers of the tree come without digit grouping here.
long long numberAfter(const std::string& line, const std::string& prefix) {
    return std::stoll(line.substr(prefix.size()));
}

class DriveInfoOnRealDrive : public FakeDriveFixture {};

TEST_F(DriveInfoOnRealDrive, AgreesWithXorriso) {
    if (!tooltest::haveTools({"xorriso"})) {
        GTEST_SKIP() << "xorriso is not installed";
    }
    const std::vector<platform::scsi::OpticalDrive> drives = platform::scsi::listOpticalDrives();
    const auto usable = std::find_if(
        drives.begin(), drives.end(),
        [](const platform::scsi::OpticalDrive& drive) { return drive.accessProblem.empty(); });
    if (usable == drives.end()) {
        GTEST_SKIP() << "no readable optical drive (/dev/sr*) on this machine";
    }
    // xorriso first: the engine may keep other programs out of the drive while it reads.
    const std::string output =
        tooltest::captureAll("xorriso -outdev " + tooltest::quote(usable->devicePath) + " -toc");
    const SXorrisoToc toc = readToc(output);
    SCOPED_TRACE(output);
    platform::scsi::CSgIoDevice device(usable->devicePath);
    ASSERT_TRUE(device.open()) << device.lastErrorText();
    platform::scsi::CReadOnlyGuard guard(device);
    m_bus->attach(guard, usable->vendor, usable->model, usable->devicePath);
    ASSERT_TRUE(AspiManager::instance().initialise(false));
    m_engine->rescanDrives();
    ASSERT_EQ(m_engine->GetDriveCount(), 1);
    const auto drive = Ref<vorx::IDrive>::adopt(m_engine->GetDrive(0));
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    if (!disc) {
        GTEST_SKIP() << "no readable medium in " << usable->devicePath;
    }
    utiltest::CTestHost numbers;
    const kelvat::SInfoItem medium = kelvat::buildMediumInfo(disc.get());
    std::vector<long long> sessionStarts;
    bool blank = false;
    for (const kelvat::SInfoItem& item : medium.children) {
        const std::string text = wstringToUtf8(item.text);
        if (text == "Blank: Yes") {
            blank = true;
        }
        if (text.rfind("Session: ", 0) == 0) {
            for (const kelvat::SInfoItem& fact : item.children) {
                const std::string line = wstringToUtf8(fact.text);
                if (line.rfind("Start: ", 0) == 0) {
                    sessionStarts.push_back(numberAfter(line, "Start: "));
                }
            }
        }
    }
    EXPECT_EQ(blank, toc.blank);
    if (!toc.blank) {
        EXPECT_EQ(static_cast<int>(sessionStarts.size()), toc.sessionCount);
        EXPECT_EQ(sessionStarts, toc.sessionStarts);
    }
}

}  // namespace
