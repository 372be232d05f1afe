/*
 * Converts between a disc image and a bare file of 2048-byte blocks. Writing collects the tracks,
 * checks that the layout fits, then pulls the single track through a callback that copies mode 1
 * blocks as they are and cuts the form 1 data out of mode 2 blocks. The output is committed only
 * after the last block was written. Loading reads no data: it checks the file's length and
 * describes the file as one mode 1 track.
 */
#include "vorx/engine/IsoFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "vorx/engine/ImageFileDiscImage.h"
#include "vorx/engine/ImageFileOutput.h"

namespace vorx::engine {
namespace {

constexpr uint32_t kIsoBlock = 2048;
// Mode 2 user blocks begin with the 8-byte subheader (two copies of file, channel, submode
// and coding); submode bit 5 marks form 2.
constexpr uint32_t kSubheaderSize = 8;
constexpr uint8_t kSubmodeForm2 = 0x20;

bool isXaMode(int32_t dataMode) {
    return dataMode != 9;
}

}  // namespace

// The order of the tests matters: one session and one track are established before sessions[0] and
// tracks[0] are touched. Form 2 sectors cannot be seen from the layout, so a mode 2 track accepted
// here may still fail during writing.
bool isoFileCanHold(const ImageTracks& tracks) {
    if (tracks.sessions.size() != 1 || tracks.sessions[0].startBlock != 0 ||
        tracks.trackCount() != 1) {
        return false;
    }
    const DiscTrackInfo& info = tracks.sessions[0].tracks[0].info;
    return info.kind == kTrackMode1 || (info.kind == kTrackMode2 && isXaMode(info.dataMode));
}

bool writeIsoFile(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job) {
    ImageTracks tracks;
    if (!collectImageTracks(image, job, tracks)) {
        return false;
    }
    if (!isoFileCanHold(tracks)) {
        return job.fail(kMessageIllegalDataType, path,
                        "an ISO file holds a single data track of a single session");
    }
    job.setTotal(tracks.totalBlocks());
    CImageFileOutput out;
    if (!out.open(path)) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    const ImageTrack& track = tracks.sessions[0].tracks[0];
    std::vector<unsigned char> form1;
    const bool ok = pullTrackBlocks(
        track, job, path, [&](const unsigned char* data, uint64_t count, uint64_t first) {
            if (track.info.kind == kTrackMode1) {
                return out.write(data, count * kIsoBlock) ||
                       job.fail(kMessageFileIoError, path, out.error());
            }
            // The buffer is reused between runs and sized anew each time, since the last run is
            // often shorter; form1.size() is then exactly the bytes to write.
            form1.resize(count * kIsoBlock);
            const uint32_t size = userBlockSize(kTrackMode2);
            for (uint64_t i = 0; i < count; ++i) {
                const unsigned char* block = data + i * size;
                // Byte 2 is the submode, after file and channel. One form 2 block fails the whole
                // file, and first + i names it by its position in the track.
                if (block[2] & kSubmodeForm2) {
                    return job.fail(kMessageIllegalDataType, path,
                                    "block " + std::to_string(first + i) +
                                        " is a form 2 sector, which an ISO file cannot hold");
                }
                std::memcpy(form1.data() + i * kIsoBlock, block + kSubheaderSize, kIsoBlock);
            }
            return out.write(form1.data(), form1.size()) ||
                   job.fail(kMessageFileIoError, path, out.error());
        });
    if (!ok) {
        return false;
    }
    // Every earlier failure returns before this point, so a stopped or broken run is never
    // committed.
    if (!out.commit()) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    job.finish();
    return true;
}

ISessionedDiscImage* loadIsoFile(const std::string& path, CImageFileJob& job, IMessageSink* sink) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        job.fail(kMessageFileIoError, path, std::strerror(errno));
        return nullptr;
    }
    // Zero needs its own test because 0 % 2048 is 0 and would pass as whole. A file of 4096 bytes
    // passes and gives 2 blocks.
    if (!S_ISREG(st.st_mode) || st.st_size == 0 || st.st_size % kIsoBlock != 0) {
        job.fail(kMessageNotEnoughData, path,
                 "the file's length is no whole number of 2048-byte blocks");
        return nullptr;
    }
    FileTrackLayout track;
    track.info.kind = kTrackMode1;
    track.info.blocks = st.st_size / kIsoBlock;
    track.info.control = 4;
    track.path = path;
    track.storedSize = kIsoBlock;
    FileDiscLayout layout;
    layout.sessions.push_back(FileSessionLayout{0, false, {track}});
    return makeFileDiscImage(std::move(layout), sink);
}

}  // namespace vorx::engine
