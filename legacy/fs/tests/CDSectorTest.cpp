/*
 * Checks the sector encoding, scrambling and CRC routines of CDSector.h against slow reference
 * versions written here bit by bit, so a wrong lookup table in the tested code cannot also hide in
 * the expected value. Sector tests start from seeded random bytes, keep a copy, encode in place,
 * then check both what had to change and what had to stay. Parity is not recomputed: the finished
 * sector is read back as code words whose syndromes must vanish. The last tests follow a shared
 * text block through copying, writing, growing and release.
 */
#include "legacy/fs/CDSector.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Sector = std::array<uint8_t, kRawSectorSize>;

// --- Reference routines, bit by bit and without tables ------------------------------------

// The EDC of ECMA-130: x^32 + x^31 + x^16 + x^15 + x^4 + x^3 + x + 1, least significant bit
// first. Each bit of the polynomial is applied on its own.
uint32_t referenceEdc(const uint8_t* data, size_t length) {
    // The x^32 term is left out because it stands for the bit that is shifted out. Exponent e
    // lands on bit 31 - e since the register runs low bit first: 31 goes to bit 0, 0 goes to bit
    // 31, and the whole mask becomes 0xD8018001.
    const int exponents[] = {31, 16, 15, 4, 3, 1, 0};
    uint32_t reflected = 0;
    for (int e : exponents) {
        reflected |= 1u << (31 - e);
    }
    uint32_t r = 0;
    for (size_t i = 0; i < length; ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool in = ((data[i] >> bit) & 1) != ((r & 1) != 0);
            r >>= 1;
            if (in) {
                r ^= reflected;
            }
        }
    }
    return r;
}

// The mirror image of referenceEdc: data bits enter high bit first and the register shifts left,
// so the polynomial 0x1021 is used unreflected. The bit leaving at the top must be read before the
// shift drops it.
uint16_t referenceCrc16(const uint8_t* data, size_t length) {
    uint16_t r = 0;
    for (size_t i = 0; i < length; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool in = ((data[i] >> bit) & 1) != ((r >> 15) != 0);
            r = static_cast<uint16_t>(r << 1);
            if (in) {
                r ^= 0x1021;
            }
        }
    }
    return r;
}

// Multiplication in GF(2^8) over x^8 + x^4 + x^3 + x^2 + 1, shift and add.
uint8_t gfMul(uint8_t a, uint8_t b) {
    // Example: 0x80 times 2 adds nothing in the first round, doubles a to 0x100, reduces it to
    // 0x1D, and the second round adds that to p.
    uint8_t p = 0;
    for (int i = 0; i < 8; ++i) {
        if (b & 1) {
            p ^= a;
        }
        const bool carry = a & 0x80;
        a = static_cast<uint8_t>(a << 1);
        if (carry) {
            a ^= 0x1D;
        }
        b >>= 1;
    }
    return p;
}

uint8_t gfPow(uint8_t base, int e) {
    uint8_t r = 1;
    while (e-- > 0) {
        r = gfMul(r, base);
    }
    return r;
}

// Both syndromes of a code word with the check matrix [1 ... 1; a^(n-1) ... a^0] are zero.
bool syndromesZero(const std::vector<uint8_t>& word) {
    // The first byte gets the weight 2^(n-1) and the last one 2^0, so the order in which callers
    // push bytes matters. The first sum alone would miss two swapped bytes; the weighted one
    // catches them.
    const int n = static_cast<int>(word.size());
    uint8_t s0 = 0;
    uint8_t s1 = 0;
    for (int i = 0; i < n; ++i) {
        s0 ^= word[i];
        s1 ^= gfMul(gfPow(2, n - 1 - i), word[i]);
    }
    return s0 == 0 && s1 == 0;
}

// Byte b (0 high, 1 low in the coding) of word w of the 1118 words from byte 12.
uint8_t wordByte(const Sector& s, int w, int b) {
    // The Q parity lies behind the 1118 words and is read here too: the highest word asked for is
    // 1169, whose low byte is byte 2351.
    return s[12 + 2 * w + b];
}

