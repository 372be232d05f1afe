// The file services of the system object: existence, sizes, copies, moves, deletions,
// unique and temporary files, local copies of files from elsewhere, names and rebasing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/FileMoves.h"
#include "vanto/win32/FileNameRules.h"
#include "vanto/win32/LocalCopyLoop.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/System.h"
#include "vanto/win32/UriRebase.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

constexpr int kUniqueNameAttempts = 10000;

// The relative URI of one name (every character of it part of the name), resolved against
// the folder.
P<IURI> resolveName(const IURI& folder, const String& name) {
    const CURI relative(String(null), name, String(null), String(null), String(null), String(null),
                        String(null));
    return newObject<CURI>(folder, relative);
}

String hexName(const String& prefix, std::uint32_t number, const String& suffix) {
    char digits[9];
    std::snprintf(digits, sizeof(digits), "%08X", number);
    return (prefix.isNull() ? String("") : prefix) + String::copyOf(digits) +
           (suffix.isNull() ? String("") : suffix);
}

String uriText(const IURI& uri) {
    return uri.toString();
}

// A copy that was cancelled or failed leaves no partial file that could pass for the whole.
void removePartialCopy(const IURI& target) {
    const String path = nativePathOfURI(target, false);
    if (!path.isEmpty()) {
        ::unlink(path.toStdString().c_str());
    }
}

}  // namespace

std::uint32_t CSystem::nextRandom() {
    std::lock_guard lock(m_randomMutex);
    return m_random.nextUInt32();
}

bool CSystem::fileExists(const IURI& uri) {
    if (isFileScheme(uri)) {
        return m_pathes->fileExists(uri);
    }
    return getFileSystemManager()->fileExists(uri);
}

