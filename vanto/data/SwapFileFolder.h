#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// The folder that keeps the files of swap blocks. A swap file is new, empty and readable by
// the user alone when it is made, and its name begins with "zubswap_" and ends with ".swp".
// The files of a process are removed when it ends; files left behind by a process that ended
// without removing them are removed when the next process starts using the folder, never
// those of a process that is still running.
class ISwapFileFolder : public virtual IBase {
public:
    // A new swap file; the folder's errors pass through.
    virtual P<IURI> createSwapFile() = 0;
    // Whether the URI names an existing file.
    virtual bool fileExists(const IURI& uri) = 0;
    // Removes a swap file that this folder made; other URIs and files already gone are left
    // alone.
    virtual void deleteFile(const IURI& uri) = 0;
};

// Supplied by the system layer: the folder in the user's cache folder.
template <>
struct TGlobalObjectCreator<ISwapFileFolder> {
    static void create(P<ISwapFileFolder>& out);
};

// The process-wide swap folder.
P<ISwapFileFolder>& getSwapFileFolder();

}  // namespace vanto
