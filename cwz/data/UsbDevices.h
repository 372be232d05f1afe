#pragma once
// The USB sticks and memory cards the car wizard can write to: the system layer's removable
// volumes, each with its mount point (the "drive letter", with a trailing "/"), a description,
// its size and what identifies the medium beyond its mount point (the disk's serial number and
// the file system's label). The monitor tells its wx handlers when the list may have changed
// (CUsbDevicesChangedEvent); it lists afresh on every call.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <wx/event.h>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/VolumeMonitor.h"

namespace cwz::data {

class IUsbDevice : public virtual vanto::IBase {
public:
    virtual vanto::String getPath() const = 0;
    virtual vanto::String getDescription() const = 0;
    virtual std::uint64_t getSize() const = 0;
    // Serial number and label of the medium; empty when the system does not tell.
    virtual vanto::String getIdentity() const = 0;
};

class CUsbDevice : public vanto::CObject, public IUsbDevice {
public:
    CUsbDevice(vanto::String path, vanto::String description, std::uint64_t size,
               vanto::String identity)
        : m_path(std::move(path)),
          m_description(std::move(description)),
          m_size(size),
          m_identity(std::move(identity)) {}
    vanto::String getPath() const override { return m_path; }
    vanto::String getDescription() const override { return m_description; }
    std::uint64_t getSize() const override { return m_size; }
    vanto::String getIdentity() const override { return m_identity; }

private:
    vanto::String m_path;
    vanto::String m_description;
    std::uint64_t m_size;
    vanto::String m_identity;
};

wxDECLARE_EVENT(EVT_CWZ_DEVICES_CHANGED, wxCommandEvent);

class CUsbDeviceMonitor : public vanto::CObject, public vanto::win32::IVolumeChangeListener {
public:
    using Lister = std::function<std::vector<vanto::P<IUsbDevice>>()>;

    // The system layer's removable volumes.
    CUsbDeviceMonitor();
    // The devices of a lister of the caller's (tests).
    explicit CUsbDeviceMonitor(Lister lister);
    ~CUsbDeviceMonitor() override;

    std::vector<vanto::P<IUsbDevice>> getDevices();
    void registerHandler(wxEvtHandler* handler);
    void unregisterHandler(wxEvtHandler* handler);
    // Starts listening to the system layer's volume changes (on the GUI thread; no error when
    // the monitor cannot be made, then only notifyChanged tells).
    void watch();
    // Tells every handler that the list may have changed.
    void notifyChanged();
    void onVolumeChanged(const vanto::String& rootPath, bool added) override;

    // The removable volumes of the system layer.
    static std::vector<vanto::P<IUsbDevice>> listRemovableVolumes();

private:
    Lister m_lister;
    std::mutex m_lock;
    std::vector<wxEvtHandler*> m_handlers;
    vanto::P<vanto::win32::CVolumeMonitor> m_monitor;
};

}  // namespace cwz::data
