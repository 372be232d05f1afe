/*
 * Builds one medium record and attaches new file-system limits when the drive kind is exactly one
 * of four values.
 */
#include "cwz/data/MediumDrive.h"

#include "cwz/data/Vocabulary.h"

namespace cwz::data {

CMediumDrive::CMediumDrive(std::uint8_t driveType, std::vector<std::uint16_t> codecs,
                           std::uint16_t playlists)
    : m_driveType(driveType), m_codecs(std::move(codecs)), m_playlists(playlists) {
    // Compares whole values, so a combined kind such as 3 gets no limits object.
    if (driveType == kDriveCd || driveType == kDriveDvd || driveType == kDriveSd ||
        driveType == kDriveUsb) {
        FilesystemSettings settings;
        settings.opticalDrive = isOpticalDriveKind(driveType);
        m_limits = vanto::newObject<CFilesystemLimits>(settings);
    }
}

}  // namespace cwz::data
