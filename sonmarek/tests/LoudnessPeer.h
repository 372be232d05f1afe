#pragma once
// What the loudness tests share: FFmpeg's EBU R128 measurement of a file, and the 16-bit PCM
// of a WAV file.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"

namespace loudnesstest {

// The integrated loudness (LUFS) FFmpeg's ebur128 filter gives the sound of a file (its last
// report, to a thousandth); further is put before the filter (for raw input, its format).
inline std::optional<double> ffmpegLoudness(const std::filesystem::path& file,
                                            const std::string& further = "") {
    const std::string out = tooltest::capture(
        "ffmpeg -v error -nostdin " + further + " -i " + tooltest::quote(file) +
        " -af ebur128=metadata=1,ametadata=mode=print:key=lavfi.r128.I:file=- -f null -");
    const std::string key = "lavfi.r128.I=";
    const size_t at = out.rfind(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::atof(out.c_str() + at + key.size());
}

// The sound data of a WAV file (its "data" chunk), empty when it has none.
inline std::vector<uint8_t> wavData(const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = tooltest::readFile(file);
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t length = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                                static_cast<uint32_t>(bytes[at + 7]) << 24;
        if (std::string(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(at) + 4) == "data") {
            const size_t end = std::min<size_t>(bytes.size(), at + 8 + length);
            return {bytes.begin() + static_cast<long>(at) + 8,
                    bytes.begin() + static_cast<long>(end)};
        }
        at += 8 + length + (length & 1);
    }
    return {};
}

}  // namespace loudnesstest
