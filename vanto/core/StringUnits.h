#pragma once

#include <string_view>

#include "vanto/core/String.h"

namespace vanto {

// The text's UTF-16 units, seen in place when it is held as UTF-16 already (most texts are),
// converted into holder otherwise. The view is valid while holder lives and is not changed;
// the null text gives an empty view.
inline std::u16string_view utf16Units(const String& text, String& holder) {
    if (text.isNull()) {
        return {};
    }
    holder = text.asUTF16();
    return {static_cast<const char16_t*>(holder->getData()),
            static_cast<std::size_t>(holder->getByteLength() / 2)};
}

}  // namespace vanto
