/*
 * Checks how a layout hands out sectors to streams and then joins the placed streams into one
 * image. Init sets the sector size and one free range, placing and reserving carve pieces out of
 * the free ranges, and MakeImage turns the items into a stream with fillers in the gaps. The
 * placing tests compare the free ranges and items that remain after a series of steps. The image
 * tests compare the bytes read back, so both the item order and the filler lengths are covered.
 */
#include "legacy/fs/SectorLayout.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "vorx/Component.h"
#include "vorx/tests/TestObjects.h"

namespace {

using vorxtest::Bytes;
using vorxtest::Filled;
using vorxtest::ReadAll;
using Range = std::pair<int64_t, int64_t>;

constexpr int64_t kOpen = CSectorLayout::kOpen;

// Collects the free ranges as start and length pairs in the layout's own order, so one comparison
// checks the values, the order and the number of ranges. An open-ended range has kOpen as its
// length.
std::vector<Range> FreeRanges(const CSectorLayout& layout) {
    std::vector<Range> out;
    for (int32_t i = 0; i < layout.GetFreeRangeCount(); ++i) {
        out.emplace_back(layout.GetFreeRangeStart(i), layout.GetFreeRangeLength(i));
    }
    return out;
}

// Selects the layout call for a step: PlaceNext, PlaceAfter, PlaceAt or Reserve.
enum Op { kNext, kAfter, kAt, kReserve };

struct Step {
    Op op;
    uint64_t bytes;  // stream size; for kReserve the sector count
    int64_t sector;  // lower bound, fixed sector or reserve sector
    bool ok;
    // The sector the call must report, -1 when it fails. It isn't compared for kAt, since PlaceAt
    // takes its sector by value and reports none.
    int64_t placed;
};

struct PlacingCase {
    const char* what;
    int64_t start, length;
    std::vector<Step> steps;
    std::vector<Range> freeAfter;
};

TEST(SectorLayoutPlacing, FindsAndCarvesFreeSectors) {
    // Sizes round up to whole sectors of 2048 bytes: 5000 bytes take three, 16 to 18, so the next
    // stream lands on 19. PlaceAfter goes one past its bound in the open range (50 gives 51), but
    // may start on the bound itself in a finite range (50 gives 50). With 40 to 59 free and a
    // bound of 56, four sectors remain for a stream of five, so the call fails and the range stays
    // whole.
    const PlacingCase cases[] = {
        {"first fit from the start",
         16,
         kOpen,
         {{kNext, 5000, 0, true, 16}, {kNext, 1, 0, true, 19}},
         {{20, kOpen}}},
        {"a fixed sector splits the open range",
         16,
         kOpen,
         {{kAt, 4096, 100, true, 100}},
         {{16, 84}, {102, kOpen}}},
        {"first fit fills the hole before a fixed item",
         16,
         kOpen,
         {{kAt, 4096, 100, true, 100}, {kNext, 84 * 2048, 0, true, 16}, {kNext, 1, 0, true, 102}},
         {{103, kOpen}}},
        {"first fit skips a hole that is too small",
         16,
         kOpen,
         {{kAt, 2048, 18, true, 18}, {kNext, 3 * 2048, 0, true, 19}, {kNext, 2048, 0, true, 16}},
         {{17, 1}, {22, kOpen}}},
        {"after a bound inside the open range",
         16,
         kOpen,
         {{kAfter, 2048, 50, true, 51}},
         {{16, 35}, {52, kOpen}}},
        {"after a bound below the open range",
         16,
         kOpen,
         {{kAfter, 2048, 3, true, 16}},
         {{17, kOpen}}},
        {"after a bound inside a finite range",
         40,
         20,
         {{kAfter, 5 * 2048, 50, true, 50}},
         {{40, 10}, {55, 5}}},
        {"after a bound where the rest of the finite range is too short",
         40,
         20,
         {{kAfter, 5 * 2048, 56, false, -1}},
         {{40, 20}}},
        {"a finite range that is used up disappears",
         40,
         3,
         {{kNext, 3 * 2048, 0, true, 40}, {kNext, 1, 0, false, -1}},
         {}},
        {"a fixed sector that is taken",
         16,
         kOpen,
         {{kNext, 2048, 0, true, 16}, {kAt, 2048, 16, false, -1}},
         {{17, kOpen}}},
        {"a fixed sector before the layout",
         16,
         kOpen,
         {{kAt, 2048, 10, false, -1}},
         {{16, kOpen}}},
        {"a fixed span that leaves a finite range",
         16,
         10,
         {{kAt, 2 * 2048, 20, true, 20}, {kAt, 2048, 25, true, 25}, {kAt, 2 * 2048, 25, false, -1}},
         {{16, 4}, {22, 3}}},
        {"a fixed span past a finite range", 16, 10, {{kAt, 2048, 40, false, -1}}, {{16, 10}}},
        {"empty streams take no sectors",
         16,
         kOpen,
         {{kNext, 0, 0, true, 0}, {kAfter, 0, 257, true, 258}},
         {{16, kOpen}}},
        {"reserving first fit and at a sector",
         16,
         kOpen,
         {{kReserve, 2, -1, true, 16}, {kReserve, 3, 30, true, 30}, {kReserve, 1, 31, false, -1}},
         {{18, 12}, {33, kOpen}}},
    };
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    for (const PlacingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new layout for each case keeps the ranges of one case out of the next.
        CSectorLayout layout(manager.get(), nullptr);
        layout.Init(2048, c.start, c.length);
        for (const Step& s : c.steps) {
            auto stream = Filled(s.bytes, 1);
            // A copy, because PlaceAfter reads its lower bound from this variable and then writes
            // the chosen sector to it; the table entry stays as it is.
            int64_t sector = s.sector;
            bool ok = false;
            switch (s.op) {
                case kNext:
                    ok = layout.PlaceNext(stream.get(), &sector, 0);
                    break;
                case kAfter:
                    ok = layout.PlaceAfter(stream.get(), &sector, 0);
                    break;
                case kAt:
                    ok = layout.PlaceAt(stream.get(), sector, 0);
                    break;
                case kReserve:
                    // A sector of -1 asks for the first fit, so two sectors land on 16. A given
                    // sector must be free for the whole count: 31 is refused after 30 to 32 were
                    // taken.
                    ok = layout.Reserve(s.sector, static_cast<int64_t>(s.bytes), 0, &sector);
                    break;
            }
            EXPECT_EQ(ok, s.ok);
            if (s.op != kAt) {
                EXPECT_EQ(sector, s.placed);
            }
        }
        // Compared after the last step, so a refused step that had still taken sectors would show
        // up here.
        EXPECT_EQ(FreeRanges(layout), c.freeAfter);
    }
}

TEST(SectorLayoutPlacing, KeepsItemsInSectorOrderWithTheirTags) {
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSectorLayout layout(manager.get(), nullptr);
    layout.Init(2048, 16, kOpen);
    int64_t sector = 0;
    // The temporary stream is released at the end of this statement, so the layout has to hold a
    // reference of its own. 3000 bytes take the two sectors 40 and 41.
    ASSERT_TRUE(layout.PlaceAt(Filled(3000, 1).get(), 40, 7));
    ASSERT_TRUE(layout.PlaceNext(Filled(100, 1).get(), &sector, 8));
    ASSERT_TRUE(layout.Reserve(-1, 4, 9));
    // A reservation of no sectors still makes an item at 30, which counts in the order and in the
    // item total.
    ASSERT_TRUE(layout.Reserve(30, 0, 10));

    // The order is by start sector, not by call: the item placed first, with tag 7, comes last.
    const struct {
        int64_t start, sectors;
        int32_t tag;
        bool reserved;
    } expected[] = {{16, 1, 8, false}, {17, 4, 9, true}, {30, 0, 10, true}, {40, 2, 7, false}};
    ASSERT_EQ(layout.GetItemCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout.GetItemStart(i), expected[i].start) << i;
        EXPECT_EQ(layout.GetItemSectors(i), expected[i].sectors) << i;
        EXPECT_EQ(layout.GetItemTag(i), expected[i].tag) << i;
        EXPECT_EQ(layout.IsItemReserved(i), expected[i].reserved) << i;
    }
    // Before an image is made, the total is the end of the last item counted from sector 0: 40 + 2
    // = 42. The 16 sectors in front of the layout are included.
    EXPECT_EQ(layout.GetTotalSectors(), 42);
    EXPECT_EQ(layout.GetTotalBytes(), 42 * 2048);

