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
// The enumerator is walked on a reader thread of the cursor's own, a few hundred sources ahead
// of the cursor, from the first moveNext until a rewind starts it again or its end; only that
// thread uses the enumerator meanwhile. The files it takes are examined (statx) and opened (to
// see that they can be read; closed again at once) on a few worker threads. The cursor takes
// their results in the enumerator's order, and the veto and the error questions are asked in
// that order on the cursor's thread, as if each file were examined when its turn came. A
// retried file is examined again on the cursor's thread.

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
    // A file examined and found readable: what a new item is made of.
    struct SExamined {
        std::unique_ptr<CFileArchiveItemEx> item;
    };
    // One source of the enumerator, taken ahead of the walk; examined is valid while its
    // examination on a worker has not been taken.
    struct SSource {
        std::string source;
        std::u16string target;
        std::string name;
        std::future<SExamined> examined;
    };

    bool stepSource() override;
    EMade makeNewItem() override;
    static SExamined examine(const std::string& source, const std::string& name);
    // The reader thread: takes sources from the enumerator while few lie ahead, each batch
    // examined on the workers, until the enumerator ends or the reader is stopped.
    void readSources();
    // Takes the enumerator's next batch of sources into batch; false at the enumerator's end.
    bool readBatch(std::vector<SSource>& batch);
    void examineOnWorkers(std::vector<SSource>& batch);
    void startReading();
    // Stops the reader thread and waits for it.
    void stopReading();
    std::unique_ptr<zubarc::CArchiveItemBase> replayItem(std::int32_t index) const override;
    int decideItemError(const std::u16string& text) override {
        return m_callback ? m_callback->OnItemError(text) : kSkip;
    }
    std::string currentSourcePath() const;

    ICryptedDiscCallback* m_callback = nullptr;
    vanto::P<IUriItemsEnumerator> m_items;
    std::vector<std::unique_ptr<CCachedArchiveItem>> m_cache;
    SSource m_source;
    // Between the reader thread and the cursor, under m_aheadLock.
    std::mutex m_aheadLock;
    std::condition_variable m_aheadChanged;
    std::deque<SSource> m_ahead;
    bool m_itemsEnded = false;
    bool m_stopReading = false;
    // What the enumerator threw; given to the cursor after the sources taken before it.
    std::exception_ptr m_readError;
    std::thread m_reader;
    // Last: joined before the sources whose examinations it runs go.
    std::unique_ptr<zubarc::CWorkerPool> m_pool;
};
