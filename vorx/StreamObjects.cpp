/*
 * Builds read streams on CStreamBase that cut, join, delay, guard or re-block other sources, or
 * serve memory and zeros. The make functions that take streams reject null ones before a class is
 * constructed. Read in CStreamBase caps each request at the stream's size and calls readAt, which
 * moves its source to the right place before reading. Skipping therefore touches no source until
 * data is wanted, and one source can serve several streams in turn if it can rewind.
 */
#include <cstring>
#include <new>
#include <vector>

#include "vorx/Objects.h"
#include "vorx/StreamBase.h"

namespace vorx {
namespace {

// length bytes of a source from offset on; the part ends where the source ends.
class CPartStream final : public CStreamBase {
public:
    // The size is cut to what the source has: offset 100 and length 50 in a source of 120 bytes
    // give 20. An offset at or past the end gives an empty stream and keeps sourceSize - offset
    // from wrapping.
    CPartStream(IReadStream* source, uint64_t offset, uint64_t length, uint64_t sourceSize)
        : CStreamBase(offset >= sourceSize ? 0 : std::min(length, sourceSize - offset)),
          source_(Ref<IReadStream>::share(source)),
          offset_(offset) {}

private:
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (!moveStreamTo(source_.get(), offset_ + position())) {
            return 0;
        }
        return readFromStream(source_.get(), out, length);
    }

    Ref<IReadStream> source_;
    uint64_t offset_;
};

// The bytes of a buffer that someone else keeps; with a release routine the stream owns it.
class CMemoryStream final : public CStreamBase {
public:
    // Null data makes the stream empty, so readAt never copies from it. block is what release
    // gets; makeMemoryStream passes null for both, and its caller must keep the buffer alive as
    // long as the stream.
    CMemoryStream(const void* data, uint64_t size, void* block, ReleaseBufferRoutine release)
        : CStreamBase(data ? size : 0),
          data_(static_cast<const unsigned char*>(data)),
          block_(block),
          release_(release) {}

private:
    ~CMemoryStream() override {
        if (release_ && block_) {
            release_(block_);
        }
    }
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        std::memcpy(out, data_ + position(), length);
        return length;
    }

    const unsigned char* data_;
    void* block_;
    ReleaseBufferRoutine release_;
};

class CPaddingStream final : public CStreamBase {
public:
    explicit CPaddingStream(uint64_t size) : CStreamBase(size) {}

private:
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        std::memset(out, 0, length);
        return length;
    }
};

// The bytes of a block stream. Whole blocks at a block boundary go straight into the
// caller's buffer; the rest is served from a cache of blocksPerRead blocks.
class CBlockStreamReader final : public CStreamBase {
public:
    CBlockStreamReader(IBlockReadStream* blocks, uint32_t blockSize, uint32_t blocksPerRead)
        : CStreamBase(blocks->GetSize()),
          blocks_(Ref<IBlockReadStream>::share(blocks)),
          blockSize_(blockSize),
          blocksPerRead_(blocksPerRead) {}

private:
    static constexpr uint64_t kNone = ~uint64_t{0};

    // Positions here count blocks, not bytes. Skip only goes forward, so a target behind the
    // current block needs a Rewind first; a position still past the target after that is a
    // failure.
    bool moveBlocksTo(uint64_t block) {
        uint64_t at = blocks_->GetPosition();
        if (at > block) {
            if (!blocks_->Rewind()) {
                return false;
            }
            at = blocks_->GetPosition();
            if (at > block) {
                return false;
            }
        }
        return at == block || blocks_->Skip(block - at);
    }

    // Each turn copies from the cache, reads whole blocks straight into out, or refills the cache.
    // With 2048-byte blocks, one per read, 5000 bytes at 1000 come as 1048 from cached block 0,
    // 2048 directly from block 1 and 1904 from cached block 2. Breaking out gives a short count,
    // which Read turns into a failure.
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        uint32_t done = 0;
        while (done < length) {
            const uint64_t at = position() + done;
            const uint32_t left = length - done;
            if (cacheFirst_ != kNone && at >= cacheFirst_ * blockSize_ &&
                at < cacheFirst_ * blockSize_ + cacheBytes_) {
                const uint64_t inCache = at - cacheFirst_ * blockSize_;
                const auto n =
                    static_cast<uint32_t>(std::min<uint64_t>(left, cacheBytes_ - inCache));
                std::memcpy(out + done, cache_.data() + inCache, n);
                done += n;
                continue;
            }
            const uint64_t block = at / blockSize_;
            if (!moveBlocksTo(block)) {
                break;
            }
            if (at % blockSize_ == 0 && left >= blockSize_) {
                const uint64_t count = left / blockSize_;
                const uint64_t got = blocks_->Read(out + done, count);
                if (got == 0 || got > uint64_t{count} * blockSize_) {
                    break;
                }
                done += static_cast<uint32_t>(got);
                if (got < count * blockSize_) {
                    break;
                }
                continue;
            }
            if (cache_.empty()) {
                cache_.resize(uint64_t{blockSize_} * blocksPerRead_);
            }
            // The read overwrites the cache, so its old range is made invalid first; a failed read
            // then cannot leave the old bounds over changed bytes.
            cacheFirst_ = kNone;
            const uint64_t got = blocks_->Read(cache_.data(), blocksPerRead_);
            // The data must reach past at, or the next turn would miss the cache again and loop
            // without end. A last block shorter than blockSize_ is accepted as long as it covers
            // at.
            if (got == 0 || got > cache_.size() || block * blockSize_ + got <= at) {
                break;
            }
            cacheFirst_ = block;
            cacheBytes_ = got;
        }
        return done;
    }

    Ref<IBlockReadStream> blocks_;
    uint32_t blockSize_;
    uint32_t blocksPerRead_;
    std::vector<unsigned char> cache_;
    uint64_t cacheFirst_ = kNone;
    uint64_t cacheBytes_ = 0;
};

