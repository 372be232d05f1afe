/*
 * Round trips through the encrypting and decrypting streams, the stored layout between them, and
 * the errors that damage, wrong passwords and bad header values must give. encrypt() turns a list
 * of plain parts into encrypted ones in memory, Opened unlocks such a list with a password, and
 * readAllParts() drains either stream. The damage tests change single bytes in between:
 * dataStart() finds the packages, and fixPackageCrc() mends a checksum so that the damage gets as
 * far as the authentication tag. On the decrypting side the order is prepare(), cipher and hash,
 * key record, and only then the first part.
 */
#include "MemoryStreams.h"

#include "zubarc/ChunkReader.h"
#include "zubarc/Crypto.h"
#include "zubarc/DecryptingStream.h"
#include "zubarc/EncryptingStream.h"
#include "zubarc/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>

namespace zubarc::test {
namespace {

// Shared by encrypt() and Opened::unlock(): the count given on unlocking has to equal the one
// stored with the key record, otherwise unlocking throws instead of returning false.
constexpr std::int32_t kIterations = 1000;

// The standard fixes the output of std::mt19937, so a seed gives the same bytes on each run and
// platform. The cast keeps the low 8 bits of each 32-bit output.
Bytes pattern(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Built once and handed out by reference, so tests can compare against it repeatedly. The sizes
// pick three cases: an empty part, one short package, and 200000 bytes, which make three full
// packages of 65536 and a last one of 3392.
const std::vector<Bytes>& plainParts() {
    static const std::vector<Bytes> parts = {Bytes{}, pattern(100, 1), pattern(200000, 2)};
    return parts;
}

// Encrypts the parts under one password key record and returns the stored bytes part by part. The
// stream gets plain pointers to the objects declared above it, so it must stay the last one
// declared: it is then destroyed first.
std::vector<Bytes> encrypt(const std::vector<Bytes>& plain, const char* password, int threads = 0) {
    MemoryMultiPartStream source(plain);
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    CSystemRandomDataGenerator random;
    const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, kIterations);
    CEncryptingStream stream(&source, &cipher, &hash, &random, 65536, threads);
    stream.addPasswordKey(&cipher, &deriver, password);
    return readAllParts(stream, -1);
}

// A decrypting stream together with the objects it points to. Members are built in the order of
// declaration, so source has to stand before stream, whose constructor takes its address.
struct Opened {
    MemoryMultiPartStream source;
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    CDecryptingStream stream;
    explicit Opened(std::vector<Bytes> parts, int threads = 0)
        : source(std::move(parts)), stream(&source, threads) {}
    // Tries key record 0. A wrong password gives false, while parameters that differ from the
    // stored ones throw a CError. prepare() comes first because it reads and checks the header
    // that the later calls depend on.
    bool unlock(const char* password, std::int32_t iterations = kIterations) {
        stream.prepare();
        stream.setCipher(&cipher);
        stream.setHash(&hash);
        // Needed only while the record is opened, so it and the deriver may end with this call;
        // the cipher and hash for the data are members and last as long as the stream.
        CAESBlockCipher recordCipher;
        const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, iterations);
        return stream.unlockKeyRecord(password, 0, &recordCipher, &deriver);
    }
};

// Unlocks and reads all parts. Code 11 is thrown here, not by the stream, so that a refused
// password cannot be mistaken for empty output.
std::vector<Bytes> decryptAll(std::vector<Bytes> parts, const char* password) {
    Opened opened(std::move(parts));
    if (!opened.unlock(password)) {
        throw CError(11, "");
    }
    return readAllParts(opened.stream, -1);
}

// Offset of the first package of a part's "ENCD" content.
std::size_t dataStart(const Bytes& part) {
    // The first chunk's content length stands at offset 4, behind its 4-byte id. Adding
    // kChunkFraming steps over that whole chunk, header and trailer included, and kChunkHeaderSize
    // then steps over the header of the chunk that follows.
    return loadU64(part.data() + 4) + kChunkFraming + kChunkHeaderSize;
}

// Recomputes the CRC over the package from its flag byte up to the CRC and stores it right behind.
// For a full package lengthBeforeCrc is 1 + 65536 + 32 = 65569.
void fixPackageCrc(Bytes& part, std::size_t package, std::size_t lengthBeforeCrc) {
    writeU32(part.data() + package + lengthBeforeCrc,
             crc32(0, part.data() + package, lengthBeforeCrc));
}

TEST(Encryption, roundTripAndLayout) {
    const std::vector<Bytes> encrypted = encrypt(plainParts(), "pässword");
    ASSERT_EQ(encrypted.size(), 3u);
    // Payload 100: 112 bytes of ciphertext in one last package with tag and CRC.
    const std::size_t start = dataStart(encrypted[1]);
    // The content length stands 12 bytes before the content. A last package has 9 bytes in front,
    // a flag byte and the 8-byte payload length; 100 bytes of payload fill up to 112, the next
    // multiple of 16. With tag and CRC that makes 157.
    EXPECT_EQ(loadU64(encrypted[1].data() + start - 12), 9u + 112 + 32 + 4);
    EXPECT_EQ(encrypted[1][start], 3);  // last, and the stream goes on
    // The length behind the flag byte is that of the plain payload, 100 and not 112, which is how
    // the reader knows where the padding starts.
    EXPECT_EQ(loadU64(encrypted[1].data() + start + 1), 100u);
    EXPECT_EQ(decryptAll(encrypted, "pässword"), plainParts());
    // Same key records, different data IVs in every part.
    EXPECT_NE(Bytes(encrypted[0].begin() + start - 60, encrypted[0].begin() + start - 40),
              Bytes(encrypted[1].begin() + start - 60, encrypted[1].begin() + start - 40));
}

// A part ends when its last byte has been read, not when its trailer has been made: a read
// that stops inside the trailer leaves the rest of it for the next read.
TEST(Encryption, aReadEndingInsideTheTrailerLeavesItsRest) {
    // The trailer is longer than any of these: the size is that of a part with 1000 bytes of
    // payload plus its framing, and the first read stops this many bytes short of it.
    for (const std::int32_t rest : {1, 5, 100}) {
        MemoryMultiPartStream source({pattern(1000, 4)});
        CAESBlockCipher cipher;
        CSHA1Hash hash;
        CSystemRandomDataGenerator random;
        CEncryptingStream stream(&source, &cipher, &hash, &random);
        // No key record has been added; the part can be made without one, as nothing here is
        // decrypted again.
        stream.beginPart(-1);
        const auto length = static_cast<std::int32_t>(stream.getSize());
        ASSERT_GT(length, 1000);
        Bytes buffer(static_cast<std::size_t>(length));
        ASSERT_EQ(stream.read(buffer.data(), length - rest), length - rest);
        EXPECT_FALSE(stream.isAtEnd()) << rest << " bytes of the trailer are left";
        // Asks for far more than is left, so the count returned shows that exactly the held back
        // bytes come out and nothing after them.
        EXPECT_EQ(stream.read(buffer.data(), length), rest);
        EXPECT_TRUE(stream.isAtEnd());
        EXPECT_TRUE(stream.isEndOfStream());
    }
}

TEST(Encryption, seekingInsideAPart) {
    Opened opened(encrypt(plainParts(), "pw"));
    ASSERT_TRUE(opened.unlock("pw"));
    opened.stream.beginPart(-1);
    Bytes skip(1);
    // Drains the empty first part. The check for a positive count ends the loop even if the end is
    // only noticed by a read that returns nothing.
    while (!opened.stream.isAtEnd() && opened.stream.read(skip.data(), 1) > 0) {
    }
    opened.stream.beginPart(-1);
    // A null buffer skips the 100 bytes of the second part, so that the third can be begun at its
    // end.
    readFully(opened.stream, nullptr, 100);
    opened.stream.beginPart(-1);
    ASSERT_TRUE(opened.stream.isSeekable());
    // With packages of 65536 these are a place inside the third package, a jump back into the
    // first, the start of the second, the last byte of the second, and the end of the part. From
    // 131071 a single read must cross into the next package to give 10 bytes.
    for (const std::int64_t position : {150000LL, 7LL, 65536LL, 131071LL, 200000LL}) {
        opened.stream.seek(position);
        Bytes out(10);
        const std::int32_t got = opened.stream.read(out.data(), 10);
        // At position 200000 this is 0: seeking to the end is allowed and the read then returns
        // nothing.
        const auto expected = std::min<std::int64_t>(10, 200000 - position);
        ASSERT_EQ(got, expected) << position;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, plainParts()[2].begin() + position))
            << position;
    }
}

