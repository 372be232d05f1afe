/*
 * Stands in front of a drive and passes on only commands that are listed as reading; others are
 * answered here as if the drive had rejected them.
 */
#include "platform/scsi/ReadOnlyGuard.h"

#include <cstdio>

#include "platform/scsi/Opcodes.h"

namespace platform::scsi {

// A list of what is allowed: an opcode without a case, even an unknown one, counts as writing.
bool isReadOnlyOpcode(std::uint8_t opcode) {
    switch (opcode) {
        case op::kTestUnitReady:
        case op::kRequestSense:
        case op::kInquiry:
        case op::kModeSense6:
        case op::kModeSense10:
        case op::kReadCapacity:
        case op::kRead10:
        case op::kRead12:
        case op::kReadSubChannel:
        case op::kReadToc:
        case op::kReadHeader:
        case op::kGetConfiguration:
        case op::kGetEventStatus:
        case op::kReadDiscInformation:
        case op::kReadTrackInformation:
        case op::kReadBufferCapacity:
        case op::kGetPerformance:
        case op::kReadDiscStructure:
        case op::kReadCdMsf:
        case op::kMechanismStatus:
        case op::kReadCd:
            return true;
        default:
            return false;
    }
}

bool CReadOnlyGuard::execute(const ScsiRequest& request, ScsiResult& result) {
    // The direction is checked too, so a listed opcode that carries data to the device is refused.
    if (isReadOnlyOpcode(request.opcode()) && request.direction != ScsiDirection::toDevice) {
        return m_drive.execute(request, result);
    }
    result = ScsiResult{};
    // Sense 05/20/00 is SCSI's illegal request, invalid operation code.
    result.setCheckCondition(0x05, 0x20, 0x00);
    char text[96];
    // For kWrite10 the text names command 2Ah.
    std::snprintf(text, sizeof text, "The read-only guard refused command %02Xh.",
                  request.opcode());
    result.errorText = text;
    return false;
}

}  // namespace platform::scsi
