#pragma once
// A test bed for the steps of a format: its own mount table with a stick mounted at a folder
// from a device that is an image file (8 MB, sparse), on which the real "mkfs.fat" runs;
// unmounting and mounting rewrite the table (mounting after a format empties the folder, as
// a fresh file system shows). It records the steps and fails the one it is told to.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/win32/FatFormat.h"

namespace vanto::win32::testing {

class CVolumeFormatTestBed : public IVolumeFormatSteps {
public:
    static constexpr const char* kDevice = "/dev/sdx1";

    CVolumeFormatTestBed(const std::filesystem::path& mountPoint,
                         const std::filesystem::path& image, std::string fsType = "vfat")
        : m_mountPoint(mountPoint.string()), m_image(image) {
        std::filesystem::create_directories(mountPoint);
        std::filesystem::resize_file(createEmpty(image), 8 * 1024 * 1024);
        MountEntry entry;
        entry.id = 4001;
        entry.mountPoint = m_mountPoint;
        entry.root = "/";
        entry.fsType = std::move(fsType);
        entry.source = kDevice;
        m_table.push_back(entry);
    }

    std::optional<MountEntry> mountAt(const std::string& mountPoint) override {
        const std::lock_guard lock(m_lock);
        for (const MountEntry& entry : m_table) {
            if (entry.mountPoint == mountPoint) {
                return entry;
            }
        }
        return std::nullopt;
    }
    void unmount(const MountEntry& mount) override {
        const std::lock_guard lock(m_lock);
        step("unmount " + mount.source);
        std::erase_if(m_table, [&](const MountEntry& entry) { return entry.id == mount.id; });
    }
    void makeFatFileSystem(const std::string& device, const std::string& label) override {
        const std::lock_guard lock(m_lock);
        step("format " + device + " " + label);
        CSystemVolumeFormatSteps().makeFatFileSystem(device == kDevice ? m_image.string() : device,
                                                     label);
        m_formatted = true;
    }
    std::string mount(const std::string& device, const std::string& formerMountPoint) override {
        const std::lock_guard lock(m_lock);
        step("mount " + device + " " + formerMountPoint);
        const std::string at = remountAt.empty() ? formerMountPoint : remountAt;
        std::filesystem::create_directories(at);
        if (m_formatted) {
            for (const auto& entry : std::filesystem::directory_iterator(at)) {
                std::filesystem::remove_all(entry.path());
            }
        }
        MountEntry entry;
        entry.id = 4002;
        entry.mountPoint = at;
        entry.root = "/";
        entry.fsType = "vfat";
        entry.source = device;
        m_table.push_back(entry);
        return at;
    }

    std::vector<std::string> steps() {
        const std::lock_guard lock(m_lock);
        return m_steps;
    }
    bool mounted() { return mountAt(m_mountPoint).has_value() || !remountAt.empty(); }

    // The step ("unmount", "format", "mount") that fails with the given text, once.
    std::string failStep;
    std::string failText = "target is busy";
    // Where the stick appears after the format (empty: where it was).
    std::string remountAt;

private:
    static const std::filesystem::path& createEmpty(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc).flush();
        return file;
    }
    void step(const std::string& what) {
        m_steps.push_back(what);
        if (!failStep.empty() && what.rfind(failStep, 0) == 0) {
            failStep.clear();
            throw CError(
                describeToolFailure("The step " + what.substr(0, what.find(' ')) + " failed",
                                    SystemToolRun{1, failText}),
                String(u"CVolumeFormatTestBed"));
        }
    }

    std::mutex m_lock;
    std::string m_mountPoint;
    std::filesystem::path m_image;
    std::vector<MountEntry> m_table;
    std::vector<std::string> m_steps;
    bool m_formatted = false;
};

// The label in the boot sector of a FAT image (FAT12/16 at 43, FAT32 at 71), its trailing
// blanks dropped; empty when the image holds no FAT boot sector.
inline std::string fatLabelOfImage(const std::filesystem::path& image) {
    std::ifstream in(image, std::ios::binary);
    std::string sector(512, '\0');
    in.read(sector.data(), 512);
    if (!in || static_cast<unsigned char>(sector[510]) != 0x55 ||
        static_cast<unsigned char>(sector[511]) != 0xaa) {
        return {};
    }
    const bool fat32 = sector.compare(82, 5, "FAT32") == 0;
    if (!fat32 && sector.compare(54, 3, "FAT") != 0) {
        return {};
    }
    std::string label = sector.substr(fat32 ? 71 : 43, 11);
    while (!label.empty() && label.back() == ' ') {
        label.pop_back();
    }
    return label;
}

}  // namespace vanto::win32::testing
