#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"
#include "vanto/data/StreamCopy.h"

namespace vanto::filesystem::wmd::win32 {

// The lock and wake-up shared by a stream and its transfer: it guards the stream's buffer and
// the operation's state, and every change of either is announced on it, so waiting sides sleep
// until something happened instead of polling.
struct CTransferGate {
    std::mutex mutex;
    std::condition_variable changed;
    // Counts the changes announced.
    std::atomic<std::uint64_t> version{0};

    // Announces a change; called after the change, without the lock.
    void notify() {
        version.fetch_add(1, std::memory_order_acq_rel);
        changed.notify_all();
    }
    // With the lock held and the waiter's condition found false: returns (lock held) after the
    // next change, or after at most slice. A short spin comes first: the other side often
    // answers within microseconds, and a sleep and wake-up cost far more on a busy system.
    void waitForChange(std::unique_lock<std::mutex>& lock,
                       std::chrono::milliseconds slice = std::chrono::milliseconds(200)) {
        const std::uint64_t seen = version.load(std::memory_order_acquire);
        lock.unlock();
        const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        while (std::chrono::steady_clock::now() < spinUntil) {
            if (version.load(std::memory_order_acquire) != seen) {
                lock.lock();
                return;
            }
            std::this_thread::yield();
        }
        lock.lock();
        changed.wait_for(lock, slice,
                         [&] { return version.load(std::memory_order_acquire) != seen; });
    }
};

// One transfer between a device and a framework stream, driven by the device's transfer: a
// download writes the blocks it is handed into the out stream, an upload hands out blocks read
// from the in stream. States: idle, then reading (beginRead) or writing (beginWrite), then
// ended (end); never reset. cancel may come at any time and makes every later call answer
// kResultUserCancelled, which ends the transfer. A download may bound the bytes its out stream
// holds: the transfer then waits for the reader, unless the device is wanted by another thread
// (setDeviceWanted), when the out stream takes the rest at once so that the device is let go.
// An upload whose source is a file of the same device (a "wmd" URI with the operation's device
// id) cannot read it while it holds the device: beginWrite then switches such an in stream to
// blocking transfers, and isSourceOnDevice tells the upload to collect its data before it
// sends. All state is guarded by the gate; any thread.
// The operation owns the thread its transfer runs on and joins it when it goes.
class CWMDStreamOperation : public CObject {
public:
    // A download into the stream; no gate makes one of its own.
    CWMDStreamOperation(const P<IOutStream>& outStream, std::shared_ptr<CTransferGate> gate);
    // An upload from the stream; a total of 0 or less takes the stream's size.
    CWMDStreamOperation(const String& name, const P<IInStream>& inStream,
                        std::shared_ptr<CTransferGate> gate, std::int64_t totalSize);
    ~CWMDStreamOperation() override;

    CWMDStreamOperation(const CWMDStreamOperation&) = delete;
    CWMDStreamOperation& operator=(const CWMDStreamOperation&) = delete;

    // The calls of the device's transfer; each answers a result code (WMDError.h).
    std::int32_t beginRead();
    std::int32_t beginWrite();
    // The name cut to length - 1 characters and a terminator.
    std::int32_t getObjectName(char16_t* buffer, std::uint32_t length);
    std::int32_t setObjectName(const String& name);
    // The attributes, and the name's object format code when format is given.
    std::int32_t getObjectAttributes(std::uint32_t* attributes, std::uint16_t* format);
    std::int32_t setObjectAttributes(std::uint32_t attributes);
    std::int32_t getObjectTotalSize(std::int64_t* size);
    std::int32_t setObjectTotalSize(std::int64_t size);
    // Download: writes length bytes of data into the out stream (length becomes what it took).
    // Upload: fills data with up to length bytes of the in stream, waiting for a writer that
    // fills it from another thread (length becomes what was read, 0 at its end).
    std::int32_t transferObjectData(std::uint8_t* data, std::uint32_t* length);
    std::int32_t end(std::int32_t result);

    String getName();
    void setName(const String& name);
    std::uint32_t getAttributes();
    void setAttributes(std::uint32_t attributes);
    std::int64_t getTotalSize();
    void setTotalSize(std::int64_t size);
    std::int64_t getTransferred();
    // The URI of the out stream for a download, else of the in stream; null when none.
    P<IURI> getSourceUri();
    void setDeviceId(const String& id);
    String getDeviceId();
    bool isRunning();
    // Whether the transfer has begun (it may have ended since).
    bool isStarted();
    void cancel();
    bool isCancelled();
    bool isFinished();
    // The transfer's result once it ended, else kResultPending.
    std::int32_t getResult();

    // A download waits while its out stream holds this many bytes or more (0: no bound).
    void setBufferLimit(std::int64_t bytes);
    // Answers whether another thread waits for the device; a download waiting for room stops
    // waiting while it answers true. Called with the gate held: it must be quick.
    void setDeviceWanted(std::function<bool()> wanted);
    // Whether the upload's source is a file of the operation's device (known from beginWrite).
    bool isSourceOnDevice();
    // Waits until the transfer runs or has finished.
    void waitUntilStarted();
    // Waits until the transfer has finished.
    void waitUntilFinished();
    // Announces a change of the stream's buffer to the transfer.
    void notifyChanged();

    const std::shared_ptr<CTransferGate>& getGate() const { return m_gate; }
    // Keeps the thread the transfer runs on.
    void adoptThread(std::thread thread);

private:
    enum class State { Idle, Reading, Writing, Ended };

    // The answer of the setters and the first test of transferObjectData; gate held.
    std::int32_t check() const;
    std::int32_t cancelledOr(std::int32_t result) const;

    std::shared_ptr<CTransferGate> m_gate;
    P<IOutStream> m_outStream;
    P<IInStream> m_inStream;
    String m_deviceId;
    String m_name;
    std::uint32_t m_attributes = 0;
    std::int64_t m_totalSize = -1;
    std::int64_t m_transferred = 0;
    std::int64_t m_bufferLimit = 0;
    std::function<bool()> m_deviceWanted;
    bool m_sourceOnDevice = false;
    bool m_cancelled = false;
    std::int32_t m_result = 0;
    State m_state = State::Idle;
    std::thread m_thread;
};

// Turns a transfer's progress ticks into calls of a copy listener. A listener that answers
// false cancels the transfer with kResultUserCancelled. Ticks count bytes here.
class CWMDFileProgress : public CObject {
public:
    CWMDFileProgress(ICopyFileProgessListener* listener, std::int64_t totalSize);

    std::int32_t begin(std::int64_t ticks);
    std::int32_t progress(std::int64_t ticks);
    std::int32_t end();
    std::int32_t end2(std::int32_t result);

    std::int32_t getLastResult() const { return m_lastResult; }
    std::int64_t getTotalSize() const { return m_totalSize; }

private:
    P<ICopyFileProgessListener> m_listener;
    std::int64_t m_totalSize;
    std::int64_t m_bytesPerTick = 0;
    std::int32_t m_lastResult = 0;
};

}  // namespace vanto::filesystem::wmd::win32
