#include "kelvad/backup/UriEnum2ArchiveItemCursor.h"

#include "kelvad/backup/LoggedError.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "zubarc/FileStreams.h"

#include <algorithm>
#include <thread>

namespace {

// The cursor's own code for a file without a source.
constexpr std::int32_t kCursorError = 11;
// Sources handed to a worker at once, and how many lie ahead of the walk at most.
constexpr std::size_t kBatch = 32;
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
    // The workers finish before the sources they fill go.
    m_pool.reset();
}

void CUriEnum2ArchiveItemCursor::rewind() {
    CArchiveItemReplayCursor::rewind();
    if (m_items && m_cache.empty()) {
        m_pool.reset();
        m_ahead.clear();
        m_source = {};
        m_itemsEnded = false;
        m_items->reset();
    }
}

CUriEnum2ArchiveItemCursor::SExamined CUriEnum2ArchiveItemCursor::examine(const std::string& source,
                                                                          const std::string& name) {
    SExamined examined;
    examined.item = std::make_unique<CFileArchiveItemEx>(source, name);
    // A file that cannot be read fails here, before the item is handed out.
    examined.opened = OpenedStream(examined.item->createStream());
    return examined;
}

void CUriEnum2ArchiveItemCursor::fillAhead() {
    while (!m_itemsEnded && m_ahead.size() < kAhead) {
        std::vector<std::pair<SSource*, std::promise<SExamined>>> batch;
        while (batch.size() < kBatch) {
            if (!m_items->moveNext()) {
                m_itemsEnded = true;
                break;
            }
            SSource& next = m_ahead.emplace_back();
            next.source = utf8Of(m_items->getSourcePath());
            next.target = m_items->getTargetPath();
            if (next.source.empty() || next.target.isEmpty()) {
                continue;  // refused when its turn comes
            }
            next.name = utf8Of(next.target);
            std::promise<SExamined> promise;
            next.examined = promise.get_future();
            batch.emplace_back(&next, std::move(promise));
        }
        if (batch.empty()) {
            continue;
        }
        if (!m_pool) {
            const int threads =
                static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
            m_pool = std::make_unique<zubarc::CWorkerPool>(threads);
        }
        // The job keeps its own copies of the names: a deque's elements stay, but a rewind
        // may drop them while the job runs.
        struct SJob {
            std::string source;
            std::string name;
            std::promise<SExamined> promise;
        };
        auto jobs = std::make_shared<std::vector<SJob>>();
        jobs->reserve(batch.size());
        for (auto& [next, promise] : batch) {
            jobs->push_back({next->source, next->name, std::move(promise)});
        }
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
}

bool CUriEnum2ArchiveItemCursor::stepSource() {
    if (!m_items) {
        return false;
    }
    fillAhead();
    if (m_ahead.empty()) {
        m_source = {};
        return false;
    }
    m_source = std::move(m_ahead.front());
    m_ahead.pop_front();
    fillAhead();
    return true;
}

CUriEnum2ArchiveItemCursor::EMade CUriEnum2ArchiveItemCursor::makeNewItem() {
    m_currentPath = m_source.target.toStdU16String();
    if (m_source.source.empty() || m_source.target.isEmpty()) {
        throw zubarc::CError(kCursorError, {});
    }
    if (m_callback && !m_callback->AcceptItem(m_currentPath)) {
        m_source.examined = {};
        return EMade::kVetoed;
    }
    // The worker's examination once; a retry examines the file again here.
    SExamined examined = m_source.examined.valid() ? m_source.examined.get()
                                                   : examine(m_source.source, m_source.name);
    m_cache.push_back(
        std::make_unique<CCachedArchiveItem>(*examined.item, m_source.source, m_source.name));
    take(std::move(examined.item), std::move(examined.opened));
    return EMade::kMade;
}

std::unique_ptr<zubarc::CArchiveItemBase> CUriEnum2ArchiveItemCursor::replayItem(
    std::int32_t index) const {
    return std::make_unique<CArchiveItemBaseEx>(*m_cache[static_cast<std::size_t>(index)]);
}

std::string CUriEnum2ArchiveItemCursor::currentSourcePath() const {
    if (const auto* made = dynamic_cast<const CFileArchiveItemEx*>(current())) {
        return made->getPath();
    }
    if (const auto* replay = dynamic_cast<const CArchiveItemBaseEx*>(current())) {
        return replay->getSourcePath();
    }
    return {};
}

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
