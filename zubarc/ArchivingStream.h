#pragma once
// CArchivingStream turns the items of a cursor into archive parts on demand: the consumer
// begins each part with its maximum length and reads it like a file. Item data runs through
// inner packages, "ARCD" runs (compressed on a worker pool, see CRunCompressor), the part
// index "ARCI" and the global index "ARGI". No part exceeds its maximum: a maximum too
// small to make progress is CError code 1. Cursor and compressors are not owned. Used by one
// thread; its workers only compress.

#include "zubarc/ArchiveItem.h"
#include "zubarc/ArchiveLayout.h"
#include "zubarc/Package.h"
#include "zubarc/PartStream.h"
#include "zubarc/RunCompressor.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zubarc {

class ICompressor;

// The writer's item source: positioned on an item, the cursor answers for that item.
class IArchiveItemCursor : public IArchiveItem {
public:
    using Position = void*;
    virtual bool supportsSavedPositions() = 0;
    virtual bool getMaxRecordInfo(std::int64_t& nameLength, std::int64_t& extraCount,
                                  std::int64_t& extraBytes) = 0;
    virtual Position savePosition() = 0;
    virtual void restorePosition(Position position) = 0;
    virtual void releasePosition(Position position) = 0;
    virtual void rewind() = 0;
    virtual bool moveNext() = 0;
};

struct ArchivingSettings {
    std::int64_t runInputLimit = 8388608;
    std::int64_t outerPackageSize = 65536;
    std::int64_t innerPackageSize = 65536;
    std::int64_t syncFlushInterval = 524288;
    // Compression threads; 0 takes the machine's cores. The bytes do not depend on it.
    int threads = 0;
};

namespace detail {

// Everything the writer changes while producing bytes, apart from the compressors, the open
// item stream and scratch buffers: a plain copy of it is what a dry run puts back.
struct ArchivingState {
    enum Step {
        kArch,
        kChunkOpen,
        kChunkBody,
        kChunkClose,
        kArct,
        kPartDone,
    };
    enum Phase { kData = 0, kPartIndex = 1, kGlobalIndex = 2 };
    enum ItemState { kRecord, kDataHeader, kItemData, kDataTrailer };
    struct Location {
        std::int32_t firstPart = -1;
        std::int64_t firstRunOffset = -1;
        std::int64_t firstStreamOffset = -1;
        std::int64_t lastRunOffset = -1;
        std::int64_t lastStreamOffset = -1;
        std::int64_t lastDataOffset = -1;
    };

    explicit ArchivingState(std::int64_t innerPackageSize) : m_builder(innerPackageSize) {}

    ArchiveHeaderFields m_header;

    // Part.
    bool m_partBegun = false;
    std::int64_t m_maxPartLength = -1;
    std::int64_t m_partPosition = 0;
    std::int64_t m_totalPosition = 0;
    std::int64_t m_produced = 0;
    Step m_step = kPartDone;
    Phase m_phase = kData;
    OutputBytes m_out;
    std::size_t m_outPos = 0;
    std::int64_t m_chunkContentStart = 0;
    std::uint32_t m_chunkCrc = 0;
    bool m_inChunk = false;

    // Run.
    bool m_runActive = false;
    std::int64_t m_runOffset = 0;
    bool m_newRunDue = false;
    bool m_runStopped = false;
    bool m_moreFollows = false;

    // Items.
    ItemState m_itemState = kRecord;
    std::int64_t m_itemNumber = -1;
    bool m_itemFinished = true;
    bool m_pendingItem = false;
    bool m_noMoreItems = false;
    bool m_allItemsWritten = false;
    std::int64_t m_itemSize = 0;
    std::int64_t m_itemRead = 0;
    std::uint32_t m_itemDataCrc = 0;
    std::int64_t m_itemDataBytesInChunk = 0;
    bool m_firstPackageOfChunk = true;
    CPackageBuilder m_builder;
    std::vector<Location> m_locations;
    std::uint64_t m_itemDataBytes = 0;
    void* m_currentPosition = nullptr;

    // Per part.
    std::int64_t m_partFirstItem = -1;
    std::int64_t m_partHighestItem = -1;
    void* m_partFirstPosition = nullptr;
    std::int64_t m_recordBytesInPart = 0;
    std::int64_t m_recordsInPart = 0;
    std::int64_t m_indexWalkItem = -1;
    std::int64_t m_globalItem = -1;

    // Global index.
    std::int32_t m_indexChunkNumber = -1;
    bool m_indexComplete = false;
    bool m_indexStarted = false;
    bool m_indexPending = false;
    std::int64_t m_indexRecordsInChunk = 0;
    bool m_partOnlyIndex = false;
};

}  // namespace detail

