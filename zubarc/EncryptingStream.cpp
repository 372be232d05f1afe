/*
 * Turns each part of a wrapped stream into encrypted chunks as the caller reads. read() hands out
 * m_out and calls produce() only when that buffer is used up; produce() moves m_stage from the
 * header through the packages to the trailer and refills it. prepare() runs once, at the first
 * beginPart() or the first length query that needs it, and fixes the keys and the header, so
 * passwords come before both. The length functions mirror the layout that buildPackage() and
 * emitHeaderChunk() write and must change with them.
 */
#include "zubarc/EncryptingStream.h"

#include "zubarc/ChunkReader.h"
#include "zubarc/Error.h"
#include "zubarc/Package.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

namespace zubarc {

namespace {
// HKDF context string for the tag key. It keeps that key apart from other keys derived from the
// data key, and a reader needs the same bytes to check the tags.
constexpr char kTagInfo[] = "zubarc package tag";
}

CEncryptingStream::CEncryptingStream(IMultiPartStream* source, IBlockCipher* cipher, IHash* hash,
                                     IRandomDataGenerator* random, std::int64_t packageSize,
                                     int threads)
    : m_source(source), m_cipher(cipher), m_hash(hash), m_random(random), m_threads(threads) {
    const std::int64_t block = cipher->getBlockSize();
    // A package holds whole cipher blocks, so the size is rounded up: 100 with a block of 16
    // becomes 112, and zero or less becomes one block. buildPackage() relies on this when it pads
    // inside m_plain.
    m_packageSize = packageSize <= 0 ? block : (packageSize + block - 1) / block * block;
    if (m_threads <= 0) {
        // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into
        // 1, which means no pool.
        m_threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    }
}

CEncryptingStream::~CEncryptingStream() {
    miniCrypt::cleanse(m_out.data(), m_out.size());
}

void CEncryptingStream::addPasswordKey(IBlockCipher* recordCipher, const IKeyDeriver* deriver,
                                       const char* password) {
    // The key records are built once in prepare(), and their size enters every length calculation.
    // A mere getSize() already triggers that, so a key added afterwards would never reach the
    // header.
    if (m_prepared) {
        throw CError(kWrongState, "CEncryptingStream: Already initialized.");
    }
    PendingKey pending{recordCipher, deriver, {}, {}};
    if (deriver != nullptr) {
        pending.salt.resize(static_cast<std::size_t>(deriver->getSaltLength()));
        m_random->generate(pending.salt.data(), pending.salt.size());
        pending.key = recordCipher->deriveKey(password, *deriver, pending.salt.data());
    } else {
        // Without a deriver the password bytes are the key itself, so the pointer must lead to at
        // least getKeyLength() bytes. The salt stays empty.
        pending.key = CSecureBytes(reinterpret_cast<const std::uint8_t*>(password),
                                   static_cast<std::size_t>(recordCipher->getKeyLength()));
    }
    m_pendingKeys.push_back(std::move(pending));
}

void CEncryptingStream::restart() {
    m_partNumber = -1;
    m_partBegun = false;
    m_maxPartLength = -1;
    m_partPosition = 0;
    m_totalPosition = 0;
    m_stage = kDone;
    m_packageNumber = 0;
    m_dataStart = 0;
    m_dataCrc = 0;
    m_sourceEnded = false;
    m_haveReadAhead = false;
    m_readAhead = 0;
    m_pendingError = nullptr;
    m_header.payloadSize = -1;
    m_partPayload = -1;
    miniCrypt::cleanse(m_out.data(), m_out.size());
    m_out.clear();
    m_outPos = 0;
    // Only the position goes back; m_drawn, m_prepared, the keys and the records stay, which is
    // what makes the second pass repeat the first.
    m_drawnPosition = 0;
}

void CEncryptingStream::draw(std::uint8_t* buffer, std::size_t length) {
    // The position never passes the kept bytes; what a draw needs beyond them is drawn now.
    if (m_drawnPosition + length > m_drawn.size()) {
        // With 16 bytes kept, the position at 16 and a draw of 5, the new buffer has 21 bytes: 16
        // copied, 5 generated. After a restart the position lies below the kept end, so the old
        // bytes are handed out first and the generator is asked only for what goes beyond them.
        CSecureBytes grown(m_drawnPosition + length);
        if (!m_drawn.empty()) {
            std::memcpy(grown.data(), m_drawn.data(), m_drawn.size());
        }
        m_random->generate(grown.data() + m_drawn.size(), grown.size() - m_drawn.size());
        m_drawn = std::move(grown);
    }
    if (length > 0) {
        std::memcpy(buffer, m_drawn.data() + m_drawnPosition, length);
    }
    m_drawnPosition += length;
}

void CEncryptingStream::prepare() {
    if (m_prepared) {
        return;
    }
    m_prepared = true;
    m_dataKey = m_cipher->generateKey(*m_random);
    const std::int32_t block = m_cipher->getBlockSize();
    m_header.cipherName = m_cipher->getName();
    m_header.blockSize = block;
    m_header.keySize = m_cipher->getKeyLength();
    m_header.hashName = m_hash->getName();
    m_header.hashSize = m_hash->getSize();
    for (PendingKey& pending : m_pendingKeys) {
        KeyRecord record;
        IBlockCipher& recordCipher = *pending.cipher;
        record.cipherName = recordCipher.getName();
        record.blockSize = recordCipher.getBlockSize();
        record.keySize = recordCipher.getKeyLength();
        if (pending.deriver != nullptr) {
            record.deriverName = pending.deriver->getName();
            record.iterationCount = pending.deriver->getIterationCount();
        }
        record.salt = pending.salt;
        record.iv.resize(static_cast<std::size_t>(record.blockSize));
        m_random->generate(record.iv.data(), record.iv.size());
        const std::int64_t length =
            encryptedKeyLength(record.blockSize, m_header.keySize, m_header.hashSize);
        CSecureBytes plain(static_cast<std::size_t>(length));
        // The record's plaintext is the data key followed by its hash, so that a reader can check
        // the key after decrypting it. A 32-byte key and a 20-byte hash make 52 bytes, which take
        // 64 with a block of 16.
        std::memcpy(plain.data(), m_dataKey.data(), m_dataKey.size());
        m_hash->hash(m_dataKey.data(), m_dataKey.size(), plain.data() + m_dataKey.size());
        record.encryptedKey.resize(static_cast<std::size_t>(length));
        recordCipher.setEncryptKey(pending.key);
        // The cipher gets a copy to chain on, because record.iv itself must go into the header as
        // it was generated.
        std::vector<std::uint8_t> chain = record.iv;
        recordCipher.encryptCbc(chain.data(), plain.data(), record.encryptedKey.data(),
                                record.encryptedKey.size());
        m_header.records.push_back(std::move(record));
    }
    m_pendingKeys.clear();
    m_header.packageSize = m_packageSize;
    m_header.packageHeaderSize = kPackageHeaderSize;
    m_header.packageTrailerSize = kTagSize + 4;
    m_header.payloadSize = -1;
    // The vector gets its final size now, since contentLength() counts it and lengths may be asked
    // for before beginPart() draws its bytes.
    m_header.iv.assign(static_cast<std::size_t>(block), 0);
    ExtraDataEntry tag{kBlockAuth, kBlockHmac, std::vector<std::uint8_t>(4)};
    writeU32(tag.data.data(), kTagSize);
    m_header.extra.add(std::move(tag));
    // Set after the loop: if a record cipher is the same object as m_cipher, the loop has left a
    // password key in it.
    m_cipher->setEncryptKey(m_dataKey);
    m_tagKey = CSecureBytes(32);
    if (!miniCrypt::hkdfSha256(m_dataKey.data(), m_dataKey.size(), kTagInfo, m_tagKey.data(),
                               m_tagKey.size())) {
        throw CError(kCorrupt, "CEncryptingStream: key derivation failed.");
    }
    m_plain = CSecureBytes(static_cast<std::size_t>(m_packageSize));
}

std::int64_t CEncryptingStream::encryptedLength(std::int64_t payload) const {
    const std::int64_t block = m_cipher->getBlockSize();
    // An empty payload still costs one package, because the part's end is marked in a last
    // package. The 8 added below are the payload length that only the last package carries.
    const std::int64_t packages =
        std::max<std::int64_t>(1, (payload + m_packageSize - 1) / m_packageSize);
    return (payload + block - 1) / block * block +
           packages * (m_header.packageHeaderSize + m_header.packageTrailerSize) + 8;
}

std::int64_t CEncryptingStream::partOverhead() const {
    // The header content is written twice, as header and as trailer chunk, each with its framing;
    // the third framing belongs to the data chunk between them.
    return 2 * (m_header.contentLength() + kChunkFraming) + kChunkFraming;
}

std::int64_t CEncryptingStream::maxPayload(std::int64_t partLength) const {
    if (partLength < 0) {
        return -1;
    }
    const std::int64_t perPackage = m_header.packageHeaderSize + m_header.packageTrailerSize;
    // Inverse of encryptedLength(): r is the room for packages once the fixed costs and the last
    // package's 8 length bytes are gone.
    const std::int64_t r = partLength - partOverhead() - 8;
    if (r < perPackage) {
        return 0;
    }
    const std::int64_t k = r / (m_packageSize + perPackage);
    // After k full packages, q is the room for data in one more, shorter package. It may be
    // negative, and then only the full ones count. With a block of 16 and q = 40, another 32 bytes
    // fit, as part of a block is of no use.
    const std::int64_t q = r - k * (m_packageSize + perPackage) - perPackage;
    const std::int64_t block = m_cipher->getBlockSize();
    return k * m_packageSize + (q >= block ? q / block * block : 0);
}

std::int64_t CEncryptingStream::getMinPartLength() {
    prepare();
    const std::int64_t inner = m_source->getMinPartLength();
    if (inner < 0) {
        return -1;
    }
    return encryptedLength(std::max<std::int64_t>(1, inner)) + partOverhead();
}

std::int64_t CEncryptingStream::getUsedPartLength(std::int64_t maxPartLength) {
    if (maxPartLength < 0) {
        return -1;
    }
    prepare();
    const std::int64_t payload = maxPayload(maxPartLength);
    const std::int64_t perPackage = m_header.packageHeaderSize + m_header.packageTrailerSize;
    return payload + perPackage * ((payload + m_packageSize - 1) / m_packageSize) + partOverhead() +
           8;
}

std::int64_t CEncryptingStream::getSize() {
    prepare();
    // Once a part has begun its header holds the wrapped part's length, when that is known.
    const std::int64_t inner =
        m_partBegun && m_header.payloadSize >= 0 ? m_header.payloadSize : m_source->getSize();
    return inner < 0 ? -1 : encryptedLength(inner) + partOverhead();
}

std::int64_t CEncryptingStream::estimateTotalLength(std::int64_t maxPartLength,
                                                    std::int32_t& partCount) {
    partCount = -1;
    prepare();
    if (maxPartLength != -1 &&
        (maxPartLength < getMinPartLength() || maxPayload(maxPartLength) <= 0)) {
        throw CError(kBadArgument, "CEncryptingStream: max part size is too small.");
    }
    std::int32_t sourceParts = -1;
    // The wrapped stream is asked with the payload limit, not the part length, since that is the
    // limit beginPart() will give it. An unlimited -1 stays -1.
    const std::int64_t sourceTotal =
        m_source->estimateTotalLength(maxPayload(maxPartLength), sourceParts);
    if (sourceTotal < 0) {
        return -1;
    }
    // Parts the wrapped stream has yet to cut are only known in length when it can tell how
    // much of a part it will use, and then only part by part: left unanswered.
    const std::int32_t currentPart = std::max(m_partNumber, 0);
    if (sourceParts != currentPart + 1) {
        return -1;
    }
    const std::int64_t sourcePartStart = m_source->getTotalPosition() - m_source->getPosition();
    partCount = sourceParts;
    // Finished parts count with the bytes they really took, and the current part is calculated
    // afresh from all its payload. If the wrapped stream's earlier parts held 1000 of 1500 bytes,
    // encryptedLength() gets 500.
    return m_totalPosition - m_partPosition + encryptedLength(sourceTotal - sourcePartStart) +
           partOverhead();
}

void CEncryptingStream::seek(std::int64_t) {
    throw CError(kNotSupported, "CEncryptingStream:: Seek is not supported");
}

void CEncryptingStream::beginPart(std::int64_t maxPartLength) {
    prepare();
    const std::int64_t minimum = getMinPartLength();
    if (maxPartLength != -1 && (maxPartLength < minimum || maxPayload(maxPartLength) <= 0)) {
        throw CError(kBadArgument, "CEncryptingStream: max part length is too small.");
    }
    // The previous part must be read down to its last trailer byte, because the reset below drops
    // whatever is left in m_out. Both checks come before the wrapped stream is moved on.
    if (m_partBegun && !isAtEnd()) {
        throw CError(kWrongState, "CEncryptingStream: end of part not yet reached.");
    }
    if (m_partBegun && m_source->isEndOfStream()) {
        throw CError(kEndOfStream, "CEncryptingStream: end of stream.");
    }
    m_source->beginPart(maxPayload(maxPartLength));
    m_maxPartLength = maxPartLength;
    ++m_partNumber;
    m_partBegun = true;
    m_partPosition = 0;
    m_dataCrc = 0;
    m_packageNumber = 0;
    m_sourceEnded = false;
    m_haveReadAhead = false;
    // Each part starts a cipher chain of its own from a new vector. m_chain is a separate copy, as
    // the trailer chunk repeats the vector from m_header later.
    draw(m_header.iv.data(), m_header.iv.size());
    m_chain = m_header.iv;
    m_header.payloadSize = m_source->getSize();
    m_partPayload = m_header.payloadSize;
    m_out.clear();
    m_outPos = 0;
    m_stage = kHeader;
}

void CEncryptingStream::emitHeaderChunk(ChunkId id) {
    const std::int64_t length = m_header.contentLength();
    const std::size_t at = m_out.size();
    m_out.resize(at + static_cast<std::size_t>(length) + kChunkFraming);
    writeChunkHeader(m_out.data() + at, id, length);
    // The CRC covers the content only, not the chunk header. Between header and trailer chunk only
    // payloadSize changes, a field of fixed width, so both have the length that partOverhead()
    // assumes.
    m_header.write(m_out.data() + at + kChunkHeaderSize);
    const std::uint32_t crc =
        crc32(0, m_out.data() + at + kChunkHeaderSize, static_cast<std::size_t>(length));
    writeChunkTrailer(m_out.data() + at + kChunkHeaderSize + length, id, length, crc);
}

void CEncryptingStream::buildPackages() {
    // Two packages per worker, so 4 threads work on batches of 8; without a pool each call makes
    // one.
    const std::size_t batch = m_threads > 1 ? 2 * static_cast<std::size_t>(m_threads) : 1;
    if (m_threads > 1 && m_pool == nullptr) {
        m_pool = std::make_unique<CWorkerPool>(m_threads);
    }
    // Room for the whole batch first: the workers write into it while it is filled.
    const std::size_t largest = 9 + static_cast<std::size_t>(m_packageSize) + kTagSize + 4;
    m_out.resize(batch * largest);
    std::vector<std::pair<std::size_t, std::size_t>> packages;
    std::vector<std::shared_ptr<CPoolTask>> jobs;
    std::size_t end = 0;
    try {
        while (packages.size() < batch && m_stage == kPackages) {
            const std::size_t length = buildPackage(end, jobs);
            packages.emplace_back(end, length);
            end += length;
        }
    } catch (...) {
        // Packages finished before the failure are still delivered. The one that failed is not in
        // end and is cut off by the resize below.
        m_pendingError = std::current_exception();
    }
    // Every job ends before its error is thrown: they all write into m_out.
    std::exception_ptr failure;
    for (const std::shared_ptr<CPoolTask>& job : jobs) {
        try {
            job->finish();
        } catch (...) {
            failure = failure != nullptr ? failure : std::current_exception();
        }
    }
    if (failure != nullptr) {
        std::rethrow_exception(failure);
    }
    // Shrinking has to wait until here, as the jobs hold pointers into m_out. The CRC loop has to
    // wait as well, since its ranges include the tags and CRCs the jobs write.
    m_out.resize(end);
    for (const auto& [start, length] : packages) {
        m_dataCrc = crc32OverFramed(m_dataCrc, m_out.data() + start, length);
    }
}

std::size_t CEncryptingStream::buildPackage(std::size_t start,
                                            std::vector<std::shared_ptr<CPoolTask>>& jobs) {
    // Gather up to one package of plaintext; one byte read ahead tells whether more follows.
    std::int64_t fill = 0;
    // The byte read to look past the previous package is the first one of this package.
    if (m_haveReadAhead) {
        m_plain.data()[0] = m_readAhead;
        fill = 1;
        m_haveReadAhead = false;
    }
    if (!m_sourceEnded) {
        fill += readFully(*m_source, m_plain.data() + fill, m_packageSize - fill);
    }
    bool last = fill < m_packageSize;
    // A full package may still be the last. With a package size of 16 and 32 bytes of payload, the
    // second package is full, the extra read returns nothing and last is set, so no empty package
    // follows.
    if (!last) {
        std::uint8_t next = 0;
        if (m_source->read(&next, 1) == 1) {
            m_readAhead = next;
            m_haveReadAhead = true;
        } else {
            last = true;
        }
    }
    if (last) {
        m_sourceEnded = true;
    }
    const std::int64_t block = m_cipher->getBlockSize();
    const std::int64_t cipherLength = (fill + block - 1) / block * block;
    if (cipherLength > fill) {
        // Padding comes from draw() so that a restart repeats it. A fill of 20 with a block of 16
        // gives 32 bytes of ciphertext, 12 of them padding.
        draw(m_plain.data() + fill, static_cast<std::size_t>(cipherLength - fill));
    }
    const std::size_t headerLength = last ? 9 : 1;
    std::uint8_t* package = m_out.data() + start;
    package[0] = last ? static_cast<std::uint8_t>(kFlagLast |
                                                  (m_source->isEndOfStream() ? 0 : kFlagContinues))
                      : 0;
    if (last) {
        // Padding carries no length of its own, so the last package states how many of its bytes
        // are payload.
        writeU64(package + 1, static_cast<std::uint64_t>(fill));
    }
    std::uint8_t* cipherText = package + headerLength;
    m_cipher->encryptCbc(m_chain.data(), m_plain.data(), cipherText,
                         static_cast<std::size_t>(cipherLength));
    // The part and package numbers go into the tag but not into the package: a package moved to
    // another place no longer matches its tag. The fill is tagged for every package, though only
    // the last one stores it.
    std::array<std::uint8_t, 12> numbers{};
    writeU32(numbers.data(), static_cast<std::uint32_t>(m_partNumber));
    writeU64(numbers.data() + 4, m_packageNumber);
    std::array<std::uint8_t, 8> length{};
    writeU64(length.data(), static_cast<std::uint64_t>(fill));
    const auto cipherBytes = static_cast<std::size_t>(cipherLength);
    // The tag and the CRC behind it, on a worker while the chain goes on.
    jobs.push_back(
        CPoolTask::start(m_pool.get(), [this, package, headerLength, cipherBytes, numbers, length] {
            // The job reads ciphertext and never m_plain, which the caller's thread refills for
            // the next package meanwhile. The numbers are captured by value for the same reason.
            const miniCrypt::Piece pieces[] = {{numbers.data(), 12},
                                               {package, 1},
                                               {length.data(), 8},
                                               {package + headerLength, cipherBytes}};
            std::uint8_t* tag = package + headerLength + cipherBytes;
            miniCrypt::hmacSha256(m_tagKey.data(), m_tagKey.size(), pieces, 4, tag);
            // The CRC includes the tag, so it must be calculated after it.
            writeU32(tag + kTagSize, crc32(0, package, headerLength + cipherBytes + kTagSize));
        }));
    ++m_packageNumber;
    if (last) {
        m_stage = kDataTrailer;
    }
    return headerLength + cipherBytes + kTagSize + 4;
}

void CEncryptingStream::produce() {
    m_out.clear();
    m_outPos = 0;
    switch (m_stage) {
        case kHeader:
            emitHeaderChunk(kChunkEncHeader);
            m_stage = kDataHeader;
            break;
        case kDataHeader: {
            const std::int64_t inner = m_header.payloadSize;
            m_out.resize(kChunkHeaderSize);
            // When the wrapped length is unknown the chunk header says -1, and the real length
            // follows in the chunk trailer.
            writeChunkHeader(m_out.data(), kChunkEncData, inner < 0 ? -1 : encryptedLength(inner));
            m_dataStart = m_partPosition + kChunkHeaderSize;
            m_stage = kPackages;
            break;
        }
        case kPackages:
            buildPackages();
            break;
        case kDataTrailer:
            m_out.resize(kChunkTrailerSize);
            // produce() runs only once m_out has been read, so m_partPosition now stands right
            // behind the last package and the difference is the chunk's content length.
            writeChunkTrailer(m_out.data(), kChunkEncData, m_partPosition - m_dataStart, m_dataCrc);
            m_stage = kTrailer;
            break;
        case kTrailer:
            // The trailer repeats the header with the number of payload bytes actually read, which
            // also fills in a length unknown at the start.
            m_header.payloadSize = m_source->getPosition();
            emitHeaderChunk(kChunkEncTrailer);
            m_stage = kDone;
            break;
        case kDone:
            break;
    }
}

std::int32_t CEncryptingStream::read(void* buffer, std::int32_t count) {
    if (!m_partBegun) {
        throw CError(kWrongState, "CEncryptingStream: part not begun.");
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
        if (m_outPos == m_out.size()) {
            // Checked before produce(), so a failed source is not read again; the error is raised
            // on every further read until restart() clears it.
            if (m_pendingError != nullptr) {
                std::rethrow_exception(m_pendingError);
            }
            if (m_stage == kDone) {
                break;
            }
            produce();
            continue;
        }
        const auto n = static_cast<std::int32_t>(
            std::min<std::size_t>(static_cast<std::size_t>(count - done), m_out.size() - m_outPos));
        // A null buffer comes from skip(): the bytes are made and counted but not copied.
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

}  // namespace zubarc
