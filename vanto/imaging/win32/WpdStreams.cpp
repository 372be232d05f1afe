/*
 * Streams file contents to and from portable devices for "wpd" URIs. The factory checks the URI
 * and makes a reader or a writer; its try forms turn a CError into null. A reader pulls whole
 * device blocks into a buffer and serves its calls from there. A writer must be given its size
 * before the first write; it then gathers bytes into blocks, and close commits the object, puts it
 * in the place of an existing file and works out the new URI. Device calls made through deviceCall
 * report a CError as CWpdImagingError.
 */
#include "vanto/imaging/win32/WpdStreams.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/WpdImagingDevice.h"
#include "vanto/imaging/win32/WpdImagingError.h"

namespace vanto::imaging::win32 {

namespace {

// The block size used when the device asks for none.
constexpr std::uint32_t kDefaultBlockSize = 65536;

[[noreturn]] void fail(const char* message, const char* title, std::int32_t result, int line) {
    throw CWpdImagingError(String(message), String(title), result, line, __FILE__);
}

// Runs call at once and returns its result; calls that return void work too. The caller passes its
// own __LINE__, so the error points at the operation that failed and not at this helper.
template <class Call>
auto deviceCall(const char* message, int line, Call&& call) {
    try {
        return call();
    } catch (const CWpdImagingError&) {
        // This error already has its own code, line and reason, so it passes unchanged. The
        // handler must stay ahead of the CError one, which would replace all three.
        throw;
    } catch (const CError&) {
        fail(message, "CWpdImagingError", kResultFail, line);
    }
}

[[noreturn]] void invalidUri(const IURI& uri) {
    String message("uri ");
    message += uri.toString();
    message += " invalid for CWpdStreamFactory";
    throw CError(message);
}

bool isStreamUri(const IURI& uri) {
    return uri.isScheme(String("wpd")) && !uri.isRelative();
}

// A name beside name that no child of the folder has, for a file written before it replaces
// the one of that name.
std::string unusedName(IDeviceConnection& device, const std::string& parentId,
                       const std::string& name) {
    // Both kinds of name count as taken, and a child without a name is known by its id. For
    // "a.jpg" the candidates are ".a.jpg.upload", ".a.jpg.upload1", ".a.jpg.upload2" and so on;
    // the list is finite, so the search ends.
    std::vector<std::string> taken;
    for (const auto& [id, facts] : device.listChildren(parentId)) {
        taken.push_back(facts.name.value_or(id));
        if (facts.originalFileName) {
            taken.push_back(*facts.originalFileName);
        }
    }
    for (int n = 0;; ++n) {
        const std::string candidate = "." + name + ".upload" + (n ? std::to_string(n) : "");
        if (std::find(taken.begin(), taken.end(), candidate) == taken.end()) {
            return candidate;
        }
    }
}

}  // namespace

P<IInStream> CWpdStreamFactory::tryCreateInStream(const IURI& uri, std::int32_t shareMode) {
    if (!isStreamUri(uri)) {
        return nullptr;
    }
    try {
        return createInStream(uri, shareMode);
    } catch (const CError&) {
        return nullptr;
    }
}

P<IInStream> CWpdStreamFactory::createInStream(const IURI& uri, std::int32_t) {
    if (!isStreamUri(uri)) {
        invalidUri(uri);
    }
    return newObject<CWpdFileInStream>(*m_manager, uri);
}

P<IResetableInStream> CWpdStreamFactory::tryCreateResetableInStream(const IURI&, std::int32_t) {
    return nullptr;
}

P<IResetableInStream> CWpdStreamFactory::createResetableInStream(const IURI&, std::int32_t) {
    throw CError(String("Wia in streams are not resetable"));
}

P<ISeekableInStream> CWpdStreamFactory::tryCreateSeekableInStream(const IURI&, std::int32_t) {
    return nullptr;
}

P<ISeekableInStream> CWpdStreamFactory::createSeekableInStream(const IURI&, std::int32_t) {
    throw CError(String("Wia in streams are not seekable"));
}

P<IOutStream> CWpdStreamFactory::tryCreateOutStream(const IURI& uri, std::int32_t shareMode,
                                                    std::int32_t openMode, bool deleteOnClose) {
    if (!isStreamUri(uri)) {
        return nullptr;
    }
    try {
        return createOutStream(uri, shareMode, openMode, deleteOnClose);
    } catch (const CError&) {
        return nullptr;
    }
}

P<IOutStream> CWpdStreamFactory::createOutStream(const IURI& uri, std::int32_t, std::int32_t,
                                                 bool) {
    if (!isStreamUri(uri)) {
        invalidUri(uri);
    }
    return newObject<CWpdFileOutStream>(*m_manager, uri);
}

P<IResetableOutStream> CWpdStreamFactory::tryCreateResetableOutStream(const IURI&, std::int32_t,
                                                                      std::int32_t, bool) {
    return nullptr;
}

P<IResetableOutStream> CWpdStreamFactory::createResetableOutStream(const IURI&, std::int32_t,
                                                                   std::int32_t, bool) {
    throw CError(String("Wia out streams are not resetable"));
}

P<ISeekableOutStream> CWpdStreamFactory::tryCreateSeekableOutStream(const IURI&, std::int32_t,
                                                                    std::int32_t, bool) {
    return nullptr;
}

P<ISeekableOutStream> CWpdStreamFactory::createSeekableOutStream(const IURI&, std::int32_t,
                                                                 std::int32_t, bool) {
    throw CError(String("Wia out streams are not seekable"));
}

P<IIOStream> CWpdStreamFactory::tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) {
    return nullptr;
}

