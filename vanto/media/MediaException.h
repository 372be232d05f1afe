#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::media {

// The error of the audio layer: a message and an empty title.
class CMediaException : public CException {
public:
    explicit CMediaException(const String& message);

    P<CException> clone() const override;
};

}  // namespace vanto::media
