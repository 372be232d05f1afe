#pragma once
// The component's disc images: sessions of tracks whose blocks are read from byte streams when
// a writer or a serializer pulls them. The projects build them; nothing of a track's data is
// copied or read before its stream is.

#include <cstdint>
#include <functional>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"
#include "vorx/engine/SharedInterface.h"

namespace vorx::engine {

// Makes a fresh byte stream of a track's data (one reference for the caller), none on failure.
using TrackDataMaker = std::function<IReadStream*()>;

// A block stream over a byte stream: blockCount blocks of blockSize bytes; a source shorter
// than that is padded with zeros, a source that fails ends the stream (GetStateFlag true).
IBlockReadStream* makeByteBlockStream(IReadStream* source, uint32_t blockSize, uint64_t blockCount);

class CDiscImageTrack_Impl final : public CSharedObject_Impl<IDiscImageTrack, kIdDiscImageTrack> {
public:
    CDiscImageTrack_Impl(const DiscTrackInfo& info, TrackDataMaker data);

    DiscTrackInfo GetInfo() override { return info_; }
    IBlockReadStream* CreateStream() override;
    // The track's user-data block size (2048, 2336 or 2352).
    uint32_t blockSize() const;

private:
    DiscTrackInfo info_;
    TrackDataMaker data_;
};

class CDiscImageSession_Impl final
    : public CDualInterface_Impl<IDiscImageSession, kIdDiscImageSession, ITrackList, kIdTrackList> {
public:
    CDiscImageSession_Impl(int64_t startBlock, bool recorded);
    void addTrack(Ref<IDiscImageTrack> track) { tracks_.push_back(std::move(track)); }

    int64_t GetStartBlock() override { return start_; }
    bool IsRecorded() override { return recorded_; }
    int32_t GetTrackCount() override { return static_cast<int32_t>(tracks_.size()); }
    IDiscImageTrack* GetTrack(int32_t index) override;
    int32_t GetTrackKind(int32_t index) override;

private:
    int64_t start_;
    bool recorded_;
    std::vector<Ref<IDiscImageTrack>> tracks_;
};

// The sessions of a disc image (interface id 85). Its mode tells a writer how to write the last
// session: 1 as the project asks (disc at once for an audio or copied disc), 0 track at once.
class CSessionedDiscImage_Impl final
    : public CSharedObject_Impl<ISessionedDiscImage, kIdSessionedDiscImage> {
public:
    CSessionedDiscImage_Impl(int32_t discType, bool closed, int32_t mode);
    void addSession(Ref<IDiscImageSession> session) { sessions_.push_back(std::move(session)); }

    int32_t GetSessionCount() override { return static_cast<int32_t>(sessions_.size()); }
    IDiscImageSession* GetSession(int32_t index) override;
    int32_t GetDiscType() override { return discType_; }
    bool IsClosed() override { return closed_; }

    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetMode() const { return mode_; }
    // The image object behind image, none when it is not one of these (borrowed).
    static CSessionedDiscImage_Impl* from(IInterface* image);

private:
    int32_t discType_;
    bool closed_;
    int32_t mode_;
    std::vector<Ref<IDiscImageSession>> sessions_;
};

}  // namespace vorx::engine
