#include "kelvad/backup/mobile/StatusFileReading.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/MemoryIOStream.h"

namespace mobilebackup {
namespace {

// Parses one status file; none when it cannot be read as a configuration file at all.
vanto::P<backupsyncerlib::CBackupConfiguration> parseStatusFile(
    const std::vector<std::uint8_t>& bytes, const std::u16string& name) {
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    if (!bytes.empty()) {
        stream->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    stream->seek(0);
    auto configuration = vanto::newObject<backupsyncerlib::CBackupConfiguration>();
    if (!configuration->load(stream.get(),
                             vanto::String(name.c_str(), static_cast<std::int32_t>(name.size())))) {
        // A file that is no configuration file at all; a configuration with bad content is
        // the caller's to judge.
        const std::int32_t error = configuration->getLastError();
        if (error == MediaSync::kConfigUnreadable || error == MediaSync::kConfigEmpty) {
            return nullptr;
        }
    }
    return configuration;
}

}  // namespace

vanto::P<backupsyncerlib::CBackupConfiguration> ReadStatusFileFromDisc(vorx::IDiscInfo* discInfo) {
    return ReadStatusFileFromDisc(discInfo, mediumLocatorOf(discInfo));
}

vanto::P<backupsyncerlib::CBackupConfiguration> ReadStatusFileFromDisc(vorx::IDiscInfo* discInfo,
                                                                       const std::string& medium) {
    try {
        const vorx::Ref<CV2PVolume> volume = OpenDiscForReading(discInfo, medium);
        if (!volume) {
            return nullptr;
        }
        const auto files = readRootStatusFiles(volume.get());
        if (files.empty()) {
            return nullptr;
        }
        // With several matching files the last one read counts.
        return parseStatusFile(files.back(), kStatusFileName);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace mobilebackup
