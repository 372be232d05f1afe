#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SwapTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/data/DynamicMemoryObjectSwapper.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Waits until the condition holds; false when it did not within ten seconds.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The names of the objects in the order they were written out.
class COrderLog {
public:
    void add(const std::string& name) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(name);
    }
    std::vector<std::string> names() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// An object whose contents are a few bytes. With flushes it writes, flushes and then frees
// them; without, it writes and frees them at once.
class CBulkObject : public CObject, public IDynamicMemoryObject {
public:
    CBulkObject(const std::string& name, Bytes contents, bool flushes, COrderLog* log = nullptr)
        : m_name(name), m_contents(std::move(contents)), m_flushes(flushes), m_log(log) {}

    std::atomic<int> swapOuts{0};
    std::atomic<int> swapIns{0};
    std::atomic<int> frees{0};
    std::atomic<bool> failSwapInOnce{false};

    void swapOut(IOutStream& out) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++swapOuts;
        if (m_log != nullptr) {
            m_log->add(m_name);
        }
        // In two pieces, as objects write their parts.
        const auto half = static_cast<std::int32_t>(m_contents.size() / 2);
        out.write(m_contents.data(), half);
        out.write(m_contents.data() + half, static_cast<std::int32_t>(m_contents.size()) - half);
        if (m_flushes) {
            out.flush();
        }
        m_contents.clear();
        m_contents.shrink_to_fit();
        ++frees;
    }
    void swapIn(IInStream& in) override {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++swapIns;
        if (failSwapInOnce.exchange(false)) {
            throw CError(String("cannot read back"));
        }
        Bytes contents(static_cast<std::size_t>(in.getSize()));
        in.readFully(contents.data(), static_cast<std::int32_t>(contents.size()));
        m_contents = std::move(contents);
    }

    Bytes contents() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_contents;
    }

private:
    std::mutex m_mutex;
    const std::string m_name;
    Bytes m_contents;
    const bool m_flushes;
    COrderLog* const m_log;
};

// Swap storage in memory whose stores and loads can be made to fail.
class CTestStorage : public CObject, public ISwapStorageManager {
public:
    std::atomic<bool> failStores{false};
    std::atomic<int> failingLoads{0};
    std::atomic<int> storeAttempts{0};
    std::atomic<int> liveBlocks{0};

    class CBlock : public CObject, public ISwapStorageBlock {
    public:
        CBlock(CTestStorage& storage, std::int64_t size) : m_storage(&storage), m_size(size) {
            ++storage.liveBlocks;
        }
        ~CBlock() override { --m_storage->liveBlocks; }
        std::int64_t getSize() const override { return m_size; }
        void load(void* buffer) override {
            if (m_storage->failingLoads > 0) {
                --m_storage->failingLoads;
                throw CError(String("the disk cannot be read"));
            }
            std::memcpy(buffer, m_bytes.data(), m_bytes.size());
        }
        void store(const void* buffer) override {
            ++m_storage->storeAttempts;
            if (m_storage->failStores) {
                throw CError(String("the disk is full"));
            }
            const auto* bytes = static_cast<const std::uint8_t*>(buffer);
            m_bytes.assign(bytes, bytes + m_size);
        }

    private:
        P<CTestStorage> m_storage;
        const std::int64_t m_size;
        Bytes m_bytes;
    };

    P<ISwapStorageBlock> createBlock(std::int64_t size) override {
        return newObject<CBlock>(*this, size);
    }
};

const Bytes kContents{10, 20, 30, 40, 50};

