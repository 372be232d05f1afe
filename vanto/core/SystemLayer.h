#pragma once

#include "vanto/core/Mutex.h"
#include "vanto/core/Ptr.h"

// What the framework core takes from the system layer (vanto/win32) before any singleton
// exists: the locks of the object registry itself.
namespace vanto::win32 {

P<IMutexFactory> newMutexFactory();

}  // namespace vanto::win32
