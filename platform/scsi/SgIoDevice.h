#pragma once

#include <string>

#include "platform/scsi/ScsiCommand.h"
#include "vanto/win32/UniqueFd.h"

struct sg_io_hdr;

namespace platform::scsi {

// The system calls the SG_IO device makes; tests put refusals of the system in their place.
// Implementations answer as the system does: -1 with errno set on failure.
class ISgIoSystem {
public:
    virtual ~ISgIoSystem() = default;
    virtual int openDevice(const char* path, int flags) = 0;
    virtual int sendCommand(int fd, sg_io_hdr& header) = 0;
};

// The system's own calls (open(2) and ioctl(SG_IO)).
ISgIoSystem& realSgIoSystem();

// One optical drive reached through the kernel's SG_IO on its block node (/dev/srN).
//
// open() opens the node read-write and non-blocking (no disc needed), or read-only where
// read-write is refused; lock() opens it again with O_EXCL so that no other program can use
// it until unlock() (the kernel answers EBUSY while a file system of the disc is mounted or
// another program holds it exclusively). Every refusal of the system is kept as its errno and
// a text for the user (describeOsError). Commands longer than their time-out are ended by the
// kernel. Owns the descriptor; used by one thread at a time; never throws.
class CSgIoDevice : public IScsiTransport {
public:
    explicit CSgIoDevice(std::string path, ISgIoSystem& system = realSgIoSystem());

    bool open();
    bool lock();
    bool unlock();
    void close() { m_fd.reset(); }
    bool isOpen() const { return m_fd.isValid(); }
    bool isLocked() const { return m_locked; }
    bool isReadOnly() const { return m_readOnly; }

    const std::string& path() const { return m_path; }
    // The errno and text of the last failed open, lock or unlock; 0 and empty after success.
    int lastOsError() const { return m_osError; }
    const std::string& lastErrorText() const { return m_errorText; }

    bool execute(const ScsiRequest& request, ScsiResult& result) override;
    bool lockExclusive(bool lock, std::string& problem) override;

private:
    bool reopen(int extraFlags);
    void fail(ScsiResult& result, int error, const std::string& text) const;

    std::string m_path;
    ISgIoSystem& m_system;
    vanto::win32::CUniqueFd m_fd;
    bool m_locked = false;
    // Opened read-only because read-write was refused (with this errno).
    bool m_readOnly = false;
    int m_readOnlyReason = 0;
    int m_osError = 0;
    std::string m_errorText;
};

}  // namespace platform::scsi
