#pragma once
// The read-only volume of a UDF file system on a medium (an image file or a drive's device):
// its tree as nodes of the component, each file's data a stream of the medium's bytes.

#include <cstdint>

#include "vorx/FileSystem.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

namespace vorx::engine {

// The UDF volume whose anchor lies at block sessionStart + 256 of medium (2048-byte blocks),
// with a reference; none when there is no readable UDF volume there. Nodes keep the medium
// with a reference; every change answers false. Raises nothing.
IVolume* openUdfVolume(IManager* services, IReadStream* medium, int64_t sessionStart);

}  // namespace vorx::engine
