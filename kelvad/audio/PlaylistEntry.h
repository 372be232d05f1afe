#pragma once
// One track of an audio compilation's playlist as the audio tools see it.

#include <cstdint>

#include "kelvad/engine/audio/EqualizerData.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

// A playlist entry: its title, its source (a local path or a "file:" URL), its playing time and
// the equalizer preset it is written with. The playlist of the audio-CD pages implements it;
// the equalizer dialog reads and sets entries through it. Owned by the playlist; GUI thread.
class IPlaylistEntry {
public:
    virtual ~IPlaylistEntry() = default;

    virtual vanto::String getTitle() const = 0;
    virtual vanto::String getPath() const = 0;
    // The playing time in milliseconds.
    virtual std::uint32_t getLength() const = 0;
    // The entry's preset, or none. Readers take it only while the build's per-track equalizer
    // (feature 43) is on.
    virtual vanto::P<CEqualizerData> getEqualizer() const = 0;
    // Replaces the preset (none clears it); the data is shared, not copied.
    virtual void setEqualizer(vanto::P<CEqualizerData> data) = 0;
};
