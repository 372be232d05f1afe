/*
 * Gives files on a device the form of forward-only in and out streams, and creates them for
 * absolute wmd URIs. A stream, its buffer and its CWMDStreamOperation share one gate: reads take
 * from a buffer that the download fills, and writes fill a buffer that the upload drains. Opening
 * starts no transfer; the first read that needs data, or the first write with bytes, does. The
 * operation's methods lock the gate themselves, so the streams let go of it before asking the
 * operation anything. Closing ends the transfer and waits for it, and an out stream must be closed
 * to learn whether its file was completed.
 */
#include "vanto/filesystem/wmd/win32/WMDStreams.h"

#include <algorithm>
#include <vector>

#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDFileSystem.h"
#include "vanto/filesystem/wmd/win32/WMDevice.h"

namespace vanto::filesystem::wmd::win32 {

namespace {

// A relative URI is refused because the device is found from the URI itself.
bool isStreamUri(const IURI& uri) {
    return !uri.isEmpty() && uri.isScheme(String("wmd")) && !uri.isRelative();
}

// Marked noreturn, as its callers go straight on as if the URI were valid.
[[noreturn]] void invalidUri(const IURI& uri) {
    throw CError(String("uri ") + uri.toString() + String(" invalid for CWMDStreamFactory"));
}

}  // namespace

// Leaves m_operation null; the derived constructors make it, because the direction and the buffer
// differ.
CWMDFileStreamBase::CWMDFileStreamBase(CWMDFileSystem& fileSystem, const IURI& uri)
    : m_fileSystem(&fileSystem),
      m_uri(uri.clone()),
      m_deviceId(deviceIdOfUri(uri)),
      m_path(devicePathOfUri(uri)),
      m_gate(std::make_shared<CTransferGate>()) {}

CWMDFileStreamBase::~CWMDFileStreamBase() {
    closeBase();
}

std::int64_t CWMDFileStreamBase::getPosition() {
    return m_position;
}

std::int64_t CWMDFileStreamBase::getSize() {
    return m_size;
}

// Tells whether a transfer is running, so it answers true before the first read or write as well
// as after the end.
bool CWMDFileStreamBase::isClosed() {
    return !m_operation || !m_operation->isRunning();
}

void CWMDFileStreamBase::closeBase() {
    // The operation is null when a derived constructor threw. One that was not started must not be
    // waited for, as nothing would end it.
    if (!m_operation || !m_operation->isRunning()) {
        return;
    }
    // The cancel comes first: a download waiting for room in a full buffer would otherwise hold up
    // the wait.
    m_operation->cancel();
    m_operation->waitUntilFinished();
}

P<IWMDevice> CWMDFileStreamBase::findDevice() {
    return m_fileSystem->getDevice(m_deviceId);
}

// Looks the file up at once, so a wrong URI, an absent device, a missing path or a folder fails
// here and not at the first read.
CWMDFileInStream::CWMDFileInStream(CWMDFileSystem& fileSystem, const IURI& uri)
    : CWMDFileStreamBase(fileSystem, uri) {
    m_device = isStreamUri(uri) ? fileSystem.findDevice(m_deviceId) : nullptr;
    const std::optional<CWMDevice::Found> object =
        m_device ? m_device->findStorage(m_path.toStdString()) : std::nullopt;
    if (!object || object->isFolder()) {
        throw CWMDError(String("could not create stream for file transfer"),
                        String("CWMDFileInStream"));
    }
    m_objectId = object->id;
    // The value -1 stands for a size the device did not tell; read and isEndOfStream then rely on
    // the end of the transfer.
    m_size = object->facts.size ? static_cast<std::int64_t>(*object->facts.size) : -1;
    m_buffer = newObject<CWMDTransferBuffer>(kReadBufferLimit);
    m_operation = newObject<CWMDStreamOperation>(P<IOutStream>(m_buffer), m_gate);
    // Makes the download pause once this much is unread, so a slow reader does not pile up a large
    // file.
    m_operation->setBufferLimit(kReadBufferLimit);
}

// Ends the transfer before this class's part goes; the base's own closeBase then finds nothing
// running.
CWMDFileInStream::~CWMDFileInStream() {
    closeBase();
}

void CWMDFileInStream::close() {
    closeBase();
}

// Called and left with the lock held. It returns when count bytes are there, but also when the
// transfer has ended or could not start, so the caller must look at the buffer's size again.
void CWMDFileInStream::ensureBuffered(std::unique_lock<std::mutex>& lock, std::int64_t count) {
    while (m_buffer->getSize() < count) {
        // isStarted, isFinished and startReadObject need the gate, so it cannot be held across
        // them.
        lock.unlock();
        // Started first: a transfer that ends between the two questions is seen as ended.
        const bool started = m_operation->isStarted();
        if (m_operation->isFinished() || m_startFailed) {
            lock.lock();
            return;
        }
        if (!started) {
            // The first read starts the download. A file that fits the buffer is fetched at
            // once on this thread: handing blocks over from a transfer thread would cost more
            // than the transfer. A download run on this thread may not wait for a reader, so
            // its buffer has no bound; what is beyond the buffer's memory goes to its file.
            const bool threaded = m_threaded.load() && (m_size < 0 || m_size > kReadBufferLimit);
            if (!threaded) {
                m_operation->setBufferLimit(0);
            }
            const bool started =
                m_device->startReadObject(m_operation, m_objectId, nullptr, threaded);
            lock.lock();
            if (!started) {
                // Remembered so that later reads return at once instead of trying the device
                // again.
                m_startFailed = true;
                return;
            }
            // Goes round again: after a download on this thread the bytes are there or the
            // operation has ended, and a threaded one is waited for below.
            continue;
        }
        lock.lock();
        // A block may have arrived while the lock was off, and its announcement would be missed by
        // a wait that starts now. An end that slips into the same gap is noticed when the 200 ms
        // slice runs out.
        if (m_buffer->getSize() < count) {
            m_gate->waitForChange(lock);
        }
    }
}

// Serves both reading and skipping: a null buffer drops the bytes. With fully set, a shortfall
// throws, and the bytes taken until then are gone from the stream, with m_position moved past
// them.
std::int32_t CWMDFileInStream::take(void* buffer, std::int32_t count, bool fully) {
    if (count <= 0) {
        return 0;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::int32_t total = 0;
    std::unique_lock lock(m_gate->mutex);
    // In parts of at most the buffer's bound: the download waits while the buffer is full.
    while (total < count) {
        ensureBuffered(lock, std::min<std::int64_t>(count - total, kReadBufferLimit));
        const auto part =
            static_cast<std::int32_t>(std::min<std::int64_t>(count - total, m_buffer->getSize()));
        // Still empty after ensureBuffered: the transfer ended or did not start, and no more will
        // come.
        if (part <= 0) {
            break;
        }
        const std::int32_t got = bytes ? m_buffer->read(bytes + total, part) : m_buffer->skip(part);
        total += got;
        m_position += got;
        lock.unlock();
        // The download may wait for room in the buffer.
        m_gate->notify();
        lock.lock();
    }
    if (fully && total < count) {
        throw CError(String("could not read any more data from WMD stream"));
    }
    return total;
}

void CWMDFileInStream::readFully(void* buffer, std::int32_t count) {
    take(buffer, count, true);
}

std::int32_t CWMDFileInStream::read(void* buffer, std::int32_t count) {
    // Cuts the request to what is left: at 900 of 1000 a read of 300 becomes 100, and at the end
    // it becomes 0, which returns without touching the device. With an unknown size, left has no
    // meaning, so m_size is tested first.
    const std::int64_t left = m_size - m_position;
    if (m_size >= 0 && left < count) {
        count = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
    }
    return take(buffer, count, false);
}

// The count is not cut to the file's size here, so skipping past the end throws.
void CWMDFileInStream::skipFully(std::int32_t count) {
    take(nullptr, count, true);
}

std::int32_t CWMDFileInStream::skip(std::int32_t count) {
    const std::int64_t left = m_size - m_position;
    if (m_size >= 0 && left < count) {
        count = static_cast<std::int32_t>(std::max<std::int64_t>(left, 0));
    }
    return take(nullptr, count, false);
}

bool CWMDFileInStream::isEndOfStream() {
    if (m_size >= 0) {
        return m_position >= m_size;
    }
    // With an unknown size the answer needs a byte or the end of the transfer, so this call may
    // start the download and block.
    std::unique_lock lock(m_gate->mutex);
    ensureBuffered(lock, 1);
    return m_buffer->getSize() == 0;
}

std::int64_t CWMDFileInStream::getBuffered() {
    const std::lock_guard lock(m_gate->mutex);
    return m_buffer->getSize();
}

// The object's name is the part after the last slash, "a.mp3" for "Music/a.mp3", or the whole path
// without a slash. The total of 0 makes the operation ask the buffer, which is still empty.
CWMDFileOutStream::CWMDFileOutStream(CWMDFileSystem& fileSystem, const IURI& uri,
                                     bool deleteOnDestroy)
    : CWMDFileStreamBase(fileSystem, uri), m_deleteOnDestroy(deleteOnDestroy) {
    m_buffer = newObject<CBufferedIOStreamWrapper>();
    std::string path = m_path.toStdString();
    const std::size_t slash = path.rfind('/');
    const String name =
        String::fromUTF8Bytes(slash == std::string::npos ? path : path.substr(slash + 1));
    m_operation = newObject<CWMDStreamOperation>(name, P<IInStream>(m_buffer), m_gate, 0);
}

// An exception leaving a destructor would end the program, so errors are dropped here. Call close
// beforehand to hear of them.
CWMDFileOutStream::~CWMDFileOutStream() {
    try {
        close();
    } catch (const CError&) {
        // A stream dropped while open loses what it could not complete.
    }
    // Comes after close, when the transfer has let go of the file.
    if (m_deleteOnDestroy) {
        try {
            m_fileSystem->deleteFile(*m_uri, true);
        } catch (const CError&) {
        }
    }
}

// Call it before the first write: beginWrite reads this URI from the buffer to find out whether
// the source lies on the same device.
void CWMDFileOutStream::setSourceUri(const IURI& uri) {
    {
        const std::lock_guard lock(m_gate->mutex);
        m_buffer->setURI(uri.clone());
    }
    try {
        const P<IFileSystemManager>& manager = getFileSystemManager();
        if (manager->isUriSupported(uri)) {
            if (const P<IFileObject> source = manager->createFileObject(uri)) {
                // With a total known, an upload whose data stops short is answered as cancelled
                // instead of passing for a complete file.
                m_operation->setTotalSize(source->getSize());
            }
        }
    } catch (const CError&) {
        // A source that cannot be asked leaves the size to be found at close.
    }
}

// The first call starts the upload; later ones answer whether it can still take data. A failed
// start leaves m_started false, so close and abort do not wait for a transfer.
bool CWMDFileOutStream::ensureStarted() {
    if (m_started) {
        return !m_operation->isFinished();
    }
    if (m_closed) {
        return false;
    }
    const P<IWMDevice> device = findDevice();
    // A device not found or of another class gives null here, which counts as a failed start.
    auto* wmdDevice = dynamic_cast<CWMDevice*>(device.get());
    m_started = wmdDevice && wmdDevice->startWrite(m_operation, m_path, true, nullptr, true);
    return m_started;
}

void CWMDFileOutStream::write(const void* buffer, std::int32_t count) {
    // An empty write does not start a transfer.
    if (count <= 0) {
        return;
    }
    if (!ensureStarted()) {
        throw CWMDError(String("Could not start the transfer to the device."),
                        String("CWMDFileOutStream::write"));
    }
    {
        const std::lock_guard lock(m_gate->mutex);
        m_buffer->write(buffer, count);
    }
    // Without seeking, size and position move together and count the bytes handed in, not those
    // the device has confirmed.
    m_size += count;
    m_position += count;
    m_gate->notify();
    // Waits for the running transfer to take the bytes, which keeps the buffer small and lets the
    // test below see an early failure.
    flush();
    if (m_operation->isFinished() && m_operation->getResult() != kResultOk) {
        throw CWMDError(String("Could not write data to the device."),
                        String("CWMDFileOutStream::write"), m_operation->getResult(), __LINE__,
                        __FILE__);
    }
}

std::int32_t CWMDFileOutStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

// Sleeps until the buffer is drained; transferObjectData announces each block it took.
void CWMDFileOutStream::flush() {
    std::unique_lock lock(m_gate->mutex);
    while (m_buffer->getSize() > 0 && !m_buffer->isClosed()) {
        lock.unlock();
        const bool running = m_operation->isRunning();
        lock.lock();
        // Nobody drains the buffer while the transfer is not running, so waiting on would not end.
        // Bytes may stay behind in that case.
        if (!running) {
            break;
        }
        m_gate->waitForChange(lock);
    }
}

void CWMDFileOutStream::abort() {
    // The cancel must come before the buffer is closed: the other way round, the transfer could
    // take the closed buffer for the regular end of the file.
    m_operation->cancel();
    {
        const std::lock_guard lock(m_gate->mutex);
        m_buffer->close();
    }
    m_gate->notify();
    if (m_started) {
        m_operation->waitUntilFinished();
    }
    // Makes a later close, such as the destructor's, return without throwing.
    m_closed = true;
}

void CWMDFileOutStream::close() {
    if (m_closed) {
        return;
    }
    // Set before anything can throw, so the destructor does not repeat a close that failed.
    m_closed = true;
    flush();
    {
        const std::lock_guard lock(m_gate->mutex);
        // Closing the buffer tells the transfer that no more data follows. Until then it waits for
        // the writer, so waiting for its end has to come after this.
        m_buffer->close();
    }
    m_gate->notify();
    if (m_started) {
        m_operation->waitUntilFinished();
    }
    closeBase();
    // Checked last, when the transfer is over and its result is final; an error thrown earlier
    // would leave it running.
    if (m_started && m_operation->getResult() != kResultOk) {
        throw CWMDError(String("Could not complete the file on the device."),
                        String("CWMDFileOutStream::close"), m_operation->getResult(), __LINE__,
                        __FILE__);
    }
}

// Turns a CError into null; other exceptions still reach the caller.
P<IInStream> CWMDStreamFactory::tryCreateInStream(const IURI& uri, std::int32_t shareMode) {
    try {
        return createInStream(uri, shareMode);
    } catch (const CError&) {
        return nullptr;
    }
}

// The share mode is ignored. Besides a wrong URI, a file that cannot be found throws here, from
// the stream's constructor.
P<IInStream> CWMDStreamFactory::createInStream(const IURI& uri, std::int32_t) {
    if (!isStreamUri(uri)) {
        invalidUri(uri);
    }
    return newObject<CWMDFileInStream>(*m_fileSystem, uri);
}

// Transfers run forward once, so the resetable, seekable and combined kinds are refused
// throughout: the try form gives null, the create form throws.
P<IResetableInStream> CWMDStreamFactory::tryCreateResetableInStream(const IURI&, std::int32_t) {
    return nullptr;
}

P<IResetableInStream> CWMDStreamFactory::createResetableInStream(const IURI&, std::int32_t) {
    throw CError(String("WMD in streams are not resetable"));
}

P<ISeekableInStream> CWMDStreamFactory::tryCreateSeekableInStream(const IURI&, std::int32_t) {
    return nullptr;
}

P<ISeekableInStream> CWMDStreamFactory::createSeekableInStream(const IURI&, std::int32_t) {
    throw CError(String("WMD in streams are not seekable"));
}

P<IOutStream> CWMDStreamFactory::tryCreateOutStream(const IURI& uri, std::int32_t shareMode,
                                                    std::int32_t openMode, bool deleteOnDestroy) {
    try {
        return createOutStream(uri, shareMode, openMode, deleteOnDestroy);
    } catch (const CError&) {
        return nullptr;
    }
}

// Share and open mode are ignored. The device is not contacted yet, so a missing one shows at the
// first write.
P<IOutStream> CWMDStreamFactory::createOutStream(const IURI& uri, std::int32_t, std::int32_t,
                                                 bool deleteOnDestroy) {
    if (!isStreamUri(uri)) {
        invalidUri(uri);
    }
    return newObject<CWMDFileOutStream>(*m_fileSystem, uri, deleteOnDestroy);
}

P<IResetableOutStream> CWMDStreamFactory::tryCreateResetableOutStream(const IURI&, std::int32_t,
                                                                      std::int32_t, bool) {
    return nullptr;
}

P<IResetableOutStream> CWMDStreamFactory::createResetableOutStream(const IURI&, std::int32_t,
                                                                   std::int32_t, bool) {
    throw CError(String("WMD out streams are not resetable"));
}

P<ISeekableOutStream> CWMDStreamFactory::tryCreateSeekableOutStream(const IURI&, std::int32_t,
                                                                    std::int32_t, bool) {
    return nullptr;
}

P<ISeekableOutStream> CWMDStreamFactory::createSeekableOutStream(const IURI&, std::int32_t,
                                                                 std::int32_t, bool) {
    throw CError(String("WMD out streams are not seekable"));
}

P<IIOStream> CWMDStreamFactory::tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) {
    return nullptr;
}

P<IIOStream> CWMDStreamFactory::createIOStream(const IURI&, std::int32_t, std::int32_t, bool) {
    throw CError(String("WMD IO streams could not be created"));
}

P<IResetableIOStream> CWMDStreamFactory::tryCreateResetableIOStream(const IURI&, std::int32_t,
                                                                    std::int32_t, bool) {
    return nullptr;
}

P<IResetableIOStream> CWMDStreamFactory::createResetableIOStream(const IURI&, std::int32_t,
                                                                 std::int32_t, bool) {
    throw CError(String("WMD IO streams could not be created"));
}

P<ISeekableIOStream> CWMDStreamFactory::tryCreateSeekableIOStream(const IURI&, std::int32_t,
                                                                  std::int32_t, bool) {
    return nullptr;
}

P<ISeekableIOStream> CWMDStreamFactory::createSeekableIOStream(const IURI&, std::int32_t,
                                                               std::int32_t, bool) {
    throw CError(String("WMD IO streams could not be created"));
}

}  // namespace vanto::filesystem::wmd::win32
