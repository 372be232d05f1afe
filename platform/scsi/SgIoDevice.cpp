/*
 * Sends command blocks to a block node through SG_IO and turns the three layers of failure (the
 * system call, the host or driver, the drive) into one ScsiResult. open(), lock() and unlock() all
 * go through reopen(), which replaces the descriptor and records the outcome in m_osError and
 * m_errorText. execute() needs a descriptor from one of them and reports its own failures only in
 * the result, leaving the stored open error alone.
 */
#include "platform/scsi/SgIoDevice.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/scsi/OsErrorText.h"

namespace platform::scsi {

namespace {

// Kernel host and driver status values (drivers/scsi): sense data present, command timed out.
constexpr unsigned kDriverSense = 0x08;
constexpr unsigned kDriverTimeout = 0x06;
constexpr unsigned kHostTimeout = 0x03;

class CRealSgIoSystem : public ISgIoSystem {
public:
    int openDevice(const char* path, int flags) override { return ::open(path, flags); }
    int sendCommand(int fd, sg_io_hdr& header) override { return ::ioctl(fd, SG_IO, &header); }
};

int dataDirection(ScsiDirection direction) {
    switch (direction) {
        case ScsiDirection::fromDevice:
            return SG_DXFER_FROM_DEV;
        case ScsiDirection::toDevice:
            return SG_DXFER_TO_DEV;
        case ScsiDirection::none:
            break;
    }
    return SG_DXFER_NONE;
}

}  // namespace

ISgIoSystem& realSgIoSystem() {
    static CRealSgIoSystem system;
    return system;
}

CSgIoDevice::CSgIoDevice(std::string path, ISgIoSystem& system)
    : m_path(std::move(path)), m_system(system) {}

// Closes the old descriptor first, since an exclusive one still held would make a new exclusive
// open fail with EBUSY. When the open fails, no descriptor is left and execute() answers EBADF
// until a later open succeeds.
bool CSgIoDevice::reopen(int extraFlags) {
    m_fd.reset();
    m_readOnly = false;
    int fd = m_system.openDevice(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | extraFlags);
    // The read-only fallback is for plain opens only; a refused exclusive open goes back to lock()
    // as a failure.
    if (fd < 0 && (errno == EROFS || errno == EACCES) && (extraFlags & O_EXCL) == 0) {
        // SG_IO works on a read-only descriptor for the commands the kernel deems safe.
        const int firstError = errno;
        fd = m_system.openDevice(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // When both attempts fail, the reason given is that of the read-write open, not of the
            // fallback.
            errno = firstError;
        } else {
            m_readOnly = true;
            m_readOnlyReason = firstError;
        }
    }
    if (fd < 0) {
        m_osError = errno;
        m_errorText = describeOsError(m_osError, m_path, OsErrorContext::open,
                                      m_osError == EACCES ? owningGroupName(m_path) : "");
        return false;
    }
    m_fd.reset(fd);
    m_osError = 0;
    m_errorText.clear();
    return true;
}

bool CSgIoDevice::open() {
    m_locked = false;
    return reopen(0);
}

bool CSgIoDevice::lock() {
    // The exclusive claim belongs to the descriptor, so locking means opening again with O_EXCL.
    m_locked = reopen(O_EXCL);
    if (!m_locked) {
        // Keep the drive usable without the lock; the text of the refusal stays.
        const int error = m_osError;
        // The plain reopen below overwrites the stored error, or clears it on success, so the
        // refusal is saved here and put back afterwards.
        const std::string text = m_errorText;
        reopen(0);
        m_osError = error;
        m_errorText = text;
    }
    return m_locked;
}

bool CSgIoDevice::unlock() {
    m_locked = false;
    return reopen(0);
}

bool CSgIoDevice::lockExclusive(bool lock, std::string& problem) {
    // this-> is needed because the parameter hides the method of the same name.
    const bool done = lock ? this->lock() : unlock();
    problem = done ? std::string() : m_errorText;
    return done;
}

void CSgIoDevice::fail(ScsiResult& result, int error, const std::string& text) const {
    result.osError = error;
    result.errorText = text;
}

// Checks the request before touching the device, then judges the outcome from the outside in:
// system call, host and driver status, and last the drive's own status. The result is reset first,
// so nothing of an earlier command remains in it.
bool CSgIoDevice::execute(const ScsiRequest& request, ScsiResult& result) {
    result = ScsiResult{};
    if (!isValidCdbLength(request.cdbLength)) {
        fail(result, EINVAL, "Wrong SCSI-Command");
        return false;
    }
    if (request.data.size() > kMaxTransferLength) {
        fail(result, EINVAL, "Transfer larger than the drive buffer");
        return false;
    }
    if (!m_fd) {
        fail(result, EBADF, "Not allocated");
        return false;
    }
    // The header takes a non-const pointer to the command, so it gets a copy.
    std::array<std::uint8_t, 16> cdb = request.cdb;
    sg_io_hdr header{};
    header.interface_id = 'S';
    // A request without a buffer goes out with no data phase, whatever direction it names.
    header.dxfer_direction =
        request.data.empty() ? SG_DXFER_NONE : dataDirection(request.direction);
    header.cmd_len = request.cdbLength;
    header.mx_sb_len = static_cast<unsigned char>(kSenseLength);
    header.dxfer_len = header.dxfer_direction == SG_DXFER_NONE
                           ? 0
                           : static_cast<unsigned int>(request.data.size());
    header.dxferp = header.dxfer_len != 0 ? request.data.data() : nullptr;
    header.cmdp = cdb.data();
    header.sbp = result.sense.data();
    // Without the clamp a negative time-out would wrap to a huge unsigned value; zero becomes 1
    // ms.
    header.timeout =
        static_cast<unsigned int>(std::clamp<long long>(request.timeout.count(), 1, 0x7FFFFFFF));

    if (m_system.sendCommand(m_fd.get(), header) < 0) {
        // Saved at once, because building the text below may change errno.
        const int error = errno;
        if (error == EPERM && m_readOnly && m_readOnlyReason == EACCES) {
            // The kernel lets a read-only descriptor send only commands that read; the way
            // out is write access to the device, not a capability.
            fail(result, error,
                 describeOsError(EACCES, m_path, OsErrorContext::command, owningGroupName(m_path)));
        } else {
            fail(result, error, describeOsError(error, m_path, OsErrorContext::command));
        }
        return false;
    }
    result.status = header.status;
    // resid is the part not moved: 2048 bytes asked with resid 512 gives 1536. A negative resid
    // counts as 0, and one as large as the request gives 0 instead of wrapping.
    result.transferred =
        header.dxfer_len > static_cast<unsigned int>(std::max(header.resid, 0))
            ? header.dxfer_len - static_cast<unsigned int>(std::max(header.resid, 0))
            : 0;
    // Sense beyond what the kernel wrote is not the drive's.
    const std::size_t senseWritten = std::min<std::size_t>(header.sb_len_wr, kSenseLength);
    std::fill(result.sense.begin() + static_cast<long>(senseWritten), result.sense.end(), 0);
    // The sense bit alone is no transport failure: driver status 08h passes on to the checks
    // below, while 06h is left over after the mask and is reported as a time-out.
    if (header.host_status != 0 || (header.driver_status & ~kDriverSense) != 0) {
        const bool timedOut =
            (header.driver_status & 0x0F) == kDriverTimeout || header.host_status == kHostTimeout;
        char text[128];
        std::snprintf(text, sizeof text,
                      timedOut ? "SCSI I/O: Timeout (host status %u, driver status %u)"
                               : "SCSI I/O: Error (host status %u, driver status %u)",
                      header.host_status, header.driver_status);
        fail(result, timedOut ? ETIMEDOUT : EIO, text);
        return false;
    }
    // Sense data with a real key can arrive under a good status; raising the status keeps
    // succeeded() in step with the value returned. Key 0 is no error and stays good.
    if (result.status == kStatusGood && senseWritten > 0 && (result.sense[2] & 0x0F) != 0 &&
        (header.driver_status & kDriverSense) != 0) {
        result.status = kStatusCheckCondition;
    }
    // osError stays 0 here, as the system did carry the command; the caller decides by status and
    // sense.
    if (result.status != kStatusGood) {
        char text[96];
        std::snprintf(text, sizeof text, "Check condition: sense %02X/%02X/%02X", result.senseKey(),
                      result.asc(), result.ascq());
        result.errorText = text;
        return false;
    }
    return true;
}

}  // namespace platform::scsi
