#include "sync/FolderSync/SyncFileInformationProvider.h"

#include "vanto/core/Exception.h"
#include "vanto/data/FileSystemManager.h"

namespace FolderSync {

namespace {

bool isPresent(const vanto::IURI* uri) {
    return uri && !uri->isEmpty();
}

vanto::IFileSystemManager& manager() {
    const vanto::P<vanto::IFileSystemManager>& fileSystems = vanto::getFileSystemManager();
    if (!fileSystems) {
        throw vanto::CError(vanto::String("No file-system manager."));
    }
    return *fileSystems;
}

}  // namespace

CSyncFileInformationProvider::CSyncFileInformationProvider()
    : m_comparer(vanto::newObject<CSyncFileComparer>()) {}

CSyncFileInformationProvider::CSyncFileInformationProvider(ISyncFileComparer* comparer)
    : m_comparer(comparer) {}

bool CSyncFileInformationProvider::exists(vanto::IURI* uri) {
    if (!isPresent(uri)) {
        return false;
    }
    return uri->isFolder() ? manager().folderExists(*uri) : manager().fileExists(*uri);
}

vanto::P<vanto::IFileObject> CSyncFileInformationProvider::createFileObject(vanto::IURI* uri,
                                                                            bool throwOnError) {
    if (!isPresent(uri)) {
        return nullptr;
    }
    try {
        return manager().createFileObject(*uri);
    } catch (const vanto::CError&) {
        if (throwOnError) {
            throw;
        }
        return nullptr;
    }
}

vanto::P<vanto::IFileObjectCursor> CSyncFileInformationProvider::createFolderContentsCursor(
    vanto::IURI* folder) {
    if (!isPresent(folder)) {
        return nullptr;
    }
    return manager().createFolderContentsCursor(*folder);
}

bool CSyncFileInformationProvider::destinationExists(vanto::IURI* uri) {
    return exists(uri);
}

vanto::P<vanto::IFileObject> CSyncFileInformationProvider::createDestinationFileObject(
    vanto::IFileObject* /*source*/, vanto::IURI* uri, bool throwOnError) {
    return createFileObject(uri, throwOnError);
}

vanto::String CSyncFileInformationProvider::getVolumeId(vanto::IURI* uri) {
    if (!isPresent(uri)) {
        return vanto::String(vanto::null);
    }
    try {
        const vanto::P<vanto::IFileSystemVolume> volume = manager().getVolume(*uri);
        return volume ? volume->getId() : vanto::String(vanto::null);
    } catch (const vanto::CError&) {
        // No file system or volume holds the URI.
        return vanto::String(vanto::null);
    }
}

bool CSyncFileInformationProvider::isVolumeId(const vanto::String& id) {
    if (id.isEmpty()) {
        return false;
    }
    return manager().isVolumeId(id);
}

bool CSyncFileInformationProvider::setComparer(ISyncFileComparer* comparer) {
    if (!comparer) {
        return false;
    }
    m_comparer = comparer;
    return true;
}

vanto::P<ISyncFileComparer> CSyncFileInformationProvider::getComparer() {
    return m_comparer;
}

std::int32_t CSyncFileInformationProvider::compare(vanto::IURI* destination,
                                                   vanto::IFileObject* source) {
    if (!isPresent(destination)) {
        return CompareResult::Undetermined;
    }
    if (!source) {
        if (!exists(destination)) {
            return CompareResult::Undetermined;
        }
        return destination->isFolder() ? CompareResult::FolderPresent : CompareResult::FilePresent;
    }
    const vanto::P<vanto::IFileObject> copy =
        createDestinationFileObject(source, destination, false);
    if (!copy) {
        return destination->isFolder() ? CompareResult::FolderMissing : CompareResult::FileOutdated;
    }
    if (!m_comparer) {
        return CompareResult::Undetermined;
    }
    switch (m_comparer->compare(source, copy.get())) {
        case -1:
            return CompareResult::FilePresent;
        case 0:
            return CompareResult::Unchanged;
        case 1:
            return CompareResult::FileOutdated;
        default:
            return CompareResult::Undetermined;
    }
}

std::int32_t CSyncFileInformationProvider::compare(vanto::P<vanto::IURI> destination,
                                                   vanto::P<vanto::IURI> source) {
    if (!isPresent(destination.get()) || !isPresent(source.get())) {
        return CompareResult::Undetermined;
    }
    const vanto::P<vanto::IFileObject> sourceObject = createFileObject(source.get(), false);
    return compare(destination.get(), sourceObject.get());
}

std::int32_t CSyncFileInformationProvider::compare(const vanto::IURI& destination,
                                                   const vanto::IURI& source) {
    if (destination.isEmpty() || source.isEmpty()) {
        return CompareResult::Undetermined;
    }
    return compare(destination.clone(), source.clone());
}

}  // namespace FolderSync
