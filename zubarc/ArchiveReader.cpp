/*
 * Reads archives part by part on top of a chunk reader and an item cursor. Opening a part reads
 * its header, checks archive id and part number, and places a cursor on the data chunk; the stream
 * methods then forward to the data of the item the cursor stands on. An item must be chosen with
 * nextItem or seekToItem before beginPart, which moves on to the next source part when the item
 * continues there. The indexed reader runs the other way, from the final part towards the first,
 * and gathers records from the global index chunks.
 */
#include "zubarc/ArchiveReader.h"

#include "zubarc/Crypto.h"
#include "zubarc/DecryptingStream.h"
#include "zubarc/Error.h"
#include "zubarc/FileStreams.h"

#include <cstring>

namespace zubarc {

// The owner only prefixes the error text, so that the message names the class that met the unknown
// algorithm. Names are compared exactly, including case.
std::unique_ptr<IDecompressor> makeDecompressor(const std::string& name, const char* owner) {
    if (name == "zlib") {
        return std::make_unique<CZLibDecompressor>();
    }
    if (name == "xor") {
        return std::make_unique<CXorDecompressor>();
    }
    throw CError(kNotSupported, std::string(owner) + ": compression algorithm not supported.");
}

// Without openNow there is no cursor yet: nextItem answers false, and read returns 0 until a part
// is opened.
CArchiveReader::CArchiveReader(IMultiPartStream* source, bool beginSourcePart, bool openNow,
                               std::int32_t expectedPart, bool readAhead)
    : m_source(source), m_readAhead(readAhead) {
    if (openNow) {
        openPart(beginSourcePart, true, expectedPart);
    }
}

// The cursor reads through the content stream, possibly on its read-ahead thread, so it has to go
// first.
CArchiveReader::~CArchiveReader() {
    m_cursor.reset();
    m_content.reset();
}

// Replaces the reading state with that of one part. Old objects are dropped from the cursor down,
// since the cursor holds pointers to the content stream and the decompressor. If an exception or a
// missing data chunk ends the call early, m_cursor stays null and m_noData stays true, so the item
// methods see an empty part.
void CArchiveReader::openPart(bool beginSourcePart, bool check, std::int32_t expectedPart) {
    m_cursor.reset();
    m_content.reset();
    m_decompressor.reset();
    m_noData = true;
    if (beginSourcePart) {
        // A source begins its next part only after the current one has been read through.
        if (m_source->getPartNumber() >= 0) {
            while (!m_source->isAtEnd() && m_source->read(nullptr, 1 << 20) > 0) {
            }
        }
        m_source->beginPart(-1);
    }
    m_header.read(*m_source);
    if (check) {
        // An expected id of 0 accepts any archive. The first checked part then sets the id that
        // later parts have to match.
        if (m_expectedId != 0 && m_header.getArchiveId() != m_expectedId) {
            throw CError(kWrongArchive, "ArchiveReader: wrong archive (id does not match).");
        }
        if (expectedPart >= 0 && m_header.getPartNumber() != expectedPart) {
            throw CError(kWrongPart, "CArchiveReader: wrong archive part.",
                         m_header.getPartNumber());
        }
        m_expectedId = m_header.getArchiveId();
    }
    m_lastPart = m_header.getPartNumber();
    m_decompressor = makeDecompressor(m_header.getDataCompression(), "CArchiveReader");
    m_reader = std::make_unique<CChunkReader>(m_source);
    while (m_reader->readHeader()) {
        if (m_reader->getId() == kChunkData) {
            m_content = std::make_unique<CChunkReaderStream>(m_reader.get());
            m_cursor = std::make_unique<CArchiveItemCursor>(m_content.get(), -1, m_header.fields(),
                                                            CArchiveItemCursor::kDataMode,
                                                            m_decompressor.get(), m_readAhead);
            m_noData = false;
            return;
        }
        // A chunk of unknown length cannot be skipped, so the search ends there. This happens with
        // a part that holds only global index: its index chunk is written with length -1, and the
        // part counts as having no items.
        if (m_reader->getLength() < 0) {
            return;
        }
        m_reader->skipToEnd();
    }
}

void CArchiveReader::pauseReadAhead() {
    if (m_cursor != nullptr) {
        m_cursor->pauseReadAhead();
    }
}

// Once the cursor has run out, m_noData makes further calls return false without asking it again.
// A new item starts with part number -1, so beginPart must be called for it before its parts are
// counted from 0.
bool CArchiveReader::nextItem() {
    if (m_noData || m_cursor == nullptr) {
        return false;
    }
    if (!m_cursor->next()) {
        m_noData = true;
        return false;
    }
    m_cursor->openItemData();
    m_itemPart = -1;
    m_dataBefore = 0;
    return true;
}

// Returns true or throws. The position found after the seek is compared with the one asked for,
// because the cursor may arrive at a different record than the one requested.
bool CArchiveReader::seekToItem(std::int64_t runOffset, std::int64_t streamOffset) {
    const auto noItem = [] {
        return CError(kBadArgument,
                      "CArchiveReader: cannot seek to item. No item at specified position.");
    };
    if (m_cursor == nullptr) {
        throw noItem();
    }
    // Offsets that lead into the middle of a run's data find no record there.
    try {
        m_cursor->seek(runOffset, streamOffset);
        if (!m_cursor->next() || m_cursor->getRunOffset() != runOffset ||
            m_cursor->getStreamOffset() != streamOffset) {
            throw noItem();
        }
        m_cursor->openItemData();
    } catch (const CError& error) {
        // The reader's own "no item" error has this code and passes through unchanged. Other
        // errors, such as damage found while decoding from a wrong offset, are turned into that
        // same error.
        if (error.getCode() == kBadArgument) {
            throw;
        }
        throw noItem();
    }
    m_itemPart = -1;
    m_dataBefore = 0;
    return true;
}

std::int32_t CArchiveReader::read(void* buffer, std::int32_t count) {
    IPartStream* data = m_cursor != nullptr ? m_cursor->getItemDataStream() : nullptr;
    return data != nullptr ? data->read(buffer, count) : 0;
}

bool CArchiveReader::isAtEnd() {
    IPartStream* data = m_cursor != nullptr ? m_cursor->getItemDataStream() : nullptr;
    return data == nullptr || data->isAtEnd();
}

std::int64_t CArchiveReader::getSize() {
    IPartStream* data = m_cursor != nullptr ? m_cursor->getItemDataStream() : nullptr;
    return data != nullptr ? data->getSize() : 0;
}

std::int64_t CArchiveReader::getPosition() {
    IPartStream* data = m_cursor != nullptr ? m_cursor->getItemDataStream() : nullptr;
    return data != nullptr ? data->getPosition() : 0;
}

void CArchiveReader::seek(std::int64_t) {
    throw CError(kNotSupported, "CArchiveReader: Seek is not supported");
}

// Differs from isAtEnd in that the end of the current part is not enough: an item marked as
// continued still has data in a later part.
bool CArchiveReader::isEndOfStream() {
    IPartStream* data = m_cursor != nullptr ? m_cursor->getItemDataStream() : nullptr;
    return data == nullptr || (data->isAtEnd() && !m_cursor->isContinued());
}

// The result is the size the item's record states, not a count of the data read. The number of
// parts is not known from a single record, hence -1.
std::int64_t CArchiveReader::estimateTotalLength(std::int64_t maxPartLength,
                                                 std::int32_t& partCount) {
    if (maxPartLength != -1) {
        throw CError(kBadArgument, "CArchiveReader: max part length must be infinite.");
    }
    partCount = -1;
    return m_cursor != nullptr ? static_cast<std::int64_t>(m_cursor->getSize()) : -1;
}

// The first call opens nothing, since nextItem or seekToItem already opened the item's data; it
// only insists that the record is the item's beginning. Later calls need the current data read to
// its end and then open the next source part.
void CArchiveReader::beginPart(std::int64_t maxPartLength) {
    if (!hasItem()) {
        throw CError(kWrongState, "CArchiveReader: no item open.");
    }
    ++m_itemPart;
    m_maxPartLength = maxPartLength;
    if (m_itemPart == 0) {
        if (m_cursor->getDataOffset() != 0) {
            throw CError(kCorrupt, "CArchiveReader: first item part does not begin at offset 0.");
        }
        m_dataBefore = 0;
        return;
    }
    IPartStream* data = m_cursor->getItemDataStream();
    if (data != nullptr && !data->isAtEnd()) {
        throw CError(kWrongState, "CArchiveReader: end of part not reached yet.");
    }
    if (data == nullptr || !m_cursor->isContinued()) {
        throw CError(kWrongState, "CArchiveReader: no more parts left.");
    }
    // Name and offset are copied now because openPart destroys the cursor. If this part starts at
    // item offset 1000 and delivers 500 bytes, the next part's record must carry the same name and
    // the offset 1500.
    const std::string name = m_cursor->getName();
    const std::int64_t expected = m_cursor->getDataOffset() + data->getPosition();
    openPart(true, true, m_lastPart + 1);
    // The continued item must be the first record of the new part. The cursor is null when that
    // part has no data chunk.
    if (m_cursor == nullptr || !m_cursor->next() || !m_cursor->openItemData() ||
        name != m_cursor->getName()) {
        throw CError(kCorrupt, "CArchiveReader: item data not continued in new part.");
    }
    if (m_cursor->getDataOffset() != expected) {
        throw CError(kCorrupt,
                     "CArchiveReader: item data does not continue where previous part left off.");
    }
    m_dataBefore = expected;
}

CIndexedArchiveReader::CIndexedArchiveReader(IMultiPartStream* source)
    : CArchiveReader(source, false, false, -1) {}

// Handles one part per call, and the caller supplies the part named by getNextIndexPart between
// calls. Records are appended as the chunks are met, so those from the final part stand before
// those from earlier parts.
bool CIndexedArchiveReader::readIndex() {
    if (m_complete) {
        return false;
    }
    m_source->beginPart(-1);
    CArchiveHeader header;
    header.read(*m_source);
    if (m_expectedId != 0 && header.getArchiveId() != m_expectedId) {
        throw CError(kWrongArchive, "CIndexedArchiveReader: wrong archive (id does not match).");
    }
    auto decompressor = makeDecompressor(header.getIndexCompression(), "CIndexedArchiveReader");
    if (header.getPartCount() >= 0) {
        m_partCount = header.getPartCount();
    }
    // With a known count of 3, the first part wanted is number 2. With an unknown count the result
    // is -1 - 1 = -2, and no part can match until a header supplies the count.
    const std::int32_t wanted = m_nextPart >= 0 ? m_nextPart : m_partCount - 1;
    if (wanted < 0 || header.getPartNumber() != wanted) {
        // Any part may come first, and the final part is asked for then; a part that comes
        // for the one asked for is another one (the final part of a set whose last file is
        // missing is not there to come).
        if (m_asked) {
            throw CError(kWrongPart,
                         wanted < 0 ? "CIndexedArchiveReader: the part given as the last one is "
                                      "not the archive's last part."
                                    : "CIndexedArchiveReader: wrong archive part.",
                         header.getPartNumber());
        }
        m_asked = true;
        return true;
    }
    if (m_expectedId == 0) {
        m_expectedId = header.getArchiveId();
    }
    CChunkReader reader(m_source);
    if (reader.findChunkBackwards(kChunkGlobalIndex) != 1 || !reader.readHeader()) {
        throw CError(kCorrupt, "CIndexedArchiveReader: global index not found.");
    }
    const std::uint32_t number = reader.readU32();
    reader.readU32();
    CChunkReaderStream content(&reader);
    // The 16 bytes are the two number pairs, 8 in front of the records and 8 behind them. The
    // cursor must stop before the trailing pair, which is read directly from the chunk below.
    const std::int64_t room = reader.getLength() >= 0 ? reader.getLength() - 16 : -1;
    {
        CArchiveItemCursor cursor(&content, room, header.fields(), CArchiveItemCursor::kIndexMode,
                                  decompressor.get());
        while (cursor.next()) {
            IndexRecord record;
            record.info.assign(cursor);
            record.part = cursor.getPart();
            record.runOffset = cursor.getRunOffset();
            record.streamOffset = cursor.getStreamOffset();
            m_records.push_back(std::move(record));
        }
    }
    const std::uint32_t trailingNumber = reader.readU32();
    reader.readU32();
    reader.finishChunk();
    if (trailingNumber != number) {
        throw CError(kCorrupt, "CIndexedArchiveReader: index chunk numbers do not match.");
    }
    m_asked = true;
    // Index chunks are numbered from 0 in writing order, so number 0 is the last one needed. A
    // higher number means that the preceding part holds another chunk, and there must be such a
    // part.
    if (number == 0) {
        m_complete = true;
    } else {
        m_nextPart = header.getPartNumber() - 1;
        if (m_nextPart < 0) {
            throw CError(kCorrupt, "CIndexedArchiveReader: index chunk numbers do not match.");
        }
    }
    return !m_complete;
}

// The magic is read as ordinary data, which leaves the chunk reader at the first chunk behind it.
// The encrypted flag is set only when the result is true; otherwise the caller's value stays.
bool probeArchiveFile(const std::string& path, const std::string& magic, bool& encrypted) {
    try {
        CWin32MultiPartFileStream file;
        file.setPart(path, true, 0, -1);
        file.beginPart(-1);
        std::string found(magic.size(), '\0');
        if (readFully(file, found.data(), static_cast<std::int64_t>(found.size())) !=
                static_cast<std::int64_t>(found.size()) ||
            found != magic) {
            return false;
        }
        CChunkReader reader(&file);
        if (!reader.readHeader()) {
            return false;
        }
        if (reader.getId() == chunkId("ENCH")) {
            encrypted = true;
            return true;
        }
        if (reader.getId() == kChunkHeader) {
            encrypted = false;
            return true;
        }
        return false;
    } catch (const CError&) {
        return false;
    }
}

// A null password reads the file as plain. On a false result the header may already have been
// partly filled and should not be used.
bool openArchiveWithPassword(CArchiveHeader& header, const std::string& path,
                             const std::string& magic, const char* password,
                             std::int32_t partNumber) {
    try {
        CWin32MultiPartFileStream file;
        file.setPart(path, true, static_cast<std::int64_t>(magic.size()), -1);
        IMultiPartStream* source = &file;
        std::unique_ptr<CDecryptingStream> decrypting;
        CAESBlockCipher cipher;
        CSHA1Hash hash;
        if (password != nullptr) {
            decrypting = std::make_unique<CDecryptingStream>(&file);
            decrypting->setNextPartNumber(partNumber);
            decrypting->prepare();
            if (decrypting->getCipherName() != "AES" || decrypting->getHashName() != "SHA-1") {
                return false;
            }
            decrypting->setCipher(&cipher);
            decrypting->setHash(&hash);
            bool unlocked = false;
            // Tries the password on one key record after another until one opens. Records that use
            // another cipher or key derivation are passed over, so one unsupported record does not
            // spoil the rest.
            for (std::int32_t i = 0; i < decrypting->getKeyRecordCount() && !unlocked; ++i) {
                if (decrypting->getRecordCipherName(i) != "AES" ||
                    decrypting->getRecordDeriverName(i) != "PKCS#5_PBKDF2_SHA-1_HMAC") {
                    continue;
                }
                CAESBlockCipher recordCipher;
                const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(
                    decrypting->getRecordSaltLength(i), decrypting->getRecordIterationCount(i));
                unlocked = decrypting->unlockKeyRecord(password, i, &recordCipher, &deriver);
            }
            if (!unlocked) {
                return false;
            }
            source = decrypting.get();
        }
        source->beginPart(-1);
        header.read(*source);
        return true;
    } catch (const CError&) {
        return false;
    }
}

}  // namespace zubarc
