/*
 * Copies disc information so that the copy owns separate track objects; the copy constructor
 * leaves the work to the assignment.
 */
#include "freedb/AudioCDInfo.h"

namespace freedb {

CAudioCDInfo::CAudioCDInfo(const CAudioCDInfo& other) : vanto::CObject() {
    *this = other;
}

CAudioCDInfo& CAudioCDInfo::operator=(const CAudioCDInfo& other) {
    // Without this test a self-assignment would clear the very track list it is about to copy.
    if (this == &other) {
        return *this;
    }
    title = other.title;
    year = other.year;
    artist = other.artist;
    genre = other.genre;
    tracks.clear();
    for (const vanto::P<CAudioTrackInfo>& track : other.tracks) {
        tracks.push_back(vanto::newObject<CAudioTrackInfo>(*track));
    }
    return *this;
}

}  // namespace freedb
