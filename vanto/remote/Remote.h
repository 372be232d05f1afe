#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// An endpoint of remote procedure calls over a pair of streams.
class IRemote : public virtual IBase {
public:
    // Serves one incoming request on the calling thread; false when there was none to serve
    // (or a serving thread owns the streams).
    virtual bool processRequest() = 0;
    // Asks the peer to end ("Quit").
    virtual void quit() = 0;
    // The typed streams of the endpoint, as plain streams.
    virtual P<IInStream> getInStream() = 0;
    virtual P<IOutStream> getOutStream() = 0;
};

}  // namespace vanto
