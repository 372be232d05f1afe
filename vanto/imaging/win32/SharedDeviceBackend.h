#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::imaging::win32 {

// One connection per device for everything in the process that reaches portable devices (the
// "wpd" and the "wmd" file systems alike), over another backend. A device is opened on first
// use and kept open until it leaves; every call on it, readers and writers included, runs under
// the device's own lock, so calls of different threads take turns while a transfer holds the
// device for its whole length. The lock is recursive: a sink or source of a transfer may ask
// the same device about other objects on the transfer's thread. A connection is wanted
// (isWanted) while another thread waits for the device's lock.
//
// Any number of sinks may watch; each is told of every arrival and removal, on the thread of
// the inner backend's notice, after the connection of a device that left was dropped.
// unwatch returns only when no call to the sink runs. Thread-safe.
class CSharedDeviceBackend : public CObject, public IDeviceBackend {
public:
    explicit CSharedDeviceBackend(const P<IDeviceBackend>& inner);
    ~CSharedDeviceBackend() override;

    std::vector<std::string> getDeviceIds() override;
    DeviceFacts getDeviceFacts(const std::string& id) override;
    // The device's shared connection; CError when it cannot be opened.
    P<IDeviceConnection> open(const std::string& id) override;
    // Adds the sink (null removes every sink).
    void watch(IDeviceEventSink* sink) override;
    void unwatch(IDeviceEventSink* sink) override;

    // Closes the connection of the device (the next call opens it again).
    void forget(const std::string& id);

    const P<IDeviceBackend>& getInner() const { return m_inner; }

private:
    class CFanOut;
    struct Entry;

    void arrived(const std::string& id);
    void removed(const std::string& id);

    P<IDeviceBackend> m_inner;
    P<CFanOut> m_fanOut;
    std::mutex m_cacheMutex;
    std::map<std::string, std::shared_ptr<Entry>> m_cache;
    // Recursive: a sink may add or remove sinks while it is told.
    std::recursive_mutex m_sinkMutex;
    std::vector<IDeviceEventSink*> m_sinks;
};

// The backend every part of the process shares: the system's MTP devices unless another was
// set. Both calls are thread-safe.
P<CSharedDeviceBackend> getSharedDeviceBackend();
// Puts another backend (a fake set in the tests) in place of the system's for everything made
// afterwards; null goes back to the system's.
void setSharedDeviceBackend(const P<IDeviceBackend>& inner);

}  // namespace vanto::imaging::win32
