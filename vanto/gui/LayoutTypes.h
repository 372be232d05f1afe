#pragma once

#include <cstdint>

#include "vanto/data/Rect.h"

namespace vanto::gui {

// The size record of the layout protocol. For a size an item reports, a false flag says the
// value is not settled yet in that dimension (a height that depends on the width); for a size
// a layout assigns, a true flag says the layout will not change that dimension any more.
// Wherever sizes are combined, the flags are combined with AND. A plain value.
struct SLayoutSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool widthFixed = true;
    bool heightFixed = true;

    bool operator==(const SLayoutSize&) const = default;
};

// Which size of an item is asked for.
enum ESizeType : std::int32_t { kMinimumSize = 0, kPreferredSize = 1, kMaximumSize = 2 };

inline constexpr std::int32_t kSizeTypeCount = 3;

}  // namespace vanto::gui
