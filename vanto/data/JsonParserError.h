#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"

namespace vanto {

// Malformed JSON text. Title "JSONParser Error".
class CJsonParserError : public CError {
public:
    explicit CJsonParserError(const String& message);
};

}  // namespace vanto
