// The drive and medium information tree: its branches on media of the fake drive read through
// the engine (blank, two-session and closed CD-R, a DVD+R with ISO 9660 and Joliet, an audio
// CD) and on hand-made media for what the drive cannot make (a UDF revision, one write speed,
// missing engine objects, no tracks); the window, whose roots every update replaces; the
// screenshot of a two-session CD-R.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kelvad/mediainfo/tests/TestMedium.h"
#include "kelvad/support/TextHelpers.h"
#include "kelvad/taskpages/DriveInfoItems.h"
#include "kelvad/taskpages/DriveInfoTree.h"
#include "kelvad/taskpages/tests/FakeMedia.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vorx::Ref;
namespace gt = vanto::gui::win32::testing;

// Numbers with the digit grouping of an English user.
class CGroupingHost : public utiltest::CTestHost {
public:
    // Groups the digits in threes, counted from the right. The sign is taken off first and put
    // back at the end, so it never takes part in the counting.
    std::u16string FormatNumber(std::int64_t value) override {
        std::string digits = std::to_string(value < 0 ? -value : value);
        // Works from the right, so a comma already inserted never shifts the places still to come:
        // 4096000 has 7 digits, gets its first comma at 4 and its second at 1, and becomes
        // 4,096,000. Three digits or fewer start at 0 or below and stay as they are.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
            digits.insert(static_cast<std::size_t>(at), ",");
        }
        return utf8ToWstring((value < 0 ? "-" : "") + digits);
    }
};

// The item and its children as lines, two blanks per level; "+" marks an expanded item.
void flatten(const kelvat::SInfoItem& item, int depth, std::vector<std::string>& lines) {
    // The blanks come before the "+", so an open item at depth 1 reads "  +Session: 1". Expected
    // lines have to be written the same way.
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                    (item.expanded ? "+" : "") + wstringToUtf8(item.text));
    // Children follow their parent directly, so the lines have the order of a fully opened tree,
    // whether or not an item is marked as expanded.
    for (const kelvat::SInfoItem& child : item.children) {
        flatten(child, depth + 1, lines);
    }
}
std::vector<std::string> linesOf(const kelvat::SInfoItem& item) {
    std::vector<std::string> lines;
    flatten(item, 0, lines);
    return lines;
}
// Puts the whole tree into a failure message, since a missing line alone would not show what was
// built instead.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}
// Compares whole lines, so a match also fixes the item's depth and whether it starts open.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
// For lines whose value is not known beforehand. With position 0, rfind tries only the start of
// the line, so the indentation belongs in the argument.
bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
}

using taskpagestest::twoSessionCdR;

