/*
 * Helpers for the image loaders: an extension test on a URI, and input streams opened through the
 * process-wide stream manager with shared reading.
 */
#include "vanto/gui/format/LoaderSupport.h"

#include "vanto/data/StreamFactory.h"

namespace vanto::gui::format {

bool hasOneOfExtensions(const IURI* uri, std::initializer_list<const char*> extensions) {
    // The null test comes first, since the second half calls through the pointer.
    if (!uri || !uri->hasExtension()) {
        return false;
    }
    for (const char* extension : extensions) {
        if (uri->isExtension(String(extension))) {
            return true;
        }
    }
    return false;
}

P<IInStream> openInStreamForURI(const IURI& uri) {
    return getStreamManager()->createInStream(uri, kShareRead);
}

P<ISeekableInStream> openSeekableInStreamForURI(const IURI& uri) {
    return getStreamManager()->createSeekableInStream(uri, kShareRead);
}

}  // namespace vanto::gui::format