// Its parts one after the other; a part is found by its start and moved to the right place.
class CJoinedStream final : public CStreamBase {
public:
    CJoinedStream(std::vector<Ref<IReadStream>> parts, std::vector<uint64_t> starts, uint64_t size)
        : CStreamBase(size), parts_(std::move(parts)), starts_(std::move(starts)) {}

private:
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        uint32_t done = 0;
        while (done < length) {
            // Sizes 10, 0 and 15 give starts 0, 10, 10, 25. A read of 10 bytes at 5 takes 5 from
            // part 0; then, at 10, upper_bound finds the 25 and the step back lands on part 2,
            // past the empty part.
            const uint64_t at = position() + done;
            // The last part that starts at or before at and is not empty.
            size_t i = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) -
                                           starts_.begin() - 1);
            while (i < parts_.size() && starts_[i + 1] <= at) {
                ++i;
            }
            if (i >= parts_.size()) {
                break;
            }
            const uint64_t offset = at - starts_[i];
            const auto n =
                static_cast<uint32_t>(std::min<uint64_t>(length - done, starts_[i + 1] - at));
            IReadStream* part = parts_[i].get();
            if (!moveStreamTo(part, offset)) {
                break;
            }
            const uint32_t got = readFromStream(part, out + done, n);
            done += got;
            if (got < n) {
                break;
            }
        }
        return done;
    }

    std::vector<Ref<IReadStream>> parts_;
    std::vector<uint64_t> starts_;  // parts_.size() + 1 entries, the last one the size
};

// The stream is made on the first read. make hands over one reference; at the end release
// is called once with the context when make was called.
class CDeferredStream final : public CStreamBase {
public:
    // length is the caller's word, as no stream exists yet to ask. A made stream that turns out
    // shorter shows as a failed read; bytes beyond length are never read.
    CDeferredStream(MakeStreamCallback make, ReleaseStreamCallback release, void* context,
                    uint64_t length)
        : CStreamBase(length), make_(make), release_(release), context_(context) {}

private:
    ~CDeferredStream() override {
        // The made stream is let go before release_ runs, since it may still use the context.
        made_.reset();
        if (madeOnce_ && release_) {
            release_(context_);
        }
    }
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (!madeOnce_) {
            // Set before the call, so make_ runs at most once. If it gives null, later reads
            // return 0 as well, even after a Rewind.
            madeOnce_ = true;
            made_ = Ref<IReadStream>::adopt(make_(context_));
        }
        if (!made_ || !moveStreamTo(made_.get(), position())) {
            return 0;
        }
        return readFromStream(made_.get(), out, length);
    }

    MakeStreamCallback make_;
    ReleaseStreamCallback release_;
    void* context_;
    bool madeOnce_ = false;
    Ref<IReadStream> made_;
};

// Reads the primary stream; a read that the primary cannot give in full is read from the
// stand-by instead. Mode 2 tries the primary again on the next read, mode 3 keeps to the
// stand-by after the first failure. A zero stand-by is not kept: its bytes are written here,
// which spares every guarded file of an image a second stream object.
class CGuardedStream final : public CStreamBase {
public:
    CGuardedStream(IReadStream* primary, IReadStream* standby, int32_t mode, uint64_t size)
        : CStreamBase(size),
          primary_(Ref<IReadStream>::share(primary)),
          standby_(dynamic_cast<CPaddingStream*>(standby) ? Ref<IReadStream>()
                                                          : Ref<IReadStream>::share(standby)),
          sticky_(mode == 3) {}

private:
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (!onStandby_) {
            if (moveStreamTo(primary_.get(), position()) &&
                readFromStream(primary_.get(), out, length) == length) {
                return length;
            }
            // In mode 3 this stays set for the stream's life; Rewind resets only the base's state.
            onStandby_ = sticky_;
        }
        // The stand-by serves the whole request again from its start, over whatever the primary
        // left in out: if the primary gave 1000 of 4096 bytes, all 4096 are written anew.
        if (!standby_) {
            std::memset(out, 0, length);
            return length;
        }
        if (!moveStreamTo(standby_.get(), position())) {
            return 0;
        }
        return readFromStream(standby_.get(), out, length);
    }

    Ref<IReadStream> primary_;
    Ref<IReadStream> standby_;  // none for zeros
    bool sticky_;
    bool onStandby_ = false;
};

