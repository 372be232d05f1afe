/*
 * Checks how a tree of areas is placed in blocks, read back and written out. Content goes into an
 * area's own buffer with block numbers relative to that area; placing gives the area a start in
 * its parent, and laying out the root places the children and makes their blocks readable through
 * it. Windows differ in that they share their parent's blocks at an offset. Write callbacks then
 * run over the laid-out tree, and an output sink receives the used blocks in runs.
 */
#include "legacy/fs/LayoutArea.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Blocks are kept tiny so that whole images can be compared; starts, lengths and counts below are
// in blocks, not bytes.
constexpr int64_t kSize = 16;

std::vector<uint8_t> blockOf(uint8_t value, int64_t blocks = 1) {
    return std::vector<uint8_t>(static_cast<size_t>(blocks * kSize), value);
}

std::vector<uint8_t> readOwn(CLayoutArea& area, int64_t start, int64_t count) {
    // The 0xEE filling shows up blocks that Read leaves untouched, since gaps must come back as
    // zeros.
    std::vector<uint8_t> bytes(static_cast<size_t>(count * kSize), 0xEE);
    area.GetBuffer()->Read(start, bytes.data(), count);
    return bytes;
}

// A child whose content holds count reserved blocks from block 0.
CLayoutArea* childOf(CLayoutArea& parent, const char* name, int32_t order, int64_t count) {
    CLayoutArea* child = parent.AddChild(name, false, order);
    EXPECT_TRUE(child->GetContent()->AllocateAt(0, count));
    return child;
}

TEST(LayoutArea, ChildrenAreLaidOutByDescendingOrder) {
    struct Case {
        const char* name;
        int64_t fixedLength;
        bool laysOut;
        int64_t length;
    };
    // The children need 10 + 5 = 15 blocks. A longer fixed length wins over that sum, and a
    // shorter one makes the layout fail.
    const Case cases[] = {
        {"no fixed length", -1, true, 15},
        {"longer fixed length", 16, true, 16},
        {"exact fixed length", 15, true, 15},
        {"fixed length too short", 12, false, -1},
    };
    for (const Case& c : cases) {
        CLayoutArea root("ROOT", kSize);
        CLayoutArea* first = childOf(root, "first", 1, 10);
        CLayoutArea* second = childOf(root, "second", 2, 5);
        root.SetFixedLength(c.fixedLength);
        ASSERT_EQ(root.Layout(), c.laysOut) << c.name;
        // The starts are checked in the failing case too: the children are placed before the
        // length turns out too short.
        EXPECT_EQ(second->GetStart(), 0) << c.name;
        EXPECT_EQ(first->GetStart(), 5) << c.name;
        // The -1 stands for the failed case, where the area still reports its fixed length of 12.
        EXPECT_EQ(root.GetLength(), c.length == -1 ? 12 : c.length) << c.name;
        EXPECT_EQ(root.IsLaidOut(), c.laysOut) << c.name;
        // Layout reorders the child list itself, so a later walk over the children follows the
        // order on the medium.
        EXPECT_EQ(root.GetChildren().front().get(), second) << c.name;
    }
}

TEST(LayoutArea, EqualOrdersKeepTheirCreationOrder) {
    CLayoutArea root("ROOT", kSize);
    CLayoutArea* a = childOf(root, "a", 3, 2);
    CLayoutArea* b = childOf(root, "b", 7, 2);
    CLayoutArea* c = childOf(root, "c", 3, 2);
    CLayoutArea* d = childOf(root, "d", -65535, 2);
    CLayoutArea* e = childOf(root, "e", 3, 2);
    ASSERT_TRUE(root.Layout());
    std::string names;
    for (const auto& child : root.GetChildren()) {
        names += child->GetName();
    }
    // Order 7 comes first, then the three areas of order 3 as created, then -65535. At two blocks
    // each they start at 0, 2, 4, 6 and 8.
    EXPECT_EQ(names, "baced");
    EXPECT_EQ(b->GetStart(), 0);
    EXPECT_EQ(a->GetStart(), 2);
    EXPECT_EQ(c->GetStart(), 4);
    EXPECT_EQ(e->GetStart(), 6);
    EXPECT_EQ(d->GetStart(), 8);
}