P<IIOStream> CWpdStreamFactory::createIOStream(const IURI&, std::int32_t, std::int32_t, bool) {
    throw CError(String("Wia IO streams could not be created"));
}

P<IResetableIOStream> CWpdStreamFactory::tryCreateResetableIOStream(const IURI&, std::int32_t,
                                                                    std::int32_t, bool) {
    return nullptr;
}

P<IResetableIOStream> CWpdStreamFactory::createResetableIOStream(const IURI&, std::int32_t,
                                                                 std::int32_t, bool) {
    throw CError(String("Wia IO streams could not be created"));
}

P<ISeekableIOStream> CWpdStreamFactory::tryCreateSeekableIOStream(const IURI&, std::int32_t,
                                                                  std::int32_t, bool) {
    return nullptr;
}

P<ISeekableIOStream> CWpdStreamFactory::createSeekableIOStream(const IURI&, std::int32_t,
                                                               std::int32_t, bool) {
    throw CError(String("Wia IO streams could not be created"));
}

CWpdFileInStream::CWpdFileInStream(CImaging& manager, const IURI& uri) : m_manager(&manager) {
    // The id form is needed first: the lookup, the device (its fragment) and the object id (its
    // last path token) all come from it. getURI picks between the two forms at each call.
    m_uri = manager.toObjectIdUri(uri, true);
    m_nameUri = manager.toNameUri(*m_uri, true);
    const P<IFileObject> object = manager.findFileObject(*m_uri);
    if (!object || object->isFolder()) {
        fail("could not create stream for file transfer", "CWpdImagingError", kResultInvalidArg,
             __LINE__);
    }
    m_size = object->getSize();
    m_device = manager.openDevice(m_uri->getFragment(), "could not open device for file transfer");
    const std::string objectId = lastPathToken(*m_uri).toStdString();
    m_reader = deviceCall("could not create stream for file transfer", __LINE__,
                          [&] { return m_device->openReader(objectId); });
    // The block must not be empty: a read into 0 bytes could only return 0, which fill takes for
    // the end of the object.
    const std::uint32_t optimal = m_reader->getOptimalSize();
    m_block.resize(optimal > 0 ? optimal : kDefaultBlockSize);
}

