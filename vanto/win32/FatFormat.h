#pragma once
// A new FAT file system on a mounted removable volume: the volume is unmounted, "mkfs.fat"
// makes the file system with the label and the volume is mounted again (it may appear at
// another mount point). The system's steps run the system's tools (never through a shell);
// a test plays them through IVolumeFormatSteps.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/win32/MountTable.h"

namespace vanto::win32 {

// The steps of a format; each raises CError with a text that names the cause.
class IVolumeFormatSteps {
public:
    virtual ~IVolumeFormatSteps() = default;
    // The visible mount whose mount point is the folder (without a trailing "/"); none when
    // the folder is not a mount point.
    virtual std::optional<MountEntry> mountAt(const std::string& mountPoint) = 0;
    virtual void unmount(const MountEntry& mount) = 0;
    virtual void makeFatFileSystem(const std::string& device, const std::string& label) = 0;
    // Mounts the device; answers its mount point (without a trailing "/"). formerMountPoint
    // is where it was mounted before.
    virtual std::string mount(const std::string& device, const std::string& formerMountPoint) = 0;
};

// The system's steps: the mount table; "udisksctl" (the desktop's disk service, which lets
// the user unmount and mount a removable volume) when it is installed, else "umount" and
// "mount"; "mkfs.fat -n".
class CSystemVolumeFormatSteps : public IVolumeFormatSteps {
public:
    std::optional<MountEntry> mountAt(const std::string& mountPoint) override;
    void unmount(const MountEntry& mount) override;
    void makeFatFileSystem(const std::string& device, const std::string& label) override;
    std::string mount(const std::string& device, const std::string& formerMountPoint) override;
};

// What a system tool answered: its exit code and what it wrote (output and errors).
struct SystemToolRun {
    int exitCode = 0;
    std::string output;
};

// Runs the program (looked up on PATH) with the arguments and waits for its end. Raises CError
// "... is not installed" when the program cannot be found.
SystemToolRun runSystemTool(const std::string& program, const std::vector<std::string>& arguments);

// The CError text of a tool that failed in a step ("The stick cannot be unmounted"): the step,
// then the cause read from the tool's words (the device is busy, no permission), else the
// tool's own last line.
String describeToolFailure(std::string_view step, const SystemToolRun& run);

// The label as FAT keeps it: upper case, at most 11 characters, characters FAT forbids and
// those beyond ASCII as "_"; "NO NAME" for an empty text.
std::string fatVolumeLabel(const String& text);

// Whether the file system type is one of FAT's.
bool isFatFileSystem(std::string_view fsType);

// Unmounts the volume mounted at the folder, makes a FAT file system with the label on its
// device and mounts it again; answers the new mount point with a trailing "/". Raises CError
// naming the step and the cause; a folder that is not the mount point of a device raises
// before anything is done.
String formatVolumeAsFat(const String& mountPoint, const String& label, IVolumeFormatSteps& steps);

}  // namespace vanto::win32