TEST(Encryption, passwordsAndParameters) {
    const std::vector<Bytes> encrypted = encrypt(plainParts(), "right");
    {
        Opened opened(encrypted);
        EXPECT_FALSE(opened.unlock("wrong"));
    }
    Opened opened(encrypted);
    try {
        // The password is right but the count is 1001 instead of 1000. That is a caller's mistake,
        // code 1, and must not look like a wrong password.
        opened.unlock("right", kIterations + 1);
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 1);
        EXPECT_STREQ(error.getMessage(),
                     "CDecryptingStream: key derivation algorithm uses wrong parameters.");
    }
    MemoryMultiPartStream source(plainParts());
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    CSystemRandomDataGenerator random;
    const CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver(16, kIterations);
    CEncryptingStream stream(&source, &cipher, &hash, &random);
    stream.addPasswordKey(&cipher, &deriver, "a");
    // Beginning the first part closes the list of key records, so a further password has to be
    // refused from here on.
    stream.beginPart(-1);
    try {
        stream.addPasswordKey(&cipher, &deriver, "b");
        ADD_FAILURE();
    } catch (const CError& error) {
        EXPECT_EQ(error.getCode(), 0);
        EXPECT_STREQ(error.getMessage(), "CEncryptingStream: Already initialized.");
    }
}

