#pragma once
// What the archive item cursors of backups and of encrypted discs share: a cursor over a list
// of sources that remembers every item it produced, so that rewind and restorePosition give
// the archive writer the same items (names, sizes, times, extra blocks) again without walking
// the sources a second time. A twin supplies the source steps, makes new items and replays
// cached ones; this base keeps the indexes, the current item and the file opened with a new
// item, and runs the failure rule of making an item: the failure is reported to the engine's
// status device (engine message -88), then the twin's callback decides abort, retry or skip.
//
// One thread at a time: the one that reads the archive. The callback may block meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "zubarc/ArchivingStream.h"

class CArchiveItemReplayCursor : public zubarc::IArchiveItemCursor {
public:
    // Answers of the callbacks.
    enum EDecision { kAbort = 0, kRetry = 1, kSkip = 2 };

    ~CArchiveItemReplayCursor() override;
    CArchiveItemReplayCursor(const CArchiveItemReplayCursor&) = delete;
    CArchiveItemReplayCursor& operator=(const CArchiveItemReplayCursor&) = delete;

    // The current item; valid after moveNext answered true or after restorePosition.
    std::int32_t getKind() const override { return item().getKind(); }
    const char* getName() const override { return item().getName(); }
    std::uint64_t getSize() const override { return item().getSize(); }
    std::uint64_t getCreationTime() const override { return item().getCreationTime(); }
    std::uint64_t getLastWriteTime() const override { return item().getLastWriteTime(); }
    std::uint64_t getLastAccessTime() const override { return item().getLastAccessTime(); }
    const zubarc::CExtraDataList& getExtraData() const override { return item().getExtraData(); }

    bool supportsSavedPositions() override { return true; }
    bool getMaxRecordInfo(std::int64_t&, std::int64_t&, std::int64_t&) override { return false; }
    Position savePosition() override;
    // A position of an item in the cache replays that item; the position after the last item
    // stays there; any other rewinds.
    void restorePosition(Position position) override;
    void releasePosition(Position position) override;
    // Back before the first item; the cache and the sources stay where they are.
    void rewind() override;
    // The next item: from the cache while it has one, else from the sources. Throws
    // CLoggedError<zubarc::CError> when the callback aborts.
    bool moveNext() override;

protected:
    enum class EMade { kMade, kVetoed, kNothing };
    struct SStreamRelease {
        void operator()(zubarc::IStream* stream) const;
    };
    using OpenedStream = std::unique_ptr<zubarc::IStream, SStreamRelease>;

    // Takes a reference on the status device (may be null: nothing is reported).
    explicit CArchiveItemReplayCursor(vorx::IMessageSink* statusDevice);

    // The number of items in the twin's cache.
    virtual std::int32_t cacheSize() const = 0;
    // Moves the sources on; false at their end.
    virtual bool stepSource() = 0;
    // Makes the item of the sources' current entry: sets the current path text, asks the
    // veto, appends the item to the cache and hands it over with take. Throws zubarc::CError
    // when the item cannot be made.
    virtual EMade makeNewItem() = 0;
    // The replay of the cached item at index, named as it was.
    virtual std::unique_ptr<zubarc::CArchiveItemBase> replayItem(std::int32_t index) const = 0;
    // The callback's decision on an item error (kSkip without a callback).
    virtual int decideItemError(const std::u16string& text) = 0;

    // The new item, last in the cache, becomes the current one with the file opened for it.
    void take(std::unique_ptr<zubarc::CArchiveItemBase> made, OpenedStream opened);
    const zubarc::IArchiveItemInfo& item() const;
    const zubarc::CArchiveItemBase* current() const { return m_current.get(); }
    // The file opened when the current item was made; null once handed out.
    OpenedStream takeOpened() { return std::move(m_opened); }
    void dropOpened() { m_opened.reset(); }
    vorx::IMessageSink* status() const { return m_status.get(); }

    // The text that names the item being made, given to reports and the callback.
    std::u16string m_currentPath;

private:
    struct SPosition {
        std::int32_t index;
        std::int32_t second;
    };

    bool advance();
    EMade makeCurrentItem();

    vorx::Ref<vorx::IMessageSink> m_status;
    std::int32_t m_second = -1;
    bool m_endReached = false;
    bool m_positioned = true;
    std::int32_t m_index = 0;
    std::unique_ptr<zubarc::CArchiveItemBase> m_current;
    // The file opened when the current item was made (to fail there when it cannot be read),
    // handed to the item's first createStream instead of opening it again.
    OpenedStream m_opened;
};
