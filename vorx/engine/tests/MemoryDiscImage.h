/*
 * Serves byte vectors through the disc image interfaces, so a writer can be run without an image
 * file or a drive. The image hands out sessions, a session hands out tracks, and a track makes a
 * new stream for each request over bytes it shares with its streams. Looking up a session or track
 * gives the caller a reference of its own to release, and an index out of range gives null. The
 * destructors are private, so the objects have to be made with new and end through their reference
 * count.
 */
#pragma once
// A disc image held in memory for the writer tests: sessions of tracks whose blocks are byte
// vectors, the last session the one to write.

#include <cstring>
#include <memory>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/Objects.h"

namespace enginetest {

using Bytes = std::vector<uint8_t>;

// Blocks of a shared byte vector.
class MemoryBlockStream final
    : public vorx::CSharedObject_Impl<vorx::IBlockReadStream, vorx::kIdBlockReadStream> {
public:
    // The block size divides the byte count below, so it must not be zero.
    MemoryBlockStream(std::shared_ptr<const Bytes> bytes, uint32_t blockSize)
        : bytes_(std::move(bytes)), blockSize_(blockSize) {}
    int32_t SetOption(uint32_t) override { return 0; }
    uint32_t GetBlockSize() override { return blockSize_; }
    // A partial block at the end is not counted: 5000 bytes in blocks of 2048 are 2 blocks,
    // although GetSize still reports 5000.
    uint64_t GetBlockCount() override { return bytes_->size() / blockSize_; }
    uint64_t GetSize() override { return bytes_->size(); }
    bool Rewind() override {
        at_ = 0;
        return true;
    }
    // The count is in blocks but the result is in bytes. With 3 blocks of 2048 and the position at
    // 2, a request for 5 blocks copies one and returns 2048; the next request returns 0.
    uint64_t Read(void* destination, uint64_t count) override {
        // The subtraction is unsigned and would wrap if the position passed the last block; Read
        // and Skip both keep it at or below the block count.
        const uint64_t n = std::min<uint64_t>(count, GetBlockCount() - at_);
        std::memcpy(destination, bytes_->data() + at_ * blockSize_, n * blockSize_);
        at_ += n;
        return n * blockSize_;
    }
    // All or nothing: a skip past the end leaves the position where it was, while one that lands
    // exactly on the end succeeds.
    bool Skip(uint64_t count) override {
        if (at_ + count > GetBlockCount()) {
            return false;
        }
        at_ += count;
        return true;
    }
    bool IsAtEnd() override { return at_ >= GetBlockCount(); }
    bool GetStateFlag() override { return false; }
    bool IsReady() override { return true; }
    uint64_t GetPosition() override { return at_; }
    uint64_t GetBytePosition() override { return at_ * blockSize_; }
    uint64_t GetLimit() override { return ~uint64_t{0}; }

private:
    ~MemoryBlockStream() override = default;
    std::shared_ptr<const Bytes> bytes_;
    uint32_t blockSize_;
    uint64_t at_ = 0;
};

class MemoryTrack final
    : public vorx::CSharedObject_Impl<vorx::IDiscImageTrack, vorx::kIdDiscImageTrack> {
public:
    MemoryTrack(vorx::DiscTrackInfo info, Bytes bytes)
        : info_(info), bytes_(std::make_shared<const Bytes>(std::move(bytes))) {}
    vorx::DiscTrackInfo GetInfo() override { return info_; }
    vorx::IBlockReadStream* CreateStream() override {
        // These sizes must match the divisors in addData and addAudio, or the stream would count
        // other blocks than the track info states.
        return new MemoryBlockStream(bytes_, info_.kind == vorx::kTrackAudio ? 2352 : 2048);
    }
    const Bytes& bytes() const { return *bytes_; }

private:
    ~MemoryTrack() override = default;
    vorx::DiscTrackInfo info_;
    // Shared with the streams, so a stream stays readable after its track is gone.
    std::shared_ptr<const Bytes> bytes_;
};

class MemorySession final
    : public vorx::CSharedObject_Impl<vorx::IDiscImageSession, vorx::kIdDiscImageSession> {
public:
    MemorySession(int64_t start, bool recorded) : start_(start), recorded_(recorded) {}
    int64_t GetStartBlock() override { return start_; }
    bool IsRecorded() override { return recorded_; }
    int32_t GetTrackCount() override { return static_cast<int32_t>(tracks_.size()); }
    vorx::IDiscImageTrack* GetTrack(int32_t index) override {
        if (index < 0 || index >= GetTrackCount()) {
            return nullptr;
        }
        // The copy takes a reference and detach passes it to the caller, while the session keeps
        // its own.
        return vorx::Ref<vorx::IDiscImageTrack>(tracks_[size_t(index)]).detach();
    }
    // A data track of the bytes (whole 2048-byte blocks).
    void addData(Bytes bytes) {
        vorx::DiscTrackInfo info;
        info.blocks = static_cast<int64_t>(bytes.size() / 2048);
        add(info, std::move(bytes));
    }
    // An audio track of 16-bit stereo PCM (whole 2352-byte frames) after a pause.
    void addAudio(Bytes pcm, int32_t pregap = 150) {
        vorx::DiscTrackInfo info;
        info.kind = vorx::kTrackAudio;
        info.control = 0;
        // The pause is only a number in the track info: no silence is added to the bytes, and the
        // block count covers the PCM alone.
        info.pregap = pregap;
        info.blocks = static_cast<int64_t>(pcm.size() / 2352);
        add(info, std::move(pcm));
    }

private:
    ~MemorySession() override = default;
    void add(const vorx::DiscTrackInfo& info, Bytes bytes) {
        tracks_.push_back(
            vorx::Ref<vorx::IDiscImageTrack>::adopt(new MemoryTrack(info, std::move(bytes))));
    }
    int64_t start_;
    bool recorded_;
    std::vector<vorx::Ref<vorx::IDiscImageTrack>> tracks_;
};

class MemoryDiscImage final
    : public vorx::CSharedObject_Impl<vorx::ISessionedDiscImage, vorx::kIdSessionedDiscImage> {
public:
    explicit MemoryDiscImage(int32_t discType = -1, bool closed = true)
        : discType_(discType), closed_(closed) {}
    int32_t GetSessionCount() override { return static_cast<int32_t>(sessions_.size()); }
    vorx::IDiscImageSession* GetSession(int32_t index) override {
        if (index < 0 || index >= GetSessionCount()) {
            return nullptr;
        }
        return vorx::Ref<vorx::IDiscImageSession>(sessions_[size_t(index)]).detach();
    }
    int32_t GetDiscType() override { return discType_; }
    bool IsClosed() override { return closed_; }
    // A new session starting at the block; the image keeps it.
    MemorySession& addSession(int64_t start = 0, bool recorded = false) {
        sessions_.push_back(vorx::Ref<MemorySession>::adopt(new MemorySession(start, recorded)));
        // The vector holds pointers, so this reference stays valid when later sessions make it
        // grow.
        return *sessions_.back();
    }

private:
    ~MemoryDiscImage() override = default;
    int32_t discType_;
    bool closed_;
    std::vector<vorx::Ref<MemorySession>> sessions_;
};

// Bytes of a pattern that differs from block to block.
inline Bytes patternBytes(size_t size, uint8_t seed) {
    Bytes out(size);
    for (size_t i = 0; i < size; ++i) {
        // The product i * 7 repeats every 256 bytes, so without i / 2048 all 2048-byte blocks
        // would be equal. With seed 5, byte 0 is 5 and byte 2048 is 6; the sum wraps at 256, so
        // blocks 256 apart are equal again.
        out[i] = static_cast<uint8_t>(seed + i * 7 + i / 2048);
    }
    return out;
}

}  // namespace enginetest
