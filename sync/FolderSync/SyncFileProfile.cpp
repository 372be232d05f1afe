#include "sync/FolderSync/SyncFileProfile.h"

namespace FolderSync {

CSyncFileProfile::CSyncFileProfile(const vanto::String& pattern, const vanto::IURI& destination,
                                   std::int32_t options)
    : CFilePathRegEx(pattern, options), m_destination(destination.clone()) {}

CSyncFileProfile::CSyncFileProfile(const vanto::String& pattern, vanto::IURI* destination,
                                   std::int32_t options)
    : CFilePathRegEx(pattern, options), m_destination(destination) {}

vanto::P<vanto::IURI> CSyncFileProfile::getDestination(vanto::IURI* /*source*/) {
    return m_destination;
}

void CSyncFileProfile::setDestination(vanto::IURI* folder) {
    m_destination = folder;
}

}  // namespace FolderSync
