#pragma once
// Setting up a medium before blocks are written: the write parameters and speed once per job,
// optimum power calibration, formatting where the medium needs it, and the restricted
// overwrite set-up of a DVD-RW written like a disk; bracketing random-access writing to
// rewritable media. Failing drive commands post the SCSI error report. One thread at a time
// per context.

#include <cstdint>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcSpeeds.h"
#include "legacy/writer/WriteJob.h"

// Medium slot M9: the write parameters of a writing job. On BD a speed request is required.
bool setWriteParameters(MediumDriver& medium, int unused, const SpeedRequest* speed);
// Medium slot M10: prepares the track of the session for writing at its next writable address
// (address, when given) and leaves the context's block writers set for it. prepare must be set
// (DVD-RAM and DVD+RW need no preparation); counter, when given, is set to 0. lastSession
// closes the disc after the session when it is the layout's last.
bool prepareTrackAtOnce(MediumDriver& medium, const WriteJob* session, const WriteTrack* track,
                        bool prepare, int value, int32_t* counter, int32_t* address,
                        bool lastSession);
// Before an open session is closed without a write: on the media whose closing goes by the
// write parameters page (CD, DVD-R and DVD-RW written in sequence) the page asks for a real
// track-at-once write and says whether another session may follow (finalize: none); the other
// media choose by the closing function. False, with the reason posted, when the drive refuses
// the page.
bool prepareSessionClosing(MediumDriver& medium, bool finalize);
// True when the session closes the disc and the track is its last track.
bool isFinalTrack(const WriteJob* session, const WriteTrack* track);
// Write parameters page 05h for writing a DVD-RW in restricted overwrite like a disk (reset
// clears the page first, keeping BUFE), power calibration, the next writable address of the
// area and the drive's readiness. False, with the reason posted, when the drive takes none
// of the page's forms: the test-write bit of a page the drive never accepted is unknown.
bool prepareRestrictedOverwrite(MediumDriver& medium, int area, int32_t& address, bool reset);
// Medium slot M26: sets the read and write speed of the area and prepares random-access
// writing (resuming an interrupted format of DVD+RW and BD-RE).
bool prepareOverwrite(MediumDriver& medium, int area, uint32_t readKbps, uint32_t writeKbps);
// Sets the drive's read and write speed for the recordable area: the drive's own write speed
// descriptor nearest writeKbps, else one over the whole area (with the drive's defaults restored
// when both speeds are 0); SET CD SPEED when the drive refuses SET STREAMING. False when the
// area cannot be described.
bool setWriteSpeedRange(MediumDriver& medium, int area, uint32_t readKbps, uint32_t writeKbps);
// Medium slot M30: flushes the drive's cache after random-access writing.
bool finishOverwrite(MediumDriver& medium);
