#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/VolumeManager.h"

namespace vanto::win32 {

// The questions of a local volume beyond the framework's. All but getAvailableSpace take any
// URI, not only one of this volume, and ask about the volume that holds it; a URI that lies on
// no local volume (another scheme, a host other than this computer, a relative path) answers
// false or kDriveUnknown.
class IWin32FileSystemVolume : public virtual IFileSystemVolume {
public:
    // The free bytes available to the calling user on this volume.
    virtual std::int64_t getAvailableSpace() = 0;
    virtual bool isRemovable(const IURI& uri) = 0;
    // A URI with a host other than this computer is remote as well.
    virtual bool isRemote(const IURI& uri) = 0;
    virtual bool isCdRom(const IURI& uri) = 0;
    // A kDrive* number.
    virtual std::uint32_t getDriveType(const IURI& uri) = 0;
};

// A volume of the local file system, named by its root (a mount point with a trailing "/").
// Its id is "osfs:" followed by the root.
class CFileSystemVolume : public CObject, public IWin32FileSystemVolume {
public:
    static constexpr const char* kIdPrefix = "osfs:";

    // From an id ("osfs:" + root; the root gets a trailing "/") or from a root path taken as
    // it stands.
    explicit CFileSystemVolume(const String& idOrRoot);

    String getId() override;
    // CFileNotFoundError when the root is gone; CError when it is no longer a volume root.
    String getName() override;
    // The roots at which the volume's file system is mounted.
    P<IConstEnum> getRootUris() override;
    std::int64_t getFreeSpace() override;
    String getDeviceLocation() override;
    String getPhysicalSerialNumber(const IURI& uri) override;

    std::int64_t getAvailableSpace() override;
    bool isRemovable(const IURI& uri) override;
    bool isRemote(const IURI& uri) override;
    bool isCdRom(const IURI& uri) override;
    std::uint32_t getDriveType(const IURI& uri) override;

    const String& getRootPath() const { return m_root; }

    // The root of the local volume that holds the URI: for a "file" URI (or one without a
    // scheme) of this computer with an absolute path. The null text otherwise.
    static String driveOfUri(const IURI& uri);

private:
    String m_root;
    P<CVolumeManager> m_manager;
};

}  // namespace vanto::win32
