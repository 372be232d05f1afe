#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The temporary files of the process, as the system object keeps them: new files under unique
// names in the temporary folder, which are recorded so that they can all be deleted later, and
// the existence test and deletion of a file by URI.
class ITemporaryFiles : public virtual IBase {
public:
    // A new empty file in the temporary folder whose name begins with prefix and ends with
    // suffix (both may be empty); errors of the file system pass through.
    virtual P<IURI> createTempFile(const String& prefix, const String& suffix) = 0;
    virtual bool fileExists(const IURI& uri) = 0;
    // True when a file was deleted.
    virtual bool deleteFile(const IURI& uri) = 0;
};

// Supplied by the system layer, whose system object keeps the temporary files.
template <>
struct TGlobalObjectCreator<ITemporaryFiles> {
    static void create(P<ITemporaryFiles>& out);
};

P<ITemporaryFiles>& getTemporaryFiles();

}  // namespace vanto
