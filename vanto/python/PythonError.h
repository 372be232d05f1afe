#pragma once

#include "vanto/core/Exception.h"

namespace vanto::python {

// A failure of the embedded interpreter: the message names what failed, the title is
// "CPythonError". The Python error behind it has been printed to the standard error stream.
class CPythonError : public CError {
public:
    explicit CPythonError(const String& message);
    P<CException> clone() const override;
};

}  // namespace vanto::python