TEST(DynamicMemoryObjectSwapper, WritesOutAnObjectAtOnceAndReadsItBackThroughSwapFiles) {
    test::swapTestFolder();
    const std::set<std::string> before = test::swapFileNames();
    const P<CDynamicMemoryObjectSwapper> swapper = newObject<CDynamicMemoryObjectSwapper>();
    EXPECT_EQ(swapper->getSwapDelay(), 60000);
    const P<CBulkObject> object = newObject<CBulkObject>("a", kContents, true);
    const std::int64_t key = swapper->addObject(object.get(), true);

    ASSERT_TRUE(eventually([&] { return object->frees == 1; }));
    EXPECT_TRUE(object->contents().empty());
    EXPECT_EQ(test::swapFileNames().size(), before.size() + 1);

    const P<IBase> back = swapper->retrieveObject(key);
    EXPECT_EQ(back.get(), static_cast<IBase*>(object.get()));
    EXPECT_EQ(object->swapOuts, 1);
    EXPECT_EQ(object->swapIns, 1);
    EXPECT_EQ(object->contents(), kContents);
    EXPECT_EQ(test::swapFileNames(), before);

    try {
        swapper->retrieveObject(key);
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "CDynamicMemoryObjectSwapper::retrieveObject could not find object for key");
        EXPECT_EQ(error.getTitle().toStdString(), "Error");
    }
    EXPECT_THROW(swapper->addObject(nullptr, false), CInvalidArgError);
}

TEST(DynamicMemoryObjectSwapper, WritesOutObjectsOnceTheirDelayHasPassed) {
    const P<CTestStorage> storage = newObject<CTestStorage>();
    const P<CDynamicMemoryObjectSwapper> swapper = newObject<CDynamicMemoryObjectSwapper>(storage);
    const P<CBulkObject> early = newObject<CBulkObject>("early", kContents, true);
    const std::int64_t earlyKey = swapper->addObject(early.get(), false);
    // Taken back before the delay: never written out, never read back.
    EXPECT_EQ(swapper->retrieveObject(earlyKey).get(), static_cast<IBase*>(early.get()));
    EXPECT_EQ(early->swapOuts, 0);
    EXPECT_EQ(early->swapIns, 0);

    swapper->setSwapDelay(20);
    EXPECT_EQ(swapper->getSwapDelay(), 20);
    const P<CBulkObject> late = newObject<CBulkObject>("late", kContents, false);
    const std::int64_t lateKey = swapper->addObject(late.get(), false);
    ASSERT_TRUE(eventually([&] { return late->frees == 1; }));
    EXPECT_EQ(storage->liveBlocks, 1);
    swapper->retrieveObject(lateKey);
    EXPECT_EQ(late->contents(), kContents);
    EXPECT_EQ(late->swapOuts, 1);
    EXPECT_EQ(storage->liveBlocks, 0);
}

TEST(DynamicMemoryObjectSwapper, WritesTheLastQueuedObjectFirst) {
    const P<CTestStorage> storage = newObject<CTestStorage>();
    const P<CDynamicMemoryObjectSwapper> swapper = newObject<CDynamicMemoryObjectSwapper>(storage);
    COrderLog log;
    std::vector<P<CBulkObject>> objects;
    // While stopped no thread starts, so the three wait in the queue together.
    swapper->setStopped(true);
    for (const char* name : {"a", "b", "c"}) {
        objects.push_back(newObject<CBulkObject>(name, kContents, true, &log));
        swapper->addObject(objects.back().get(), true);
    }
    swapper->setStopped(false);
    const P<CBulkObject> unqueued = newObject<CBulkObject>("d", kContents, true, &log);
    swapper->addObject(unqueued.get(), false);
    ASSERT_TRUE(eventually([&] { return log.names().size() == 3; }));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(unqueued->swapOuts, 0);
}

