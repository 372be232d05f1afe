/*
 * Presents byte data as the fixed-size blocks of disc tracks, with tracks held in sessions and
 * sessions in an image. A track keeps only a maker for its data: CreateStream calls it, takes the
 * block size from the track kind and wraps the source in a block stream. That stream counts its
 * position in blocks and relies on the source moving in step, so nothing else may read or move the
 * source meanwhile.
 */
#include "vorx/engine/SessionedDiscImage.h"

#include <algorithm>
#include <cstring>

namespace vorx::engine {
namespace {

// position_ never passes count_, so the unsigned count_ - position_ cannot wrap. Once set, failed_
// stays until a Rewind succeeds.
class CByteBlockStream final : public CInterface_Impl<IBlockReadStream, kIdBlockReadStream> {
public:
    CByteBlockStream(IReadStream* source, uint32_t blockSize, uint64_t blockCount)
        : source_(Ref<IReadStream>::share(source)), blockSize_(blockSize), count_(blockCount) {}

    int32_t SetOption(uint32_t) override { return 0; }
    uint32_t GetBlockSize() override { return blockSize_; }
    uint64_t GetBlockCount() override { return count_; }
    uint64_t GetSize() override { return count_ * blockSize_; }
    bool Rewind() override {
        if (!source_->Rewind()) {
            return false;
        }
        position_ = 0;
        failed_ = false;
        return true;
    }
    // Takes blocks but returns bytes. Say 3 blocks of 2048 are asked for and the source stops
    // after 5000 bytes: at a plain end 1144 zeros are added and 6144 is returned; after a failure
    // only the 2 whole blocks count, 4096 is returned, and later reads give 0.
    uint64_t Read(void* destination, uint64_t count) override {
        if (failed_) {
            return 0;
        }
        count = std::min(count, count_ - position_);
        auto* out = static_cast<unsigned char*>(destination);
        const uint64_t bytes = count * blockSize_;
        uint64_t done = 0;
        while (done < bytes) {
            const auto want = static_cast<uint32_t>(std::min<uint64_t>(bytes - done, 1u << 30));
            const uint32_t got = source_->Read(out + done, want);
            if (got == 0) {
                break;
            }
            done += got;
        }
        if (done < bytes) {
            if (source_->HasFailed()) {
                // What was read of the last whole block stays; the rest is not data.
                failed_ = true;
                const uint64_t whole = done / blockSize_;
                position_ += whole;
                return whole * blockSize_;
            }
            std::memset(out + done, 0, bytes - done);  // a source shorter than its blocks
        }
        position_ += count;
        return bytes;
    }
    bool Skip(uint64_t count) override {
        if (count > count_ - position_) {
            return false;
        }
        uint64_t bytes = count * blockSize_;
        while (bytes > 0) {
            const auto step = static_cast<uint32_t>(std::min<uint64_t>(bytes, 1u << 30));
            if (!source_->Skip(step)) {
                // Past the source's end the blocks are padding.
                if (source_->HasFailed()) {
                    return false;
                }
                break;
            }
            bytes -= step;
        }
        position_ += count;
        return true;
    }
    // Also true after a failure, so a loop reading to the end stops; GetStateFlag tells the two
    // cases apart.
    bool IsAtEnd() override { return failed_ || position_ >= count_; }
    bool GetStateFlag() override { return failed_; }
    bool IsReady() override { return true; }
    uint64_t GetPosition() override { return position_; }
    uint64_t GetBytePosition() override { return position_ * blockSize_; }
    uint64_t GetLimit() override { return ~uint64_t{0}; }

private:
    Ref<IReadStream> source_;
    uint32_t blockSize_;
    uint64_t count_;
    uint64_t position_ = 0;
    bool failed_ = false;
};

}  // namespace

// A block size of 0 is refused because Read divides by it. The rewind makes block 0 start at the
// source's first byte, wherever the caller left it.
IBlockReadStream* makeByteBlockStream(IReadStream* source, uint32_t blockSize,
                                      uint64_t blockCount) {
    if (!source || blockSize == 0 || !source->Rewind()) {
        return nullptr;
    }
    return new CByteBlockStream(source, blockSize, blockCount);
}

CDiscImageTrack_Impl::CDiscImageTrack_Impl(const DiscTrackInfo& info, TrackDataMaker data)
    : info_(info), data_(std::move(data)) {}

// Fixes how many bytes the maker's stream should hold: 10 audio blocks take 23520, and a shorter
// source is padded.
uint32_t CDiscImageTrack_Impl::blockSize() const {
    switch (info_.kind) {
        case kTrackMode2:
            return 2336;
        case kTrackAudio:
            return 2352;
        default:
            return 2048;
    }
}

// Runs the maker on each call. The local reference may go at return because the block stream
// shares the source.
IBlockReadStream* CDiscImageTrack_Impl::CreateStream() {
    auto data = Ref<IReadStream>::adopt(data_ ? data_() : nullptr);
    if (!data) {
        return nullptr;
    }
    return makeByteBlockStream(data.get(), blockSize(), static_cast<uint64_t>(info_.blocks));
}

CDiscImageSession_Impl::CDiscImageSession_Impl(int64_t startBlock, bool recorded)
    : start_(startBlock), recorded_(recorded) {}

IDiscImageTrack* CDiscImageSession_Impl::GetTrack(int32_t index) {
    if (index < 0 || index >= GetTrackCount()) {
        return nullptr;
    }
    // The copy adds a reference and detach passes it to the caller, so the list keeps its own.
    return Ref<IDiscImageTrack>(tracks_[static_cast<size_t>(index)]).detach();
}

int32_t CDiscImageSession_Impl::GetTrackKind(int32_t index) {
    if (index < 0 || index >= GetTrackCount()) {
        return 0;
    }
    return tracks_[static_cast<size_t>(index)]->GetInfo().kind;
}

CSessionedDiscImage_Impl::CSessionedDiscImage_Impl(int32_t discType, bool closed, int32_t mode)
    : discType_(discType), closed_(closed), mode_(mode) {}

IDiscImageSession* CSessionedDiscImage_Impl::GetSession(int32_t index) {
    if (index < 0 || index >= GetSessionCount()) {
        return nullptr;
    }
    return Ref<IDiscImageSession>(sessions_[static_cast<size_t>(index)]).detach();
}

CSessionedDiscImage_Impl* CSessionedDiscImage_Impl::from(IInterface* image) {
    return dynamic_cast<CSessionedDiscImage_Impl*>(image);
}

}  // namespace vorx::engine
