// With a real drive of this machine holding an audio CD (skipped without one): the engine's
// audio disc lists the tracks cd-paranoia lists, and the first ten seconds of track 1 read
// through a track's reading stream and the engine's buffered reader, as the ripping thread
// reads them, are the bytes `cd-paranoia -Z` gives. The drive is reached only through the
// read-only guard, so nothing on it can change.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "platform/scsi/DriveListing.h"
#include "platform/scsi/ReadOnlyGuard.h"
#include "platform/scsi/SgIoDevice.h"
#include "vorx/engine/AudioDisc.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace {

using vorx::Ref;

// Compares the engine's view of a real audio CD with that of cd-paranoia, first the track list and
// then the sample bytes. Both lists are brought into one form, with start and length in sectors,
// so they can be compared entry by entry. The tool runs to its end before the engine opens the
// drive. After that the device is wrapped in the guard, attached to the fixture's bus and found by
// a rescan, and only then are disc, track, stream and reader made, each from the one before.
struct STocTrack {
    int number = 0;
    long long start = 0;
    long long length = 0;
};

// The track lines of `cd-paranoia -Q`: "  1.    16503 [03:40.03]        0 [00:00.00] ...".
std::vector<STocTrack> paranoiaToc(const std::string& output) {
    std::vector<STocTrack> tracks;
    // Captures number, length and start, in the tool's order. Headings and other lines without a
    // leading number and period do not match, so output without tracks gives an empty list.
    const std::regex line(R"(^\s*(\d+)\.\s+(\d+)\s+\[[^\]]*\]\s+(\d+)\s+\[)");
    std::istringstream lines(output);
    std::smatch match;
    for (std::string text; std::getline(lines, text);) {
        if (std::regex_search(text, match, line)) {
            // Start and length change places here: the sample line above becomes number 1, start
            // 0, length 16503.
            tracks.push_back({std::stoi(match[1]), std::stoll(match[3]), std::stoll(match[2])});
        }
    }
    return tracks;
}

class RipOnRealDrive : public FakeDriveFixture {};

TEST_F(RipOnRealDrive, TracksAndTheFirstSecondsAgreeWithCdParanoia) {
    if (!tooltest::haveTools({"cd-paranoia"})) {
        GTEST_SKIP() << "cd-paranoia is not installed";
    }
    const std::vector<platform::scsi::OpticalDrive> drives = platform::scsi::listOpticalDrives();
    // Takes the first drive without an access problem; later ones are not tried, even if this one
    // holds no audio CD.
    const auto usable = std::find_if(
        drives.begin(), drives.end(),
        [](const platform::scsi::OpticalDrive& drive) { return drive.accessProblem.empty(); });
    if (usable == drives.end()) {
        GTEST_SKIP() << "no readable optical drive (/dev/sr*) on this machine";
    }
    // cd-paranoia first: the engine keeps other programs out of the drive while it reads.
    const std::string device = tooltest::quote(usable->devicePath);
    const std::vector<STocTrack> toc =
        paranoiaToc(tooltest::captureAll("cd-paranoia -Q -d " + device));
    if (toc.empty()) {
        GTEST_SKIP() << "no audio CD in " << usable->devicePath;
    }
    const std::filesystem::path raw = m_folder / "first.raw";
    int status = 0;
    // The span ends at second 9, sector 74, the last of 10 × 75 = 750 sectors. The output is raw,
    // without a header, so it can be compared with the stream byte for byte.
    const std::string log = tooltest::captureAll(
        "cd-paranoia -Z -r -d " + device + " \"1[:0.0]-1[:9.74]\" " + tooltest::quote(raw),
        &status);
    ASSERT_EQ(tooltest::exitCode(status), 0) << log;
    std::ifstream in(raw, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};

    platform::scsi::CSgIoDevice sg(usable->devicePath);
    ASSERT_TRUE(sg.open()) << sg.lastErrorText();
    platform::scsi::CReadOnlyGuard guard(sg);
    // The bus gets the guard and not sg, so the engine's commands have to pass through it. Both
    // are locals and must outlive the engine's use of the drive in this test.
    m_bus->attach(guard, usable->vendor, usable->model, usable->devicePath);
    ASSERT_TRUE(AspiManager::instance().initialise(false));
    m_engine->rescanDrives();
    ASSERT_EQ(m_engine->GetDriveCount(), 1);
    const auto drive = Ref<vorx::IDrive>::adopt(m_engine->GetDrive(0));
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    const auto audio = Ref<vorx::IAudioDisc>::adopt(
        vorx::engine::CAudioDisc_Impl::create(disc.get(), m_engine.get()));
    ASSERT_TRUE(audio);
    std::vector<STocTrack> ours;
    for (std::int32_t i = 0; i < audio->GetTrackCount(); ++i) {
        const auto track = Ref<vorx::IAudioDiscTrack>::adopt(audio->GetTrackAt(i));
        // Entries without a positive number, or not listed for ripping, are left out, so that the
        // positions match those of the tool's list.
        if (track && track->GetNumber() > 0 && track->IsListedForRipping()) {
            ours.push_back({track->GetNumber(), track->GetStart(), track->GetLength()});
        }
    }
    // Stops the test on a difference, since the loop below uses one index for both lists.
    ASSERT_EQ(ours.size(), toc.size());
    for (std::size_t i = 0; i < toc.size(); ++i) {
        EXPECT_EQ(ours[i].number, toc[i].number);
        EXPECT_EQ(ours[i].start, toc[i].start) << toc[i].number;
        EXPECT_EQ(ours[i].length, toc[i].length) << toc[i].number;
    }
    const auto first = Ref<vorx::IAudioDiscTrack>::adopt(audio->GetTrack(1));
    ASSERT_TRUE(first);
    const auto stream = Ref<vorx::IReadStream>::adopt(first->CreateReadingStream());
    ASSERT_TRUE(stream);
    const auto reader =
        Ref<vorx::IBufferedReader>::adopt(m_engine->CreateBufferedReader(stream.get()));
    ASSERT_TRUE(reader);
    std::string got(expected.size(), '\0');
    std::size_t at = 0;
    while (at < got.size()) {
        // Asks for at most 176400 bytes, one second of CD audio (44100 × 4), and for less at the
        // end so that the buffer is not overrun. A read may return less than asked, so the
        // position moves by what came.
        const std::uint32_t n = reader->Read(
            got.data() + at,
            static_cast<std::uint32_t>(std::min<std::size_t>(176400, got.size() - at)));
        // Checked before the zero test, so that a read error is not taken for the end of the
        // stream.
        ASSERT_FALSE(reader->HasFailed());
        if (n == 0) {
            break;
        }
        at += n;
    }
    EXPECT_EQ(at, expected.size());
    // Compared as a plain truth value, so that a failure does not print both buffers of binary
    // data.
    EXPECT_TRUE(got == expected) << "the first ten seconds of track 1 differ";
}

}  // namespace