// The reader goes before the connection it came from. Bytes still buffered are out of reach
// afterwards, because fill throws once there is no reader, even for a count of 0.
void CWpdFileInStream::close() {
    m_reader = nullptr;
    m_device = nullptr;
}

P<IURI> CWpdFileInStream::getURI() {
    return m_manager->getUseNameUris() && m_nameUri ? m_nameUri : m_uri;
}

// The waiting bytes are those of m_buffer from m_offset on. Whole blocks are requested, so more
// than count may end up waiting. A device that ends early is no error here: callers compare
// buffered() with what they need.
void CWpdFileInStream::fill(std::size_t count) {
    if (!m_reader) {
        throw CError(String("the wpd stream is closed"));
    }
    while (buffered() < count && !m_deviceEnded) {
        const std::uint32_t got = deviceCall("error reading from wpd stream", __LINE__, [&] {
            return m_reader->read(m_block.data(), static_cast<std::uint32_t>(m_block.size()));
        });
        if (got == 0) {
            m_deviceEnded = true;
            break;
        }
        // Used bytes are dropped only when new ones arrive, not on each small read. With 65536
        // bytes held, 65000 used and 1000 wanted, 536 are left; they move to the front and the
        // next block follows them.
        if (m_offset > 0) {
            m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(m_offset));
            m_offset = 0;
        }
        m_buffer.insert(m_buffer.end(), m_block.begin(), m_block.begin() + got);
    }
}

// Gives out what is already buffered and never reads the device, so callers fill first. A null
// buffer moves on without copying, which is how the skip methods work. m_offset and m_position
// advance together.
std::int32_t CWpdFileInStream::take(void* buffer, std::size_t count) {
    const std::size_t n = std::min(count, buffered());
    if (buffer && n > 0) {
        std::memcpy(buffer, m_buffer.data() + m_offset, n);
    }
    m_offset += n;
    m_position += static_cast<std::int64_t>(n);
    return static_cast<std::int32_t>(n);
}

// A negative count is taken as 0. With a size of 100 and a position of 90, a count of 50 gives 10.
// readFully and skipFully do not use this limit and can pass the size, so the inner max keeps the
// rest from going negative.
std::size_t CWpdFileInStream::allowed(std::int32_t count) const {
    const auto wanted = static_cast<std::size_t>(std::max(count, 0));
    if (m_size < 0) {
        return wanted;
    }
    return static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(wanted), std::max<std::int64_t>(m_size - m_position, 0)));
}

std::int32_t CWpdFileInStream::read(void* buffer, std::int32_t count) {
    const std::size_t n = allowed(count);
    fill(n);
    return take(buffer, n);
}

void CWpdFileInStream::readFully(void* buffer, std::int32_t count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    fill(n);
    // Checked before take, so a failure uses up nothing: the position stays and the bytes that did
    // arrive can still be read.
    if (buffered() < n) {
        throw CError(String("could not read any more data from wpf stream"));
    }
    take(buffer, n);
}

std::int32_t CWpdFileInStream::skip(std::int32_t count) {
    const std::size_t n = allowed(count);
    fill(n);
    return take(nullptr, n);
}

void CWpdFileInStream::skipFully(std::int32_t count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    fill(n);
    if (buffered() < n) {
        throw CError(String("could not read any more data from wpf stream"));
    }
    take(nullptr, n);
}

bool CWpdFileInStream::isEndOfStream() {
    if (m_size >= 0) {
        return m_position >= m_size;
    }
    // With an unknown size only the device can tell. The byte fetched stays buffered for the next
    // read. Unlike the path above, this one may call the device and throws on a closed stream.
    fill(1);
    return buffered() == 0;
}

