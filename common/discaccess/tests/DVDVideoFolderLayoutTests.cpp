/*
 * Checks how a DVD-Video folder is recognised, parsed and laid out in sectors, using IFO images
 * built in memory. An IfoShape describes an image, MakeIfo turns it into bytes, and Feed hands a
 * two-title-set folder to the layout in file order: the video manager first, then title sets 1 and
 * 2. Tests then bend one shape or feed one extra file and compare error code, state and logged
 * line. The expected sectors all follow from the sizes in VmgSpec, Vts1Spec and Vts2Spec, so
 * changing one of those moves the numbers in several tests.
 */
#include "common/discaccess/DVDVideoFolderLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vorx/tests/TestObjects.h"

namespace {

using Layout = CDVDVideoFolderLayout;
using vorxtest::Bytes;
constexpr uint32_t kSector = 2048;

// Writes in place with the high byte first and does not grow the buffer, so at + 4 must not exceed
// its size. A set of 40 sectors is stored as 39, giving the bytes 00 00 00 27.
void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

void PutBE16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// One entry of the title table. Several entries may name the same title set, with start sectors
// that differ.
struct Title {
    uint8_t titleSet;
    uint32_t start;
};

// What an IFO says; the title search pointer table sits in sector 1 of a video manager IFO.
struct IfoShape {
    // Selects the identifier and also decides whether titleStart, titleSetCount and titles are
    // used as a video manager's fields.
    bool vmg = false;
    uint32_t structSectors = 2;  // field 0x1C + 1
    // Real length of the byte stream, kept apart from structSectors so that a test can build an
    // IFO with padding (longer) or a truncated one (shorter).
    uint32_t streamSectors = 2;
    uint32_t setSectors = 40;  // field 0x0C + 1
    // Relative to the start of the set; 0 stands for no menu VOB.
    uint32_t menuStart = 0;
    uint32_t titleStart = 0;  // title set: title VOB start; video manager: table sector
    // Written as given and not derived from titles, so a test can let the count and the table
    // disagree.
    uint16_t titleSetCount = 0;
    std::vector<Title> titles;
};

// Builds a zero-filled image and sets just the fields the tests need. The stream must have at
// least one sector, because the header writes are not bounds-checked.
std::vector<uint8_t> MakeIfo(const IfoShape& s) {
    std::vector<uint8_t> b(size_t{s.streamSectors} * kSector, 0);
    std::memcpy(b.data(), s.vmg ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS", 12);
    // Stored as the number of the last sector, hence the minus one, here and for the structure
    // size below.
    PutBE32(b, 0x0C, s.setSectors - 1);
    PutBE32(b, 0x1C, s.structSectors - 1);
    PutBE32(b, 0xC0, s.menuStart);
    if (s.vmg) {
        // 0 means the usual place, sector 1. Any other value goes into the pointer as it is, even
        // when it points past the stream.
        const uint32_t table = s.titleStart == 0 ? 1 : s.titleStart;
        PutBE32(b, 0xC4, table);
        PutBE16(b, 0x3E, s.titleSetCount);
        const size_t at = size_t{table} * kSector;
        // The table has an 8-byte header and 12 bytes per title. It is skipped if it would not
        // fit, so a shape with table sector 9 in a 2-sector stream keeps the bad pointer without
        // writing out of bounds.
        if (at + 8 + 12 * s.titles.size() <= b.size()) {
            PutBE16(b, at, static_cast<uint16_t>(s.titles.size()));
            for (size_t t = 0; t < s.titles.size(); ++t) {
                // Within an entry the title set number is at byte 6 and the start sector at bytes
                // 8 to 11.
                b[at + 8 + 12 * t + 6] = s.titles[t].titleSet;
                PutBE32(b, at + 8 + 12 * t + 8, s.titles[t].start);
            }
        }
    } else {
        PutBE32(b, 0xC4, s.titleStart);
    }
    return b;
}

// Collects log lines by severity, so a test can demand one exact error or none. Tests declare it
// before the object that gets its address, so that it is destroyed after that object.
class Lines : public IInfoLogger {
public:
    void Info(const std::u16string& text) override { info.push_back(text); }
    void Error(const std::u16string& text) override { errors.push_back(text); }
    std::vector<std::u16string> info, errors;
};

// A consistent two-title-set folder:
//   VIDEO_TS.IFO 0+2, VIDEO_TS.VOB 2+10, VIDEO_TS.BUP 38+2 (video manager set of 40 sectors)
//   title set 1 at 40: IFO 2, menu VOB 5, title VOBs 60 and 40, BUP at 107 of a 109-sector set
//   title set 2 at 149: IFO 2, no menu, one title VOB of 20, BUP at 22 of a 24-sector set
IfoShape VmgSpec() {
    IfoShape s;
    s.vmg = true;
    s.setSectors = 40;
    s.menuStart = 2;
    s.titleSetCount = 2;
    // Title set 1 appears twice, at 40 and 60. The parser has to settle on 40, the real start of
    // the set.
    s.titles = {{1, 40}, {2, 149}, {1, 60}};
    return s;
}

IfoShape Vts1Spec() {
    IfoShape s;
    // 2 IFO + 5 menu + 60 + 40 title + 2 BUP sectors, without a gap.
    s.setSectors = 109;
    s.menuStart = 2;
    // Directly behind the menu VOB: 2 + 5.
    s.titleStart = 7;
    return s;
}

IfoShape Vts2Spec() {
    IfoShape s;
    // 2 IFO + 20 title + 2 BUP sectors; menuStart stays 0 because there is no menu.
    s.setSectors = 24;
    s.titleStart = 2;
    return s;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves just this function, so the
// calling test carries on with a partly fed layout.
void Feed(Layout& layout, const IfoShape& vmg, const IfoShape& vts1, const IfoShape& vts2) {
    ASSERT_TRUE(layout.ParseIfo(0, Bytes(MakeIfo(vmg)).get()));
    layout.AddVobSize(0, 0, 10);
    // A BUP is announced without a size; the layout expects it to be as long as the IFO it belongs
    // to.
    layout.AddBup(0);
    ASSERT_TRUE(layout.ParseIfo(1, Bytes(MakeIfo(vts1)).get()));
    layout.AddVobSize(1, 0, 5);
    layout.AddVobSize(1, 1, 60);
    layout.AddVobSize(1, 2, 40);
    layout.AddBup(1);
    ASSERT_TRUE(layout.ParseIfo(2, Bytes(MakeIfo(vts2)).get()));
    // Part 1 is the first title VOB. No part 0 is added, which is what leaves title set 2 without
    // a menu.
    layout.AddVobSize(2, 1, 20);
    layout.AddBup(2);
}

bool Contains(const std::vector<std::u16string>& lines, const std::u16string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// --- names -----------------------------------------------------------------------------------

struct NameCase {
    const char16_t* name;
    bool fileName;  // ParseFileName
    bool anyCase;   // ParseDvdVideoName
    int32_t kind = 0, titleSet = 0, part = 0;
};

// Runs each name through both parsers. They differ on a lower-case "vts_" prefix, which
// ParseDvdVideoName alone accepts, while a lower-case extension or "video_ts" passes both.
TEST(DVDVideoFolderLayoutNames, ClassifiesOnlyExactDvdVideoNames) {
    const NameCase cases[] = {
        {u"VIDEO_TS.IFO", true, true, 0, 0, 0},
        {u"VIDEO_TS.VOB", true, true, 1, 0, 0},
        {u"VIDEO_TS.BUP", true, true, 2, 0, 0},
        {u"video_ts.bup", true, true, 2, 0, 0},
        {u"VTS_01_1.vob", true, true, 1, 1, 1},
        {u"VTS_99_9.IFO", true, true, 0, 99, 9},
        {u"VTS_12_0.Bup", true, true, 2, 12, 0},
        {u"vts_01_1.VOB", false, true, 1, 1, 1},
        {u"VTS_00_0.IFO", false, false},
        {u"VTS_01_A.VOB", false, false},
        {u"VIDEO_TS.DAT", false, false},
        {u"VIDEO_TS.IFO.bak", false, false},
        {u"VIDEO_TS", false, false},
        // Loose forms a scanf pattern would let through.
        {u"VTS_1_1.VOB", false, false},
        {u"VTS_01_1.VOB.bak", false, false},
        {u"VTS_01_1.VO", false, false},
        {u"VTS_ 1_1.VOB", false, false},
        {u"VTS_+1_1.VOB", false, false},
        {u"VTS_01_11.VOB", false, false},
        {u"VTS_001_1.VOB", false, false},
        {u"VTS_01-1.VOB", false, false},
        {u"VTS_01_1_VOB", false, false},
        {u"", false, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        for (bool anyCase : {false, true}) {
            // Start values that no expected result uses for kind and set, so an output left
            // unwritten shows up. The 5 in part serves the check of an untouched part below.
            int32_t kind = -7, set = -7, part = 5;
            const bool ok = anyCase ? Layout::ParseDvdVideoName(c.name, &kind, &set, &part)
                                    : Layout::ParseFileName(c.name, &kind, &set, &part);
            // Fatal on purpose: after a wrong verdict the output checks would say nothing useful.
            ASSERT_EQ(ok, anyCase ? c.anyCase : c.fileName) << "any case " << anyCase;
            if (!ok) {
                continue;
            }
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(set, c.titleSet);
            // ParseFileName leaves the part of a video manager file alone.
            EXPECT_EQ(part, (c.titleSet == 0 && !anyCase) ? 5 : c.part);
        }
    }
    // Callers that just want the verdict may pass null for every output.
    EXPECT_TRUE(Layout::ParseFileName(u"VTS_03_4.IFO", nullptr, nullptr, nullptr));
}

// --- IFO parsing -----------------------------------------------------------------------------

struct IfoCase {
    const char* what;
    IfoShape shape;
    void (*damage)(std::vector<uint8_t>&);
    bool ok;
    int32_t error;
};

// Each rejected image breaks one condition of a shape that otherwise parses, and the error code
// tells the kinds of failure apart.
TEST(DVDVideoFolderLayoutIfo, ParsesOrRejectsTheFirstSector) {
    // The unary plus turns the lambda into a plain function pointer, the type of the damage field.
    auto none = +[](std::vector<uint8_t>&) {};
    // Three stream sectors for a structure of two: sector 2 is padding. Left zero it is accepted,
    // but a single 1 at byte 2 * 2048 + 5 gives -97.
    IfoShape padded = Vts2Spec();
    padded.streamSectors = 3;
    padded.setSectors = 30;
    IfoShape big = Vts2Spec();
    big.structSectors = 301;
    IfoShape shortStream = Vts2Spec();
    // The header claims three sectors where the stream has two.
    shortStream.structSectors = 3;
    shortStream.setSectors = 30;
    IfoShape menuInsideIfo = Vts2Spec();
    // Sector 1 still belongs to the two-sector IFO.
    menuInsideIfo.menuStart = 1;
    IfoShape menuBeyondSet = Vts2Spec();
    // The set has 24 sectors. A start of 25 is refused, while the next shape shows that 24 itself
    // still passes.
    menuBeyondSet.menuStart = 25;
    IfoShape menuAtSetEnd = Vts2Spec();
    menuAtSetEnd.menuStart = 24;
    menuAtSetEnd.titleStart = 24;
    IfoShape titleBeforeMenu = Vts1Spec();
    titleBeforeMenu.titleStart = 1;
    IfoShape vmgNoStart = VmgSpec();
    // The count stays at 2 but only title set 1 has a title, so title set 2 gets no start sector.
    vmgNoStart.titles = {{1, 40}};
    IfoShape vmgTableOutside = VmgSpec();
    vmgTableOutside.titleStart = 9;
    // Still holds its three titles. The case below raises the stored title count to 200, which
    // needs 8 + 12 * 200 = 2408 bytes where only the 2048 of sector 1 are left.
    IfoShape vmgNoTitles = VmgSpec();
    vmgNoTitles.titleStart = 1;
    IfoShape vmgSmallestStart = VmgSpec();

    const IfoCase cases[] = {
        {"title set", Vts1Spec(), none, true, 0},
        {"video manager", VmgSpec(), none, true, 0},
        {"zero padding after the structure", padded, none, true, 0},
        {"data after the structure", padded,
         [](std::vector<uint8_t>& b) { b[2 * kSector + 5] = 1; }, false, -97},
        {"structure of 301 sectors", big, none, false, -102},
        {"stream shorter than the structure", shortStream, none, false, -102},
        {"wrong identifier", Vts1Spec(), [](std::vector<uint8_t>& b) { b[11] = 'G'; }, false, -102},
        {"title set identifier in a video manager", VmgSpec(),
         [](std::vector<uint8_t>& b) { b[9] = 'V', b[10] = 'T', b[11] = 'S'; }, false, -102},
        {"shorter than a sector", Vts1Spec(), [](std::vector<uint8_t>& b) { b.resize(2047); },
         false, -103},
        {"menu VOB inside the IFO", menuInsideIfo, none, false, -102},
        {"menu VOB beyond the set", menuBeyondSet, none, false, -102},
        {"menu and title VOB at the set's last sector", menuAtSetEnd, none, true, 0},
        {"title VOB before the menu VOB", titleBeforeMenu, none, false, -102},
        {"title set without a start sector", vmgNoStart, none, false, -98},
        {"title table beyond the file", vmgTableOutside, none, false, -103},
        {"title table cut short", vmgNoTitles,
         [](std::vector<uint8_t>& b) { PutBE16(b, kSector, 200); }, false, -103},
    };
    for (const IfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = MakeIfo(c.shape);
        c.damage(bytes);
        Layout::CDVDVTSIFO vts(nullptr);
        Layout::CDVDVideoTSIFO vmg(nullptr);
        // Both parsers exist in every round; the shape picks the one to use. The cast gives the
        // two branches a common base type.
        Layout::CDVDIFO& ifo = c.shape.vmg ? static_cast<Layout::CDVDIFO&>(vmg) : vts;
        EXPECT_EQ(ifo.Parse(Bytes(bytes).get()), c.ok);
        EXPECT_EQ(ifo.isParsed(), c.ok);
        // A successful parse must report error 0, so the code is compared in every case.
        EXPECT_EQ(ifo.error(), c.error);
    }
}

// Follows the video manager image field by field: the stored last-sector numbers come back as
// counts, for example 39 as a set size of 40.
TEST(DVDVideoFolderLayoutIfo, ReportsSizesAndKeepsTheSmallestTitleStart) {
    Lines lines;
    Layout::CDVDVideoTSIFO vmg(&lines);
    ASSERT_TRUE(vmg.Parse(Bytes(MakeIfo(VmgSpec())).get()));
    EXPECT_EQ(vmg.streamSize(), 2);
    EXPECT_EQ(vmg.structureSize(), 2);
    EXPECT_EQ(vmg.setSize(), 40);
    EXPECT_EQ(vmg.menuVobStart(), 2);
    EXPECT_EQ(vmg.titleSetCount(), 2);
    // Title set 1 is listed at 40 and 60 and keeps 40; index 0 belongs to title set 1.
    EXPECT_EQ(vmg.titleSetStarts(), (std::vector<int64_t>{40, 149}));
    EXPECT_TRUE(Contains(lines.info, u"vmg file size 40"));
    // The third title is logged too, although its start of 60 is not kept. The logged number
    // counts title sets from 0.
    EXPECT_TRUE(Contains(lines.info, u"Titleinfo (number/loc) 0 / 60"));

    IfoShape big = Vts2Spec();
    big.structSectors = 301;
    Layout::CDVDVTSIFO vts(&lines);
    EXPECT_FALSE(vts.Parse(Bytes(MakeIfo(big)).get()));
    // Compares the whole list, which also proves that the successful parse above logged no error
    // into the same logger.
    EXPECT_EQ(lines.errors, std::vector<std::u16string>{u"ifo size not correct 301"});
}

TEST(DVDVideoFolderLayoutIfo, PaddingCheckLeavesTheStreamWhereItWas) {
    // The title table of a padded video manager IFO is read after the padding check.
    IfoShape s = VmgSpec();
    // Sectors 2 and 3 are zero padding. The menu VOB starts at 4, right behind the stream.
    s.streamSectors = 4;
    s.structSectors = 2;
    s.menuStart = 4;
    Layout::CDVDVideoTSIFO vmg(nullptr);
    ASSERT_TRUE(vmg.Parse(Bytes(MakeIfo(s)).get()));
    EXPECT_EQ(vmg.titleSetStarts(), (std::vector<int64_t>{40, 149}));
}

// --- layout ----------------------------------------------------------------------------------

TEST(DVDVideoFolderLayoutLayout, PlacesEveryFileOfAConsistentFolder) {
    Lines lines;
    Layout layout(&lines);
    Feed(layout, VmgSpec(), Vts1Spec(), Vts2Spec());
    ASSERT_TRUE(layout.ComputeLayout());
    EXPECT_EQ(layout.GetState(), 1);
    EXPECT_EQ(layout.GetError(), 0);
    EXPECT_TRUE(lines.errors.empty());

    // A start of -1 marks a file that the folder does not have. Title set 2 has no menu, yet
    // asking for its part 0 is expected to give 151, the sector after its IFO.
    struct Expect {
        int32_t kind, set, part;
        int64_t start;
    };
    const Expect expected[] = {
        {0, 0, 0, 0},   {1, 0, 0, 2},   {2, 0, 0, 38},  {0, 1, 0, 40},  {1, 1, 0, 42},
        {1, 1, 1, 47},  {1, 1, 2, 107}, {2, 1, 0, 147}, {0, 2, 0, 149}, {1, 2, 0, 151},
        {1, 2, 1, 151}, {2, 2, 0, 171}, {1, 1, 3, -1},  {0, 3, 0, -1},  {1, 0, 1, -1},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(layout.GetStartSector(e.kind, e.set, e.part), e.start)
            << e.kind << " " << e.set << " " << e.part;
        EXPECT_EQ(layout.GetOffset(e.kind, e.set, e.part), e.start);
    }
    // Title set 2 starts at 149 and has 24 sectors, so 173 is the first sector behind the folder.
    EXPECT_EQ(layout.GetEndSector(), 173);
    EXPECT_EQ(layout.GetBlockSectors(), 173);
    // The only gap lies between the video manager's menu VOB and its BUP.
    EXPECT_EQ(layout.GetReservedSectors(), 26);
    EXPECT_EQ(layout.GetTitleSetCount(), 2);
    EXPECT_TRUE(Contains(lines.info, u"calculated bup start 38"));
}

// State 1 and error 0 are also what a successful ComputeLayout leaves, so they do not prove that a
// layout exists; a start sector of -1 shows that nothing is placed yet.
TEST(DVDVideoFolderLayoutLayout, NothingIsReservedBeforeALayout) {
    Layout layout;
    EXPECT_EQ(layout.GetReservedSectors(), 0);
    EXPECT_EQ(layout.GetStartSector(0, 0, 0), -1);
    EXPECT_EQ(layout.GetState(), 1);
    EXPECT_EQ(layout.GetError(), 0);
}

// One way to break the consistent folder. change edits the shapes before they become bytes; feed
// adds or replaces files after the regular ones. Expected are the error, the state and one logged
// line.
struct LayoutCase {
    const char* what;
    void (*change)(IfoShape& vmg, IfoShape& vts1, IfoShape& vts2);
    void (*feed)(Layout&);  // after the regular files
    int32_t error, state;
    const char16_t* line;
};

// The cases sit close to the limits they test. A menu VOB of 37 makes 2 + 37 + 2 = 41 sectors in a
// set of 40, and a third title VOB of one sector ends at 148, past the BUP at 147. Adding a size
// again for the same part replaces the earlier one.
TEST(DVDVideoFolderLayoutLayout, RejectsInconsistentFolders) {
    auto same = +[](IfoShape&, IfoShape&, IfoShape&) {};
    auto nothing = +[](Layout&) {};
    const LayoutCase cases[] = {
        {"video manager set smaller than IFO and BUP",
         [](IfoShape& m, IfoShape&, IfoShape&) { m.setSectors = 3, m.menuStart = 0; },
         [](Layout& l) { l.AddVobSize(0, 0, 0); }, -99, 0,
         u"colliding vmg size - ifo and bup bigger than vmg file size"},
        {"menu VOB too big", same, [](Layout& l) { l.AddVobSize(0, 0, 37); }, -99, 0,
         u"colliding vmg size - ifo, vob and bup bigger than vmg file size"},
        {"menu VOB reaches the BUP", [](IfoShape& m, IfoShape&, IfoShape&) { m.menuStart = 30; },
         nothing, -99, 0,
         u"colliding vmg size - vob position, size and bup bigger than vmg file size"},
        {"BUP before sector 16", [](IfoShape& m, IfoShape&, IfoShape&) { m.setSectors = 14; },
         [](Layout& l) { l.AddVobSize(0, 0, 0); }, -96, 0, u"missing 32k Offset"},
        {"video manager reaches title set 1",
         [](IfoShape& m, IfoShape&, IfoShape&) { m.titles[0].start = 39, m.titles[2].start = 45; },
         nothing, -95, 0, u"vmg size collides title set start"},
        {"title VOBs reach the BUP", same, [](Layout& l) { l.AddVobSize(1, 3, 1); }, -101, 0,
         u"bup start collides with vob"},
        {"title set 1 reaches title set 2",
         [](IfoShape& m, IfoShape&, IfoShape&) { m.titles[1].start = 148; }, nothing, -101, 0,
         u"vob start collides with prev vob (prevend/actualstart) 149 / 148"},
        {"BUP of a title set missing", same, [](Layout& l) { l.SetBupPresent(2, false); }, -105, -1,
         u"bup file missing for ifo: 1"},
        {"BUP of the video manager missing", same, [](Layout& l) { l.SetBupPresent(0, false); },
         -106, 0, u"bup file missing for main ifo"},
        {"more title sets than the video manager counts", same,
         [](Layout& l) {
             // Parses as an IFO, but the video manager counts two title sets, so ComputeLayout
             // must refuse the third.
             l.ParseIfo(3, Bytes(MakeIfo(Vts2Spec())).get());
             l.AddBup(3);
         },
         -106, 0, u"videots not parsed"},
        {"title set IFO unreadable", same,
         [](Layout& l) {
             // Three bytes are less than a sector. Parsing title set 2 again replaces its earlier
             // good result.
             l.ParseIfo(2, Bytes({1, 2, 3}).get());
         },
         -106, -1, u"ifo not parsed"},
        {"video manager IFO unreadable", same,
         [](Layout& l) {
             // The same for the video manager, whose own parse error -103 is what ComputeLayout is
             // expected to report.
             l.ParseIfo(0, Bytes({1, 2, 3}).get());
         },
         -103, -1, u"ifo parse error"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        IfoShape vmg = VmgSpec(), vts1 = Vts1Spec(), vts2 = Vts2Spec();
        c.change(vmg, vts1, vts2);
        Lines lines;
        Layout layout(&lines);
        Feed(layout, vmg, vts1, vts2);
        c.feed(layout);
        EXPECT_FALSE(layout.ComputeLayout());
        EXPECT_EQ(layout.GetError(), c.error);
        EXPECT_EQ(layout.GetState(), c.state);
        EXPECT_TRUE(Contains(lines.errors, c.line));
        // No layout was computed before the failure, so no file may have a position.
        EXPECT_EQ(layout.GetStartSector(0, 0, 0), -1);
    }
}

// Asking for the count must not disturb the recorded failure. In this state, 0, the count is still
// 2; the next test shows 0 for state -1.
TEST(DVDVideoFolderLayoutLayout, AFailedLayoutKeepsItsOutcomeWhenTheCountIsAsked) {
    Layout layout;
    Feed(layout, VmgSpec(), Vts1Spec(), Vts2Spec());
    layout.AddVobSize(0, 0, 37);
    ASSERT_FALSE(layout.ComputeLayout());
    EXPECT_EQ(layout.GetTitleSetCount(), 2);
    EXPECT_EQ(layout.GetError(), -99);
    EXPECT_EQ(layout.GetState(), 0);
}

// Title set 2 keeps its BUP at 171 from the first layout, so after a failed ComputeLayout a valid
// start sector may be an old one.
TEST(DVDVideoFolderLayoutLayout, AMissingFileLeavesTheEarlierTableInPlace) {
    Layout layout;
    Feed(layout, VmgSpec(), Vts1Spec(), Vts2Spec());
    ASSERT_TRUE(layout.ComputeLayout());
    layout.SetBupPresent(1, false);
    EXPECT_FALSE(layout.ComputeLayout());
    EXPECT_EQ(layout.GetState(), -1);
    EXPECT_EQ(layout.GetStartSector(2, 2, 0), 171);
    EXPECT_EQ(layout.GetTitleSetCount(), 0);
}

// --- title-set table -------------------------------------------------------------------------

TEST(DVDVideoFolderLayoutTitleSets, FilesArriveTitleSetByTitleSet) {
    {
        Lines lines;
        Layout layout(&lines);
        // Title set 2 arrives while the table is empty. The message names the size 0 and the
        // wanted index 1, counted from 0.
        EXPECT_FALSE(layout.ParseIfo(2, Bytes(MakeIfo(Vts2Spec())).get()));
        EXPECT_EQ(layout.GetError(), -106);
        EXPECT_EQ(layout.GetState(), -1);
        EXPECT_EQ(lines.errors, std::vector<std::u16string>{u"invalid titleset size 0 / 1"});
    }
    {
        Layout layout;
        EXPECT_FALSE(layout.AddBup(3));
        EXPECT_FALSE(layout.AddVobSize(3, 1, 10));
        EXPECT_EQ(layout.GetError(), -106);
    }
    {
        // A late VTS_01 file after VTS_01 and VTS_02 files goes to title set 1.
        Layout layout;
        ASSERT_TRUE(layout.ParseIfo(0, Bytes(MakeIfo(VmgSpec())).get()));
        layout.AddVobSize(0, 0, 10);
        layout.AddBup(0);
        ASSERT_TRUE(layout.ParseIfo(1, Bytes(MakeIfo(Vts1Spec())).get()));
        ASSERT_TRUE(layout.ParseIfo(2, Bytes(MakeIfo(Vts2Spec())).get()));
        // Title set 2 is completed first, so the sizes added for title set 1 below must be filed
        // by number and not under the set parsed last.
        layout.AddVobSize(2, 1, 20);
        layout.AddBup(2);
        EXPECT_TRUE(layout.AddVobSize(1, 0, 5));
        layout.AddVobSize(1, 1, 60);
        layout.AddVobSize(1, 2, 40);
        EXPECT_TRUE(layout.AddBup(1));
        EXPECT_EQ(layout.GetTitleSetCount(), 2);
        ASSERT_TRUE(layout.ComputeLayout());
        // The same end as with the regular order, so the order of the VOB and BUP calls makes no
        // difference.
        EXPECT_EQ(layout.GetEndSector(), 173);
    }
}

// An empty VOB counts only once a later part follows it. Part 2 with size 0 is not listed at
// first, but adding part 3 brings it back as a 0, so that part n stays at index n - 1.
TEST(DVDVideoFolderLayoutTitleSets, TrailingEmptyTitleVobsAreDropped) {
    Layout::CDVDVTSIFO ifo(nullptr);
    ifo.AddVobSize(1, 100);
    ifo.AddVobSize(2, 0);
    EXPECT_EQ(ifo.titleVobSizes(), std::vector<int64_t>{100});
    ifo.AddVobSize(3, 7);
    EXPECT_EQ(ifo.titleVobSizes(), (std::vector<int64_t>{100, 0, 7}));
    EXPECT_FALSE(ifo.hasMenu());
    // Part 0 is the menu VOB and does not enter the list of title VOBs.
    ifo.AddVobSize(0, 4);
    EXPECT_TRUE(ifo.hasMenu());
    EXPECT_EQ(ifo.menuVobSize(), 4);
}

// The title VOB start of 1 lies before the menu at 2, which fails title set 1 alone. The video
// manager stays at 0, and so does title set 2, which was never fed.
TEST(DVDVideoFolderLayoutTitleSets, IfoErrorsAreKeptPerTitleSet) {
    Layout layout;
    ASSERT_TRUE(layout.ParseIfo(0, Bytes(MakeIfo(VmgSpec())).get()));
    IfoShape bad = Vts1Spec();
    bad.titleStart = 1;
    EXPECT_FALSE(layout.ParseIfo(1, Bytes(MakeIfo(bad)).get()));
    EXPECT_EQ(layout.GetIfoError(0), 0);
    EXPECT_EQ(layout.GetIfoError(1), -102);
    EXPECT_EQ(layout.GetTitleSetError(1), -102);
    EXPECT_EQ(layout.GetIfoError(2), 0);
}

}  // namespace