// Every P code word (43 word columns of 26 words) and every Q code word (26 word diagonals of
// 43 words plus the two parity words) checks out, for both byte planes.
void expectParityConsistent(const Sector& s) {
    for (int b = 0; b < 2; ++b) {
        for (int np = 0; np < 43; ++np) {
            std::vector<uint8_t> word;
            for (int mp = 0; mp < 26; ++mp) {
                word.push_back(wordByte(s, np + 43 * mp, b));
            }
            EXPECT_TRUE(syndromesZero(word)) << "P column " << np << " plane " << b;
        }
        for (int nq = 0; nq < 26; ++nq) {
            std::vector<uint8_t> word;
            for (int mq = 0; mq < 43; ++mq) {
                // A step of 44 words goes one row down and one column right, and the modulo wraps
                // from the last row to the top. For nq = 25, mq = 1 this is 1119 % 1118 = word 1.
                // The diagonals also run through the P parity in rows 24 and 25, so an encoder has
                // to finish P before Q.
                word.push_back(wordByte(s, (44 * mq + 43 * nq) % 1118, b));
            }
            word.push_back(wordByte(s, 43 * 26 + nq, b));
            word.push_back(wordByte(s, 44 * 26 + nq, b));
            EXPECT_TRUE(syndromesZero(word)) << "Q diagonal " << nq << " plane " << b;
        }
    }
}

uint32_t le32(const uint8_t* p) {
    // The top byte is widened first because shifting it as an int could reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The standard fixes the output of mt19937, so a seed gives the same sector on every platform and
// a failure can be repeated.
Sector randomSector(unsigned seed) {
    std::mt19937 rng(seed);
    Sector s;
    for (auto& b : s) {
        b = static_cast<uint8_t>(rng());
    }
    return s;
}

// --- Tests ---------------------------------------------------------------------------------

TEST(CDSectorTest, HeaderCarriesSyncBcdAddressAndMode) {
    struct Case {
        int32_t lba;
        uint8_t mode;
        uint8_t minute, second, frame;
    };
    const Case cases[] = {
        {0, 1, 0x00, 0x02, 0x00},      {4499, 2, 0x01, 0x01, 0x74}, {74, 1, 0x00, 0x02, 0x74},
        {75, 1, 0x00, 0x03, 0x00},     {-150, 1, 0x00, 0x00, 0x00}, {-151, 1, 0x99, 0x59, 0x74},
        {449849, 2, 0x99, 0x59, 0x74},
    };
    const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lba);
        Sector s = randomSector(1);
        writeSectorHeader(s.data(), c.lba, c.mode);
        EXPECT_EQ(std::memcmp(s.data(), sync, 12), 0);
        EXPECT_EQ(s[12], c.minute);
        EXPECT_EQ(s[13], c.second);
        EXPECT_EQ(s[14], c.frame);
        EXPECT_EQ(s[15], c.mode);
    }
}

TEST(CDSectorTest, EdcMatchesTheBitwiseReference) {
    EXPECT_EQ(sectorEdc(nullptr, 0), 0u);
    const Sector s = randomSector(7);
    // The three long lengths are the spans the encoders cover in the tests below; 1 and 3 are
    // there for input that does not fill a 32-bit word.
    for (size_t length : {1u, 3u, 2056u, 2064u, 2332u}) {
        EXPECT_EQ(sectorEdc(s.data(), length), referenceEdc(s.data(), length)) << length;
    }
}

TEST(CDSectorTest, Mode1SectorsGetEdcZerosAndParity) {
    for (unsigned seed : {11u, 12u}) {
        Sector s = randomSector(seed);
        writeSectorHeader(s.data(), 1234, 1);
        const Sector before = s;
        encodeMode1(s.data());
        // In mode 1 the EDC covers sync and header as well, bytes 0 to 2063. The eight bytes after
        // it held random values, so finding zeros proves they were written, and the parity check
        // needs them in place because its words span them.
        EXPECT_EQ(std::memcmp(s.data(), before.data(), 2064), 0);
        EXPECT_EQ(le32(&s[2064]), referenceEdc(s.data(), 2064));
        for (int i = 2068; i < 2076; ++i) {
            EXPECT_EQ(s[i], 0) << i;
        }
        expectParityConsistent(s);
    }
}

TEST(CDSectorTest, Mode2Form1ParityIgnoresTheHeader) {
    Sector s = randomSector(21);
    writeSectorHeader(s.data(), 99999, 2);
    const Sector before = s;
    encodeMode2Form1(s.data());
    EXPECT_EQ(std::memcmp(s.data(), before.data(), 2072), 0);
    EXPECT_EQ(le32(&s[2072]), referenceEdc(s.data() + 16, 2056));
    // The parity is computed as if header bytes 12 to 15 were zero, while the real header stays in
    // the sector. Clearing them in a copy makes the code words check out; the sync bytes cleared
    // along with them are never part of a word.
    Sector headerless = s;
    std::memset(headerless.data(), 0, 16);
    expectParityConsistent(headerless);
}

