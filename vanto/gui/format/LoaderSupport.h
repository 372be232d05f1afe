#pragma once

#include <initializer_list>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto::gui::format {

// Whether the URI (which may be null) has one of the extensions, each with its dot, compared
// ignoring case. A URI without an extension has none of them.
bool hasOneOfExtensions(const IURI* uri, std::initializer_list<const char*> extensions);

// An input stream for the URI from the process-wide stream manager, shared for reading;
// CFileNotFoundError when no stream factory gives one.
P<IInStream> openInStreamForURI(const IURI& uri);
// The same, seekable.
P<ISeekableInStream> openSeekableInStreamForURI(const IURI& uri);

}  // namespace vanto::gui::format
