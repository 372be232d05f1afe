#pragma once

#include <cstdint>

#include "platform/scsi/ScsiCommand.h"

namespace platform::scsi {

// Whether a command only reads: INQUIRY, TEST UNIT READY, REQUEST SENSE, GET CONFIGURATION,
// READ TOC/PMA/ATIP, READ DISC INFORMATION, READ TRACK INFORMATION, READ CAPACITY, MODE SENSE,
// the reads (READ(10/12), READ CD, READ CD MSF, READ SUB-CHANNEL, READ HEADER, READ DISC
// STRUCTURE, READ BUFFER CAPACITY), GET EVENT STATUS, GET PERFORMANCE and MECHANISM STATUS.
// Everything else (writes, BLANK, FORMAT UNIT, CLOSE TRACK/SESSION, mode selects, tray
// movements, vendor commands) may change the drive or the disc.
bool isReadOnlyOpcode(std::uint8_t opcode);

// A transport in front of a real drive that lets only read-only commands through; any other
// command never reaches the drive and fails with ILLEGAL REQUEST / INVALID COMMAND OPERATION
// CODE (05/20/00) and a text naming the opcode. Tests reach real drives only through it.
// Borrows the transport behind it, which must outlive the guard. Threads as the transport.
class CReadOnlyGuard : public IScsiTransport {
public:
    explicit CReadOnlyGuard(IScsiTransport& drive) : m_drive(drive) {}
    bool execute(const ScsiRequest& request, ScsiResult& result) override;
    // Keeping other programs out changes neither the drive nor the disc: passed on.
    bool lockExclusive(bool lock, std::string& problem) override {
        return m_drive.lockExclusive(lock, problem);
    }

private:
    IScsiTransport& m_drive;
};

}  // namespace platform::scsi
