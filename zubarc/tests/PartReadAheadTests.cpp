#include "MemoryStreams.h"

#include "zubarc/Error.h"
#include "zubarc/PartReadAheadStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace zubarc::test {
namespace {

Bytes noise(std::size_t length) {
    std::mt19937 random(7);
    Bytes bytes(length);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// A memory stream that fails at a given position, and takes its time for every read while
// counting the reads and whether one is under way.
class SlowFailingStream : public MemoryPartStream {
public:
    SlowFailingStream(Bytes data, std::int64_t failAt, std::chrono::microseconds delay = {})
        : MemoryPartStream(std::move(data)), m_failAt(failAt), m_delay(delay) {}
    std::int32_t read(void* buffer, std::int32_t count) override {
        m_inRead = true;
        ++m_reads;
        std::this_thread::sleep_for(m_delay);
        if (m_failAt >= 0 && getPosition() + count > m_failAt) {
            m_inRead = false;
            throw CError(kCorrupt, "SlowFailingStream: damaged here.");
        }
        const std::int32_t got = MemoryPartStream::read(buffer, count);
        m_inRead = false;
        return got;
    }
    std::atomic<bool> m_inRead = false;
    std::atomic<int> m_reads = 0;

private:
    std::int64_t m_failAt;
    std::chrono::microseconds m_delay;
};

TEST(PartReadAheadStream, deliversTheSourcesBytesWhateverTheSizes) {
    const Bytes data = noise(30000);
    struct Case {
        std::int32_t blockSize;
        std::int32_t blocks;
        std::int32_t step;
    };
    const Case cases[] = {{4096, 4, 1000},    {1000, 1, 4096}, {7, 3, 5},
                          {262144, 8, 65536}, {16, 2, 3},      {30000, 2, 30000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.blockSize) + " x " + std::to_string(c.blocks) + " by " +
                     std::to_string(c.step));
        MemoryPartStream source(data);
        CPartReadAheadStream ahead(&source, c.blockSize, c.blocks);
        Bytes out;
        Bytes buffer(static_cast<std::size_t>(c.step));
        bool skipNext = false;
        while (true) {
            // Every third step is skipped: the bytes after it are still the source's.
            const std::int32_t got = ahead.read(skipNext ? nullptr : buffer.data(), c.step);
            if (got == 0) {
                break;
            }
            if (skipNext) {
                out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(out.size()),
                           data.begin() + static_cast<std::ptrdiff_t>(out.size()) + got);
            } else {
                out.insert(out.end(), buffer.begin(), buffer.begin() + got);
            }
            EXPECT_EQ(ahead.getPosition(), static_cast<std::int64_t>(out.size()));
            skipNext = out.size() % 3 == 0;
        }
        EXPECT_EQ(out, data);
        EXPECT_TRUE(ahead.isAtEnd());
        EXPECT_EQ(ahead.read(buffer.data(), c.step), 0);
    }
}

// The error shows to the read that reaches the place where the source raised it, never
// earlier: bytes before it are delivered although the thread already met it.
TEST(PartReadAheadStream, theSourcesErrorComesWhereTheSourceRaisedIt) {
    const Bytes data = noise(50000);
    SlowFailingStream source(data, 30000);
    CPartReadAheadStream ahead(&source, 1000, 64);
    Bytes buffer(100);
    ASSERT_EQ(ahead.read(buffer.data(), 100), 100);
    // The thread reads on to the failing place in the meantime.
    for (int wait = 0; wait < 5000 && source.m_reads < 31; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(source.m_reads, 31);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin()));
    std::int64_t delivered = 100;
    try {
        while (true) {
            const std::int32_t got = ahead.read(buffer.data(), 100);
            ASSERT_GT(got, 0);
            ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + got,
                                   data.begin() + static_cast<std::ptrdiff_t>(delivered)));
            delivered += got;
        }
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), kCorrupt);
        EXPECT_STREQ(error.getMessage(), "SlowFailingStream: damaged here.");
    }
    EXPECT_EQ(delivered, 30000);
    EXPECT_FALSE(ahead.isAtEnd());
    // And again on the next read.
    EXPECT_THROW(ahead.read(buffer.data(), 1), CError);
}

TEST(PartReadAheadStream, pausedItLeavesTheSourceAloneAndGoesOnWithWhatItRead) {
    const Bytes data = noise(40000);
    SlowFailingStream source(data, -1, std::chrono::microseconds(2000));
    CPartReadAheadStream ahead(&source, 1000, 8);
    Bytes out(40000);
    ASSERT_EQ(ahead.read(out.data(), 1500), 1500);
    ahead.pause();
    // No read is under way once pause returns, and none begins until the next read.
    EXPECT_FALSE(source.m_inRead);
    const int reads = source.m_reads;
    const std::int64_t position = source.getPosition();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(source.m_reads, reads);
    EXPECT_EQ(source.getPosition(), position);
    std::int64_t done = 1500;
    while (done < 40000) {
        const std::int32_t got =
            ahead.read(out.data() + done, static_cast<std::int32_t>(40000 - done));
        ASSERT_GT(got, 0);
        done += got;
    }
    EXPECT_EQ(out, data);
}

TEST(PartReadAheadStream, restartedItReadsOnFromWhereTheSourceStandsThen) {
    const Bytes data = noise(30000);
    MemoryPartStream source(data);
    CPartReadAheadStream ahead(&source, 1000, 4);
    Bytes buffer(500);
    ASSERT_EQ(ahead.read(buffer.data(), 500), 500);
    ahead.restart();
    EXPECT_EQ(ahead.getPosition(), 0);
    source.seek(20000);
    Bytes rest(20000);
    EXPECT_EQ(ahead.read(rest.data(), 20000), 10000);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 10000, data.begin() + 20000));
    EXPECT_EQ(ahead.getPosition(), 10000);
    EXPECT_TRUE(ahead.isAtEnd());
    // Destroyed while paused, while reading and before ever reading: the thread ends.
    for (const int reads : {0, 1}) {
        SlowFailingStream slow(data, -1, std::chrono::microseconds(1000));
        CPartReadAheadStream other(&slow, 100, 8);
        if (reads > 0) {
            EXPECT_EQ(other.read(buffer.data(), 50), 50);
        }
    }
    EXPECT_THROW(ahead.seek(0), CError);
}

}  // namespace
}  // namespace zubarc::test
