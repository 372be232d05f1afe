#pragma once
// CArchiveReader presents one item's data as a multi-part stream: it opens a part of the
// source (not owned), finds its "ARCD", walks or seeks to an item and follows the item into
// later parts, checking that each part continues it. CIndexedArchiveReader collects the global
// index from the final part backwards. probeArchiveFile and openArchiveWithPassword answer
// false instead of throwing. With read-ahead each part's runs are decompressed on a thread of
// their own: the source is then the reader's caller's only after pauseReadAhead (or before
// the first read of an item's data). One caller thread; CError.

#include "zubarc/ArchiveItemCursor.h"
#include "zubarc/PartStream.h"

#include <memory>
#include <string>
#include <vector>

namespace zubarc {

std::unique_ptr<IDecompressor> makeDecompressor(const std::string& name, const char* owner);

class CArchiveReader : public IMultiPartStream {
public:
    CArchiveReader(IMultiPartStream* source, bool beginSourcePart, bool openNow,
                   std::int32_t expectedPart, bool readAhead = false);
    ~CArchiveReader() override;

    bool nextItem();
    bool seekToItem(std::int64_t runOffset, std::int64_t streamOffset);
    CArchiveItemCursor* getItem() { return m_cursor.get(); }
    bool hasItem() const { return m_cursor != nullptr && m_cursor->hasRecord(); }
    std::int64_t getRunOffset() const { return m_cursor->getRunOffset(); }
    std::int64_t getStreamOffset() const { return m_cursor->getStreamOffset(); }
    const CArchiveHeader& getHeader() const { return m_header; }
    // Opens the source's next part as a new part of the same archive (after the part before
    // has been read as far as wanted).
    void openNextPart(std::int32_t expectedPart) { openPart(true, true, expectedPart); }
    void setExpectedArchiveId(std::uint64_t id) { m_expectedId = id; }
    std::uint64_t getExpectedArchiveId() const { return m_expectedId; }
    std::int32_t getLastPart() const { return m_lastPart; }
    // The decompressing thread stops reading the source until the next read.
    void pauseReadAhead();

    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    bool isAtEnd() override;
    std::int64_t getSize() override;
    std::int64_t getPosition() override;
    bool isSeekable() override { return false; }
    void seek(std::int64_t) override;
    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t getPartNumber() override { return m_itemPart; }
    std::int64_t getMaxPartLength() override { return m_maxPartLength; }
    bool isEndOfStream() override;
    std::int64_t estimateTotalLength(std::int64_t maxPartLength, std::int32_t& partCount) override;
    std::int64_t getTotalPosition() override { return m_dataBefore + getPosition(); }

protected:
    void openPart(bool beginSourcePart, bool check, std::int32_t expectedPart);

    IMultiPartStream* m_source;
    CArchiveHeader m_header;
    std::unique_ptr<CChunkReader> m_reader;
    std::unique_ptr<IDecompressor> m_decompressor;
    std::unique_ptr<CChunkReaderStream> m_content;
    std::unique_ptr<CArchiveItemCursor> m_cursor;
    bool m_noData = true;
    bool m_readAhead = false;
    std::uint64_t m_expectedId = 0;
    std::int32_t m_lastPart = -1;
    std::int32_t m_itemPart = -1;
    std::int64_t m_maxPartLength = -1;
    std::int64_t m_dataBefore = 0;
};

struct IndexRecord {
    CArchiveItemInfo info;
    std::int32_t part = 0;
    std::int64_t runOffset = 0;
    std::int64_t streamOffset = 0;
};

class CIndexedArchiveReader : public CArchiveReader {
public:
    explicit CIndexedArchiveReader(IMultiPartStream* source);
    // True while another part must be opened (getNextIndexPart, -1 = the final part). The
    // first part opened may be any; a part opened after that which is not the one asked for
    // raises CError kWrongPart (with the number of the part found).
    bool readIndex();
    std::size_t getRecordCount() const { return m_records.size(); }
    const IndexRecord& getRecord(std::size_t i) const { return m_records.at(i); }
    std::int32_t getNextIndexPart() const { return m_nextPart; }
    std::int32_t getPartCount() const { return m_partCount; }
    std::uint64_t getArchiveId() const { return m_expectedId; }

private:
    std::vector<IndexRecord> m_records;
    std::int32_t m_partCount = -1;
    std::int32_t m_nextPart = -1;
    bool m_complete = false;
    // A part has been asked for.
    bool m_asked = false;
};

bool probeArchiveFile(const std::string& path, const std::string& magic, bool& encrypted);
// Opens a part file behind its magic, with the password when it is encrypted, and reads the
// archive header into header. An encrypted part's packages are tagged with the number of
// their part: partNumber is the part the file is expected to be (a part opened as another
// number fails its authentication).
bool openArchiveWithPassword(CArchiveHeader& header, const std::string& path,
                             const std::string& magic, const char* password,
                             std::int32_t partNumber = 0);

}  // namespace zubarc
