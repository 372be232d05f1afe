#pragma once

#include "vanto/core/Cast.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"

namespace vanto {

// The URI an object stands for, or null: the object's own URI interface, or with deep set the
// one of the delegate it names; else the first of its delegate list. No reference is added.
inline IURI* queryURI(const IBase* object, bool deep) {
    return interfaceCast<IURI>(object, deep);
}

}  // namespace vanto
