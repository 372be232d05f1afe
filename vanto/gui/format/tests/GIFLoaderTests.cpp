/*
 * Checks the GIF loader against small files built byte by byte. GifLayout and buildGif make a
 * file, decodeGif loads it under a name ending in .gif, and the tests compare single pixels
 * through pixelAt and opaque, or the outcome as a text. The last test also writes files to a
 * folder, since it is about names and URIs rather than contents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/ValueList.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/gui/format/GIFImageLoader.h"
#include "vanto/gui/format/tests/GIFFixtures.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

Picture decodeGif(const Bytes& bytes) {
    gui::format::gif::CGIFImageLoader loader;
    return pictureOf(loader.loadFromStream(*memoryStream(bytes, "picture.gif"), nullptr, true));
}

// The result of a decode as text: the size and pixels, or the error's class and message.
std::string outcome(const Bytes& bytes) {
    // Only these two error classes become text; an exception of another class passes through and
    // fails the test.
    try {
        const Picture picture = decodeGif(bytes);
        return "image " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
    } catch (const CFileCorruptedError& error) {
        return "corrupted: " + error.getMessage().toStdString();
    } catch (const CEndOfStreamError&) {
        return "end of stream";
    }
}

std::uint32_t pixelAt(const Picture& picture, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = &picture.pixels[static_cast<std::size_t>(4 * (y * picture.width + x))];
    // Packs red into the lowest byte, as gifPaletteColour does, so that both compare as one
    // number: index 1 has red 40, green 254 and blue 7, which with full alpha is 0xFF07FE28.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t opaque(std::int32_t index) {
    return gifPaletteColour(index) | 0xFF000000u;
}

TEST(GIFLoader, TransparencyFollowsTheControlExtensionElseTheBackgroundOfALocalTable) {
    const struct {
        const char* name;
        bool localTable;
        std::int32_t controlSize;
        std::uint8_t flags;
        std::uint8_t transparent;
        std::uint8_t background;
        // An expected 0 means that all four bytes are zero, the colour included and not just the
        // alpha.
        std::uint32_t expectedForIndex2;
        std::uint32_t expectedForIndex1;
    } cases[] = {
        {"global table, no extension: opaque", false, 0, 0, 0, 2, opaque(2), opaque(1)},
        {"flag set", false, 4, 1, 2, 0, 0, opaque(1)},
        {"flag clear, index given", false, 4, 0, 2, 0, opaque(2), opaque(1)},
        {"local table, no extension: background", true, 0, 0, 0, 1, opaque(2), 0},
        {"local table, extension wins", true, 4, 1, 2, 1, 0, opaque(1)},
        // A longer control sub-block is read by its own size.
        {"control sub-block of 6 bytes", false, 6, 1, 2, 0, 0, opaque(1)},
        // One too short to hold the index is not taken as a control extension.
        {"control sub-block of 2 bytes", false, 2, 1, 2, 0, opaque(2), opaque(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GifLayout layout;
        layout.localTable = c.localTable;
        layout.controlSize = c.controlSize;
        layout.controlFlags = c.flags;
        layout.transparentIndex = c.transparent;
        layout.background = c.background;
        // Index 2 lies at (0, 0), 1 at (1, 0) and 3 at (1, 1). No case makes 3 transparent, so its
        // pixel shows that transparency does not spread to other indices.
        layout.indices = {2, 1, 0, 3};
        const Picture picture = decodeGif(buildGif(layout));
        // pixelAt does not check its place, so a wrong width has to stop the test here.
        ASSERT_EQ(picture.width, 2);
        EXPECT_EQ(pixelAt(picture, 0, 0), c.expectedForIndex2);
        EXPECT_EQ(pixelAt(picture, 1, 0), c.expectedForIndex1);
        EXPECT_EQ(pixelAt(picture, 1, 1), opaque(3));
    }
}

TEST(GIFLoader, InterlacedRowsComeInFourPasses) {
    GifLayout layout;
    layout.width = 1;
    // Ten rows give each pass at least one: 0 and 8, then 4, then 2 and 6 in steps of 4, then the
    // odd rows in steps of 2.
    layout.height = 10;
    layout.tableBits = 4;
    layout.codeSize = 4;
    layout.interlaced = true;
    layout.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9
    const Picture picture = decodeGif(buildGif(layout));
    const std::int32_t rowOfIndex[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(pixelAt(picture, 0, rowOfIndex[i]), opaque(i)) << "index " << i;
    }
}

TEST(GIFLoader, DamagedFilesEndInAnErrorBeforeAnyPictureIsMade) {
    auto with = [](auto change) {
        // The base is an intact 2 × 2 file with a global table of 4 entries, which fixes the
        // offsets used below: 13 bytes up to the table, 12 of table, then the image descriptor at
        // 25.
        GifLayout layout;
        layout.indices = {2, 1, 0, 3};
        change(layout);
        return buildGif(layout);
    };
    Bytes badSignature = with([](GifLayout&) {});
    badSignature[0] = 'X';
    Bytes trailerFirst = with([](GifLayout&) {});
    // Keeps the bytes up to the table's end, so that 0x3B stands where an image would start.
    trailerFirst.resize(13 + 12);
    trailerFirst.push_back(0x3B);
    Bytes noTable = with([](GifLayout&) {});
    noTable[10] = 0;                                            // no global table flag
    noTable.erase(noTable.begin() + 13, noTable.begin() + 25);  // and its 4 entries
    // A code size of 12 would need more literals than the table holds.
    Bytes codeSize12 = with([](GifLayout&) {});
    // The image descriptor takes 10 bytes from offset 25, so the code size is at offset 35.
    codeSize12[13 + 12 + 10] = 12;
    const Bytes truncated = [&] {
        Bytes bytes = with([](GifLayout&) {});
        // Seven codes of 3 bits fill 3 bytes; with their length byte, the terminator and the
        // trailer that makes 6, so the file now ends right after the code size.
        bytes.resize(bytes.size() - 6);
        return bytes;
    }();

    // The texts are compared whole, so a change in the wording of a message breaks these cases as
    // well.
    const struct {
        const char* name;
        Bytes bytes;
        std::string expected;
    } cases[] = {
        {"bad signature", badSignature, "corrupted: The file '/tmp/picture.gif' is corrupted."},
        {"trailer instead of an image", trailerFirst,
         "corrupted: The file '/tmp/picture.gif' is corrupted."},
        {"no colour table", noTable, "corrupted: The file '/tmp/picture.gif' is corrupted."},
        {"code size above 11", codeSize12, "corrupted: The file '/tmp/picture.gif' is corrupted."},
        {"data ends early", truncated, "end of stream"},
        // The end code comes before the image is covered: no picture is made.
        {"fewer pixels than the image", with([](GifLayout& layout) { layout.height = 3; }),
         "end of stream"},
        {"huge image from a few bytes", with([](GifLayout& layout) {
             // Four pixels are given for 65535 × 65535, so the end code comes far too early.
             layout.width = 65535;
             layout.height = 65535;
         }),
         "end of stream"},
        {"code beyond the table", with([](GifLayout& layout) {
             // With code size 2, codes 4 and 5 are clear and end, and the first free entry is 6.
             // The 7 is the second code after a clear code, when nothing beyond 6 can be valid
             // yet.
             layout.indices = {2, 1, 0, 7};
         }),
         "corrupted: The file is corrupted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.bytes), c.expected);
    }
}

TEST(GIFLoader, WhatFollowsTheEndCodeIsSkipped) {
    // Three full sub-blocks after the end code: read into the code buffer they would overrun it,
    // and decoded they would give codes beyond the table.
    Bytes trailing;
    // Each sub-block is a length byte and 255 bytes of ones; cut into 3-bit codes they would all
    // read as 7.
    for (int block = 0; block < 3; ++block) {
        trailing.push_back(255);
        trailing.insert(trailing.end(), 255, 0xFF);
    }
    GifLayout layout;
    layout.indices = {2, 1, 0, 3};
    layout.trailingSubBlocks = trailing;
    EXPECT_EQ(outcome(buildGif(layout)), "image 2x2");
    // Without an end code, data beyond the last pixel is not decoded either.
    layout.endCode = false;
    EXPECT_EQ(outcome(buildGif(layout)), "image 2x2");
}

TEST(GIFLoader, TakesFilesByTheirExtension) {
    GifLayout layout;
    layout.indices = {2, 1, 0, 3};
    const Bytes gif = buildGif(layout);
    TempDir dir;
    // Both names get the same GIF bytes, so a difference in the results comes from the name alone.
    for (const char* name : {"upper.GIF", "picture.jpg"}) {
        writeBytes(dir.file(name), gif);
    }
    auto uri = [&](const char* name) {
        return newObject<CURI>(String(("file://" + dir.file(name)).c_str()));
    };
    auto ignoringExtension = newObject<CValueList>();
    ignoringExtension->setBool(String("vanto.gui.CGIFImageLoader.ignoreExtension"), true);
    gui::format::gif::CGIFImageLoader loader;

    EXPECT_TRUE(loader.tryLoadFromURI(*uri("upper.GIF"), nullptr, true));
    EXPECT_TRUE(loader.loadFromURI(*uri("upper.GIF"), nullptr, true));
    EXPECT_FALSE(loader.tryLoadFromURI(*uri("picture.jpg"), nullptr, true));
    // For a URI with another extension the plain form also returns an empty result, while
    // loadFromStream below throws.
    EXPECT_FALSE(loader.loadFromURI(*uri("picture.jpg"), nullptr, true));
    // The option lets the URI pass, but the opened stream is still judged by its own URI.
    EXPECT_FALSE(loader.tryLoadFromURI(*uri("picture.jpg"), ignoringExtension.get(), true));
    EXPECT_TRUE(loader.tryLoadFromStream(*memoryStream(gif, "a.Gif"), nullptr, true));
    EXPECT_FALSE(loader.tryLoadFromStream(*memoryStream(gif, "a.jpg"), nullptr, true));
    EXPECT_FALSE(loader.tryLoadFromStream(*memoryStream(gif), nullptr, true));
    try {
        loader.loadFromStream(*memoryStream(gif, "a.jpg"), nullptr, true);
        // Without this, a load that does not throw would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const CFileFormatNotSupportedError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("/tmp/a.jpg' is not supported."),
                  std::string::npos);
    }
    EXPECT_EQ(loader.getSupportedExtensions(), std::vector<String>{String(".gif")});
}

}  // namespace
}  // namespace vanto::formattest
