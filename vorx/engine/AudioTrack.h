#pragma once
// Sound for audio tracks: the PCM of a WAV file as an engine sound stream (16-bit, 44.1 kHz,
// stereo, little-endian), and the frame arithmetic of CD audio.

#include <cstdint>
#include <string>

#include "vorx/Manager.h"
#include "vorx/Streams.h"

namespace vorx::engine {

// Bytes of one CD-DA frame (1/75 second of 16-bit 44.1 kHz stereo PCM).
inline constexpr uint32_t kAudioFrameBytes = 2352;
// Every track lasts at least four seconds.
inline constexpr int64_t kMinimumTrackFrames = 300;
// The pause before the first track of a disc.
inline constexpr int32_t kFirstPregapFrames = 150;
inline constexpr int32_t kMaximumTracks = 99;

// Frames that bytes of PCM fill (the last one padded with silence).
int64_t framesOfBytes(uint64_t bytes);

// Where the sound data of a WAV file lie.
struct WaveLayout {
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
};
// Reads the RIFF header of stream (from its start) and finds its PCM data; false with a reason
// in error when it is not 16-bit 44.1 kHz stereo PCM. A data chunk that claims more than the
// stream holds is cut to what is there.
bool readWaveLayout(IReadStream* stream, WaveLayout& layout, std::string& error);

// The PCM of the WAV file at path (UTF-8) as a stream, one reference for the caller; none
// after reporting the reason (message -19 for a file that cannot be read, -1 for another
// format) to manager's message sink.
IReadStream* openWaveFile(IManager* manager, const std::string& path);

}  // namespace vorx::engine
