/*
 * Condenses a player profile into a flat summary. The constructor copies the plain facts, makes
 * one pass over the drives to merge their codec and playlist bits, and builds the two texts from
 * the merged masks, so a codec shared by several drives is passed on as one bit.
 */
#include "cwz/data/KindNames.h"
#include "cwz/data/PlayerDatabase.h"
#include "cwz/data/Vocabulary.h"

namespace cwz::data {

IPlayerDatabase::CPlayerInfo::CPlayerInfo(const IPlayerDatabaseEntry& entry)
    : names(entry.getManufacturer(), entry.getProductName()),
      text(entry.getComment()),
      flag(entry.isUserProfile()),
      value(entry.getProfileNumber()) {
    std::uint16_t allCodecs = 0;
    std::uint16_t allPlaylists = 0;
    for (const vanto::P<IMediumDrive>& drive : entry.getMediumDrives()) {
        const std::uint8_t kind = drive->getDriveType();
        // Chooses the mask for this drive's codecs. The test kind & (kind - 1) clears the lowest
        // set bit, so it is 0 only for a single kind: 4 & 3 is 0 and passes, while 12 & 11 is 8
        // and gives null. Codecs of such a drive still reach allCodecs.
        std::uint16_t* kindCodecs = kind == kDriveCd    ? &cdCodecs
                                    : kind == kDriveDvd ? &dvdCodecs
                                    : isFlashDriveKind(kind) && (kind & (kind - 1)) == 0
                                        ? &flashCodecs
                                        : nullptr;
        for (const std::uint16_t codec : drive->getCodecs()) {
            if (kindCodecs != nullptr) {
                *kindCodecs |= codec;
            }
            allCodecs |= codec;
        }
        hasCd = hasCd || kind == kDriveCd;
        hasDvd = hasDvd || kind == kDriveDvd;
        hasSd = hasSd || kind == kDriveSd;
        hasUsb = hasUsb || kind == kDriveUsb;
        allPlaylists |= drive->getPlaylistMask();
    }
    codecText = codecListText(allCodecs);
    if ((allPlaylists & kPlaylistPls) != 0) {
        playlistText = playlistTypeName(kPlaylistPls);
    }
    if ((allPlaylists & kPlaylistM3u) != 0) {
        // The separator is needed only when pls was written first.
        if (!playlistText.empty()) {
            playlistText += wxT(", ");
        }
        playlistText += playlistTypeName(kPlaylistM3u);
    }
}

vanto::P<IPlayerDatabase::CPlayerInfo> IPlayerDatabase::CPlayerInfo::create(
    const IPlayerDatabaseEntry& entry) {
    return vanto::newObject<CPlayerInfo>(entry);
}

}  // namespace cwz::data
