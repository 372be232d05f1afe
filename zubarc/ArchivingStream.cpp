/*
 * Produces an archive as a pull stream, part by part: read hands out buffered bytes and calls
 * produce for the next step when the buffer is empty. A part runs from its header through a data
 * chunk and a part index to the trailer, with the global index added once the items are written.
 * Records and item packages are fed to a run compressor, whose output is cut into outer packages.
 * Before adding input, the code checks that worst-case output and closing chunks still fit the
 * part limit. Size estimates run the same steps dry and then restore the state.
 */
#include "zubarc/ArchivingStream.h"

#include "zubarc/ChunkReader.h"
#include "zubarc/Crypto.h"
#include "zubarc/Error.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace zubarc {

namespace {

// Room kept in every limited part for a global index chunk that may begin behind the part
// index (its framing, its two number pairs and one empty compressed stream).
constexpr std::int64_t kIndexChunkReserve = 80;
// Start code, end marker and trailer of the data chunk.
constexpr std::int64_t kDataChunkClosing = 8 + 8 + kChunkTrailerSize;
// Part index framing, data chunk closing: what a record-fit test sets aside.
constexpr std::int64_t kRecordFitClosing = 72;
// Item data header, one inner package of one byte, item data trailer.
constexpr std::int64_t kSmallestItemData = 16 + 14 + 20;
// Stands for "no limit" in dataAllowance. It lies far above any package size, and as a quarter of
// the range it can be added to similar values without overflow.
constexpr std::int64_t kUnlimited = INT64_MAX / 4;

// Deleter for the item stream's smart pointer: streams made by the cursor are given back through
// release, not deleted.
void releaseStream(IStream* stream) {
    if (stream != nullptr) {
        stream->release();
    }
}

// Zero is drawn again because readers take an expected id of 0 to mean that any archive will do.
std::uint64_t drawArchiveId() {
    const auto ticks =
        static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
    CMersenneTwisterRandomDataGenerator random(ticks);
    std::uint64_t id = 0;
    while (id == 0) {
        std::uint8_t bytes[8];
        random.generate(bytes, 8);
        id = loadU64(bytes);
    }
    return id;
}

}  // namespace

// A thread setting of 0 or less asks for the hardware's count, which the standard library may
// report as 0, hence the minimum of 1. With one thread there is no pool. The part number starts at
// -1 because beginPart increments it before use, and the 13 spare bytes of m_package are the
// largest package framing, 9 in front and 4 behind.
CArchivingStream::CArchivingStream(IArchiveItemCursor* cursor, ICompressor* dataCompressor,
                                   ICompressor* indexCompressor, const ArchivingSettings& settings)
    : ArchivingState(settings.innerPackageSize),
      m_cursor(cursor),
      m_dataCompressor(dataCompressor),
      m_indexCompressor(indexCompressor),
      m_settings(settings),
      m_itemStream(nullptr, releaseStream) {
    int threads = settings.threads;
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    if (threads > 1) {
        m_pool = std::make_unique<CWorkerPool>(threads);
    }
    makeRuns();
    m_header.dataCompression = dataCompressor->getName();
    m_header.indexCompression = indexCompressor->getName();
    m_header.archiveId = drawArchiveId();
    m_header.partNumber = -1;
    m_header.outerPackageSize = settings.outerPackageSize;
    m_header.innerPackageSize = settings.innerPackageSize;
    m_headerChunkLength = m_header.contentLength() + kChunkFraming;
    m_package.resize(static_cast<std::size_t>(settings.outerPackageSize) + 13);
}

// The runs are dropped first so that no slice is still being compressed while the rest is torn
// down. The saved positions go back to the cursor, which must therefore outlive this stream.
CArchivingStream::~CArchivingStream() {
    m_dataRun.reset();
    m_indexRun.reset();
    if (m_currentPosition != nullptr) {
        m_cursor->releasePosition(m_currentPosition);
    }
    if (m_partFirstPosition != nullptr) {
        m_cursor->releasePosition(m_partFirstPosition);
    }
}

// Zero keeps the id drawn by the constructor. The id goes into the header of every part, and the
// reader rejects a part whose id differs, so it should be set before the first part is produced.
void CArchivingStream::setArchiveId(std::uint64_t id) {
    if (id != 0) {
        m_header.archiveId = id;
    }
}

void CArchivingStream::makeRuns() {
    m_dataRun = std::make_unique<CRunCompressor>(m_dataCompressor, m_pool.get(),
                                                 m_settings.syncFlushInterval);
    m_indexRun = std::make_unique<CRunCompressor>(m_indexCompressor, m_pool.get(),
                                                  m_settings.syncFlushInterval);
}

