#pragma once
// The archive writer's item source of an encrypted disc: the files of the disc's compilation
// as an IUriItemsEnumerator lists them, each a file item named by its path inside the disc
// ("/Docs/report.txt", UTF-8), which is what a restore reads back as the item's identity.
// Folders are implied by the names. Restartable as the backup's cursor is
// (CArchiveItemReplayCursor); the order is the enumerator's.
//
// A file without a source, one that cannot be opened or examined is reported to the engine's
// status device (engine message -88), then the callback decides: abort, retry or skip. The
// callback may veto an item before it is opened. One thread at a time: the one that reads the
// archive.
//
// The files just ahead of the walk are examined (statx) and opened on a few worker threads
// while the walk goes on; the walk takes their results in the enumerator's order, and the
// veto and the error questions are asked in that order on the walk's thread, as if each file
// were examined when its turn came. A retried file is examined again on the walk's thread.

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/backup/ArchiveItemReplayCursor.h"
#include "kelvad/backup/CryptedDiscCallback.h"
#include "kelvad/backup/UriItemsEnumerator.h"
#include "vanto/core/Ptr.h"
#include "zubarc/FileItems.h"
#include "zubarc/WorkerPool.h"

class CUriEnum2ArchiveItemCursor final : public CArchiveItemReplayCursor {
public:
    // What the cache keeps of an item: its description, its name and its source file.
    class CCachedArchiveItem final : public zubarc::CArchiveItemBase {
    public:
        CCachedArchiveItem(const zubarc::IArchiveItemInfo& item, std::string sourcePath,
                           const std::string& name);
        const std::string& getSourcePath() const { return m_sourcePath; }

    private:
        std::string m_sourcePath;
    };
    // A new file item: the library's file item, recognised by the cursor as its own.
    class CFileArchiveItemEx final : public zubarc::CWin32FileArchiveItem {
    public:
        using zubarc::CWin32FileArchiveItem::CWin32FileArchiveItem;
    };
    // A replayed item: the cached description with the source file it is read from.
    class CArchiveItemBaseEx final : public zubarc::CArchiveItemBase {
    public:
        explicit CArchiveItemBaseEx(const CCachedArchiveItem& cached);
        const std::string& getSourcePath() const { return m_sourcePath; }

    private:
        std::string m_sourcePath;
    };

    // Takes a reference on the status device (may be null) and on the enumerator (may be
    // none: no item).
    CUriEnum2ArchiveItemCursor(vorx::IMessageSink* statusDevice,
                               vanto::P<IUriItemsEnumerator> items);
    ~CUriEnum2ArchiveItemCursor() override;

    // The owner's callback, not owned; null: nothing is vetoed and item errors skip the item.
    void setCallback(ICryptedDiscCallback* callback) { m_callback = callback; }

    // A new stream over the current item's source file. A file that cannot be opened is
    // reported and retried while the callback answers retry; otherwise the error is thrown as
    // already reported.
    zubarc::IStream* createStream() override;
    // Back before the first item. While nothing is cached yet the enumerator starts again as
    // well, so that the walk sees the compilation as it is then; once items are cached the
    // enumerator goes on where it stands, since starting it again would hand the cached
    // files out a second time.
    void rewind() override;

    std::size_t cachedCount() const { return m_cache.size(); }

private:
    std::int32_t cacheSize() const override { return static_cast<std::int32_t>(m_cache.size()); }
    // A file examined and opened: what a new item is made of.
    struct SExamined {
        std::unique_ptr<CFileArchiveItemEx> item;
        OpenedStream opened;
    };
    // One source of the enumerator, taken ahead of the walk; examined is valid while its
    // examination on a worker has not been taken.
    struct SSource {
        std::string source;
        vanto::String target;
        std::string name;
        std::future<SExamined> examined;
    };

    bool stepSource() override;
    EMade makeNewItem() override;
    static SExamined examine(const std::string& source, const std::string& name);
    // Takes sources from the enumerator until enough lie ahead, examined on the workers.
    void fillAhead();
    std::unique_ptr<zubarc::CArchiveItemBase> replayItem(std::int32_t index) const override;
    int decideItemError(const std::u16string& text) override {
        return m_callback ? m_callback->OnItemError(text) : kSkip;
    }
    std::string currentSourcePath() const;

    ICryptedDiscCallback* m_callback = nullptr;
    vanto::P<IUriItemsEnumerator> m_items;
    std::vector<std::unique_ptr<CCachedArchiveItem>> m_cache;
    SSource m_source;
    std::deque<SSource> m_ahead;
    bool m_itemsEnded = false;
    // Last: joined before the sources whose examinations it runs go.
    std::unique_ptr<zubarc::CWorkerPool> m_pool;
};
