/*
 * Carries one object's bytes between a device transfer and a framework stream, and reports copy
 * progress to a listener. The transfer calls beginRead or beginWrite, then transferObjectData
 * block by block, then end, while the caller's side asks for state, cancels or waits. These steps
 * and a cancel are made under the gate's mutex and announced with notify once it is released,
 * which wakes whoever sleeps in waitForChange. The mutex is not recursive, so code that holds it
 * must not call a public method that locks it again. CWMDFileProgress stands apart: it takes no
 * lock and turns ticks into byte counts.
 */
#include "vanto/filesystem/wmd/win32/WMDStreamOperation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDInterfaces.h"
#include "vanto/filesystem/wmd/win32/WMDStreams.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"

namespace vanto::filesystem::wmd::win32 {

namespace {

// How often a download waiting for room asks whether the device is wanted elsewhere.
constexpr std::chrono::milliseconds kWantedCheckSlice(20);

// Puts a new gate in place of a null one, so the methods below can lock m_gate without testing it.
std::shared_ptr<CTransferGate> gateOr(std::shared_ptr<CTransferGate> gate) {
    return gate ? std::move(gate) : std::make_shared<CTransferGate>();
}

}  // namespace

CWMDStreamOperation::CWMDStreamOperation(const P<IOutStream>& outStream,
                                         std::shared_ptr<CTransferGate> gate)
    : m_gate(gateOr(std::move(gate))), m_outStream(outStream) {}

CWMDStreamOperation::CWMDStreamOperation(const String& name, const P<IInStream>& inStream,
                                         std::shared_ptr<CTransferGate> gate,
                                         std::int64_t totalSize)
    : m_gate(gateOr(std::move(gate))),
      m_inStream(inStream),
      m_name(name),
      m_attributes(kUploadAttributes),
      m_totalSize(totalSize) {
    // The size is asked under the gate because a writer on another thread may be filling the same
    // buffer.
    if (m_totalSize <= 0 && m_inStream) {
        const std::lock_guard lock(m_gate->mutex);
        m_totalSize = m_inStream->getSize();
    }
}

// Cancels and wakes the transfer before joining, so that one waiting for data or room gives up.
// The lock must be gone by the time of the join: the transfer needs it to finish.
CWMDStreamOperation::~CWMDStreamOperation() {
    {
        const std::lock_guard lock(m_gate->mutex);
        m_cancelled = true;
    }
    m_gate->notify();
    if (m_thread.joinable()) {
        // A thread that joined itself would get a std::system_error instead of ending.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            // The transfer's own thread let go of the last reference: it ends right after.
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
}

// To be called at most once per operation: assigning over a std::thread that is still joinable
// ends the program.
void CWMDStreamOperation::adoptThread(std::thread thread) {
    m_thread = std::move(thread);
}

// Lets a cancel outrank the result of a call that otherwise succeeded. The gate must be held.
std::int32_t CWMDStreamOperation::cancelledOr(std::int32_t result) const {
    return m_cancelled ? kResultUserCancelled : result;
}

// Before beginRead or beginWrite the answer is kResultFail, so a setter called that early stores
// its value and still reports a failure.
std::int32_t CWMDStreamOperation::check() const {
    switch (m_state) {
        case State::Idle:
            return kResultFail;
        case State::Writing:
            if (!m_inStream) {
                return kResultFail;
            }
            if (m_cancelled) {
                return kResultUserCancelled;
            }
            // A source that was closed, is drained and fell short of the announced total counts as
            // cancelled: with a total of 1000 and 400 transferred, the file would be incomplete.
            // With a total of 0 or less there is nothing to compare, and the same end is a normal
            // one.
            if (m_inStream->isClosed() && m_totalSize > 0 && m_transferred < m_totalSize &&
                m_inStream->isEndOfStream() && m_inStream->getSize() == 0) {
                return kResultUserCancelled;
            }
            return kResultOk;
        // Covers Reading and Ended. An upload that has ended has no out stream and so gets
        // kResultFail.
        default:
            if (!m_outStream) {
                return kResultFail;
            }
            if (m_outStream->isClosed() || m_cancelled) {
                return kResultUserCancelled;
            }
            return kResultOk;
    }
}

// Succeeds once per operation, since the state does not return to Idle. The notify wakes
// waitUntilStarted.
std::int32_t CWMDStreamOperation::beginRead() {
    std::int32_t result = kResultOk;
    {
        const std::lock_guard lock(m_gate->mutex);
        if (m_state != State::Idle || !m_outStream) {
            return kResultFail;
        }
        if (m_outStream->isClosed() || m_cancelled) {
            return kResultUserCancelled;
        }
        m_state = State::Reading;
        m_transferred = 0;
    }
    m_gate->notify();
    return result;
}

// Compares the source's device with the operation's own, so the device id and the source URI must
// be set before the transfer begins.
std::int32_t CWMDStreamOperation::beginWrite() {
    // A source file on this device: its download must not wait for a device the upload holds.
    bool sourceOnDevice = false;
    // getDeviceId and getSourceUri lock the gate themselves, so this part has to stay ahead of the
    // locked block below.
    const String deviceId = getDeviceId();
    if (const P<IURI> source = getSourceUri(); source && !deviceId.isEmpty() &&
                                               source->isScheme(String("wmd")) &&
                                               deviceIdOfUri(*source) == deviceId) {
        sourceOnDevice = true;
        if (auto* in = dynamic_cast<CWMDFileInStream*>(m_inStream.get())) {
            in->setThreaded(false);
        }
    }
    {
        const std::lock_guard lock(m_gate->mutex);
        if (m_state != State::Idle || !m_inStream) {
            return kResultFail;
        }
        // Nothing is left to send although bytes were announced. A closed, empty source with a
        // total of 0 passes and becomes an empty object.
        if (m_inStream->isClosed() && m_inStream->getSize() == 0 && m_totalSize > 0) {
            return kResultUserCancelled;
        }
        if (m_cancelled) {
            return kResultUserCancelled;
        }
        m_state = State::Writing;
        m_transferred = 0;
        m_sourceOnDevice = sourceOnDevice;
    }
    m_gate->notify();
    return kResultOk;
}

std::int32_t CWMDStreamOperation::getObjectName(char16_t* buffer, std::uint32_t length) {
    const std::lock_guard lock(m_gate->mutex);
    if (m_name.isEmpty() || !buffer || length == 0) {
        return kResultFail;
    }
    const std::u16string name = m_name.toStdU16String();
    // length counts the terminator: "photo.jpg" with a length of 6 gives "photo" and the
    // terminator. A length of 1 leaves no room for a character and fails.
    const std::size_t count = std::min<std::size_t>(name.size(), length - 1);
    if (count == 0) {
        return kResultFail;
    }
    std::copy_n(name.begin(), count, buffer);
    buffer[count] = u'\0';
    return cancelledOr(kResultOk);
}

std::int32_t CWMDStreamOperation::setObjectName(const String& name) {
    const std::lock_guard lock(m_gate->mutex);
    // Stored before check is asked, so the name is kept even when the answer is a failure.
    m_name = name;
    return check();
}

std::int32_t CWMDStreamOperation::getObjectAttributes(std::uint32_t* attributes,
                                                      std::uint16_t* format) {
    const std::lock_guard lock(m_gate->mutex);
    if (attributes) {
        *attributes = m_attributes;
    }
    // The format is worked out from the current name, so a rename before this call changes it.
    // Either pointer may be null.
    if (format) {
        *format = formatCodeForFileName(m_name.toStdString());
    }
    return cancelledOr(kResultOk);
}

std::int32_t CWMDStreamOperation::setObjectAttributes(std::uint32_t attributes) {
    const std::lock_guard lock(m_gate->mutex);
    m_attributes = attributes;
    return check();
}

std::int32_t CWMDStreamOperation::getObjectTotalSize(std::int64_t* size) {
    const std::lock_guard lock(m_gate->mutex);
    if (size) {
        *size = m_totalSize;
    }
    return cancelledOr(kResultOk);
}

std::int32_t CWMDStreamOperation::setObjectTotalSize(std::int64_t size) {
    const std::lock_guard lock(m_gate->mutex);
    m_totalSize = size;
    return check();
}

// Handles one block in the direction chosen at the start. The lock is held except while waiting
// and while announcing, so the stream and the counters change together.
std::int32_t CWMDStreamOperation::transferObjectData(std::uint8_t* data, std::uint32_t* length) {
    std::unique_lock lock(m_gate->mutex);
    if (m_state == State::Idle) {
        return kResultFail;
    }
    if (const std::int32_t checked = check(); checked != kResultOk) {
        return checked;
    }
    if (!data || !length) {
        return kResultInvalidArg;
    }
    if (m_state == State::Writing) {
        // Reads what the writer put in, waiting for it while the stream is open.
        const auto wanted = static_cast<std::int32_t>(std::min<std::uint32_t>(*length, 0x7fffffff));
        std::int32_t got = 0;
        // The first pass reads without waiting. Later passes sleep until something changed, then
        // look at the cancel flag before touching the stream again.
        for (bool first = true;; first = false) {
            if (!first) {
                m_gate->waitForChange(lock);
            }
            if (m_cancelled) {
                break;
            }
            got = m_inStream->read(data, wanted);
            // Zero bytes alone mean that the writer is behind; zero bytes at the end of the stream
            // finish the upload with a length of 0.
            if (got > 0 || m_inStream->isEndOfStream()) {
                break;
            }
        }
        m_transferred += got;
        *length = static_cast<std::uint32_t>(got);
        lock.unlock();
        // The writer waits for the buffer to drain.
        m_gate->notify();
        // Taken again because cancelledOr reads m_cancelled, which may have been set during the
        // announcement.
        lock.lock();
        return cancelledOr(kResultOk);
    }
    if (*length == 0) {
        return kResultInvalidArg;
    }
    // Reading: a bounded out stream makes the transfer wait for the reader.
    while (m_bufferLimit > 0 && !m_cancelled && !m_outStream->isClosed() &&
           m_outStream->getSize() >= m_bufferLimit) {
        // Leaves the wait without an error: the block is then written beyond the bound, so the
        // device can be released sooner.
        if (m_deviceWanted && m_deviceWanted()) {
            break;
        }
        // Nothing announces that the device became wanted: it is asked again after a while.
        m_gate->waitForChange(lock,
                              m_deviceWanted ? kWantedCheckSlice : std::chrono::milliseconds(200));
    }
    // The wait also ends on a cancel or a closed stream, and the block must not be written then.
    if (m_cancelled || m_outStream->isClosed()) {
        return kResultUserCancelled;
    }
    // The accepted length is measured by growth: 900 bytes before and 1300 after make 400. The
    // bound was tested before the write, so with a bound of 1000 this block still goes in whole.
    // Readers that take the gate cannot drain the stream between the two sizes.
    const std::int64_t before = m_outStream->getSize();
    m_outStream->write(data, static_cast<std::int32_t>(*length));
    const std::int64_t grown = m_outStream->getSize() - before;
    *length = static_cast<std::uint32_t>(std::max<std::int64_t>(grown, 0));
    m_transferred += *length;
    lock.unlock();
    m_gate->notify();
    lock.lock();
    return cancelledOr(kResultOk);
}

// Accepts a call from any state, so waiters are released even if the transfer did not begin. The
// result is stored as given, without looking at the cancel flag.
std::int32_t CWMDStreamOperation::end(std::int32_t result) {
    {
        const std::lock_guard lock(m_gate->mutex);
        m_result = result;
        m_state = State::Ended;
    }
    m_gate->notify();
    return kResultOk;
}

String CWMDStreamOperation::getName() {
    const std::lock_guard lock(m_gate->mutex);
    return m_name;
}

void CWMDStreamOperation::setName(const String& name) {
    const std::lock_guard lock(m_gate->mutex);
    m_name = name;
}

std::uint32_t CWMDStreamOperation::getAttributes() {
    const std::lock_guard lock(m_gate->mutex);
    return m_attributes;
}

void CWMDStreamOperation::setAttributes(std::uint32_t attributes) {
    const std::lock_guard lock(m_gate->mutex);
    m_attributes = attributes;
}

std::int64_t CWMDStreamOperation::getTotalSize() {
    const std::lock_guard lock(m_gate->mutex);
    return m_totalSize;
}

// Same field as setObjectTotalSize, but without an answer, so it suits a caller that sets the size
// before the transfer starts.
void CWMDStreamOperation::setTotalSize(std::int64_t size) {
    const std::lock_guard lock(m_gate->mutex);
    m_totalSize = size;
}

std::int64_t CWMDStreamOperation::getTransferred() {
    const std::lock_guard lock(m_gate->mutex);
    return m_transferred;
}

P<IURI> CWMDStreamOperation::getSourceUri() {
    const std::lock_guard lock(m_gate->mutex);
    if (m_outStream) {
        return m_outStream->getURI();
    }
    return m_inStream ? m_inStream->getURI() : nullptr;
}

void CWMDStreamOperation::setDeviceId(const String& id) {
    const std::lock_guard lock(m_gate->mutex);
    m_deviceId = id;
}

String CWMDStreamOperation::getDeviceId() {
    const std::lock_guard lock(m_gate->mutex);
    return m_deviceId;
}

bool CWMDStreamOperation::isRunning() {
    const std::lock_guard lock(m_gate->mutex);
    return m_state == State::Reading || m_state == State::Writing;
}

bool CWMDStreamOperation::isStarted() {
    const std::lock_guard lock(m_gate->mutex);
    return m_state != State::Idle;
}

// Sets a flag and wakes the waiters; the state stays as it is until the transfer calls end. Use
// waitUntilFinished afterwards to know that it has stopped.
void CWMDStreamOperation::cancel() {
    {
        const std::lock_guard lock(m_gate->mutex);
        m_cancelled = true;
    }
    m_gate->notify();
}

bool CWMDStreamOperation::isCancelled() {
    const std::lock_guard lock(m_gate->mutex);
    return m_cancelled;
}

bool CWMDStreamOperation::isFinished() {
    const std::lock_guard lock(m_gate->mutex);
    return m_state == State::Ended;
}

std::int32_t CWMDStreamOperation::getResult() {
    const std::lock_guard lock(m_gate->mutex);
    return m_state == State::Ended ? m_result : kResultPending;
}

// Not announced: a download already waiting sees the new bound when its current slice runs out or
// another change wakes it.
void CWMDStreamOperation::setBufferLimit(std::int64_t bytes) {
    const std::lock_guard lock(m_gate->mutex);
    m_bufferLimit = bytes;
}

// The function runs under the gate, so it must not call back into this operation, which would lock
// up.
void CWMDStreamOperation::setDeviceWanted(std::function<bool()> wanted) {
    const std::lock_guard lock(m_gate->mutex);
    m_deviceWanted = std::move(wanted);
}

bool CWMDStreamOperation::isSourceOnDevice() {
    const std::lock_guard lock(m_gate->mutex);
    return m_sourceOnDevice;
}

void CWMDStreamOperation::waitUntilStarted() {
    std::unique_lock lock(m_gate->mutex);
    while (m_state == State::Idle) {
        m_gate->waitForChange(lock);
    }
}

// Returns only after end. On an operation that nobody starts, or on the transfer's own thread, it
// would wait forever.
void CWMDStreamOperation::waitUntilFinished() {
    std::unique_lock lock(m_gate->mutex);
    while (m_state != State::Ended) {
        m_gate->waitForChange(lock);
    }
}

void CWMDStreamOperation::notifyChanged() {
    m_gate->notify();
}

CWMDFileProgress::CWMDFileProgress(ICopyFileProgessListener* listener, std::int64_t totalSize)
    : m_listener(listener), m_totalSize(totalSize) {}

std::int32_t CWMDFileProgress::begin(std::int64_t ticks) {
    // Whole division: 1000 bytes in 300 ticks give 3 bytes a tick. With more ticks than bytes it
    // gives 0, and progress stays at 0 until the end.
    m_bytesPerTick = ticks > 0 ? m_totalSize / ticks : 0;
    if (m_listener && !m_listener->onProgress(0, m_totalSize)) {
        m_lastResult = kResultUserCancelled;
        return m_lastResult;
    }
    return kResultOk;
}

std::int32_t CWMDFileProgress::progress(std::int64_t ticks) {
    if (!m_listener) {
        return kResultOk;
    }
    // In that example tick 300 reports 900, not 1000; end2 makes up the rest. An unknown, negative
    // total is clamped to 0.
    const std::int64_t done =
        std::clamp<std::int64_t>(m_bytesPerTick * ticks, 0, std::max<std::int64_t>(m_totalSize, 0));
    if (!m_listener->onProgress(done, m_totalSize)) {
        // Kept in m_lastResult so that end still knows of the refusal.
        m_lastResult = kResultUserCancelled;
        return m_lastResult;
    }
    return kResultOk;
}

// Failures and cancels get no closing call, so the listener does not see a full count for a broken
// copy. The listener's answer to the closing call is ignored because there is nothing left to
// stop.
std::int32_t CWMDFileProgress::end2(std::int32_t result) {
    m_lastResult = result;
    if (result < 0 || result == kResultUserCancelled) {
        return kResultOk;
    }
    if (m_listener) {
        m_listener->onProgress(m_totalSize, m_totalSize);
    }
    return kResultOk;
}

// For a transfer that gives no result of its own: a refusal by the listener is carried over, and
// anything else counts as success.
std::int32_t CWMDFileProgress::end() {
    return end2(m_lastResult == kResultUserCancelled ? kResultUserCancelled : kResultOk);
}

}  // namespace vanto::filesystem::wmd::win32