TEST(LayoutArea, FixedStartsAndFirstFreeBlocks) {
    struct Case {
        const char* name;
        int64_t siblingBlocks;
        int64_t siblingStart;
        int64_t length;
    };
    // The fixed area takes blocks 100 to 104. A sibling of 100 blocks fits exactly in 0 to 99, but
    // one of 101 must start at 105, which gives a length of 105 + 101 = 206.
    const Case cases[] = {
        {"fits below the fixed area", 40, 0, 105},
        {"fills the room below exactly", 100, 0, 105},
        {"too long for the room below", 101, 105, 206},
    };
    for (const Case& c : cases) {
        CLayoutArea root("ROOT", kSize);
        CLayoutArea* fixed = childOf(root, "fixed", 0xFFFF, 5);
        fixed->SetFixedStart(100);
        fixed->SetFixedLength(5);
        // The -1 means no wish for a start, so the fixed start applies. Placing the area now makes
        // its blocks taken before the sibling looks for room.
        ASSERT_TRUE(fixed->Place(-1)) << c.name;
        EXPECT_EQ(fixed->GetStart(), 100);
        CLayoutArea* sibling = childOf(root, "sibling", 0, c.siblingBlocks);
        ASSERT_TRUE(root.Layout()) << c.name;
        EXPECT_EQ(sibling->GetStart(), c.siblingStart) << c.name;
        EXPECT_EQ(root.GetLength(), c.length) << c.name;
    }
}

TEST(LayoutArea, PlacingFailsOnConflicts) {
    CLayoutArea root("ROOT", kSize);
    CLayoutArea* a = childOf(root, "a", 0, 10);
    a->SetFixedStart(10);
    // A failed attempt must leave the area unplaced, so that the correct start is still accepted
    // afterwards.
    EXPECT_FALSE(a->Place(20)) << "differs from the fixed start";
    EXPECT_FALSE(a->IsPlaced());
    EXPECT_TRUE(a->Place(10));
    EXPECT_TRUE(a->Place(-1)) << "a second place changes nothing";
    EXPECT_TRUE(a->Place(10));
    // Once placed, an area accepts only its own start or -1.
    EXPECT_FALSE(a->Place(11));

    CLayoutArea* b = childOf(root, "b", 0, 5);
    // Area a covers blocks 10 to 19, so a start at 15 collides with it; a fixed start is not moved
    // to the next free block.
    b->SetFixedStart(15);
    EXPECT_FALSE(b->Place(-1)) << "fixed start taken";
    EXPECT_FALSE(b->IsPlaced());

    CLayoutArea* c = childOf(root, "c", 0, 5);
    EXPECT_TRUE(c->Place(30)) << "a hint places an area without start";
    EXPECT_EQ(c->GetStart(), 30);

    CLayoutArea* tooLong = childOf(root, "long", 0, 8);
    // Eight reserved blocks cannot fit a fixed length of 4, and since placing needs the length, it
    // fails as well.
    tooLong->SetFixedLength(4);
    EXPECT_FALSE(tooLong->Layout());
    EXPECT_FALSE(tooLong->Place(-1));
    EXPECT_FALSE(root.Layout()) << "a child that cannot be placed fails its parent";
}

