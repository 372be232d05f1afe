#pragma once
// The user blocks of a video CD's movie track: 2336-byte CD-XA mode 2 form 2 blocks, each an
// 8-byte subheader and 2324 bytes of data (the last four bytes of a sector, its EDC, the image
// writer fills in). The empty front margin comes first, then one block per MPEG pack of the
// movie with the real-time, video and audio bits of what the pack carries, then the empty rear
// margin.

#include <cstdint>
#include <string>

#include "vorx/Manager.h"
#include "vorx/StreamBase.h"

namespace vorx::engine {

inline constexpr uint32_t kMode2BlockBytes = 2336;

class CMovieTrackStream final : public CStreamBase {
public:
    // movie: the MPEG program stream (a reference is kept), packs 2324-byte packs long; a pack
    // that is not one (no pack header) ends the stream with a failure reported to manager
    // naming path.
    CMovieTrackStream(IManager* manager, IReadStream* movie, int64_t packs, std::string path);

protected:
    ~CMovieTrackStream() override = default;
    uint32_t readAt(unsigned char* out, uint32_t length) override;
    bool rewindSources() override;

private:
    // Fills sector_ with block index of the track; false when the movie cannot give it.
    bool makeBlock(int64_t index);

    Ref<IManager> manager_;
    Ref<IReadStream> movie_;
    const int64_t packs_;
    const std::string path_;
    unsigned char sector_[kMode2BlockBytes] = {};
    int64_t current_ = -1;
};

}  // namespace vorx::engine
