/*
 * Feeds an archive writer with file items while a reader thread and a small worker pool prepare
 * the next ones. The reader pulls batches from the enumerator, hands their examination to the pool
 * and appends them to m_ahead; stepSource pops one source into m_source, and makeNewItem waits for
 * its examination, caches a description and hands the item out. The queue, its end flag, the stop
 * flag and the enumerator's error pass between the threads under m_aheadLock. The reader must be
 * joined before the pool or the enumerator is touched from outside.
 */
#include "kelvad/backup/UriEnum2ArchiveItemCursor.h"

#include "kelvad/backup/LoggedError.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "zubarc/FileStreams.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// The cursor's own code for a file without a source.
constexpr std::int32_t kCursorError = 11;
// Sources handed to a worker at once, and how many lie ahead of the walk at most.
constexpr std::size_t kBatch = 64;
// 512 sources. The reader adds a batch only when at most 448 are queued, so the queue never grows
// past this.
constexpr std::size_t kAhead = 8 * kBatch;

std::string utf8Of(const vanto::String& text) {
    return text.toStdString();
}

}  // namespace

CUriEnum2ArchiveItemCursor::CCachedArchiveItem::CCachedArchiveItem(
    const zubarc::IArchiveItemInfo& item, std::string sourcePath, const std::string& name)
    : m_sourcePath(std::move(sourcePath)) {
    assign(item);
    setName(name);
}

CUriEnum2ArchiveItemCursor::CArchiveItemBaseEx::CArchiveItemBaseEx(const CCachedArchiveItem& cached)
    : m_sourcePath(cached.getSourcePath()) {
    assign(cached);
}

CUriEnum2ArchiveItemCursor::CUriEnum2ArchiveItemCursor(vorx::IMessageSink* statusDevice,
                                                       vanto::P<IUriItemsEnumerator> items)
    : CArchiveItemReplayCursor(statusDevice), m_items(std::move(items)) {}

CUriEnum2ArchiveItemCursor::~CUriEnum2ArchiveItemCursor() {
    // The reader submits work to the pool, so it has to be joined before the pool goes; a
    // std::thread destroyed while still joinable would end the program.
    stopReading();
    // The workers finish before the sources they fill go.
    m_pool.reset();
}

void CUriEnum2ArchiveItemCursor::rewind() {
    CArchiveItemReplayCursor::rewind();
    // The reader uses the enumerator without a lock, so it is joined before reset() is called. The
    // end flag and the stored error are cleared too, otherwise startReading would refuse to start
    // a new walk.
    if (m_items && m_cache.empty()) {
        stopReading();
        m_pool.reset();
        m_ahead.clear();
        m_source = {};
        m_itemsEnded = false;
        m_readError = nullptr;
        m_items->reset();
    }
}

// Runs on worker threads as well as on the cursor's thread, so it is static and uses nothing but
// its arguments.
CUriEnum2ArchiveItemCursor::SExamined CUriEnum2ArchiveItemCursor::examine(const std::string& source,
                                                                          const std::string& name) {
    SExamined examined;
    examined.item = std::make_unique<CFileArchiveItemEx>(source, name);
    // A file that cannot be read fails here, before the item is handed out. The file is closed
    // where it was opened: the archive's length is counted before any data is read, so its
    // data is read from a stream opened later anyway.
    OpenedStream(examined.item->createStream()).reset();
    return examined;
}

void CUriEnum2ArchiveItemCursor::startReading() {
    // Called for each step, but starts one thread per walk: a reader that has finished stays
    // joinable until stopReading joins it. The thread count allows for hardware_concurrency
    // returning 0, which gives 1 thread; 16 gives 4.
    if (m_reader.joinable() || m_itemsEnded) {
        return;
    }
    if (!m_pool) {
        const int threads =
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
        m_pool = std::make_unique<zubarc::CWorkerPool>(threads);
    }
    m_stopReading = false;
    m_reader = std::thread([this] { readSources(); });
}

