#pragma once
// The archive writer's item source of a backup: the URIs that the project's rules select,
// turned into file and folder items named by their URI texts ("file:///home/u/a.txt", a folder
// "file:///home/u/docs/"), which is what a restore reads back as each item's identity.
//
// Restartable: every item produced is kept in a cache, so that rewind and restorePosition give
// the writer the same items (names, sizes, times, extra blocks) without walking the sources a
// second time; only createStream opens a source again. A new file item is opened when it is
// made, and its first createStream hands over that open file. The order is the enumeration's.
//
// Every failure is reported to the engine's status device first (engine message -88), then the
// owner's callback decides: abort, retry or skip. The owner may also veto an item before it
// is opened (the backup keeps its own part files out that way). Failures met while the
// project library walks the folders reach this cursor through its enumeration control
// (getURIEnumControl), which lets the failure through to the cursor's question unless the user
// has just chosen to skip it.
//
// One thread at a time: the one that reads the archive. The callback may block meanwhile.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bckprj/Generator.h"
#include "kelvad/backup/BackupCallback.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "zubarc/ArchivingStream.h"

class CURIEnum2ArchiveItemCursor final : public zubarc::IArchiveItemCursor {
public:
    // What the cache keeps of an item: its description (with an empty name) and its URI.
    class CCachedArchiveItem final : public zubarc::CArchiveItemBase {
    public:
        CCachedArchiveItem(const zubarc::IArchiveItemInfo& item, vanto::P<bckprj::IURI> uri);
        const vanto::P<bckprj::IURI>& getUri() const { return m_uri; }

    private:
        vanto::P<bckprj::IURI> m_uri;
    };

    // The control the project library asks about a file-system error while it walks. It lets
    // the error through (so that the cursor reports it and asks), or passes over the failing
    // object when the user chose skip for it. Another thread's walk (the size estimate shares
    // the backup's control) and a walk after the cursor went are told to pass over it.
    class CURIEnumControl final : public bckprj::CBase, public bckprj::IURIEnumControl {
    public:
        static constexpr int kSkipObject = 1;
        static constexpr int kLetThrough = 2;

        explicit CURIEnumControl(CURIEnum2ArchiveItemCursor* cursor) : m_cursor(cursor) {}
        void detach() { m_cursor.store(nullptr); }

        vanto::P<bckprj::IURI> getScopeUri() override { return {}; }
        bool shouldDescend(const bckprj::IURI&) override { return true; }
        int onError(const bckprj::CFilesystemObjectException& error) override;

    private:
        std::atomic<CURIEnum2ArchiveItemCursor*> m_cursor;
    };

    // Takes a reference on the status device (may be null: nothing is reported) and on the
    // enumeration, which it walks from where it stands.
    CURIEnum2ArchiveItemCursor(vorx::IMessageSink* statusDevice, vanto::P<bckprj::IURIEnum> uris);
    ~CURIEnum2ArchiveItemCursor() override;
    CURIEnum2ArchiveItemCursor(const CURIEnum2ArchiveItemCursor&) = delete;
    CURIEnum2ArchiveItemCursor& operator=(const CURIEnum2ArchiveItemCursor&) = delete;

    // The owner's callback, not owned; null: nothing is vetoed, item errors skip the item,
    // an enumeration error ends the list and a file that cannot be opened fails the read.
    void setCallback(IBackupCallback* callback) { m_callback = callback; }
    vanto::P<bckprj::IURIEnumControl> getURIEnumControl() const { return m_control; }

    // The current item; valid after moveNext answered true or after restorePosition.
    std::int32_t getKind() const override { return item().getKind(); }
    const char* getName() const override { return item().getName(); }
    std::uint64_t getSize() const override { return item().getSize(); }
    std::uint64_t getCreationTime() const override { return item().getCreationTime(); }
    std::uint64_t getLastWriteTime() const override { return item().getLastWriteTime(); }
    std::uint64_t getLastAccessTime() const override { return item().getLastAccessTime(); }
    const zubarc::CExtraDataList& getExtraData() const override { return item().getExtraData(); }
    // A new stream over the current item's source, opened again by its name. A source that
    // cannot be opened is reported and retried while the callback answers retry; otherwise
    // the error is thrown as already reported.
    zubarc::IStream* createStream() override;

    bool supportsSavedPositions() override { return true; }
    bool getMaxRecordInfo(std::int64_t&, std::int64_t&, std::int64_t&) override { return false; }
    Position savePosition() override;
    // A position of an item in the cache replays that item; the position after the last item
    // stays there; any other rewinds.
    void restorePosition(Position position) override;
    void releasePosition(Position position) override;
    // Back before the first item; the cache and the enumeration stay where they are.
    void rewind() override;
    // The next item: from the cache while it has one, else from the enumeration. Throws
    // CLoggedError<zubarc::CError> when the callback aborts.
    bool moveNext() override;

    // The number of items produced so far, and of those that are no folders (files and links).
    std::size_t cachedCount() const { return m_cache.size(); }
    std::size_t cachedFileCount() const;

private:
    enum class EMade { kMade, kVetoed, kNothing };
    struct SPosition {
        std::int32_t index;
        std::int32_t second;
    };

    const zubarc::IArchiveItemInfo& item() const;
    bool advance();
    bool stepEnumeration();
    EMade makeCurrentItem();
    EMade makeNewItem();
    std::int32_t cacheSize() const { return static_cast<std::int32_t>(m_cache.size()); }
    bool skipsOnThisThread() const;

    std::u16string m_currentPath;
    vorx::Ref<vorx::IMessageSink> m_status;
    IBackupCallback* m_callback = nullptr;
    std::int32_t m_second = -1;
    vanto::P<bckprj::IURIEnum> m_uris;
    bool m_endReached = false;
    bool m_positioned = true;
    std::int32_t m_index = 0;
    std::vector<std::unique_ptr<CCachedArchiveItem>> m_cache;
    std::unique_ptr<zubarc::CArchiveItemBase> m_current;
    struct SStreamRelease {
        void operator()(zubarc::IStream* stream) const;
    };
    // The file opened when the current item was made (to fail there when it cannot be read),
    // handed to the item's first createStream instead of opening it again.
    std::unique_ptr<zubarc::IStream, SStreamRelease> m_opened;
    bool m_skipNextFailure = false;
    // The thread that is inside the enumeration's step right now, none otherwise.
    std::atomic<std::thread::id> m_stepping{};
    vanto::P<CURIEnumControl> m_control;
};
