#pragma once

#include "vanto/core/String.h"

// Plays the beginning of a sound file on the audio output in the background (the sound at the
// end of a write). The audio subsystem provides the player; the application owns one, made on
// first use. The caller's thread; playback runs on the player's own thread.
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;

    // Stops a running playback first; a missing file plays nothing.
    virtual void playFile(const vanto::String& path) = 0;
    virtual void stop() = 0;
};
