#include "kelvad/backup/UriEnum2ArchiveItemCursor.h"

#include "kelvad/backup/LoggedError.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "zubarc/FileStreams.h"

namespace {

// The cursor's own code for a file without a source.
constexpr std::int32_t kCursorError = 11;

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

CUriEnum2ArchiveItemCursor::~CUriEnum2ArchiveItemCursor() = default;

void CUriEnum2ArchiveItemCursor::rewind() {
    CArchiveItemReplayCursor::rewind();
    if (m_items && m_cache.empty()) {
        m_items->reset();
    }
}

CUriEnum2ArchiveItemCursor::EMade CUriEnum2ArchiveItemCursor::makeNewItem() {
    const std::string source = utf8Of(m_items->getSourcePath());
    const vanto::String target = m_items->getTargetPath();
    m_currentPath = target.toStdU16String();
    if (source.empty() || target.isEmpty()) {
        throw zubarc::CError(kCursorError, {});
    }
    if (m_callback && !m_callback->AcceptItem(m_currentPath)) {
        return EMade::kVetoed;
    }
    const std::string name = utf8Of(target);
    auto made = std::make_unique<CFileArchiveItemEx>(source, name);
    // A file that cannot be read fails here, before the item is handed out.
    OpenedStream opened(made->createStream());
    m_cache.push_back(std::make_unique<CCachedArchiveItem>(*made, source, name));
    take(std::move(made), std::move(opened));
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
