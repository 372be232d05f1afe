#pragma once

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// The URI that lies below targetFolder where uri lies below sourceFolder, or null.
//
// An absolute uri must lie inside sourceFolder (same scheme and authority, its path below the
// folder's path); a relative uri is taken as a path below targetFolder whatever its form. Both
// folders must be absolute folder URIs (the source only for an absolute uri). When the target
// is a "file" folder and the source folder has another scheme (or none), the path is made
// valid for local names: every refused character becomes "_" and its hex code (":" gives
// "_3A"). For a target of a portable device ("wpd", "wmd") with a fragment, the result takes
// the target's fragment.
//
// The path below the target is cleaned before it is joined: empty and "." segments go, and a
// ".." takes away the segment before it or, at the top, itself, so the result never lies
// outside targetFolder.
P<IURI> rebaseUri(const IURI& uri, const IURI* sourceFolder, const IURI& targetFolder);

}  // namespace vanto::win32
