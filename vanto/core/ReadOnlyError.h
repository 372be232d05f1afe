#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace vanto {

// A change asked of an object that cannot be changed. The message is localised (key
// "vanto.readOnlyErrorObjectDesc") with the description in place of %DESC%.
class CReadOnlyError : public CError {
public:
    explicit CReadOnlyError(const String& description);
};

}  // namespace vanto
