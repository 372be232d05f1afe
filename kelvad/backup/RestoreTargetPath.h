#pragma once
// Where a restored archive item goes. An item is named by the text its backup gave it: a
// "file:" URI of its local path ("file:///home/a/b.txt"), a Windows-made URI of a drive path
// ("file:///C:/Data/x.txt") or of a network share ("file://server/share/x.txt"), or, for the
// files of an encrypted disc, the path inside the disc ("/docs/x.txt"). Only a local path has
// an original location on this machine; every name can be restored below a chosen folder, and
// nothing an archive names ever lands outside that folder. Window-free; any thread once the
// system object exists.

#include <string>
#include <string_view>

// What an item name says about its place.
enum class RestoreNameKind {
    kLocal,     // a path of this kind of system: it has an original location
    kDrive,     // a Windows drive path
    kServer,    // a Windows network path
    kRelative,  // a path without a root of its own (an encrypted disc's file)
};

enum class RestoreTargetStatus {
    kOk,
    kBadPath,      // the name holds "." or ".." segments or a NUL, or it cannot be placed
    kNeedsFolder,  // the name has no original location here: only a chosen folder takes it
};

// The kind of the name and its path below the root it names, "/"-separated bytes: the local
// path (with its leading "/") for kLocal, "C/Data/x.txt" for the drive path C:\Data\x.txt,
// "server/share/x.txt" for a network path and the name without leading "/" for a relative one.
// A Windows-made name's backslashes are separators.
RestoreNameKind classifyRestoreName(std::string_view name, std::string& path);

// The local path of the item (UTF-8 bytes, no trailing "/"). With an empty folder it is the
// original location, where the path must be absolute and hold no ".", ".." or NUL segment.
// Otherwise it lies below the folder: a local or relative path below it as it was below the
// root, a drive path below the drive letter, a network path below networkFolder; the system
// layer's rebase rule drops ".", "..", and empty segments, so the result never leaves the
// folder.
RestoreTargetStatus restoreTargetPath(std::string_view name, std::string_view folder,
                                      std::string_view networkFolder, std::string& target);
