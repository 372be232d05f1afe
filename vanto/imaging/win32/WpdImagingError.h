#pragma once

#include <cstdint>

#include "vanto/imaging/Imaging.h"

namespace vanto::imaging::win32 {

// Result codes the device layer reports with its errors.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultPointer = static_cast<std::int32_t>(0x80004003);
inline constexpr std::int32_t kResultFail = static_cast<std::int32_t>(0x80004005);
inline constexpr std::int32_t kResultInvalidArg = static_cast<std::int32_t>(0x80070057);
inline constexpr std::int32_t kResultNoInterface = static_cast<std::int32_t>(0x80004002);
inline constexpr std::int32_t kResultNoAggregation = static_cast<std::int32_t>(0x80040110);
inline constexpr std::int32_t kResultClassNotRegistered = static_cast<std::int32_t>(0x80040154);

// A failure of a portable device or of a check on one. Its text is the message followed by
// "Line: <line> (<file>)\nHRESULT = <name> (<code>)"; checks that are not device calls give
// line 0, "unknown file" and code 0.
class CWpdImagingError : public CImagingError {
public:
    CWpdImagingError(const String& message, const String& title, std::int32_t result = 0,
                     std::int32_t line = 0, const char* file = "unknown file");

    std::int32_t getResult() const { return m_result; }
    // The message without the detail.
    String getReason() const { return m_reason; }

    // "S_OK", "E_NOINTERFACE", "E_POINTER", "CLASS_E_NOAGGREGATION", "REGDB_E_CLASSNOTREG",
    // else "unknown".
    static const char* resultName(std::int32_t result);

private:
    std::int32_t m_result;
    String m_reason;
};

}  // namespace vanto::imaging::win32