    // A reserved item takes a stream that fits its sectors.
    EXPECT_FALSE(layout.SetItemStream(Filled(5 * 2048, 2).get(), 17));
    // Sector 18 lies inside the reserved item, but an item is found by its first sector, 17.
    // Sector 16 below starts an item that already has a stream.
    EXPECT_FALSE(layout.SetItemStream(Filled(10, 2).get(), 18));
    EXPECT_FALSE(layout.SetItemStream(Filled(10, 2).get(), 16));
    EXPECT_TRUE(layout.SetItemStream(Filled(3 * 2048, 2).get(), 17));
    EXPECT_FALSE(layout.IsItemReserved(1));
    // The item shrinks from four sectors to the three its stream needs.
    EXPECT_EQ(layout.GetItemSectors(1), 3);
}

TEST(SectorLayoutPlacing, FindsRangesAndReservedItemsAmongMany) {
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSectorLayout layout(manager.get(), nullptr);
    layout.Init(2048, 16, kOpen);
    // Every other sector from 20 on is reserved: free ranges [16, 4), [21, 1), [23, 1), ...
    for (int64_t s = 20; s < 220; s += 2) {
        ASSERT_TRUE(layout.Reserve(s, 1, 0));
    }
    // A lookup gives the range that holds the sector, or else the next one after it: 20 is
    // reserved, so it gives the range at 21. The last reserved sector is 218, so the open range
    // starts at 219 and also answers for 5000.
    const struct {
        int64_t sector;
        int64_t rangeStart;
    } finds[] = {{0, 16},  {16, 16},   {19, 16},   {20, 21},   {21, 21},
                 {22, 23}, {217, 217}, {218, 219}, {219, 219}, {5000, 219}};
    for (const auto& f : finds) {
        const int32_t r = layout.FindFreeRange(f.sector);
        // The index has to be below the count before it is used to read a range.
        ASSERT_LT(r, layout.GetFreeRangeCount()) << f.sector;
        EXPECT_EQ(layout.GetFreeRangeStart(r), f.rangeStart) << f.sector;
    }
    // A fixed place goes into the range that holds the sector, wherever it is in the list.
    ASSERT_TRUE(layout.PlaceAt(Filled(100, 1).get(), 121, 3));
    // The range at 121 was one sector long, so placing there removes it and the lookup moves on to
    // 123.
    EXPECT_EQ(layout.GetFreeRangeStart(layout.FindFreeRange(121)), 123);
    EXPECT_FALSE(layout.PlaceAt(Filled(100, 1).get(), 124, 3)) << "a reserved sector";

    // Each reserved item takes its stream once; placed items and free sectors take none.
    EXPECT_TRUE(layout.SetItemStream(Filled(2048, 2).get(), 124));
    EXPECT_FALSE(layout.SetItemStream(Filled(2048, 2).get(), 124));
    // A single byte is enough to fill a reserved sector; the stream needn't use the whole of it.
    EXPECT_TRUE(layout.SetItemStream(Filled(1, 2).get(), 218));
    EXPECT_FALSE(layout.SetItemStream(Filled(1, 2).get(), 121));
    EXPECT_FALSE(layout.SetItemStream(Filled(1, 2).get(), 123));
    for (int32_t i = 0; i < layout.GetItemCount(); ++i) {
        const int64_t start = layout.GetItemStart(i);
        // 124 and 218 got their streams above and 121 was placed with one, so the other items are
        // still reserved.
        EXPECT_EQ(layout.IsItemReserved(i), start != 124 && start != 218 && start != 121) << start;
    }
}

