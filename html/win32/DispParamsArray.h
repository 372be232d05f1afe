#pragma once

#include "html/ScriptCall.h"
#include "html/win32/Dispatch.h"

namespace html::win32 {

// The arguments of a dispatch call as script values. Every entry is converted, named ones
// included; reversed, the block (which stores the last argument first) gives the source
// order. A null block gives no arguments.
class CDISPPARAMSArray : public vanto::CObject {
public:
    CDISPPARAMSArray(const DISPPARAMS* parameters, bool reverse);

    js::Arguments getArguments() const { return m_arguments; }

private:
    js::Arguments m_arguments;
};

}  // namespace html::win32
