#pragma once
// Sound streams: PCM sound read as bytes, with the format that says how to read them, and the
// equalizer filter stream of the suite's audio previews.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Streams.h"

// The suite's equalizer settings (kelvad/engine/audio/EqualizerData.h).
class CEqualizerData;

namespace vorx {

inline constexpr int32_t kIdEqualizerFilterSoundStream = 190;
inline constexpr int32_t kIdSoundStream = 10000;
inline constexpr int32_t kIdFilter = 10001;
inline constexpr int32_t kIdConstFormatSoundStream = 10004;
inline constexpr int32_t kIdMediaSourceInfo = 20370;

// The sample layout a caller asks a decoded sound stream for.
struct SoundFormatRecord {
    int32_t channels = 2;
    int32_t bytesPerSample = 2;
    int32_t sampleRate = 44100;
};

// Interleaved little-endian PCM. A stream that does not answer kIdSoundStream carries the
// sound of audio discs: 44,100 Hz, 2 channels, 16 bits.
//
// Besides the byte stream, sound is pulled in blocks, each with its format, as filters and
// the writer read it; a stream that only has the byte-stream operations gets the block
// operations below from them (blocks of 8192 frames in the stream's own format).
class ISoundStream : public IReadStream {
public:
    virtual bool GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) = 0;

    // Reads up to size bytes into buffer and tells how many it read and their format; true
    // also at the end (bytes 0), false once the stream has failed.
    virtual bool ReadSound(void* buffer, uint32_t size, uint32_t* bytes, SoundFormatRecord* format);
    // Moves past the next block without handing out its data, telling how many bytes it held
    // and their format; bytes 0 at the end, false once the stream has failed.
    virtual bool SkipSound(uint32_t* bytes, SoundFormatRecord* format);
    // The playing time in milliseconds.
    virtual int64_t GetDurationMs();
};

// An audio filter that the audio area's manager keeps (kIdFilter): it names its kind and puts
// a sound stream of its own around a source stream.
class IFilter : public IInterface {
public:
    // A new stream over source with one reference for the caller (it keeps one to source);
    // none when it cannot be made.
    virtual ISoundStream* CreateStream(ISoundStream* source) = 0;
    virtual const char* GetName() = 0;
};

// The format of a sound stream as a record (CD audio when it tells none).
SoundFormatRecord soundFormatOf(ISoundStream* stream);

// A sound stream whose format stays the same from start to end.
class IConstFormatSoundStream : public ISoundStream {};

// QueryInterface of a constant-format sound stream: ids 0, 12, 163, 10000 and 10004 give the
// stream with a reference added; other ids none.
bool queryConstFormatSoundStream(IConstFormatSoundStream* stream, int32_t id, void** out);

// A sound stream that runs the sound of another one through an equalizer.
class IEqualizerFilterSoundStream : public IConstFormatSoundStream {
public:
    // Keeps settings (with a reference of its own; none switches the equalizer off) in place
    // of the previous ones.
    virtual void SetEqualizerData(CEqualizerData* settings) = 0;
    // The current settings with one reference for the caller, or none.
    virtual CEqualizerData* GetEqualizerData() = 0;
};

// What the engine knows of an audio file without decoding it all (interface 20370).
class IMediaSourceInfo : public IInterface {
public:
    // The file's own sample rate and channel count.
    virtual int32_t GetSampleRate() = 0;
    virtual int32_t GetChannelCount() = 0;
    // The playing time in seconds.
    virtual double GetPlayingTime() = 0;
};

}  // namespace vorx
