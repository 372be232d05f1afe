/*
 * Opens an encrypted stream part by part and hands out its plaintext package by package. The
 * calling thread alone touches the source: it reads stored packages into jobs in m_window and
 * carries m_chain from one to the next, so a worker can decrypt a job without waiting for the one
 * before it. loadPackage takes the jobs from the front in order, and read copies from the package
 * it leaves in m_plain. The order of calls is prepare, then setCipher and setHash, then
 * unlockKeyRecord, then beginPart for each part. m_first stays as the reference that later parts
 * must match, while m_header describes the open part.
 */
#include "zubarc/DecryptingStream.h"

#include "zubarc/Error.h"
#include "zubarc/Package.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

namespace zubarc {

namespace {
// Label for deriving the tag key from the data key. A different text gives a different tag key,
// and tagged packages would then fail authentication.
constexpr char kTagInfo[] = "zubarc package tag";

[[noreturn]] void corrupt(const char* what) {
    throw CError(kCorrupt, std::string("CDecryptingStream: ") + what);
}
}  // namespace

// One package read whole, checked and decrypted on a worker: its bytes, its place, the chain
// value before it and, when it is done, its plaintext or the failure found; a read that failed
// at its place leaves only the error.
struct CDecryptingStream::PackageJob {
    std::vector<std::uint8_t> raw;
    std::size_t cipherAt = 0;
    std::size_t cipherLength = 0;
    std::size_t tagAt = 0;
    std::size_t crcAt = 0;
    std::int64_t plainLength = 0;
    bool last = false;
    // The length as the tag covers it. Only the last package stores this field; for the others
    // readPackage fills in the full package size.
    std::uint8_t lengthField[8] = {};
    // The part number in bytes 0 to 3 and the package number in bytes 4 to 11. Both come from the
    // reader's own counters, not from the package, so a tagged package found at another place
    // fails its tag.
    std::uint8_t numbers[12] = {};
    std::vector<std::uint8_t> chain;
    CSecureBytes plain;
    IBlockCipher* cipher = nullptr;
    const char* failure = nullptr;
    std::exception_ptr readError;
    // Checks and decrypts; none after a read failure.
    std::shared_ptr<CPoolTask> task;

