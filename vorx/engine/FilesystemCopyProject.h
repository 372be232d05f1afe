#pragma once
// Copies the tree of a volume (an opened disc or image, vorx/FileSystem.h) into a data
// project: folders are merged with those of the same name, files replace files of the same
// name; file data stay on their source and are read when the project's image is written.

#include "vorx/Project.h"

namespace vorx::engine {

// A new copier (one reference for the caller) with source and target project preset when
// given.
IFilesystemCopy* makeFilesystemCopy(IInterface* source, IInterface* targetProject);

}  // namespace vorx::engine
