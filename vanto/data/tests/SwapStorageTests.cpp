/*
 * Tests swap blocks, which park a fixed number of bytes in a file, and the helpers that move
 * 64-bit byte counts through streams whose calls take 32-bit ones. The swap tests share a fixture
 * and check a block both through its own interface and by looking at the file it made. The
 * transfer tests use no files: a recording stream logs each pointer and count it is handed, over
 * an address range that is reserved but not read or written.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "SwapTestSupport.h"
#include "TextFileTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StreamTransfer.h"
#include "vanto/data/SwapStorage.h"

namespace vanto {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

fs::path pathOf(const IURI& uri) {
    return globalObject<IPathes>()->uriToPath(uri, false).toStdString();
}

// Each byte is one more than the byte before, wrapping from 255 to 0, so shifted or swapped bytes
// show up in a comparison. For example, counting(100, 50) runs from 50 to 149.
Bytes counting(std::size_t size, std::uint8_t start) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

class SwapStorage : public ::testing::Test {
protected:
    // Made before the storage, which takes the swap folder into use.
    const fs::path& folder = test::swapTestFolder();
    P<CSingleFileSwapStorageManager> storage = newObject<CSingleFileSwapStorageManager>();
};

TEST_F(SwapStorage, ABlockRoundTripsItsBytesThroughAFileOfItsOwn) {
    // The folder belongs to the whole process, so the block's file is found as the difference
    // between two listings, not by expecting an otherwise empty folder.
    const std::set<std::string> before = test::swapFileNames();
    P<ISwapStorageBlock> block = storage->createBlock(100);
    EXPECT_EQ(block->getSize(), 100);
    EXPECT_EQ(test::swapFileNames(), before);  // no file before the first store

    const Bytes bytes = counting(100, 1);
    block->store(bytes.data());
    std::set<std::string> added;
    std::ranges::set_difference(test::swapFileNames(), before, std::inserter(added, added.end()));
    // Must be fatal, because the next line dereferences begin(), which is invalid for an empty
    // set.
    ASSERT_EQ(added.size(), 1u);
    const std::string name = *added.begin();
    EXPECT_TRUE(std::regex_match(name, std::regex("zubswap_[0-9A-F]{8}_[0-9A-F]{8}\\.swp")))
        << name;
    const fs::path file = folder / name;
    EXPECT_EQ(test::readFileBytes(file), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. Swapped memory must be readable
    // and writable by the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    Bytes loaded(100);
    block->load(loaded.data());
    EXPECT_EQ(loaded, bytes);
    // Loading must not use up the file, so a second load gives the same bytes again.
    block->load(loaded.data());
    EXPECT_EQ(loaded, bytes);

    // A second store rewrites the same file.
    const Bytes other = counting(100, 50);
    block->store(other.data());
    EXPECT_EQ(test::readFileBytes(file), other);
    block->load(loaded.data());
    EXPECT_EQ(loaded, other);

    // This drops the test's reference to the block. The file must go with the block, while the
    // manager that made it still exists.
    block = nullptr;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(test::swapFileNames(), before);
}

TEST_F(SwapStorage, LoadingBeforeAnyStoreIsAnError) {
    const P<ISwapStorageBlock> block = storage->createBlock(10);
    Bytes buffer(10);
    // Caught by hand instead of with EXPECT_THROW because the message and title are compared too.
    try {
        block->load(buffer.data());
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "uri was not initialized");
        EXPECT_EQ(error.getTitle().toStdString(), "Error");
    }
}

TEST_F(SwapStorage, BlocksStoredAtOnceHaveFilesOfTheirOwn) {
    const P<ISwapStorageBlock> first = storage->createBlock(3);
    const P<ISwapStorageBlock> second = storage->createBlock(3);
    const Bytes a{1, 2, 3};
    const Bytes b{4, 5, 6};
    first->store(a.data());
    second->store(b.data());
    // getURI is reached through the concrete block class, hence the cast. The reference form
    // throws std::bad_cast if the manager hands out another type, so a wrong type cannot pass as a
    // null pointer.
    const P<IURI> firstUri =
        dynamic_cast<CSingleFileSwapStorageManager::CSwapStorageBlock&>(*first).getURI();
    const P<IURI> secondUri =
        dynamic_cast<CSingleFileSwapStorageManager::CSwapStorageBlock&>(*second).getURI();
    EXPECT_NE(pathOf(*firstUri), pathOf(*secondUri));
    Bytes loaded(3);
    // The first block is loaded after the second was stored, so a file shared by both would give
    // 4, 5, 6 here.
    first->load(loaded.data());
    EXPECT_EQ(loaded, a);
    second->load(loaded.data());
    EXPECT_EQ(loaded, b);
}

TEST_F(SwapStorage, AFileCutShortIsAnEndOfStreamError) {
    const P<ISwapStorageBlock> block = storage->createBlock(64);
    const Bytes bytes = counting(64, 0);
    block->store(bytes.data());
    const fs::path file =
        pathOf(*dynamic_cast<CSingleFileSwapStorageManager::CSwapStorageBlock&>(*block).getURI());
    // Leaves 60 of the 64 bytes, so the load runs out of data 4 bytes early and must report that
    // instead of returning a partly filled buffer as success.
    fs::resize_file(file, 60);
    Bytes loaded(64);
    EXPECT_THROW(block->load(loaded.data()), CEndOfStreamError);
}

TEST_F(SwapStorage, SizesAreSixtyFourBitAndNeverNegative) {
    // This is 4294967303; cut to 32 bits it would become 7, so a narrowed size cannot pass.
    // Nothing is stored, so the test needs neither that much memory nor disk space.
    const std::int64_t large = (std::int64_t{1} << 32) + 7;
    EXPECT_EQ(storage->createBlock(large)->getSize(), large);
    EXPECT_EQ(storage->createBlock(0)->getSize(), 0);
    EXPECT_THROW(storage->createBlock(-1), CInvalidArgError);
}

// Records the calls it gets; its bytes are never touched.
class CRecordingStream : public CObject, public IInStream, public IOutStream {
public:
    explicit CRecordingStream(std::int64_t available) : m_available(available) {}

    std::vector<std::pair<const std::uint8_t*, std::int32_t>> calls;

    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return m_available; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(void* buffer, std::int32_t count) override {
        // The call is logged before the check, so a read that then throws is recorded as well. A
        // failed read leaves the position where it was.
        calls.emplace_back(static_cast<const std::uint8_t*>(buffer), count);
        if (m_available - m_position < count) {
            throw CEndOfStreamError();
        }
        m_position += count;
    }
    std::int32_t read(void*, std::int32_t) override { return 0; }
    std::int32_t readImmediate(void*, std::int32_t) override { return 0; }
    void skipFully(std::int32_t) override {}
    std::int32_t skip(std::int32_t) override { return 0; }
    std::int32_t skipImmediate(std::int32_t) override { return 0; }
    bool isEndOfStream() override { return m_position >= m_available; }
    // Writing has no limit: m_available bounds only the reads. Each write just advances the
    // position by the full count.
    void write(const void* buffer, std::int32_t count) override {
        calls.emplace_back(static_cast<const std::uint8_t*>(buffer), count);
        m_position += count;
    }
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override {}

private:
    std::int64_t m_available;
    std::int64_t m_position = 0;
};

// Address space for more than 4 GiB that is never touched.
class Reservation {
public:
    // PROT_NONE makes any access to the range fault, so a transfer helper that touched the bytes
    // itself would crash the test. MAP_NORESERVE asks the system not to set aside swap space for a
    // range this large.
    explicit Reservation(std::size_t size)
        : m_size(size),
          m_base(::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                        0)) {}
    ~Reservation() {
        // MAP_FAILED is not a null pointer, so it is tested by name; get turns it into null for
        // the callers.
        if (m_base != MAP_FAILED) {
            ::munmap(m_base, m_size);
        }
    }
    std::uint8_t* get() const {
        return m_base == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(m_base);
    }

private:
    std::size_t m_size;
    void* m_base;
};

TEST(StreamTransfer, MovesEveryByteOfLargeCountsInChunks) {
    // This is 4294967301, five more than a 32-bit count can wrap round to zero with. A helper that
    // narrowed the count would move only 5 bytes, and the final sum would show it.
    const std::int64_t count = (std::int64_t{1} << 32) + 5;
    const Reservation buffer(static_cast<std::size_t>(count));
    ASSERT_NE(buffer.get(), nullptr);
    for (const bool writing : {true, false}) {
        SCOPED_TRACE(writing ? "write" : "read");
        const P<CRecordingStream> stream = newObject<CRecordingStream>(count);
        if (writing) {
            writeAllBytes(*stream, buffer.get(), count);
        } else {
            readAllBytes(*stream, buffer.get(), count);
        }
        // Walks the recorded calls as one chain: each must start where the one before ended, be
        // non-empty and stay within the chunk limit. Together with the total after the loop, this
        // rules out gaps, overlaps and a short transfer.
        const std::uint8_t* next = buffer.get();
        for (const auto& [at, n] : stream->calls) {
            EXPECT_EQ(at, next);
            EXPECT_GT(n, 0);
            EXPECT_LE(n, kStreamTransferChunk);
            next += n;
        }
        EXPECT_EQ(next - buffer.get(), count);
    }
}

TEST(StreamTransfer, RefusesNegativeCountsAndReportsAShortStream) {
    std::uint8_t byte = 0;
    const P<CRecordingStream> stream = newObject<CRecordingStream>(3);
    EXPECT_THROW(writeAllBytes(*stream, &byte, -1), CInvalidArgError);
    EXPECT_THROW(readAllBytes(*stream, &byte, -1), CInvalidArgError);
    // Negative counts must be refused before the stream is called at all, which the empty log
    // proves.
    EXPECT_TRUE(stream->calls.empty());
    Bytes buffer(4);
    // The stream has 3 bytes and 4 are asked for, so readFully throws and the helper must let the
    // error through.
    EXPECT_THROW(readAllBytes(*stream, buffer.data(), 4), CEndOfStreamError);
}

}  // namespace
}  // namespace vanto
