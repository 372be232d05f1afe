#pragma once
// One medium of a player profile: its drive kind, the codecs the player plays from it, the
// playlist types it reads and its file-system limits.

#include <cstdint>
#include <vector>

#include "cwz/data/FilesystemLimits.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace cwz::data {

class IMediumDrive : public virtual vanto::IBase {
public:
    // One drive kind (kDriveCd ... kDriveUsb).
    virtual std::uint8_t getDriveType() const = 0;
    // The playlist types the player reads from this medium (0 none).
    virtual std::uint16_t getPlaylistMask() const = 0;
    // The codecs the player plays from it, in order (single codec bits).
    virtual std::vector<std::uint16_t> getCodecs() const = 0;
    // The limits record of the medium; none for a kind without limits.
    virtual vanto::P<IFilesystemLimits> getLimits() const = 0;
    virtual void setLimits(const vanto::P<IFilesystemLimits>& limits) = 0;
};

class CMediumDrive : public vanto::CObject, public IMediumDrive {
public:
    // A medium of one kind with new limits (optical media get the optical flag).
    explicit CMediumDrive(std::uint8_t driveType, std::vector<std::uint16_t> codecs = {},
                          std::uint16_t playlists = 0);

    std::uint8_t getDriveType() const override { return m_driveType; }
    std::uint16_t getPlaylistMask() const override { return m_playlists; }
    std::vector<std::uint16_t> getCodecs() const override { return m_codecs; }
    vanto::P<IFilesystemLimits> getLimits() const override { return m_limits; }
    void setLimits(const vanto::P<IFilesystemLimits>& limits) override { m_limits = limits; }

private:
    std::uint8_t m_driveType;
    std::vector<std::uint16_t> m_codecs;
    std::uint16_t m_playlists;
    vanto::P<IFilesystemLimits> m_limits;
};

}  // namespace cwz::data
