#pragma once
// What the desktop tells of an engine node for lists of a data project: its type name, its
// icon in the system image list and its display name, found by the node's name and kind alone
// (no file is looked at). A name that gives no type falls back to the generic file entry.
// Any thread.

#include <cstdint>
#include <string>

#include "vorx/FileSystem.h"

// Parts of SShellFileInfo a caller asks for.
enum ShellFileInfoFlag : std::uint32_t {
    kShellInfoIconIndex = 0x4000,
    kShellInfoDisplayName = 0x200,
    kShellInfoTypeName = 0x400,
};

inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;

struct SShellFileInfo {
    // kFileAttributeDirectory for a folder, kFileAttributeNormal for anything else.
    std::uint32_t attributes = 0;
    // The icon's index in the system image list (vanto/win32/SystemImageList.h), -1 for none.
    std::int32_t iconIndex = -1;
    std::u16string displayName;
    std::u16string typeName;
};

// Fills the parts of info that flags ask for (info is cleared first). The whole name is used,
// however long.
void nodeShellFileInfo(vorx::INode* node, SShellFileInfo& info, std::uint32_t flags);
// The same for a name taken as a folder or as an ordinary file.
void nameShellFileInfo(const std::u16string& name, bool folder, SShellFileInfo& info,
                       std::uint32_t flags);