// Returns to the state before the first part but keeps the archive id, the compressor names and
// the extra data. The cursor positions are released before the state is overwritten, as their
// handles would be lost with it.
void CArchivingStream::restart() {
    if (m_dry) {
        throw CError(kWrongState, "CArchivingStream: restart during a dry run.");
    }
    // The runs go first: their destructors wait for slices still being compressed.
    m_dataRun.reset();
    m_indexRun.reset();
    m_itemStream.reset();
    if (m_currentPosition != nullptr) {
        m_cursor->releasePosition(m_currentPosition);
    }
    if (m_partFirstPosition != nullptr) {
        m_cursor->releasePosition(m_partFirstPosition);
    }
    // The header as the constructor made it: what a part changes of it goes back.
    ArchiveHeaderFields header = m_header;
    header.partNumber = -1;
    header.partCount = -1;
    header.indexStartPart = -1;
    static_cast<ArchivingState&>(*this) = ArchivingState(m_settings.innerPackageSize);
    m_header = std::move(header);
    // This counter is set on its own because the assignment above does not cover it.
    m_itemDataBytesRead.store(0, std::memory_order_relaxed);
    makeRuns();
    m_cursor->rewind();
}

// Does not return. Callers rely on that and continue as if the tested condition held.
void CArchivingStream::tooSmall() const {
    throw CError(kBadArgument, "CArchivingStream: max part length is too small.");
}

// The two constants add 72 + 80 = 152 bytes to the framing. Passing this test does not promise
// that a part can take an item: a long name can still make recordFits fail later.
std::int64_t CArchivingStream::smallestPart() const {
    // Header, trailer and three empty chunks.
    return 2 * m_headerChunkLength + 3 * kChunkFraming + kRecordFitClosing + kIndexChunkReserve;
}

void CArchivingStream::seek(std::int64_t) {
    throw CError(kNotSupported, "CArchivingStream:: Seek is not supported");
}

// The last step may have left bytes in the buffer, so the part ends only when those have been read
// as well.
bool CArchivingStream::isAtEnd() {
    return m_partBegun && m_step == kPartDone && m_outPos == m_out.size();
}

// The checks come before any change, so a refused call leaves the stream as it was. The item
// fields are not reset: an item cut off by the previous part's end is still unfinished, and the
// record state then writes a continuation record for it.
void CArchivingStream::beginPart(std::int64_t maxPartLength) {
    if (maxPartLength != -1 && maxPartLength < smallestPart()) {
        tooSmall();
    }
    if (m_partBegun && !isAtEnd()) {
        throw CError(kWrongState, "CArchivingStream: end of part not yet reached.");
    }
    if (m_partBegun && isEndOfStream()) {
        throw CError(kEndOfStream, "CArchivingStream: end of stream.");
    }
    m_partBegun = true;
    m_maxPartLength = maxPartLength;
    ++m_header.partNumber;
    m_header.partCount = -1;
    m_partPosition = 0;
    m_out.clear();
    m_outPos = 0;
    m_produced = 0;
    // When the data ended in an earlier part, this one goes straight to the global index and has
    // neither a data chunk nor a part index.
    m_phase = m_allItemsWritten ? kGlobalIndex : kData;
    m_partOnlyIndex = m_allItemsWritten;
    m_step = kArch;
    m_itemState = kRecord;
    if (m_partFirstPosition != nullptr) {
        releasePosition(m_partFirstPosition);
        m_partFirstPosition = nullptr;
    }
    m_partFirstItem = -1;
    m_partHighestItem = -1;
    m_recordBytesInPart = 0;
    m_recordsInPart = 0;
}

// Returns fewer bytes than asked only at the end of the part. A null buffer skips: the bytes are
// still produced and counted, just not copied.
std::int32_t CArchivingStream::read(void* buffer, std::int32_t count) {
    if (!m_partBegun || m_maxPartLength == 0) {
        throw CError(kWrongState, "CArchivingStream: part not begun.");
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        if (m_outPos == m_out.size()) {
            if (m_step == kPartDone) {
                break;
            }
            m_out.clear();
            m_outPos = 0;
            produce();
            continue;
        }
        const auto n = static_cast<std::int32_t>(
            std::min<std::size_t>(static_cast<std::size_t>(count - done), m_out.size() - m_outPos));
        if (out != nullptr) {
            std::memcpy(out + done, m_out.data() + m_outPos, static_cast<std::size_t>(n));
        }
        m_outPos += static_cast<std::size_t>(n);
        done += n;
        m_partPosition += n;
        m_totalPosition += n;
    }
    return done;
}

