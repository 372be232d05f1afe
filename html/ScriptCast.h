#pragma once

#include "html/ScriptValue.h"
#include "vanto/core/Cast.h"

namespace html::js {

// The value as the kind, through the framework's interface cast with its delegates; empty
// when it is of another kind or empty.
template <class Kind>
vanto::P<Kind> castTo(const vanto::P<Value>& value) {
    return vanto::P<Kind>(vanto::interfaceCast<Kind>(value));
}

}  // namespace html::js
