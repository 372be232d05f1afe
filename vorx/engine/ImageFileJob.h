#pragma once
// The reporting side of reading and writing image files: progress, the stop question and
// failures, all through the manager's message sink.

#include <cstdint>
#include <string>

#include "vorx/Manager.h"

namespace vorx::engine {

// Engine message ids the image files report.
inline constexpr int32_t kMessageUserAbort = -56;
inline constexpr int32_t kMessageIllegalDataType = -57;
inline constexpr int32_t kMessageNotEnoughData = -27;
inline constexpr int32_t kMessageFileIoError = -19;
inline constexpr int32_t kMessageTrackLengthMismatch = -18;
inline constexpr int32_t kMessageUnknownTrackType = -10;

// Progress kind of image writing and the question kind that stops it (a yes to the stop
// question of a write or of a dump).
inline constexpr int32_t kImageProgressKind = 1;
inline constexpr int32_t kImageStopQuestion = 3;

// One image file job. It reports progress in whole percent (each value once), asks the stop
// question between block runs and reports failures with the file's path ("FILENAME") and a
// detail text ("DETAIL") as named values. The first failure also becomes the calling thread's
// last error. Without a sink it reports nothing and never stops. One thread.
class CImageFileJob {
public:
    explicit CImageFileJob(IMessageSink* sink, int64_t totalBlocks = 0);
    // A job that only looks: no reports, no stop question and the last error left alone.
    static CImageFileJob probe() {
        CImageFileJob job(nullptr);
        job.quiet_ = true;
        return job;
    }

    void setTotal(int64_t blocks) { total_ = blocks; }
    // Counts blocks done and reports a new percent.
    void advance(int64_t blocks);
    // Reports 100 percent.
    void finish();
    // True once the host answered yes to the stop question; reports the stop (-56) once.
    bool stopRequested();
    // Reports a failure; answers false for the caller's return.
    bool fail(int32_t messageId, const std::string& path, const std::string& detail);
    // The id of the first failure, 0 when none.
    int32_t firstFailure() const { return failure_; }

private:
    IMessageSink* sink_;
    int64_t total_;
    int64_t done_ = 0;
    int32_t percent_ = -1;
    int32_t failure_ = 0;
    bool stopped_ = false;
    bool quiet_ = false;
};

}  // namespace vorx::engine
