#pragma once

#include "vanto/core/Errors.h"
#include "vanto/core/IURI.h"

namespace vanto {

// A URI whose text does not have the form its scheme asks for. The message is localised (keys
// "vanto.CURIFormatError.Desc" with a URI, ".GeneralDesc" without).
class CURIFormatError : public CURIError {
public:
    explicit CURIFormatError(const IURI* uri = nullptr);
};

}  // namespace vanto