class DriveInfoOnFakeDrive : public FakeDriveFixture {
protected:
    Ref<vorx::IDisc> discIn(vorx::IDrive* drive) {
        return discOf<vorx::IDisc>(drive, vorx::kIdDisc);
    }
    // The medium branch of the disc in a freshly attached drive of the kind.
    std::vector<std::string> mediumLines(const FakeDisc& disc,
                                         FakeDriveKind kind = FakeDriveKind::bdWriter) {
        // The drive is held in a named reference until the medium branch has been built from its
        // disc.
        const Ref<vorx::IDrive> drive = attachDrive(disc, kind);
        const Ref<vorx::IDisc> medium = discIn(drive.get());
        // A missing disc is reported but does not stop the test: the builder takes null and gives
        // "No disc found", so the caller's checks then fail with readable lines.
        EXPECT_TRUE(medium);
        return linesOf(kelvat::buildMediumInfo(medium.get()));
    }
    // An ISO 9660 image with Joliet names of a small tree, made by genisoimage.
    std::vector<std::uint8_t> jolietImage() {
        const auto tree = m_folder / "tree";
        std::filesystem::create_directories(tree);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // genisoimage reads the folder.
        std::ofstream(tree / "readme.txt") << "hello";
        // The image lies beside the tree and not in it, so that genisoimage does not pack its own
        // output.
        const auto image = m_folder / "image.iso";
        // The single quotes keep paths with blanks in one piece. The tool's messages are dropped,
        // so its exit status is what tells of a failure.
        const std::string command = "genisoimage -quiet -V TEST -J -o '" + image.string() + "' '" +
                                    tree.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(image, std::ios::binary);
        // Stream buffer iterators take every byte as it is; formatted reading would skip those
        // that look like white space. If the image could not be opened, the result is empty.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Nothing here hands this object over, yet expected texts such as 13,400 rely on its
    // FormatNumber, so it has to live while the branches are built.
    CGroupingHost m_numbers;
};

TEST_F(DriveInfoOnFakeDrive, TheDriveBranchNamesTheDrive) {
    // Without a drive only the open root is left, with no item under it.
    EXPECT_EQ(linesOf(kelvat::buildDriveInfo(nullptr)),
              std::vector<std::string>{"+Drive information:"});
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::cdR));
    // The expected path, name and host numbers are read from the engine's own record, so the test
    // does not depend on where the fake drive was attached.
    std::uint8_t record[vorx::driveinfo::kSize] = {};
    ASSERT_TRUE(drive->GetDeviceInfo(record, sizeof record));
    // The text ends at the first zero byte of the field.
    const std::string path(reinterpret_cast<const char*>(record + vorx::driveinfo::kPath));
    const std::string name(reinterpret_cast<const char*>(record + vorx::driveinfo::kDriveName));
    // to_string turns the byte into an int and so prints a number; appending the byte itself would
    // add a character.
    const std::string host = "[" + std::to_string(record[vorx::driveinfo::kHostAdapter]) + "," +
                             std::to_string(record[vorx::driveinfo::kTarget]) + "]";
    // The drive's own item has no "+": it starts closed under the open root, with its facts one
    // level deeper.
    EXPECT_EQ(linesOf(kelvat::buildDriveInfo(drive.get())),
              (std::vector<std::string>{
                  "+Drive information:",
                  "  " + path + " " + host + " " + name + " 1.00",
                  "    Path: " + path,
                  "    Host: " + host,
                  "    Vendor: TARNWELL",
                  "    Product: FAKE WRITER",
                  "    Revision: 1.00",
              }));
}

