/*
 * Builds the two header packets that start an Ogg Opus stream and turns libopus error codes into
 * log texts. Both packets grow in a byte vector through small helpers that write numbers low byte
 * first, whatever the byte order of the machine. The tags object gathers its comments first and
 * lays them out afresh on each serialize call, which leaves the object unchanged.
 */
#include "kuv2/writers/OpusHeaders.h"

#include <opus/opus.h>

namespace kuv2::opus {

namespace {

void append16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    append16(out, value & 0xFFFF);
    append16(out, value >> 16);
}

// Adds the bare bytes without length or terminator, so the caller writes a 32-bit length first
// where the format wants one.
void appendText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

std::vector<std::uint8_t> COpusHeader::serialize() const {
    std::vector<std::uint8_t> out;
    out.reserve(19);
    appendText(out, "OpusHead");
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(m_channels));
    append16(out, static_cast<std::uint32_t>(m_preSkip));
    append32(out, static_cast<std::uint32_t>(m_inputRate));
    append16(out, 0);
    out.push_back(0);
    return out;
}

COpusTags::COpusTags(const vanto::String& vendor)
    : m_vendor(vendor.isNull() || vendor.isEmpty() ? std::string(opus_get_version_string())
                                                   : vendor.toStdString()) {}

void COpusTags::addComment(const std::string& key, const std::string& value) {
    if (!key.empty()) {
        m_comments[key] = value;
    }
}

std::vector<std::uint8_t> COpusTags::serialize() const {
    std::vector<std::uint8_t> out;
    appendText(out, "OpusTags");
    append32(out, static_cast<std::uint32_t>(m_vendor.size()));
    appendText(out, m_vendor);
    append32(out, static_cast<std::uint32_t>(m_comments.size()));
    for (const auto& [key, value] : m_comments) {
        // The length covers the whole entry, with 1 for the '=': key TITLE and value Song give 5 +
        // 1 + 4 = 10.
        append32(out, static_cast<std::uint32_t>(key.size() + 1 + value.size()));
        appendText(out, key);
        out.push_back('=');
        appendText(out, value);
    }
    // This adds 512 to 766 zero bytes. With 60 bytes so far, 827 / 255 gives 3 and the total is 3
    // * 255 - 1 = 764, laced as 255, 255, 254.
    const std::size_t total = ((out.size() + 767) / 255) * 255 - 1;
    out.resize(total, 0);
    return out;
}

const char16_t* opusErrorText(int code) {
    switch (code) {
        case -1:
            return u"\tOne or more invalid/out of range arguments.";
        case -2:
            return u"The mode struct passed is invalid.";
        case -3:
            return u"An internal error was detected.";
        case -4:
            return u"The compressed data passed is corrupted.";
        case -5:
            return u"Invalid/unsupported request number.";
        case -6:
            return u"An encoder or decoder structure is invalid or already freed.";
        case -7:
            return u"Memory allocation has failed.";
        // Zero and positive codes end up here too.
        default:
            return u"Unknown error";
    }
}

}  // namespace kuv2::opus
