/*
 * Sorts opcodes into five fixed waiting times, from an hour down to half a minute, with a plain
 * switch.
 */
#include "platform/scsi/CommandTimeouts.h"

#include "platform/scsi/Opcodes.h"

namespace platform::scsi {

std::chrono::seconds defaultCommandTimeout(std::uint8_t opcode) {
    using std::chrono::seconds;
    switch (opcode) {
        case op::kBlank:
        case op::kFormatUnit:
        case op::kCloseTrackSession:
            return seconds(3600);
        case op::kSynchronizeCache:
        case op::kSendOpcInformation:
        case op::kRepairTrack:
            return seconds(600);
        case op::kWrite6:
        case op::kWrite10:
        case op::kWrite12:
        case op::kVerify10:
        case op::kStartStopUnit:
        case op::kLoadUnloadMedium:
        case op::kReserveTrack:
        case op::kSendCueSheet:
            return seconds(120);
        case op::kRead10:
        case op::kRead12:
        case op::kReadCd:
        case op::kReadCdMsf:
            return seconds(60);
        default:
            // Opcodes without a case of their own end here, such as kInquiry. A new slow command
            // needs a case above, or it gets only 30 s.
            return seconds(30);
    }
}

}  // namespace platform::scsi