    // Runs the CRC first, then the tag, and decrypts last, so plain is not written when a check
    // fails. The failure is stored rather than thrown, because loadPackage reports it when the
    // reader gets to this package.
    void check(const CSecureBytes& tagKey, bool tagged) {
        if (crc32(0, raw.data(), crcAt) != loadU32(raw.data() + crcAt)) {
            failure = "Data package failed CRC check.";
            return;
        }
        if (tagged) {
            // The order and lengths of these pieces are part of the format: numbers, the flag
            // byte, the length, then the ciphertext. Changing them makes existing tags fail.
            const miniCrypt::Piece pieces[] = {{numbers, 12},
                                               {raw.data(), 1},
                                               {lengthField, 8},
                                               {raw.data() + cipherAt, cipherLength}};
            std::uint8_t tag[kTagSize];
            miniCrypt::hmacSha256(tagKey.data(), tagKey.size(), pieces, 4, tag);
            // CRYPTO_memcmp takes the same time wherever the first difference lies, unlike memcmp.
            if (CRYPTO_memcmp(tag, raw.data() + tagAt, kTagSize) != 0) {
                failure = "Data package failed authentication.";
                return;
            }
        }
        // Uses the job's own copy of the chain value, which the call overwrites; m_chain in the
        // stream is not touched by workers.
        cipher->decryptCbc(chain.data(), raw.data() + cipherAt, plain.data(), cipherLength);
    }
};

CDecryptingStream::CDecryptingStream(IMultiPartStream* source, int threads)
    : m_source(source), m_reader(std::make_unique<CChunkReader>(source)), m_threads(threads) {
    if (m_threads <= 0) {
        // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to
        // 1; 16 cores give 8.
        m_threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    }
}

CDecryptingStream::~CDecryptingStream() {
    // Running tasks hold pointers to their jobs and to this object, so they must end before the
    // members are destroyed.
    dropReadAhead();
}

std::int32_t CDecryptingStream::getKeyRecordCount() const {
    return static_cast<std::int32_t>(m_first.records.size());
}
const std::string& CDecryptingStream::getRecordCipherName(std::int32_t i) const {
    // An index out of range makes at() throw std::out_of_range, not CError; the same holds for the
    // other record getters.
    return m_first.records.at(static_cast<std::size_t>(i)).cipherName;
}
const std::string& CDecryptingStream::getRecordDeriverName(std::int32_t i) const {
    return m_first.records.at(static_cast<std::size_t>(i)).deriverName;
}
std::int32_t CDecryptingStream::getRecordIterationCount(std::int32_t i) const {
    return m_first.records.at(static_cast<std::size_t>(i)).iterationCount;
}
std::int32_t CDecryptingStream::getRecordSaltLength(std::int32_t i) const {
    return static_cast<std::int32_t>(m_first.records.at(static_cast<std::size_t>(i)).salt.size());
}

void CDecryptingStream::readEncryptionHeader(bool first) {
    m_reader->reset();
    while (true) {
        // Other chunks before the header are skipped, but meeting the data first is an error,
        // since the packages cannot be read without the header's sizes and IV.
        if (!m_reader->readHeader() || m_reader->getId() == kChunkEncData) {
            corrupt("missing ENCH block");
        }
        if (m_reader->getId() == kChunkEncHeader) {
            break;
        }
        m_reader->skipToEnd();
    }
    EncryptionHeader header;
    header.read(*m_reader);
    if (first) {
        // Copied, not moved, because the same header is moved into m_header below.
        m_first = header;
    } else {
        // Runs before m_header is replaced, so a part that does not match leaves the previous
        // header in place.
        checkAgainstFirst(header);
    }
    m_header = std::move(header);
}

// The cipher, hash and keys set up from the first header serve the later parts too, so whatever
// they depend on has to agree. Package size, IV and payload size are not compared, as beginPart
// takes them from the part's own header.
void CDecryptingStream::checkAgainstFirst(const EncryptionHeader& header) const {
    if (header.cipherName != m_first.cipherName) {
        corrupt("part uses different cipher algorithm");
    }
    if (header.blockSize != m_first.blockSize) {
        corrupt("part uses different block size");
    }
    if (header.keySize != m_first.keySize) {
        corrupt("part uses different key size");
    }
    if (header.hashName != m_first.hashName) {
        corrupt("part uses different hash algorithm");
    }
    if (header.hashSize != m_first.hashSize) {
        corrupt("part uses different hash size");
    }
    if (header.records.size() != m_first.records.size()) {
        corrupt("part has different key record count");
    }
    if (header.hasTag() != m_first.hasTag()) {
        corrupt("invalid data package trailer size");
    }
}

void CDecryptingStream::prepare() {
    m_source->beginPart(-1);
    readEncryptionHeader(true);
    m_prepared = true;
    // The first part is now begun and its header read; this flag keeps beginPart from doing both
    // again.
    m_firstPartPending = true;
}

void CDecryptingStream::setCipher(IBlockCipher* cipher) {
    // Compares with the first header, so prepare must come first. The pointer is kept without
    // ownership and must stay valid while packages are being read.
    if (cipher->getBlockSize() != m_first.blockSize || cipher->getKeyLength() != m_first.keySize) {
        throw CError(kBadArgument, "CDecryptingStream: cipher algorithm uses wrong parameters.");
    }
    m_cipher = cipher;
}

void CDecryptingStream::setHash(IHash* hash) {
    if (hash->getSize() != m_first.hashSize) {
        throw CError(kBadArgument, "CDecryptingStream: hash algorithm uses wrong parameters.");
    }
    m_hash = hash;
}

// Returns false when the password does not open the record, and throws when the objects passed do
// not fit it. The decrypted record holds the data key followed by the hash of that key: a 32-byte
// key with a 20-byte hash needs at least 52 bytes. Only a matching hash lets the key through to
// m_cipher and the tag key.
bool CDecryptingStream::unlockKeyRecord(const char* password, std::int32_t index,
                                        IBlockCipher* recordCipher, const IKeyDeriver* deriver) {
    if (m_cipher == nullptr || m_hash == nullptr || password == nullptr) {
        throw CError(kWrongState, "CDecryptingStream: cipher or hash object not set.");
    }
    const KeyRecord& record = m_first.records.at(static_cast<std::size_t>(index));
    if (recordCipher->getBlockSize() != record.blockSize ||
        recordCipher->getKeyLength() != record.keySize) {
        throw CError(kBadArgument, "CDecryptingStream: cipher algorithm uses wrong parameters.");
    }
    if (deriver->getSaltLength() != static_cast<std::int32_t>(record.salt.size()) ||
        deriver->getIterationCount() != record.iterationCount) {
        throw CError(kBadArgument,
                     "CDecryptingStream: key derivation algorithm uses wrong parameters.");
    }
    const CSecureBytes recordKey = recordCipher->deriveKey(password, *deriver, record.salt.data());
    recordCipher->setDecryptKey(recordKey);
    CSecureBytes plain(record.encryptedKey.size());
    // A copy, because decryptCbc overwrites the chain value and the record must stay usable for
    // another attempt.
    std::vector<std::uint8_t> chain = record.iv;
    recordCipher->decryptCbc(chain.data(), record.encryptedKey.data(), plain.data(), plain.size());
    const auto keySize = static_cast<std::size_t>(m_first.keySize);
    const auto hashSize = static_cast<std::size_t>(m_first.hashSize);
    if (plain.size() < keySize + hashSize) {
        return false;
    }
    CSecureBytes digest(hashSize);
    m_hash->hash(plain.data(), keySize, digest.data());
    if (CRYPTO_memcmp(digest.data(), plain.data() + keySize, hashSize) != 0) {
        return false;
    }
    const CSecureBytes dataKey(plain.data(), keySize);
    m_cipher->setDecryptKey(dataKey);
    m_dataKey = dataKey;
    // These objects may carry the key of an earlier unlock. m_freeCiphers points into m_ciphers,
    // so both are emptied together, and readAheadPackages makes new ones with m_dataKey.
    m_ciphers.clear();
    m_freeCiphers.clear();
    m_tagKey = CSecureBytes(32);
    if (!miniCrypt::hkdfSha256(dataKey.data(), dataKey.size(), kTagInfo, m_tagKey.data(),
                               m_tagKey.size())) {
        return false;
    }
    m_unlocked = true;
    return true;
}

// Walks the chunks from the end of the source backwards, using the length each one repeats in its
// trailer. With end at 1000 and a length of 100, the chunk starts at 900 less kChunkFraming, and
// that start becomes the next end.
void CDecryptingStream::findTrailerPayload() {
    const std::int64_t back = m_source->getPosition();
    std::int64_t end = m_source->getSize();
    // A reader of its own, so that m_reader keeps its state; together with restoring the position
    // at the end, this lets beginPart go on as if nothing had been read.
    CChunkReader reader(m_source);
    bool found = false;
    while (end >= kChunkFraming) {
        m_source->seek(end - 16);
        reader.readTrailerAndReset();
        const ChunkId id = reader.getId();
        // Without this test a length larger than the space before end would give a negative start.
        if (reader.getLength() > end - kChunkFraming) {
            corrupt("missing ENCT block");
        }
        const std::int64_t start = end - reader.getLength() - kChunkFraming;
        // Coming from behind, reaching the data means that no trailer chunk follows it.
        if (id == kChunkEncData) {
            break;
        }
        if (id == kChunkEncTrailer) {
            m_source->seek(start);
            reader.reset();
            if (!reader.readHeader()) {
                corrupt("Chunk header expected.");
            }
            if (reader.getId() != kChunkEncTrailer) {
                corrupt("Unexpected chunk header.");
            }
            EncryptionHeader trailer;
            trailer.read(reader);
            if (trailer.payloadSize < 0) {
                corrupt("invalid data payload field in ENCT block");
            }
            // The trailer is parsed like a header, but only its payload size is taken over.
            m_header.payloadSize = trailer.payloadSize;
            found = true;
            break;
        }
        end = start;
    }
    if (!found) {
        corrupt("missing ENCT block");
    }
    m_source->seek(back);
}

bool CDecryptingStream::isSeekable() {
    // The payload size is needed because seek checks its range and finds the last package with it.
    return m_partOpen && m_source->isSeekable() && m_header.payloadSize >= 0;
}

// The length argument is ignored. A part has to be read to its end before the next can begin, and
// the first package is already loaded on return, so damage in it is reported here.
void CDecryptingStream::beginPart(std::int64_t) {
    if (!m_prepared) {
        throw CError(kWrongState, "CDecryptingStream: prepare has not been called");
    }
    if (m_cipher == nullptr || m_hash == nullptr || !m_unlocked) {
        throw CError(kWrongState, "CDecryptingStream: cipher or hash object not set.");
    }
    if (m_partOpen && !m_partEnded) {
        throw CError(kWrongState, "CDecryptingStream: end of part not yet reached.");
    }
    if (m_partOpen && m_source->isEndOfStream()) {
        throw CError(kEndOfStream, "CDecryptingStream: end of stream.");
    }
    if (!m_firstPartPending) {
        // An ended part has m_position at its full length, so this adds the whole part; m_position
        // returns to 0 further down.
        m_totalBefore += m_position;
        m_source->beginPart(-1);
        readEncryptionHeader(false);
    }
    m_firstPartPending = false;
    // A negative size means the header did not give it. It is looked up now, before the data chunk
    // is opened, so that the size check below can use it.
    if (m_header.payloadSize < 0 && m_source->isSeekable() && m_source->getSize() >= 0) {
        findTrailerPayload();
    }
    while (true) {
        if (!m_reader->readHeader() || m_reader->getId() == kChunkEncTrailer) {
            corrupt("missing ENCD block");
        }
        if (m_reader->getId() == kChunkEncData) {
            break;
        }
        m_reader->skipToEnd();
    }
    const std::int64_t s = m_header.packageSize;
    const std::int64_t frame = m_header.packageHeaderSize + m_header.packageTrailerSize;
    if (m_header.payloadSize >= 0 && m_reader->getLength() >= 0) {
        const std::int64_t payload = m_header.payloadSize;
        const std::int64_t rest = payload % s;
        const std::int64_t block = m_header.blockSize;
        // Full packages, then the rest padded to whole blocks, then 8 bytes for the last package's
        // length field. With payload 2500, package size 1024 and block 16, that is 2048 + 464 + 3
        // frames + 8. A payload that divides evenly has no rest, and an empty one still has one
        // package, hence the last term.
        const std::int64_t expected = payload / s * (s + frame) +
                                      (rest > 0 ? (rest + block - 1) / block * block + frame : 0) +
                                      8 + (payload == 0 ? frame : 0);
        if (expected != m_reader->getLength()) {
            corrupt("ENCD block has invalid size");
        }
    }
    // setNextPartNumber stores its number less one to make up for this step. The number enters the
    // package tags, so a wrong count fails a tagged part.
    ++m_partNumber;
    m_partOpen = true;
    m_partEnded = false;
    m_position = 0;
    m_packageNumber = 0;
    dropReadAhead();
    m_chain = m_header.iv;
    m_readNumber = 0;
    m_readStopped = false;
    m_plain = CSecureBytes(static_cast<std::size_t>(s));
    m_plainLength = 0;
    m_plainPos = 0;
    m_lastLoaded = false;
    loadPackage();
}

std::int64_t CDecryptingStream::storedPackageLength() const {
    // Size of a full package. The last one also stores a length field, but as nothing follows it
    // in the chunk, multiples of this size still give each package's start.
    return m_header.packageSize + m_header.packageHeaderSize + m_header.packageTrailerSize;
}

// Reads one stored package on the calling thread and notes where its pieces lie. A read error is
// kept in the job instead of thrown, so that the packages before it are still handed out first.
std::unique_ptr<CDecryptingStream::PackageJob> CDecryptingStream::readPackage() {
    std::unique_ptr<PackageJob> job;
    if (m_spareJobs.empty()) {
        job = std::make_unique<PackageJob>();
    } else {
        job = std::move(m_spareJobs.back());
        m_spareJobs.pop_back();
        job->failure = nullptr;
        job->readError = nullptr;
        job->task.reset();
    }
    try {
        const std::int64_t s = m_header.packageSize;
        const std::int64_t block = m_header.blockSize;
        const std::int32_t headerSize = m_header.packageHeaderSize;
        const std::int32_t trailerSize = m_header.packageTrailerSize;
        // Room for the largest case: a full package that is also the last, with its 8-byte length
        // field.
        job->raw.resize(static_cast<std::size_t>(s + 8 + headerSize + trailerSize));
        std::uint8_t* raw = job->raw.data();
        m_reader->read(raw, headerSize);
        std::int64_t at = headerSize;
        job->last = (raw[0] & kFlagLast) != 0;
        job->plainLength = s;
        if (job->last) {
            m_reader->read(raw + at, 8);
            std::memcpy(job->lengthField, raw + at, 8);
            job->plainLength = static_cast<std::int64_t>(loadU64(raw + at));
            at += 8;
            // Must come before the length is used, because it decides how many bytes are read into
            // raw. A stored value above the signed range turns negative and is caught too.
            if (job->plainLength < 0 || job->plainLength > s) {
                throw CError(kCorrupt, "CUnpackagingStream: last package has invalid size.");
            }
        } else {
            writeU64(job->lengthField, static_cast<std::uint64_t>(s));
        }
        // Rounds up to whole blocks: 452 bytes become 464 with 16-byte blocks, and 0 stays 0.
        const std::int64_t cipherLength = (job->plainLength + block - 1) / block * block;
        m_reader->read(raw + at, cipherLength);
        m_reader->read(raw + at + cipherLength, trailerSize);
        job->cipherAt = static_cast<std::size_t>(at);
        job->cipherLength = static_cast<std::size_t>(cipherLength);
        job->tagAt = static_cast<std::size_t>(at + cipherLength);
        // The CRC is the last four bytes of the trailer, and the tag, if there is one, starts the
        // trailer.
        job->crcAt = job->tagAt + static_cast<std::size_t>(trailerSize) - 4;
        writeU32(job->numbers, static_cast<std::uint32_t>(m_partNumber));
        writeU64(job->numbers + 4, m_readNumber);
        // The job must get the old value before m_chain moves on to this package's last ciphertext
        // block, which is what the next package needs. Taking it from the ciphertext is what
        // allows packages to be decrypted side by side.
        job->chain = m_chain;
        // An empty last package has no ciphertext block to copy.
        if (cipherLength >= block) {
            std::memcpy(m_chain.data(), raw + at + cipherLength - block,
                        static_cast<std::size_t>(block));
        }
        // A reused job holds a buffer swapped out of m_plain, which can have another part's
        // package size.
        if (job->plain.size() != static_cast<std::size_t>(s)) {
            job->plain = CSecureBytes(static_cast<std::size_t>(s));
        }
    } catch (...) {
        job->readError = std::current_exception();
        // The source's position is no longer known to be at a package start, so nothing more is
        // read until seek or beginPart sets it anew.
        m_readStopped = true;
        return job;
    }
    ++m_readNumber;
    if (job->last) {
        m_readStopped = true;
    }
    return job;
}

void CDecryptingStream::readAheadPackages() {
    // Two packages per thread keep the workers supplied while the caller copies: 8 threads give a
    // window of 16. A single thread reads one at a time.
    const auto window = static_cast<std::size_t>(m_threads > 1 ? 2 * m_threads : 1);
    if (m_threads > 1 && m_pool == nullptr) {
        m_pool = std::make_unique<CWorkerPool>(m_threads);
    }
    while (!m_readStopped && m_window.size() < window) {
        std::unique_ptr<PackageJob> job = readPackage();
        // Moving the unique_ptr into the window does not move the job, so this pointer stays valid
        // for the task.
        PackageJob* raw = job.get();
        m_window.push_back(std::move(job));
        // The failed job stays in the window without a cipher or a task, which is why loadPackage
        // and dropReadAhead test both for null.
        if (raw->readError != nullptr) {
            break;
        }
        // Cipher objects are made on demand and reused, so there are no more of them than packages
        // were ever in flight together.
        if (m_freeCiphers.empty()) {
            m_ciphers.push_back(m_cipher->createUnkeyed());
            m_ciphers.back()->setDecryptKey(m_dataKey);
            m_freeCiphers.push_back(m_ciphers.back().get());
        }
        raw->cipher = m_freeCiphers.back();
        m_freeCiphers.pop_back();
        const bool tagged = m_first.hasTag();
        // The task writes to its own job and only reads m_tagKey. An exception becomes a failure
        // text, so it too is reported at this package's place.
        raw->task = CPoolTask::start(m_pool.get(), [raw, tagged, this] {
            try {
                raw->check(m_tagKey, tagged);
            } catch (...) {
                raw->failure = "Data package could not be decrypted.";
            }
        });
    }
}

void CDecryptingStream::dropReadAhead() {
    for (std::unique_ptr<PackageJob>& job : m_window) {
        // Each task must end before the window is cleared, since that frees the job it works on;
        // its cipher then returns to the free list.
        if (job->task != nullptr) {
            job->task->finish();
        }
        if (job->cipher != nullptr) {
            m_freeCiphers.push_back(job->cipher);
            job->cipher = nullptr;
        }
    }
    m_window.clear();
}

// Makes the next package current, or throws the error found at its place. It must not be called
// after the last package, when the window has nothing left to take; read tests m_lastLoaded for
// that.
void CDecryptingStream::loadPackage() {
    readAheadPackages();
    std::unique_ptr<PackageJob> job = std::move(m_window.front());
    m_window.pop_front();
    if (job->task != nullptr) {
        job->task->finish();
    }
    if (job->cipher != nullptr) {
        // Given back before the errors below are thrown, so a failed package does not cost a
        // cipher object.
        m_freeCiphers.push_back(job->cipher);
        job->cipher = nullptr;
    }
    if (job->readError != nullptr) {
        std::rethrow_exception(job->readError);
    }
    if (job->failure != nullptr) {
        corrupt(job->failure);
    }
    // Reached only by a package that passed its checks. The swap hands the old buffer to the job
    // for its next use and saves an allocation.
    std::swap(m_plain, job->plain);
    ++m_packageNumber;
    m_plainLength = job->plainLength;
    m_plainPos = 0;
    m_lastLoaded = job->last;
    job->raw.clear();
    // Keeps as many spare jobs as a full window needs with several threads, 16 for 8 threads.
    if (m_spareJobs.size() < 2 * static_cast<std::size_t>(m_threads)) {
        m_spareJobs.push_back(std::move(job));
    }
    if (m_lastLoaded) {
        finishPart();
    } else {
        // The workers take the next packages while this one is read.
        readAheadPackages();
    }
}

// Runs when the last package is loaded, before its bytes are handed out, so an error in the rest
// of the part shows up ahead of them.
void CDecryptingStream::finishPart() {
    m_reader->finishChunk();
    // The rest of the part ("ENCT") is read through and checked; the part's reader stays on
    // "ENCD" so that seeking back works.
    CChunkReader rest(m_source);
    while (rest.readHeader()) {
        if (rest.getLength() < 0) {
            corrupt("Unexpected chunk header.");
        }
        rest.skipToEnd();
    }
    // m_packageNumber already counts the last package. Three packages of size 1024 with 452 bytes
    // in the last give 2 * 1024 + 452 = 2500, which must equal a known payload size.
    if (m_header.payloadSize >= 0 && m_packageNumber > 0 &&
        (static_cast<std::int64_t>(m_packageNumber) - 1) * m_header.packageSize + m_plainLength !=
            m_header.payloadSize) {
        corrupt("ENCD block has invalid size");
    }
}

// Returns fewer bytes than asked for only when the part ends. A null buffer moves the position
// without copying, which is how skip works.
std::int32_t CDecryptingStream::read(void* buffer, std::int32_t count) {
    if (!m_partOpen) {
        throw CError(kWrongState, "CDecryptingStream: prepare has not been called");
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count && !m_partEnded) {
        if (m_plainPos == m_plainLength) {
            if (m_lastLoaded) {
                m_partEnded = true;
                break;
            }
            loadPackage();
            continue;
        }
        const auto n = static_cast<std::int32_t>(
            std::min<std::int64_t>(count - done, m_plainLength - m_plainPos));
        if (out != nullptr) {
            std::memcpy(out + done, m_plain.data() + m_plainPos, static_cast<std::size_t>(n));
        }
        m_plainPos += n;
        m_position += n;
        done += n;
    }
    // Marks the end together with the last byte, not one call later. For an empty part, even a
    // read of 0 bytes sets it.
    if (m_lastLoaded && m_plainPos == m_plainLength) {
        m_partEnded = true;
    }
    return done;
}

void CDecryptingStream::seek(std::int64_t position) {
    if (!isSeekable()) {
        throw CError(kNotSupported, "CDecryptingStream:: Seek is not supported");
    }
    if (position < 0 || position > m_header.payloadSize) {
        throw CError(kBadArgument, "CDecryptingStream: invalid seek position.");
    }
    const std::int64_t s = m_header.packageSize;
    std::int64_t k = position / s;
    // The end of an evenly divided payload belongs to its last package: with size 1024 and payload
    // 2048, position 2048 would give package 2, which does not exist, so package 1 is loaded. An
    // empty payload stays at package 0.
    if (position == m_header.payloadSize && position > 0 && position % s == 0) {
        --k;
    }
    const std::int64_t packageStart = k * storedPackageLength();
    // Packages read ahead belong to the old place, and reading may have stopped at the part's end,
    // so both are reset before the reader moves.
    dropReadAhead();
    m_readStopped = false;
    if (k == 0) {
        m_chain = m_header.iv;
    } else {
        // The chain value is the previous package's last ciphertext block.
        m_reader->seek(packageStart - m_header.packageTrailerSize - m_header.blockSize);
        m_reader->read(m_chain.data(), m_header.blockSize);
    }
    m_reader->seek(packageStart);
    // Both numbers restart at k: the read number enters the tag, and loadPackage raises the other
    // to k + 1, the count finishPart relies on.
    m_packageNumber = static_cast<std::uint64_t>(k);
    m_readNumber = m_packageNumber;
    m_partEnded = false;
    loadPackage();
    // Set after loadPackage, which puts it at 0. Position 1500 with size 1024 loads package 1 and
    // starts at byte 476.
    m_plainPos = position - k * s;
    m_position = position;
    if (m_lastLoaded && m_plainPos == m_plainLength) {
        m_partEnded = true;
    }
}

}  // namespace zubarc
