#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"

namespace vanto::filesystem::wmd::win32 {

// Result codes of device operations and transfers.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultFail = static_cast<std::int32_t>(0x80004005);
inline constexpr std::int32_t kResultInvalidArg = static_cast<std::int32_t>(0x80070057);
inline constexpr std::int32_t kResultOutOfMemory = static_cast<std::int32_t>(0x8007000E);
inline constexpr std::int32_t kResultUserCancelled = static_cast<std::int32_t>(0x8004500B);
inline constexpr std::int32_t kResultMacCheckFailed = static_cast<std::int32_t>(0x8004500A);
// What an operation answers for its result while its transfer has not ended.
inline constexpr std::int32_t kResultPending = 170;

// The error of the device file system. With a result code other than 0 its message carries
// "\nLine: <line> (<file>)\nHRESULT = <text of the code> (<code>)\n" after the given text.
class CWMDError : public CError {
public:
    CWMDError(const String& message, const String& source, std::int32_t result = 0,
              std::int32_t line = 0, const char* file = "unknown file");

    std::int32_t getResult() const { return m_result; }
    // The failing step, such as "CWMDevice::NoDeviceId".
    String getSource() const { return m_source; }

    // The text of a result code: the media-format and licence texts of its table, else
    // "An error occurred.".
    static const char* resultText(std::int32_t result);

private:
    String m_source;
    std::int32_t m_result;
};

}  // namespace vanto::filesystem::wmd::win32
