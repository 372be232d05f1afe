#pragma once
// CDecryptingStream reads what CEncryptingStream wrote, from a multi-part source (not owned):
// prepare reads the first "ENCH", unlockKeyRecord opens the data key with a password, then
// each part's packages are read whole, checked (CRC, and the HMAC tag when the header
// announces one) before any byte of them is handed out, and decrypted. Packages are read ahead
// in order, a fixed number at a time, and checked and decrypted on a worker pool (each with a
// cipher object of its own); what a package holds, or the error found at its place, is handed
// out when the reader reaches it. Seekable when the source is and the part's payload size is
// known. Called by one thread; CError.

#include "zubarc/ChunkReader.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptionHeader.h"
#include "zubarc/PartStream.h"
#include "zubarc/WorkerPool.h"

#include <deque>
#include <memory>
#include <vector>

namespace zubarc {

class CDecryptingStream : public IMultiPartStream {
public:
    // threads: the pool's size, 0 for the machine's cores (at most 8), 1 for none.
    explicit CDecryptingStream(IMultiPartStream* source, int threads = 0);
    ~CDecryptingStream() override;

    void prepare();
    const std::string& getCipherName() const { return m_first.cipherName; }
    const std::string& getHashName() const { return m_first.hashName; }
    std::int32_t getKeyRecordCount() const;
    const std::string& getRecordCipherName(std::int32_t i) const;
    const std::string& getRecordDeriverName(std::int32_t i) const;
    std::int32_t getRecordIterationCount(std::int32_t i) const;
    std::int32_t getRecordSaltLength(std::int32_t i) const;
    void setCipher(IBlockCipher* cipher);
    void setHash(IHash* hash);
    bool unlockKeyRecord(const char* password, std::int32_t index, IBlockCipher* recordCipher,
                         const IKeyDeriver* deriver);

    // The number the next part carries in the package tags, for callers that open parts out
    // of order (the index is read from the final part backwards).
    void setNextPartNumber(std::int32_t number) { m_partNumber = number - 1; }
    void beginPart(std::int64_t maxPartLength) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override { return read(nullptr, count); }
    bool isAtEnd() override { return m_partOpen && m_partEnded; }
    bool isEndOfStream() override { return isAtEnd() && m_source->isEndOfStream(); }
    std::int64_t getSize() override { return m_partOpen ? m_header.payloadSize : -1; }
    std::int64_t getPosition() override { return m_position; }
    bool isSeekable() override;
    void seek(std::int64_t position) override;
    std::int32_t getPartNumber() override { return m_partNumber; }
    std::int64_t getMaxPartLength() override { return -1; }
    std::int64_t getTotalPosition() override { return m_totalBefore + m_position; }

private:
    void readEncryptionHeader(bool first);
    void checkAgainstFirst(const EncryptionHeader& header) const;
    void findTrailerPayload();
    struct PackageJob;
    void loadPackage();
    // Reads packages whole until the window is full, the part's last package or a failure.
    void readAheadPackages();
    std::unique_ptr<PackageJob> readPackage();
    // Waits for the packages being checked and drops them.
    void dropReadAhead();
    void finishPart();
    std::int64_t storedPackageLength() const;

    IMultiPartStream* m_source;
    std::unique_ptr<CChunkReader> m_reader;
    EncryptionHeader m_first;
    EncryptionHeader m_header;
    IBlockCipher* m_cipher = nullptr;
    IHash* m_hash = nullptr;
    bool m_prepared = false;
    bool m_unlocked = false;
    CSecureBytes m_tagKey;
    CSecureBytes m_dataKey;
    int m_threads;
    std::unique_ptr<CWorkerPool> m_pool;
    // Cipher objects for the packages in flight, each used by one of them at a time.
    std::vector<std::unique_ptr<IBlockCipher>> m_ciphers;
    std::vector<IBlockCipher*> m_freeCiphers;

    bool m_partOpen = false;
    bool m_partEnded = false;
    bool m_firstPartPending = false;
    std::int32_t m_partNumber = -1;
    std::int64_t m_position = 0;
    std::int64_t m_totalBefore = 0;
    std::uint64_t m_packageNumber = 0;
    // Read side: the chain value behind the last package read, the next package's number.
    std::vector<std::uint8_t> m_chain;
    std::uint64_t m_readNumber = 0;
    bool m_readStopped = false;
    std::deque<std::unique_ptr<PackageJob>> m_window;
    std::vector<std::unique_ptr<PackageJob>> m_spareJobs;
    CSecureBytes m_plain;
    std::int64_t m_plainLength = 0;
    std::int64_t m_plainPos = 0;
    bool m_lastLoaded = false;
};

}  // namespace zubarc
