#pragma once

#include "vanto/core/Object.h"
#include "vanto/data/TemporaryFiles.h"

namespace vanto::win32 {

// The temporary files of the process as the system object keeps them: created in its
// temporary folder, remembered for deleteTempFiles, tested and deleted by URI.
class CSystemTemporaryFiles : public CObject, public ITemporaryFiles {
public:
    P<IURI> createTempFile(const String& prefix, const String& suffix) override;
    bool fileExists(const IURI& uri) override;
    bool deleteFile(const IURI& uri) override;
};

}  // namespace vanto::win32