TEST(DynamicMemoryObjectSwapper, WritesNothingOutOnceStopped) {
    const P<CTestStorage> storage = newObject<CTestStorage>();
    const P<CDynamicMemoryObjectSwapper> swapper = newObject<CDynamicMemoryObjectSwapper>(storage);
    swapper->stop();  // no thread to wait for
    swapper->setStopped(false);
    const P<CBulkObject> object = newObject<CBulkObject>("a", kContents, true);
    const std::int64_t key = swapper->addObject(object.get(), true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(object->swapOuts, 0);
    swapper->retrieveObject(key);
    EXPECT_EQ(object->swapIns, 0);
    EXPECT_EQ(object->contents(), kContents);
}

TEST(DynamicMemoryObjectSwapper, AFailedStoreLeavesTheObjectItsContents) {
    for (const bool flushes : {true, false}) {
        SCOPED_TRACE(flushes ? "object that flushes" : "object that does not flush");
        const P<CTestStorage> storage = newObject<CTestStorage>();
        storage->failStores = true;
        const P<CDynamicMemoryObjectSwapper> swapper =
            newObject<CDynamicMemoryObjectSwapper>(storage);
        const P<CBulkObject> object = newObject<CBulkObject>("a", kContents, flushes);
        const std::int64_t key = swapper->addObject(object.get(), true);
        ASSERT_TRUE(eventually([&] { return storage->storeAttempts == 1; }));

        // The retrieval waits for the write-out to end.
        EXPECT_EQ(swapper->retrieveObject(key).get(), static_cast<IBase*>(object.get()));
        EXPECT_EQ(object->contents(), kContents);
        if (flushes) {
            // The flush failed inside swapOut: the contents were never freed.
            EXPECT_EQ(object->frees, 0);
            EXPECT_EQ(object->swapIns, 0);
        } else {
            // Freed before the store, then given back from the bytes written.
            EXPECT_EQ(object->frees, 1);
            EXPECT_EQ(object->swapIns, 1);
        }
        EXPECT_EQ(storage->liveBlocks, 0);
        EXPECT_EQ(storage->storeAttempts, 1);  // not tried again before the delay
    }
}

TEST(DynamicMemoryObjectSwapper, AFailedReadBackRaisesAndKeepsTheKey) {
    for (const bool storageFails : {true, false}) {
        SCOPED_TRACE(storageFails ? "the storage fails" : "the object's swapIn fails");
        const P<CTestStorage> storage = newObject<CTestStorage>();
        const P<CDynamicMemoryObjectSwapper> swapper =
            newObject<CDynamicMemoryObjectSwapper>(storage);
        const P<CBulkObject> object = newObject<CBulkObject>("a", kContents, true);
        const std::int64_t key = swapper->addObject(object.get(), true);
        ASSERT_TRUE(eventually([&] { return object->frees == 1; }));

        if (storageFails) {
            storage->failingLoads = 1;
        } else {
            object->failSwapInOnce = true;
        }
        EXPECT_THROW(swapper->retrieveObject(key), CError);
        EXPECT_TRUE(object->contents().empty());
        EXPECT_EQ(storage->liveBlocks, 1);

        EXPECT_EQ(swapper->retrieveObject(key).get(), static_cast<IBase*>(object.get()));
        EXPECT_EQ(object->contents(), kContents);
        EXPECT_EQ(object->swapOuts, 1);
        EXPECT_EQ(storage->liveBlocks, 0);
    }
}

TEST(DynamicMemoryObjectSwapper, RemovingAnObjectDropsItWithoutReadingItBack) {
    const P<CTestStorage> storage = newObject<CTestStorage>();
    const P<CDynamicMemoryObjectSwapper> swapper = newObject<CDynamicMemoryObjectSwapper>(storage);
    const P<CBulkObject> object = newObject<CBulkObject>("a", kContents, true);
    const std::int64_t key = swapper->addObject(object.get(), true);
    ASSERT_TRUE(eventually([&] { return object->frees == 1; }));
    EXPECT_EQ(storage->liveBlocks, 1);
    const std::int32_t references = object->getRefCount();

    swapper->removeObject(key);
    swapper->removeObject(key);  // unknown now: ignored
    EXPECT_EQ(object->swapIns, 0);
    EXPECT_EQ(storage->liveBlocks, 0);
    EXPECT_EQ(object->getRefCount(), references - 1);
    EXPECT_THROW(swapper->retrieveObject(key), CError);
}

TEST(DynamicMemoryObjectSwapper, TheProcessWideSwapperIsOne) {
    test::swapTestFolder();
    const P<IDynamicMemoryObjectSwapper> swapper = getDynamicMemoryObjectSwapper();
    EXPECT_NE(dynamic_cast<CDynamicMemoryObjectSwapper*>(swapper.get()), nullptr);
    EXPECT_EQ(swapper.get(), getDynamicMemoryObjectSwapper().get());
}

}  // namespace
}  // namespace vanto
