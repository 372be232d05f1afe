#pragma once

#include <cstdint>

#include "sync/FolderSync/FilePathRegEx.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace FolderSync {

// Which source files go to which destination folder: the expression (of IFilePathRegEx) is
// matched against a source file's name in lower case.
class ISyncFileProfileDefinition : public virtual IFilePathRegEx {
public:
    // The destination folder for files of the given source.
    virtual vanto::P<vanto::IURI> getDestination(vanto::IURI* source) = 0;
    // Shares the given folder URI.
    virtual void setDestination(vanto::IURI* folder) = 0;
};

// A profile with one destination folder for every source.
class CSyncFileProfile : public CFilePathRegEx, public virtual ISyncFileProfileDefinition {
public:
    // The destination is cloned.
    CSyncFileProfile(const vanto::String& pattern, const vanto::IURI& destination,
                     std::int32_t options);
    // The destination is shared.
    CSyncFileProfile(const vanto::String& pattern, vanto::IURI* destination, std::int32_t options);

    // The destination folder, whatever the source.
    vanto::P<vanto::IURI> getDestination(vanto::IURI* source) override;
    void setDestination(vanto::IURI* folder) override;

private:
    vanto::P<vanto::IURI> m_destination;
};

}  // namespace FolderSync
