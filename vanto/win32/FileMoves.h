#pragma once

#include <string>

namespace vanto::win32 {

// Moves of files and folders between native paths, each answering 0 or the errno value of the
// failure. An existing target is never removed before the new content stands in its place:
// a failed move leaves the target as it was.

// Moves a file. Without overwrite an existing target is kept and the move fails with EEXIST.
// With overwrite a file takes the place of an existing file in one step. Between file
// systems the file is copied beside the target first, put in place and the source deleted
// (when only that deletion fails, the content stands at the target and the error is reported).
int moveFilePath(const std::string& source, const std::string& target, bool overwrite);

// Moves a folder within one file system. Without overwrite an existing target is kept and the
// move fails with EEXIST. With overwrite an existing target folder is exchanged with the
// source in one step and then deleted; where the file system cannot exchange, the target is
// first renamed aside and renamed back when the move fails. A target that exists but is not a
// folder fails with ENOTDIR.
int moveFolderPath(const std::string& source, const std::string& target, bool overwrite);

// A name beside the path that nothing uses yet, hidden, ending with the suffix.
std::string siblingTemporaryPath(const std::string& path, const char* suffix);

}  // namespace vanto::win32