TEST_F(DriveInfoOnFakeDrive, MediaOfTheFakeDrive) {
    struct SCase {
        const char* name;
        FakeDisc disc;
        FakeDriveKind kind;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Sizes are blocks times block size: 2,000 x 2,048 = 4,096,000 bytes, or 3.91 MB after
    // division by 1,048,576, padded to five characters. MSF counts 75 blocks a second: a length of
    // 5,000 is 1:6:50 (4,500 + 450 + 50). A start adds 150 blocks, so block 0 is 0:2:0 and block
    // 3,000 is 0:42:0, while lengths add nothing. A blank disc has neither a Finalized nor a
    // Multisession line, whatever the value.
    const SCase cases[] = {
        {"blank CD-R",
         FakeDisc::blank(Profile::cdR),
         FakeDriveKind::cdWriter,
         {"+Medium information:", "  Disc type: CD-R", "  Blank: Yes", "  Layer count: 1",
          "  Medium block count: 0", "  Medium data size: 0 bytes (0 bytes)"},
         {"  Finalized: Yes", "  Finalized: No", "  Multisession: No", "  Multisession: Yes"}},
        {"two-session CD-R",
         twoSessionCdR(),
         FakeDriveKind::cdWriter,
         {"  Blank: No", "  Finalized: No", "  Multisession: Yes", "  +Session: 1",
          "    Valid: Yes", "    Start: 0", "    Session length (blocks): 2,000",
          "    Session data size: 4,096,000 bytes ( 3.91 MB)", "    Track: 1", "  +Session: 2",
          "    Start: 13,400", "    Session length (blocks): 1,500", "      Block size: 2,048",
          "      Start: 13,400", "      Track length (blocks): 1,500",
          "      Track Length: 3,072,000 bytes ( 2.93 MB)", "      Track type: Data",
          "      Read-Only: Yes", "      Length (MSF): 0:20:0"},
         {"  +Session: 3"}},
        {"closed CD-R",
         FakeDisc::recorded(Profile::cdR, 5000),
         FakeDriveKind::cdWriter,
         {"  Finalized: Yes", "  Multisession: No", "  Medium block count: 5,000",
          "  Medium data size: 10,240,000 bytes ( 9.77 MB)", "      Start (MSF): 0:2:0",
          "      Length (MSF): 1:6:50"},
         {"  Blank: Yes"}},
        {"pressed audio CD",
         FakeDisc::audioCd({3000, 4500}),
         FakeDriveKind::cdReader,
         {"  Disc type: CD-ROM", "      Track type: Audio", "      Block size: 2,352",
          "      Start: 3,000", "      Start (MSF): 0:42:0"},
         {"  Audio disc might contain hidden track", "      Track type: Data"}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Gives each case a fresh fixture. The framework has already called SetUp before the first
        // case, so TearDown comes first, and the last SetUp is matched by the framework's own
        // TearDown.
        TearDown();
        SetUp();
        const std::vector<std::string> lines = mediumLines(test.disc, test.kind);
        for (const std::string& line : test.present) {
            EXPECT_TRUE(hasLine(lines, line)) << line << "\n" << joined(lines);
        }
        // These are whole lines too: an entry with the wrong indentation would never match and so
        // would check nothing.
        for (const std::string& line : test.absent) {
            EXPECT_FALSE(hasLine(lines, line)) << line << "\n" << joined(lines);
        }
        // Without a file system there is no file-system item, and nothing hangs under it.
        EXPECT_FALSE(hasLineStarting(lines, "  Filesystems : ")) << joined(lines);
    }
}

TEST_F(DriveInfoOnFakeDrive, ABlankDiscInAWriterShowsItsSpeedsAndFreeSpace) {
    const std::vector<std::string> lines = mediumLines(FakeDisc::blank(Profile::dvdPlusR));
    EXPECT_TRUE(hasLineStarting(lines, "  Write speeds: ")) << joined(lines);
    EXPECT_TRUE(hasLineStarting(lines, "  Free space: ")) << joined(lines);
    const auto speeds = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("  Write speeds: ", 0) == 0;
    });
    // Stops the test here, because the next line reads through the iterator. The 16 cut off there
    // is the length of "  Write speeds: " with its two leading blanks.
    ASSERT_NE(speeds, lines.end());
    // "%.1fx...%.1fx", slowest first.
    const std::string range = speeds->substr(16);
    const std::size_t dots = range.find("...");
    // Without the dots, npos + 3 would wrap round to 2 and the second number would be read from
    // the wrong place.
    ASSERT_NE(dots, std::string::npos);
    // stod stops at the first character that is not part of a number, so the "x" behind each speed
    // does no harm.
    EXPECT_LT(std::stod(range.substr(0, dots)), std::stod(range.substr(dots + 3)));
    EXPECT_EQ(range.back(), 'x');
}

TEST_F(DriveInfoOnFakeDrive, ADiscWithIsoAndJolietListsThemAsOne) {
    const std::vector<std::uint8_t> image = jolietImage();
    // The disc is made exactly as long as the image, counted in blocks of 2,048 bytes: 358,400
    // bytes would give 175 blocks.
    const Ref<vorx::IDrive> drive = attachDrive(
        FakeDisc::recorded(Profile::dvdPlusR, static_cast<std::uint32_t>(image.size() / 2048)));
    // The content goes in before the disc is asked for below, so the file systems are there when
    // the engine's disc is read.
    m_fake.writeBlocks(0, image);
    const std::vector<std::string> lines =
        linesOf(kelvat::buildMediumInfo(discIn(drive.get()).get()));
    // ISO 9660 and Joliet are joined by " / " as one entry, while separate file systems are parted
    // by commas, as in "ISO9660, UDF 258".
    EXPECT_TRUE(hasLine(lines, "  Filesystems : ISO9660 / Joliet")) << joined(lines);
    EXPECT_TRUE(hasLine(lines, "    Bootable: No")) << joined(lines);
}

