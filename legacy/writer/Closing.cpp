/*
 * Ends tracks, writing and sessions with the sequence that fits the medium. closeTrack,
 * finishWriting and closeSession each derive a Family from the driver's table and switch on it, so
 * the same call can send several commands, only flush the cache, or send nothing. The sequences
 * that both flush and close flush first. The cue sheet flag in the device context, which the block
 * writers go by, is cleared when CD or DVD-R/RW writing is finished. Progress callbacks are passed
 * down to the waits that take one.
 */
#include "legacy/writer/Closing.h"

#include "legacy/scsi/DiscLayout.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcTocReading.h"
#include "legacy/writer/ReadyWait.h"

namespace {

// These functions replace closeSessionFunction when the job's session is its last one.
constexpr int kFinaliseDvdPlusR = 5;
constexpr int kFinaliseBd = 6;
constexpr uint32_t kConfirmSpacing = 4;

// cd and cwCd differ only in closeSession. none makes all three public functions answer false.
enum class Family { cd, cwCd, dvdMinus, dvdPlus, dvdPlusRw, dvdRam, bdR, bdRe, none };

Family familyOf(const MediumDriver& medium) {
    // Tables are told apart by address, so a copy with the same entries would count as none.
    const MediumTable* t = medium.table;
    if (t == &kMmcCdWriteTable || t == &kDvdDriveCdWriteTable) {
        return Family::cd;
    }
    if (t == &kCwCdWriteTable) {
        return Family::cwCd;
    }
    if (t == &kDvdMinusRTable || t == &kDvdMinusRDlTable || t == &kDvdMinusRwTable ||
        t == &kDvdMinusRwRoTable) {
        return Family::dvdMinus;
    }
    if (t == &kDvdPlusRTable || t == &kDvdPlusRDlTable) {
        return Family::dvdPlus;
    }
    if (t == &kDvdPlusRwTable) {
        return Family::dvdPlusRw;
    }
    if (t == &kDvdRamTable) {
        return Family::dvdRam;
    }
    if (t == &kBdRTable) {
        return Family::bdR;
    }
    if (t == &kBdReTable) {
        return Family::bdRe;
    }
    return Family::none;
}

DeviceContext& contextOf(MediumDriver& medium) {
    return *medium.context;
}

bool flushTrack(MediumDriver& medium, const WriteTrack* track, int value) {
    if (track == nullptr) {
        return flushCache(contextOf(medium), nullptr, value);
    }
    const FlushTrack flush{track->number, trackModeCode(track->trackMode)};
    return flushCache(contextOf(medium), &flush, value);
}

bool dvdMinusCloseTrack(MediumDriver& medium, const WriteTrack* track, int value) {
    DeviceContext& ctx = contextOf(medium);
    if (!flushTrack(medium, track, value)) {
        return false;
    }
    const auto number = static_cast<uint16_t>(track != nullptr ? track->number : 0);
    // A refused close command is reported but does not end the function; the wait below decides,
    // and after it the disc information is confirmed. Without a track, number 0 is sent.
    if (!closeTrackSessionImmediate(ctx, closeTrackFunction, number)) {
        postScsiErrorReport(ctx);
    }
    if (!waitForCompletion(ctx, 240000, 200)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return confirmDiscInformation(ctx, kConfirmSpacing);
}

bool dvdPlusCloseTrack(MediumDriver& medium, const WriteTrack* track, int value) {
    DeviceContext& ctx = contextOf(medium);
    if (!flushTrack(medium, track, value)) {
        postScsiErrorReport(ctx);
        return false;
    }
    const auto number = static_cast<uint16_t>(track != nullptr ? track->number : 0);
    return closeAndWait(ctx, closeTrackFunction, number, 4, {});
}

// The CD writer device ends a write at once with the layout of the session.
bool cdEndOfWriting(MediumDriver& medium, const WriteJob* job) {
    DeviceContext& ctx = contextOf(medium);
    // Cleared before anything can fail, so later blocks no longer go through the cue sheet paths
    // of the block writers, even when no layout can be built. blocksToDrop is reset only once
    // there is a layout.
    ctx.cueSheetSent = false;
    DiscLayout layout;
    if (job == nullptr || !buildDiscLayout(ctx, *job, layout)) {
        return false;
    }
    ctx.blocksToDrop = 0;
    if (!ctx.device->EndDAO(layout)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

bool cdCloseSession(MediumDriver& medium) {
    DeviceContext& ctx = contextOf(medium);
    if (!closeSessionAndWait(ctx)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

// The writer device fixes the session with its last track; a failed fixation fails the
// closing.
bool cwFixation(MediumDriver& medium, const WriteJob* job) {
    DeviceContext& ctx = contextOf(medium);
    if (job == nullptr || job->tracks.empty()) {
        return false;
    }
    const WriteTrack& last = job->tracks.back();
    // 0 closes the disc with the last session; 8 is passed when another session is to follow.
    const int closing = job->isLastSession() ? 0 : 8;
    const int fixed = ctx.device->Fixation(trackModeCode(last.trackMode),
                                           driveWriteCode(ctx, last.trackMode, last.sectorType),
                                           closing, last.number);
    // Fixation answers 0 for success, so any other value is a failure.
    if (fixed != 0) {
        postScsiErrorReport(ctx);
        reportDriverText(ctx.sink, "The drive did not fix the session.\n");
        return false;
    }
    // The result of this wait is not used: once Fixation has succeeded, the answer is true.
    waitUntilReady(ctx, 1000, 4, {}, nullptr);
    return true;
}

bool dvdPlusFinish(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress) {
    DeviceContext& ctx = contextOf(medium);
    const bool last = job != nullptr && job->isLastSession();
    const auto first =
        static_cast<uint16_t>(job != nullptr && !job->tracks.empty() ? job->tracks[0].number : 0);
    // The order is fixed: cached data must be on the disc before the track is closed, and the
    // track must be closed before its session. Each step runs only if the one before it succeeded.
    if (!synchronizeCacheAndWait(ctx, 4, {})) {
        return false;
    }
    // Share of the progress range given to closing the track. For a last session that is 0 to 20
    // percent, with finalising on the rest, so finalising at 50 shows as 0.2 * 100 + 50 * 0.8 =
    // 60. Otherwise both steps get half.
    const double share = last ? 0.2 : 0.5;
    if (!closeAndWait(ctx, closeTrackFunction, first, 4, scaleProgress(progress, 0, share))) {
        return false;
    }
    return closeAndWait(ctx, last ? kFinaliseDvdPlusR : closeSessionFunction, first, 30,
                        scaleProgress(progress, share, 1 - share));
}

bool dvdPlusCloseSession(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress) {
    DeviceContext& ctx = contextOf(medium);
    // Unlike dvdPlusFinish, this closes no track and passes number 0 with the close, so an open
    // track has to be closed through closeTrack beforehand.
    if (!synchronizeCache(medium, 1800)) {
        return false;
    }
    const bool last = job != nullptr && job->isLastSession();
    return closeAndWait(ctx, last ? kFinaliseDvdPlusR : closeSessionFunction, 0, 30, progress);
}

// finishWriting and closeSession both lead here for BD-R and BD-RE, so calling one after the other
// sends the flush and the close twice.
bool bdFinish(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress) {
    DeviceContext& ctx = contextOf(medium);
    if (!synchronizeCache(medium, 1800)) {
        return false;
    }
    const bool last = job != nullptr && job->isLastSession();
    return closeAndWait(ctx, last ? kFinaliseBd : closeSessionFunction, 0, 30, progress);
}

bool dvdPlusRwClose(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress) {
    DeviceContext& ctx = contextOf(medium);
    const auto session = static_cast<uint16_t>(job != nullptr ? job->sessionNumber : 0);
    // The chain stops at the first failure, so completion is awaited only for an accepted command,
    // and the disc information is read only after completion. A missing job sends session number
    // 0.
    if (!closeTrackSessionImmediate(ctx, closeSessionFunction, session) ||
        !waitForCompletion(ctx, 1200000, 1000, progress) ||
        !confirmDiscInformation(ctx, kConfirmSpacing)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

bool cacheFlush240(MediumDriver& medium) {
    return synchronizeCacheImmediate(medium, 240, {});
}

}  // namespace

// The callback is captured by value because the returned function can outlive the argument. A
// negative percent passes through unscaled, so it does not turn into a position in the range. An
// empty callback gives an empty function, which the waits can test for just as before.
WaitProgress scaleProgress(const WaitProgress& caller, double offset, double scale) {
    if (!caller) {
        return {};
    }
    return [caller, offset, scale](double percent) {
        caller(percent < 0 ? percent : offset * 100 + percent * scale);
    };
}

bool closeTrack(MediumDriver& medium, const WriteTrack* track, int value) {
    switch (familyOf(medium)) {
        case Family::cd:
        case Family::cwCd:
            return flushTrack(medium, track, value);
        case Family::dvdMinus:
        case Family::bdRe:
            return dvdMinusCloseTrack(medium, track, value);
        case Family::dvdPlus:
        case Family::bdR:
            return dvdPlusCloseTrack(medium, track, value);
        case Family::dvdPlusRw:
            // No command is sent for a DVD+RW track; finishWriting and closeSession do the closing
            // through dvdPlusRwClose.
            return true;
        case Family::dvdRam:
            return cacheFlush240(medium);
        case Family::none:
            break;
    }
    return false;
}

bool finishWriting(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress) {
    switch (familyOf(medium)) {
        case Family::cd:
        case Family::cwCd:
            return cdEndOfWriting(medium, job);
        case Family::dvdMinus:
            // This branch only flushes the cache. The session stays open until closeSession sends
            // the close for it.
            contextOf(medium).cueSheetSent = false;
            return synchronizeCacheAndWait(contextOf(medium), 30, progress);
        case Family::dvdPlus:
            return dvdPlusFinish(medium, job, progress);
        case Family::dvdPlusRw:
            return dvdPlusRwClose(medium, job, progress);
        case Family::dvdRam:
            return cacheFlush240(medium);
        case Family::bdR:
        case Family::bdRe:
            return bdFinish(medium, job, progress);
        case Family::none:
            break;
    }
    return false;
}

bool closeSession(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress) {
    switch (familyOf(medium)) {
        case Family::cd:
            return cdCloseSession(medium);
        case Family::cwCd:
            return cwFixation(medium, job);
        case Family::dvdMinus:
            return closeAndWait(contextOf(medium), closeSessionFunction, 0, 20, progress);
        case Family::dvdPlus:
            return dvdPlusCloseSession(medium, job, progress);
        case Family::dvdPlusRw:
            return dvdPlusRwClose(medium, job, progress);
        case Family::dvdRam:
            // Nothing is sent for DVD-RAM: closeTrack and finishWriting already flush its cache.
            return true;
        case Family::bdR:
        case Family::bdRe:
            return bdFinish(medium, job, progress);
        case Family::none:
            break;
    }
    return false;
}
