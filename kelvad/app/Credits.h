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

// What the credits are made of: which components are built in, whether the sound effects of
// the authoring feature are, and the program's folder (with its trailing "/") for the
// licence file.
struct SCreditFacts {
    std::array<bool, static_cast<std::size_t>(ECreditComponent::Count)> builtIn{};
    bool soundEffects = false;
    std::string programFolder;
};

// The credit paragraphs of the built-in components, in order; "%LONGAPPNAME%" is left for the
// caller, "%LICENSE%" becomes the address of "license-curl.txt" in the program folder (whether
// it exists or not). Empty when nothing is credited.
std::u16string buildCreditsText(const SCreditFacts& facts);

// The C symbol that shows the library standing in for the component is built into the
// program; null for a component nothing stands in for.
const char* creditComponentSymbol(ECreditComponent component);
