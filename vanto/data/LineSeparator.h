#pragma once

#include "vanto/core/String.h"

namespace vanto {

// The line separator of the system's own text files (text written line by line, logs): a
// line feed on this system.
inline String systemLineSeparator() {
    return String(u"\n");
}

}  // namespace vanto
