/*
 * Turns converter error codes into fixed names and builds the exception around them. The
 * constructor looks the name up once and puts one joined message both into the exception and into
 * its XML report, so the two agree.
 */
#include "kelvad/audio/AudioConverterException.h"

const char* audioConverterCodeName(std::int32_t code) {
    switch (code) {
        case kAudioConverterDecoderNotFound:
            return "DecoderNotFound";
        case kAudioConverterCDAudioStreamNotFound:
            return "CDAudioStreamDecoderNotFound";
        case kAudioConverterEncoderNotFound:
            return "EncoderNotFound";
        case kAudioConverterEncoderWrongFormat:
            return "EncoderWrongFormat";
        case kAudioConverterCancelledByUser:
            return "CancelledByUser";
        default:
            return "Unknown";
    }
}

CAudioConverterException::CAudioConverterException(std::int32_t code, std::int32_t value,
                                                   const std::string& text,
                                                   const std::string& detail)
    : m_code(code), m_value(value), m_codeName(audioConverterCodeName(code)) {
    // "Cannot open" with the detail "a.wma" gives "Cannot open - a.wma"; without a detail the text
    // stands alone.
    const std::string message = detail.empty() ? text : text + " - " + detail;
    SetMessage(message);
    CErrorXMLElement element("CAudioConverterException", "audioconverter");
    element.SetErrorCode(m_codeName);
    element.AddMessage(message);
    SetXml(element);
}
