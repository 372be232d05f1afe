#pragma once

#include <string>
#include <string_view>

namespace vanto::win32 {

// Files that one program of the suite hands to another by path: written so that only the
// user can read them, read only when nobody else can have written them.

enum class EOwnFileRead {
    kRead,
    // There is no such file, or it cannot be opened or read.
    kCannotOpen,
    // The file is no regular file (a symbolic link is not followed), belongs to another user,
    // or others than its owner may write it: somebody else could have put its content there.
    kRefused,
};

// Reads the whole file at path when it is a regular file of this process's user that only
// the user may write. The checks are made on the open file, so the file cannot be swapped
// between check and read. content is empty unless the result is kRead.
EOwnFileRead readOwnFile(const std::string& path, std::string& content);

// Writes the bytes into the file at path, creating or truncating it, readable and writable by
// the user only (0600); a symbolic link at path is not followed. False when the file cannot be
// opened or written.
bool writeOwnFile(const std::string& path, const std::string& bytes);

// Writes all the bytes to the descriptor (going on after interruptions); false at the first
// error.
bool writeAllBytes(int fd, std::string_view bytes);

// Whether the path is absolute and names a regular file (links followed) that this process may
// execute.
bool isAbsoluteExecutable(const std::string& path);

}  // namespace vanto::win32