// A dry run stores nothing but still goes through account, so lengths and the part limit behave as
// in a real run.
void CArchivingStream::emit(const std::uint8_t* data, std::size_t length, bool framed) {
    if (!m_dry) {
        m_out.insert(m_out.end(), data, data + length);
    }
    account(data, length, framed);
}

// m_produced counts bytes made, while m_partPosition counts bytes handed to the reader. The limit
// is checked before counting, as a last guard behind the fit tests. The framed flag marks a whole
// package that ends in its own checksum.
void CArchivingStream::account(const std::uint8_t* data, std::size_t length, bool framed) {
    if (m_maxPartLength >= 0 && m_produced + static_cast<std::int64_t>(length) > m_maxPartLength) {
        tooSmall();
    }
    m_produced += static_cast<std::int64_t>(length);
    if (m_inChunk && !m_dry) {
        m_chunkCrc =
            framed ? crc32OverFramed(m_chunkCrc, data, length) : crc32(m_chunkCrc, data, length);
    }
}

// Performs one step of the part and leaves its bytes in m_out. The order is header, then open,
// body and close for each chunk, then trailer.
void CArchivingStream::produce() {
    switch (m_step) {
        case kArch: {
            const auto chunk = m_header.buildChunk(kChunkHeader);
            emit(chunk.data(), chunk.size());
            m_step = kChunkOpen;
            break;
        }
        case kChunkOpen:
            openChunk();
            break;
        case kChunkBody:
            chunkBody();
            break;
        case kChunkClose:
            closeChunk();
            break;
        case kArct: {
            // The part count is known only when the global index is complete. If that happens in
            // part number 2, this trailer states 3, while trailers of earlier parts keep -1.
            if (m_indexComplete) {
                m_header.partCount = m_header.partNumber + 1;
            }
            const auto chunk = m_header.buildChunk(kChunkTrailer);
            emit(chunk.data(), chunk.size());
            m_step = kPartDone;
            break;
        }
        case kPartDone:
            break;
    }
}

// The chunk's length is not known yet, so the header carries -1 and the chunk trailer gives the
// real length. Checksum and content start are set after the header has been emitted, which keeps
// the header out of both.
void CArchivingStream::openChunk() {
    const ChunkId id = m_phase == kData
                           ? kChunkData
                           : (m_phase == kPartIndex ? kChunkPartIndex : kChunkGlobalIndex);
    std::uint8_t header[kChunkHeaderSize];
    writeChunkHeader(header, id, -1);
    emit(header, sizeof header);
    m_inChunk = true;
    m_chunkCrc = 0;
    m_chunkContentStart = m_produced;
    m_runActive = false;
    if (m_phase == kPartIndex) {
        m_indexWalkItem = -1;
    } else if (m_phase == kGlobalIndex) {
        ++m_indexChunkNumber;
        // The first index chunk notes its part number and sends the cursor back to the first item.
        // The header of this part is already out, so the number appears in its trailer and in the
        // headers of later parts.
        if (!m_indexStarted) {
            m_indexStarted = true;
            m_header.indexStartPart = m_header.partNumber;
            m_cursor->rewind();
            m_globalItem = -1;
            m_indexPending = false;
        }
        m_indexRecordsInChunk = 0;
        std::uint8_t pair[8];
        writeU32(pair, static_cast<std::uint32_t>(m_indexChunkNumber));
        writeU32(pair + 4, 0xFFFFFFFF);
        emit(pair, sizeof pair);
    }
    m_step = kChunkBody;
}

