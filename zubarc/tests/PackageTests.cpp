/*
 * Checks the package format and the compressors, the two layers between an archive's content and
 * its stored bytes. packageAll() runs a payload through CPackageBuilder, and CUnpackagingStream
 * has to give it back, know its length beforehand and refuse damage with the right code and
 * message. compressAll() does the same job for an ICompressor, whose output goes back through
 * CDecompressingStream or straight into the matching decompressor. The expected sizes are written
 * out as numbers, so a change of the stored layout shows up here.
 */
#include "MemoryStreams.h"

#include "zubarc/Bytes.h"
#include "zubarc/ChunkReader.h"
#include "zubarc/Compressor.h"
#include "zubarc/Package.h"
#include "zubarc/UnpackagingStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zubarc::test {
namespace {

constexpr std::int64_t kSize = 65536;

// Bytes from 0 to 6 only, so zlib has something to shrink; the seed makes them repeatable.
Bytes pattern(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random() % 7);
    }
    return bytes;
}

// Feeds the builder as a writer would: ask for free space, fill it, commit the count, and take the
// package when it is ready. The end value goes with the commit that carries the last payload byte.
Bytes packageAll(const Bytes& payload,
                 CPackageBuilder::Continuation end = CPackageBuilder::kEnded) {
    CPackageBuilder builder(kSize);
    Bytes out;
    std::size_t at = 0;
    do {
        std::int64_t freeBytes = 0;
        std::uint8_t* space = builder.getFreeSpace(freeBytes);
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(freeBytes), payload.size() - at);
        std::copy(payload.begin() + at, payload.begin() + at + n, space);
        at += n;
        // Known before the commit, so a payload that exactly fills a package closes that package
        // as the last one. An empty payload is last in the first round and still makes one
        // package.
        const bool last = at == payload.size();
        builder.commit(static_cast<std::int64_t>(n), last ? end : CPackageBuilder::kOpen);
        if (builder.isReady()) {
            std::int64_t length = 0;
            const std::uint8_t* package = builder.getPackage(length);
            out.insert(out.end(), package, package + length);
            if (last) {
                break;
            }
        }
    } while (true);
    return out;
}

TEST(Packages, sizesOfTheEdgeCases) {
    struct Case {
        std::size_t payload;
        std::size_t packaged;
        std::uint8_t lastFlags;
    };
    // A package that is not the last adds 5 bytes, flag and CRC, to its 65536. The last one adds
    // 13, because it also stores its 8-byte length. So 65536 bytes become 65549, and 65537 become
    // 65541 + 14 = 65555.
    for (const Case& c : {Case{0, 13, 1}, Case{1, 14, 1}, Case{65535, 65548, 1},
                          Case{65536, 65549, 1}, Case{65537, 65541 + 14, 1}}) {
        const Bytes packaged = packageAll(pattern(c.payload, 1));
        EXPECT_EQ(packaged.size(), c.packaged) << c.payload;
        EXPECT_EQ(static_cast<std::int64_t>(packaged.size()), packagedLength(kSize, c.payload));
    }
}

TEST(Packages, lengthArithmeticIsInverse) {
    for (std::int64_t n :
         {0LL, 1LL, 100LL, 65535LL, 65536LL, 65537LL, 131072LL, 1000000LL, 8388609LL}) {
        EXPECT_EQ(maxPayloadLength(kSize, packagedLength(kSize, n)), n) << n;
        // One stored byte less must hold less payload: 65555 bytes hold 65537, and 65554 must not.
        // For n = 0 nothing smaller exists, so the bound is raised to 1 and a result of 0 passes.
        EXPECT_LT(maxPayloadLength(kSize, packagedLength(kSize, n) - 1), n + (n == 0 ? 1 : 0)) << n;
    }
}

TEST(Packages, unpackingReadsBackAndChecks) {
    for (std::size_t length : {0u, 1u, 65536u, 65537u, 200000u}) {
        const Bytes payload = pattern(length, 2);
        const Bytes packaged = packageAll(payload);
        MemoryPartStream source(packaged);
        CUnpackagingStream unpack(&source, kSize, 1, 4, static_cast<std::int64_t>(packaged.size()));
        // Ten bytes more than the payload, so that surplus output would show in the size and not
        // be cut off unseen.
        Bytes out(length + 10);
        const std::int64_t got =
            readFully(unpack, out.data(), static_cast<std::int64_t>(out.size()));
        out.resize(static_cast<std::size_t>(got));
        EXPECT_EQ(out, payload) << length;
        EXPECT_TRUE(unpack.isAtEnd());
    }
}