CWpdFileOutStream::CWpdFileOutStream(CImaging& manager, const IURI& target)
    : m_manager(&manager), m_type(contentTypeForFileName(target.getFileName())) {
    m_uri = manager.toObjectIdUri(target, true);
    m_nameUri = manager.toNameUri(*m_uri, true);
    m_deviceId = target.hasFragment() ? target.getFragment() : String("");
    m_fileName = target.getFileName();
    // This stays the parent when the target has no folder part or its folder is not found.
    // m_folderIdPath is then empty, and close asks the manager for the new URI instead of building
    // it.
    m_parentId = String("DEVICE");
    if (const P<IURI> folder = target.getFolderURI(); folder && !folder->getPath().isEmpty()) {
        const P<IURI> folderIds = manager.toObjectIdUri(*folder, true);
        const P<IFileObject> object = manager.findFileObject(*folderIds);
        if (object && object->isFolder()) {
            const String id = lastPathToken(*folderIds);
            if (!id.isEmpty()) {
                m_parentId = id;
                m_folderIdPath = folderIds->getPath().toStdString();
                if (!m_folderIdPath.ends_with('/')) {
                    m_folderIdPath += '/';
                }
            }
        }
    }
}

// An open stream is committed here, not discarded; a caller that wants to give up must call abort
// first.
CWpdFileOutStream::~CWpdFileOutStream() {
    try {
        close();
    } catch (const CError&) {
        // A stream dropped while open loses what it could not complete.
    }
}

void CWpdFileOutStream::setSource(const IURI& source) {
    if (m_writer) {
        return;
    }
    P<IFileObject> object;
    try {
        object = getFileSystemManager()->createFileObject(source);
    } catch (const CError&) {
    }
    if (!object || object->isFolder()) {
        fail("Source file does not exist", "CWpdFileOutStream", kResultInvalidArg, __LINE__);
    }
    // The source's name decides the type, replacing the one taken from the target's name: a
    // "photo.png" sent as "x.dat" is typed by ".png". This must come before setTargetSize, which
    // creates the object with that type.
    m_type = contentTypeForFileName(object->getName());
    setTargetSize(object->getSize());
}

void CWpdFileOutStream::setTargetSize(std::int64_t size) {
    if (m_writer) {
        return;
    }
    if (size < 0) {
        fail("Tried to set an invalid target file size", "CWpdFileOutStream", kResultInvalidArg,
             __LINE__);
    }
    if (!isSafePathSegment(m_fileName)) {
        fail("could not set object name", "CWpdFileOutStream", kResultInvalidArg, __LINE__);
    }
    // An existing file stays until the new one is complete: the new one is written under a
    // name of its own and takes the file's place on close.
    std::string replacedId;
    if (const P<IFileObject> existing = m_manager->findFileObject(*m_uri)) {
        if (existing->isFolder()) {
            fail("could not create stream for file transfer", "CWpdImagingError", kResultInvalidArg,
                 __LINE__);
        }
        replacedId = lastPathToken(*m_uri).toStdString();
    }
    m_device = m_manager->openDevice(m_deviceId, "could not open device for file transfer");
    NewObject object;
    object.parentId = m_parentId.toStdString();
    object.name = m_fileName.toStdString();
    // Only a replacement needs the temporary name; a new file is created under its final one, and
    // close has no rename to do.
    if (!replacedId.empty()) {
        object.name = deviceCall("could not create stream for file transfer", __LINE__, [&] {
            return unusedName(*m_device, object.parentId, object.name);
        });
    }
    object.contentType = m_type.contentType;
    object.format = m_type.format;
    object.size = static_cast<std::uint64_t>(size);
    m_writer = deviceCall("could not create stream for file transfer", __LINE__,
                          [&] { return m_device->createObject(object); });
    m_replacedId = replacedId;
    m_optimalSize = m_writer->getOptimalSize();
    m_announced = size;
    m_size = size;
}

// Makes no device call itself: an object not yet committed is given up by releasing its writer.
// close also comes through here after the commit, to leave the stream closed with no bytes
// waiting.
void CWpdFileOutStream::abort() {
    m_writer = nullptr;
    m_device = nullptr;
    m_buffer.clear();
}

P<IURI> CWpdFileOutStream::getURI() {
    return m_manager->getUseNameUris() && m_nameUri ? m_nameUri : m_uri;
}

