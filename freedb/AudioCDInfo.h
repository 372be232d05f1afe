#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace freedb {

// One track of a looked-up disc; a read reply fills its title and artist.
class CAudioTrackInfo : public vanto::CObject {
public:
    vanto::String title;
    vanto::String year;
    vanto::String artist;
    vanto::String genre;
};

// The album and track titles of a looked-up disc, tracks in disc order from 0. A copy shares
// the texts and holds copies of the tracks.
class CAudioCDInfo : public vanto::CObject {
public:
    CAudioCDInfo() = default;
    CAudioCDInfo(const CAudioCDInfo& other);
    CAudioCDInfo& operator=(const CAudioCDInfo& other);

    vanto::String title;
    vanto::String year;
    vanto::String artist;
    vanto::String genre;
    std::vector<vanto::P<CAudioTrackInfo>> tracks;
};

}  // namespace freedb
