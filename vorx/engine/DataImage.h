#pragma once
// The disc image of a data project: the project's tree laid out by the ISO 9660 / Joliet / UDF
// volume builder, one data track in a new session; a target with a recorded session gets the
// earlier session's tree beside the project's (the earlier files keep their place on the disc).

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"

namespace vorx::engine {

class CDataProject_Impl;

// Whether name is one of the data component's file-system names (case does not matter).
bool isFileSystemName(const std::u16string& name);
// The volume flags of the file-system names for a disc type (-1 any): ISO 9660 level 2 and
// Joliet when the names give no tree.
int32_t fileSystemFlagsOf(const std::vector<std::u16string>& names, int32_t discType);

// An El Torito boot entry as the boot image type text gives it.
struct BootEntry {
    uint8_t platform = 0;
    uint8_t mediaType = 0;
    uint16_t sectors = 4;
    uint16_t segment = 0;
};
// Reads "bootimage.raw:PLATFORM;EMULATION;SECTORS;SEGMENT"; false for another text.
bool parseBootImageType(const std::u16string& text, BootEntry& entry);

// The disc image of project for target, one reference for the caller; none on failure after
// the reason went to the project manager's message sink.
ISessionedDiscImage* buildDataDiscImage(CDataProject_Impl& project, const DiscImageTarget& target);
// A node that a tree of the project's image names otherwise than the node is called: its names
// from below the root ("/" between them), the tree ("ISO 9660", "Joliet", "UDF") and the name
// readers of the tree show.
struct ChangedName {
    std::u16string path;
    std::u16string tree;
    std::u16string name;
};
// The names the image buildDataDiscImage makes for a disc of the type (-1: the named trees)
// changes, by the build's own rules, in the order of the tree; nothing is read or reported.
std::vector<ChangedName> dataImageChangedNames(CDataProject_Impl& project, int32_t discType);
// The blocks of the image buildDataDiscImage makes of the project for a disc of the type (-1:
// an image file, whose trees are the ones named) that continues no session: the same layout,
// with the files' sizes instead of their data (none is opened) and nothing reported. -1 when
// the project cannot be laid out.
int64_t dataImageLayoutBlocks(CDataProject_Impl& project, int32_t discType);

}  // namespace vorx::engine
