/*
 * Checks an LZW decoder against hand-made code sequences, against an encoder that mirrors its
 * table growth, and against GIF files whose pixels another decoder has read. Codes are packed
 * least significant bit first into bytes, the decoder's input is set to those bytes, and decode
 * writes fixed-width symbols to a bit writer, from which unpack reads them back for comparison. An
 * output must be set before decode is called. The code table outlives a decode call, so a stream
 * may be fed in pieces, with the caller carrying over the unread bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "vanto/core/Exception.h"
#include "vanto/data/BitStream.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/LZWDecoder.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Symbols = std::vector<std::uint32_t>;
using Codes = std::vector<std::pair<std::uint32_t, std::int32_t>>;  // code, width

// The caller gives the width of each code, so a test fully controls the bit layout. Two 9-bit
// codes make 18 bits and take three bytes; the six bits left over are too few for another code.
Bytes packCodes(const Codes& codes) {
    CBitWriter writer(kBitsLeastSignificantFirst, 16);
    for (const auto& [code, width] : codes) {
        writer.writeBits(code, width);
    }
    // The bytes are copied out because the writer and its buffer end with this function.
    return Bytes(writer.getData(), writer.getData() + writer.getByteSize());
}

// The symbols written by the decoder, each width bits wide.
Symbols unpack(const CBitWriter& writer, std::int32_t count, std::int32_t width) {
    CBitReader reader(writer.getData(), writer.getByteSize(), kBitsLeastSignificantFirst, 0);
    Symbols symbols;
    // The count has to come from the caller: padding bits at the end of the last byte look just
    // like symbols of value 0.
    for (std::int32_t i = 0; i < count; ++i) {
        symbols.push_back(static_cast<std::uint32_t>(reader.readBits(width)));
    }
    return symbols;
}

struct Decoded {
    Symbols symbols;
    std::int32_t returned = 0;
};

Decoded decodeAll(CLZWDecoder& decoder, const Bytes& data, std::int32_t outputWidth) {
    // A new writer for each call makes the first unpacked symbol the first one of this decode.
    decoder.setOutput(newObject<CBitWriter>(kBitsLeastSignificantFirst, 64));
    decoder.getInput().init(data.data(), static_cast<std::int32_t>(data.size()), 2, 0);
    Decoded result;
    // The limit is given in bytes of input, whereas the result counts the symbols written.
    result.returned = decoder.decode(static_cast<std::int32_t>(data.size()));
    result.symbols = unpack(*decoder.getOutput(), result.returned, outputWidth);
    return result;
}

TEST(LZWDecoder, DerivesTheCodeLayoutFromTheAlphabet) {
    // The derived initial width is that of the first free code, alphabetMax + 3. For alphabetMax 1
    // this is 4, which needs three bits, although the end code 3 would fit into two. An initial
    // width of 0 or less asks for this derivation, and an output width of -1 asks for the bits of
    // the largest symbol, with at least one bit for alphabetMax 0.
    const struct {
        std::int32_t alphabetMax;
        std::int32_t initialWidth;  // asked for
        std::int32_t outputWidth;   // asked for
        std::int32_t expectedInitialWidth;
        std::int32_t expectedOutputWidth;
    } cases[] = {
        {255, 0, -1, 9, 8},                        // GIF with 8-bit pixels: clear 256, end 257
        {3, 0, -1, 3, 2},                          // GIF minimum code size 2
        {1, 0, -1, 3, 1},                          // minimum code size 1: still 3 bits
        {0, 0, -1, 2, 1},                          // one symbol
        {200, -5, 4, 8, 4},                        // 200 + 2 still fits 8 bits
        {127, 0, 8, 8, 8},  {255, 11, -1, 11, 8},  // an explicit width is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alphabetMax " << c.alphabetMax);
        // The layout is fixed by the constructor, so it can be read before input or output is set.
        const CLZWDecoder decoder(12, c.alphabetMax, c.initialWidth, c.outputWidth);
        EXPECT_EQ(decoder.getInitialCodeWidth(), c.expectedInitialWidth);
        EXPECT_EQ(decoder.getOutputSymbolWidth(), c.expectedOutputWidth);
        EXPECT_EQ(decoder.getClearCode(), c.alphabetMax + 1);
        EXPECT_EQ(decoder.getEndCode(), c.alphabetMax + 2);
    }
}

TEST(LZWDecoder, RefusesLayoutsThatDoNotFit) {
    EXPECT_THROW(CLZWDecoder(12, -1, 0, -1), CInvalidArgError);
    // With 8 bits the largest code is 255, but alphabetMax 254 puts the clear code at 255 and the
    // end code at 256.
    EXPECT_THROW(CLZWDecoder(8, 254, 0, -1), CInvalidArgError);  // no room for a new code
    EXPECT_THROW(CLZWDecoder(0, 0, 0, -1), CInvalidArgError);
    EXPECT_THROW(CLZWDecoder(25, 255, 0, -1), CInvalidArgError);
    // An explicit initial width may not exceed the maximum code width.
    EXPECT_THROW(CLZWDecoder(12, 255, 13, -1), CInvalidArgError);
    // Here 0 is an error, unlike -1, which asks for the derived width.
    EXPECT_THROW(CLZWDecoder(12, 255, 0, 0), CInvalidArgError);
    EXPECT_THROW(CLZWDecoder(12, 255, 0, 65), CInvalidArgError);

    CLZWDecoder withoutOutput(12, 255, 0, -1);
    // The missing output is reported even when the limit is 0 and there is nothing to decode.
    EXPECT_THROW(withoutOutput.decode(0), CInvalidObjectStateError);
}

TEST(LZWDecoder, DecodesHandMadeCodeSequences) {
    // Code 258 is the first free one and stands for the previous string plus the first symbol of
    // the current one. After 65 and 66 it is "65 66". Right after 65 alone it is not in the table
    // yet, so the decoder must form it from 65 and its own first symbol, giving "65 65"; 259 then
    // gives three more, six symbols in total. After a clear code and 67 the same code means "67
    // 67".
    const struct {
        const char* name;
        Codes codes;
        Symbols expected;
        // False when the input runs out before an end code; that is a normal stop, not an error.
        bool reachesEnd;
    } cases[] = {
        {"new string from two symbols",
         {{256, 9}, {65, 9}, {66, 9}, {258, 9}, {257, 9}},
         {65, 66, 65, 66},
         true},
        {"code equal to the next free code",
         {{256, 9}, {65, 9}, {258, 9}, {257, 9}},
         {65, 65, 65},
         true},
        {"longer chain",
         {{256, 9}, {65, 9}, {258, 9}, {259, 9}, {257, 9}},
         {65, 65, 65, 65, 65, 65},
         true},
        {"no clear code first", {{72, 9}, {73, 9}, {257, 9}}, {72, 73}, true},
        {"a clear code forgets the table",
         {{65, 9}, {66, 9}, {256, 9}, {67, 9}, {258, 9}, {257, 9}},
         {65, 66, 67, 67, 67},
         true},
        {"input without end code stops at the limit", {{65, 9}, {66, 9}}, {65, 66}, false},
        {"nothing after the end code is read", {{65, 9}, {257, 9}, {66, 9}}, {65}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new decoder for each row keeps table entries of one sequence out of the next.
        CLZWDecoder decoder(12, 255, 0, -1);
        const Decoded decoded = decodeAll(decoder, packCodes(c.codes), 8);
        EXPECT_EQ(decoded.symbols, c.expected);
        EXPECT_EQ(decoded.returned, static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(decoder.hasReachedEnd(), c.reachesEnd);
    }
}

TEST(LZWDecoder, ImpossibleCodesAreCorruptData) {
    // A code may be at most the next free one, and that one needs a previous string to extend.
    // After 65 and 66 the next free code is 259, so 300 is impossible. Right after a clear code,
    // or at the very start, there is no previous string, so 258 has no meaning.
    const struct {
        const char* name;
        Codes codes;
        Symbols before;  // written before the error
    } cases[] = {
        {"code beyond the next free code", {{256, 9}, {65, 9}, {66, 9}, {300, 9}}, {65, 66}},
        {"next free code right after a clear code", {{65, 9}, {256, 9}, {258, 9}}, {65}},
        {"next free code as the very first code", {{258, 9}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLZWDecoder decoder(12, 255, 0, -1);
        const Bytes data = packCodes(c.codes);
        decoder.setOutput(newObject<CBitWriter>(kBitsLeastSignificantFirst, 8));
        decoder.getInput().init(data.data(), static_cast<std::int32_t>(data.size()), 2, 0);
        try {
            decoder.decode(static_cast<std::int32_t>(data.size()));
            ADD_FAILURE() << "no error";
        } catch (const CFileCorruptedError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), "The file is corrupted.");
            EXPECT_EQ(error.getTitle().toStdString(), "FileCorruptedError");
        }
        // Symbols decoded before the bad code stay in the output. They are 8 bits wide here, so
        // the byte size is also their number.
        const CBitWriter& output = *decoder.getOutput();
        EXPECT_EQ(unpack(output, output.getByteSize(), 8), c.before);
    }
}

// LZW as a GIF encoder writes it, on the decoder's code layout: a clear code first, codes as
// wide as the decoder reads them, and (unlike most GIF encoders) no clear code when the table
// is full, so that the decoder must keep the full table as it is.
Codes encodeWithFrozenTable(const Symbols& symbols, std::int32_t alphabetMax, std::int32_t maxBits,
                            std::int32_t initialWidth) {
    const std::int32_t clear = alphabetMax + 1;
    // Codes run from 0 to tableSize - 1; with 12 bits that is 4095.
    const std::int32_t tableSize = 1 << maxBits;
    // Maps a known string's code and the symbol that follows it to the code of the longer string.
    // Single symbols are their own codes and have no entry.
    std::map<std::pair<std::int32_t, std::uint32_t>, std::int32_t> table;
    // The two codes after the alphabet are taken by the clear and end codes.
    std::int32_t next = alphabetMax + 3;
    // The decoder's view, which decides the width of every code.
    std::int32_t decoderEntries = next;
    std::int32_t width = initialWidth;
    bool firstAfterClear = true;
    Codes codes;
    // Writes a code at the current width, then follows what the decoder will do on reading it. The
    // decoder adds an entry one code later than the encoder, so the width has to follow
    // decoderEntries and not next. For alphabetMax 3 the count starts at 6 with 3-bit codes; the
    // first code leaves it there, the second and third raise it to 8, which is above 7, and the
    // fourth code is written with 4 bits.
    const auto put = [&](std::int32_t code) {
        codes.emplace_back(static_cast<std::uint32_t>(code), width);
        // Clear and end codes add no entry, and the code after a clear is still the first one.
        if (code == clear || code == alphabetMax + 2) {
            return;
        }
        if (!firstAfterClear && decoderEntries < tableSize) {
            ++decoderEntries;
            // At maxBits the width stays put, since a full table gets no further codes.
            if (decoderEntries > (1 << width) - 1 && width < maxBits) {
                ++width;
            }
        }
        firstAfterClear = false;
    };
    put(clear);
    // -1 means that no string has been started, which no real code can be mistaken for.
    std::int32_t prefix = -1;
    for (const std::uint32_t symbol : symbols) {
        if (prefix == -1) {
            prefix = static_cast<std::int32_t>(symbol);
            continue;
        }
        // Keeps extending the string while it is known, so that the longest match is written. For
        // the symbols 1, 1, 1 and alphabetMax 3 the codes are 4, 1, 6, 5: code 6 is used at once,
        // before the decoder has added it.
        const auto known = table.find({prefix, symbol});
        if (known != table.end()) {
            prefix = known->second;
            continue;
        }
        put(prefix);
        // A full table is left as it is; further strings are matched against it but not added.
        if (next < tableSize) {
            table[{prefix, symbol}] = next++;
        }
        // The symbol that broke the match has not been written yet, so it begins the next string.
        prefix = static_cast<std::int32_t>(symbol);
    }
    // The last string is still pending when the symbols run out. With no symbols at all just the
    // clear and end codes are written.
    if (prefix != -1) {
        put(prefix);
    }
    put(alphabetMax + 2);
    return codes;
}

TEST(LZWDecoder, KeepsAFullTableUntilTheNextClearCode) {
    // A fixed seed makes the data repeatable. Taking remainders instead of a standard distribution
    // keeps it the same across standard libraries, since the sequence of mt19937 is fixed but the
    // distributions are not.
    std::mt19937 random(4096);
    const struct {
        std::int32_t alphabetMax;
        std::int32_t maxBits;
        std::size_t length;
    } cases[] = {{3, 5, 3000}, {1, 4, 500}, {255, 12, 60000}, {15, 12, 200000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "alphabetMax " << c.alphabetMax << ", " << c.maxBits << " bits");
        // Runs of random length, so that strings repeat and the table fills.
        Symbols symbols;
        // Runs of one to six symbols are added whole, so the input may end up to five symbols
        // longer than c.length.
        while (symbols.size() < c.length) {
            const std::uint32_t symbol = random() % static_cast<std::uint32_t>(c.alphabetMax + 1);
            symbols.insert(symbols.end(), random() % 6 + 1, symbol);
        }
        // Byte-wide output copies known strings from the output; other widths walk the table.
        for (const std::int32_t outputWidth : {8, 9}) {
            CLZWDecoder decoder(c.maxBits, c.alphabetMax, 0, outputWidth);
            // The encoder starts at the width the decoder has derived, so both agree from the
            // first code on.
            const Codes codes = encodeWithFrozenTable(symbols, c.alphabetMax, c.maxBits,
                                                      decoder.getInitialCodeWidth());
            ASSERT_EQ(codes.back().second, c.maxBits) << "the table never filled";
            const Decoded decoded = decodeAll(decoder, packCodes(codes), outputWidth);
            EXPECT_EQ(decoded.returned, static_cast<std::int32_t>(symbols.size()));
            EXPECT_TRUE(decoded.symbols == symbols) << "output width " << outputWidth;
        }
    }
}

// GIF files made by Pillow (Debian's python3-pil) and the pixel indices that Pillow's own
// decoder reads back from them.
class PillowGifs : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        s_folder = std::filesystem::temp_directory_path() /
                   ("vanto-lzw-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(s_folder);
        const auto script = s_folder / "make_gifs.py";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before Python starts.
        std::ofstream(script) << kScript;
        // Quotes keep paths with spaces in one piece, and standard error is merged in so that a
        // Python traceback lands in s_pythonOutput.
        const std::string command =
            "/usr/bin/python3 '" + script.string() + "' '" + s_folder.string() + "' 2>&1";
        s_pythonOutput.clear();
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char chunk[512];
            // Reads to the end before pclose, so that the script cannot block on a full pipe.
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
                s_pythonOutput.append(chunk, n);
            }
            // A failed assert in the script ends Python with a non-zero status, which leaves
            // s_made false. The test then reports the captured output.
            s_made = ::pclose(pipe) == 0;
        }
    }
    static void TearDownTestSuite() {
        // The overload with an error code does not throw, so a failed removal does not disturb the
        // test run.
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    }

    static Bytes load(const std::string& name) {
        std::ifstream in(s_folder / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Saves each image as a GIF and stores next to it the indices read back from that GIF, so the
    // expected data has passed through the same file. The mode check makes sure those bytes are
    // palette indices and not colours. The odd multipliers keep up to 256 palette entries
    // distinct.
    static constexpr const char* kScript = R"(import os, random, sys
from PIL import Image
folder = sys.argv[1]
random.seed(1207)
def save(name, width, height, colours, pixels):
    image = Image.new('P', (width, height))
    palette = []
    for i in range(colours):
        palette += [(i * 37 + 11) % 256, (i * 91 + 3) % 256, (i * 53 + 7) % 256]
    image.putpalette(palette)
    image.putdata(pixels)
    path = os.path.join(folder, name + '.gif')
    image.save(path, 'GIF', interlace=False, optimize=False)
    back = Image.open(path)
    back.load()
    assert back.mode == 'P', back.mode
    with open(os.path.join(folder, name + '.pix'), 'wb') as f:
        f.write(bytes(back.getdata()))
def noise(width, height, colours):
    return [random.randrange(colours) for _ in range(width * height)]
def runs(width, height, colours):
    pixels = []
    while len(pixels) < width * height:
        pixels += [random.randrange(colours)] * random.randint(1, 40)
    return pixels[:width * height]
save('tiny', 1, 1, 4, [2])
save('noise2', 37, 23, 2, noise(37, 23, 2))
save('noise4', 64, 64, 4, noise(64, 64, 4))
save('noise16', 50, 40, 16, noise(50, 40, 16))
save('noise256', 300, 200, 256, noise(300, 200, 256))
save('runs8', 160, 120, 8, runs(160, 120, 8))
save('solid', 200, 150, 16, [3] * (200 * 150))
save('diagonals', 256, 64, 256, [(x + y) % 256 for y in range(64) for x in range(256)])
)";

    static inline std::filesystem::path s_folder;
    static inline std::string s_pythonOutput;
    static inline bool s_made = false;
};

// The colour depth comes from the palette size and the minimum code size from the image data. They
// are kept apart because they can differ: GIF uses a code size of 2 even for two colours.
struct GifImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colourDepth = 0;
    std::int32_t minCodeSize = 0;
    std::vector<Bytes> subBlocks;
};

// The first image of a GIF file: its size, colour depth, LZW minimum code size and data
// sub-blocks.
GifImage parseGif(const Bytes& file) {
    std::size_t at = 0;
    // Jumps elsewhere only move the position; reading here is what notices that they went past the
    // end.
    const auto byte = [&]() -> std::uint8_t {
        if (at >= file.size()) {
            throw std::runtime_error("GIF file ends early");
        }
        return file[at++];
    };
    // The low byte is read in a statement of its own because the operands of | have no fixed order
    // of evaluation. The bytes 0x2C, 0x01 give 300.
    const auto word = [&] {
        const std::uint8_t low = byte();
        return static_cast<std::int32_t>(low | byte() << 8);
    };
    // A sub-block is a length byte and that many bytes; a length of 0 ends the chain.
    const auto skipSubBlocks = [&] {
        for (std::uint8_t size; (size = byte()) != 0;) {
            at += size;
        }
    };
    GifImage image;
    // 13 bytes are the signature and version (6) and the logical screen descriptor (7), which the
    // fixed positions below rely on.
    if (file.size() < 13 || std::string(file.begin(), file.begin() + 3) != "GIF") {
        throw std::runtime_error("no GIF signature");
    }
    // Skips the signature, version, screen width and screen height to reach the packed flags.
    at = 10;
    const std::uint8_t screen = byte();
    at += 2;
    // The top bit announces a global palette of 2^(n + 1) entries with three bytes each, n being
    // the low three bits: 7 means 256 entries and 768 bytes.
    if (screen & 0x80) {
        at += 3u << ((screen & 7) + 1);
        image.colourDepth = (screen & 7) + 1;
    }
    // Steps over extension blocks. The byte that ends the loop is the image separator, already
    // consumed, so the image position follows.
    for (std::uint8_t introducer; (introducer = byte()) == 0x21;) {
        byte();  // label
        skipSubBlocks();
    }
    at += 4;  // left, top
    image.width = word();
    image.height = word();
    const std::uint8_t packed = byte();
    // A local palette replaces the global one for this image, and so its depth does too.
    if (packed & 0x80) {
        at += 3u << ((packed & 7) + 1);
        image.colourDepth = (packed & 7) + 1;
    }
    image.minCodeSize = byte();
    for (std::uint8_t size; (size = byte()) != 0;) {
        image.subBlocks.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at),
                                     file.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    return image;
}

// Feeds the decoder one sub-block at a time behind the bytes that the previous batch left
// over, as an image loader with a small fixed buffer does: codes that span sub-blocks are
// completed by the next one.
std::int32_t decodeBySubBlocks(CLZWDecoder& decoder, const GifImage& image) {
    // A sub-block has at most 255 bytes, and less than one code of up to 12 bits is left over
    // between batches, so at most two kept bytes precede it: 257 in total.
    std::uint8_t buffer[260];
    std::int32_t kept = 0;
    std::int32_t bitOffset = 0;
    std::int32_t symbols = 0;
    for (const Bytes& block : image.subBlocks) {
        std::copy(block.begin(), block.end(), buffer + kept);
        const auto total = kept + static_cast<std::int32_t>(block.size());
        // The kept bytes start with bits that were already decoded; bitOffset makes the reader
        // skip them.
        decoder.getInput().init(buffer, total, kBitsLeastSignificantFirst, bitOffset);
        symbols += decoder.decode(total);
        // The position counts from the start of the buffer. With 255 bytes of 9-bit codes, 226
        // codes end at bit 2034: 254 bytes are done, one is kept, and the next batch starts at its
        // bit 2.
        const std::int64_t position = decoder.getInput().getBitPosition();
        const auto consumed = static_cast<std::int32_t>(position / 8);
        bitOffset = static_cast<std::int32_t>(position % 8);
        kept = total - consumed;
        std::copy(buffer + consumed, buffer + total, buffer);
    }
    return symbols;
}

std::int32_t decodeInOneGo(CLZWDecoder& decoder, const GifImage& image) {
    // Sub-block borders mean nothing to the code stream, so joining the data must give the same
    // symbols as feeding it in pieces.
    Bytes data;
    for (const Bytes& block : image.subBlocks) {
        data.insert(data.end(), block.begin(), block.end());
    }
    decoder.getInput().init(data.data(), static_cast<std::int32_t>(data.size()),
                            kBitsLeastSignificantFirst, 0);
    return decoder.decode(static_cast<std::int32_t>(data.size()));
}

TEST_F(PillowGifs, DecodingAgreesWithPillow) {
    ASSERT_TRUE(s_made) << "making the GIF files with /usr/bin/python3 and python3-pil failed:\n"
                        << s_pythonOutput;
    for (const char* name :
         {"tiny", "noise2", "noise4", "noise16", "noise256", "runs8", "solid", "diagonals"}) {
        const GifImage image = parseGif(load(std::string(name) + ".gif"));
        const Bytes expected = load(std::string(name) + ".pix");
        // Stops here if the sizes differ, because the comparison below reads one expected byte per
        // pixel.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(image.width * image.height)) << name;
        for (const bool bySubBlocks : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (bySubBlocks ? ", by sub-blocks" : ""));
            // Pixel indices packed at the colour depth, as an image loader keeps them.
            CLZWDecoder decoder(12, (1 << image.minCodeSize) - 1, 0, image.colourDepth);
            // A minimum code size of 1 still starts with 3-bit codes, as its first free code is 4.
            EXPECT_EQ(decoder.getInitialCodeWidth(), std::max(image.minCodeSize, 2) + 1);
            // Set once per image: the batches of decodeBySubBlocks all append to this writer.
            decoder.setOutput(newObject<CBitWriter>(kBitsLeastSignificantFirst, 8192));
            const std::int32_t count =
                bySubBlocks ? decodeBySubBlocks(decoder, image) : decodeInOneGo(decoder, image);
            // The count must be right before it is used to unpack the output.
            ASSERT_EQ(count, image.width * image.height);
            const Symbols pixels = unpack(*decoder.getOutput(), count, image.colourDepth);
            EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected.begin()));
        }
    }
}

}  // namespace
}  // namespace vanto
