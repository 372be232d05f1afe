#pragma once
// The archive writer's item source of a backup: the URIs that the project's rules select,
// turned into file and folder items named by their URI texts ("file:///home/u/a.txt", a folder
// "file:///home/u/docs/"), which is what a restore reads back as each item's identity.
//
// Restartable (CArchiveItemReplayCursor): every item produced is kept in a cache, so that rewind
// and restorePosition give the writer the same items without walking the sources a second
// time; only createStream opens a source again. A new file item is opened when it is made,
// and its first createStream hands over that open file. The order is the enumeration's.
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
#include "kelvad/backup/ArchiveItemReplayCursor.h"
#include "kelvad/backup/BackupCallback.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "zubarc/ArchivingStream.h"

class CURIEnum2ArchiveItemCursor final : public CArchiveItemReplayCursor {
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

    // The owner's callback, not owned; null: nothing is vetoed, item errors skip the item,
    // an enumeration error ends the list and a file that cannot be opened fails the read.
    void setCallback(IBackupCallback* callback) { m_callback = callback; }
    vanto::P<bckprj::IURIEnumControl> getURIEnumControl() const { return m_control; }

    // A new stream over the current item's source, opened again by its name. A source that
    // cannot be opened is reported and retried while the callback answers retry; otherwise
    // the error is thrown as already reported.
    zubarc::IStream* createStream() override;
    // The next item; an enumeration error the callback does not pass over ends the read as an
    // already reported error.
    bool moveNext() override;

    // The number of items produced so far, and of those that are no folders (files and links).
    std::size_t cachedCount() const { return m_cache.size(); }
    std::size_t cachedFileCount() const;

private:
    std::int32_t cacheSize() const override { return static_cast<std::int32_t>(m_cache.size()); }
    bool stepSource() override;
    EMade makeNewItem() override;
    std::unique_ptr<zubarc::CArchiveItemBase> replayItem(std::int32_t index) const override;
    int decideItemError(const std::u16string& text) override {
        return m_callback ? m_callback->OnItemError(text) : kSkip;
    }
    bool skipsOnThisThread() const;

    IBackupCallback* m_callback = nullptr;
    vanto::P<bckprj::IURIEnum> m_uris;
    std::vector<std::unique_ptr<CCachedArchiveItem>> m_cache;
    bool m_skipNextFailure = false;
    // The thread that is inside the enumeration's step right now, none otherwise.
    std::atomic<std::thread::id> m_stepping{};
    vanto::P<CURIEnumControl> m_control;
};
