#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace kuv2::opus {

// The identification header of an Ogg Opus stream: 19 bytes, "OpusHead", version 1, the
// channel count, the pre-skip (48 kHz samples), the input sample rate, output gain 0 and
// channel mapping family 0 (mono and stereo).
class COpusHeader : public vanto::CObject {
public:
    COpusHeader(std::int32_t channels, std::int32_t inputRate, std::int32_t preSkip)
        : m_channels(channels), m_inputRate(inputRate), m_preSkip(preSkip) {}

    std::vector<std::uint8_t> serialize() const;

private:
    std::int32_t m_channels;
    std::int32_t m_inputRate;
    std::int32_t m_preSkip;
};

// The comment header: "OpusTags", the vendor text, the comments in key order as "KEY=value",
// then zero padding up to ((L + 767) / 255) * 255 - 1 bytes, L the length before padding, so
// the lacing ends in a segment of 254. An empty vendor text stands for the Opus library's
// version text. Texts are written as UTF-8.
class COpusTags : public vanto::CObject {
public:
    explicit COpusTags(const vanto::String& vendor);

    // An empty key is ignored; a present key gets the new value.
    void addComment(const std::string& key, const std::string& value);
    std::vector<std::uint8_t> serialize() const;

private:
    std::string m_vendor;
    std::map<std::string, std::string> m_comments;
};

// The log text of an Opus error code.
const char16_t* opusErrorText(int code);

}  // namespace kuv2::opus