bool CSystem::folderExists(const IURI& uri) {
    if (!isFileScheme(uri)) {
        return getFileSystemManager()->folderExists(uri);
    }
    const String path = getLocalPath(uri, false);
    if (path.isNull() || path.isEmpty()) {
        return false;
    }
    struct stat status {};
    return ::stat(path.toStdString().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::uint64_t CSystem::getFileSize(const IURI& uri) {
    if (!isFileScheme(uri)) {
        return static_cast<std::uint64_t>(getFileSystemManager()->getFileSize(uri));
    }
    const String path = getLocalPath(uri, false);
    struct stat status {};
    if (path.isNull() || path.isEmpty() || ::stat(path.toStdString().c_str(), &status) != 0) {
        throw CFileNotFoundError(&uri);
    }
    return S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

P<IFileInformation> CSystem::getFileInformation(const IURI& uri) {
    if (isFileScheme(uri)) {
        return m_localFileSystem->getFileInformation(uri);
    }
    return getFileSystemManager()->getFileInformation(uri);
}

void CSystem::copyFile(const IURI& source, const IURI& target, bool overwrite,
                       ICopyFileProgessListener* listener) {
    if (isFileScheme(source) && isFileScheme(target)) {
        m_localFileSystem->copyFile(source, target, overwrite, listener);
    } else {
        getFileSystemManager()->copyFile(source, target, overwrite, listener);
    }
}

void CSystem::copyFile(const IURI& source, const IURI& target, bool overwrite) {
    copyFile(source, target, overwrite, nullptr);
}

bool CSystem::deleteFile(const IURI& uri) {
    if (uri.isEmpty()) {
        return false;
    }
    return isFileScheme(uri) ? m_localFileSystem->deleteFile(uri, false)
                             : getFileSystemManager()->deleteFile(uri, false);
}

bool CSystem::deleteFileUndoable(const IURI& uri) {
    if (uri.isEmpty()) {
        return false;
    }
    return isFileScheme(uri) ? m_localFileSystem->deleteFile(uri, true)
                             : getFileSystemManager()->deleteFile(uri, true);
}

bool CSystem::deleteFolder(const IURI& uri) {
    if (uri.isEmpty()) {
        return false;
    }
    return isFileScheme(uri) ? m_localFileSystem->deleteFolder(uri, false)
                             : getFileSystemManager()->deleteFolder(uri, false);
}

bool CSystem::deleteNonEmptyFolder(const IURI& uri) {
    if (uri.isEmpty()) {
        return false;
    }
    return isFileScheme(uri) ? m_localFileSystem->deleteNonEmptyFolder(uri, false)
                             : getFileSystemManager()->deleteNonEmptyFolder(uri, false);
}

bool CSystem::deleteFolderUndoable(const IURI& uri) {
    if (uri.isEmpty()) {
        return false;
    }
    return isFileScheme(uri) ? m_localFileSystem->deleteFolder(uri, true)
                             : getFileSystemManager()->deleteFolder(uri, true);
}

bool CSystem::createFolder(const IURI& uri, bool strict) {
    return isFileScheme(uri) ? m_localFileSystem->createFolder(uri, strict)
                             : getFileSystemManager()->createFolder(uri, strict);
}

// Moves.

void CSystem::moveLocal(const IURI& source, const IURI& target, bool overwrite, bool folder,
                        ICopyFileProgessListener* listener) {
    const P<ICopyFileProgessListener> heldListener(listener);
    std::uint64_t size = 0;
    if (!folder) {
        size = getFileSize(source);
    }
    const String sourcePath = getLocalPath(source, false);
    const String targetPath = getLocalPath(target, false);
    if (sourcePath.isNull() || targetPath.isNull()) {
        throw CInvalidArgError(String(sourcePath.isNull() ? "source" : "target"),
                               String(folder ? "CSystem::moveFolder" : "CSystem::moveFile"), this);
    }
    if (heldListener) {
        heldListener->onProgress(0, static_cast<std::int64_t>(size));
    }
    const int error =
        folder ? moveFolderPath(sourcePath.toStdString(), targetPath.toStdString(), overwrite)
               : moveFilePath(sourcePath.toStdString(), targetPath.toStdString(), overwrite);
    if (error != 0) {
        const String message = folder
                                   ? lookupText(String("vanto.CSystem.MoveFolderFailed"),
                                                String("Error moving folder '%SRC%' to '%DEST%'."))
                                   : lookupText(String("vanto.CSystem.MoveFileFailed"),
                                                String("Error moving file '%SRC%' to '%DEST%'."));
        throw CFileError(message.replaceAll(String("%SRC%"), uriText(source))
                             .replaceAll(String("%DEST%"), uriText(target)));
    }
    if (heldListener) {
        heldListener->onProgress(static_cast<std::int64_t>(size), static_cast<std::int64_t>(size));
    }
}

void CSystem::moveFile(const IURI& source, const IURI& target, bool overwrite,
                       ICopyFileProgessListener* listener) {
    if (isFileScheme(source) && isFileScheme(target)) {
        moveLocal(source, target, overwrite, false, listener);
    } else {
        getFileSystemManager()->moveFile(source, target, overwrite, listener);
    }
}

void CSystem::moveFile(const IURI& source, const IURI& target, bool overwrite) {
    moveFile(source, target, overwrite, nullptr);
}

void CSystem::moveFolder(const IURI& source, const IURI& target, bool overwrite) {
    if (isFileScheme(source) && isFileScheme(target)) {
        moveLocal(source, target, overwrite, true, nullptr);
    } else {
        getFileSystemManager()->moveFolder(source, target, overwrite);
    }
}

// Unique and temporary files and folders.

P<IURI> CSystem::createUniqueEntry(const IURI& folder, const String& prefix, const String& suffix,
                                   bool folderEntry, unsigned mode) {
    std::uint32_t lastError = kErrorFileExists;
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        String name = hexName(prefix, nextRandom(), suffix);
        if (folderEntry) {
            name += "/";
        }
        const P<IURI> uri = resolveName(folder, name);
        const String path = getLocalPath(*uri, false);
        if (path.isNull() || path.isEmpty()) {
            lastError = kErrorInvalidName;
            break;
        }
        const std::string native = path.toStdString();
        int result = 0;
        if (folderEntry) {
            result = ::mkdir(native.c_str(), mode);
        } else {
            result = ::open(native.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
            if (result >= 0) {
                ::close(result);
            }
        }
        if (result >= 0) {
            return uri;
        }
        lastError = lastWin32Error();
        // Only a taken name may be followed by a free one; any other failure stays.
        if (errno != EEXIST) {
            break;
        }
    }
    const String message = folderEntry
                               ? lookupText(String("vanto.CSystem.CreateUniqueFolderFailed"),
                                            String("Error creating unique folder name."))
                               : lookupText(String("vanto.CSystem.CreateUniqueFileFailed"),
                                            String("Error creating unique file name."));
    throwWin32Error(lastError, message + " %ERRORDESC%", &folder);
}

P<IURI> CSystem::createUniqueFile(const IURI& folder, const String& prefix, const String& suffix) {
    if (!folderExists(folder)) {
        createFolder(folder, false);
    }
    return createUniqueEntry(folder, prefix, suffix, false, 0666);
}

P<IURI> CSystem::createUniqueFolder(const IURI& folder, const String& prefix,
                                    const String& suffix) {
    return createUniqueEntry(folder, prefix, suffix, true, 0777);
}

P<IURI> CSystem::createTempFile(const String& prefix, const String& suffix) {
    const P<IURI> folder = getTempFolder();
    if (!folderExists(*folder)) {
        createFolder(*folder, false);
    }
    // Only the user may read what goes into a temporary file.
    P<IURI> uri = createUniqueEntry(*folder, prefix, suffix, false, 0600);
    m_tempFiles.push_back(uri);
    return uri;
}

void CSystem::deleteTempFiles() {
    for (const P<IURI>& uri : m_tempFiles) {
        if (fileExists(*uri)) {
            deleteFile(*uri);
        }
    }
    m_tempFiles.clear();
}

P<IURI> CSystem::createUniqueTempFolder(const String& prefix, const String& suffix) {
    return createUniqueEntry(*getTempFolder(), prefix, suffix, true, 0700);
}

// Local copies.

P<IURI> CSystem::copyLocalFile(const IURI& folder, const IURI& source,
                               ICopyLocalProgessListener* listener) {
    if (isFileScheme(source)) {
        return source.clone();
    }
    CMersenneTwisterRandomNumberGenerator random;
    createFolder(folder, false);
    P<IFileObject> object;
    try {
        object = getFileSystemManager()->createFileObject(source);
    } catch (const CError&) {
        return nullptr;
    }
    if (!object) {
        return nullptr;
    }
    const String name = makeValidFileName(object->getName(), String("_"));
    P<IURI> target = resolveName(folder, name);
    while (fileExists(*target)) {
        const std::uint32_t number = (random.nextUInt32() / 2) % 100000;
        target = resolveName(folder, numberedFileName(name, number));
    }

    IStreamManager& streams = *getStreamManager();
    P<IInStream> input = streams.tryCreateInStream(source, kShareRead);
    if (!input) {
        throw CError(String("could not open in stream for local filecopy: uri: ") +
                     uriText(source));
    }
    P<IOutStream> output = streams.tryCreateOutStream(*target, kShareNone, kCreateAnew, false);
    if (!output) {
        throw CError(String("could not open target out stream for local filecopy: uri: ") +
                     uriText(*target));
    }
    bool complete = false;
    try {
        complete = copyForLocalFile(*input, *output, *target, listener);
        output->close();
    } catch (...) {
        output = nullptr;
        input = nullptr;
        removePartialCopy(*target);
        throw;
    }
    output = nullptr;
    input = nullptr;
    if (!complete) {
        removePartialCopy(*target);
        return nullptr;
    }
    return target;
}

// Names, rebasing and opening.

String CSystem::makeValidFileName(const String& name, const String& replacement) {
    return win32::makeValidFileName(name, replacement);
}

String CSystem::makeValidPath(const String& path, const String& replacement, bool allowDriveColon) {
    return win32::makeValidPath(path, replacement, allowDriveColon);
}

P<IURI> CSystem::rebaseUri(const IURI& uri, const IURI* sourceFolder, const IURI& targetFolder) {
    return win32::rebaseUri(uri, sourceFolder, targetFolder);
}

void CSystem::openWithShell(const IURI& uri) {
    openWithDesktop(uri);
}

}  // namespace vanto::win32