TEST(Packages, damagedPackagesTable) {
    // Makes one full package of 65541 stored bytes and a last one with 70000 - 65536 = 4464 bytes
    // of payload. The last package's length field therefore stands at 65541 + 1.
    const Bytes payload = pattern(70000, 3);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::int64_t room;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"data byte", [](Bytes& b) { b[100] ^= 1; }, 0, 5, "CUnpackagingStream: CRC error."},
        {"flag byte", [](Bytes& b) { b[0] = 2; }, 0, 5, "CUnpackagingStream: CRC error."},
        {"length past room", [](Bytes& b) { writeU64(b.data() + 65541 + 1, 5000); }, 0, 5,
         "CUnpackagingStream: last package has invalid size."},
        {"room left over", [](Bytes&) {}, 10, 5,
         "CUnpackagingStream: last package ends too early."},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 3); }, -1, 4,
         "CUnpackagingStream: unexpected end of stream."},
    };
    for (const Case& c : cases) {
        Bytes packaged = packageAll(payload);
        // Measured before the damage. -1 leaves the length unknown to the unpacker, so the cut by
        // 3 bytes is found only when the source runs dry inside the final CRC.
        const std::int64_t room =
            c.room < 0 ? -1 : static_cast<std::int64_t>(packaged.size()) + c.room;
        c.damage(packaged);
        // The source really gets the additional bytes, so the error comes from the last package
        // ending before the announced room does, not from missing data.
        if (c.room > 0) {
            packaged.resize(packaged.size() + static_cast<std::size_t>(c.room));
        }
        MemoryPartStream source(packaged);
        CUnpackagingStream unpack(&source, kSize, 1, 4, room);
        Bytes out(payload.size());
        try {
            readFully(unpack, out.data(), static_cast<std::int64_t>(out.size()));
            ADD_FAILURE() << c.what;
        } catch (const CError& error) {
            EXPECT_EQ(error.getCode(), c.code) << c.what;
            EXPECT_STREQ(error.getMessage(), c.message) << c.what;
        }
    }
}

TEST(Packages, seekingTheUnpacker) {
    const Bytes payload = pattern(131072, 4);
    const Bytes packaged = packageAll(payload);
    MemoryPartStream source(packaged);
    CUnpackagingStream unpack(&source, kSize, 1, 4, static_cast<std::int64_t>(packaged.size()));
    // Worked out from the stored length alone, as nothing has been read yet: 65541 + 65549 stored
    // bytes hold two full packages of payload.
    ASSERT_EQ(unpack.getSize(), 131072);
    // Lands in the second package, 70000 - 65536 = 4464 bytes into its payload.
    unpack.seek(70000);
    std::uint8_t byte = 0;
    ASSERT_EQ(unpack.read(&byte, 1), 1);
    EXPECT_EQ(byte, payload[70000]);
    unpack.seek(131072);
    EXPECT_EQ(unpack.read(&byte, 1), 0);
    EXPECT_THROW(unpack.seek(131073), CError);
}

// Hands over the whole input at once and asks for flush and finish before the first compress()
// call. After that the output is collected in pieces of up to 4096 bytes until a call returns 0,
// which is taken as the end.
void compressAll(ICompressor& compressor, const Bytes& input, Bytes& out) {
    compressor.init();
    compressor.setInput(input.data(), static_cast<std::int32_t>(input.size()));
    compressor.requestSyncFlush();
    compressor.requestFinish();
    Bytes buffer(4096);
    while (true) {
        const std::int32_t got = compressor.compress(buffer.data(), 4096);
        out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        if (got == 0) {
            break;
        }
    }
}

TEST(Compressors, roundTripsThroughTheDecompressingStream) {
    const Bytes input = pattern(300000, 5);
    CZLibCompressor zlib;
    CXorCompressor xorCompressor;
    CZLibDecompressor zlibBack;
    CXorDecompressor xorBack;
    const std::pair<ICompressor*, IDecompressor*> pairs[] = {{&zlib, &zlibBack},
                                                             {&xorCompressor, &xorBack}};
    for (const auto& [compressor, decompressor] : pairs) {
        Bytes compressed;
        compressAll(*compressor, input, compressed);
        // The xor chain replaces each byte by one other, so its length cannot change. For zlib
        // only the upper bound can be relied on.
        if (compressor == &xorCompressor) {
            EXPECT_EQ(compressed.size(), input.size());
        } else {
            EXPECT_LE(static_cast<std::int64_t>(compressed.size()),
                      compressor->getMaxOutputLength(300000));
        }
        MemoryPartStream source(compressed);
        CDecompressingStream stream(&source, -1, decompressor);
        // One byte of spare room, so that output longer than the input would be noticed.
        Bytes out(input.size() + 1);
        out.resize(static_cast<std::size_t>(
            readFully(stream, out.data(), static_cast<std::int64_t>(out.size()))));
        EXPECT_EQ(out, input) << compressor->getName();
        EXPECT_TRUE(stream.isAtEnd());
    }
    // Bytes that no compressor made have to end in a CError, not in output.
    Bytes garbage = pattern(100, 6);
    MemoryPartStream source(garbage);
    CDecompressingStream stream(&source, -1, &zlibBack);
    Bytes out(1000);
    EXPECT_THROW(stream.read(out.data(), 1000), CError);
}

