#pragma once

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace FolderSync {

// The URI of the same relative place below newRoot as uri has below oldRoot; null when it
// cannot be formed: a missing argument, a root that is relative or no folder URI, or an
// absolute uri outside oldRoot. A relative uri is a path below newRoot.
//
// Into a "file" root from a root of another scheme (a device, another store) the path is made
// valid for local names: each character a local name must not hold becomes "_" and the hex
// code of its UTF-8 bytes, and each "%" becomes "_" (a?b%.jpg gives a_3Fb_.jpg). Onto a
// portable device root ("wpd", "wmd") with a fragment the result carries that fragment. Empty
// and "." segments go and ".." never climbs above newRoot: the result always lies inside it.
vanto::P<vanto::IURI> rebaseUri(vanto::IURI* uri, vanto::IURI* oldRoot, vanto::IURI* newRoot);

}  // namespace FolderSync
