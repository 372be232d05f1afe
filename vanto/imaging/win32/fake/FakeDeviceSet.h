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
// watcher. Changes go straight to the files. Every block a writer or a sent object is given
// is logged. An object being sent has no entry until it is complete.
class CFakeDeviceSet : public CObject, public IDeviceBackend {
public:
    explicit CFakeDeviceSet(std::string folder);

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
    // The subfolder of a connected device; CError when none has the id.
    std::string folderOf(const std::string& id);

private:
    std::string m_folder;
    std::mutex m_mutex;
    IDeviceEventSink* m_sink = nullptr;
    std::vector<std::string> m_writeLog;
};

}  // namespace vanto::imaging::win32::fake
