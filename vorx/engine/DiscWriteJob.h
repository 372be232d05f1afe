#pragma once
// How a disc image becomes a job of the writer's drive layer: the facts of the disc in the
// drive that decide where and how the last session goes, the settings taken from the write
// options, the session's tracks laid out for the job runner, and the reader that feeds it the
// tracks' blocks.

#include <cstdint>
#include <string>
#include <vector>

#include "legacy/writer/MediumInfo.h"
#include "legacy/writer/WriteJob.h"
#include "legacy/writer/WriteJobRunner.h"
#include "vorx/DiscImage.h"
#include "vorx/Writer.h"

namespace vorx::engine {

// The disc in the drive as the writer needs it.
struct MediumFacts {
    int32_t discType = -1;
    bool blank = false;
    // A session may follow what the disc holds.
    bool appendable = false;
    bool rewritable = false;
    // The last session holds tracks but was never closed (its state is "incomplete").
    bool openSession = false;
    // Sessions the disc holds and the number of its last track (0 on a blank disc).
    int32_t sessions = 0;
    int32_t lastTrack = 0;
    // The first block a new session's data may take, and the blocks still free.
    int64_t nextWritable = 0;
    int64_t freeBlocks = 0;
    // The recorded blocks of the disc's last session: its first block and one past its last.
    int64_t lastSessionStart = 0;
    int64_t lastSessionEnd = 0;
};

// The facts of a medium information record (disc information, tracks, capacities).
MediumFacts mediumFactsOf(const MediumInfoRecord& record);
// Media written like a disk (DVD-RAM, DVD+RW, restricted-overwrite DVD-RW, BD-RE): every
// write starts at block 0 and nothing needs erasing first.
bool isOverwrittenInPlace(int32_t discType);

// What the write options say about one write.
struct WriteSettings {
    bool simulate = false;
    int32_t writeMode = kWriteTrackAtOnce;
    int32_t speedKBs = 0;
    bool noUnderrunProtection = false;
    bool alwaysFormat = false;
    bool verify = false;

    bool finalize() const {
        return writeMode == kWriteDiscAtOnceFinalize || writeMode == kWriteTrackAtOnceFinalize;
    }
    bool atOnce() const {
        return writeMode == kWriteDiscAtOnce || writeMode == kWriteDiscAtOnceFinalize;
    }
};
WriteSettings writeSettingsOf(IOptions* options);

// A write ready for the job runner: the session to write and the streams of its tracks.
struct DiscWritePlan {
    WriteJob job;
    WriteOptions options;
    WriteMethod method = WriteMethod::atOnce;
    std::vector<Ref<IDiscImageTrack>> tracks;
    // The session continues a disc that holds sessions already.
    bool appends = false;
    // Nothing is written: the disc's open session is closed and the disc finalized.
    bool closesOnly = false;
};

// Why a write cannot go ahead: the engine message to post and a sentence for the log.
struct PlanRefusal {
    int32_t messageId = 0;
    std::string reason;
};

// Lays the image's last session out on the medium; an empty last session of an image that
// closes the disc is a close-only plan for a disc whose last session is open. False
// with the refusal when the image has nothing to write, a track the writer cannot send, or more
// blocks than the medium has free, or when the disc cannot take another session. A session-at-once
// write on a CD that holds sessions already goes track at once (the drive cannot append a session
// at once).
bool planDiscWrite(ISessionedDiscImage* image, const MediumFacts& medium,
                   const WriteSettings& settings, DiscWritePlan& plan, PlanRefusal& refusal);

// The blocks of a plan's tracks for the job runner, read in order from one stream per track
// (a track read again starts a new stream).
class CTrackReader {
public:
    explicit CTrackReader(const std::vector<Ref<IDiscImageTrack>>& tracks);
    // The job runner's data source (TrackDataSource).
    bool operator()(size_t track, int64_t first, uint32_t count, uint8_t* out);
    // The track whose read failed last, -1 for none.
    int32_t failedTrack() const { return failed_; }

private:
    struct Open {
        Ref<IBlockReadStream> stream;
        int64_t position = 0;
    };
    const std::vector<Ref<IDiscImageTrack>>& tracks_;
    std::vector<Open> open_;
    int32_t failed_ = -1;
};

}  // namespace vorx::engine
