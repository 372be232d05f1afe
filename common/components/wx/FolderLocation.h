#pragma once

#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace common::components::wx {

// The location functions of the breadcrumb and the folder tree. Any thread (they ask only the
// framework's path and system services).

// A typed location as a URI of an existing file or folder, or null. A URI text of the schemes
// "file", "wia", "wpd" or "wmd" is taken as a URI; any other text as a local path, a leading
// "~" standing for the user's home folder.
vanto::P<vanto::IURI> parseLocation(const vanto::String& text);

// Whether a typed text is a local path from the root or from the home folder: "/...", "~" or
// "~/...".
bool isFullTypedPath(const vanto::String& text);
// The typed text with a leading "~" (alone or before a "/") replaced by the user's home
// folder; any other text as it stands.
vanto::String expandHomeFolder(const vanto::String& text);

// A copy of the URI when it names an existing file or folder; else, for a "file" URI, the same
// URI with "/" appended when that one exists; else null.
vanto::P<vanto::IURI> checkFolderLocation(const vanto::IURI& uri);

// A new URI equal to the given one with "/" appended to its path when the path does not end
// with one; scheme, user information, host, port, query and fragment unchanged.
vanto::P<vanto::IURI> toFolderUri(const vanto::IURI& uri);

// Whether an entry of that name is hidden: its name starts with ".".
bool isHiddenName(const vanto::String& name);

// Copies of the root URIs of the file system, in its order (empty when it gives none).
std::vector<vanto::P<vanto::IURI>> rootUrisOf(vanto::IFileSystem& fileSystem);

}  // namespace common::components::wx
