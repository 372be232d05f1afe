#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bckprj/FilesystemObject.h"

namespace bckprj {

// The file time (100 ns steps since 1601-01-01 UTC) of a POSIX time; 0 before 1601.
std::uint64_t fileTimeOf(std::int64_t seconds, std::uint32_t nanoseconds) noexcept;

// Reads the facts of the entry name in the folder open as folderHandle (AT_FDCWD: name is a
// path), without following a link: a link reports itself (symlink and reparse point), never
// its target. Hidden is a name beginning with "."; read-only is a mode without any write
// permission; archive is a regular file; a folder and a link have size 0. Returns 0 or the
// errno of the failure.
int readFilesystemFacts(int folderHandle, const char* name, std::string_view displayName,
                        FilesystemFacts& facts) noexcept;

// The identity of the folder at the path, links followed; unknown when it is none.
FileIdentity folderIdentityOf(const std::string& path) noexcept;
// The identity of an open object; unknown when it cannot be read.
FileIdentity identityOfHandle(int handle) noexcept;

}  // namespace bckprj
