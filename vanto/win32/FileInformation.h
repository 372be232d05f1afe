#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Version.h"
#include "vanto/data/FileSystem.h"

namespace vanto::win32 {

// The file information of the local file system, filled completely at construction. Files
// here carry no version resource: the eight texts are empty and there is no version. The size
// is that of the file (0 for a folder) and the times those of win32::CFileTimes. A URI that
// names nothing raises CFileNotFoundError naming it.
class CFileInformation : public CObject, public IFileInformation {
public:
    explicit CFileInformation(const IURI& uri);

    String getCompanyName() override { return m_companyName; }
    String getLegalCopyright() override { return m_legalCopyright; }
    String getLegalTrademarks() override { return m_legalTrademarks; }
    String getOriginalFilename() override { return m_originalFilename; }
    String getProductName() override { return m_productName; }
    String getProductVersion() override { return m_productVersion; }
    String getFileDescription() override { return m_fileDescription; }
    String getInternalName() override { return m_internalName; }
    bool hasFileVersion() override { return m_fileVersion != nullptr; }
    P<CVersion> getFileVersion() override { return m_fileVersion; }
    std::int64_t getFileSize() override { return m_fileSize; }
    P<IFileTimes> getFileTimes() override { return m_fileTimes; }

private:
    String m_companyName = String("");
    String m_legalCopyright = String("");
    String m_legalTrademarks = String("");
    String m_originalFilename = String("");
    String m_productName = String("");
    String m_productVersion = String("");
    String m_fileDescription = String("");
    String m_internalName = String("");
    P<CVersion> m_fileVersion;
    std::int64_t m_fileSize = 0;
    P<IFileTimes> m_fileTimes;
};

}  // namespace vanto::win32