// The end marker or number pair is emitted while m_inChunk is still set, because it belongs to the
// checksummed content; the trailer does not. The next phase follows from here: data leads to the
// part index, and the part index leads to the global index only if the items are complete.
void CArchivingStream::closeChunk() {
    const ChunkId id = m_phase == kData
                           ? kChunkData
                           : (m_phase == kPartIndex ? kChunkPartIndex : kChunkGlobalIndex);
    if (m_phase == kData) {
        const std::uint8_t zeros[8] = {};
        emit(zeros, sizeof zeros);
    } else if (m_phase == kGlobalIndex) {
        std::uint8_t pair[8];
        writeU32(pair, static_cast<std::uint32_t>(m_indexChunkNumber));
        // The second number is the count of index chunks, known only in the last one: chunk 2 then
        // states 3. Before that it is written as 0xFFFFFFFF.
        writeU32(pair + 4,
                 m_indexComplete ? static_cast<std::uint32_t>(m_indexChunkNumber + 1) : 0xFFFFFFFF);
        emit(pair, sizeof pair);
    }
    m_inChunk = false;
    std::uint8_t trailer[kChunkTrailerSize];
    writeChunkTrailer(trailer, id, m_produced - m_chunkContentStart, m_chunkCrc);
    emit(trailer, sizeof trailer);
    if (m_phase == kData) {
        if (m_noMoreItems && m_itemFinished) {
            m_allItemsWritten = true;
        }
        m_phase = kPartIndex;
        m_step = kChunkOpen;
    } else if (m_phase == kPartIndex && m_allItemsWritten) {
        m_phase = kGlobalIndex;
        m_step = kChunkOpen;
    } else {
        m_step = kArct;
    }
}

// A run that ended merely to start another in the same chunk is not marked as continued. A stopped
// data run is marked when items or item data remain for the next part, a stopped global index run
// is marked in any case, and a part index run is not.
bool CArchivingStream::runLastFlagContinues() const {
    if (!m_runStopped) {
        return false;
    }
    if (m_phase == kData) {
        return m_moreFollows;
    }
    return m_phase == kGlobalIndex;
}

// A full package has one zero byte in front, the last one a flag byte and an 8 byte length, and
// both end in a 4 byte checksum. With a size of 65536 and 70000 bytes to send, the packages take 1
// + 65536 + 4 = 65541 and 9 + 4464 + 4 = 4477 bytes.
void CArchivingStream::emitOuterPackage() {
    CRunCompressor& r = run();
    const std::int64_t s = m_settings.outerPackageSize;
    const std::int64_t available = r.available();
    const bool last = available <= s;
    const std::size_t headerLength = last ? 9 : 1;
    const auto room = static_cast<std::size_t>(last ? available : s);
    // The package is built where read() takes it from; a dry run only needs its length.
    const bool direct = !m_dry;
    const std::size_t at = m_out.size();
    if (direct) {
        m_out.resize(at + headerLength + room + 4);
    }
    std::uint8_t* package = direct ? m_out.data() + at : m_package.data();
    const std::size_t length = r.take(package + headerLength, room);
    package[0] =
        last ? static_cast<std::uint8_t>(kFlagLast | (runLastFlagContinues() ? kFlagContinues : 0))
             : 0;
    if (last) {
        writeU64(package + 1, length);
    }
    const std::size_t total = headerLength + length + 4;
    if (!direct) {
        account(package, total, true);
        return;
    }
    // The package's checksum must be in place before account runs, since the chunk's checksum
    // covers these bytes too.
    writeU32(package + headerLength + length, crc32(0, package, headerLength + length));
    m_out.resize(at + total);
    account(package, total, true);
}

// Feeds the current run until a package can be emitted, then returns so that read can hand it out.
// The number of slices in flight is bounded to keep memory in check: 16 with 8 threads, 1 without
// a pool.
void CArchivingStream::chunkBody() {
    CRunCompressor& r = run();
    const std::int64_t s = m_settings.outerPackageSize;
    const int maxInFlight = m_pool != nullptr ? 2 * m_pool->size() : 1;
    if (!m_runActive) {
        r.start();
        r.setFlushes(m_phase != kPartIndex);
        // Taken before the start code is emitted, so the run offset in item records points at the
        // start code itself.
        m_runOffset = m_produced - m_chunkContentStart;
        m_runActive = true;
        m_newRunDue = false;
        m_runStopped = false;
        m_moreFollows = false;
        if (m_phase == kData) {
            emit(kRunStartCode.data(), kRunStartCode.size());
            return;
        }
    }
    while (true) {
        // The comparison is strict: exactly one package's worth is held back, because it may turn
        // out to be the last package, which needs a different header.
        if (r.available() > s) {
            emitOuterPackage();
            return;
        }
        if (r.isFinishing()) {
            if (r.inFlight() > 0) {
                r.waitOldest();
                continue;
            }
            emitOuterPackage();
            // If a new run is due, the next call starts it in the same chunk. Otherwise the chunk
            // is closed.
            if (r.isDrained()) {
                m_runActive = false;
                if (!m_newRunDue) {
                    m_step = kChunkClose;
                }
            }
            return;
        }
        if (r.inFlight() >= maxInFlight) {
            r.waitOldest();
            continue;
        }
        Feed fed = kFed;
        switch (m_phase) {
            case kData:
                fed = feedData();
                break;
            case kPartIndex:
                fed = feedPartIndex();
                break;
            case kGlobalIndex:
                fed = feedGlobalIndex();
                break;
        }
        if (fed == kNewRun) {
            m_newRunDue = true;
            r.finish();
        } else if (fed == kNoMore) {
            m_runStopped = true;
            r.finish();
        }
    }
}

