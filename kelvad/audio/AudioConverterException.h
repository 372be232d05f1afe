#pragma once
// The error of the converting read streams: a stream that cannot be set up at all (no settings,
// a source without a locator text) or a conversion the user cancelled. The compilation page and
// the conversion worker catch it; GetCode 7 is the cancel, which they do not report.

#include <cstdint>
#include <string>

#include "kelvad/support/ExceptionBase.h"

// Codes of CAudioConverterException; 2 to 6 are also the codes a converting stream hands to
// the settings' problem-file list.
enum AudioConverterCode : std::int32_t {
    kAudioConverterUnknown = 1,
    kAudioConverterDecoderNotFound = 2,
    kAudioConverterCDAudioStreamNotFound = 3,
    kAudioConverterEncoderNotFound = 4,
    kAudioConverterEncoderWrongFormat = 5,
    kAudioConverterConversionFailed = 6,
    kAudioConverterCancelledByUser = 7,
};

// The code's name ("Unknown" for 1, 6 and any code outside the table).
const char* audioConverterCodeName(std::int32_t code);

// Keeps the code, a value and the code name; the message is the text, then " - " and the detail
// when one is given; the report XML is an "error" element of type "CAudioConverterException"
// under the prefix "audioconverter" with the code name and the message. Copied by value.
class CAudioConverterException : public CExceptionBase {
public:
    static constexpr std::int32_t kCancelledByUser = kAudioConverterCancelledByUser;

    explicit CAudioConverterException(std::int32_t code, std::int32_t value = 0,
                                      const std::string& text = {}, const std::string& detail = {});

    std::int32_t GetCode() const { return m_code; }
    std::int32_t GetErrorValue() const { return m_value; }
    const std::string& GetCodeName() const { return m_codeName; }

private:
    std::int32_t m_code;
    std::int32_t m_value;
    std::string m_codeName;
};
