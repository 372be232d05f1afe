#pragma once
// What a player's file system on one medium can hold. The car wizard's pages read the record
// as a whole and hand it back as a whole; the insert-medium step writes the target's capacity
// into it, the write step reads whether Joliet names are wanted.

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"

namespace cwz::data {

struct FilesystemSettings {
    // The medium is a CD or DVD.
    bool opticalDrive = false;
    // FAT32 instead of FAT16 (media that are not optical).
    bool fat32 = true;
    // Joliet names beside the ISO 9660 ones (optical media).
    bool joliet = false;
    bool use83 = false;
    // Capacity in bytes.
    std::uint64_t maxCapacity = 0;
    bool useAscii = false;
    std::uint32_t filenameLength = 64;
    std::uint32_t elementCount = 65535;
    std::uint32_t folderCount = 65535;
    std::uint32_t entriesPerFolder = 65535;
    std::uint32_t entriesPerRootFolder = 512;
    std::uint32_t folderDepth = 8;
};

class IFilesystemLimits : public virtual vanto::IBase {
public:
    virtual FilesystemSettings getFilesystemSettings() const = 0;
    virtual void setFilesystemSettings(const FilesystemSettings& settings) = 0;
};

class CFilesystemLimits : public vanto::CObject, public IFilesystemLimits {
public:
    CFilesystemLimits() = default;
    explicit CFilesystemLimits(const FilesystemSettings& settings) : m_settings(settings) {}
    FilesystemSettings getFilesystemSettings() const override { return m_settings; }
    void setFilesystemSettings(const FilesystemSettings& settings) override {
        m_settings = settings;
    }

private:
    FilesystemSettings m_settings;
};

}  // namespace cwz::data