// Hand-made media for what the fake drive does not make.
TEST(DriveInfoItems, EdgesOfTheMediumBranch) {
    CGroupingHost numbers;
    using mediatest::SMediumFacts;
    // Returns a new set of facts on each call, so what one case changes cannot reach the next.
    const auto base = [] {
        SMediumFacts facts;
        facts.discType = 6;
        facts.blank = false;
        facts.finalized = true;
        facts.recordedBlocks = 1000;
        facts.sessions = {{1000}};
        facts.capacityBlocks = 0;
        return facts;
    };
    struct SCase {
        const char* name;
        SMediumFacts facts;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    std::vector<SCase> cases;
    {
        SMediumFacts facts = base();
        facts.fileSystems = {vorx::kFilesystemIso9660, vorx::kFilesystemUdf};
        // The revision is shown as a plain decimal number, without a point.
        facts.udfRevision = 258;
        facts.bootRecord = true;
        cases.push_back({"ISO 9660 with UDF 2.58, bootable",
                         facts,
                         {"  Filesystems : ISO9660, UDF 258", "    Bootable: Yes"},
                         {}});
    }
    {
        SMediumFacts facts = base();
        // Given in another order than the expected line, which shows that the order comes from the
        // builder and not from the medium. Joliet without ISO 9660 stands as an entry of its own,
        // and UDF without a revision has no number.
        facts.fileSystems = {vorx::kFilesystemUdf, vorx::kFilesystemFat, vorx::kFilesystemHfs,
                             vorx::kFilesystemJoliet};
        cases.push_back({"every kind in its order, UDF without a view",
                         facts,
                         {"  Filesystems : FAT, Joliet, UDF, HFS", "    Bootable: No"},
                         {}});
    }
    {
        SMediumFacts facts = base();
        facts.fileSystems = {vorx::kFilesystemIso9660};
        // The note is a child of the file-system item, hence its four blanks.
        facts.hiddenTrack = 1;
        cases.push_back({"hidden track under the file systems",
                         facts,
                         {"  Filesystems : ISO9660", "    Audio disc might contain hidden track"},
                         {}});
    }
    {
        SMediumFacts facts = base();
        // With no file systems there is no item to carry the note, so the same fact leaves no
        // trace.
        facts.hiddenTrack = 1;
        cases.push_back({"hidden track without file systems",
                         facts,
                         {},
                         {"    Audio disc might contain hidden track"}});
    }
    {
        SMediumFacts facts = base();
        // A single speed gets the singular label and no range.
        facts.speeds = {16};
        facts.writable = true;
        cases.push_back({"one write speed", facts, {"  Write speed: 16.0x"}, {}});
    }
    {
        SMediumFacts facts = base();
        facts.speeds = {4, 8, 16};
        // The same kind of speeds would give a range on a writable disc; here that line must be
        // missing.
        facts.writable = false;
        cases.push_back({"speeds of a disc that cannot be written",
                         facts,
                         {},
                         {"  Write speeds: 4.0x...16.0x"}});
    }
    {
        SMediumFacts facts = base();
        facts.manufacturerName = "Tarnwell Media";
        facts.mediaId = "TWM-001";
        // Free space appears twice, in blocks and in bytes: 100 x 2,048 = 204,800 bytes, which is
        // 200.00 KB.
        facts.capacityBlocks = 100;
        cases.push_back({"identity with free blocks",
                         facts,
                         {"  Manufacturer Name: Tarnwell Media", "  Media id: TWM-001",
                          "  Free space: 100 blocks", "  Free space: 204,800 bytes (200.00 KB)"},
                         {"  Manufacturer Id: "}});
    }
    {
        SMediumFacts facts = base();
        // With no track to give a block size, 2,048 is used: 1,000 recorded blocks make 2,048,000
        // bytes, or 1.95 MB.
        facts.sessions.clear();
        cases.push_back(
            {"no tracks: 2048 bytes a block",
             facts,
             {"  Free space: 0 bytes", "  Medium data size: 2,048,000 bytes ( 1.95 MB)"},
             {"  +Session: 1"}});
    }
    {
        SMediumFacts facts = base();
        // The same 1,000 blocks now make 1,000 x 2,352 = 2,352,000 bytes, or 2.24 MB.
        facts.blockSize = 2352;
        cases.push_back({"the first track's block size counts",
                         facts,
                         {"  Medium data size: 2,352,000 bytes ( 2.24 MB)"},
                         {}});
    }
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const auto medium = mediatest::makeMedium(test.facts);
        const std::vector<std::string> lines =
            linesOf(kelvat::buildMediumInfo(static_cast<vorx::IDisc*>(medium.get())));
        for (const std::string& line : test.present) {
            EXPECT_TRUE(hasLine(lines, line)) << line << "\n" << joined(lines);
        }
        for (const std::string& line : test.absent) {
            EXPECT_FALSE(hasLine(lines, line)) << line << "\n" << joined(lines);
        }
    }
}

