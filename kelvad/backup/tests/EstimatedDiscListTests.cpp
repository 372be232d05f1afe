/*
 * Checks which disc kinds CEstimatedDiscList offers for a given byte total and how many discs of
 * each it counts. Each list gets a CTestDiscHost, which answers from two small tables and notes
 * the capacity queries, so a test sets the supported classes and can see what was asked. The first
 * test turns whole lists into text with describe; the others look at single entries, bad indices
 * and the free function discsNeeded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/backup/EstimatedDiscList.h"

namespace {

// Capacities of the engine's disc types as the program's engine reports them.
constexpr std::int64_t kCD = 737'280'000;
constexpr std::int64_t kDVD = 4'700'372'992;
constexpr std::int64_t kSmallBD = 25'025'314'816;
constexpr std::int64_t kLargeBD = 128'001'769'472;
// Bytes of each disc that stay unused. The expected counts divide by the capacity less this
// amount, so a CD holds 735,182,848 bytes of the backup.
constexpr std::int64_t kReserved = 2'097'152;

// The application's side for the tests: fixed capacities by disc type and hint, names that
// show the type and hint they were asked for, and the medium classes it writes.
class CTestDiscHost : public IEstimatedDiscListHost {
public:
    explicit CTestDiscHost(unsigned classes = 7) : m_classes(classes) {}

    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hint) override {
        asked.emplace_back(discType, hint);
        const auto found = m_capacities.find({discType, hint});
        return found != m_capacities.end() ? found->second : 0;
    }
    std::u16string GetDiscGroupShortName(std::int32_t discType, std::int64_t size,
                                         bool plural) override {
        const auto found = m_names.find({discType, size});
        const std::u16string name = found != m_names.end() ? found->second : u"?";
        return plural ? name + u"s" : name;
    }
    bool IsMediumClassSupported(std::int32_t mediumClass) override {
        // Bit n of the mask stands for medium class n, and the shift binds tighter than the &:
        // mask 3 supports classes 0 and 1, while class 2 gives 3 >> 2 & 1 = 0.
        return (m_classes >> mediumClass & 1) != 0;
    }

    std::vector<std::pair<std::int32_t, std::int64_t>> asked;

private:
    unsigned m_classes;
    std::map<std::pair<std::int32_t, std::int64_t>, std::int64_t> m_capacities = {
        {{1, -1}, kCD}, {{5, -1}, kDVD}, {{14, 2048}, kSmallBD}, {{14, 143'360'000'000}, kLargeBD}};
    std::map<std::pair<std::int32_t, std::int64_t>, std::u16string> m_names = {
        {{1, -1}, u"CD"},
        {{5, -1}, u"DVD"},
        {{14, 2048}, u"Blu-ray Disc"},
        {{14, 143'360'000'000}, u"BD-XL QL"}};
};

std::string utf8(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) {
        out += static_cast<char>(unit);
    }
    return out;
}

// An entry as the status text shows it: "discs name".
std::string describe(CEstimatedDiscList& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        // Every count but 1 takes the plural, zero included, hence "0 CDs".
        text += (i > 0 ? ", " : "") + std::to_string(list.DiscsNeeded(i)) + " " +
                utf8(list.Name(i, list.DiscsNeeded(i) != 1));
    }
    return text;
}

struct DiscCase {
    const char* name;
    std::int64_t total;
    unsigned classes;
    const char* expected;
};

TEST(EstimatedDiscList, ListsTheKindsThatFitAndFallsBackToFloppyDisks) {
    const std::int64_t cd = kCD - kReserved;
    const std::int64_t largeBD = kLargeBD - kReserved;
    // Rounds up by adding the divisor less one: 12,799,967,232,000 bytes fill 8,781,150 disks and
    // leave a remainder, so 8,781,151. The divisor is the whole disk, with no reserve taken off.
    const std::int64_t floppies = (100 * largeBD + 1'457'663) / 1'457'664;
    const std::string floppyText = std::to_string(floppies) + " of 1.44 MB Floppy disks";
    // CDs drop out at 100 discs, whereas DVDs stay listed at 2698 and the smaller Blu-ray Discs at
    // 507. The table keeps a pointer into floppyText, which therefore has to outlive it.
    const DiscCase cases[] = {
        {"nothing: every kind 0, the CD still listed", 0, 7,
         "0 CDs, 0 DVDs, 0 Blu-ray Discs, 0 BD-XL QLs"},
        {"one byte", 1, 7, "1 CD, 1 DVD, 1 Blu-ray Disc, 1 BD-XL QL"},
        {"exactly 99 CDs keep the CD", 99 * cd, 7, "99 CDs, 16 DVDs, 3 Blu-ray Discs, 1 BD-XL QL"},
        {"one byte past 99 CDs drops it", 99 * cd + 1, 7, "16 DVDs, 3 Blu-ray Discs, 1 BD-XL QL"},
        {"exactly 100 CDs drop it", 100 * cd, 7, "16 DVDs, 3 Blu-ray Discs, 1 BD-XL QL"},
        {"99 of the largest Blu-ray Discs", 99 * largeBD, 7,
         "2698 DVDs, 507 Blu-ray Discs, 99 BD-XL QLs"},
        {"100 of the largest Blu-ray Discs: floppy disks", 100 * largeBD, 7, floppyText.c_str()},
        {"no Blu-ray writer: no fall-back", 100 * largeBD, 3, "2725 DVDs"},
        {"CD only", 5 * cd, 1, "5 CDs"},
        {"no classes", 5 * cd, 0, ""},
    };
    for (const DiscCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        CTestDiscHost host(entry.classes);
        CEstimatedDiscList list(host, entry.total);
        EXPECT_EQ(describe(list), entry.expected);
    }
}

TEST(EstimatedDiscList, TheFloppyEntryCountsWholeDisksOf1457664Bytes) {
    CTestDiscHost host;
    const std::int64_t total = 100 * (kLargeBD - kReserved) + 5;
    CEstimatedDiscList list(host, total);
    ASSERT_EQ(list.Count(), 1);
    const CEstimatedDiscList::SEntry& floppy = list.Entries().front();
    EXPECT_EQ(floppy.discType, 0);
    EXPECT_EQ(floppy.mediumClass, 0);
    // The 1,457,664 bytes of a disk plus the 2,097,152 reserved ones, so that taking the reserve
    // off again leaves the disk's own size.
    EXPECT_EQ(floppy.capacity, 3'554'816);
    EXPECT_EQ(floppy.discsNeeded, total / 1'457'664 + 1);
    EXPECT_EQ(utf8(list.Name(0, false)), "1.44 MB Floppy disk");
    EXPECT_EQ(utf8(list.Name(0, true)), "of 1.44 MB Floppy disks");
}

TEST(EstimatedDiscList, AsksEachKindOnceWithItsHintAndIsBuiltOnce) {
    CTestDiscHost host;
    CEstimatedDiscList list(host, kDVD);
    EXPECT_EQ(list.Count(), 4);
    // Asked a second time because a list rebuilt on each call would leave eight queries in asked
    // instead of four.
    EXPECT_EQ(list.Count(), 4);
    const std::vector<std::pair<std::int32_t, std::int64_t>> expected = {
        {1, -1}, {5, -1}, {14, 2048}, {14, 143'360'000'000}};
    EXPECT_EQ(host.asked, expected);
    const std::vector<CEstimatedDiscList::SEntry>& entries = list.Entries();
    EXPECT_EQ(entries[0].mediumClass, 0);
    EXPECT_EQ(entries[1].mediumClass, 1);
    EXPECT_EQ(entries[3].mediumClass, 2);
    EXPECT_EQ(entries[3].capacity, kLargeBD);
    // The total equals the full capacity of one DVD, so the reserved 2,097,152 bytes spill over to
    // a second disc.
    EXPECT_EQ(list.DiscsNeeded(1), 2) << "2 MiB of each DVD stay free";
}

TEST(EstimatedDiscList, IndicesOutOfRangeGiveNothing) {
    CTestDiscHost host;
    CEstimatedDiscList list(host, 1000);
    // A total of 1000 lists four kinds, at 0 to 3, which makes 4 the first index past the end.
    for (const int index : {-1, 4, 100}) {
        EXPECT_EQ(list.DiscsNeeded(index), 0) << index;
        EXPECT_EQ(list.Name(index, true), u"") << index;
        EXPECT_EQ(list.Name(index, false), u"") << index;
    }
}

TEST(EstimatedDiscList, DiscCountRule) {
    // The count is 0 when the total is not positive or the capacity does not exceed the reserve.
    // Otherwise it rounds up: with 10 usable bytes, a total of 10 takes 1 disc and 11 takes 2.
    struct {
        std::int64_t capacity;
        std::int64_t total;
        std::int64_t discs;
    } const cases[] = {
        {kCD, 0, 0},
        {kCD, -5, 0},
        {kReserved, 10, 0},
        {kReserved + 1, 10, 10},
        {kReserved + 10, 10, 1},
        {kReserved + 10, 11, 2},
        {0, 10, 0},
        {kReserved + 1, INT64_MAX, INT64_MAX},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(discsNeeded(entry.capacity, entry.total), entry.discs)
            << entry.capacity << " " << entry.total;
    }
    // A count beyond 32 bits reads as the largest 32-bit number.
    CTestDiscHost host;
    CEstimatedDiscList list(host, INT64_MAX);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.DiscsNeeded(0), INT32_MAX);
}

}  // namespace
