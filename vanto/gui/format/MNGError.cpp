#include "vanto/gui/format/MNGError.h"

namespace vanto::gui::format::mng {

// The base class reads a null message as "Unspecified error": an absent text stays empty.
CMNGError::CMNGError(const String& message, std::int32_t code)
    : CError(message.isNull() ? String("") : message, String("MNG Error")), m_code(code) {}

}  // namespace vanto::gui::format::mng
