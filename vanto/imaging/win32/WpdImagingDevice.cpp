/*
 * Describes one portable device by facts read once in the constructor, and builds the "wpd" URIs
 * that name objects on it. Only getSerialNumber goes back to the backend later, opening the
 * device's connection for it. The backend's id is kept both as given, for calls to the backend,
 * and as a String for URIs and callers.
 */
#include "vanto/imaging/win32/WpdImagingDevice.h"

#include "vanto/core/Icon.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/imaging/win32/WpdImagingError.h"

namespace vanto::imaging::win32 {

namespace {

// The icon factory's stock icon of a device.
constexpr std::int32_t kStockDeviceIcon = 6;

String utf8(const std::string& text) {
    return String::fromUTF8Bytes(text);
}

}  // namespace

P<IURI> makeWpdUri(const String& path, const String& deviceId) {
    P<IURI> uri;
    return newURIFromParts(uri, String("wpd"), path, String(""), String(null), String(null),
                           String(null), deviceId);
}

CWpdImagingDevice::CWpdImagingDevice(const P<IDeviceBackend>& backend, const std::string& id)
    : m_backend(backend), m_backendId(id), m_id(utf8(id)) {
    DeviceFacts facts;
    try {
        facts = backend->getDeviceFacts(id);
    } catch (const CError&) {
        // A device that cannot tell its facts keeps empty texts.
    }
    m_manufacturer = utf8(facts.manufacturer);
    m_description = utf8(facts.description);
    m_type = facts.deviceType ? deviceTypeCode(*facts.deviceType) : 0;
    // The first text that is not empty wins: friendly name, then description, then manufacturer,
    // which may itself be empty.
    if (!facts.friendlyName.empty()) {
        m_name = utf8(facts.friendlyName);
    } else if (!facts.description.empty()) {
        m_name = m_description;
    } else {
        m_name = m_manufacturer;
    }
    if (!facts.iconPath.empty()) {
        // The path becomes a file URI first, whose path and host are then reused under the icon
        // scheme.
        const P<IURI> file = uriOfNativePath(utf8(facts.iconPath));
        newURIFromParts(m_iconUri, String("winresicon"), file->getPath(), file->getHost(),
                        String(null), String(null), String(null), String(null));
    } else {
        m_iconUri = globalObject<IIconFactory>()->getStockIconUri(kStockDeviceIcon);
    }
}

P<IURI> CWpdImagingDevice::getUri() {
    return makeWpdUri(String("/"), m_id);
}

String CWpdImagingDevice::getSerialNumber() {
    if (m_id.isEmpty()) {
        throw CWpdImagingError(String("Unknown Device."), String("CWpdImagingError"));
    }
    std::string serial;
    try {
        serial = m_backend->open(m_backendId)->getSerialNumber();
    } catch (const CError&) {
        serial.clear();
    }
    // A failed call left the text empty, so it ends here too; a lone "0" is likewise replaced by
    // the serial taken from the id.
    if (serial.size() <= 1) {
        serial = serialFromDeviceId(m_backendId);
    }
    return utf8(serial);
}

}  // namespace vanto::imaging::win32
