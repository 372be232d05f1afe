#pragma once

#include <cstdint>
#include <functional>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/WmiVolumeManager.h"

namespace MediaDetectionLib {

// Tri-state answers of the drive tests.
inline constexpr std::int32_t kDriveAnswerYes = 1;
inline constexpr std::int32_t kDriveAnswerNo = 0;
inline constexpr std::int32_t kDriveAnswerUnknown = -1;

// Where the media detection asks its questions: the file-system manager that finds a URI's
// volume, the maker of the volume manager, and the folder whose entries are the computer's
// drives. The default is the process-wide manager, a new CWmiVolumeManager and the system's
// Computer folder; tests put in their own.
struct MediaIdentifierServices {
    vanto::P<vanto::IFileSystemManager> fileSystems;
    std::function<vanto::P<vanto::win32::CWmiVolumeManager>()> createVolumeManager;
    std::function<vanto::P<vanto::IURI>()> drivesFolder;

    static MediaIdentifierServices system();
};

// A local URI: not empty and without a scheme, or with the scheme "file" or "shellid".
bool isWin32Uri(const vanto::IURI* uri);
// A portable-device URI of the scheme "wpd" / "wmd".
bool isWpdUri(const vanto::IURI* uri);
bool isWmdUri(const vanto::IURI* uri);
// The volume that holds the URI; null for a null or empty URI and where the file systems
// know none.
vanto::P<vanto::IFileSystemVolume> findVolume(const vanto::IURI* uri,
                                              vanto::IFileSystemManager& fileSystems);

// Tells what kind of medium stands behind a volume URI: whether it lies on a CD/DVD drive,
// an internal hard disc, a network drive or a removable drive, whether a usable volume is
// there, a name to show and an identity made of its serial numbers.
//
// Made for one URI, asked a few questions and dropped; used by one thread at a time. The
// drive tests never throw (they answer kDriveAnswerUnknown and log); getWin32VolumeSerialNumber
// lets the volume manager's errors pass.
class CUriMediaIdentifier : public vanto::CObject {
public:
    // The URI is cloned; a null one makes an identifier that answers "unknown" to all.
    explicit CUriMediaIdentifier(const vanto::IURI* uri, MediaIdentifierServices services =
                                                             MediaIdentifierServices::system());

    std::int32_t isWin32CdDrive();
    std::int32_t isWin32HardDiscDrive();
    std::int32_t isWin32NetworkDrive();
    // Portable devices ("wpd", "wmd") count as removable.
    std::int32_t isWin32RemovableDrive();
    // A volume was found; with deep, it also answers (free space, or for a portable device a
    // storage folder with space).
    bool hasUsableVolume(bool deep);
    // The volume's label; else its place (the local path, or the URI's path).
    vanto::String getDisplayName();
    // The disk's serial number without leading zeros, "-" and the volume serial.
    vanto::String getMediumId(const vanto::String& volumeSerial);
    // The volume serial number in decimal for a local URI; empty otherwise.
    vanto::String getWin32VolumeSerialNumber();

    const vanto::P<vanto::IURI>& getUri() const { return m_uri; }

private:
    enum class Test { CdDrive, HardDisc, NetworkDrive, RemovableDrive };

    std::int32_t driveTest(Test test);
    std::int32_t wmiDriveType();
    vanto::String unescapedPath() const;
    bool hasUri() const;

    MediaIdentifierServices m_services;
    vanto::P<vanto::IURI> m_uri;
    vanto::P<vanto::IFileSystemVolume> m_volume;
    vanto::P<vanto::win32::CWmiVolumeManager> m_wmiManager;
    std::int32_t m_wmiDriveType = 0;
};

}  // namespace MediaDetectionLib
