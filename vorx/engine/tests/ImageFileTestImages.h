/*
 * Turns plain descriptions of sessions and tracks into reference-counted disc image objects that
 * can be read like an image loaded from a file. A test builds tracks with the helper functions at
 * the end, changes single fields for an odd case, and hands the sessions to memoryDiscImage, which
 * copies them, so later edits of the description have no effect. Reading then goes from image to
 * session to track to stream, and bytes are computed only when a stream is read. The getters that
 * return objects give the caller a reference to adopt. Track numbers, which are part of the
 * content, are assigned during construction.
 */
#pragma once
// Small disc images held in memory for the engine's tests: tracks whose blocks are made by a
// function of (track number, block), so that a reader can check every byte it gets back.

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/engine/ImageFileDiscImage.h"

namespace vorx::engine::testing {

// Fills one block of a track (size bytes).
using BlockFill = std::function<void(int32_t track, int64_t block, unsigned char* out)>;

// The default content: every byte a function of track, block and offset.
inline void patternFill(int32_t track, int64_t block, unsigned char* out, uint32_t size) {
    for (uint32_t i = 0; i < size; ++i) {
        // i * 13 alone repeats after 256 bytes, so i >> 8 moves each 256-byte run on by one: in
        // track 1, block 0, offset 0 gives 131 and offset 256 gives 3460 & 0xff = 132. Blocks 256
        // apart in one track still get equal bytes.
        out[i] = static_cast<unsigned char>((track * 131 + block * 7 + i * 13 + (i >> 8)) & 0xff);
    }
}

// A mode 2 XA form 1 block with the pattern as its user data (subheader, 2048 bytes, room for
// EDC and parity).
inline void xaForm1Fill(int32_t track, int64_t block, unsigned char* out) {
    // The subheader copies take bytes 0 to 7 and the pattern bytes 8 to 2055; clearing first
    // leaves the last 280 bytes zero instead of what the reader's buffer held.
    std::memset(out, 0, 2336);
    const unsigned char sub[4] = {0, 0, 0x08, 0};
    std::memcpy(out, sub, 4);
    std::memcpy(out + 4, sub, 4);
    patternFill(track, block, out + 8, 2048);
}

struct MemoryTrack {
    DiscTrackInfo info;
    BlockFill fill;  // none: patternFill
    // After this many blocks the stream ends early (-1: never); before each read, onRead runs.
    int64_t failAfter = -1;
    std::function<void(int64_t block)> onRead;
};

struct MemorySession {
    int64_t startBlock = 0;
    bool recorded = false;
    std::vector<MemoryTrack> tracks;
};

class CMemoryTrackStream final : public CInterface_Impl<IBlockReadStream, kIdBlockReadStream> {
public:
    // size_ is computed from track_, not from the parameter, which has been moved from by then.
    // This relies on track_ being declared before size_.
    CMemoryTrackStream(MemoryTrack track, int32_t number)
        : track_(std::move(track)), number_(number), size_(userBlockSize(track_.info.kind)) {}
    int32_t SetOption(uint32_t) override { return 0; }
    uint32_t GetBlockSize() override { return size_; }
    uint64_t GetBlockCount() override { return static_cast<uint64_t>(track_.info.blocks); }
    uint64_t GetSize() override { return GetBlockCount() * size_; }
    bool Rewind() override {
        position_ = 0;
        return true;
    }
    // count is in blocks but the result is in bytes, so a short read shows as less than count *
    // size_. onRead runs once per call with the starting block, even when nothing is left to read.
    uint64_t Read(void* destination, uint64_t count) override {
        if (track_.onRead) {
            track_.onRead(position_);
        }
        auto* out = static_cast<unsigned char*>(destination);
        uint64_t done = 0;
        while (done < count && position_ < track_.info.blocks) {
            if (track_.failAfter >= 0 && position_ >= track_.failAfter) {
                break;
            }
            if (track_.fill) {
                track_.fill(number_, position_, out + done * size_);
            } else {
                patternFill(number_, position_, out + done * size_, size_);
            }
            ++position_;
            ++done;
        }
        return done * size_;
    }
    bool Skip(uint64_t count) override {
        position_ += static_cast<int64_t>(count);
        return true;
    }
    // Looks only at the declared length: a stream cut off by failAfter = 700 in a track of 2000
    // blocks returns short reads yet is not at its end.
    bool IsAtEnd() override { return position_ >= track_.info.blocks; }
    bool GetStateFlag() override { return false; }
    bool IsReady() override { return true; }
    uint64_t GetPosition() override { return static_cast<uint64_t>(position_); }
    uint64_t GetBytePosition() override { return GetPosition() * size_; }
    uint64_t GetLimit() override { return ~uint64_t{0}; }

private:
    MemoryTrack track_;
    int32_t number_;
    uint32_t size_;
    int64_t position_ = 0;
};

class CMemoryTrack final : public CInterface_Impl<IDiscImageTrack, kIdDiscImageTrack> {
public:
    CMemoryTrack(MemoryTrack track, int32_t number) : track_(std::move(track)), number_(number) {}
    DiscTrackInfo GetInfo() override { return track_.info; }
    IBlockReadStream* CreateStream() override { return new CMemoryTrackStream(track_, number_); }

private:
    MemoryTrack track_;
    int32_t number_;
};

class CMemorySession final : public CInterface_Impl<IDiscImageSession, kIdDiscImageSession> {
public:
    // number is shared by the sessions of one image, so numbering runs on: one track in the first
    // session and two in the second become 1, 2 and 3.
    CMemorySession(const MemorySession& s, int32_t& number) : s_(s) {
        for (const MemoryTrack& t : s.tracks) {
            tracks_.push_back(Ref<IDiscImageTrack>::adopt(new CMemoryTrack(t, ++number)));
        }
    }
    int64_t GetStartBlock() override { return s_.startBlock; }
    bool IsRecorded() override { return s_.recorded; }
    int32_t GetTrackCount() override { return static_cast<int32_t>(tracks_.size()); }
    IDiscImageTrack* GetTrack(int32_t i) override {
        return i >= 0 && i < GetTrackCount() ? Ref<IDiscImageTrack>(tracks_[i]).detach() : nullptr;
    }

private:
    MemorySession s_;
    std::vector<Ref<IDiscImageTrack>> tracks_;
};

class CMemoryDiscImage final : public CInterface_Impl<ISessionedDiscImage, kIdSessionedDiscImage> {
public:
    explicit CMemoryDiscImage(const std::vector<MemorySession>& sessions, int32_t discType = -1,
                              bool closed = true)
        : discType_(discType), closed_(closed) {
        int32_t number = 0;
        for (const MemorySession& s : sessions) {
            sessions_.push_back(Ref<IDiscImageSession>::adopt(new CMemorySession(s, number)));
        }
    }
    int32_t GetSessionCount() override { return static_cast<int32_t>(sessions_.size()); }
    IDiscImageSession* GetSession(int32_t i) override {
        return i >= 0 && i < GetSessionCount() ? Ref<IDiscImageSession>(sessions_[i]).detach()
                                               : nullptr;
    }
    int32_t GetDiscType() override { return discType_; }
    bool IsClosed() override { return closed_; }

private:
    int32_t discType_;
    bool closed_;
    std::vector<Ref<IDiscImageSession>> sessions_;
};

inline Ref<ISessionedDiscImage> memoryDiscImage(const std::vector<MemorySession>& sessions,
                                                int32_t discType = -1, bool closed = true) {
    return Ref<ISessionedDiscImage>::adopt(new CMemoryDiscImage(sessions, discType, closed));
}

inline MemoryTrack dataTrack(int64_t blocks, int32_t pregap = 0) {
    MemoryTrack t;
    t.info.kind = kTrackMode1;
    t.info.blocks = blocks;
    t.info.pregap = pregap;
    t.info.control = 4;
    return t;
}

inline MemoryTrack audioTrack(int64_t blocks, int32_t pregap = 0) {
    MemoryTrack t;
    t.info.kind = kTrackAudio;
    t.info.blocks = blocks;
    t.info.pregap = pregap;
    t.info.control = 0;
    return t;
}

inline MemoryTrack xaTrack(int64_t blocks) {
    MemoryTrack t;
    t.info.kind = kTrackMode2;
    t.info.dataMode = 13;
    t.info.blocks = blocks;
    t.info.control = 4;
    // The subheader has to be well formed here, so the plain pattern, which would fill those bytes
    // too, cannot serve as the content.
    t.fill = xaForm1Fill;
    return t;
}

}  // namespace vorx::engine::testing
