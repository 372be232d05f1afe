#pragma once
// The entry point of the ISO 9660 / Joliet file system, by which a host opens the tree of a
// disc or an image as a volume.

namespace vorx::engine {

// Puts "VORX_CreateIsoFilesystem" into the component's name table: a new file system (interface
// id 28, one reference) that opens the Joliet tree of a volume, the ISO 9660 tree where there
// is none.
void installIsoFilesystemEntryPoint();

}  // namespace vorx::engine
