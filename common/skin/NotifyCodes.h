#pragma once

#include <cstdint>

namespace common::skin {

// Codes of the Notify messages that skinned list and tree views report to their parent; the
// parent's painter sends these back to the view (custom drawing, header tracking, the end of
// a label edit).
inline constexpr std::int32_t kNotifyCustomDraw = -12;
inline constexpr std::int32_t kNotifyListEndLabelEdit = -176;
inline constexpr std::int32_t kNotifyHeaderTrack = -328;
inline constexpr std::int32_t kNotifyTreeEndLabelEdit = -460;

}  // namespace common::skin
