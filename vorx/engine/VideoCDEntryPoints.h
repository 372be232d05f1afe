#pragma once
// The entry points of video CDs: the simple-video project, the file formats its movies may
// have and the creator factory of its disc images ("discimage.videocd").

#include <cstdint>

#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"

namespace vorx::engine {

// VORX_Project_CreateSimpleVideoProject: a new simple-video project of the project area's
// manager seen as interface id into *out; false (last error set) without a manager or for an
// id the project does not answer.
bool createSimpleVideoProjectEntry(int32_t id, IInterface** out);
// VORX_Video_EnumSupportedVideoCDFileFormats: the MPEG program-stream formats (file formats,
// id 49, with their extensions), one reference for the caller.
IEnum* enumVideoCDFileFormats();

// Puts the entry points above into the name table and registers the factory with the global
// one.
void installVideoCDEntryPoints();

}  // namespace vorx::engine
