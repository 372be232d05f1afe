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
    : CArchiveItemReplayCursor(statusDevice),
      m_uris(std::move(uris)),
      m_control(bckprj::makeObject<CURIEnumControl>(this)) {}

CURIEnum2ArchiveItemCursor::~CURIEnum2ArchiveItemCursor() {
    m_control->detach();
}

bool CURIEnum2ArchiveItemCursor::skipsOnThisThread() const {
    return m_stepping.load() == std::this_thread::get_id();
}

bool CURIEnum2ArchiveItemCursor::moveNext() {
    try {
        return CArchiveItemReplayCursor::moveNext();
    } catch (const bckprj::CFilesystemObjectException&) {
        // Reported when it was met; the part stream must not replace that report.
        throw CLoggedError<zubarc::CError>(zubarc::CError(kCursorError, {}));
    }
}

bool CURIEnum2ArchiveItemCursor::stepSource() {
    for (;;) {
        try {
            m_stepping.store(std::this_thread::get_id());
            const bool more = m_uris->next();
            m_stepping.store({});
            m_skipNextFailure = false;
            return more;
        } catch (const bckprj::CFilesystemObjectException& error) {
            m_stepping.store({});
            fillErrorPropertiesBckprj(status(), error);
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

std::unique_ptr<zubarc::CArchiveItemBase> CURIEnum2ArchiveItemCursor::replayItem(
    std::int32_t index) const {
    const CCachedArchiveItem& cached = *m_cache[static_cast<std::size_t>(index)];
    auto replay = std::make_unique<zubarc::CArchiveItemBase>();
    replay->assign(cached);
    replay->setName(cached.getUri()->toString());
    return replay;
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
    OpenedStream opened;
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
    made->setName(text);
    take(std::move(made), std::move(opened));
    return EMade::kMade;
}

zubarc::IStream* CURIEnum2ArchiveItemCursor::createStream() {
    // A link's data is checked against its recorded length when it is opened for the write.
    OpenedStream opened = takeOpened();
    if (opened && !isLink(item())) {
        return opened.release();
    }
    opened.reset();
    const std::string name = current() ? std::string(current()->getName()) : std::string();
    const std::string path = name.empty() ? std::string() : bckprj::pathFromUriText(name);
    const std::u16string display = fileUrlObjectToPath(name);
    for (;;) {
        try {
            return openSource(path, item());
        } catch (const zubarc::CError& error) {
            fillErrorPropertiesZubarc(status(), error, display);
            if (m_callback && m_callback->OnItemError(display) == IBackupCallback::kItemRetry) {
                continue;
            }
            throw CLoggedError<zubarc::CError>(error);
        }
    }
}

std::size_t CURIEnum2ArchiveItemCursor::cachedFileCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        m_cache, [](const auto& item) { return item->getKind() != zubarc::kItemFolder; }));
}