void CArchivingStream::feedBytes(const std::vector<std::uint8_t>& bytes) {
    run().feed(bytes.data(), bytes.size());
}

// Describes the item the cursor stands on, so the cursor must be placed first. The size of
// m_scratch has to be right in a dry run as well, because feedRecord adds it to the part's index
// size.
void CArchivingStream::feedItemRecord(const RecordLocation& location) {
    m_scratch.clear();
    if (m_dry) {
        // Only the record's length counts in a dry run.
        m_scratch.resize(static_cast<std::size_t>(itemRecordContentLength(*m_cursor)) +
                         kChunkFraming);
    } else {
        appendItemRecord(m_scratch, *m_cursor, location);
    }
    feedBytes(m_scratch);
}

// Feeds one piece per call: a record, the data chunk's header, one package, or the trailer. Small
// pieces let chunkBody emit packages and check for waiting slices in between.
CArchivingStream::Feed CArchivingStream::feedData() {
    switch (m_itemState) {
        case kRecord:
            return feedRecord();
        case kDataHeader: {
            m_scratch.assign(kChunkHeaderSize, 0);
            writeChunkHeader(m_scratch.data(), kChunkItemData, -1);
            feedBytes(m_scratch);
            m_itemDataCrc = 0;
            m_itemDataBytesInChunk = 0;
            m_builder.restart();
            m_firstPackageOfChunk = true;
            m_itemState = kItemData;
            return kFed;
        }
        case kItemData:
            if (readDataPackage() != CPackageBuilder::kOpen) {
                m_itemState = kDataTrailer;
            }
            return kFed;
        case kDataTrailer: {
            m_scratch.assign(kChunkTrailerSize, 0);
            writeChunkTrailer(m_scratch.data(), kChunkItemData, m_itemDataBytesInChunk,
                              m_itemDataCrc);
            feedBytes(m_scratch);
            // If the part's limit cut the data short, the item stays unfinished. The next call of
            // feedRecord sees that and ends the data chunk.
            m_itemFinished = m_itemRead == m_itemSize;
            if (m_itemFinished && !m_dry) {
                m_itemStream.reset();
            }
            m_itemState = kRecord;
            return kFed;
        }
    }
    return kNoMore;
}

// Called once per item, not for continuations, so the item number also serves as the index into
// m_locations.
void CArchivingStream::openItem() {
    ++m_itemNumber;
    m_itemSize = static_cast<std::int64_t>(m_cursor->getSize());
    m_itemRead = 0;
    m_itemFinished = false;
    // A dry run counts item data from the sizes and leaves the real run's stream open.
    if (!m_dry) {
        m_itemStream.reset();
    }
    if (m_itemSize > 0 && !m_dry) {
        m_itemStream.reset(m_cursor->createStream());
    }
    if (static_cast<std::int64_t>(m_locations.size()) <= m_itemNumber) {
        m_locations.resize(static_cast<std::size_t>(m_itemNumber) + 1);
    }
}

