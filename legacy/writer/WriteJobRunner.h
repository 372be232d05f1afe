#pragma once
// The order in which a host calls a medium's slots for one job: a write (free space, the
// set-up of the whole session, the block runs, finishing and closing the session or
// finalising the disc), erasing, formatting, and reading back and verifying what was written.
// Progress goes from 0 to 100 percent; an abort flag set from another thread stops a write before
// its next block run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/WriteJob.h"
#include "vorx/RAAreaFormat.h"

// The user data of blocks [first, first + count) of a track (counted from the track's first
// block), 2048 bytes a block of data, 2352 of audio, into out. False when it cannot be read.
using TrackDataSource =
    std::function<bool(size_t track, int64_t first, uint32_t count, uint8_t* out)>;

// How a session is written on media written in sessions: in one pass (session at once on CD,
// disc at once on DVD and BD) or track by track (track at once, incremental on DVD and BD).
enum class WriteMethod { atOnce, trackAtOnce };

// Runs the jobs of one medium of a context (the context's medium driver of the disc type).
// Messages go to the context's sink; a failed job keeps its reason (error()). The context and
// the data source are borrowed. One job at a time on the thread that drives the writer; only
// the abort flag may be set from elsewhere.
class CWriteJobRunner {
public:
    using Progress = std::function<void(int percent)>;

    CWriteJobRunner(DeviceContext& ctx, int discType);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    void setAbortFlag(const std::atomic<bool>* flag) { m_abort = flag; }
    // Blocks a run sends at most (rounded down to the medium's write unit); 0: as many as
    // the transfer buffer holds.
    void setRunBlocks(uint32_t blocks) { m_runBlocks = blocks; }

    // Writes the session and closes it, finalising the disc when the job is its last
    // session. Media written like a disk (DVD+RW, DVD-RAM, BD-RE, DVD-RW in restricted
    // overwrite) are prepared for overwriting and written at the tracks' addresses either way.
    bool write(const WriteJob& job, const WriteOptions& options, const TrackDataSource& source,
               WriteMethod method = WriteMethod::atOnce);
    // Closes the disc's open session without writing a block, finalising the disc when the
    // job (which holds no tracks) is its last session. Media written like a disk have no
    // session to close and are refused.
    bool closeWithoutWriting(const WriteJob& job);
    // Empties a rewritable medium, quickly or fully, waiting for the drive. Media that cannot
    // be erased are refused (the slot posts why).
    bool erase(bool quick);
    // Formats the medium to the format chosen among those the medium offers (null: the largest
    // one), waits for the drive and ends the format where the medium needs it.
    bool format(vorx::IRAAreaFormat* chosen = nullptr);
    // Reads 2048-byte blocks back through the medium's sector reading (count x 2048 bytes).
    bool readBack(int64_t first, uint32_t count, uint8_t* out);
    // Asks the drive to verify the blocks against out (count x 2048 bytes).
    bool verify(int64_t first, uint32_t count, const uint8_t* data);

    const std::string& error() const { return m_error; }
    MediumDriver& medium() { return m_medium; }

private:
    bool fail(std::string reason);
    bool aborted();
    void report(double percent);
    uint32_t runBlocks(uint32_t blockSize) const;
    uint32_t blockSizeOf(const WriteTrack& track) const;
    // Sends the blocks [first, first + count) of the session from the lba on.
    bool writeTrackBlocks(const WriteJob& job, size_t track, int64_t lba, int64_t first,
                          int64_t count, uint32_t blockSize, const TrackDataSource& source);
    // Empty blocks: zeros, or for a CD-XA track's pregap empty form 2 sectors (xaForm2).
    bool writeZeros(int64_t lba, int64_t count, uint32_t blockSize, int trackParameter,
                    bool xaForm2 = false);
    bool sendRun(int64_t lba, uint32_t count, uint32_t blockSize, int trackParameter);
    bool writeAtOnce(const WriteJob& job, const WriteOptions& options,
                     const TrackDataSource& source);
    bool writeTracks(const WriteJob& job, const WriteOptions& options,
                     const TrackDataSource& source);
    bool overwrite(const WriteJob& job, const TrackDataSource& source);

    DeviceContext& m_ctx;
    MediumDriver& m_medium;
    Progress m_progress;
    const std::atomic<bool>* m_abort = nullptr;
    uint32_t m_runBlocks = 0;
    std::string m_error;
    int64_t m_total = 0;
    int64_t m_done = 0;
    int m_lastPercent = -1;
};
