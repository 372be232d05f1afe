/*
 * Builds the text of portable-device errors and names their result codes. The constructor gives
 * the base class the message with source line, file and HRESULT added, and keeps the bare message
 * and the code apart for the getters.
 */
#include "vanto/imaging/win32/WpdImagingError.h"

#include <string>

namespace vanto::imaging::win32 {

namespace {

String detailed(const String& message, std::int32_t result, std::int32_t line, const char* file) {
    const std::string detail = "Line: " + std::to_string(line) + " (" + file +
                               ")\nHRESULT = " + CWpdImagingError::resultName(result) + " (" +
                               std::to_string(result) + ")";
    return String::fromUTF8Bytes(message.toStdString() + detail);
}

}  // namespace

CWpdImagingError::CWpdImagingError(const String& message, const String& title, std::int32_t result,
                                   std::int32_t line, const char* file)
    : CImagingError(detailed(message, result, line, file), title),
      m_result(result),
      m_reason(message) {}

// kResultFail and kResultInvalidArg have no case and come out as "unknown"; the number printed
// after the name still tells them apart.
const char* CWpdImagingError::resultName(std::int32_t result) {
    switch (result) {
        case kResultOk:
            return "S_OK";
        case kResultNoInterface:
            return "E_NOINTERFACE";
        case kResultPointer:
            return "E_POINTER";
        case kResultNoAggregation:
            return "CLASS_E_NOAGGREGATION";
        case kResultClassNotRegistered:
            return "REGDB_E_CLASSNOTREG";
        default:
            return "unknown";
    }
}

}  // namespace vanto::imaging::win32
