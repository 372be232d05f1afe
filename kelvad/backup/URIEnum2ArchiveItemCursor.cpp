#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"

#include <algorithm>

#include "bckprj/Paths.h"
#include "kelvad/backup/LoggedError.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/String.h"
#include "zubarc/FileItems.h"
#include "zubarc/FileStreams.h"

namespace {

// The cursor's own code for a source that names nothing and for an aborted enumeration.
constexpr std::int32_t kCursorError = 11;

std::u16string utf16Of(const std::string& utf8) {
    return vanto::String::fromUTF8Bytes(utf8).toStdU16String();
}

bool isLink(const zubarc::IArchiveItemInfo& item) {
    return item.getKind() == zubarc::kItemFile &&
           (zubarc::readItemFacts(item.getExtraData()).attributes & zubarc::kAttrReparsePoint) != 0;
}

// The data of the item at the local path: the file's bytes, or for a link the link's target
// text as the archive keeps it, which must still have the length recorded for it.
zubarc::IStream* openSource(const std::string& path, const zubarc::IArchiveItemInfo& item) {
    if (!isLink(item)) {
        auto stream = std::make_unique<zubarc::CWin32FileStream>();
        stream->open(path);
        return stream.release();
    }
    zubarc::CWin32FileArchiveItem link(path, item.getName());
    if (link.getSize() != item.getSize()) {
        throw zubarc::CError(zubarc::kReadFailed, "CWin32FileArchiveItem: link changed.");
    }
    return link.createStream();
}

}  // namespace

void CURIEnum2ArchiveItemCursor::SStreamRelease::operator()(zubarc::IStream* stream) const {
    stream->release();
}

CURIEnum2ArchiveItemCursor::CCachedArchiveItem::CCachedArchiveItem(
    const zubarc::IArchiveItemInfo& item, vanto::P<bckprj::IURI> uri)
    : m_uri(std::move(uri)) {
    assign(item);
    setName({});
}

int CURIEnum2ArchiveItemCursor::CURIEnumControl::onError(
    const bckprj::CFilesystemObjectException&) {
    CURIEnum2ArchiveItemCursor* const cursor = m_cursor.load();
    if (cursor == nullptr || !cursor->skipsOnThisThread()) {
        return kSkipObject;
    }
    // One skip answers the one failure the user was asked about.
    if (cursor->m_skipNextFailure) {
        cursor->m_skipNextFailure = false;
        return kSkipObject;
    }
    return kLetThrough;
}

CURIEnum2ArchiveItemCursor::CURIEnum2ArchiveItemCursor(vorx::IMessageSink* statusDevice,
                                                       vanto::P<bckprj::IURIEnum> uris)
    : m_status(vorx::Ref<vorx::IMessageSink>::share(statusDevice)),
      m_uris(std::move(uris)),
      m_control(bckprj::makeObject<CURIEnumControl>(this)) {}

CURIEnum2ArchiveItemCursor::~CURIEnum2ArchiveItemCursor() {
    m_control->detach();
}

bool CURIEnum2ArchiveItemCursor::skipsOnThisThread() const {
    return m_stepping.load() == std::this_thread::get_id();
}

const zubarc::IArchiveItemInfo& CURIEnum2ArchiveItemCursor::item() const {
    static const zubarc::CArchiveItemInfo none;
    return m_current ? static_cast<const zubarc::IArchiveItemInfo&>(*m_current) : none;
}

bool CURIEnum2ArchiveItemCursor::moveNext() {
    m_current.reset();
    m_opened.reset();
    try {
        for (;;) {
            if (!advance()) {
                return false;
            }
            for (;;) {
                EMade made = EMade::kNothing;
                try {
                    made = makeCurrentItem();
                } catch (const zubarc::CError& error) {
                    fillErrorPropertiesZubarc(m_status.get(), error, m_currentPath);
                    const int decision = m_callback ? m_callback->OnItemError(m_currentPath)
                                                    : IBackupCallback::kItemSkip;
                    if (decision == IBackupCallback::kItemAbort) {
                        throw CLoggedError<zubarc::CError>(error);
                    }
                    if (decision == IBackupCallback::kItemSkip) {
                        break;
                    }
                    continue;  // any other answer makes the same item again
                }
                if (made == EMade::kMade) {
                    return true;
                }
                if (made == EMade::kNothing) {
                    return false;
                }
                break;  // vetoed: the next source
            }
        }
    } catch (const bckprj::CFilesystemObjectException&) {
        // Reported when it was met; the part stream must not replace that report.
        throw CLoggedError<zubarc::CError>(zubarc::CError(kCursorError, {}));
    }
}

bool CURIEnum2ArchiveItemCursor::advance() {
    const std::int32_t n = cacheSize();
    if (m_second < n) {
        ++m_second;
    }
    const bool needSource = m_index >= n || (m_index == n - 1 && !m_positioned);
    if (needSource) {
        if (m_endReached) {
            return false;
        }
        if (stepEnumeration()) {
            m_index = n;
            m_second = n;
            return true;
        }
        m_endReached = true;
    }
    if (m_index < n && !m_positioned) {
        ++m_index;
    }
    m_positioned = false;
    return m_index < n;
}

