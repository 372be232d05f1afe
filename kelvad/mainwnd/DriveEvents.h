#pragma once
// The main window's drive-event listeners and the volume events that reach them: a medium
// (a disc in an optical drive) or a device (any other volume) arriving or going.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/mainwnd/DriveEventListener.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/win32/MountTable.h"
#include "vanto/win32/VolumeMonitor.h"

struct SDriveEvent {
    std::u16string root;
    bool arrived = true;
    bool medium = false;
};

// The listeners in the order they were added, not owned; each stands in the list once. GUI
// thread only.
class CDriveEventListeners {
public:
    // Appends the listener unless it is in the list already.
    void Add(IDriveEventListener* listener);
    // Removes the listener wherever it stands.
    void Remove(IDriveEventListener* listener);
    // Tells every listener of the event. A listener may add or remove listeners (itself among
    // them) while it is told: the walk goes over the list as it stood, and a listener removed
    // in the meantime is not told any more.
    void Dispatch(const SDriveEvent& event);

    const std::vector<IDriveEventListener*>& Listeners() const { return m_listeners; }

private:
    bool Contains(const IDriveEventListener* listener) const;

    std::vector<IDriveEventListener*> m_listeners;
};

// Whether a mounted volume is a medium: a file system on an optical drive, or one of the disc
// file systems.
bool isMediumMount(const vanto::win32::MountEntry& entry);

// The volume events of the system layer turned into drive events for the listeners; made and
// used on the GUI thread, whose loop delivers the volume changes.
class CDriveEventSource : public vanto::CObject, public vanto::win32::IVolumeChangeListener {
public:
    explicit CDriveEventSource(CDriveEventListeners& listeners);
    ~CDriveEventSource() override;
    CDriveEventSource(const CDriveEventSource&) = delete;
    CDriveEventSource& operator=(const CDriveEventSource&) = delete;

    // Starts watching the mount table; false when it cannot be watched.
    bool Start();
    void Stop();

    // A volume came or went; arrivals are classified with the mount table as it is now,
    // removals as the volume was when it came.
    void onVolumeChanged(const vanto::String& rootPath, bool added) override;
    // The same with the mount table given.
    void OnVolumeChanged(const std::string& root, bool added,
                         const std::vector<vanto::win32::MountEntry>& table);

private:
    bool IsMedium(const std::string& root,
                  const std::vector<vanto::win32::MountEntry>& table) const;

    CDriveEventListeners& m_listeners;
    vanto::P<vanto::win32::CVolumeMonitor> m_monitor;
    // The volumes seen and whether each is a medium.
    std::map<std::string, bool> m_media;
};
