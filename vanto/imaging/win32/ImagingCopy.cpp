#include "vanto/core/Exception.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/StreamCopy.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/WpdStreams.h"

namespace vanto::imaging::win32 {

namespace {

// The chunk size of a copy when the device asks for none.
constexpr std::int32_t kDefaultChunk = 65536;

bool isFileUri(const IURI& uri) {
    return !uri.isEmpty() && !uri.getPath().isEmpty() && !uri.isFolder();
}

}  // namespace

void CImaging::copyFile(const IURI& source, const IURI& destination, bool,
                        ICopyFileProgessListener* listener) {
    if (!isFileUri(source) || !isFileUri(destination)) {
        throw CInvalidArgError(String(""), String(""));
    }
    if (!destination.isScheme(String("wpd"))) {
        throw CMethodNotImplementedError(String("CImaging::copyFile"), this);
    }
    const P<CWpdFileOutStream> output = newObject<CWpdFileOutStream>(*this, destination);
    output->setSource(source);
    bool complete = false;
    try {
        const P<IInStream> input = getStreamManager()->createInStream(source, kShareRead);
        const std::uint32_t optimal = output->getOptimalWriteSize();
        const std::int32_t chunk = optimal > 0 && optimal <= 0x7fffffffU
                                       ? static_cast<std::int32_t>(optimal)
                                       : kDefaultChunk;
        complete = copyStreamWithProgress(*input, *output, listener, chunk);
        input->close();
        if (complete) {
            output->close();
        }
    } catch (...) {
        // Nothing half-written stays on the device; a file the copy was to replace is kept.
        output->abort();
        throw;
    }
    if (!complete) {
        output->abort();
        throw CCopyCancelledError(source, destination);
    }
}

}  // namespace vanto::imaging::win32
