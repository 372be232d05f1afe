#pragma once
// The start's probe of the audio output: whether a device can be opened with CD-quality
// sound, recorded in the run report.

#include <functional>

#include "vanto/core/Ptr.h"
#include "vanto/media/AudioDevice.h"

class CSessionReport;

// The probe's format: 44100 samples per second, 2 channels, 2 bytes per sample.
inline constexpr int kProbeSampleRate = 44100;
inline constexpr int kProbeChannels = 2;
inline constexpr int kProbeBytesPerSample = 2;

// Asks outputDevice for the device (the media system's, its silent device when no real one
// qualifies; it may raise), asks it for the probe format, opens and closes it. The outcome goes
// into the report as log entries, a failure also as an error entry "no audio device found.".
// True when a device was opened and closed without error. Raises nothing.
bool ProbeAudioOutput(const std::function<vanto::P<vanto::media::IAudioOutDevice>()>& outputDevice,
                      CSessionReport& report);
