#pragma once
// The engine's audio entry points: audio files decoded to CD audio or another constant
// sample layout, and what the engine knows of an audio file.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/SoundStream.h"
#include "vorx/Streams.h"

namespace vorx::engine {

// VORX_Audio_CreateCDAudioStream: the file of url decoded to 44,100 Hz, 2 channels, 16 bits,
// with one reference for the caller; none for a file that is no audio. option is not used.
IReadStream* createCDAudioStream(IInterface* url, int32_t option);
// VORX_Audio_CreateConstFormatSoundStream: the same in the layout of format (none: CD audio).
ISoundStream* createConstFormatSoundStream(IInterface* url, const SoundFormatRecord* format,
                                           int32_t reserved1, int32_t reserved2);
// VORX_Audio_GetMediaSourceInfo: the file's rate, channels and playing time (interface
// 20370); none for a file that is no audio.
IInterface* getMediaSourceInfo(IInterface* url, int32_t flags);

// VORX_Audio_EnumSupportedAudioDecodingFileFormats: the audio file formats the media
// framework's plug-ins decode (IFileFormat, id 49, each with its extensions), one reference.
IEnum* enumAudioDecodingFormats();

// VORX_Audio_CreateTrackFilter: a new track filter of the kind ("audio.filter.normalize" with
// id 188, "audio.filter.equalizer" with id 189) as that interface, one reference; none for
// another kind or id. The normaliser starts at 89 dB, the equalizer flat.
IInterface* createTrackFilter(const char* kind, int32_t id);

// Puts the five into the component's name table.
void installAudioEntryPoints();

}  // namespace vorx::engine
