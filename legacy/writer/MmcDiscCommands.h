#pragma once
// The MMC commands that tell the state of the disc and drive recording: disc and track
// information, capacity, sessions, disc structures, track reservation, closing tracks and
// sessions, blanking and cache flushing, and the routines that send a long command and wait
// until the drive has finished it. Every command goes through executeCommand; a failure posts
// the SCSI error report as a "MESSAGE" unless a routine says otherwise. Results are copied
// out of the transfer buffer into the caller's containers. One thread at a time per context.

#include <array>
#include <cstdint>
#include <vector>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcCommand.h"

constexpr size_t kDiscInformationSize = 34;
constexpr size_t kTrackInformationSize = 34;
constexpr size_t kTrackInformationExtendedSize = 40;
constexpr size_t kSessionInformationSize = 12;

// CLOSE TRACK/SESSION functions.
enum CloseFunction : int { closeTrackFunction = 1, closeSessionFunction = 2, finalizeFunction = 5 };

// READ DISC INFORMATION: the first 34 bytes with the disc application code (byte 32) cleared
// and, when asked, the high bytes of the track numbers (9-11). The report is posted only
// when report is set.
bool readDiscInformation(DriverContext& ctx, std::array<uint8_t, kDiscInformationSize>& out,
                         bool clearHighTrackBytes, bool report);
// The whole disc information, then SEND OPC INFORMATION when the drive keeps OPC tables or
// forceOpc is set. True when the last command sent succeeded.
bool readDiscInformationWithOpc(DriverContext& ctx, bool forceOpc);
// READ TRACK INFORMATION of a track number or of the track holding an LBA. Bytes past what
// the drive returned are zero; all 34 are zero after a failure.
bool readTrackInformation(DriverContext& ctx, uint32_t address, bool addressIsTrackNumber,
                          std::array<uint8_t, kTrackInformationSize>& out);
// The same with 40 bytes when the drive has them (zeros beyond). A failing second read
// leaves 40 zeros, is reported, and still answers true.
bool readTrackInformationExtended(DriverContext& ctx, uint32_t address, bool addressIsTrackNumber,
                                  std::array<uint8_t, kTrackInformationExtendedSize>& out);
// READ CAPACITY: the last readable block.
bool readCapacity(DriverContext& ctx, uint32_t& lastLba);
// READ TOC format 1: first and last session and the last session's first track.
bool readSessionInformation(DriverContext& ctx, std::array<uint8_t, kSessionInformationSize>& out);
bool reserveTrack(DriverContext& ctx, uint32_t blocks);
// CLOSE TRACK/SESSION with the function's low three bits; a timeout of 0 keeps the opcode's.
bool closeTrackSession(DriverContext& ctx, int function, uint16_t number, int timeoutSeconds);
// The same with the immediate bit: the drive answers at once and closes in the background.
bool closeTrackSessionImmediate(DriverContext& ctx, int function, uint16_t number);
// Close the track of the number (0: none named) or the session.
bool sendCloseTrack(DriverContext& ctx, uint16_t trackNumber, int timeoutSeconds);
bool sendCloseSession(DriverContext& ctx, uint16_t trackNumber, int timeoutSeconds);
bool sendCloseTrackImmediate(DriverContext& ctx, uint16_t trackNumber);
bool sendCloseSessionImmediate(DriverContext& ctx, uint16_t trackNumber);

// READ DISC STRUCTURE: the length first (4 bytes, with the timeout), then the whole
// structure. An answer shorter than minLength answers false without a report.
bool readDiscStructureData(DriverContext& ctx, int mediaType, uint8_t format, uint8_t layer,
                           uint32_t address, uint8_t agid, std::vector<uint8_t>& out,
                           uint32_t minLength, int timeoutSeconds);
// The BD disc information structure when the drive's answer is exactly length bytes long;
// otherwise false without a report.
bool readBdDiscInformation(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t length);
// The first 64 bytes of the BD disc information (as many as the drive has).
bool readBdDiscInformation64(DriverContext& ctx, std::array<uint8_t, 64>& out, int timeoutSeconds);
// SEND DISC STRUCTURE with data whose first two bytes hold its length less two.
bool sendDiscStructure(DriverContext& ctx, uint8_t format, const std::vector<uint8_t>& data);

// The end of a long command sent with the immediate bit: a refused send ends it at once
// unless the sense key is NOT READY (or, with blanking, none); then the drive is polled up to
// minutes and only a finished operation succeeds. Failures post the SCSI error report.
bool waitAfterSend(DriverContext& ctx, bool sent, bool blanking, uint32_t minutes,
                   const WaitProgress& progress);
// BLANK (minimal or whole disc) and wait for it.
bool blankAndWait(DriverContext& ctx, bool minimal, uint32_t minutes, const WaitProgress& progress);
bool synchronizeCacheAndWait(DriverContext& ctx, uint32_t minutes, const WaitProgress& progress);
bool closeAndWait(DriverContext& ctx, int function, uint16_t number, uint32_t minutes,
                  const WaitProgress& progress);
// FORMAT UNIT (format code 1, immediate) with the 8-byte descriptor, and wait for it.
bool formatAndWait(DriverContext& ctx, const uint8_t descriptor[8], uint32_t minutes,
                   const WaitProgress& progress);
// CLOSE SESSION without the immediate bit, a short ready test and the disc information.
bool closeSessionAndWait(DriverContext& ctx);

// SYNCHRONIZE CACHE given the seconds to finish, then the drive's completion and its disc
// information.
bool synchronizeCache(MediumDriver& medium, uint32_t seconds);
bool synchronizeCacheImmediate(MediumDriver& medium, uint32_t seconds,
                               const WaitProgress& progress);

// The track whose data the writer device's cache flush ends: its number and the mode it
// reports for the flush (its mode as the last track of its session or as another).
struct FlushTrack {
    int number = 0;
    int mode = 0;
};

// The data mode (1 or 2) of the CD data track starting at lba: the first block read as mode 2
// form 1, form 2 or formless (the drive checking the type) gives 2; when the drive reads none
// of them, a disc type of CD-I or CD-ROM XA in the disc information (may be null) gives 2,
// anything else 1.
int detectDataMode(DeviceContext& ctx, int64_t lba, const uint8_t* discInformation);

// The writer device's own cache flush between "Flushing cache" and "Cache flushed"
// (messages 57 and 58). A refused flush posts the SCSI error report and answers false.
bool flushCache(DeviceContext& ctx, const FlushTrack* track, int value);