TEST(SectorLayoutPlacing, EmptyLayoutsAndClearing) {
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSectorLayout layout(manager.get(), nullptr);
    // Starts at a value no call would give here, so the -1 below must have been written by the
    // failed call.
    int64_t sector = 5;
    EXPECT_EQ(layout.GetTotalSectors(), 0);
    EXPECT_FALSE(layout.PlaceNext(Filled(1, 1).get(), &sector, 0));
    EXPECT_EQ(sector, -1);

    layout.Init(2048, 16, kOpen);
    EXPECT_EQ(layout.GetTotalSectors(), 0);
    auto stream = Filled(10, 1);
    // The reference count is on the concrete test stream, not on the interface, hence the cast.
    auto* counted = static_cast<vorxtest::ByteReadStream*>(stream.get());
    ASSERT_TRUE(layout.PlaceNext(stream.get(), &sector, 0));
    // One reference belongs to this test and one to the layout. Clear must give back the layout's,
    // which brings the count down to 1.
    EXPECT_EQ(counted->refCount(), 2);
    layout.Clear();
    EXPECT_EQ(counted->refCount(), 1);
    EXPECT_EQ(layout.GetItemCount(), 0);
    EXPECT_EQ(layout.GetFreeRangeCount(), 0);
    // Clear removes the free ranges along with the items, so nothing can be placed until Init is
    // called again.
    EXPECT_FALSE(layout.PlaceNext(stream.get(), &sector, 0));

    // Init starts over.
    layout.Init(512, 0, 8);
    // The new sector size, start and length replace the old ones, and sector 0 is a valid place.
    EXPECT_EQ(FreeRanges(layout), (std::vector<Range>{{0, 8}}));
    ASSERT_TRUE(layout.PlaceNext(stream.get(), &sector, 0));
    EXPECT_EQ(sector, 0);
}

