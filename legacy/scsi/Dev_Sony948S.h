#pragma once
// Sony CDU948S: the CDU924 family's vendor page and commands, with the track number of F5h and
// F0h counted by the driver and fixation left out while test writing.

#include "legacy/scsi/Dev_Sony924.h"

// The track counter and the test-write flag belong to the class: every object shares them and
// building one resets both to 1. One such drive is written at a time.
class Dev_Sony948S : public Dev_Sony924 {
public:
    explicit Dev_Sony948S(ScsiManager& manager);

    static uint8_t trackCounter() { return trackCounter_; }
    static uint8_t testWriteFlag() { return testWrite_; }

    int GetMaxSpeed() override { return 2; }
    int GetConfig(int reserved, WriteConfig& config) override;
    // Takes the configuration's test-write flag as the class's; a failed sense is traced and
    // passed over.
    int SetConfig(const WriteConfig& config, int flag) override;
    // Never negative.
    int32_t FirstWriteAdress(int kind, int dataMode, int32_t third, int fourth) override;
    // F5h carries the counted track number (1 while test writing), not the caller's.
    int WriteTrack(int trackMode, int dataType, int track, int value4, int value5, int32_t blocks,
                   int32_t start, int continueFlag, int multiSession) override;
    // F0h with the counted track (REZERO UNIT while test writing), then waits for the drive.
    // A refused command is reported.
    int CloseTrack(int, int, int, int32_t, int, int) override;
    // F1h unless test writing; a refused command is reported. The counter starts again.
    int Fixation(int wait, int second, int keepOpen, int track) override;

private:
    static uint8_t trackCounter_;
    static uint8_t testWrite_;
};
