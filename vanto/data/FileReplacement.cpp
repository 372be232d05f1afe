/*
 * Writes a file's content to a sibling and moves that over the target, or writes in place where
 * the replacer offers no sibling.
 */
#include "vanto/data/FileReplacement.h"

#include "vanto/data/StreamFactory.h"

namespace vanto {

void replaceFileContent(const IURI& uri, const std::function<void(IOutStream&)>& write) {
    const P<IFileReplacer> replacer = globalObject<IFileReplacer>();
    const P<IURI> sibling = replacer->createSibling(uri);
    if (!sibling) {
        const P<IOutStream> out =
            getStreamManager()->createOutStream(uri, kShareNone, kCreateAnew, false);
        write(*out);
        out->flush();
        out->close();
        return;
    }
    try {
        const P<IOutStream> out =
            getStreamManager()->createOutStream(*sibling, kShareNone, kCreateAnew, false);
        write(*out);
        out->flush();
        out->close();
        // The move comes after the close, when the whole content has left the stream.
        replacer->replace(*sibling, uri);
    } catch (...) {
        // An error of the writer, the stream or the move removes the sibling before the caller
        // gets it.
        replacer->discard(*sibling);
        throw;
    }
}

void replaceFileContent(const IURI& uri, std::string_view bytes) {
    replaceFileContent(uri, [bytes](IOutStream& out) {
        out.write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    });
}

}  // namespace vanto
