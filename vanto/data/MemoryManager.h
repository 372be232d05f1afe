#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {

class CCachedMemoryBlock;

// Hands out memory blocks and keeps the released ones in free lists by size class for reuse.
// A size n > 0 is of class c when 2^c <= n < 2^(c+1) (0 is of class 0); a block of class c has
// room for 2^(c+1) bytes, so one cached block serves every size of its class. Sizes of a class
// at or above the class count get plain blocks that are not cached. Each class has a lock of
// its own; the cached size is kept atomically beside them.
class CMemoryManager : public CObject, public IMemoryManager {
public:
    // The number of classes the application gives its memory manager.
    static constexpr std::int32_t kDefaultClassCount = 30;

    explicit CMemoryManager(std::int32_t classCount = kDefaultClassCount);
    ~CMemoryManager() override;

    CMemoryManager(const CMemoryManager&) = delete;
    CMemoryManager& operator=(const CMemoryManager&) = delete;

    // A negative size raises CInvalidArgError.
    P<IMemoryBlock> getMemoryBlock(std::int32_t size) override;
    void releaseCachedBlocks() override;
    // Each cached block of class c counts 2^c bytes.
    std::uint32_t getCachedSize() override;

    std::int32_t getClassCount() const noexcept { return m_classCount; }
    // The class of a size (see above); sizes below 1 are of class 0.
    static std::int32_t sizeClassOf(std::int32_t size) noexcept;

    // Called by a block of this manager when its last reference was released: the block goes
    // to the front of its class's free list.
    void returnBlock(CCachedMemoryBlock* block) noexcept;

private:
    struct SClass {
        P<IMutex> lock;
        CCachedMemoryBlock* first = nullptr;
    };

    std::uint32_t m_limit = 0xFFFFFFFFu;
    std::atomic<std::uint32_t> m_cachedSize{0};
    std::int32_t m_classCount;
    std::unique_ptr<SClass[]> m_classes;
};

// The process-wide memory manager: a new CMemoryManager with the default class count. Streams
// that want a memory manager of their own call the same creator.
template <>
struct TGlobalObjectCreator<IMemoryManager> {
    static void create(P<IMemoryManager>& out);
};

}  // namespace vanto
