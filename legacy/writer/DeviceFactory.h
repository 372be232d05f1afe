#pragma once
// The writer's drivers and the contexts they make for drives: a driver is chosen by the
// engine, the drive's class by the configuration's "Device" model number.

#include <cstdint>
#include <memory>
#include <string>

#include "legacy/writer/DriverConfiguration.h"
#include "legacy/writer/DriverContext.h"
#include "legacy/writer/DriverDescriptors.h"
#include "vorx/Manager.h"

class ScsiDevice;
class ScsiCDRom;

// What a context adds to the command layer's state: the drive objects it owns, the engine
// manager and configuration it keeps referenced, one configuration store per disc type.
struct DeviceContext;

// The driver of one disc type inside a context: the medium table of the context's driver for
// that type and the configuration the type received.
struct MediumDriver {
    const MediumTable* table = nullptr;
    DeviceContext* context = nullptr;
    vorx::IProperties* properties = nullptr;
};

struct DeviceContext : DriverContext {
    vorx::Ref<vorx::IManager> manager;
    vorx::Ref<vorx::IMessageSink> messageSink;
    vorx::Ref<vorx::IProperties> configuration;
    MediumStores mediumStores;
    // One per disc type; the properties are those of mediumStores.
    std::array<MediumDriver, kDiscTypeCount> media;
    int32_t modelNumber = 0;
    bool exactReadBufferSize = true;
    std::unique_ptr<ScsiDevice> device;
    // A read-only view of the same drive sharing the device's data and sense buffers.
    std::unique_ptr<ScsiCDRom> readView;

    DeviceContext();
    ~DeviceContext();
};

// The disc type a medium driver of a context serves (its place among the context's media).
inline int mediumIndexOf(const MediumDriver& medium) {
    return static_cast<int>(&medium - medium.context->media.data());
}

// The drive's identification as the engine shows it.
struct DeviceInformation {
    uint8_t peripheralType = 0;
    std::string vendor;         // 8 characters
    std::string product;        // 16 characters
    std::string revision;       // 4 characters
    std::string vendorProduct;  // 24 characters
    uint8_t adapter = 0;
    uint8_t target = 0;
    uint8_t lun = 0;
    std::string displayName;  // 31 characters
    uint8_t version = 0;
    uint8_t removable = 0;
    std::string driveLetter;  // the device path
    std::string adapterName;  // at most 16 characters
    uint32_t maxTransfer = 0;
};

// Opens the drive at the address through the driver. The engine manager's message sink
// (interface id 19) receives the context's messages. Null when the configuration has no
// "Device" number, the number is -1, or no drive answers at the address.
std::unique_ptr<DeviceContext> createDevice(const DriverDescriptor& descriptor, int16_t adapter,
                                            int16_t target, vorx::IManager* manager,
                                            vorx::IProperties* configuration);
// False when the drive does not answer INQUIRY.
bool getDeviceInfo(DeviceContext& ctx, DeviceInformation& info);
uint8_t* getTransferBuffer(DeviceContext& ctx);