// Size estimates (getSize, estimateTotalLength) come from a dry run over a copy of the
// production state; they are exact when both compressors know their output length in advance
// ("xor") and the cursor can save positions, and -1 otherwise.
class CArchivingStream : public IMultiPartStream, private detail::ArchivingState {
public:
    CArchivingStream(IArchiveItemCursor* cursor, ICompressor* dataCompressor,
                     ICompressor* indexCompressor, const ArchivingSettings& settings = {});
    ~CArchivingStream() override;

    // Replaces the drawn archive id (never 0); before the first part.
    void setArchiveId(std::uint64_t id);
    // Back to the state before the first part, with the same archive id and the cursor rewound:
    // the parts begun again with the same maximum lengths repeat the bytes already delivered,
    // as long as the cursor gives the same items with the same data. Not during a dry run.
    void restart();
    std::uint64_t getArchiveId() const { return m_header.archiveId; }
    // Readable from another thread while the stream is read (progress of a read-ahead).
    std::uint64_t getItemDataBytesWritten() const {
        return m_itemDataBytesRead.load(std::memory_order_relaxed);
    }

    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    bool isAtEnd() override;
    bool isEndOfStream() override { return isAtEnd() && m_indexComplete; }
    // Length of the current part, -1 before the first part or when it cannot be predicted.
    std::int64_t getSize() override;
    std::int64_t getPosition() override { return m_partPosition; }
    bool isSeekable() override { return false; }
    void seek(std::int64_t) override;
    std::int32_t getPartNumber() override { return m_header.partNumber; }
    std::int64_t getMaxPartLength() override { return m_maxPartLength; }
    std::int64_t getTotalPosition() override { return m_totalPosition; }
    // Length of the whole archive (parts delivered included) and its part count when every
    // further part is cut at maxPartLength; -1 and -1 when it cannot be predicted.
    std::int64_t estimateTotalLength(std::int64_t maxPartLength, std::int32_t& partCount) override;

private:
    enum Feed { kFed, kNewRun, kNoMore };

    void makeRuns();
    void produce();
    // framed: the bytes end in the CRC-32 of the bytes before them.
    void emit(const std::uint8_t* data, std::size_t length, bool framed = false);
    // Counts bytes already placed at the end of m_out (or, in a dry run, anywhere).
    void account(const std::uint8_t* data, std::size_t length, bool framed);
    void openChunk();
    void chunkBody();
    void closeChunk();
    void emitOuterPackage();
    bool runLastFlagContinues() const;
    Feed feedData();
    Feed feedRecord();
    Feed feedPartIndex();
    Feed feedGlobalIndex();
    bool recordFits(std::int64_t recordLength);
    bool indexRecordFits(std::int64_t recordLength);
    std::int64_t dataAllowance(bool exact);
    CPackageBuilder::Continuation readDataPackage();
    void openItem();
    void feedBytes(const std::vector<std::uint8_t>& bytes);
    // The current item's record (in m_scratch afterwards) into the run.
    void feedItemRecord(const RecordLocation& location);
    CRunCompressor& run() { return m_phase == kData ? *m_dataRun : *m_indexRun; }
    std::int64_t outer(std::int64_t n) const {
        return packagedLength(m_settings.outerPackageSize, n);
    }
    std::int64_t smallestPart() const;
    [[noreturn]] void tooSmall() const;

    // Dry runs.
    bool canEstimate();
    template <class Body>
    std::int64_t dryRun(Body&& body);
    void produceToPartEnd();
    IArchiveItemCursor::Position savePosition();
    void releasePosition(IArchiveItemCursor::Position position);

    IArchiveItemCursor* m_cursor;
    ICompressor* m_dataCompressor;
    ICompressor* m_indexCompressor;
    ArchivingSettings m_settings;
    std::unique_ptr<CWorkerPool> m_pool;
    std::unique_ptr<CRunCompressor> m_dataRun;
    std::unique_ptr<CRunCompressor> m_indexRun;
    std::int64_t m_headerChunkLength = 0;
    std::unique_ptr<IStream, void (*)(IStream*)> m_itemStream;
    std::vector<std::uint8_t> m_package;
    std::vector<std::uint8_t> m_scratch;
    // During a dry run: nothing is read from items, no bytes are kept, positions made are
    // released when it ends and those of the saved state are left alone.
    bool m_dry = false;
    std::vector<IArchiveItemCursor::Position> m_dryPositions;
    // m_itemDataBytes of the real run, for getItemDataBytesWritten.
    std::atomic<std::uint64_t> m_itemDataBytesRead{0};
};

}  // namespace zubarc
