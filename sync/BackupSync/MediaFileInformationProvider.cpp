#include "sync/BackupSync/MediaFileInformationProvider.h"

#include "sync/MediaSync/SyncConfiguration.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/String.h"
#include "vanto/data/FileErrors.h"

namespace BackupSync {
namespace {

using vanto::IURI;
using vanto::P;
using vanto::String;

bool isDeviceScheme(const IURI& uri) {
    return uri.isScheme(String("wpd")) || uri.isScheme(String("wmd"));
}

bool sameIgnoringCase(const String& a, const String& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull();
    }
    return a.toLowerCase() == b.toLowerCase();
}

bool isPresent(const IURI* uri) {
    return uri != nullptr && !uri->isEmpty();
}

}  // namespace

CMediaFileInformationProvider::CMediaFileInformationProvider(
    MediaSync::CSyncConfiguration* configuration)
    : m_configuration(configuration) {
    if (!m_configuration) {
        throw vanto::CError(String("CMediaFileInformationProvider: Missing configuration"),
                            String("CMediaFileInformationProvider"));
    }
    for (std::int32_t i = 0; i < m_configuration->getDestinationCount(); ++i) {
        const P<MediaSync::ISyncDestinationConfiguration> profile =
            m_configuration->getDestination(i);
        const P<IURI> folder = profile ? profile->getDestination(nullptr) : nullptr;
        if (folder && !isBelowRoot(*folder)) {
            m_roots.push_back(folder->clone());
        }
    }
}

bool CMediaFileInformationProvider::isBelowRoot(const IURI& uri) const {
    const String text = uri.toString();
    const P<vanto::IPathes>& pathes = vanto::globalObject<vanto::IPathes>();
    for (const P<IURI>& root : m_roots) {
        if (!(root->toString() == text) && !pathes->isSameOrInside(uri, *root)) {
            continue;
        }
        if (!isDeviceScheme(uri)) {
            return true;
        }
        if (sameIgnoringCase(uri.getScheme(), root->getScheme()) &&
            sameIgnoringCase(uri.getFragment(), root->getFragment())) {
            return true;
        }
    }
    return false;
}

bool CMediaFileInformationProvider::destinationExists(IURI* uri) {
    if (!isPresent(uri)) {
        return false;
    }
    if (isBelowRoot(*uri)) {
        return m_configuration->hasSyncedObject(uri);
    }
    return exists(uri);
}

P<vanto::IFileObject> CMediaFileInformationProvider::createDestinationFileObject(
    vanto::IFileObject* source, IURI* uri, bool throwOnError) {
    if (!isPresent(uri)) {
        return nullptr;
    }
    if (!isBelowRoot(*uri)) {
        return CSyncFileInformationProvider::createDestinationFileObject(source, uri, throwOnError);
    }
    P<vanto::IFileObject> record = m_configuration->getSyncedObject(uri);
    if (!record && throwOnError) {
        throw vanto::CFileNotFoundError(uri);
    }
    return record;
}

}  // namespace BackupSync
