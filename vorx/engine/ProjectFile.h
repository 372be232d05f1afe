#pragma once
// Project files (".zubprj"): a data project's tree, label, file systems, boot entry and
// finalize setting, or an audio project's tracks with their pauses and filters, kept as a
// chunk file.
//
// Layout (little-endian; texts are a 32-bit count of UTF-16 units and the units):
//   file magic "ZUBPRJ01"
//   "proj": u32 version (1), i32 project kind, i32 finalize value
//   "labl": text label
//   "fsys": u32 count, that many texts (file-system names)
//   "boot": text boot image locator, text boot image type
//   "nres" (one per named resource): text name, u64 size, that many bytes
//   "dir " (the root, then one per folder), holding
//     "node": text name, text original name, text source locator, u64 size,
//             3 x (i64 zone offset, u64 UTC time) for created, modified, accessed
//     then its children: "dir " and "file" chunks in their order
//   "file": holding its "node"
// or, for an audio project (kind 2, the write mode in the finalize field):
//   "trak" (one per track, in order): text source locator, f64 pause (bits as u64),
//          u32 filter count, that many (text kind, f64 parameter)
// Readers skip chunks they do not know.

#include <string>

#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "vorx/engine/ImageFileJob.h"

namespace vorx::engine {

// Writes the data or audio project at path (under a temporary name until it is complete). Files of
// an earlier session stay out (they come back from the disc); a file over a host's stream
// cannot be kept in a file and fails the save, as does any other kind of project.
bool writeProjectFile(IInterface* project, const std::string& path, CImageFileJob& job);

// A new data or audio project of manager from the file at path, one reference; none with a report
// when the file is no project file, has a version this build does not read, or is damaged.
IProject* loadProjectFile(const std::string& path, IManager* manager, CImageFileJob& job);

}  // namespace vorx::engine
