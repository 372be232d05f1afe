/*
 * Checks the PNG and JNG savers by saving small pictures to memory and taking the files apart. The
 * tests look at the order of the chunks, header bytes, CRCs and pixel data, and then let pngcheck,
 * Pillow, ImageMagick or the loader of this library read the result. Gradient pictures serve as
 * input, so swapped channels or shifted rows change the pixels. Further tests make a JNG save fail
 * in the picture's rows, in libmng and in libjpeg, and check the error. After the libmng and
 * libjpeg failures the stream must be empty and the same saver must work again.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/JNGSaver.h"
#include "vanto/gui/format/MNGError.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/PNGSaver.h"
#include "vanto/gui/format/tests/MNGFailureInjection.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// A picture with colour and alpha gradients in the bytes red, green, blue, alpha.
P<gui::CRGBAImage> gradientImage(std::int32_t width, std::int32_t height, bool opaque) {
    auto image = newObject<gui::CRGBAImage>(CSize{width, height}, gui::CRGBAPixelFormat::rgba32());
    for (std::int32_t y = 0; y < height; ++y) {
        // Rows are found by the stride, which need not be 4 * width.
        std::uint8_t* row =
            image->getFirstRow() + static_cast<std::ptrdiff_t>(y) * image->getStride();
        for (std::int32_t x = 0; x < width; ++x) {
            // The ramp runs from 0 to 255 across the picture: at width 45, x = 22 gives 127 and x
            // = 44 gives 255. The max keeps a picture one pixel wide from dividing by zero.
            row[4 * x] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            row[4 * x + 1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            row[4 * x + 2] = static_cast<std::uint8_t>(128 + (x - y) / 2);
            // Alpha starts at 40 and stays below 240, so no pixel is fully transparent or fully
            // opaque: at width 45 the last column has 40 + 195 = 235. Colours therefore stay
            // defined everywhere and can be compared directly.
            row[4 * x + 3] = opaque ? 255 : static_cast<std::uint8_t>(40 + x * 200 / width);
        }
    }
    return image;
}

Bytes bytesOf(CMemoryIOStream& stream) {
    const P<IMemoryBlock> block = stream.getMemoryBlock();
    return Bytes(block->getData(), block->getData() + block->getSize());
}

// The chunks of a PNG or JNG file: type and data, after the 8-byte signature.
std::vector<std::pair<std::string, Bytes>> chunksOf(const Bytes& file) {
    std::vector<std::pair<std::string, Bytes>> chunks;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes surround
    // the data. The loop ends when fewer than 12 bytes remain. The length is taken as read, so the
    // file must be complete.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        // Lengths are big-endian. The top byte is cast first because a byte is promoted to int,
        // where a value of 0x80 or more shifted by 24 would not fit.
        const std::uint32_t length = static_cast<std::uint32_t>(file[at]) << 24 |
                                     file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.emplace_back(std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                            Bytes(data, data + length));
        at += 12 + length;
    }
    return chunks;
}

std::vector<std::string> chunkTypes(const Bytes& file) {
    std::vector<std::string> types;
    for (const auto& chunk : chunksOf(file)) {
        types.push_back(chunk.first);
    }
    return types;
}

TEST(PNGSaver, WritesOneUnfilteredImageChunk) {
    auto image = newObject<gui::CRGBAImage>(CSize{1, 1}, gui::CRGBAPixelFormat::rgba32());
    const std::uint8_t pixel[4] = {10, 20, 30, 40};
    std::memcpy(image->getFirstRow(), pixel, 4);
    auto stream = newObject<CMemoryIOStream>();
    gui::format::mng::CPNGSaver().save(*image, *stream);
    const Bytes file = bytesOf(*stream);
    // Asserted, not just expected, because the next step takes the chunk at index 1.
    ASSERT_EQ(chunkTypes(file), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    const Bytes idat = chunksOf(file)[1].second;
    // Larger than the 5 bytes expected, so that surplus data shows: uncompress sets rawSize to the
    // real length and reports an error if 16 bytes are not enough. The expected row is filter type
    // 0 followed by the four samples.
    Bytes raw(16);
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(rawSize)),
              (Bytes{0, 10, 20, 30, 40}));
}

TEST(PNGSaver, SavedFilesPassPngcheckAndReadBackUnchanged) {
    if (!haveTool("pngcheck") || !havePillow()) {
        GTEST_SKIP() << "pngcheck or python3-pil is missing";
    }
    TempDir dir;
    // The saver reads any image through a scan: here one of the blue-lowest surface format.
    const P<gui::CRGBAImage> source = gradientImage(37, 23, false);
    const gui::CRGBAImage blueLowest(*source, gui::CRGBAPixelFormat::bgra32());
    // Both pictures hold the same colours in different byte orders, so both files must give the
    // source's RGBA bytes. The cast is needed because the list holds pointers to non-const images.
    for (gui::IImage* image :
         {static_cast<gui::IImage*>(source.get()),
          static_cast<gui::IImage*>(const_cast<gui::CRGBAImage*>(&blueLowest))}) {
        auto stream = newObject<CMemoryIOStream>();
        gui::format::mng::CPNGSaver().save(*image, *stream);
        const std::string path = dir.file("saved.png");
        writeBytes(path, bytesOf(*stream));
        const ToolRun check = runTool({"pngcheck", path});
        EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
        // The pixels are written without converting the mode, so a file saved as anything but
        // 8-bit RGBA would fail the comparison below.
        runPython(
            "import sys\nfrom PIL import Image\n"
            "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).tobytes())",
            {path, path + ".rgba"});
        EXPECT_EQ(readBytes(path + ".rgba"), pictureOf(source).pixels);
    }
}

TEST(JNGSaver, WritesColourAndAlphaStreamsThatImageMagickReads) {
    auto stream = newObject<CMemoryIOStream>();
    gui::format::mng::CJNGSaver saver;
    const P<gui::CRGBAImage> image = gradientImage(45, 31, false);
    saver.save(image.get(), stream.get());
    const Bytes file = bytesOf(*stream);
    ASSERT_EQ(chunkTypes(file), (std::vector<std::string>{"JHDR", "JDAA", "JDAT", "IEND"}));
    const Bytes header = chunksOf(file)[0].second;
    // After width 45 and height 31 come colour type 14 (colour with alpha), 8-bit samples,
    // compression 8 (JPEG) and no interlacing. The last four bytes describe the alpha: 8 bits,
    // compression 8 (JPEG again), filter 0 and no interlacing.
    EXPECT_EQ(header, (Bytes{0, 0, 0, 45, 0, 0, 0, 31, 14, 8, 8, 0, 8, 8, 0, 0}));

    // Our own loader reads it back within what JPEG keeps.
    gui::format::mng::CMNGLoader loader;
    const Picture ours = pictureOf(loader.loadFromStream(*memoryStream(file), nullptr, true));
    EXPECT_LE(largestDifference(ours.pixels, pictureOf(image).pixels), 12);

    // A 1 × 1 opaque image: a JDAA of one white pixel all the same.
    auto small = newObject<CMemoryIOStream>();
    saver.save(gradientImage(1, 1, true).get(), small.get());
    const Bytes smallFile = bytesOf(*small);
    EXPECT_EQ(chunksOf(smallFile)[0].second,
              (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 14, 8, 8, 0, 8, 8, 0, 0}));
    EXPECT_EQ(pictureOf(loader.loadFromStream(*memoryStream(smallFile), nullptr, true)).pixels[3],
              255);

    // The skip comes this late so that the checks above run even without ImageMagick.
    if (!haveTool("convert")) {
        GTEST_SKIP() << "imagemagick is missing";
    }
    TempDir dir;
    const std::string path = dir.file("saved.jng");
    writeBytes(path, file);
    const std::string raw = mustRun({"convert", path, "-depth", "8", "rgba:-"}).output;
    EXPECT_LE(largestDifference(Bytes(raw.begin(), raw.end()), pictureOf(image).pixels), 12);
}

TEST(JNGSaver, AnImageWithoutItsRowsEndsTheSave) {
    // An image that claims eight rows while its scans give four.
    class CShortImage : public CObject, public virtual gui::IImage {
    public:
        CShortImage()
            : m_rows(newObject<gui::CRGBAImage>(CSize{4, 4}, gui::CRGBAPixelFormat::rgba32())) {
            m_rows->fill(CColor(0x00FF00), 1.0);
        }
        // The saver is told of 8 rows, but both ways to create a scan lead to the 4 × 4 picture,
        // so the rows run out halfway whichever one it uses.
        CSize getSize() const override { return {4, 8}; }
        bool isOpaque() const override { return true; }
        P<gui::IPixelFormat> getPixelFormat() const override { return m_rows->getPixelFormat(); }
        P<gui::IImageScan> tryCreateScan(const gui::IPixelFormat& format, const CRect* area,
                                         bool flag,
                                         gui::IImageScanConverterFactory* factory) override {
            return m_rows->tryCreateScan(format, area, flag, factory);
        }
        P<gui::IImageScan> createScan(const gui::IPixelFormat& format, const CRect* area, bool flag,
                                      gui::IImageScanConverterFactory* factory) override {
            return m_rows->createScan(format, area, flag, factory);
        }
        void setUserData(IBase*) override {}
        P<IBase> getUserData() const override { return nullptr; }
        void setUserObject(CObject*) override {}
        P<CObject> getUserObject() const override { return nullptr; }

    private:
        P<gui::CRGBAImage> m_rows;
    };
    auto image = newObject<CShortImage>();
    auto stream = newObject<CMemoryIOStream>();
    try {
        gui::format::mng::CJNGSaver().save(image.get(), stream.get());
        // Without this line a save that returned normally would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const gui::format::mng::CMNGError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "could not fetch scanlines from vantoimage");
        // Code 0 goes with errors that do not come from libmng, as in the JPEG failures below; a
        // failing libmng step carries libmng's own code.
        EXPECT_EQ(error.getCode(), 0);
    }
}

// What pngcheck 3 can read of a JNG with JPEG alpha: it knows neither the alpha compression
// method 8 nor the JDAA chunks that carry it, so the JDAA chunks go and the JHDR says 0, its
// CRC made anew; everything else stays as written. (The alpha stream is checked by decoding.)
Bytes withoutJPEGAlpha(const Bytes& file) {
    Bytes out(file.begin(), file.begin() + 8);
    std::size_t at = 8;
    // chunksOf leaves out length and CRC, so whole chunks are copied from the file itself. The
    // position moves on for a dropped JDAA too, or the next copy would start in the wrong place.
    for (const auto& [type, data] : chunksOf(file)) {
        const std::size_t length = 12 + data.size();
        if (type != "JDAA") {
            out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        at += length;
    }
    // Type field of the first chunk, after the 8-byte signature and the 4-byte length; JHDR must
    // therefore come first. The alpha compression method is byte 13 of its data, at 12 + 4 + 13 =
    // 29 in the file.
    constexpr std::size_t kJHDRType = 12;
    out[kJHDRType + 4 + 13] = 0;
    // The CRC covers the 4 type bytes and 16 data bytes but not the length. It is stored right
    // behind them, at bytes 32 to 35, highest byte first.
    const auto crc = static_cast<std::uint32_t>(crc32(0, out.data() + kJHDRType, 4 + 16));
    for (std::size_t i = 0; i < 4; ++i) {
        out[kJHDRType + 20 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    return out;
}

// Whether every chunk's CRC matches its type and data.
bool chunkCRCsMatch(const Bytes& file) {
    std::size_t at = 8;
    for (const auto& [type, data] : chunksOf(file)) {
        // The checked range starts at the type, behind the length. For an empty chunk such as IEND
        // it is just the 4 type bytes, and the stored CRC follows at once.
        const std::uint8_t* const start = file.data() + at + 4;
        const auto expected =
            static_cast<std::uint32_t>(crc32(0, start, static_cast<uInt>(4 + data.size())));
        const std::uint8_t* const stored = start + 4 + data.size();
        const std::uint32_t actual = static_cast<std::uint32_t>(stored[0]) << 24 | stored[1] << 16 |
                                     stored[2] << 8 | stored[3];
        if (actual != expected) {
            return false;
        }
        at += 12 + data.size();
    }
    // Bytes left over after the last chunk also make the result false, since chunksOf stops once
    // fewer than 12 remain.
    return at == file.size();
}

TEST(JNGSaver, SavedFilesPassPngcheck) {
    if (!haveTool("pngcheck")) {
        GTEST_SKIP() << "pngcheck is missing";
    }
    const TempDir dir;
    gui::format::mng::CJNGSaver saver;
    struct Case {
        const char* name;
        P<gui::CRGBAImage> image;
        const char* size;
    };
    const Case cases[] = {
        {"gradient.jng", gradientImage(45, 31, false), "45 x 31 image"},
        {"opaque.jng", gradientImage(20, 9, true), "20 x 9 image"},
        {"pixel.jng", gradientImage(1, 1, false), "1 x 1 image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = newObject<CMemoryIOStream>();
        saver.save(c.image.get(), stream.get());
        const Bytes file = bytesOf(*stream);
        // Has to look at the file as saved: withoutJPEGAlpha makes the header's CRC anew, which
        // would hide a wrong one from pngcheck.
        EXPECT_TRUE(chunkCRCsMatch(file));
        ASSERT_EQ(chunkTypes(file), (std::vector<std::string>{"JHDR", "JDAA", "JDAT", "IEND"}));
        EXPECT_EQ(chunksOf(file)[0].second[13], 8) << "alpha as JPEG";
        writeBytes(dir.file(c.name), withoutJPEGAlpha(file));
        const ToolRun check = runTool({"pngcheck", "-v", dir.file(c.name)});
        EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
        const std::string& out = check.output;
        const auto at = [&out](const std::string& text) { return out.find(text); };
        // A text that is not found gives npos, the largest value. A missing JHDR would be caught
        // here and a missing JDAT by the second comparison below, as npos is less than nothing.
        ASSERT_NE(at("chunk JHDR"), std::string::npos) << out;
        EXPECT_LT(at("chunk JHDR"), at("chunk JDAT")) << out;
        EXPECT_LT(at("chunk JDAT"), at("chunk IEND")) << out;
        EXPECT_NE(at(c.size), std::string::npos) << out;
        EXPECT_NE(at("No errors detected"), std::string::npos) << out;
    }
}

TEST(JNGSaver, AFailingLibmngStepNamesItsLine) {
    auto stream = newObject<CMemoryIOStream>();
    gui::format::mng::CJNGSaver saver;
    {
        // The injected failure is confined to this block, because the save after it has to
        // succeed.
        const CFailingMNGCreate failing(MNG_OUTOFMEMORY);
        try {
            saver.save(gradientImage(8, 8, false).get(), stream.get());
            ADD_FAILURE() << "no error";
        } catch (const gui::format::mng::CMNGError& error) {
            // The text is compared whole, so when the number in the saver's message changes, it
            // has to change here too.
            EXPECT_EQ(error.getMessage().toStdString(), "CJNGSaver error in line 186");
            EXPECT_EQ(error.getCode(), MNG_OUTOFMEMORY);
        }
    }
    // The same stream is used again below, so it must be empty for the four chunks counted there
    // to come from the second save alone.
    EXPECT_TRUE(bytesOf(*stream).empty());
    // The saver is whole afterwards.
    saver.save(gradientImage(8, 8, false).get(), stream.get());
    EXPECT_EQ(chunkTypes(bytesOf(*stream)).size(), 4U);
}

TEST(JNGSaver, AJPEGFailureEndsTheSaveWithNothingWritten) {
    // Sizes libjpeg refuses: an empty image, and one wider than a JPEG can be.
    struct Case {
        CSize size;
        const char* message;  // part of libjpeg's text
    };
    // The limit of libjpeg is 65500 pixels a side, so 65501 is the first width it refuses, and its
    // message names the limit.
    const Case cases[] = {{{0, 5}, "Empty JPEG image"}, {{65501, 1}, "65500"}};
    gui::format::mng::CJNGSaver saver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        auto image = newObject<gui::CRGBAImage>(c.size, gui::CRGBAPixelFormat::rgba32());
        image->fill(CColor(0x336699), 0.5);
        auto stream = newObject<CMemoryIOStream>();
        try {
            saver.save(image.get(), stream.get());
            ADD_FAILURE() << "no error";
        } catch (const gui::format::mng::CMNGError& error) {
            EXPECT_EQ(error.getCode(), 0);
            // Only part of the text is looked for, so the rest of libjpeg's wording may differ.
            EXPECT_NE(error.getMessage().toStdString().find(c.message), std::string::npos)
                << error.getMessage().toStdString();
        }
        EXPECT_TRUE(bytesOf(*stream).empty());
    }
    // The saver that has just failed twice must still write a complete file.
    auto stream = newObject<CMemoryIOStream>();
    saver.save(gradientImage(3, 2, true).get(), stream.get());
    EXPECT_EQ(chunkTypes(bytesOf(*stream)),
              (std::vector<std::string>{"JHDR", "JDAA", "JDAT", "IEND"}));
}

}  // namespace
}  // namespace vanto::formattest
