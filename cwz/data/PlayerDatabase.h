#pragma once
// The player database as the host sees it: the summary of one player profile that the
// insert-medium step shows (names, the kinds of drive, the codecs per kind, codec and playlist
// texts).

#include <cstdint>
#include <utility>

#include <wx/string.h>

#include "cwz/data/PlayerDatabaseEntry.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace cwz::data {

class IPlayerDatabase : public virtual vanto::IBase {
public:
    class CPlayerInfo : public vanto::CObject {
    public:
        explicit CPlayerInfo(const IPlayerDatabaseEntry& entry);
        // The allocating creator.
        static vanto::P<CPlayerInfo> create(const IPlayerDatabaseEntry& entry);

        // Manufacturer and product name.
        std::pair<vanto::String, vanto::String> names;
        vanto::String text;
        bool flag = false;
        std::uint16_t value = 0;
        bool hasCd = false;
        bool hasDvd = false;
        bool hasSd = false;
        bool hasUsb = false;
        // Codecs of the SD and USB drives, of the CD drives, of the DVD drives.
        std::uint16_t flashCodecs = 0;
        std::uint16_t cdCodecs = 0;
        std::uint16_t dvdCodecs = 0;
        // The codec list of all drives, and the playlist types of all drives ("pls, m3u").
        wxString codecText;
        wxString playlistText;
    };

    // The players of the database for a player-type filter, in its order.
    virtual std::vector<vanto::P<IPlayerDatabaseEntry>> getPlayers() const = 0;
};

}  // namespace cwz::data
