/*
 * Gives errors about malformed JSON their message and one fixed title.
 */
#include "vanto/data/JsonParserError.h"

namespace vanto {

CJsonParserError::CJsonParserError(const String& message)
    : CError(message, String("JSONParser Error")) {}

}  // namespace vanto
