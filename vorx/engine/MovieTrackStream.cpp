/*
 * Makes the track's blocks on demand, one at a time. readAt turns the stream position into a block
 * index and an offset, lets makeBlock fill sector_ if it holds another block, and copies from
 * there. current_ names the block held in sector_; it is -1 when there is none to reuse, which is
 * why both a rewind and a failed block reset it.
 */
#include "vorx/engine/MovieTrackStream.h"

#include <algorithm>
#include <cstring>

#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/VideoCDLayout.h"
#include "vorx/video/MpegPack.h"

namespace vorx::engine {
namespace {

// Subheader submode bits (CD-XA).
constexpr uint8_t kEndOfRecord = 0x01;
constexpr uint8_t kVideo = 0x02;
constexpr uint8_t kAudio = 0x04;
constexpr uint8_t kForm2 = 0x20;
constexpr uint8_t kRealTime = 0x40;
constexpr uint8_t kEndOfFile = 0x80;
// Coding information of MPEG video and MPEG audio sectors.
constexpr uint8_t kCodingVideo = 0x0F;
constexpr uint8_t kCodingAudio = 0x7F;
// The movie's sectors belong to file 1 on channel 1; the margins to no file.
constexpr uint8_t kMovieFile = 1;
constexpr uint8_t kMovieChannel = 1;

// Writes the same four bytes twice, as CD-XA requires, so block needs room for 8 bytes.
void putSubheader(unsigned char* block, uint8_t file, uint8_t channel, uint8_t submode,
                  uint8_t coding) {
    const unsigned char subheader[4] = {file, channel, submode, coding};
    std::memcpy(block, subheader, 4);
    std::memcpy(block + 4, subheader, 4);
}

}  // namespace

CMovieTrackStream::CMovieTrackStream(IManager* manager, IReadStream* movie, int64_t packs,
                                     std::string path)
    : CStreamBase(static_cast<uint64_t>(kVideoCDFrontMargin + packs + kVideoCDRearMargin) *
                  kMode2BlockBytes),
      manager_(Ref<IManager>::share(manager)),
      movie_(Ref<IReadStream>::share(movie)),
      packs_(packs),
      path_(std::move(path)) {}

bool CMovieTrackStream::rewindSources() {
    current_ = -1;
    return movie_->Rewind();
}

bool CMovieTrackStream::makeBlock(int64_t index) {
    // Clearing everything first leaves the margins' data zero, and also the last four bytes of a
    // movie block, since subheader and pack fill only 8 + 2324 = 2332 of 2336.
    std::memset(sector_, 0, sizeof sector_);
    const int64_t pack = index - kVideoCDFrontMargin;
    if (pack < 0 || pack >= packs_) {
        putSubheader(sector_, 0, 0, kForm2, 0);
        return true;
    }
    unsigned char* data = sector_ + 8;
    const uint64_t at = static_cast<uint64_t>(pack) * kVideoCDPackBytes;
    // Each pack is sought by its own offset, pack 3 at 3 * 2324 = 6972, so blocks can be made in
    // any order. A short read is a failure, not a padded block.
    if (!moveStreamTo(movie_.get(), at) ||
        readFromStream(movie_.get(), data, kVideoCDPackBytes) != kVideoCDPackBytes) {
        reportMessage(manager_.get(), kMessageFileError, u"The movie ended early.", utf16Of(path_));
        return false;
    }
    uint8_t submode = kForm2 | kRealTime;
    uint8_t channel = kMovieChannel;
    uint8_t coding = 0;
    switch (video::classifyMpegPack(data, kVideoCDPackBytes)) {
        case video::MpegPackContent::kVideo:
            submode |= kVideo;
            coding = kCodingVideo;
            break;
        case video::MpegPackContent::kAudio:
            submode |= kAudio;
            coding = kCodingAudio;
            break;
        case video::MpegPackContent::kOther:
            // A pack with neither video nor audio keeps the form 2 and real-time bits but moves to
            // channel 0.
            channel = 0;
            break;
        case video::MpegPackContent::kNoPack:
            reportMessage(manager_.get(), kMessageFileError,
                          u"Pack " + utf16Of(std::to_string(pack + 1)) +
                              u" of the movie is no MPEG pack of 2324 bytes.",
                          utf16Of(path_));
            return false;
    }
    // The end bits belong to the movie's last pack, not to the rear margin; if that pack is video,
    // its submode is 0xE3.
    if (pack + 1 == packs_) {
        submode |= kEndOfRecord | kEndOfFile;
    }
    putSubheader(sector_, kMovieFile, channel, submode, coding);
    return true;
}

// The caller must keep length within the stream, because makeBlock answers any index behind the
// movie with a margin block. On failure the count of bytes already copied is returned.
uint32_t CMovieTrackStream::readAt(unsigned char* out, uint32_t length) {
    uint32_t done = 0;
    while (done < length) {
        const uint64_t at = position() + done;
        const auto index = static_cast<int64_t>(at / kMode2BlockBytes);
        const auto offset = static_cast<uint32_t>(at % kMode2BlockBytes);
        if (index != current_) {
            if (!makeBlock(index)) {
                current_ = -1;
                return done;
            }
            current_ = index;
        }
        // Stops at the block's end: 3000 bytes from position 2000 are copied as 336, 2336 and 328.
        const uint32_t run = std::min(length - done, kMode2BlockBytes - offset);
        std::memcpy(out + done, sector_ + offset, run);
        done += run;
    }
    return done;
}

}  // namespace vorx::engine