TEST(LayoutArea, PlaceAfterSearchesFromTheMinimum) {
    CLayoutArea root("ROOT", kSize);
    CLayoutArea* a = childOf(root, "a", 0, 4);
    ASSERT_TRUE(a->Place(-1));
    EXPECT_EQ(a->GetStart(), 0);
    CLayoutArea* b = childOf(root, "b", 0, 4);
    ASSERT_TRUE(b->PlaceAfter(50));
    EXPECT_EQ(b->GetStart(), 50);
    CLayoutArea* c = childOf(root, "c", 0, 4);
    ASSERT_TRUE(c->PlaceAfter(2));
    // The search starts at block 2, but a covers 0 to 3, so the first free block is 4.
    EXPECT_EQ(c->GetStart(), 4);
    // For an area already placed the call only tests its start: 50 satisfies a minimum of 40 but
    // not one of 51.
    EXPECT_TRUE(b->PlaceAfter(40));
    EXPECT_FALSE(b->PlaceAfter(51));

    CLayoutArea lone("LONE", kSize);
    ASSERT_TRUE(lone.PlaceAfter(7));
    // Without a parent there is nothing to collide with, so the minimum itself becomes the start.
    EXPECT_EQ(lone.GetStart(), 7);
}

TEST(LayoutArea, AlignmentPadsTheLength) {
    CLayoutArea root("ROOT", kSize);
    CLayoutArea* a = childOf(root, "a", 1, 5);
    a->SetAlignment(4);
    CLayoutArea* b = childOf(root, "b", 0, 3);
    ASSERT_TRUE(root.Layout());
    // Five blocks are rounded up to the next multiple of 4. The padding blocks 5 to 7 are
    // reserved, which keeps b from moving into them.
    EXPECT_EQ(a->GetLength(), 8);
    EXPECT_EQ(a->GetBuffer()->GetBlockFlags(7), fs::kBlockReserved);
    EXPECT_EQ(b->GetStart(), 8);
    // The alignment of a does not pass to its parent: 8 + 3 = 11 stays unrounded.
    EXPECT_EQ(root.GetLength(), 11);
}

