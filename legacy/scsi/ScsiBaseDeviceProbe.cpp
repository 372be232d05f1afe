// The disc-state probe every drive object has.

#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kProbeBuffer = 256;
constexpr uint32_t kPageList = 60;

}  // namespace

// The probe stops with false at the first failing command, the TOC read excepted, and returns true
// only when READ TRACK INFO succeeds in both rounds.
bool ScsiBaseDevice::testCD() {
    const auto send = [this](const char* text, std::initializer_list<uint8_t> head, uint32_t length,
                             int direction) {
        traceMessage("%s", text);
        std::memset(transferBuffer(), 0, kProbeBuffer);
        uint8_t cdb[10] = {};
        std::copy(head.begin(), head.end(), cdb);
        return ExecCommand(10, cdb, length, direction) == 0;
    };
    for (int i = 0; i < 2; ++i) {
        if (!send("testCD: READ DISC INFORMATION\n", {0x51, 0, 0, 0, 0, 0, 0, 0, 34}, kProbeBuffer,
                  scsiDataIn)) {
            return false;
        }
    }
    if (!send("testCD: MODE SENSE\n", {0x5A, 0, 0x01, 0, 0, 0, 0, 0, 255}, 255, scsiDataIn)) {
        return false;
    }
    // The result is dropped, so a disc whose TOC can't be read still goes on to the rounds below.
    send("testCD: READ TOC\n", {0x43, 0, 0, 0, 0, 0, 0xAA, 0, 12}, 12, scsiDataIn);
    bool trackInformation = false;
    for (int round = 0; round < 2; ++round) {
        if (!send("testCD: READ DISC INFO\n", {0x51, 0, 0, 0, 0, 0, 0, 0, 24}, 24, scsiDataIn) ||
            !send("testCD: MODE SENSE\n", {0x5A, 0, 0x05, 0, 0, 0, 0, 0, 72}, 72, scsiDataIn)) {
            return false;
        }
        traceMessage("testCD: MODE SELECT\n");
        uint8_t* list = transferBuffer();
        std::memset(list, 0, 100);
        // The page starts after the 8-byte mode header; its code and length take 2 bytes and the
        // length byte is 0x32 (50), so 8 + 2 + 50 gives kPageList.
        list[8] = 0x05;
        list[9] = 0x32;
        list[10] = 0x01;
        // Byte 22 of the list is byte 14 of the write parameters page, the audio pause length: 150
        // blocks or 2 seconds.
        writeBigEndian16(list + 22, 150);
        uint8_t select[10] = {0x55, 0x10};
        writeBigEndian16(select + 7, kPageList);
        if (ExecCommand(10, select, kPageList, scsiDataOut) != 0) {
            return false;
        }
        trackInformation = send("testCD: READ TRACK INFO\n", {0x52, 0x01, 0, 0, 0, 0xFF, 0, 0, 24},
                                24, scsiDataIn);
        if (!trackInformation && round == 0) {
            return false;
        }
    }
    return trackInformation;
}
