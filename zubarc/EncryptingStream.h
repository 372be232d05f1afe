#pragma once
// CEncryptingStream wraps a multi-part stream (not owned): each part becomes "ENCH", an
// "ENCD" of AES-CBC packages and "ENCT". A random data key encrypts the data; key records
// hold it encrypted under password-derived keys. Every package carries an HMAC-SHA-256 tag
// (key from the data key by HKDF) over part number, package number, flags, length and
// ciphertext, in front of its CRC. Packages are made a few at a time: the cipher chain runs on
// the caller's thread, each package's tag and CRC on a worker pool meanwhile. The algorithm
// objects are not owned. Called by one thread.

#include "zubarc/Crypto.h"
#include "zubarc/EncryptionHeader.h"
#include "zubarc/PartStream.h"
#include "zubarc/WorkerPool.h"

#include <exception>
#include <memory>
#include <vector>

namespace zubarc {

class CEncryptingStream : public IMultiPartStream {
public:
    // threads: the pool's size, 0 for the machine's cores (at most 8), 1 for none (the
    // default: beside the writer's compression workers on a busy machine, a pool of its own
    // made the backup slower, as the backup benchmark shows).
    CEncryptingStream(IMultiPartStream* source, IBlockCipher* cipher, IHash* hash,
                      IRandomDataGenerator* random, std::int64_t packageSize = 65536,
                      int threads = 1);
    ~CEncryptingStream() override;

    void addPasswordKey(IBlockCipher* recordCipher, const IKeyDeriver* deriver,
                        const char* password);
    // Back to the state before the first part with the same data key and key records: the
    // parts begun again repeat the initialisation vectors and padding of the first pass, so
    // their bytes are the same as long as the wrapped stream (restarted by the caller)
    // repeats its own. No password is needed again.
    void restart();

    std::int64_t getMinPartLength() override;
    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    // The part's last byte has been read (its trailer made is not enough).
    bool isAtEnd() override { return m_partBegun && m_stage == kDone && m_outPos == m_out.size(); }
    bool isEndOfStream() override { return isAtEnd() && m_source->isEndOfStream(); }
    std::int64_t getSize() override;
    std::int64_t getPosition() override { return m_partPosition; }
    bool isSeekable() override { return false; }
    void seek(std::int64_t) override;
    std::int32_t getPartNumber() override { return m_partNumber; }
    std::int64_t getMaxPartLength() override { return m_maxPartLength; }
    std::int64_t getTotalPosition() override { return m_totalPosition; }
    std::int64_t getUsedPartLength(std::int64_t maxPartLength) override;
    // Known when the wrapped stream can estimate and what remains fits into the current part
    // (the first one before any part is begun); -1 and -1 otherwise.
    std::int64_t estimateTotalLength(std::int64_t maxPartLength, std::int32_t& partCount) override;

    // Length arithmetic of one part.
    std::int64_t encryptedLength(std::int64_t payload) const;
    std::int64_t partOverhead() const;
    std::int64_t maxPayload(std::int64_t partLength) const;

private:
    enum Stage { kHeader, kDataHeader, kPackages, kDataTrailer, kTrailer, kDone };
    struct PendingKey {
        IBlockCipher* cipher;
        const IKeyDeriver* deriver;
        CSecureBytes key;
        std::vector<std::uint8_t> salt;
    };
    void prepare();
    void produce();
    // Up to one package per place of the batch; the tags and CRCs are done when it returns.
    void buildPackages();
    // One package at the end of m_out (room reserved); its tag and CRC are submitted as a job.
    std::size_t buildPackage(std::size_t start, std::vector<std::shared_ptr<CPoolTask>>& jobs);
    void emitHeaderChunk(ChunkId id);
    // Random bytes of the parts (initialisation vectors, padding): drawn on the first pass and
    // kept, handed out again in the same order after a restart.
    void draw(std::uint8_t* buffer, std::size_t length);

    IMultiPartStream* m_source;
    IBlockCipher* m_cipher;
    IHash* m_hash;
    IRandomDataGenerator* m_random;
    std::int64_t m_packageSize;
    std::vector<PendingKey> m_pendingKeys;
    bool m_prepared = false;
    EncryptionHeader m_header;
    CSecureBytes m_dataKey;
    CSecureBytes m_tagKey;
    std::vector<std::uint8_t> m_chain;

    std::int32_t m_partNumber = -1;
    bool m_partBegun = false;
    std::int64_t m_maxPartLength = -1;
    std::int64_t m_partPosition = 0;
    std::int64_t m_totalPosition = 0;
    Stage m_stage = kDone;
    std::uint64_t m_packageNumber = 0;
    std::int64_t m_dataStart = 0;
    std::int64_t m_partPayload = -1;
    std::uint32_t m_dataCrc = 0;
    bool m_sourceEnded = false;
    bool m_haveReadAhead = false;
    std::uint8_t m_readAhead = 0;
    CSecureBytes m_plain;
    CSecureBytes m_drawn;
    std::size_t m_drawnPosition = 0;
    OutputBytes m_out;
    std::size_t m_outPos = 0;
    int m_threads;
    std::unique_ptr<CWorkerPool> m_pool;
    // A failure of the wrapped stream behind the packages made before it: raised once they
    // have been read.
    std::exception_ptr m_pendingError;
};

}  // namespace zubarc
