#pragma once
// CError: the archive library's only exception: a code (table below), a message owned as a
// copy, and a detail value (the part number found, for a wrong part). Thrown by value.

#include <cstdint>
#include <string>

namespace zubarc {

enum ErrorCode : std::int32_t {
    kWrongState = 0,
    kBadArgument = 1,
    kEndOfStream = 2,
    kNotSupported = 3,
    kReadFailed = 4,
    kCorrupt = 5,
    kOpenFailed = 6,
    kSeekFailed = 7,
    kNoMoreParts = 8,
    kInfoUnavailable = 9,
    kCompressorInit = 11,
    kCompressFailed = 12,
    kDecompressFailed = 13,
    kWrongPart = 14,
    kWrongArchive = 15,
};

class CError {
public:
    CError(std::int32_t code, std::string message, std::intptr_t detail = 0)
        : m_code(code), m_message(std::move(message)), m_detail(detail) {}
    std::int32_t getCode() const { return m_code; }
    const char* getMessage() const { return m_message.c_str(); }
    std::intptr_t getDetail() const { return m_detail; }

private:
    std::int32_t m_code;
    std::string m_message;
    std::intptr_t m_detail;
};

}  // namespace zubarc