TEST(DriveInfoItems, MissingEngineObjectsEndTheBranchEarly) {
    CGroupingHost numbers;
    // A null disc is valid input and gives a single closed item under the root.
    EXPECT_EQ(linesOf(kelvat::buildMediumInfo(nullptr)),
              (std::vector<std::string>{"+Medium information:", "  No disc found"}));

    mediatest::SMediumFacts facts;
    facts.discType = 1;
    facts.capacityBlocks = 0;
    facts.discInfo = false;
    auto medium = mediatest::makeMedium(facts);
    // Without disc information the branch ends after the free space.
    EXPECT_EQ(linesOf(kelvat::buildMediumInfo(static_cast<vorx::IDisc*>(medium.get()))),
              (std::vector<std::string>{"+Medium information:", "  Disc type: CD-R",
                                        "  Free space: 0 bytes"}));
    // Without an identity there is no free space either.
    facts.identity = false;
    // The facts are read when a medium is made, so the change needs a new one.
    medium = mediatest::makeMedium(facts);
    EXPECT_EQ(linesOf(kelvat::buildMediumInfo(static_cast<vorx::IDisc*>(medium.get()))),
              (std::vector<std::string>{"+Medium information:", "  Disc type: CD-R"}));
}

class DriveInfoWindow : public DriveInfoOnFakeDrive {
protected:
    void SetUp() override {
        // The engine and drive side is set up first and torn down last, so the window lives
        // entirely within it.
        DriveInfoOnFakeDrive::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Analyze", wxDefaultPosition, wxSize(520, 640));
        // The frame is the parent and deletes the tree with itself; neither pointer is deleted
        // here.
        m_tree = new kelvat::CAnalyzingCtrlEx(m_frame);
        auto* const sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_tree, wxSizerFlags(1).Expand().Border(wxALL, 12));
        m_frame->SetSizer(sizer);
        m_frame->SetBackgroundColour(*wxWHITE);
        // The frame is not shown yet, so the sizer is run by hand to give the tree its size.
        m_frame->Layout();
    }
    void TearDown() override {
        // Destroy only marks a frame for deletion, which happens once events are handled. Yielding
        // lets that take place before the fixture below goes away.
        m_frame->Destroy();
        gt::yieldToEvents();
        DriveInfoOnFakeDrive::TearDown();
    }
    // Reads direct children only, in display order. The cookie carries the position from one call
    // to the next.
    std::vector<std::string> childTexts(const wxTreeItemId& item) {
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
             child = m_tree->GetNextChild(item, cookie)) {
            texts.push_back(m_tree->GetItemText(child).utf8_string());
        }
        return texts;
    }

    wxFrame* m_frame = nullptr;
    kelvat::CAnalyzingCtrlEx* m_tree = nullptr;
};