// Decides what comes after an item: a continuation record, a new item, a new run, or the end of
// the part's data. An unfinished item may continue only as the first record of a part. A first
// record that does not fit means that the limit is too small, since a fresh part offers no more
// room.
CArchivingStream::Feed CArchivingStream::feedRecord() {
    const bool continuation = !m_itemFinished;
    if (continuation) {
        if (m_recordsInPart > 0) {
            m_moreFollows = true;
            return kNoMore;
        }
        if (!recordFits(itemRecordContentLength(*m_cursor) + kChunkFraming)) {
            tooSmall();
        }
    } else {
        // Tested before the cursor moves, so the next run begins with the item that would have
        // come now.
        if (run().inputTotal() >= m_settings.runInputLimit) {
            return kNewRun;
        }
        if (!m_pendingItem) {
            if (!m_cursor->moveNext()) {
                m_noMoreItems = true;
                m_moreFollows = false;
                return kNoMore;
            }
            if (m_currentPosition != nullptr) {
                releasePosition(m_currentPosition);
            }
            m_currentPosition = savePosition();
        }
        if (!recordFits(itemRecordContentLength(*m_cursor) + kChunkFraming)) {
            if (m_recordsInPart == 0) {
                tooSmall();
            }
            // The cursor already stands on this item. The flag keeps the next part from moving
            // past it and losing it.
            m_pendingItem = true;
            m_moreFollows = true;
            return kNoMore;
        }
        m_pendingItem = false;
        openItem();
    }
    ++m_recordsInPart;
    m_partHighestItem = m_itemNumber;
    if (m_partFirstItem < 0) {
        m_partFirstItem = m_itemNumber;
        m_partFirstPosition = savePosition();
    }
    // The first location is set once and serves the global index. The last location is renewed
    // with each record and serves the part index. An item split after 5000 bytes keeps its first
    // part number, while its second record states the data offset 5000.
    Location& location = m_locations[static_cast<std::size_t>(m_itemNumber)];
    if (location.firstPart < 0) {
        location.firstPart = m_header.partNumber;
        location.firstRunOffset = m_runOffset;
        location.firstStreamOffset = run().inputTotal();
    }
    location.lastRunOffset = m_runOffset;
    location.lastStreamOffset = run().inputTotal();
    location.lastDataOffset = m_itemRead;
    feedItemRecord({location.firstPart, location.lastRunOffset, location.lastStreamOffset,
                    location.lastDataOffset});
    m_recordBytesInPart += static_cast<std::int64_t>(m_scratch.size());
    m_itemState = kDataHeader;
    return kFed;
}

// Adds up what the part would need in the worst case: the bytes before this run, the run's output
// with the record and a minimal piece of data, a part index that repeats the record, and the
// closing chunks.
bool CArchivingStream::recordFits(std::int64_t recordLength) {
    if (m_maxPartLength < 0) {
        return true;
    }
    const auto test = [&] {
        bool exact = false;
        const std::int64_t out = m_dataRun->closedOutput(exact);
        const std::int64_t pending =
            m_dataRun->inputTotal() - m_dataRun->closedInput() + recordLength + kSmallestItemData;
        const std::int64_t need = m_headerChunkLength + m_runOffset + m_chunkContentStart +
                                  outer(out + m_dataRun->bound(pending)) +
                                  outer(m_indexRun->bound(m_recordBytesInPart + recordLength)) +
                                  kRecordFitClosing + kIndexChunkReserve;
        return need <= m_maxPartLength;
    };
    if (test()) {
        return true;
    }
    // Finished slices replace their worst-case bound by their real length, so waiting can only
    // lower the estimate. It is done only after a failed test because it stalls the parallel
    // compression.
    m_dataRun->waitAll();
    return test();
}

// Same approach as recordFits for the global index. No part index follows here, so only the index
// run itself and the closing of the chunk are counted.
bool CArchivingStream::indexRecordFits(std::int64_t recordLength) {
    if (m_maxPartLength < 0) {
        return true;
    }
    const auto test = [&] {
        bool exact = false;
        const std::int64_t out = m_indexRun->closedOutput(exact);
        const std::int64_t pending =
            m_indexRun->inputTotal() - m_indexRun->closedInput() + recordLength;
        const std::int64_t need = m_headerChunkLength + m_runOffset + m_chunkContentStart +
                                  outer(out + m_indexRun->bound(pending)) + kChunkFraming;
        return need <= m_maxPartLength;
    };
    if (test()) {
        return true;
    }
    m_indexRun->waitAll();
    return test();
}

// Works backwards from the part limit to the number of item bytes the next package may hold. It
// deducts what is written or reserved, removes the outer framing, subtracts output already made or
// still pending, converts the rest into input that fits even when it compresses badly, and finally
// removes the data trailer and the inner framing. Any stage without room gives 0.
std::int64_t CArchivingStream::dataAllowance(bool exact) {
    if (m_maxPartLength < 0) {
        return kUnlimited;
    }
    if (exact) {
        m_dataRun->waitAll();
    }
    bool known = false;
    const std::int64_t out = m_dataRun->closedOutput(known);
    const std::int64_t room = m_maxPartLength - m_headerChunkLength - m_runOffset -
                              m_chunkContentStart -
                              (outer(m_indexRun->bound(m_recordBytesInPart)) + kChunkFraming) -
                              kDataChunkClosing - kIndexChunkReserve;
    if (room <= 0) {
        return 0;
    }
    const std::int64_t c = maxPayloadLength(m_settings.outerPackageSize, room) - out -
                           m_dataRun->bound(m_dataRun->inputTotal() - m_dataRun->closedInput());
    if (c <= 0) {
        return 0;
    }
    const std::int64_t input = m_dataRun->maxInput(c);
    if (input <= kChunkTrailerSize) {
        return 0;
    }
    return maxPayloadLength(m_settings.innerPackageSize, input - kChunkTrailerSize);
}