// The stored xor layout, byte by byte: every byte is the input byte xor the byte written
// before it, the first one xor kXorStart. Rooms and inputs of odd sizes cross word borders.
TEST(Compressors, xorChainKeepsItsStoredBytes) {
    std::mt19937 random(9);
    Bytes input(1000);
    for (auto& byte : input) {
        // All byte values can occur here, unlike in pattern(), so each bit of the chain gets
        // exercised.
        byte = static_cast<std::uint8_t>(random());
    }
    Bytes expected(input.size());
    std::uint8_t previous = kXorStart;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // previous takes the byte just written, not the input byte. Two equal input bytes thus
        // cancel out: after 5, 5 the chain is back at kXorStart.
        previous = expected[i] = static_cast<std::uint8_t>(input[i] ^ previous);
    }
    for (const std::int32_t piece : {1, 3, 7, 8, 9, 15, 16, 17, 63, 1000}) {
        CXorCompressor compressor;
        // Called once for the whole chain. Calling it again for each piece would start over from
        // kXorStart and break the link to the piece before.
        compressor.init();
        Bytes chained;
        for (std::size_t at = 0; at < input.size(); at += static_cast<std::size_t>(piece)) {
            // The last piece may be shorter: pieces of 7 cover 994 bytes and leave 6.
            const auto n = static_cast<std::int32_t>(
                std::min<std::size_t>(static_cast<std::size_t>(piece), input.size() - at));
            compressor.setInput(input.data() + at, n);
            Bytes out(static_cast<std::size_t>(n));
            std::int32_t done = 0;
            // Rooms of a different odd size than the input pieces.
            while (done < n) {
                done += compressor.compress(out.data() + done, std::min(n - done, piece + 2));
            }
            chained.insert(chained.end(), out.begin(), out.end());
        }
        EXPECT_EQ(chained, expected) << piece;

        CXorDecompressor decompressor;
        // The decompressor has to carry the last stored byte from one piece to the next in the
        // same way, since each output byte needs the stored byte before it.
        decompressor.init();
        Bytes back;
        for (std::size_t at = 0; at < expected.size(); at += static_cast<std::size_t>(piece)) {
            const auto n = static_cast<std::int32_t>(
                std::min<std::size_t>(static_cast<std::size_t>(piece), expected.size() - at));
            decompressor.setInput(expected.data() + at, n);
            Bytes out(static_cast<std::size_t>(n));
            std::int32_t done = 0;
            while (done < n) {
                done += decompressor.decompress(out.data() + done, std::min(n - done, piece + 2));
            }
            back.insert(back.end(), out.begin(), out.end());
        }
        EXPECT_EQ(back, input) << piece;
    }
}

TEST(Compressors, zlibBounds) {
    const CZLibCompressor zlib;
    // Even empty input needs 13 bytes, so 13 is the smallest bound there is.
    EXPECT_EQ(zlib.getMaxOutputLength(0), 13);
    for (std::int64_t c : {0LL, 13LL, 14LL, 100LL, 65536LL, 1000000LL, 3000000000LL}) {
        const std::int64_t x = zlib.getMaxInputLength(c);
        // For a room below 13 no input fits; the answer is then judged against 13, the bound for
        // no input at all.
        EXPECT_LE(zlib.getMaxOutputLength(x), std::max<std::int64_t>(c, 13)) << c;
        if (c > 100) {
            // The other direction: the answer must not be too timid. With 200 more input bytes the
            // bound has to go past the room. The last value, 3000000000, does not fit into 32
            // bits, so both functions have to count in 64.
            EXPECT_GT(zlib.getMaxOutputLength(x + 200), c) << c;
        }
    }
}

}  // namespace
}  // namespace zubarc::test
