#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Told how far a copy has come; answering false cancels it.
class ICopyFileProgessListener : public virtual IBase {
public:
    // position and total are byte counts: the source's position after the last read and its
    // size.
    virtual bool onProgress(std::int64_t position, std::int64_t total) = 0;
};

// Copies the rest of input into output in chunks of bufferSize bytes (65536 when bufferSize is
// below 1). After each read the listener, when given, is asked with the input's position and
// its size (taken once, before the copy); when it answers false the chunk just read is not
// written and the copy ends with false. True when the input reached its end. Neither stream is
// closed; errors of the streams pass through.
bool copyStreamWithProgress(IInStream& input, IOutStream& output,
                            ICopyFileProgessListener* listener, std::int32_t bufferSize);

}  // namespace vanto
