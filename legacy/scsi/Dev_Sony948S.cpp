/*
 * Numbers the tracks itself, through a counter and a test-write flag that WriteTrack, CloseTrack
 * and Fixation share. SetConfig stores the flag, also when the base class's prepareTrackConfig
 * calls it, so WriteTrack reads it only after configuring. Each track runs WriteTrack, the writes,
 * then CloseTrack; Fixation ends the disc.
 */
#include "legacy/scsi/Dev_Sony948S.h"

#include "legacy/writer/DriverTrace.h"

uint8_t Dev_Sony948S::trackCounter_ = 1;
uint8_t Dev_Sony948S::testWrite_ = 1;

Dev_Sony948S::Dev_Sony948S(ScsiManager& manager) : Dev_Sony924(manager) {
    trackCounter_ = 1;
    testWrite_ = 1;
}

int Dev_Sony948S::GetConfig(int reserved, WriteConfig& config) {
    const int result = Dev_Sony924::GetConfig(reserved, config);
    traceMessage("Dev_Sony948S :: GetConfig1 retval: %d", result);
    return result;
}

int Dev_Sony948S::SetConfig(const WriteConfig& config, int flag) {
    WriteConfig sensed;
    if (GetConfig(0, sensed) != 0) {
        traceMessage("Dev_Sony948S :: SetConfig1 retval: %d", 1);
    }
    testWrite_ = config.testWrite;
    status_ = static_cast<int16_t>(selectPage(config, flag));
    traceMessage("Dev_Sony948S :: SetConfig2 retval: %d", status_);
    return status_;
}

int32_t Dev_Sony948S::FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) {
    const int32_t address = Dev_Sony924::FirstWriteAdress(kind, dataMode, third, fourth);
    traceMessage("Dev_Sony948S :: FirstWriteAdress1 \n");
    return address < 0 ? 0 : address;
}

int Dev_Sony948S::WriteTrack(int trackMode, int dataType, int track, int, int, int32_t, int32_t,
                             int, int) {
    RezeroUnit();
    WriteConfig config;
    prepareTrackConfig(config, trackMode, dataType, track);
    SetConfig(config, 0);
    // With the counter at 3, a real write opens track 3; a test write opens 1 and puts the counter
    // back to 1.
    const uint8_t number = testWrite_ != 0 ? 1 : trackCounter_;
    trackCounter_ = number;
    uint8_t cdb[10] = {0xF5};
    cdb[5] = number;
    return ExecCommand(10, cdb, 0, scsiDataOut);
}

int Dev_Sony948S::CloseTrack(int, int, int, int32_t, int, int) {
    uint8_t cdb[10] = {0xF0};
    // Takes the number before the counter moves on: closing track 1 leaves 2 for the next
    // WriteTrack, even if the drive refuses the command.
    cdb[5] = trackCounter_;
    if (testWrite_ == 0) {
        ++trackCounter_;
        if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
            return status_;
        }
    } else {
        // A test-written track is not closed: the drive is sent back to the start instead.
        trackCounter_ = 1;
        // Ten bytes long because the same array is sent first as a 6-byte and then as a 10-byte
        // command.
        const uint8_t rezero[10] = {0x01};
        if (ExecCommand(6, rezero, 0, scsiNoData) != 0 ||
            ExecCommand(10, rezero, 0, scsiNoData) != 0) {
            return status_;
        }
    }
    return waitUntilReady(std::chrono::seconds(10), std::chrono::seconds(20), "closing the track")
               ? 0
               : status_;
}

int Dev_Sony948S::Fixation(int wait, int, int keepOpen, int) {
    // Reset ahead of every exit, so the next disc starts at track 1 even after a refused command
    // or a test write.
    trackCounter_ = 1;
    if (testWrite_ != 0) {
        return 0;
    }
    uint8_t cdb[10] = {0xF1};
    cdb[2] = static_cast<uint8_t>(wait);
    cdb[8] = keepOpen != 0 ? 1 : 0;
    if (ExecCommand(10, cdb, 0, scsiNoData) != 0) {
        return status_;
    }
    if (wait == 1 &&
        !waitUntilReady(std::chrono::seconds(0), std::chrono::seconds(20), "fixating the disc")) {
        return status_;
    }
    return 0;
}
