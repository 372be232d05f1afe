#pragma once

#include "vanto/core/Exception.h"

namespace curl {

// A failure of a download or of libcurl beneath it. Title "Curl error"; the message never
// carries the URL (a signed URL or token may be part of it), at most the host.
class CCurlError : public vanto::CError {
public:
    explicit CCurlError(const vanto::String& message);
    vanto::P<vanto::CException> clone() const override;
};

}  // namespace curl