// Every zone of an encrypted part, damaged: a code 5 with its message, never a crash or
// wrong bytes.
TEST(Encryption, damageTable) {
    const std::vector<Bytes> encrypted = encrypt(plainParts(), "pw");
    const std::size_t start = dataStart(encrypted[2]);
    // Stored size of a package that is not the last: flag byte, 65536 bytes of ciphertext, tag and
    // CRC, 65573 in all. It has no length field, so the next package starts at start + full.
    const std::size_t full = 1 + 65536 + 32 + 4;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"ENCH salt", [](Bytes& b) { b[100] ^= 1; },
         "CFilterStream: Chunk contents CRC check failed."},
        {"ciphertext", [&](Bytes& b) { b[start + 10] ^= 1; },
         "CDecryptingStream: Data package failed CRC check."},
        {"ciphertext, CRC mended",
         [&](Bytes& b) {
             // Ciphertext begins one byte behind the flag, so offset 10 lies inside it. With the
             // CRC mended only the tag can still tell the change.
             b[start + 10] ^= 1;
             fixPackageCrc(b, start, full - 4);
         },
         "CDecryptingStream: Data package failed authentication."},
        {"tag, CRC mended",
         [&](Bytes& b) {
             // The tag fills the 32 bytes before the CRC, from full - 36 to full - 5, so full - 10
             // hits the tag itself.
             b[start + full - 10] ^= 1;
             fixPackageCrc(b, start, full - 4);
         },
         "CDecryptingStream: Data package failed authentication."},
        {"flags, CRC mended",
         [&](Bytes& b) {
             // The flag byte of the second package. The bit for a last package stays clear, so the
             // package is still read at full size, and the error shows that the tag covers the
             // flags too.
             b[start + full] = 2;
             fixPackageCrc(b, start + full, full - 4);
         },
         "CDecryptingStream: Data package failed authentication."},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> parts = encrypted;
        // Only the third part is changed, so the first two have to be read through before the
        // error comes up.
        c.damage(parts[2]);
        try {
            Opened opened(parts);
            ASSERT_TRUE(opened.unlock("pw"));
            readAllParts(opened.stream, -1);
            ADD_FAILURE() << c.what;
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), 5) << c.what;
            EXPECT_STREQ(error.getMessage(), c.message) << c.what;
        }
    }
    // Parts swapped: the tags bind each package to its part.
    std::vector<Bytes> swapped = {encrypted[0], encrypted[2], encrypted[1]};
    EXPECT_THROW(decryptAll(swapped, "pw"), CError);
}