// Takes one inner package from the item and decides whether the item's data ends, goes on, or
// breaks off in this part. With a size of 65536, 100000 bytes left and no limit, it feeds 65536
// bytes as open and then 34464 as ended. With an allowance of 20000 it feeds 20000 and marks them
// as continued in the next part.
CPackageBuilder::Continuation CArchivingStream::readDataPackage() {
    const std::int64_t s = m_settings.innerPackageSize;
    const std::int64_t left = m_itemSize - m_itemRead;
    // The decision only depends on whether the allowance covers min(left, s + 1); only
    // when the worst case does not, the slices still being compressed are waited for.
    std::int64_t allowance = dataAllowance(false);
    if (allowance < std::min(left, s + 1)) {
        allowance = dataAllowance(true);
    }
    // recordFits set aside room for a package of one byte before the record was written, so that
    // byte can be used. It makes sure that a part which repeats the record also advances the item.
    if (m_firstPackageOfChunk && allowance == 0) {
        allowance = 1;
    }
    std::int64_t count = 0;
    CPackageBuilder::Continuation continuation = CPackageBuilder::kOpen;
    if (left <= s && left <= allowance) {
        count = left;
        continuation = CPackageBuilder::kEnded;
    } else if (allowance > s) {
        count = s;
    } else {
        count = allowance;
        continuation = CPackageBuilder::kContinues;
    }
    std::int64_t freeBytes = 0;
    std::uint8_t* space = m_builder.getFreeSpace(freeBytes);
    std::int64_t got = m_dry ? count : 0;
    while (got < count) {
        const std::int32_t step =
            m_itemStream->read(space + got, static_cast<std::int32_t>(count - got));
        if (step <= 0) {
            throw CError(kReadFailed, "CArchivingStream: item data ended early.");
        }
        got += step;
    }
    m_itemRead += count;
    m_itemDataBytes += static_cast<std::uint64_t>(count);
    // Published for readers on other threads, so a dry run must not let it jump ahead.
    if (!m_dry) {
        m_itemDataBytesRead.store(m_itemDataBytes, std::memory_order_relaxed);
    }
    // A dry run reads no data: the checksum would be over whatever the buffer holds.
    m_builder.commit(count, continuation, !m_dry);
    std::int64_t length = 0;
    const std::uint8_t* package = m_builder.getPackage(length);
    if (!m_dry) {
        m_itemDataCrc = crc32OverFramed(m_itemDataCrc, package, static_cast<std::size_t>(length));
    }
    m_itemDataBytesInChunk += length;
    run().feed(package, static_cast<std::size_t>(length));
    m_firstPackageOfChunk = false;
    return continuation;
}

// Repeats the records of this part by walking the cursor from the part's first item to its
// highest, then returns it to the item where the data stopped. Without that return the next part
// would go on from the wrong item. A part without records leaves the cursor alone.
CArchivingStream::Feed CArchivingStream::feedPartIndex() {
    if (m_indexWalkItem < 0) {
        if (m_partFirstItem < 0) {
            return kNoMore;
        }
        m_cursor->restorePosition(m_partFirstPosition);
        m_indexWalkItem = m_partFirstItem;
    } else if (m_indexWalkItem >= m_partHighestItem) {
        m_cursor->restorePosition(m_currentPosition);
        return kNoMore;
    } else {
        m_cursor->moveNext();
        ++m_indexWalkItem;
    }
    const Location& location = m_locations[static_cast<std::size_t>(m_indexWalkItem)];
    feedItemRecord({location.firstPart, location.lastRunOffset, location.lastStreamOffset,
                    location.lastDataOffset});
    return kFed;
}

// Walks the items a second time and pairs them with m_locations by number, so the cursor must
// deliver the same items in the same order after a rewind. A record that did not fit stays pending
// and opens the index chunk of the next part.
CArchivingStream::Feed CArchivingStream::feedGlobalIndex() {
    if (!m_indexPending) {
        if (!m_cursor->moveNext()) {
            m_indexComplete = true;
            return kNoMore;
        }
        ++m_globalItem;
    }
    const std::int64_t length = itemRecordContentLength(*m_cursor) + kChunkFraming;
    if (!indexRecordFits(length)) {
        // A part that holds nothing but the index must take at least one record.
        if (m_indexRecordsInChunk == 0 && m_partOnlyIndex) {
            tooSmall();
        }
        m_indexPending = true;
        return kNoMore;
    }
    m_indexPending = false;
    const Location& location = m_locations[static_cast<std::size_t>(m_globalItem)];
    feedItemRecord({location.firstPart, location.firstRunOffset, location.firstStreamOffset, 0});
    ++m_indexRecordsInChunk;
    return kFed;
}