TEST(LayoutArea, ContentsReadThroughThePlacedTree) {
    CLayoutArea root("ROOT", kSize);
    CLayoutArea* a = root.AddChild("a", false, 1);
    CLayoutArea* b = root.AddChild("b", false, 0);
    CLayoutArea* inner = b->AddChild("inner", false, 0);
    const auto one = blockOf(1);
    const auto two = blockOf(2, 2);
    const auto three = blockOf(3);
    a->GetContent()->Write(1, one.data(), 1);
    // These two blocks belong to b itself, so inner cannot start at 0 within b and moves to 2.
    ASSERT_TRUE(b->GetContent()->AllocateAt(0, 2));
    inner->GetContent()->Write(0, two.data(), 2);
    root.GetContent()->Write(20, three.data(), 1);
    ASSERT_TRUE(root.Layout());

    EXPECT_EQ(a->GetStart(), 0);
    EXPECT_EQ(b->GetStart(), 2);
    EXPECT_EQ(inner->GetStart(), 2);
    EXPECT_EQ(root.GetLength(), 21);
    std::vector<uint8_t> expected;
    // Block 0 is the unwritten start of a, block 1 its data, 2 and 3 are reserved by b, 4 and 5
    // hold inner (b's start 2 plus 2). Blocks 6 to 19 are a gap and 20 is the root's own block, 21
    // in all.
    for (const auto& part : {blockOf(0), one, blockOf(0, 2), two, blockOf(0, 14), three}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(readOwn(root, 0, 21), expected);
    EXPECT_EQ(root.GetFirstUsed(), 0);
    EXPECT_EQ(root.GetEndUsed(), 21);
    EXPECT_EQ(inner->GetFirstUsed(), 0);
}

TEST(LayoutArea, WindowsSeeTheirParentsBlocks) {
    CLayoutArea root("ROOT", kSize);
    root.SetStart(0);
    // A window gets its start on creation, so it counts as placed without a layout.
    CLayoutArea* volume = root.AddWindow("VOLUME", false, 100, -1);
    EXPECT_TRUE(volume->IsWindow());
    EXPECT_EQ(volume->GetStart(), 100);
    EXPECT_EQ(volume->GetOrder(), CLayoutArea::kWindowOrder);

    CLayoutArea* anchor = volume->AddChild("ANCHOR", false, 0xFFFF);
    anchor->SetFixedStart(256);
    anchor->SetFixedLength(1);
    ASSERT_TRUE(anchor->GetContent()->AllocateAt(0, 1));
    uint8_t* bytes = anchor->GetContent()->GetBlockData(0);
    ASSERT_NE(bytes, nullptr);
    bytes[0] = 0xA5;
    ASSERT_TRUE(anchor->Place(-1));
    CLayoutArea* data = childOf(*volume, "DATA", 0, 3);

    const auto direct = blockOf(7);
    // Block 10 of the window is block 110 of the root. The data lands in the root's content at
    // once, before any layout.
    volume->GetContent()->Write(10, direct.data(), 1);
    EXPECT_EQ(root.GetContent()->GetBlockFlags(110), fs::kBlockPresent);

    ASSERT_TRUE(root.Layout());
    EXPECT_EQ(data->GetStart(), 0);
    // The anchor is a real child with its own buffer, so its block 256 appears at 356 as mapped,
    // unlike the blocks written through the window.
    EXPECT_EQ(root.GetBuffer()->GetBlockFlags(356), fs::kBlockMapped | fs::kBlockPresent);
    EXPECT_EQ(readOwn(root, 356, 1)[0], 0xA5);
    EXPECT_EQ(readOwn(root, 110, 1), direct);
    // The anchor's block is the last one used: 256 + 1 = 257 in the window and 100 + 257 = 357 in
    // the root.
    EXPECT_EQ(root.GetLength(), 357);
    EXPECT_EQ(volume->GetLength(), 257);
    EXPECT_EQ(volume->GetEndUsed(), 257);
    EXPECT_EQ(root.GetFirstUsed(), 100);
    EXPECT_TRUE(volume->Place(-1));
    EXPECT_TRUE(volume->Place(100));
    EXPECT_FALSE(volume->Place(0));
}

// Blocks allocated through a window belong to the parent's content, which the parent maps in
// only when it is laid out; a window laid out first must still count them, or areas placed
// after it would overlap them.
TEST(LayoutArea, AWindowLaidOutBeforeItsParentCountsItsContent) {
    CLayoutArea root("ROOT", kSize);
    root.SetStart(0);
    CLayoutArea* part = root.AddWindow("PART", false, 0, -1);
    CLayoutArea* files = part->AddWindow("FILES", false, 40, -1);
    // Blocks 5 to 7 of FILES are 45 to 47 of PART, because FILES starts at 40; the end is one past
    // the last block, hence 48.
    ASSERT_TRUE(files->GetContent()->AllocateAt(5, 3));
    EXPECT_EQ(files->GetFirstUsed(), 5);
    EXPECT_EQ(files->GetEndUsed(), 8);
    EXPECT_EQ(part->GetFirstUsed(), 45);
    EXPECT_EQ(part->GetEndUsed(), 48);
    ASSERT_TRUE(part->Layout());
    EXPECT_EQ(part->GetLength(), 48);

    CLayoutArea* after = childOf(root, "AFTER", -1, 2);
    ASSERT_TRUE(after->PlaceAfter(part->GetStart() + part->GetLength()));
    // If PART reported a smaller length, AFTER would land on blocks that belong to FILES.
    EXPECT_EQ(after->GetStart(), 48);
    const auto data = blockOf(9);
    // Writing into reserved blocks still works after PART was laid out, and block 7 shows up at 40
    // + 7 = 47 of the root.
    files->GetContent()->Write(7, data.data(), 1);
    ASSERT_TRUE(root.Layout());
    EXPECT_EQ(root.GetLength(), 50);
    EXPECT_EQ(readOwn(root, 47, 1), data);
}

struct CallLog {
    std::vector<std::string> calls;
};

// Records a call as "name:a,b,value,extra". The callback receives the context before the extra
// value, whereas AddWriteCallback takes the extra value before the context.
void logCall(CLayoutArea* area, int64_t a, int64_t b, int64_t value, void* context, int64_t extra) {
    static_cast<CallLog*>(context)->calls.push_back(
        std::string(area->GetName()) + ":" + std::to_string(a) + "," + std::to_string(b) + "," +
        std::to_string(value) + "," + std::to_string(extra));
}

TEST(LayoutArea, CallbacksRunAreaBeforeChildrenInChildOrder) {
    CallLog log;
    CLayoutArea root("ROOT", kSize);
    CLayoutArea* low = childOf(root, "low", 1, 1);
    CLayoutArea* high = childOf(root, "high", 2, 1);
    CLayoutArea* leaf = high->AddChild("leaf", false, 0);
    // The callbacks are registered in a different order from the expected one, so the result can
    // only come from the tree. leaf runs before low because the whole subtree of high is finished
    // first.
    leaf->AddWriteCallback(7, 0, 0, 0, &log, logCall);
    low->AddWriteCallback(5, 0, 0, 0, &log, logCall);
    high->AddWriteCallback(6, 0, 0, 0, &log, logCall);
    root.AddWriteCallback(1, 2, 3, 4, &log, logCall);
    root.AddWriteCallback(2, 0, 0, 0, &log, logCall);
    ASSERT_TRUE(root.Layout());
    root.RunWriteCallbacks();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ROOT:1,2,3,4", "ROOT:2,0,0,0", "high:6,0,0,0",
                                                   "leaf:7,0,0,0", "low:5,0,0,0"}));
    // Running does not use up the callbacks, so they are cleared explicitly to make the next run
    // do nothing.
    root.ClearWriteCallbacks();
    log.calls.clear();
    root.RunWriteCallbacks();
    EXPECT_TRUE(log.calls.empty());
}

