#pragma once
// The credits of the outside components the program carries, as paragraphs of the about box's
// small markup.

#include <array>
#include <cstddef>
#include <string>

// The outside components that may be credited, in the order of their credits.
enum class ECreditComponent : std::size_t {
    SoftwareRenderer,
    MpegAudioDecoder,
    OggVorbis,
    Flac,
    WxWidgets,
    Curl,
    Ffmpeg,
    Count
};

// What the credits are made of: which components are built in and whether the sound effects
// of the authoring feature are.
struct SCreditFacts {
    std::array<bool, static_cast<std::size_t>(ECreditComponent::Count)> builtIn{};
    bool soundEffects = false;
};

// The credit paragraphs of the built-in components, in order; "%LONGAPPNAME%" is left for the
// caller. The licences are the file URIs of the texts the system's packages install: libcurl's
// copyright file of its package and the LGPL 2.1 of the common licences. Empty when nothing is
// credited.
std::u16string buildCreditsText(const SCreditFacts& facts);

// The C symbol that shows the library standing in for the component is built into the
// program; null for a component nothing stands in for.
const char* creditComponentSymbol(ECreditComponent component);