TEST_F(DriveInfoWindow, EveryUpdateReplacesBothRoots) {
    m_tree->UpdateInfo(nullptr, nullptr);
    // Must hold before the roots are used by index: 0 is the drive, 1 the medium.
    ASSERT_EQ(m_tree->GetInfoRoots().size(), 2u);
    EXPECT_EQ(childTexts(m_tree->GetRootItem()),
              (std::vector<std::string>{"Drive information:", "Medium information:"}));
    EXPECT_TRUE(childTexts(m_tree->GetInfoRoots()[0]).empty());
    EXPECT_EQ(childTexts(m_tree->GetInfoRoots()[1]), std::vector<std::string>{"No disc found"});
    EXPECT_FALSE(m_tree->HasFlag(wxTR_LINES_AT_ROOT));
    EXPECT_FALSE(m_tree->HasFlag(wxTR_EDIT_LABELS));
    EXPECT_TRUE(m_tree->HasFlag(wxTR_HAS_BUTTONS));

    const Ref<vorx::IDrive> drive = attachDrive(twoSessionCdR(), FakeDriveKind::cdWriter);
    const Ref<vorx::IDisc> disc = discIn(drive.get());
    m_tree->UpdateInfo(drive.get(), disc.get());
    // Repeated on purpose: if updates added to the tree instead of replacing its roots, the three
    // calls so far would leave six roots, not two.
    m_tree->UpdateInfo(drive.get(), disc.get());
    // The hidden root holds the two new roots only.
    EXPECT_EQ(m_tree->GetChildrenCount(m_tree->GetRootItem(), false), 2u);
    // Fetched after the last update, since each update replaces the roots and earlier ids would no
    // longer be valid.
    const wxTreeItemId driveRoot = m_tree->GetInfoRoots()[0];
    const wxTreeItemId mediumRoot = m_tree->GetInfoRoots()[1];
    EXPECT_TRUE(m_tree->IsExpanded(driveRoot));
    EXPECT_TRUE(m_tree->IsExpanded(mediumRoot));
    wxTreeItemIdValue cookie;
    EXPECT_FALSE(m_tree->IsExpanded(m_tree->GetFirstChild(driveRoot, cookie)));
    // The sessions start open, their tracks closed.
    std::vector<wxTreeItemId> sessions;
    for (wxTreeItemId child = m_tree->GetFirstChild(mediumRoot, cookie); child.IsOk();
         child = m_tree->GetNextChild(mediumRoot, cookie)) {
        // The medium's other facts are its children too, so the sessions are picked out by their
        // text.
        if (m_tree->GetItemText(child).StartsWith("Session: ")) {
            sessions.push_back(child);
        }
    }
    ASSERT_EQ(sessions.size(), 2u);
    for (const wxTreeItemId& session : sessions) {
        EXPECT_TRUE(m_tree->IsExpanded(session));
        // The track comes after the session's own facts, so it is the last child. Its number
        // starts again at 1 in each session.
        const wxTreeItemId track = m_tree->GetLastChild(session);
        EXPECT_EQ(m_tree->GetItemText(track), "Track: 1");
        EXPECT_FALSE(m_tree->IsExpanded(track));
    }
}

TEST_F(DriveInfoWindow, ScreenshotOfATwoSessionCdR) {
    const Ref<vorx::IDrive> drive = attachDrive(twoSessionCdR(), FakeDriveKind::cdWriter);
    const Ref<vorx::IDisc> disc = discIn(drive.get());
    m_frame->Show();
    m_tree->UpdateInfo(drive.get(), disc.get());
    m_tree->SetFocus();
    // Lets the pending paint and focus events run before the window is captured.
    gt::yieldToEvents();
    // Only checks that a picture was saved, not what it shows.
    EXPECT_FALSE(gt::saveScreenshot(gt::captureWindow(*m_frame), "drive-info-tree").empty());
}

}  // namespace