// Marks its entry, so that mixing up two routines with equal arguments would be noticed.
void logOther(CLayoutArea* area, int64_t a, int64_t b, int64_t value, void* context,
              int64_t extra) {
    logCall(area, a, b, value, context, extra);
    static_cast<CallLog*>(context)->calls.back() += " other";
}

// An area keeps most callbacks in a compact form: values past 32 bits, negative ones, several
// routines, contexts and extras mixed must still come back exactly, in the order registered,
// including one that a callback registers while the area runs them.
TEST(LayoutArea, CallbacksKeepTheirValuesAndOrder) {
    CallLog log;
    CallLog second;
    CLayoutArea root("R", kSize);
    root.AddWriteCallback(1, 2, 3, 0, &log, logCall);
    // The values sit on both sides of what fits in 32 bits: 2 to the power of 40, -1, and
    // 4294967295 next to 4294967296.
    root.AddWriteCallback(int64_t{1} << 40, 5, 6, INT64_MIN, &log, logCall);
    root.AddWriteCallback(7, -1, 8, 2, &log, logOther);
    root.AddWriteCallback(9, 10, int64_t{UINT32_MAX}, 0, &second, logCall);
    root.AddWriteCallback(11, 12, int64_t{UINT32_MAX} + 1, 0, &log, logCall);
    root.AddWriteCallback(13, 14, 15, INT64_MIN, &log, logCall);
    // This callback comes last and adds another to the area that is just running its list. The
    // list may grow during the run, so the loop must not rely on a count or position taken before.
    root.AddWriteCallback(
        16, 0, 0, 0, &root, [](CLayoutArea* area, int64_t, int64_t, int64_t, void*, int64_t) {
            area->AddWriteCallback(
                17, 18, 19, 3, nullptr,
                [](CLayoutArea*, int64_t a, int64_t b, int64_t value, void*, int64_t extra) {
                    EXPECT_EQ(a, 17);
                    EXPECT_EQ(b, 18);
                    EXPECT_EQ(value, 19);
                    EXPECT_EQ(extra, 3);
                    // The exception proves that the added callback ran in the same pass, as its
                    // null context leaves it no log to write to. The earlier entries are complete
                    // by then.
                    throw std::runtime_error("ran");
                });
        });
    EXPECT_THROW(root.RunWriteCallbacks(), std::runtime_error);
    const std::string min = std::to_string(INT64_MIN);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"R:1,2,3,0", "R:1099511627776,5,6," + min,
                                                   "R:7,-1,8,2 other", "R:11,12,4294967296,0",
                                                   "R:13,14,15," + min}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"R:9,10,4294967295,0"}));
}