// Packages are checked and decrypted ahead of the reader on several threads: whatever the
// thread count, the reader gets every byte before a damaged or missing package and then the
// error of that package, never a byte of it.
TEST(Encryption, packagesCheckedAheadFailAtTheirPlace) {
    constexpr std::size_t kPackage = 65536;
    constexpr std::size_t kPackages = 40;
    constexpr std::size_t kDamaged = 23;
    // 40 packages, the last one 5000 bytes short of full. Package 23 therefore has intact ones on
    // both sides, some of which may be decrypted before the reader gets there.
    const Bytes plain = pattern(kPackages * kPackage - 5000, 7);
    const std::vector<Bytes> encrypted = encrypt({plain}, "pw");
    const std::size_t stored = 1 + kPackage + 32 + 4;
    const std::size_t damaged = dataStart(encrypted[0]) + kDamaged * stored;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"intact", [](Bytes&) {}, nullptr},
        {"ciphertext", [&](Bytes& b) { b[damaged + 100] ^= 1; },
         "CDecryptingStream: Data package failed CRC check."},
        {"ciphertext, CRC mended",
         [&](Bytes& b) {
             b[damaged + 100] ^= 1;
             fixPackageCrc(b, damaged, stored - 4);
         },
         "CDecryptingStream: Data package failed authentication."},
        {"part cut inside the package", [&](Bytes& b) { b.resize(damaged + 1000); },
         "CChunkReader: unexpected end of part."},
    };
    for (const int threads : {1, 3, 8}) {
        for (const Case& c : cases) {
            // A fresh copy for each run, since the damage changes the bytes in place.
            std::vector<Bytes> parts = encrypted;
            c.damage(parts[0]);
            Opened opened(parts, threads);
            ASSERT_TRUE(opened.unlock("pw"));
            Bytes got;
            try {
                opened.stream.beginPart(-1);
                // 4096 divides 65536, so no read spans two packages. A read that throws can then
                // not hide good bytes of the package before, and got counts them exactly.
                Bytes buffer(4096);
                while (!opened.stream.isAtEnd()) {
                    const std::int32_t n = opened.stream.read(buffer.data(), 4096);
                    got.insert(got.end(), buffer.begin(), buffer.begin() + n);
                }
                EXPECT_EQ(c.message, nullptr) << c.what << ", " << threads << " threads";
                EXPECT_EQ(got, plain) << threads << " threads";
            } catch (const CError& error) {
                ASSERT_NE(c.message, nullptr) << error.getMessage();
                EXPECT_STREQ(error.getMessage(), c.message) << c.what << ", " << threads;
                // Package 23 counts from zero, so 23 * 65536 = 1507328 bytes must have arrived, no
                // fewer because of work done ahead and no more from the damaged package.
                ASSERT_EQ(got.size(), kDamaged * kPackage) << c.what << ", " << threads;
                EXPECT_TRUE(std::equal(got.begin(), got.end(), plain.begin())) << c.what;
            }
        }
    }
}