// Positions made in a dry run are listed, since the restored state no longer refers to them and
// dryRun has to release them.
IArchiveItemCursor::Position CArchivingStream::savePosition() {
    IArchiveItemCursor::Position position = m_cursor->savePosition();
    if (m_dry) {
        m_dryPositions.push_back(position);
    }
    return position;
}

void CArchivingStream::releasePosition(IArchiveItemCursor::Position position) {
    // In a dry run the position may belong to the saved state; those made during the run
    // are released when it ends.
    if (!m_dry) {
        m_cursor->releasePosition(position);
    }
}

// A dry run does not compress, so both compressors must be able to tell their output length
// exactly. The cursor has to support returning to a saved place.
bool CArchivingStream::canEstimate() {
    return m_dataCompressor->isOutputLengthExact() && m_indexCompressor->isOutputLengthExact() &&
           m_cursor->supportsSavedPositions();
}

// Meant for dry runs: with real output, the bytes of the whole remaining part would pile up in
// m_out.
void CArchivingStream::produceToPartEnd() {
    while (m_step != kPartDone) {
        produce();
    }
}

// Runs body through the real producing code with output switched off, then puts back the state,
// the run counters and the cursor. This happens on exceptions as well, so a limit found too small
// during an estimate leaves the stream usable.
template <class Body>
std::int64_t CArchivingStream::dryRun(Body&& body) {
    const ArchivingState saved = *this;
    const CRunCompressor::Counters dataRun = m_dataRun->saveCounters();
    const CRunCompressor::Counters indexRun = m_indexRun->saveCounters();
    IArchiveItemCursor::Position const cursorPosition = m_cursor->savePosition();
    const auto restore = [&] {
        m_dry = false;
        m_dataRun->restoreCounters(dataRun);
        m_indexRun->restoreCounters(indexRun);
        for (IArchiveItemCursor::Position position : m_dryPositions) {
            m_cursor->releasePosition(position);
        }
        m_dryPositions.clear();
        static_cast<ArchivingState&>(*this) = saved;
        m_cursor->restorePosition(cursorPosition);
        m_cursor->releasePosition(cursorPosition);
    };
    m_dry = true;
    m_dataRun->setDry(true);
    m_indexRun->setDry(true);
    // Bytes produced but not yet read are already counted in the part's length.
    m_out.clear();
    m_outPos = 0;
    try {
        const std::int64_t result = body();
        restore();
        return result;
    } catch (...) {
        restore();
        throw;
    }
}

// Gives the length of the whole current part, including what has been read, or -1 if it cannot be
// told yet.
std::int64_t CArchivingStream::getSize() {
    if (!m_partBegun || !canEstimate()) {
        return -1;
    }
    if (m_step == kPartDone) {
        return m_produced;
    }
    return dryRun([this] {
        produceToPartEnd();
        return m_produced;
    });
}

// Adds the finished parts, the current part under its own limit, and further parts under
// maxPartLength until the index is complete. If part 0 had 5000 bytes and 300 of part 1 are read,
// the sum starts at 5300 - 300 = 5000. A part 1 of 5000 and a part 2 of 1200 then give 11200 and a
// count of 3.
std::int64_t CArchivingStream::estimateTotalLength(std::int64_t maxPartLength,
                                                   std::int32_t& partCount) {
    partCount = -1;
    if (!canEstimate()) {
        return -1;
    }
    if (maxPartLength != -1 && maxPartLength < smallestPart()) {
        throw CError(kBadArgument, "CArchivingStream: max part size is too small.");
    }
    std::int32_t parts = -1;
    const std::int64_t total = dryRun([&] {
        std::int64_t length = m_totalPosition - m_partPosition;
        if (m_partBegun) {
            produceToPartEnd();
            length += m_produced;
        }
        while (!m_partBegun || !m_indexComplete) {
            beginPart(maxPartLength);
            produceToPartEnd();
            length += m_produced;
        }
        parts = m_header.partNumber + 1;
        return length;
    });
    partCount = parts;
    return total;
}

}  // namespace zubarc