// Records the runs it is given. The capacity limits the blocks in one run; throwOnRun is the
// zero-based run that fails, and the default -1 never matches.
class CRecordingSink : public CLayoutArea::IOutputSink {
public:
    explicit CRecordingSink(int64_t capacity, int throwOnRun = -1)
        : capacity_(capacity), throwOnRun_(throwOnRun) {}
    int64_t GetRunCapacity() override { return capacity_; }
    void Begin() override { events.push_back("begin"); }
    void WriteRun(int64_t block, fs::IBlockBuffer* buffer, int64_t bufferBlock,
                  int64_t count) override {
        if (static_cast<int>(runs.size()) == throwOnRun_) {
            throw std::runtime_error("sink failed");
        }
        // The data is fetched through the buffer as a real sink would do it, but only the first
        // byte is kept for comparison.
        std::vector<uint8_t> bytes(static_cast<size_t>(count * kSize));
        buffer->Read(bufferBlock, bytes.data(), count);
        runs.push_back({block, count, bytes.front()});
        events.push_back("run");
    }
    void End() override { events.push_back("end"); }

    struct Run {
        int64_t block;
        int64_t count;
        uint8_t firstByte;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    std::vector<std::string> events;

private:
    int64_t capacity_;
    int throwOnRun_;
};

TEST(LayoutArea, WriteHandsRunsOfDataToTheSink) {
    CLayoutArea root("ROOT", kSize);
    for (int64_t block : {2, 3, 4, 5, 6, 9}) {
        const auto bytes = blockOf(static_cast<uint8_t>(block));
        root.GetContent()->Write(block, bytes.data(), 1);
    }
    // Reserved blocks 7 and 8 close the gap between 6 and 9, so blocks 2 to 9 form one stretch.
    ASSERT_TRUE(root.GetContent()->AllocateAt(7, 2));
    ASSERT_TRUE(root.Layout());

    root.Write(0, 20);  // no sink: nothing happens

    CRecordingSink sink(3);
    root.SetOutputSink(&sink);
    root.Write(0, 20);
    // The eight blocks are cut at the capacity of 3 into runs at 2, 5 and 8. Block 8 is reserved
    // without data and reads as 0; the unused blocks around the stretch are not handed over.
    EXPECT_EQ(sink.runs, (std::vector<CRecordingSink::Run>{{2, 3, 2}, {5, 3, 5}, {8, 2, 0}}));
    EXPECT_EQ(sink.events.front(), "begin");
    EXPECT_EQ(sink.events.back(), "end");

    CRecordingSink part(100);
    root.SetOutputSink(&part);
    // The arguments are a start and a count, so this writes blocks 4 to 7 and cuts the stretch at
    // both ends.
    root.Write(4, 4);
    EXPECT_EQ(part.runs, (std::vector<CRecordingSink::Run>{{4, 4, 4}}));

    CRecordingSink failing(1, 1);
    root.SetOutputSink(&failing);
    EXPECT_THROW(root.Write(0, 20), std::runtime_error);
    // The second run throws. End must still be called before the exception reaches the caller, so
    // that the sink can finish what Begin started.
    EXPECT_EQ(failing.events, (std::vector<std::string>{"begin", "run", "end"}));
}

}  // namespace