// --- image -----------------------------------------------------------------------------------

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

std::vector<uint8_t> Span(size_t n, uint8_t value) {
    return std::vector<uint8_t>(n, value);
}

TEST(SectorLayoutImage, JoinsItemsWithZeroFillers) {
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, size_t>> items;  // sector, bytes
        std::vector<uint8_t> image;
    };
    // An image starts at the layout's first sector, 16, not at sector 0. An item at 18 therefore
    // has two free sectors, 4096 zero bytes, in front of it, and its 100 bytes are followed by
    // 2048 - 100 = 1948 zeros. In the gaps case, 3000 bytes leave 1096 in their second sector, and
    // the free sectors 18 and 19 add 2048 each.
    const Case cases[] = {
        {"one short item at the start", {{16, 100}}, Concat({Span(100, 1), Span(1948, 0)})},
        {"one short item after two free sectors",
         {{18, 100}},
         Concat({Span(4096, 0), Span(100, 1), Span(1948, 0)})},
        {"a whole last sector needs no filler", {{16, 2048}}, Span(2048, 1)},
        {"gaps between items",
         {{16, 3000}, {20, 2048}, {21, 1}},
         Concat(
             {Span(3000, 1), Span(1096 + 2048 * 2, 0), Span(2048, 2), Span(1, 3), Span(2047, 0)})},
        {"equal gaps, one filler at several places",
         {{16, 100}, {17, 100}, {19, 100}, {20, 2048}, {21, 100}},
         Concat({Span(100, 1), Span(1948, 0), Span(100, 2), Span(1948 + 2048, 0), Span(100, 3),
                 Span(1948, 0), Span(2048, 4), Span(100, 5), Span(1948, 0)})},
        {"nothing placed", {}, {}},
    };
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSectorLayout layout(manager.get(), nullptr);
        layout.Init(2048, 16, kOpen);
        uint8_t value = 1;
        for (const auto& [sector, bytes] : c.items) {
            // The items of a case are filled with 1, 2, 3 and so on, so items that swap places
            // change the image.
            ASSERT_TRUE(layout.PlaceAt(Filled(bytes, value++).get(), sector, 0));
        }
        // Without a callback the gaps are filled with zeros. A successful call uses up the items
        // and the free ranges, as the next two checks show.
        ASSERT_TRUE(layout.MakeImage(nullptr, nullptr));
        EXPECT_EQ(layout.GetItemCount(), 0);
        EXPECT_EQ(layout.GetFreeRangeCount(), 0);
        vorx::Ref<vorx::IReadStream> image = vorx::Ref<vorx::IReadStream>::adopt(layout.GetImage());
        // A layout with nothing placed still gives a stream, one with no bytes.
        ASSERT_TRUE(image);
        EXPECT_EQ(ReadAll(image.get()), c.image);
        EXPECT_EQ(ReadAll(image.get()), c.image) << "read a second time";
        // Once the image is made, the total counts the image's own sectors, without the 16 in
        // front: one short item at 16 gives 1, not 17.
        EXPECT_EQ(layout.GetTotalSectors(), static_cast<int64_t>(c.image.size() / 2048));
    }
}

