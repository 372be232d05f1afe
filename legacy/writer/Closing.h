#pragma once
// The end of a write: closing a track after its last block, finishing a write after the last
// block of a session, and closing the session or finalising the disc. Each medium table
// chooses its procedure: flush the drive's cache, send CLOSE TRACK/SESSION with the function
// the medium needs, and wait with progress until the drive is done. Failed commands post the
// SCSI error report; the slot answers false.

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/WriteJob.h"

// Forwards a step's progress (percent) to the caller as its share of the whole: a known
// value v becomes offset x 100 + v x scale; an unknown one (negative) passes unchanged.
WaitProgress scaleProgress(const WaitProgress& caller, double offset, double scale);

// Closes the track just written (slot M11); value goes to the writer device's cache flush.
bool closeTrack(MediumDriver& medium, const WriteTrack* track, int value);
// Ends the write after its last block (slot M6).
bool finishWriting(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress);
// Closes the session, or finalises the disc when the job is its last session (slot M12).
bool closeSession(MediumDriver& medium, const WriteJob* job, const WaitProgress& progress);
