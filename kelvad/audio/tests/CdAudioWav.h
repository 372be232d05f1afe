#pragma once
// WAV files of CD audio (44100 Hz, 2 channels, 16-bit) for tests that hand the engine a sound it
// can decode.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cdaudiowav {

// The bytes of a WAV file holding the interleaved stereo samples.
inline std::string wavOf(const std::vector<std::int16_t>& samples) {
    const auto data = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::string wav;
    const auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    wav += "RIFF";
    put(36 + data, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    put(176400, 4);
    put(4, 2);
    put(16, 2);
    wav += "data";
    put(data, 4);
    for (const std::int16_t sample : samples) {
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return wav;
}

// Silence of that many frames (44100 a second).
inline std::string silence(std::uint32_t frames) {
    return wavOf(std::vector<std::int16_t>(static_cast<std::size_t>(frames) * 2, 0));
}

inline void write(const std::filesystem::path& path, const std::string& wav) {
    std::ofstream(path, std::ios::binary) << wav;
}

}  // namespace cdaudiowav
