#pragma once
// File-system queries and actions of the main program over the framework's system object:
// existence tests, folders made on demand, a writability test, guarded copies and deletions
// whose failures go to the run report instead of propagating, the user's special folders and
// their item-id lists, and opening a path with the desktop. Paths are UTF-16 POSIX paths.
// Any thread, except openPathInShell (GUI thread); the system object must have been made on
// the main thread first.

#include <cstdint>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/ItemIDList.h"

// Whether anything exists at the path (a file or a folder).
bool fileExists(const std::u16string& path);
// Whether the path is an existing folder.
bool directoryExists(const std::u16string& path);
bool isDirectoryW(const std::u16string& path);
// True when the folder exists or was made (with its parents); a framework error on the way
// goes to the run report and gives false.
bool ensureDirectory(const std::u16string& path);
// 1 when a file can be made and removed in the folder; -1 nothing at the path, -2 not a
// folder, -3 no URI for it, -4 the file could not be made or removed.
int testFolderWritable(const std::u16string& path);
// The file object of a path; errors of the framework pass on.
vanto::P<vanto::IFileObject> fileObjectFromPath(const std::u16string& path);

// Guarded operations: every exception is caught (a framework one recorded in the run report
// when there is one) and gives false.
// False when the source is missing, else the copy's success.
bool copyFileIfExists(const vanto::IURI& source, const vanto::IURI& target, bool overwrite);
// True when the folder existed, else whether it could be made.
bool createFolderIfMissing(const vanto::IURI& folder);
// False when the file is missing, else the deletion's result.
bool deleteFileIfExists(const vanto::IURI& file);
// False when the folder is missing, else the result of deleting it with its contents.
bool deleteFolderIfExists(const vanto::IURI& folder);
bool folderExistsSafe(const vanto::IURI& folder);

// The folder of a shell folder id (CSIDL) with a trailing "/" unless strip is set; empty when
// the id has no existing folder here.
std::u16string getSpecialFolderPath(std::int32_t csidl, bool stripTrailingSeparator);
// The path of an item-id list; empty for an item without a path (Computer, Network).
std::u16string pathFromIdList(const vanto::win32::CItemIDList& list);
// The item-id list of a shell folder id; null when it has none.
vanto::P<vanto::win32::CItemIDList> specialFolderIdList(std::int32_t csidl);

// Mode 0 or 1: the path opened with the desktop's program for it; mode 2: the desktop's file
// manager shows the item selected (its folder is opened when no file manager answers); any
// other mode does nothing. No shell is involved.
// An opening that fails shows the application's error message (openFailureText) once the
// opener has ended, on the GUI thread.
void openPathInShell(const std::u16string& path, int mode);
// The message of a failed opening of the path: the desktop opener could not be started
// (vanto::win32::kOpenerNotStarted) or ended with the exit code (xdg-open's codes: 1 a wrong
// call, 2 a missing item, 3 no program for it, 4 the program failed).
std::u16string openFailureText(const std::u16string& path, int exitCode);
