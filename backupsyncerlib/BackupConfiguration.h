#pragma once

#include <cstdint>

#include "sync/MediaSync/SyncConfiguration.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"
#include "vanto/data/ValueStore.h"

namespace backupsyncerlib {

// Finds the local folder of a portable-device location when the device is also mounted as a
// volume (the same serial number): null when it is not mounted or the folder is not there.
class IMountedDeviceResolver : public virtual vanto::IBase {
public:
    virtual vanto::P<vanto::IURI> findMountedFolder(const vanto::IURI& deviceLocation) = 0;
};

// The settings of one mobile-device backup onto discs: the media synchronisation's
// configuration plus which disc of the set this is, whether it is the last one, the serial of
// the device, the folder as the user picked it and the version of this format ("No",
// "IsLast", "DeviceSerialNumber", "displayedSourceFolder", "BackupConfigVersion"). The records
// of what was copied are written only into the configuration of the last disc.
class CBackupConfiguration : public MediaSync::CSyncConfiguration {
public:
    // The last error of a valid source and profiles but no device name.
    static constexpr std::int32_t kConfigNoDeviceName = 2;

    CBackupConfiguration();
    // A configuration read from a stream (the name chooses plain XML or package); the own
    // values keep their reset values when it cannot be read.
    CBackupConfiguration(vanto::IInStream* stream, const vanto::String& name);

    // The process-wide way of finding a mounted device's folder (null: devices are never
    // mapped). The host that owns the mobile-devices file system puts it in.
    static void setMountedDeviceResolver(const vanto::P<IMountedDeviceResolver>& resolver);
    static vanto::P<IMountedDeviceResolver> getMountedDeviceResolver();

    using MediaSync::CSyncConfiguration::save;
    using MediaSync::CSyncConfiguration::saveAs;
    using MediaSync::CSyncConfiguration::saveTo;
    using MediaSync::CSyncConfiguration::setSourceFolder;

    // The base's saving, the records written only when this is the last medium.
    virtual bool saveTo(vanto::IValueStore* store);
    virtual bool saveTo(vanto::IOutStream* stream, const vanto::String& name);
    virtual bool save(vanto::IURI* target);
    virtual bool saveAs(vanto::IURI* target);
    // The base's values; from another backup configuration also its records (both tables),
    // medium number, last-medium flag, serial and version. The displayed folder stays.
    virtual void copyFrom(vanto::IBase* other);
    // The displayed folder when set and not empty, else the source folder (may be empty).
    virtual vanto::P<vanto::IURI> getDisplayedSourceFolder();
    // The location becomes the displayed folder; the source folder is the same, or, for a
    // portable-device folder below the device's root while resolveMountedDevice is set and the
    // device is mounted as a volume, the same folder on that volume.
    virtual void setSourceFolder(vanto::IURI* location, bool resolveMountedDevice);
    vanto::String getDeviceName() override;
    void setDeviceName(const vanto::String& name) override;
    virtual std::int32_t getMediaNumber();
    virtual void setMediaNumber(std::int32_t number);
    virtual bool isLastMedium();
    virtual void setLastMedium(bool last);
    virtual vanto::String getDeviceSerialNumber();
    virtual void setDeviceSerialNumber(const vanto::String& serial);
    // 2 for every configuration this class writes; 1 for one read without the version key.
    virtual std::int32_t getConfigVersion();

    // Overrides of the base.
    bool loadDataFrom(vanto::IValueStore* store) override;
    bool saveBaseDataTo(vanto::IValueStore* store) override;
    void logCurrentSettings() override;
    // The base's check, and a device name that is set.
    bool checkValid() override;
    void reset() override;
    // setSourceFolder(folder, true).
    void setSourceFolder(vanto::IURI* folder) override;

private:
    void resetOwnValues();

    vanto::P<vanto::IURI> m_displayedSourceFolder;
    std::int32_t m_mediaNumber = 0;
    bool m_isLastMedium = false;
    vanto::String m_deviceSerialNumber;
    std::int32_t m_configVersion = 2;
};

}  // namespace backupsyncerlib
