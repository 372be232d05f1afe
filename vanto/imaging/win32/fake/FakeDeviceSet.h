#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::imaging::win32::fake {

// Portable devices kept in a folder, one subfolder per device:
//   device.txt   "key=value" lines: id, name, manufacturer, description, type, serial,
//                readsize and writesize (the optimal block sizes), failafter (a write that
//                would pass this many bytes of one object fails), noflags (the device keeps
//                no hidden or read-only flags)
//   objects.txt  one object a line, tab-separated: id, parent id, kind (storage, folder or
//                file), name, original file name, format (a WpdFormat name, or "code:" and a
//                decimal object format code), size ("?" when the device does not report it),
//                free space, and optionally created and modified (framework microseconds) and
//                flags ("h" hidden, "r" read-only); "-" for an absent value; names %-escaped
//   data/<id>    the contents of a file
// A device is connected while its device.txt exists; detach and attach rename it and tell the
// watcher. Every block a writer or a sent object is given is logged. An object being sent has
// no entry until it is complete.
class CFakeDeviceSet : public CObject, public IDeviceBackend {
public:
    // Who changes the set's folder while it is in use.
    enum class Edits {
        // Tests edit it between calls: every change goes straight to the files, and the object
        // list is read again whenever its file changed.
        Outside,
        // Only this set, through one connection per device: each device's object list stays in
        // memory, new entries are written in batches and when the connection closes.
        OwnOnly,
    };

    explicit CFakeDeviceSet(std::string folder, Edits edits = Edits::Outside);

    std::vector<std::string> getDeviceIds() override;
    DeviceFacts getDeviceFacts(const std::string& id) override;
    P<IDeviceConnection> open(const std::string& id) override;
    void watch(IDeviceEventSink* sink) override;

    // Connects or disconnects the device of the subfolder and tells the watcher.
    void attach(const std::string& subfolder);
    void detach(const std::string& subfolder);

    // The sizes of the blocks writers were given, and the commits ("commit"), in order.
    std::vector<std::string> takeWriteLog();
    void log(const std::string& entry);

    const std::string& getFolder() const { return m_folder; }
    Edits getEdits() const { return m_edits; }
    // The subfolder of a connected device; CError when none has the id.
    std::string folderOf(const std::string& id);

private:
    std::string m_folder;
    Edits m_edits;
    std::mutex m_mutex;
    IDeviceEventSink* m_sink = nullptr;
    std::vector<std::string> m_writeLog;
};

}  // namespace vanto::imaging::win32::fake
