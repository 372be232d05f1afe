#pragma once

#include "vanto/data/FileSystem.h"

namespace vanto::filesystem::smart {

// A file system of "smart" URIs: the user's media of one kind per volume, each entry standing
// for a real file or folder. It adds nothing to the plain file system.
class ISmartFileSystem : public virtual IFileSystem {};

}  // namespace vanto::filesystem::smart