struct FillerCall {
    uint64_t position, size;
    int32_t blockSize;
};

// Notes the request in the vector passed as context and answers with exactly size bytes of 0xEE,
// which can't be mistaken for item data or zero padding. Nothing here keeps the new stream, so its
// reference goes to the layout.
vorx::IReadStream* MarkFiller(void* context, uint64_t position, uint64_t size, int32_t blockSize,
                              vorx::IMessageSink*) {
    static_cast<std::vector<FillerCall>*>(context)->push_back({position, size, blockSize});
    return new vorxtest::ByteReadStream(std::vector<uint8_t>(size, 0xEE));
}

TEST(SectorLayoutImage, AskTheCallbackForEveryGap) {
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSectorLayout layout(manager.get(), nullptr);
    layout.Init(2048, 16, kOpen);
    ASSERT_TRUE(layout.PlaceAt(Filled(10, 1).get(), 17, 0));
    ASSERT_TRUE(layout.PlaceAt(Filled(2048, 2).get(), 18, 0));
    ASSERT_TRUE(layout.PlaceAt(Filled(5, 3).get(), 20, 0));
    std::vector<FillerCall> calls;
    ASSERT_TRUE(layout.MakeImage(&MarkFiller, &calls));
    // Checked before the image is read, so the callback has to run during MakeImage and not at the
    // first read.
    ASSERT_EQ(calls.size(), 4u);
    // Positions are absolute, counted in bytes from sector 0: the free sector 16 starts at 16 *
    // 2048. The 10 bytes at sector 17 leave 2048 - 10 = 2038 to fill, starting right behind them.
    // The item at 18 fills its sector, so the next gap is the free sector 19.
    const FillerCall expected[] = {{16 * 2048, 2048, 2048},
                                   {17 * 2048 + 10, 2038, 2048},
                                   {19 * 2048, 2048, 2048},
                                   {20 * 2048 + 5, 2043, 2048}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].position, expected[i].position) << i;
        EXPECT_EQ(calls[i].size, expected[i].size) << i;
        EXPECT_EQ(calls[i].blockSize, expected[i].blockSize) << i;
    }
    auto image = vorx::Ref<vorx::IReadStream>::adopt(layout.GetImage());
    EXPECT_EQ(ReadAll(image.get()),
              Concat({Span(2048, 0xEE), Span(10, 1), Span(2038, 0xEE), Span(2048, 2),
                      Span(2048, 0xEE), Span(5, 3), Span(2043, 0xEE)}));
}

TEST(SectorLayoutImage, RefusesReservedItemsWithoutStreams) {
    auto manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
    CSectorLayout layout(manager.get(), nullptr);
    layout.Init(2048, 16, kOpen);
    int64_t sector = 0;
    ASSERT_TRUE(layout.Reserve(-1, 2, 0, &sector));
    ASSERT_TRUE(layout.PlaceNext(Filled(10, 1).get(), &sector, 0));
    // The refused call leaves both items in place, so the missing stream can be set and the image
    // made afterwards.
    EXPECT_FALSE(layout.MakeImage(nullptr, nullptr));
    EXPECT_EQ(layout.GetImage(), nullptr);
    EXPECT_EQ(layout.GetItemCount(), 2);

    // 4096 bytes fill the reserved sectors 16 and 17, so no filler comes between them and the item
    // at 18.
    ASSERT_TRUE(layout.SetItemStream(Filled(4096, 2).get(), 16));
    ASSERT_TRUE(layout.MakeImage(nullptr, nullptr));
    auto image = vorx::Ref<vorx::IReadStream>::adopt(layout.GetImage());
    EXPECT_EQ(ReadAll(image.get()), Concat({Span(4096, 2), Span(10, 1), Span(2038, 0)}));
}

}  // namespace
