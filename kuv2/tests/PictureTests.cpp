/*
 * Checks the picture kinds: conversion to RGB, access to planes and rectangles, shrinking, black
 * filling, copying and the form sent between processes. Most pictures are filled with seeded
 * random bytes, so that a wrong offset shows up as a wrong value, and expected positions are
 * worked out from each kind's memory layout. The conversion test takes its expected pixels from a
 * numpy script that computes the same formulas independently. The remote test first sends good
 * pictures through a memory stream and then writes broken headers by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TestObjects.h"
#include "ToolSupport.h"
#include "kuv2/Pictures.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/remote/RemoteException.h"

namespace kuv2::testing {
namespace {

// The seed fixes the byte sequence, so a failure can be repeated. Each random number is cut to its
// low eight bits.
P<vanto::IMemoryBlock> randomBlock(std::int32_t size, unsigned seed) {
    P<vanto::IMemoryBlock> block = vanto::newObject<vanto::CMemoryBlock>(size);
    std::mt19937 random(seed);
    for (std::int32_t i = 0; i < size; ++i) {
        block->getData()[i] = static_cast<std::uint8_t>(random());
    }
    return block;
}

// Copies the content, which allows comparison by value and keeps the old bytes after a picture has
// changed its block.
std::vector<std::uint8_t> bytes(const P<vanto::IMemoryBlock>& block) {
    return {block->getData(), block->getData() + block->getSize()};
}

// Random YUV pictures of each kind converted to RGB here and by numpy from the formulas.
TEST(MediaPictureTest, YuvToRgbEqualsTheNumpyFormulas) {
    // Without Python or numpy there is nothing to compare with, so the test is skipped and does
    // not fail.
    if (!haveTool("/usr/bin/python3") ||
        run("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-numpy missing";
    }
    // Both sizes are even because the 4:2:0 kinds store one chroma sample for each 2 x 2 pixels.
    // YUY2 takes 64 * 38 * 2 = 4864 bytes, the other two 64 * 38 * 3 / 2 = 3648.
    const std::int32_t width = 64;
    const std::int32_t height = 38;
    CTempFolder folder;
    const auto manager = vanto::newObject<vanto::CMemoryManager>(30);
    const auto yuy2 = randomBlock(width * height * 2, 1);
    const auto yv12 = randomBlock(width * height * 3 / 2, 2);
    const auto nv12 = randomBlock(width * height * 3 / 2, 3);
    writeFile(folder.file("yuy2"), yuy2->getData(), static_cast<std::size_t>(yuy2->getSize()));
    writeFile(folder.file("yv12"), yv12->getData(), static_cast<std::size_t>(yv12->getSize()));
    writeFile(folder.file("nv12"), nv12->getData(), static_cast<std::size_t>(nv12->getSize()));
    // The script writes four bytes per pixel, with alpha fixed at 255. Adding half the divisor
    // before each shift (128 before >> 8, 4096 before >> 13) rounds the result. YV12 stores its V
    // plane before U, NV12 interleaves the two, and both get their chroma repeated over 2 x 2
    // pixels without interpolation. A YUY2 luma of 16 with chroma 128 gives 128 >> 8 = 0, which is
    // black.
    const char* script = R"(import sys, numpy as np
w, h, folder = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def out(name, r, g, b):
    rgba = np.stack([np.clip(r, 0, 255), np.clip(g, 0, 255), np.clip(b, 0, 255),
                     np.full(r.shape, 255)], axis=-1).astype(np.uint8)
    rgba.tofile(folder + '/' + name + '.rgb')
# YUY2: Y0 V Y1 U per pair, 8-bit fixed point.
p = np.fromfile(folder + '/yuy2', np.uint8).astype(np.int64).reshape(-1, 4)
y = np.stack([p[:, 0], p[:, 2]], axis=1)
e = (p[:, 1] - 128)[:, None]
d = (p[:, 3] - 128)[:, None]
c = 298 * (y - 16)
out('yuy2', (c + 409 * e + 128) >> 8, (c - 100 * d - 208 * e + 128) >> 8, (c + 516 * d + 128) >> 8)
# 4:2:0, BT.601 studio range, coefficients rounded to 13 bits.
K = lambda f: int(round(f * 8192))
def bt601(y, u, v):
    l = K(1.164) * (y - 16)
    d, e = u - 128, v - 128
    return ((l + K(1.596) * e + 4096) >> 13, (l - K(0.391) * d - K(0.813) * e + 4096) >> 13,
            (l + K(2.018) * d + 4096) >> 13)
def up(plane):
    return plane.repeat(2, axis=0).repeat(2, axis=1)
raw = np.fromfile(folder + '/yv12', np.uint8).astype(np.int64)
y = raw[:w * h].reshape(h, w)
v = raw[w * h:w * h * 5 // 4].reshape(h // 2, w // 2)
u = raw[w * h * 5 // 4:].reshape(h // 2, w // 2)
out('yv12', *bt601(y, up(u), up(v)))
raw = np.fromfile(folder + '/nv12', np.uint8).astype(np.int64)
y = raw[:w * h].reshape(h, w)
uv = raw[w * h:].reshape(h // 2, w // 2, 2)
out('nv12', *bt601(y, up(uv[:, :, 0]), up(uv[:, :, 1])))
)";
    writeFile(folder.file("convert.py"), script, std::strlen(script));
    // The test stops here if the script fails, since the expected files would not exist.
    ASSERT_EQ(run("/usr/bin/python3 '" + folder.file("convert.py") + "' " + std::to_string(width) +
                  " " + std::to_string(height) + " '" + folder.file("") + "'"),
              0);

    struct Case {
        const char* name;
        P<common::IKUVPicture> picture;
    } cases[] = {
        {"yuy2", vanto::newObject<common::CYUY2Picture>(manager, 0.0, yuy2, width, height, false)},
        {"yv12", vanto::newObject<common::CYV12Picture>(manager, 0.0, yv12, width, height, false)},
        {"nv12", vanto::newObject<common::CNV12Picture>(manager, 0.0, nv12, width, height, false)},
    };
    for (const Case& c : cases) {
        const auto rgb = c.picture->getRGB(0, 0, width, height);
        // The comparison has no tolerance, so the C++ code must use the same coefficients,
        // rounding and clipping as the script.
        EXPECT_EQ(bytes(rgb), readFile(folder.file(std::string(c.name) + ".rgb"))) << c.name;
        // This compares the blocks themselves, not their bytes: the second call has to return the
        // same object.
        EXPECT_EQ(c.picture->getRGB(0, 0, width, height), rgb) << "converted once and kept";
    }
}

TEST(MediaPictureTest, PlanesOfTheWholePictureShareItsMemory) {
    const auto manager = vanto::newObject<vanto::CMemoryManager>(30);
    // 16 x 8 pixels make 128 luma bytes, followed by two chroma planes of 8 x 4 = 32 bytes at
    // offsets 128 and 160.
    const auto pixels = randomBlock(16 * 8 * 3 / 2, 4);
    auto yv12 = vanto::newObject<common::CYV12Picture>(manager, 0.0, pixels, 16, 8, false);
    // Asking for the whole luma plane returns the picture's own block, which also contains the
    // chroma behind it.
    EXPECT_EQ(yv12->getImagePlane(0, 0, 0, 16, 8), pixels);
    const auto first = yv12->getImagePlane(1, 0, 0, 16, 8);
    EXPECT_EQ(first->getSize(), 32);
    EXPECT_EQ(first->getData(), pixels->getData() + 128);
    EXPECT_EQ(yv12->getImagePlane(2, 0, 0, 16, 8)->getData(), pixels->getData() + 160);
    // A crop of the second chroma plane.
    const auto crop = yv12->getImagePlane(2, 4, 2, 8, 4);
    // Rectangles are given in luma pixels. For a chroma plane, x 4, y 2 and size 8 x 4 are halved
    // to x 2, y 1 and 4 x 2 samples.
    ASSERT_EQ(crop->getSize(), 4 * 2);
    // One chroma row is 8 bytes, so the crop starts at 160 + 8 + 2 = 170. Its second row starts at
    // 178 in the picture but at byte 4 in the crop, because a crop is stored without gaps.
    EXPECT_EQ(crop->getData()[0], pixels->getData()[160 + 16 * 2 / 4 + 2]);
    EXPECT_EQ(crop->getData()[4], pixels->getData()[160 + 16 * 2 / 4 + 2 + 8]);

    auto nv12 = vanto::newObject<common::CNV12Picture>(manager, 0.0, pixels, 16, 8, false);
    // NV12 keeps both chroma values in one plane: 8 x 4 pairs of two bytes.
    EXPECT_EQ(nv12->getImagePlane(1, 0, 0, 16, 8)->getSize(), 64);
    auto yuy2 =
        vanto::newObject<common::CYUY2Picture>(manager, 0.0, randomBlock(256, 5), 16, 8, false);
    struct Case {
        P<common::IKUVPicture> picture;
        std::int32_t missingPlane;
        const char* oddMessage;
    } cases[] = {
        {yv12, 3, "CYV12Picture::getImagePlane nWidth must be a pow of 2!"},
        {nv12, 2, "CNV12Picture::getImagePlane nWidth must be a pow of 2!"},
        {yuy2, 1, "CYUY2Picture::getImagePlane nWidth must be a pow of 2!"},
    };
    for (const Case& c : cases) {
        // The plane number is looked at before the size: a plane that does not exist gives an
        // empty result even for a 3 x 3 request, which would otherwise be refused.
        EXPECT_FALSE(c.picture->getImagePlane(c.missingPlane, 0, 0, 3, 3));
        try {
            c.picture->getImagePlane(0, 0, 0, 3, 2);
            ADD_FAILURE() << c.oddMessage;
        } catch (const common::CKUVError& error) {
            EXPECT_EQ(text(error.getMessage()), c.oddMessage);
        }
        // 12 + 8 = 20 reaches past the width of 16.
        EXPECT_THROW(c.picture->getImagePlane(0, 12, 0, 8, 2), common::CKUVError)
            << "a crop beyond the picture";
    }
}

TEST(MediaPictureTest, RgbRectanglesRowsAndShrinking) {
    auto picture = numberedPicture(10, 10);
    // The full rectangle of an unflipped RGB picture needs no copy, and the stored block itself is
    // returned.
    EXPECT_EQ(picture->getRGB(0, 0, 10, 10), picture->getPixels());
    const auto part = picture->getRGB(1, 0, 9, 10);
    EXPECT_EQ(part->getSize(), 9 * 10 * 4);
    // The numbered pictures count their pixels row by row. Column 1 therefore starts with 1, and
    // the second row of the part, 9 * 4 bytes on, starts with pixel 11.
    EXPECT_EQ(part->getData()[0], 1);
    EXPECT_EQ(part->getData()[9 * 4], 11);

    auto flipped = numberedPicture(4, 3, true);
    std::vector<std::uint8_t> row(4 * 4);
    // The stored rows of this 4 x 3 picture begin with pixels 0, 4 and 8, so the flipped first row
    // begins with 8.
    flipped->copyRGBTo(row.data(), 16, 0, 0, 4, 1);
    EXPECT_EQ(row[0], 8) << "row 0 of a flipped picture is the last stored row";

    // Both sides are divided by 4 and rounded down, 10 / 4 = 2. Every fourth pixel in each
    // direction stays, which leaves 0 and 4 from row 0 and 40 and 44 from row 4.
    picture->shrinkBy4();
    EXPECT_EQ(picture->getWidth(), 2);
    EXPECT_EQ(picture->getHeight(), 2);
    const auto shrunk = bytes(picture->getPixels());
    EXPECT_EQ(shrunk[0], 0);
    EXPECT_EQ(shrunk[4], 4);
    EXPECT_EQ(shrunk[8], 40);
    EXPECT_EQ(shrunk[12], 44);
    // An RGB picture names no shader, in contrast to the YUY2 picture further down.
    EXPECT_TRUE(picture->getShaderName().isNull());
}

TEST(MediaPictureTest, YuvShrinkKeepsEveryFourthSampleOfEachPlane) {
    const auto pixels = randomBlock(32 * 16 * 3 / 2, 10);
    const std::vector<std::uint8_t> before = bytes(pixels);
    auto yv12 = vanto::newObject<common::CYV12Picture>(nullptr, 0.0, pixels, 32, 16, false);
    // This conversion is made on purpose before shrinking. It gives the picture a cached RGB block
    // of the old size, which must not survive the change.
    yv12->getRGB(0, 0, 32, 16);
    yv12->shrinkBy4();
    ASSERT_EQ(yv12->getWidth(), 8);
    ASSERT_EQ(yv12->getHeight(), 4);
    const auto after = bytes(yv12->getPixels());
    ASSERT_EQ(after.size(), 8u * 4 * 3 / 2);
    EXPECT_EQ(after[0], before[0]);
    // Row 1, column 3 of the 8 wide plane comes from row 4, column 12 of the 32 wide one.
    EXPECT_EQ(after[8 + 3], before[4 * 32 + 12]);
    // The first chroma plane: 4 x 2 samples from the old 16 x 8 one.
    EXPECT_EQ(after[32 + 4 + 1], before[512 + 4 * 16 + 4]);
    EXPECT_EQ(yv12->getRGB(0, 0, 8, 4)->getSize(), 8 * 4 * 4) << "the RGB twin was dropped";

    auto nv12 =
        vanto::newObject<common::CNV12Picture>(nullptr, 0.0, randomBlock(768, 11), 32, 16, false);
    const std::vector<std::uint8_t> old = bytes(nv12->getPixels());
    nv12->shrinkBy4();
    const auto small = bytes(nv12->getPixels());
    EXPECT_EQ(small.size(), 48u);
    // Pairs move as a unit. Pair 1 in the new row comes from pair 4 in the old one, at byte 8, and
    // the V value next to it must come from the same pair.
    EXPECT_EQ(small[32 + 8 + 2], old[512 + 4 * 32 + 8]);  // U of the second pair, second row
    EXPECT_EQ(small[32 + 8 + 3], old[512 + 4 * 32 + 9]);
}

TEST(MediaPictureTest, BlackFillAndCopyInTheKindsOwnLayout) {
    auto yuy2 = vanto::newObject<common::CYUY2Picture>(nullptr, 0.0, randomBlock(4 * 2 * 2, 6), 4,
                                                       2, false);
    std::vector<std::uint8_t> buffer(2 * 12, 0xAA);
    // Luma 16 with chroma 128 is black in this layout, not zero bytes. The ninth byte keeps its
    // 0xAA, so the space between the row's end and the 12-byte stride is left alone.
    yuy2->fillBlack(buffer.data(), 12, 2, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 9),
              (std::vector<std::uint8_t>{16, 128, 16, 128, 16, 128, 16, 128, 0xAA}));
    std::vector<std::uint8_t> target(3 * 16, 0);
    yuy2->copyTo(target.data(), 16, 0, 0, 2, 1, 0, 0, 4, 2);
    // The copy lands at pixel 2 of row 1, which is one 16-byte stride plus 2 * 2 bytes. The
    // picture's own rows are 8 bytes long, so its second row goes one stride further down.
    EXPECT_EQ(std::memcmp(target.data() + 16 + 4, yuy2->getPixels()->getData(), 8), 0);
    EXPECT_EQ(std::memcmp(target.data() + 32 + 4, yuy2->getPixels()->getData() + 8, 8), 0);
    EXPECT_EQ(text(yuy2->getShaderName()), "yuy2rgbMain");
}

TEST(MediaPictureTest, RemoteFormRoundTripsAndRefusesWhatDoesNotFit) {
    const auto manager = vanto::newObject<vanto::CMemoryManager>(30);
    // Each kind gets another time and two of the four are flipped, so a field that is lost or
    // fixed in transit becomes visible.
    struct Case {
        P<common::IKUVPicture> picture;
        std::int32_t type;
    } cases[] = {
        {numberedPicture(6, 4, true), 1},
        {vanto::newObject<common::CYUY2Picture>(manager, 1.0, randomBlock(6 * 4 * 2, 7), 6, 4,
                                                false),
         2},
        {vanto::newObject<common::CNV12Picture>(manager, 2.0, randomBlock(36, 8), 6, 4, false), 3},
        {vanto::newObject<common::CYV12Picture>(manager, 3.0, randomBlock(36, 9), 6, 4, true), 4},
    };
    for (const Case& c : cases) {
        auto queue = vanto::newObject<vanto::CBufferedIOStream>();
        vanto::newObject<common::CKUVPictureRemote>(c.picture, manager)
            ->serialize(*vanto::newObject<vanto::CDataOutStream>(queue));
        std::int32_t type = 0;
        queue->readFully(&type, 4);
        EXPECT_EQ(type, c.type) << "the form starts with the type code";
        // Put the code back in front for the reader.
        auto whole = vanto::newObject<vanto::CBufferedIOStream>();
        whole->write(&type, 4);
        // After the type code has been read, getSize must answer the unread bytes; they are moved
        // behind the code to rebuild the complete form.
        std::vector<std::uint8_t> rest(static_cast<std::size_t>(queue->getSize()));
        queue->readFully(rest.data(), static_cast<std::int32_t>(rest.size()));
        whole->write(rest.data(), static_cast<std::int32_t>(rest.size()));
        queue = whole;
        // The receiving wrapper starts without a picture. deserialize creates one of the kind
        // named by the type code, and getPicture hands it out.
        auto received = vanto::newObject<common::CKUVPictureRemote>(nullptr, manager);
        received->deserialize(*vanto::newObject<vanto::CDataInStream>(queue));
        const auto copy = received->getPicture();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->getType(), c.type);
        EXPECT_DOUBLE_EQ(copy->getTime(), c.picture->getTime());
        EXPECT_EQ(copy->isFlipped(), c.picture->isFlipped());
        // Comparing converted pixels also catches a wrong layout, for instance swapped chroma
        // planes.
        EXPECT_EQ(bytes(copy->getRGB(0, 0, 6, 4)), bytes(c.picture->getRGB(0, 0, 6, 4)));
        EXPECT_EQ(received->getType(), 0) << "the wrapper itself answers neutral values";
    }

    // Type codes and sizes from a peer are checked before anything is read from the pixels.
    const auto receive = [&](std::int32_t type, std::int32_t width, std::int32_t height,
                             std::int32_t bytesSent) {
        // Writes the form by hand in the order deserialize reads it, so a single field can be made
        // wrong. The byte count always agrees with what is sent; a conflict can arise only between
        // that count and the type or dimensions.
        auto queue = vanto::newObject<vanto::CBufferedIOStream>();
        auto out = vanto::newObject<vanto::CDataOutStream>(queue);
        out->writeInt32(type);
        out->writeDouble(0.0);
        out->writeInt32(width);
        out->writeInt32(height);
        out->writeBool(false);
        out->writeInt32(bytesSent);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(bytesSent));
        out->write(pixels.data(), bytesSent);
        vanto::newObject<common::CKUVPictureRemote>(nullptr, manager)
            ->deserialize(*vanto::newObject<vanto::CDataInStream>(queue));
    };
    try {
        receive(5, 2, 2, 16);
        ADD_FAILURE() << "type 5 read";
    } catch (const vanto::CRemoteException& error) {
        // An unknown type is reported with the remote exception class, while dimensions that do
        // not fit raise CKUVError below.
        EXPECT_EQ(text(error.getMessage()), "CKUVPictureRemote: unknown picture type received");
    }
    // 1000 x 1000 RGB pixels need 4,000,000 bytes, but 16 were sent.
    EXPECT_THROW(receive(1, 1000, 1000, 16), common::CKUVError);
    // 6 * 5 * 3 / 2 is exactly 45, so the byte count alone would pass and the odd height has to be
    // checked separately.
    EXPECT_THROW(receive(4, 6, 5, 45), common::CKUVError) << "odd height of a 4:2:0 picture";
    EXPECT_THROW(receive(2, -2, 4, 0), common::CKUVError);
    // The counterpart that must pass: 2 * 2 * 4 = 16 bytes.
    EXPECT_NO_THROW(receive(1, 2, 2, 16));
}

}  // namespace
}  // namespace kuv2::testing
