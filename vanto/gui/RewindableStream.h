#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto::gui {

// A stream offered to several readers in turn, each reading from the place where the first
// began. A stream that cannot be reset is wrapped in a resettable emulator when there are
// several readers; with one reader it is used as it is. Lives for one load.
class CRewindableStream {
public:
    CRewindableStream(IInStream& stream, bool severalReaders);

    IInStream& get() { return *m_stream; }
    // Back to the starting place (nothing when the stream cannot be reset).
    void rewind();

private:
    P<IInStream> m_stream;
    IResetableInStream* m_resettable = nullptr;
    P<IStreamMarker> m_start;
};

}  // namespace vanto::gui
