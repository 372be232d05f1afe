#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/SwapFileFolder.h"

namespace vanto {

// Room outside memory for one buffer of a fixed size. Sizes are 64-bit byte counts.
class ISwapStorageBlock : public virtual IBase {
public:
    virtual std::int64_t getSize() const = 0;
    // Reads the stored bytes (exactly the size's worth) into the buffer.
    virtual void load(void* buffer) = 0;
    // Stores the size's worth of bytes from the buffer, replacing what was stored before.
    virtual void store(const void* buffer) = 0;
};

class ISwapStorageManager : public virtual IBase {
public:
    // A new block for size bytes; nothing is stored yet.
    virtual P<ISwapStorageBlock> createBlock(std::int64_t size) = 0;
};

// Swap storage of one file per block in the process-wide swap folder.
class CSingleFileSwapStorageManager : public CObject, public ISwapStorageManager {
public:
    // A block that keeps its bytes in a swap file of its own, made at its first store and
    // removed when the block is destroyed. The file holds exactly the stored bytes. Reads and
    // writes go through the stream manager.
    class CSwapStorageBlock : public CObject, public ISwapStorageBlock {
    public:
        CSwapStorageBlock(std::int64_t size, const P<ISwapFileFolder>& folder);
        ~CSwapStorageBlock() override;

        CSwapStorageBlock(const CSwapStorageBlock&) = delete;
        CSwapStorageBlock& operator=(const CSwapStorageBlock&) = delete;

        std::int64_t getSize() const override { return m_size; }
        // Before the first store: CError "uri was not initialized". A file shorter than the
        // size raises CEndOfStreamError; errors of the stream manager pass through.
        void load(void* buffer) override;
        // The first store makes the file; every store rewrites it. Errors of the folder and of
        // the stream manager pass through; the file may then hold part of the bytes.
        void store(const void* buffer) override;

        // The block's file; null before the first store.
        P<IURI> getURI() const { return m_uri; }

    private:
        const std::int64_t m_size;
        P<IURI> m_uri;
        P<ISwapFileFolder> m_folder;
    };

    // Takes the process-wide swap folder into use, which removes the files that earlier
    // processes left behind. When the folder cannot be used, createBlock reports why.
    CSingleFileSwapStorageManager();

    // A negative size raises CInvalidArgError.
    P<ISwapStorageBlock> createBlock(std::int64_t size) override;
};

}  // namespace vanto
