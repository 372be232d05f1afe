#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Pipe.h"

namespace vanto::win32 {

// Makes pipe servers and clients; it has no state and serves every thread.
class CPipeManager : public CObject, public IPipeManager {
public:
    P<IPipeServer> createPipeServer(const String& name) override;
    P<IPipeClient> createPipeClient(const String& name) override;
};

}  // namespace vanto::win32