void CWpdFileOutStream::write(const void* buffer, std::int32_t count) {
    if (!m_writer) {
        fail("Target file size or source file not initialized.", "CWpdFileOutStream",
             kResultPointer, __LINE__);
    }
    if (count <= 0) {
        return;
    }
    // The device takes exactly the announced size; more would break the object.
    if (m_position + count > m_announced) {
        fail("Could not write data to wpd stream", "CWpdFileOutStream", kResultInvalidArg,
             __LINE__);
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    m_position += count;
    m_size = std::max(m_size, m_position);
    pushBlocks(false);
}

std::int32_t CWpdFileOutStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

// Sends full blocks, and with all set the short rest too. For a block of 65536 and 150000 bytes
// waiting, two blocks (131072 bytes) go out and 18928 bytes stay unless all is set. The sent bytes
// are erased once at the end, not after each block.
void CWpdFileOutStream::pushBlocks(bool all) {
    if (!m_writer) {
        return;
    }
    const std::size_t block = m_optimalSize > 0 ? m_optimalSize : kDefaultBlockSize;
    std::size_t sent = 0;
    while (m_buffer.size() - sent >= block) {
        deviceCall("Could not write data to wpd stream", __LINE__, [&] {
            m_writer->write(m_buffer.data() + sent, static_cast<std::uint32_t>(block));
        });
        sent += block;
    }
    if (all && m_buffer.size() > sent) {
        deviceCall("Could not write data to wpd stream", __LINE__, [&] {
            m_writer->write(m_buffer.data() + sent,
                            static_cast<std::uint32_t>(m_buffer.size() - sent));
        });
        sent = m_buffer.size();
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(sent));
}

void CWpdFileOutStream::flush() {
    pushBlocks(true);
}

void CWpdFileOutStream::close() {
    if (!m_writer) {
        return;
    }
    // The local references keep the writer and the connection alive past abort, which clears the
    // members. An error in the commit or in replace therefore leaves a closed stream, and a second
    // close, such as the destructor's, returns at once.
    const P<IDeviceWriter> writer = m_writer;
    const P<IDeviceConnection> device = m_device;
    std::string id;
    try {
        pushBlocks(true);
        id = deviceCall("could not commit the object", __LINE__, [&] { return writer->commit(); });
    } catch (...) {
        abort();
        throw;
    }
    abort();
    if (!m_replacedId.empty()) {
        replace(*device, id);
    }
    // The committed object has an id of its own, so the URI from the constructor may no longer
    // fit. "/a/b/" and the id "o7" give "/a/b/o7"; without a folder path or an id the manager
    // resolves the URI again.
    if (!m_folderIdPath.empty() && !id.empty()) {
        m_uri = makeWpdUri(String::fromUTF8Bytes(m_folderIdPath + id), m_deviceId);
    } else {
        m_uri = m_manager->toObjectIdUri(*m_uri, true);
    }
    m_nameUri = m_manager->toNameUri(*m_uri, true);
}

// Runs after the commit, so the new object is complete before the old file goes. A rename that
// fails still throws, and the new file then stays under its temporary name.
void CWpdFileOutStream::replace(IDeviceConnection& device, const std::string& newId) {
    const std::string oldId = std::exchange(m_replacedId, std::string());
    try {
        device.remove(oldId, false);
    } catch (const CError&) {
        // The old file could not go: it stays, and the new one with it would be a stray copy.
        try {
            // An error here is dropped, so that the caller hears of the failed replacement below.
            device.remove(newId, false);
        } catch (const CError&) {
        }
        fail("could not replace the existing file", "CWpdImagingError", kResultFail, __LINE__);
    }
    // Once the old file is gone the new one keeps its data whatever happens to the rename.
    deviceCall("could not give the new file its name", __LINE__,
               [&] { device.rename(newId, m_fileName.toStdString()); });
}

}  // namespace vanto::imaging::win32
