#pragma once

#include "vanto/core/Object.h"
#include "vanto/data/FileReplacement.h"

namespace vanto::win32 {

// Replaces local files by rename: the sibling is a hidden file beside the target's real file
// (symbolic links are followed), named "." + the file name + "." + a unique part + ".tmp";
// replace syncs it, renames it over the file and syncs the folder. Handles "file" URIs and
// URIs without a scheme. Siblings that processes which no longer run left behind are removed
// when the next sibling of the same file is made.
class CFileReplacer : public CObject, public IFileReplacer {
public:
    // CFileAccessDeniedError for a target that exists but may not be written; the errors of
    // the system otherwise (a missing folder: CFileNotFoundError).
    P<IURI> createSibling(const IURI& target) override;
    void replace(const IURI& sibling, const IURI& target) override;
    void discard(const IURI& sibling) override;
};

}  // namespace vanto::win32
