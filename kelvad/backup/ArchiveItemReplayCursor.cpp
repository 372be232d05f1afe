/*
 * Walks a list of sources and replays from a cache the items already made. moveNext lets advance
 * choose the next place and makeCurrentItem fill it, either through replayItem or through
 * makeNewItem, which hands its result to take. m_index names the item, while m_second only serves
 * saved positions: -1 stands before the first item and the cache size past the last. m_positioned
 * says that m_index is set but its item not yet given out, so the next advance must not step over
 * it.
 */
#include "kelvad/backup/ArchiveItemReplayCursor.h"

#include "kelvad/backup/LoggedError.h"
#include "kelvad/enginetexts/ErrorProperties.h"

void CArchiveItemReplayCursor::SStreamRelease::operator()(zubarc::IStream* stream) const {
    stream->release();
}

CArchiveItemReplayCursor::CArchiveItemReplayCursor(vorx::IMessageSink* statusDevice)
    : m_status(vorx::Ref<vorx::IMessageSink>::share(statusDevice)) {}

CArchiveItemReplayCursor::~CArchiveItemReplayCursor() = default;

const zubarc::IArchiveItemInfo& CArchiveItemReplayCursor::item() const {
    static const zubarc::CArchiveItemInfo none;
    return m_current ? static_cast<const zubarc::IArchiveItemInfo&>(*m_current) : none;
}

bool CArchiveItemReplayCursor::moveNext() {
    m_current.reset();
    m_opened.reset();
    for (;;) {
        if (!advance()) {
            return false;
        }
        // Repeats one item without moving the sources, so a retry works on the same entry; a skip
        // or a veto leaves this loop and advances.
        for (;;) {
            EMade made = EMade::kNothing;
            try {
                made = makeCurrentItem();
            } catch (const zubarc::CError& error) {
                fillErrorPropertiesZubarc(m_status.get(), error, m_currentPath);
                const int decision = decideItemError(m_currentPath);
                if (decision == kAbort) {
                    throw CLoggedError<zubarc::CError>(error);
                }
                if (decision == kSkip) {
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
}

bool CArchiveItemReplayCursor::advance() {
    const std::int32_t n = cacheSize();
    if (m_second < n) {
        ++m_second;
    }
    // With three cached items, index 2 already given out needs a new source. With one cached item,
    // index 0 just after rewind does not, because m_positioned is still set.
    const bool needSource = m_index >= n || (m_index == n - 1 && !m_positioned);
    if (needSource) {
        // When the end is met again on a replay, m_index stays at n - 1; when it is first found,
        // m_index moves on to n. restorePosition accepts both.
        if (m_endReached) {
            return false;
        }
        if (stepSource()) {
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

CArchiveItemReplayCursor::EMade CArchiveItemReplayCursor::makeCurrentItem() {
    m_current.reset();
    m_opened.reset();
    if (m_index >= 0 && m_index < cacheSize()) {
        m_current = replayItem(m_index);
        m_positioned = false;
        return EMade::kMade;
    }
    if (m_endReached) {
        return EMade::kNothing;
    }
    return makeNewItem();
}

void CArchiveItemReplayCursor::take(std::unique_ptr<zubarc::CArchiveItemBase> made,
                                    OpenedStream opened) {
    // The item must already be in the cache, or the index would name the one before it.
    m_index = cacheSize() - 1;
    m_second = m_index;
    m_positioned = false;
    m_current = std::move(made);
    m_opened = std::move(opened);
}

zubarc::IArchiveItemCursor::Position CArchiveItemReplayCursor::savePosition() {
    // Before the first item the pair is 0 and -1, on it 0 and 0, so only the second value tells
    // the two apart.
    return new SPosition{m_index, m_second};
}

void CArchiveItemReplayCursor::restorePosition(Position position) {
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

void CArchiveItemReplayCursor::releasePosition(Position position) {
    delete static_cast<SPosition*>(position);
}

void CArchiveItemReplayCursor::rewind() {
    m_index = 0;
    m_second = -1;
    m_positioned = true;
}