// Parts that end at a package's end, just behind it, inside the first or a later batch, made
// and read with one thread and with several.
TEST(Encryption, partsEndingAtPackageAndBatchBordersRoundTrip) {
    // In packages these are 1, 1 and a byte, 16, 17, 33 and a byte, and none. A payload that fills
    // its last package exactly must not be followed by an empty one that the reader takes for
    // data.
    const std::vector<Bytes> plain = {pattern(65536, 11),          pattern(65537, 12),
                                      pattern(16 * 65536, 13),     pattern(17 * 65536, 14),
                                      pattern(33 * 65536 + 1, 15), Bytes{}};
    // The thread counts of writer and reader vary independently, so the stored form has to be
    // readable whichever way it was made.
    for (const int writers : {1, 4}) {
        const std::vector<Bytes> encrypted = encrypt(plain, "pw", writers);
        for (const int readers : {1, 3}) {
            Opened opened(encrypted, readers);
            ASSERT_TRUE(opened.unlock("pw"));
            EXPECT_EQ(readAllParts(opened.stream, -1), plain) << writers << " " << readers;
        }
    }
}

// Values an untrusted header asks for are refused before any key derivation.
TEST(Encryption, hostileHeaderValues) {
    struct Case {
        const char* what;
        std::function<void(EncryptionHeader&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"10^9 iterations", [](EncryptionHeader& h) { h.records[0].iterationCount = 1000000000; },
         "CDecryptingStream: invalid key deriver iteration count"},
        {"2 KiB salt", [](EncryptionHeader& h) { h.records[0].salt.resize(2048); },
         "CDecryptingStream: invalid key derivation salt size"},
        {"key size 33", [](EncryptionHeader& h) { h.keySize = 33; },
         "CDecryptingStream: invalid cipher key size"},
        {"record block size 8", [](EncryptionHeader& h) { h.records[0].blockSize = 8; },
         "CDecryptingStream: invalid cipher block size"},
        {"hash size 64", [](EncryptionHeader& h) { h.hashSize = 64; },
         "CDecryptingStream: invalid hash size"},
    };
    // Each case starts from a header that is valid but for the one value changed, so the message
    // names that value and not some other fault.
    for (const Case& c : cases) {
        EncryptionHeader header;
        header.cipherName = "AES";
        header.blockSize = 16;
        header.keySize = 32;
        header.hashName = "SHA-1";
        header.hashSize = 20;
        KeyRecord record{"AES", 16,        32,        "PKCS#5_PBKDF2_SHA-1_HMAC",
                         2048,  Bytes(16), Bytes(16), Bytes(64)};
        header.records.push_back(record);
        header.packageSize = 65536;
        header.payloadSize = 0;
        header.iv = Bytes(16);
        // Has to come before contentLength(): a resized salt changes the length of the header.
        c.change(header);
        const std::int64_t length = header.contentLength();
        Bytes part(static_cast<std::size_t>(length) + kChunkFraming);
        writeChunkHeader(part.data(), chunkId("ENCH"), length);
        header.write(part.data() + kChunkHeaderSize);
        // The chunk gets a correct CRC over the changed content. Otherwise the checksum error
        // would come first and the value checks would not be reached.
        writeChunkTrailer(
            part.data() + kChunkHeaderSize + length, chunkId("ENCH"), length,
            crc32(0, part.data() + kChunkHeaderSize, static_cast<std::size_t>(length)));
        MemoryMultiPartStream source({part});
        CDecryptingStream stream(&source);
        const auto begin = std::chrono::steady_clock::now();
        try {
            stream.prepare();
            ADD_FAILURE() << c.what;
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), 5) << c.what;
            EXPECT_STREQ(error.getMessage(), c.message) << c.what;
        }
        // Shows that the refusal comes before the work: deriving a key with 1000000000 iterations
        // would take far longer than a second.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << c.what;
    }
}

TEST(Encryption, mersenneTwisterBytes) {
    CMersenneTwisterRandomDataGenerator random(5489);
    // Six bytes are one and a half 32-bit outputs, so the generator also has to cope with a length
    // that is no multiple of 4. Only the first four are compared.
    std::uint8_t bytes[6];
    random.generate(bytes, 6);
    // The first MT19937 output for the standard seed is 3499211612 (0xD091BB5C).
    EXPECT_EQ(loadU32(bytes), 3499211612u);
}

}  // namespace
}  // namespace zubarc::test
