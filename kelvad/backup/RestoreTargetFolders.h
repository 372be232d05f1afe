#pragma once
// The folders of a restore. The folders above a target that are missing are made; below the
// folder the user chose to restore into, the tree is the restore's own, so a link standing
// where a folder goes is replaced by a folder and nothing is written through it; above it (and
// for the original location) the user's links are followed. A folder item gets a folder of its
// own: an existing one is kept as it is, a new one is made with owner-only access and gets its
// mode and times only after its content (FinishRestoreFolder). Window-free; every failure is
// answered with its errno value and the path that failed.

#include <sys/types.h>

#include <ctime>
#include <string>

// Makes the missing folders of folder, each with mode 0777 under the umask. base is a folder
// path that folder lies in (empty: none); below it a link in a folder's place is replaced.
// 0 or errno; failedPath then names the folder that could not be made.
int makeRestoreFolders(const std::string& folder, const std::string& base, std::string& failedPath);

// The folder of a folder item at path: kept when it exists (created false), made when missing
// or when a link stands there (created true). A file in its place is an error (EEXIST).
int makeRestoreFolder(const std::string& path, bool& created);

// A folder's mode (only for one the restore made) and its times (last access, last write),
// once its content is in place; 0 or errno.
int finishRestoreFolder(const std::string& path, bool created, mode_t mode,
                        const timespec times[2]);
