#pragma once
// The tracks of an audio project as files with their pauses and filters, and the filters that
// a track's sound goes through.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdAudioTrack = 67;
inline constexpr int32_t kIdAudioFilter = 20330;
inline constexpr int32_t kIdNormalizeFilter = 188;
inline constexpr int32_t kIdEqualizerFilter = 189;

// The kinds a track filter names.
inline constexpr const char* kNormalizeFilterKind = "audio.filter.normalize";
inline constexpr const char* kEqualizerFilterKind = "audio.filter.equalizer";

// A filter of a track: its kind and its one parameter.
class IAudioFilter : public IInterface {
public:
    virtual const char* GetKind() = 0;
    virtual double GetParameter() = 0;
};

// Brings a track to a loudness level in dB on the 89 dB scale (level = LUFS + 107).
class INormalizeFilter : public IAudioFilter {
public:
    virtual void SetLevel(double db) = 0;
    virtual double GetLevel() = 0;
};

// Runs a track through one of the equalizer's presets (0 flat ... 18).
class IEqualizerFilter : public IAudioFilter {
public:
    virtual bool SetPreset(int32_t preset) = 0;
    virtual int32_t GetPreset() = 0;
};

// A track of an audio project made from a file (interface 67).
class IAudioTrack : public IInterface {
public:
    // The source's URL as it was given, with a reference.
    virtual IString* GetSourceName() = 0;
    // The playing time in seconds.
    virtual double GetDuration() = 0;
    // Filters in the order added; a filter is kept once.
    virtual bool AddFilter(IAudioFilter* filter) = 0;
    virtual bool RemoveFilter(IAudioFilter* filter) = 0;
    virtual IEnum* EnumFilters() = 0;
    // The pause after the track in seconds: -1.0 is the standard pause of two seconds.
    virtual double GetPause() = 0;
    virtual void SetPause(double seconds) = 0;
};

}  // namespace vorx
