#include "devices/MediaTrace.h"

#include <exception>

#include "vanto/data/Log.h"
#include "vanto/win32/DebugOutput.h"

namespace MediaDetectionLib {

void traceMedia(const vanto::String& text) {
    try {
        vanto::getLogManager()->info(vanto::String("MediaDetectionLib"), text);
        vanto::win32::outputDebugString(text + "\n");
    } catch (...) {
        // A trace that cannot be written is lost; the detection goes on.
    }
}

vanto::String exceptionText(const std::exception& error) {
    return vanto::String::copyOf(error.what());
}

}  // namespace MediaDetectionLib
