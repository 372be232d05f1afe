/*
 * Checks the chunked copy between two streams with memory streams on both sides. sourceOf()
 * supplies bytes of known values, CRecordingListener keeps the progress reports and can cancel,
 * and CStalledSource stands for a source that delivers no data. The tests compare the reports and
 * the return value with the size of the target, which shows how far the copy got.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamCopy.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Records every report and cancels at the report numbered cancelAt (0: never).
class CRecordingListener : public CObject, public ICopyFileProgessListener {
public:
    explicit CRecordingListener(std::size_t cancelAt = 0) : m_cancelAt(cancelAt) {}
    bool onProgress(std::int64_t position, std::int64_t total) override {
        reports.emplace_back(position, total);
        // The report is already stored, so size() is at least 1 here and a cancelAt of 0 never
        // matches.
        return reports.size() != m_cancelAt;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;

private:
    std::size_t m_cancelAt;
};

P<CMemoryIOStream> sourceOf(std::int32_t size) {
    Bytes bytes(static_cast<std::size_t>(size));
    // The values wrap after 255, so byte i holds i modulo 256.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return newObject<CMemoryIOStream>(newObject<CMemoryBlock>(size, bytes.data()));
}

TEST(CopyStreamWithProgress, ReportsEveryChunkWithThePositionAndTheSize) {
    const P<CMemoryIOStream> source = sourceOf(10);
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CRecordingListener> listener = newObject<CRecordingListener>();
    EXPECT_TRUE(copyStreamWithProgress(*source, *target, listener.get(), 4));
    using Report = std::pair<std::int64_t, std::int64_t>;
    // Chunks of 4 over 10 bytes end at 4, 8 and 10; the last one holds 2 bytes.
    EXPECT_EQ(listener->reports, (std::vector<Report>{{4, 10}, {8, 10}, {10, 10}}));
    EXPECT_EQ(target->getSize(), 10);
    EXPECT_EQ(target->getMemoryBlock()->getData()[9], 9);
    EXPECT_FALSE(source->isClosed());
    EXPECT_FALSE(target->isClosed());
}

TEST(CopyStreamWithProgress, ACancelledChunkIsNotWritten) {
    const P<CMemoryIOStream> source = sourceOf(10);
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CRecordingListener> listener = newObject<CRecordingListener>(2);
    EXPECT_FALSE(copyStreamWithProgress(*source, *target, listener.get(), 4));
    // The second report comes before the second write, so position 8 is announced while the target
    // keeps only the first 4 bytes.
    EXPECT_EQ(listener->reports.size(), 2u);
    EXPECT_EQ(target->getSize(), 4);
}

TEST(CopyStreamWithProgress, AnEmptySourceIsDoneAtOnceAndNoListenerIsNeeded) {
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    // This listener would cancel at its first report, so the true result below depends on none
    // being made.
    const P<CRecordingListener> listener = newObject<CRecordingListener>(1);
    EXPECT_TRUE(copyStreamWithProgress(*sourceOf(0), *target, listener.get(), 4));
    EXPECT_TRUE(listener->reports.empty());

    // A buffer size below 1 copies in chunks of 65536 bytes.
    EXPECT_TRUE(copyStreamWithProgress(*sourceOf(70000), *target, nullptr, 0));
    // 70000 bytes take one full chunk and a second one of 4464.
    EXPECT_EQ(target->getSize(), 70000);
}

// A source that never reaches its end and delivers nothing.
class CStalledSource : public CMemoryIOStream {
public:
    bool isEndOfStream() override { return false; }
    std::int32_t read(void*, std::int32_t) override {
        ++reads;
        return 0;
    }
    // Turns true after the fourth read, which lets the waiting copy end.
    bool isClosed() override { return reads > 3; }
    int reads = 0;
};

TEST(CopyStreamWithProgress, ASourceThatStallsUntilItIsClosedEndsWithAStreamError) {
    const P<CStalledSource> source = newObject<CStalledSource>();
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CRecordingListener> listener = newObject<CRecordingListener>();
    EXPECT_THROW(copyStreamWithProgress(*source, *target, listener.get(), 4), CStreamError);
    EXPECT_EQ(source->reads, 4);  // it waited for data before giving up
    EXPECT_EQ(target->getSize(), 0);
}

}  // namespace
}  // namespace vanto