void CUriEnum2ArchiveItemCursor::stopReading() {
    {
        // Setting the flag under the lock keeps the reader from missing the wake-up between
        // testing its condition and going to sleep.
        const std::lock_guard lock(m_aheadLock);
        m_stopReading = true;
    }
    m_aheadChanged.notify_all();
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

void CUriEnum2ArchiveItemCursor::readSources() {
    for (;;) {
        {
            std::unique_lock lock(m_aheadLock);
            m_aheadChanged.wait(
                lock, [this] { return m_stopReading || m_ahead.size() + kBatch <= kAhead; });
            if (m_stopReading) {
                return;
            }
        }
        std::vector<SSource> batch;
        bool more = false;
        std::exception_ptr error;
        try {
            // Runs without the lock, so the cursor can keep taking queued sources meanwhile. If it
            // throws, more stays false and the batch keeps the sources read before the error; they
            // are still examined and queued.
            more = readBatch(batch);
        } catch (...) {
            error = std::current_exception();
        }
        // Must come before the sources are queued: it attaches the futures, which the cursor may
        // take as soon as a source is in m_ahead.
        examineOnWorkers(batch);
        {
            const std::lock_guard lock(m_aheadLock);
            std::move(batch.begin(), batch.end(), std::back_inserter(m_ahead));
            m_readError = error;
            m_itemsEnded = !more || error;
        }
        m_aheadChanged.notify_all();
        if (!more || error) {
            return;
        }
    }
}

// False can come with a partly filled batch: 70 sources give 64 with true, then 6 with false.
// Exactly 64 give a full batch with true, then an empty one with false.
bool CUriEnum2ArchiveItemCursor::readBatch(std::vector<SSource>& batch) {
    while (batch.size() < kBatch) {
        if (!m_items->moveNext()) {
            return false;
        }
        SSource next;
        next.source = utf8Of(m_items->getSourcePath());
        const vanto::String target = m_items->getTargetPath();
        next.target = target.toStdU16String();
        next.name = utf8Of(target);
        batch.push_back(std::move(next));
    }
    return true;
}

void CUriEnum2ArchiveItemCursor::examineOnWorkers(std::vector<SSource>& batch) {
    // The job keeps its own copies of the names: a rewind may drop the sources while it runs.
    struct SJob {
        std::string source;
        std::string name;
        std::promise<SExamined> promise;
    };
    // Shared ownership keeps the promises alive until the job has run and leaves the lambda
    // copyable, although a promise can only be moved.
    auto jobs = std::make_shared<std::vector<SJob>>();
    jobs->reserve(batch.size());
    for (SSource& next : batch) {
        if (next.source.empty() || next.target.empty()) {
            continue;  // refused when its turn comes
        }
        std::promise<SExamined> promise;
        next.examined = promise.get_future();
        jobs->push_back({next.source, next.name, std::move(promise)});
    }
    if (jobs->empty()) {
        return;
    }
    // The whole batch is one job, worked through in order. A failure is stored in that file's
    // promise and surfaces at get() in makeNewItem, so it does not stop the files after it.
    m_pool->submit([jobs] {
        for (SJob& job : *jobs) {
            try {
                job.promise.set_value(examine(job.source, job.name));
            } catch (...) {
                job.promise.set_exception(std::current_exception());
            }
        }
    });
}

bool CUriEnum2ArchiveItemCursor::stepSource() {
    if (!m_items) {
        return false;
    }
    startReading();
    std::unique_lock lock(m_aheadLock);
    m_aheadChanged.wait(lock, [this] { return !m_ahead.empty() || m_itemsEnded; });
    // The queue is looked at before the error, so sources read ahead of a failure are handed out
    // first. The error is kept, and further steps throw it again until a rewind clears it.
    if (m_ahead.empty()) {
        m_source = {};
        if (m_readError) {
            std::rethrow_exception(m_readError);
        }
        return false;
    }
    m_source = std::move(m_ahead.front());
    m_ahead.pop_front();
    // The reader waits for room for a whole batch.
    const bool room = m_ahead.size() + kBatch == kAhead;
    lock.unlock();
    // Sources leave one at a time, so the count passes 448 exactly once on its way down and the
    // reader is woken just then. Below that its condition already holds.
    if (room) {
        m_aheadChanged.notify_all();
    }
    return true;
}

CUriEnum2ArchiveItemCursor::EMade CUriEnum2ArchiveItemCursor::makeNewItem() {
    m_currentPath = m_source.target;
    if (m_source.source.empty() || m_source.target.empty()) {
        throw zubarc::CError(kCursorError, {});
    }
    if (m_callback && !m_callback->AcceptItem(m_currentPath)) {
        // Drops the result without waiting for it; a future that comes from a promise does not
        // block when it is destroyed.
        m_source.examined = {};
        return EMade::kVetoed;
    }
    // The worker's examination once; a retry examines the file again here.
    SExamined examined = m_source.examined.valid() ? m_source.examined.get()
                                                   : examine(m_source.source, m_source.name);
    // The cache copies the description before the item is moved away, and keeps the source path
    // because the item's name is only its path on the disc.
    m_cache.push_back(
        std::make_unique<CCachedArchiveItem>(*examined.item, m_source.source, m_source.name));
    take(std::move(examined.item), {});
    return EMade::kMade;
}

std::unique_ptr<zubarc::CArchiveItemBase> CUriEnum2ArchiveItemCursor::replayItem(
    std::int32_t index) const {
    return std::make_unique<CArchiveItemBaseEx>(*m_cache[static_cast<std::size_t>(index)]);
}

// New and replayed items keep the path in different classes, so both are tried. With no current
// item both casts give null and the path is empty.
std::string CUriEnum2ArchiveItemCursor::currentSourcePath() const {
    if (const auto* made = dynamic_cast<const CFileArchiveItemEx*>(current())) {
        return made->getPath();
    }
    if (const auto* replay = dynamic_cast<const CArchiveItemBaseEx*>(current())) {
        return replay->getSourcePath();
    }
    return {};
}

// Errors are shown with the source path, not with the disc path that the veto uses. Each failed
// attempt is reported before the callback is asked; without a callback the first failure is
// thrown.
zubarc::IStream* CUriEnum2ArchiveItemCursor::createStream() {
    if (OpenedStream opened = takeOpened()) {
        return opened.release();
    }
    const std::string path = currentSourcePath();
    const std::u16string display = vanto::String::fromUTF8Bytes(path).toStdU16String();
    for (;;) {
        try {
            auto stream = std::make_unique<zubarc::CWin32FileStream>();
            stream->open(path);
            return stream.release();
        } catch (const zubarc::CError& error) {
            fillErrorPropertiesZubarc(status(), error, display);
            if (m_callback && m_callback->OnItemError(display) == kRetry) {
                continue;
            }
            throw CLoggedError<zubarc::CError>(error);
        }
    }
}
