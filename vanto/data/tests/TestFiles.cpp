/*
 * Implements the temporary files that the tests run on, once in memory and once on disk. The
 * memory version keeps a map from URI text to memory block; creating a file adds an entry, and
 * opening one looks the entry up, empties the block and puts a stream over it, so a file has to be
 * created before it can be opened. The disk version makes real files in a folder named after the
 * process and removes that folder when the object is destroyed. It is also the one handed out as
 * the global ITemporaryFiles object.
 */
#include "vanto/data/tests/TestFiles.h"

#include <fstream>
#include <system_error>

#include <unistd.h>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"

namespace vanto {

// The system layer's part in the real program: here the test program's own temporary files.
void TGlobalObjectCreator<ITemporaryFiles>::create(P<ITemporaryFiles>& out) {
    out = newObject<testing_files::CDiskTempFiles>();
}

namespace testing_files {
namespace {

// Being noreturn lets the refused factory methods below end without a return statement. The
// method's name goes into the message, as in "CMemoryFiles::createInStream".
[[noreturn]] void refuse(const char* kind) {
    throw CMethodNotImplementedError(String("CMemoryFiles::") + String(kind));
}

}  // namespace

std::string textOf(const IURI& uri) {
    return uri.toString().toStdString();
}

P<IURI> CMemoryFiles::createTempFile(const String& prefix, const String& suffix) {
    P<IURI> uri;
    // The number is the count of files made so far, so with prefix "a" the first two begin
    // "mem:/tmp/a0" and "mem:/tmp/a1". Deleting a file does not shorten created, so its number is
    // not given out again; a test that cleared the list would break this.
    newURIFromString(uri, String("mem:/tmp/") + prefix +
                              String::fromInt(static_cast<std::int32_t>(created.size())) + suffix);
    m_files[textOf(*uri)] = newObject<CMemoryBlock>();
    created.push_back(uri);
    return uri;
}

bool CMemoryFiles::fileExists(const IURI& uri) {
    return m_files.count(textOf(uri)) > 0;
}

bool CMemoryFiles::deleteFile(const IURI& uri) {
    return m_files.erase(textOf(uri)) > 0;
}

std::string CMemoryFiles::contents(const IURI& uri) const {
    const auto file = m_files.find(textOf(uri));
    // An empty block gets the same answer as a missing file, and its data pointer is not asked
    // for.
    if (file == m_files.end() || file->second->getSize() == 0) {
        return {};
    }
    const auto* data = reinterpret_cast<const char*>(file->second->getData());
    return std::string(data, data + file->second->getSize());
}

P<IResetableIOStream> CMemoryFiles::tryCreateResetableIOStream(const IURI& uri,
                                                               std::int32_t shareMode,
                                                               std::int32_t openMode,
                                                               bool deleteOnClose) {
    const auto file = m_files.find(textOf(uri));
    if (file == m_files.end()) {
        return nullptr;
    }
    // Opening empties the file whatever the open mode says; the mode, share mode and delete flag
    // have no effect here. Tests see them only through openArguments.
    file->second->setSize(0);
    auto stream = newObject<CMemoryIOStream>(file->second);
    opened.push_back(stream);
    return stream;
}

P<IResetableIOStream> CMemoryFiles::createResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                            std::int32_t openMode,
                                                            bool deleteOnClose) {
    // Recorded before anything can fail, so refused attempts are listed too. Calls that go
    // straight to tryCreateResetableIOStream are not recorded and ignore failOpening.
    openArguments.push_back({shareMode, openMode, deleteOnClose ? 1 : 0});
    if (failOpening) {
        throw CFileAccessDeniedError(&uri);
    }
    P<IResetableIOStream> stream =
        tryCreateResetableIOStream(uri, shareMode, openMode, deleteOnClose);
    // The try form reports a missing file with null; this form turns that into an exception.
    if (!stream) {
        throw CFileNotFoundError(&uri);
    }
    return stream;
}

P<IInStream> CMemoryFiles::createInStream(const IURI&, std::int32_t) {
    refuse("createInStream");
}
P<IResetableInStream> CMemoryFiles::createResetableInStream(const IURI&, std::int32_t) {
    refuse("createResetableInStream");
}
P<ISeekableInStream> CMemoryFiles::createSeekableInStream(const IURI&, std::int32_t) {
    refuse("createSeekableInStream");
}
P<IOutStream> CMemoryFiles::createOutStream(const IURI&, std::int32_t, std::int32_t, bool) {
    refuse("createOutStream");
}
P<IResetableOutStream> CMemoryFiles::createResetableOutStream(const IURI&, std::int32_t,
                                                              std::int32_t, bool) {
    refuse("createResetableOutStream");
}
P<ISeekableOutStream> CMemoryFiles::createSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                            bool) {
    refuse("createSeekableOutStream");
}
P<IIOStream> CMemoryFiles::createIOStream(const IURI&, std::int32_t, std::int32_t, bool) {
    refuse("createIOStream");
}
P<ISeekableIOStream> CMemoryFiles::createSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                          bool) {
    refuse("createSeekableIOStream");
}

// The process id keeps test programs running at the same time out of each other's folder. A folder
// left behind under the same id is simply used again, as create_directories accepts an existing
// one.
CDiskTempFiles::CDiskTempFiles()
    : m_folder(std::filesystem::temp_directory_path() /
               ("vanto-data-tests-" + std::to_string(static_cast<long>(::getpid())))) {
    std::filesystem::create_directories(m_folder);
}

CDiskTempFiles::~CDiskTempFiles() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

P<IURI> CDiskTempFiles::createTempFile(const String& prefix, const String& suffix) {
    const std::filesystem::path file =
        m_folder / (prefix.toStdString() + std::to_string(m_next++) + suffix.toStdString());
    // Opening and closing the stream creates an empty file, so fileExists is true as soon as the
    // URI is returned.
    std::ofstream(file).close();
    P<IURI> uri = uriOfNativePath(String::fromUTF8Bytes(file.string()));
    created.push_back(uri);
    return uri;
}

bool CDiskTempFiles::fileExists(const IURI& uri) {
    return std::filesystem::is_regular_file(nativePathOfURI(uri, false).toStdString());
}

bool CDiskTempFiles::deleteFile(const IURI& uri) {
    // A failed removal gives false, just as a file that is not there does; neither throws.
    std::error_code ignored;
    return std::filesystem::remove(nativePathOfURI(uri, false).toStdString(), ignored);
}

}  // namespace testing_files
}  // namespace vanto
