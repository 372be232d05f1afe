#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace vanto::gui::format::mng {

// A failure reported by libmng (or by a JPEG stream of a JNG file) while reading, displaying
// or writing. Title "MNG Error"; the message is the text libmng gave (empty when it gave none),
// and the code libmng's return code (0 when the failure is not libmng's own). Thrown by value.
class CMNGError : public CError {
public:
    CMNGError(const String& message, std::int32_t code);

    std::int32_t getCode() const noexcept { return m_code; }

private:
    std::int32_t m_code;
};

}  // namespace vanto::gui::format::mng
