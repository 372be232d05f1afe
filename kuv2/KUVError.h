#pragma once

#include "vanto/core/Exception.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace kuv2::common {

// The error of the media framework: sources, formats, plug-ins, the plug-in handler and the
// boxed path raise it. Its title is always "CKUVError"; the message is the text given. Thrown
// by value like every framework error; clone keeps the class.
class CKUVError : public vanto::CError {
public:
    explicit CKUVError(const vanto::String& message);
    CKUVError(const CKUVError&) = default;
    ~CKUVError() override = default;

    vanto::P<vanto::CException> clone() const override;
};

}  // namespace kuv2::common