TEST(CDSectorTest, Mode2Form2GetsOnlyTheEdc) {
    Sector s = randomSector(31);
    writeSectorHeader(s.data(), 5, 2);
    const Sector before = s;
    encodeMode2Form2(s.data());
    EXPECT_EQ(std::memcmp(s.data(), before.data(), 2348), 0);
    EXPECT_EQ(le32(&s[2348]), referenceEdc(s.data() + 16, 2332));
}

TEST(CDSectorTest, ScramblingUsesTheLfsrSequenceAndUndoesItself) {
    // s(n) = s(n-15) xor s(n-14), started with a single 1 bit; bytes take the bits low first.
    std::vector<int> bits = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    while (bits.size() < (kRawSectorSize - 12) * 8) {
        const size_t n = bits.size();
        bits.push_back(bits[n - 15] ^ bits[n - 14]);
    }
    Sector zero{};
    // Scrambling is an xor, so a zero sector shows the bare sequence. Bit 15 is the first new 1
    // (bit 0 xor bit 1), which makes the second byte 0x80. The 12 sync bytes must stay untouched.
    scrambleSector(zero.data());
    const uint8_t start[8] = {0x01, 0x80, 0x00, 0x60, 0x00, 0x28, 0x00, 0x1E};
    EXPECT_EQ(std::memcmp(&zero[12], start, 8), 0);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(zero[i], 0);
    }
    for (size_t j = 0; j < kRawSectorSize - 12; ++j) {
        uint8_t expected = 0;
        for (int b = 0; b < 8; ++b) {
            expected = static_cast<uint8_t>(expected | bits[j * 8 + b] << b);
        }
        ASSERT_EQ(zero[12 + j], expected) << j;
    }
    Sector s = randomSector(41);
    const Sector original = s;
    scrambleSector(s.data());
    EXPECT_NE(s, original);
    scrambleSector(s.data());
    EXPECT_EQ(s, original);
}

TEST(CDSectorTest, Crc16IsTheCcittCrcWithZeroStart) {
    struct Case {
        const char* text;
        uint16_t crc;
    };
    const Case cases[] = {{"", 0x0000}, {"abc", 0x9DD6}, {"123456789", 0x31C3}};
    for (const auto& c : cases) {
        EXPECT_EQ(crc16(c.text, std::strlen(c.text)), c.crc) << c.text;
    }
    const Sector s = randomSector(51);
    EXPECT_EQ(crc16(s.data(), s.size()), referenceCrc16(s.data(), s.size()));
}

TEST(SharedWideTextTest, WritingCopiesASharedBlockAndKeepsAPrivateOne) {
    SharedWideText a(u"volume");
    SharedWideText b = a;
    EXPECT_TRUE(a.sharesBlockWith(b));
    EXPECT_EQ(a.refCount(), 2);

    // With -1 the text keeps its length. As the block is shared, b moves to a copy of its own
    // before writing, and it counts as being written until endWrite.
    char16_t* text = b.makeWritable(-1);
    EXPECT_FALSE(a.sharesBlockWith(b));
    EXPECT_EQ(a.refCount(), 1);
    EXPECT_EQ(b.refCount(), 1);
    EXPECT_EQ(b.writerCount(), 1);
    text[0] = u'V';
    b.endWrite();
    EXPECT_EQ(b.writerCount(), 0);
    EXPECT_EQ(std::u16string(a.text()), u"volume");
    EXPECT_EQ(std::u16string(b.text()), u"Volume");

    // Private and with room: the block stays.
    const char16_t* before = b.text();
    EXPECT_EQ(b.makeWritable(3), before);
    b.endWrite();
    EXPECT_EQ(std::u16string(b.text()), u"Vol");

    // More than the room: a bigger block with the text kept.
    char16_t* grown = b.makeWritable(20);
    EXPECT_GE(b.capacity(), 20);
    EXPECT_EQ(std::u16string(grown), u"Vol");
    // Ten units are nine characters and the terminator, which the text needs at its new end.
    std::memcpy(grown + 3, u"ume label", 10 * sizeof(char16_t));
    b.endWrite();
    EXPECT_EQ(std::u16string(b.text()), u"Volume label");
}

TEST(SharedWideTextTest, AnEmptyOwnerGetsABlockAndReleaseLetsGo) {
    SharedWideText t;
    EXPECT_EQ(std::u16string(t.text()), u"");
    char16_t* text = t.makeWritable(-1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(t.refCount(), 1);
    t.endWrite();

    SharedWideText other = t;
    other.release();
    // A count of 0 means the owner holds no block any more; the other owner keeps it.
    EXPECT_EQ(other.refCount(), 0);
    EXPECT_EQ(t.refCount(), 1);
}

}  // namespace
