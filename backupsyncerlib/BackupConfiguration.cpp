/*
 * Keeps the settings of one backup disc on top of the base class's synchronisation settings, and
 * joins in when the base loads, saves, copies, checks or resets. Each of these steps runs the
 * base's part first and touches its own members afterwards, so a failed load or save in the base
 * leaves them as they were. Setting the source folder may turn a portable-device location into a
 * local folder, through a resolver that the whole process shares under a mutex. The folder as
 * chosen is remembered beside the folder handed to the base.
 */
#include "backupsyncerlib/BackupConfiguration.h"

#include <exception>
#include <mutex>

#include "sync/MediaSync/MediaSyncLog.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"
#include "vanto/data/XmlValueStore.h"
#include "vanto/win32/DebugOutput.h"

namespace backupsyncerlib {

namespace {

const vanto::String kComponent("backupsyncerlib");

// Writes to the log manager if there is one and to the debugger output in either case. Empty text
// is dropped, so no blank lines appear.
void trace(const vanto::String& text) {
    if (text.isEmpty()) {
        return;
    }
    if (const auto& manager = vanto::getLogManager()) {
        manager->info(kComponent, text);
    }
    vanto::win32::outputDebugString(text + "\n");
}

// The mutex and the slot below are function-local statics, created on first use, so a resolver can
// be set even from another file's static initialiser.
std::mutex& resolverLock() {
    static std::mutex lock;
    return lock;
}

vanto::P<IMountedDeviceResolver>& resolverSlot() {
    static vanto::P<IMountedDeviceResolver> resolver;
    return resolver;
}

bool isDeviceLocation(const vanto::IURI& uri) {
    return uri.isScheme("wpd") || uri.isScheme("wmd");
}

// The path without its leading "/" and "\" characters.
std::u16string pathBelowRoot(const vanto::IURI& uri) {
    const std::u16string path = uri.getPath().isNull() ? u"" : uri.getPath().toStdU16String();
    const auto first = path.find_first_not_of(u"/\\");
    // A path that is empty or made of separators alone gives an empty result, which
    // setSourceFolder takes as the device's root. "/Phone/DCIM/" gives "Phone/DCIM/".
    return first == std::u16string::npos ? std::u16string() : path.substr(first);
}

}  // namespace

CBackupConfiguration::CBackupConfiguration() {
    resetOwnValues();
}

CBackupConfiguration::CBackupConfiguration(vanto::IInStream* stream, const vanto::String& name) {
    resetOwnValues();
    load(stream, name);
}

void CBackupConfiguration::setMountedDeviceResolver(
    const vanto::P<IMountedDeviceResolver>& resolver) {
    const std::lock_guard lock(resolverLock());
    resolverSlot() = resolver;
}

vanto::P<IMountedDeviceResolver> CBackupConfiguration::getMountedDeviceResolver() {
    const std::lock_guard lock(resolverLock());
    return resolverSlot();
}

bool CBackupConfiguration::saveTo(vanto::IValueStore* store) {
    return CSyncConfiguration::saveTo(store, m_isLastMedium);
}

bool CBackupConfiguration::saveTo(vanto::IOutStream* stream, const vanto::String& name) {
    return CSyncConfiguration::saveTo(stream, name, m_isLastMedium);
}

bool CBackupConfiguration::save(vanto::IURI* target) {
    return CSyncConfiguration::save(target, m_isLastMedium);
}

bool CBackupConfiguration::saveAs(vanto::IURI* target) {
    return CSyncConfiguration::saveAs(target, m_isLastMedium);
}

void CBackupConfiguration::copyFrom(vanto::IBase* other) {
    if (!other) {
        return;
    }
    CSyncConfiguration::copyFrom(other);
    // The cast gives null when the other object is not a backup configuration; the base's values
    // are copied by then and the own members stay. The test for this object keeps the record
    // tables from being copied onto themselves.
    auto* backup = vanto::interfaceCast<CBackupConfiguration>(other);
    if (!backup || backup == this) {
        return;
    }
    backup->copySyncedObjectsTo(&syncedObjects(), &syncedObjectsUndo());
    m_mediaNumber = backup->m_mediaNumber;
    m_isLastMedium = backup->m_isLastMedium;
    m_deviceSerialNumber = backup->m_deviceSerialNumber;
    m_configVersion = backup->m_configVersion;
}

vanto::P<vanto::IURI> CBackupConfiguration::getDisplayedSourceFolder() {
    const vanto::P<vanto::IURI> shown =
        m_displayedSourceFolder && !m_displayedSourceFolder->isEmpty() ? m_displayedSourceFolder
                                                                       : getSourceFolder();
    // A clone is handed out, so a caller that changes it leaves the stored folder alone.
    return shown ? shown->clone() : nullptr;
}

void CBackupConfiguration::setSourceFolder(vanto::IURI* location, bool resolveMountedDevice) {
    m_displayedSourceFolder = location ? location->clone() : nullptr;
    vanto::P<vanto::IURI> source = m_displayedSourceFolder;
    if (resolveMountedDevice && location && isDeviceLocation(*location) &&
        !pathBelowRoot(*location).empty()) {
        try {
            // The getter holds the lock just long enough to copy the pointer, so the lookup below
            // runs without it and cannot block a thread that sets another resolver.
            if (const vanto::P<IMountedDeviceResolver> resolver = getMountedDeviceResolver()) {
                const vanto::P<vanto::IURI> local = resolver->findMountedFolder(*location);
                // Anything but a non-empty folder is ignored, and the source stays the device
                // location itself.
                if (local && !local->isEmpty() && local->isFolder()) {
                    source = local;
                }
            }
        } catch (const std::exception& error) {
            // A lookup that throws is logged and then treated like one that found nothing, so
            // choosing a folder still succeeds.
            trace(MediaSync::formatLine("CBackupConfiguration::setSourceFolder -> %s",
                                        {vanto::String::fromUTF8(error.what())}));
        }
    }
    CSyncConfiguration::setSourceFolder(source.get());
}

void CBackupConfiguration::setSourceFolder(vanto::IURI* folder) {
    setSourceFolder(folder, true);
}

vanto::String CBackupConfiguration::getDeviceName() {
    return CSyncConfiguration::getDeviceName();
}

void CBackupConfiguration::setDeviceName(const vanto::String& name) {
    CSyncConfiguration::setDeviceName(name);
}

std::int32_t CBackupConfiguration::getMediaNumber() {
    return m_mediaNumber;
}

void CBackupConfiguration::setMediaNumber(std::int32_t number) {
    m_mediaNumber = number;
    setModified(true);
}

bool CBackupConfiguration::isLastMedium() {
    return m_isLastMedium;
}

void CBackupConfiguration::setLastMedium(bool last) {
    m_isLastMedium = last;
    setModified(true);
}

vanto::String CBackupConfiguration::getDeviceSerialNumber() {
    return m_deviceSerialNumber;
}

void CBackupConfiguration::setDeviceSerialNumber(const vanto::String& serial) {
    m_deviceSerialNumber = serial;
    setModified(true);
}

std::int32_t CBackupConfiguration::getConfigVersion() {
    return m_configVersion;
}

bool CBackupConfiguration::loadDataFrom(vanto::IValueStore* store) {
    trace("CBackupConfiguration::loadDataFrom");
    if (!store) {
        trace("CBackupConfiguration::loadDataFrom -> empty configuration");
        setLastError(MediaSync::kConfigEmpty);
        return false;
    }
    if (auto* xml = vanto::interfaceCast<vanto::CXmlValueStore>(store)) {
        // Has to be set before the base reads, so that the base's keys and the ones below are
        // looked up in the same form.
        xml->setValuesAsAttributes(false);
    }
    if (!CSyncConfiguration::loadDataFrom(store)) {
        return false;
    }
    const vanto::String shown =
        store->getString("displayedSourceFolder", vanto::String(vanto::null));
    // A missing or empty entry becomes null, which makes getDisplayedSourceFolder fall back to the
    // source folder.
    m_displayedSourceFolder = shown.isEmpty() ? nullptr : MediaSync::parseStoredUri(shown);
    m_mediaNumber = store->getInt("No", 0);
    m_isLastMedium = store->getBool("IsLast", false);
    m_deviceSerialNumber = store->getString("DeviceSerialNumber", vanto::String(vanto::null));
    m_configVersion = store->getInt("BackupConfigVersion", 1);
    return true;
}

bool CBackupConfiguration::saveBaseDataTo(vanto::IValueStore* store) {
    trace("CBackupConfiguration::saveBaseDataTo");
    if (!CSyncConfiguration::saveBaseDataTo(store)) {
        return false;
    }
    trace(MediaSync::formatLine("-> MediaNumber: %d\n-> IsLastMedia: %d",
                                {m_mediaNumber, m_isLastMedium}));
    // The fallback is applied before writing: with no displayed folder set, the source folder is
    // stored under this key and comes back as the displayed folder on the next load.
    const vanto::P<vanto::IURI> shown = getDisplayedSourceFolder();
    store->setString("displayedSourceFolder", MediaSync::uriText(shown.get()));
    store->setInt("No", m_mediaNumber);
    store->setBool("IsLast", m_isLastMedium);
    store->setString("DeviceSerialNumber",
                     m_deviceSerialNumber.isNull() ? vanto::String("") : m_deviceSerialNumber);
    // The version written does not depend on the one loaded. A configuration read as version 1 is
    // saved as 2, and the member follows so that getConfigVersion agrees with the store.
    store->setInt("BackupConfigVersion", 2);
    m_configVersion = 2;
    // Reached only when the base has saved its part; after a failure there the flag is left as the
    // base left it.
    setModified(false);
    return true;
}

void CBackupConfiguration::logCurrentSettings() {
    trace("CBackupConfiguration::logCurrentSettings");
    CSyncConfiguration::logCurrentSettings();
    trace(MediaSync::formatLine("-> MediaNumber: %d", {m_mediaNumber}));
    trace(MediaSync::formatLine("-> IsLastMedia: %s", {m_isLastMedium ? "true" : "false"}));
    trace(MediaSync::formatLine("-> S/N: %s", {m_deviceSerialNumber}));
}

bool CBackupConfiguration::checkValid() {
    // The base's check comes first, so its error is the one kept when the device name is missing
    // as well.
    if (!CSyncConfiguration::checkValid()) {
        return false;
    }
    if (getDeviceName().isEmpty()) {
        setLastError(kConfigNoDeviceName);
        logCurrentSettings();
        return false;
    }
    return true;
}

void CBackupConfiguration::reset() {
    CSyncConfiguration::reset();
    resetOwnValues();
}

void CBackupConfiguration::resetOwnValues() {
    m_displayedSourceFolder = nullptr;
    m_mediaNumber = 0;
    m_isLastMedium = false;
    m_deviceSerialNumber = vanto::String("");
    m_configVersion = 2;
}

}  // namespace backupsyncerlib
