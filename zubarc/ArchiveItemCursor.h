#pragma once
// CArchiveHeader reads a part's archive header (completed from its trailer copy when needed).
// CArchiveItemCursor walks the item records of one "ARCD" (runs behind start codes) or of one
// index chunk (a single run): it owns the chain outer packages -> decompressor -> inner
// chunks -> item data packages over the content stream it is given (not owned), as is the
// decompressor. With read-ahead the runs are decompressed on a thread of their own (a
// CPartReadAheadStream between the decompressor and the inner chunks): then the content stream and
// every stream below it are the cursor's only while it is paused (pauseReadAhead) or between
// its runs. One caller thread; CError.

#include "zubarc/ArchiveItem.h"
#include "zubarc/ArchiveLayout.h"
#include "zubarc/ChunkReader.h"
#include "zubarc/PartReadAheadStream.h"
#include "zubarc/UnpackagingStream.h"

#include <memory>

namespace zubarc {

class CArchiveHeader {
public:
    // Reads the header of the source's current part; the source is left behind "ARCH".
    void read(IPartStream& source);
    const ArchiveHeaderFields& fields() const { return m_fields; }
    std::uint64_t getArchiveId() const { return m_fields.archiveId; }
    std::int32_t getPartNumber() const { return m_fields.partNumber; }
    std::int32_t getPartCount() const { return m_fields.partCount; }
    std::int32_t getIndexStartPart() const { return m_fields.indexStartPart; }
    const std::string& getDataCompression() const { return m_fields.dataCompression; }
    const std::string& getIndexCompression() const { return m_fields.indexCompression; }

private:
    ArchiveHeaderFields m_fields;
};

class CArchiveItemCursor : public CArchiveItemInfo {
public:
    enum Mode { kDataMode, kIndexMode };
    CArchiveItemCursor(IPartStream* content, std::int64_t room, const ArchiveHeaderFields& geometry,
                       Mode mode, IDecompressor* decompressor, bool readAhead = false);
    ~CArchiveItemCursor() override;

    bool next();
    bool openItemData();
    IPartStream* getItemDataStream() { return m_dataOpen ? m_itemData.get() : nullptr; }
    bool isContinued() const { return m_itemData->isContinued(); }
    bool hasRecord() const { return m_hasRecord; }
    std::int32_t getPart() const { return m_part; }
    std::int64_t getRunOffset() const { return m_runOffset; }
    std::int64_t getStreamOffset() const { return m_streamOffset; }
    std::int64_t getDataOffset() const { return m_dataOffset; }
    void seek(std::int64_t runOffset, std::int64_t streamOffset);
    // The decompressing thread stops until the next read (nothing without read-ahead).
    void pauseReadAhead();

private:
    enum State { kExpectStartCode, kExpectChunk, kPending, kCurrent, kEnd };
    bool advance();
    void leaveChunk();
    void readRecord();
    // The run's decompression is begun anew where the outer packages begin.
    void restartRun();

    IPartStream* m_content;
    std::int64_t m_room;
    std::int64_t m_contentStart;
    Mode m_mode;
    std::unique_ptr<CUnpackagingStream> m_outer;
    std::unique_ptr<CDecompressingStream> m_decompressed;
    // Declared after the streams it reads and before those reading it: it stops first.
    std::unique_ptr<CPartReadAheadStream> m_readAhead;
    std::unique_ptr<CChunkReader> m_inner;
    std::unique_ptr<CChunkReaderStream> m_innerStream;
    std::unique_ptr<CUnpackagingStream> m_itemData;
    State m_state;
    std::int64_t m_toSkip = 0;
    bool m_hasRecord = false;
    bool m_dataOpen = false;
    std::int32_t m_part = 0;
    std::int64_t m_runOffset = 0;
    std::int64_t m_streamOffset = 0;
    std::int64_t m_dataOffset = 0;
    std::int64_t m_reserved = -1;
};

}  // namespace zubarc