// Zero-filled bytes whose size is fixed for the object's life; a size of 0 gives no data pointer.
class CScratchBuffer final : public CInterface_Impl<IScratchBuffer, kIdInterface> {
public:
    explicit CScratchBuffer(uint32_t size) : data_(size) {}
    void* GetData() override { return data_.empty() ? nullptr : data_.data(); }
    uint32_t GetSize() override { return static_cast<uint32_t>(data_.size()); }

private:
    ~CScratchBuffer() override = default;
    std::vector<unsigned char> data_;
};

}  // namespace

IReadStream* makePartStream(IReadStream* stream, uint64_t offset, uint64_t length) {
    if (!stream) {
        return nullptr;
    }
    return new CPartStream(stream, offset, length, stream->GetSize());
}

IReadStream* makeMemoryStream(const void* buffer, uint64_t size) {
    return new CMemoryStream(buffer, size, nullptr, nullptr);
}

IReadStream* makePaddingStream(uint64_t size) {
    return new CPaddingStream(size);
}

IReadStream* makeBlockStreamReader(IBlockReadStream* blocks, uint32_t blocksPerRead) {
    if (!blocks) {
        return nullptr;
    }
    const uint32_t blockSize = blocks->GetBlockSize();
    // The cache holds blocksPerRead blocks: keep it within 16 MiB and at least one block.
    constexpr uint64_t kCacheLimit = 16u << 20;
    if (blockSize == 0 || blockSize > kCacheLimit) {
        return nullptr;
    }
    // With 2048-byte blocks fit is 8192, so a request for 10000 blocks becomes 8192 and 0 becomes
    // 1. The check above keeps fit at 1 or more, which clamp needs as its upper bound.
    const uint64_t fit = kCacheLimit / blockSize;
    const auto perRead =
        static_cast<uint32_t>(std::clamp<uint64_t>(blocksPerRead == 0 ? 1 : blocksPerRead, 1, fit));
    return new CBlockStreamReader(blocks, blockSize, perRead);
}

IReadStream* makeJoinedStream(IReadStream* const* streams, uint32_t count) {
    if (!streams && count != 0) {
        return nullptr;
    }
    std::vector<Ref<IReadStream>> parts;
    std::vector<uint64_t> starts{0};
    parts.reserve(count);
    starts.reserve(count + 1);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!streams[i]) {
            return nullptr;
        }
        const uint64_t size = streams[i]->GetSize();
        // Tested by subtraction so that the test itself cannot overflow; a wrapped total would
        // break the ascending order that the search in starts needs.
        if (size > ~uint64_t{0} - total) {
            return nullptr;
        }
        total += size;
        parts.push_back(Ref<IReadStream>::share(streams[i]));
        starts.push_back(total);
    }
    return new CJoinedStream(std::move(parts), std::move(starts), total);
}

// The stream takes over the buffer and hands block to release when it is destroyed. A null block
// gives an empty stream and no release call.
IReadStream* makeBufferStream(void* block, uint64_t size, ReleaseBufferRoutine release) {
    return new CMemoryStream(block, size, block, release);
}

IReadStream* makeDeferredStream(MakeStreamCallback make, ReleaseStreamCallback release,
                                void* context, uint64_t length) {
    // When null is returned here neither callback is ever called, so the context stays with the
    // caller.
    if (!make) {
        return nullptr;
    }
    return new CDeferredStream(make, release, context, length);
}

IReadStream* makeGuardedStream(IReadStream* stream, IReadStream* standby, int32_t mode) {
    if (!stream || !standby || (mode != 2 && mode != 3)) {
        return nullptr;
    }
    const uint64_t size = stream->GetSize();
    // Equal sizes mean that each position in the primary exists in the stand-by too, so a read can
    // switch over at any point.
    if (standby->GetSize() != size) {
        return nullptr;
    }
    return new CGuardedStream(stream, standby, mode, size);
}

IScratchBuffer* makeScratchBuffer(uint32_t size) {
    // Either the object or its bytes may fail to allocate; both end as null, and new frees the
    // object's memory when its constructor throws.
    try {
        return new CScratchBuffer(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace vorx
