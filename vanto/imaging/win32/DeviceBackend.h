#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/imaging/win32/WpdTypes.h"

namespace vanto::imaging::win32 {

// The facts of a device as its driver reports them; texts UTF-8, empty when unknown.
struct DeviceFacts {
    std::string id;
    std::string friendlyName;
    std::string manufacturer;
    std::string description;
    // A WPD device type (0 generic ... 4 video); none when the device does not tell.
    std::optional<std::int32_t> deviceType;
    // Where the device's icon lies; empty for none.
    std::string iconPath;
};

// The properties of one object on a device. Absent values are those the device does not
// report. Times are framework microseconds.
struct ObjectFacts {
    std::optional<std::string> name;
    std::optional<std::string> originalFileName;
    std::optional<std::uint64_t> size;
    WpdContentType contentType = WpdContentType::Unspecified;
    WpdFormat format = WpdFormat::Unspecified;
    std::optional<std::int64_t> authored;
    std::optional<std::int64_t> created;
    std::optional<std::int64_t> modified;
    // Storages only.
    std::optional<std::uint64_t> freeSpace;
    // Flags kept by devices that have them.
    bool hidden = false;
    bool readOnly = false;
};

// What a new object is to be.
struct NewObject {
    std::string parentId;
    std::string name;
    WpdContentType contentType = WpdContentType::GenericFile;
    WpdFormat format = WpdFormat::Unspecified;
    // The object format code the device stores when not 0; it takes the place of format.
    std::uint16_t formatCode = 0;
    std::uint64_t size = 0;
    // Framework microseconds; absent to leave the device's own.
    std::optional<std::int64_t> created;
    std::optional<std::int64_t> modified;
};

// Takes the next block of an object being read; false cancels the transfer.
using DeviceDataSink = std::function<bool(const std::uint8_t* data, std::uint32_t count)>;
// Fills up to count bytes of an object being sent: the bytes given, 0 when the data ended
// early, a negative value to cancel the transfer.
using DeviceDataSource = std::function<std::int64_t(std::uint8_t* data, std::uint32_t count)>;

// Told the bytes of an object read so far; false cancels the transfer.
using DeviceReadProgress = std::function<bool(std::uint64_t done)>;

// The result of a transfer between the device and a sink or source.
enum class TransferResult { Done, Cancelled };

// The contents of an object being read. Errors are CError.
class IDeviceReader : public virtual IBase {
public:
    // The size the device reads best in.
    virtual std::uint32_t getOptimalSize() = 0;
    // Up to count bytes; 0 at the end of the object.
    virtual std::uint32_t read(void* buffer, std::uint32_t count) = 0;
};

// The contents of an object being created. The device takes exactly the announced size.
// Releasing a writer that was not committed leaves nothing on the device.
class IDeviceWriter : public virtual IBase {
public:
    virtual std::uint32_t getOptimalSize() = 0;
    virtual void write(const void* buffer, std::uint32_t count) = 0;
    // Completes the object; gives its object id.
    virtual std::string commit() = 0;
};

// An opened device. Object ids are the device's; "DEVICE" is the device object, whose
// children are the storages. Every failure is a CError with the device's reason.
class IDeviceConnection : public virtual IBase {
public:
    virtual std::vector<std::string> getChildren(const std::string& parentId) = 0;
    virtual ObjectFacts getFacts(const std::string& objectId) = 0;
    // Empty when the device has none.
    virtual std::string getSerialNumber() = 0;
    virtual P<IDeviceReader> openReader(const std::string& objectId) = 0;
    virtual P<IDeviceWriter> createObject(const NewObject& object) = 0;
    // Gives the new folder's id.
    virtual std::string createFolder(const std::string& parentId, const std::string& name) = 0;
    virtual void remove(const std::string& objectId, bool recursive) = 0;
    // Gives the object another name in its folder.
    virtual void rename(const std::string& objectId, const std::string& newName) = 0;
    // Sets the flags a device keeps; CError for a device that keeps none.
    virtual void setFlags(const std::string& objectId, bool hidden, bool readOnly) = 0;
    // Every child of the parent with its facts, in the device's order. By default one
    // question per child; devices that list names and sizes at once answer in one.
    virtual std::vector<std::pair<std::string, ObjectFacts>> listChildren(
        const std::string& parentId);
    // Streams an object's contents to the sink in the device's blocks, on the calling thread.
    virtual TransferResult readObject(const std::string& objectId, const DeviceDataSink& sink) = 0;
    // Writes an object's contents to an open local file from its current offset, on the
    // calling thread, telling progress after each block; a failed local write is a CError.
    // The file does not pass through the caller's buffers. By default through readObject.
    virtual TransferResult readObjectToFile(const std::string& objectId, int fd,
                                            const DeviceReadProgress& progress);
    // Creates the object from the source's bytes (exactly the announced size), on the calling
    // thread. A cancelled or failed transfer leaves nothing of the object on the device; the
    // id is empty when cancelled.
    virtual std::string sendObject(const NewObject& object, const DeviceDataSource& source) = 0;
    // Whether another thread waits for its turn on the device now: a transfer that could wait
    // for its other end should rather finish and let the device go. By default no.
    virtual bool isWanted() { return false; }
    // A number that changes with every change of the device's objects made through this
    // connection (each changing call adds exactly one) or noticed from outside; none when the
    // connection keeps no such number, and then nothing may be concluded from it. By default
    // none.
    virtual std::optional<std::uint64_t> getChangeCount() { return std::nullopt; }
    // Changes of the device's objects made outside this process that the connection noticed
    // (a fake device's folder edited between calls). By default none.
    virtual std::uint64_t getOutsideChanges() { return 0; }
};

// Told of devices that arrive and leave; may be called on any thread.
class IDeviceEventSink : public virtual IBase {
public:
    virtual void onDeviceArrived(const std::string& id) = 0;
    virtual void onDeviceRemoved(const std::string& id) = 0;
};

// The way to the computer's portable devices: the media transfer protocol library on this
// system, a set of fake devices in the tests.
class IDeviceBackend : public virtual IBase {
public:
    // The ids of the devices connected now.
    virtual std::vector<std::string> getDeviceIds() = 0;
    // CError for an id of no connected device.
    virtual DeviceFacts getDeviceFacts(const std::string& id) = 0;
    virtual P<IDeviceConnection> open(const std::string& id) = 0;
    // Starts telling the sink of arrivals and removals (null stops it).
    virtual void watch(IDeviceEventSink* sink) = 0;
    // Stops telling the sink; returns once no call to it runs. By default watch(null).
    virtual void unwatch(IDeviceEventSink* sink);
};

}  // namespace vanto::imaging::win32
