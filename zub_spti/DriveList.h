#pragma once
// The drive list of the drive-access library: the machine's optical drives with their display
// names and states, read once by InitWmiDrives from the system's drive listing (udev, else
// sysfs) and handed out by index. The library owns its drive objects; a caller never frees
// one, and an object stays valid until the list is read again. No drive of this system is an
// incompatible virtual drive: the system lists the drives it can reach, so kStateVirtual only
// comes from a list handed in (tests).
//
// Any thread; the list is guarded by one lock.

#include <cstdint>
#include <string>
#include <vector>

namespace zubspti {

// Drive states.
inline constexpr std::int32_t kStateUsable = 0;
// The drive is there but this user cannot open it.
inline constexpr std::int32_t kStateNoAccess = 1;
// An incompatible virtual drive, which programs ignore.
inline constexpr std::int32_t kStateVirtual = 3;

// A text of the library's own string table, by id.
inline constexpr std::uint32_t kTextUnnamedDrive = 101;
// The English text of the id; empty for an id the table does not hold.
std::string loadLibraryString(std::uint32_t id);

// A drive's display name: its text, or, when resourceId is not 0, the id of a text of the
// library's string table instead.
struct SDriveName {
    std::string text;
    std::uint32_t resourceId = 0;
};

// The text the name shows: its string-table text when it gives an id, else its own text.
std::string driveDisplayName(const SDriveName& name);

// One drive as the list is made of it.
struct SDriveEntry {
    SDriveName name;
    std::int32_t state = kStateUsable;
    // The device node ("/dev/sr0"); empty for a drive handed in without one.
    std::string device;
};

class CWmiCDRom {
public:
    CWmiCDRom(std::size_t index, SDriveEntry entry) : m_index(index), m_entry(std::move(entry)) {}

    std::int32_t GetState() const { return m_entry.state; }
    const SDriveName& GetName() const { return m_entry.name; }
    const std::string& GetDevice() const { return m_entry.device; }
    // The handle of the listed drive with the display name (its text, or its string-table
    // text), -1 when none has it.
    std::int32_t FindDrive(const std::string& name) const;
    // Marks the drive with the handle as ignored (flag non-zero) or not; false for a handle
    // the list does not hold.
    bool SetIgnored(std::int32_t flag, std::int32_t handle) const;
    bool IsIgnored() const { return m_ignored; }

private:
    friend class CDriveListAccess;
    std::size_t m_index;
    SDriveEntry m_entry;
    bool m_ignored = false;
};

// Reads the machine's drives into the list (again).
void InitWmiDrives();
// Takes the drives as given instead of the machine's (tests).
void InitWmiDrives(std::vector<SDriveEntry> drives);
// How many drives the list holds; the first call reads the machine's drives when nothing was
// read yet.
std::int32_t GetWmiCDRomCount();
// The drive at index (0 to count - 1); null outside.
CWmiCDRom* GetWmiCDRomObject(std::int32_t index);

}  // namespace zubspti
