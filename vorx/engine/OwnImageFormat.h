#pragma once
// The component's own disc-image files (".zubdisc"): a chunk file of the disc's layout and
// the user data of every track of every session, so that data, audio, mixed and
// multisession images are read back as they were written.
//
// Layout (little-endian; chunks are a four-character id and a 64-bit body length):
//   file magic "ZUBDISC1"
//   "disc": u32 version (1), i32 disc type, u8 closed
//   "sess" (one per session, in order), holding
//     "shdr": i64 start block, u8 recorded
//     "trak" (one per track, in order), holding
//       "thdr": i32 kind, i32 data mode, i32 pregap, u8 control, i64 blocks
//       "tdat": the track's user-data blocks
// Readers skip chunks they do not know.

#include <string>

#include "vorx/DiscImage.h"
#include "vorx/engine/ImageFileJob.h"

namespace vorx::engine {

// Writes image at path (under a temporary name until it is complete).
bool writeOwnImageFile(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job);

// The image of the file at path, one reference; none with a report when the file is not one
// of these images, has a version this build does not read, or ends early.
ISessionedDiscImage* loadOwnImageFile(const std::string& path, CImageFileJob& job,
                                      IMessageSink* sink);

}  // namespace vorx::engine
