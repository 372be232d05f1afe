#include "sync/BackupSync/MediaFileInformationProvider.h"

#include <string_view>

#include "sync/MediaSync/SyncConfiguration.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/String.h"
#include "vanto/core/StringUnits.h"
#include "vanto/data/FileErrors.h"

namespace BackupSync {
namespace {

using vanto::IURI;
using vanto::P;
using vanto::String;

// The text in lower case; empty for the null text.
std::u16string lowerText(const String& text) {
    return text.isNull() ? std::u16string() : text.toLowerCase().toStdU16String();
}

// Whether the rest of a URI's text after a folder's text may lead out of the folder once it
// is decoded and cleaned: a segment beginning with a dot, or an escaped dot or slash; or a
// query or fragment, which take the path test.
bool mayLeave(std::u16string_view rest) {
    if (rest.starts_with(u'.') || rest.find(u"/.") != std::u16string_view::npos ||
        rest.find_first_of(u"?#") != std::u16string_view::npos) {
        return true;
    }
    for (std::size_t at = rest.find(u'%'); at != std::u16string_view::npos;
         at = rest.find(u'%', at + 1)) {
        const std::u16string_view code = rest.substr(at + 1, 2);
        if (code == u"2E" || code == u"2e" || code == u"2F" || code == u"2f") {
            return true;
        }
    }
    return false;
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
            SRoot root;
            root.uri = folder->clone();
            const String rootPath = folder->getPath();
            // Only a folder holds other URIs; any other root is matched by its text alone.
            root.path = folder->isFolder() && !rootPath.isNull() ? rootPath.toStdU16String()
                                                                 : std::u16string(1, u'\0');
            root.scheme = lowerText(folder->getScheme());
            root.fragment = lowerText(folder->getFragment());
            if (folder->isFolder() && !folder->hasQuery() && !folder->hasFragment() &&
                root.scheme != u"wpd" && root.scheme != u"wmd") {
                const String key = m_configuration->getSyncedObjectKey(root.uri.get());
                root.key = key.isNull() ? std::u16string() : key.toStdU16String();
                if (!root.key.ends_with(u'/')) {
                    root.key.clear();
                }
            }
            m_roots.push_back(std::move(root));
        }
    }
}

bool CMediaFileInformationProvider::isBelowRoot(const IURI& uri) const {
    const String uriPath = uri.getPath();
    const std::u16string path = uriPath.isNull() ? std::u16string() : uriPath.toStdU16String();
    const std::u16string scheme = lowerText(uri.getScheme());
    const bool device = scheme == u"wpd" || scheme == u"wmd";
    // A path without "." segments is in its normal form already: a root of the same scheme
    // holds it when the root's path begins it. Other forms ask the path service.
    const bool plainPath = path.find(u"/.") == std::u16string::npos;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        const SRoot& root = m_roots[i];
        const bool inside =
            plainPath ? scheme == root.scheme && path.starts_with(root.path)
                      : root.uri->toString() == uri.toString() ||
                            vanto::globalObject<vanto::IPathes>()->isSameOrInside(uri, *root.uri);
        if (!inside) {
            continue;
        }
        if (!device) {
            return true;
        }
        if (scheme == root.scheme && lowerText(uri.getFragment()) == root.fragment) {
            return true;
        }
    }
    return false;
}

bool CMediaFileInformationProvider::isBelowRoot(const IURI& uri, const String& key) const {
    String units;
    const std::u16string_view text = vanto::utf16Units(key, units);
    for (const SRoot& root : m_roots) {
        if (root.key.empty() || !text.starts_with(root.key)) {
            continue;
        }
        if (!mayLeave(text.substr(root.key.size()))) {
            return true;
        }
        break;
    }
    return isBelowRoot(uri);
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
    // The key is made once, for the root test and the record.
    const String key = m_configuration->getSyncedObjectKey(uri);
    if (!isBelowRoot(*uri, key)) {
        return CSyncFileInformationProvider::createDestinationFileObject(source, uri, throwOnError);
    }
    P<vanto::IFileObject> record = m_configuration->getSyncedObjectOfKey(key);
    if (!record && throwOnError) {
        throw vanto::CFileNotFoundError(uri);
    }
    return record;
}

}  // namespace BackupSync