bool CURIEnum2ArchiveItemCursor::stepEnumeration() {
    for (;;) {
        try {
            m_stepping.store(std::this_thread::get_id());
            const bool more = m_uris->next();
            m_stepping.store({});
            m_skipNextFailure = false;
            return more;
        } catch (const bckprj::CFilesystemObjectException& error) {
            m_stepping.store({});
            fillErrorPropertiesBckprj(m_status.get(), error);
            const vanto::P<bckprj::IURI> uri = error.getUri();
            const std::u16string text = uri ? fileUrlObjectToPath(uri->toString()) : u"";
            if (!m_callback) {
                return false;  // the error ends the list
            }
            const int decision = m_callback->OnItemError(text);
            if (decision == IBackupCallback::kItemSkip) {
                m_skipNextFailure = true;
            } else if (decision != IBackupCallback::kItemRetry) {
                throw;
            }
        } catch (...) {
            m_stepping.store({});
            throw;
        }
    }
}

CURIEnum2ArchiveItemCursor::EMade CURIEnum2ArchiveItemCursor::makeCurrentItem() {
    m_current.reset();
    m_opened.reset();
    const std::int32_t n = cacheSize();
    if (m_index >= 0 && m_index < n) {
        const CCachedArchiveItem& cached = *m_cache[static_cast<std::size_t>(m_index)];
        auto replay = std::make_unique<zubarc::CArchiveItemBase>();
        replay->assign(cached);
        replay->setName(cached.getUri()->toString());
        m_current = std::move(replay);
        m_positioned = false;
        return EMade::kMade;
    }
    if (m_endReached) {
        return EMade::kNothing;
    }
    return makeNewItem();
}

CURIEnum2ArchiveItemCursor::EMade CURIEnum2ArchiveItemCursor::makeNewItem() {
    const vanto::P<bckprj::IURI> uri = m_uris->getCurrentUri();
    if (!uri) {
        throw zubarc::CError(kCursorError, {});
    }
    const std::string text = uri->toString();
    std::string path = bckprj::pathFromUriText(text);
    m_currentPath = utf16Of(path);
    if (m_callback && !m_callback->AcceptItem(m_currentPath)) {
        return EMade::kVetoed;
    }
    if (text.empty()) {
        throw zubarc::CError(kCursorError, {});
    }
    std::unique_ptr<zubarc::CArchiveItemBase> made;
    decltype(m_opened) opened;
    if (text.back() == '/') {
        if (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        // Made under the name without its "/", so that the item's attributes see the
        // folder's own name (a dot name is hidden); the name gets its "/" below.
        made = std::make_unique<zubarc::CWin32FolderArchiveItem>(path,
                                                                 text.substr(0, text.size() - 1));
    } else {
        auto file = std::make_unique<zubarc::CWin32FileArchiveItem>(path, text);
        // A file that cannot be read fails here, before the item is handed out.
        opened.reset(file->createStream());
        made = std::move(file);
    }
    m_cache.push_back(std::make_unique<CCachedArchiveItem>(*made, uri));
    m_index = cacheSize() - 1;
    m_second = m_index;
    made->setName(text);
    m_positioned = false;
    m_current = std::move(made);
    m_opened = std::move(opened);
    return EMade::kMade;
}

zubarc::IStream* CURIEnum2ArchiveItemCursor::createStream() {
    // A link's data is checked against its recorded length when it is opened for the write.
    if (m_opened && !isLink(item())) {
        return m_opened.release();
    }
    m_opened.reset();
    const std::string name = m_current ? std::string(m_current->getName()) : std::string();
    const std::string path = name.empty() ? std::string() : bckprj::pathFromUriText(name);
    const std::u16string display = fileUrlObjectToPath(name);
    for (;;) {
        try {
            return openSource(path, item());
        } catch (const zubarc::CError& error) {
            fillErrorPropertiesZubarc(m_status.get(), error, display);
            if (m_callback && m_callback->OnItemError(display) == IBackupCallback::kItemRetry) {
                continue;
            }
            throw CLoggedError<zubarc::CError>(error);
        }
    }
}

zubarc::IArchiveItemCursor::Position CURIEnum2ArchiveItemCursor::savePosition() {
    return new SPosition{m_index, m_second};
}

void CURIEnum2ArchiveItemCursor::restorePosition(Position position) {
    const std::int32_t n = cacheSize();
    const auto* saved = static_cast<const SPosition*>(position);
    if (saved != nullptr && saved->index >= 0 && saved->index < n && saved->second >= 0 &&
        saved->second < n) {
        m_index = saved->index;
        m_second = saved->second;
        m_positioned = false;
        makeCurrentItem();
        return;
    }
    // The second index passes the last item when the end is met.
    if (saved != nullptr && m_endReached && saved->second == n && saved->index >= n - 1 &&
        saved->index <= n) {
        // Saved after the last item: the next moveNext answers the end again.
        m_index = n;
        m_second = n;
        m_positioned = false;
        m_current.reset();
        m_opened.reset();
        return;
    }
    rewind();
}

void CURIEnum2ArchiveItemCursor::releasePosition(Position position) {
    delete static_cast<SPosition*>(position);
}

void CURIEnum2ArchiveItemCursor::rewind() {
    m_index = 0;
    m_second = -1;
    m_positioned = true;
}

std::size_t CURIEnum2ArchiveItemCursor::cachedFileCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        m_cache, [](const auto& item) { return item->getKind() != zubarc::kItemFolder; }));
}
