#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/data/FileErrors.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/ResetableInStreamEmulator.h"
#include "vanto/gui/format/JPGLoader.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// A colour picture with edges and smooth areas, 61 × 37 (not a multiple of the block size).
const char* const kWriteSource = R"(
import sys
from PIL import Image
im = Image.new('RGB', (61, 37))
im.putdata([((x * 6) % 256, (y * 9) % 256, ((x * y) * 3) % 256) if (x // 8 + y // 8) % 2
            else (200, 30 + y, 90) for y in range(37) for x in range(61)])
im.save(sys.argv[1])
)";

Picture decodeJpeg(const P<IInStream>& stream) {
    gui::format::jpg::CJPGLoader loader;
    return pictureOf(loader.loadFromStream(*stream, nullptr, true));
}

// The result of a load as text: the image's size and bytes per pixel, "empty", or the error.
std::string outcome(const P<IInStream>& stream) {
    try {
        gui::format::jpg::CJPGLoader loader;
        const P<gui::IImage> image = loader.tryLoadFromStream(*stream, nullptr, true);
        if (!image) {
            return "empty";
        }
        const Picture picture = pictureOf(image);
        return std::to_string(picture.width) + "x" + std::to_string(picture.height) + "x" +
               std::to_string(picture.channels);
    } catch (const CFileCorruptedError& error) {
        return "corrupted: " + error.getMessage().toStdString();
    }
}

TEST(JPGPeer, DecodesAsDjpegDoes) {
    if (!havePillow() || !haveTool("cjpeg") || !haveTool("djpeg") || !haveTool("convert")) {
        GTEST_SKIP() << "python3-pil, libjpeg-turbo-progs or imagemagick is missing";
    }
    TempDir dir;
    const std::string source = dir.file("source.ppm");
    runPython(kWriteSource, {source});
    const struct {
        const char* name;
        std::vector<std::string> writer;  // the file name is appended
        std::int32_t components;
        int tolerance;
    } cases[] = {
        {"baseline", {"cjpeg", "-quality", "85", "-outfile"}, 3, 0},
        {"progressive", {"cjpeg", "-progressive", "-outfile"}, 3, 0},
        {"grey", {"cjpeg", "-grayscale", "-outfile"}, 1, 0},
        {"restart markers every row", {"cjpeg", "-restart", "1", "-outfile"}, 3, 0},
        {"4:4:4 with restarts every 2 blocks",
         {"cjpeg", "-sample", "1x1", "-restart", "2B", "-outfile"},
         3,
         0},
        // djpeg writes CMYK as RGB by integer arithmetic, we by the same formula in floating
        // point: the two may differ by one.
        {"Adobe CMYK", {"convert", source, "-colorspace", "CMYK"}, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file(std::string(c.name) + ".jpg");
        std::vector<std::string> words = c.writer;
        words.push_back(file);
        if (words[0] == "cjpeg") {
            words.push_back(source);
        }
        mustRun(words);
        const Picture expected = parsePnm(mustRun({"djpeg", "-pnm", file}).output);
        const Picture ours = decodeJpeg(memoryStream(readBytes(file), "picture.jpg"));
        ASSERT_EQ(ours.width, 61);
        ASSERT_EQ(ours.height, 37);
        ASSERT_EQ(ours.channels, c.components);
        Bytes comparable = ours.pixels;
        if (c.components == 4) {
            Bytes rgb;
            for (std::size_t i = 0; i < comparable.size(); i += 4) {
                rgb.insert(rgb.end(), &comparable[i], &comparable[i] + 3);
                EXPECT_EQ(comparable[i + 3], 255);
            }
            comparable = rgb;
        }
        EXPECT_LE(largestDifference(comparable, expected.pixels), c.tolerance);
        EXPECT_GE(largestDifference(comparable, expected.pixels), 0) << "sizes differ";
    }
}

TEST(JPGLoader, StreamsAreTestedForTheStartMarkerWhenTheyCanGoBack) {
    if (!havePillow() || !haveTool("cjpeg")) {
        GTEST_SKIP() << "python3-pil or libjpeg-turbo-progs is missing";
    }
    TempDir dir;
    const std::string source = dir.file("source.ppm");
    runPython(kWriteSource, {source});
    mustRun({"cjpeg", "-outfile", dir.file("colour.jpg"), source});
    mustRun({"cjpeg", "-grayscale", "-outfile", dir.file("grey.jpg"), source});
    const Bytes jpeg = readBytes(dir.file("colour.jpg"));
    const Bytes grey = readBytes(dir.file("grey.jpg"));
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'};
    Bytes damagedHeader = jpeg;
    // The frame header's component count becomes 0.
    for (std::size_t i = 2; i + 9 < damagedHeader.size(); ++i) {
        if (damagedHeader[i] == 0xFF && damagedHeader[i + 1] == 0xC0) {
            damagedHeader[i + 9] = 0;
            break;
        }
    }
    auto forward = [](const Bytes& bytes) {
        return P<IInStream>(newObject<CForwardStream>(bytes, "", true, 100));
    };
    auto resetable = [&](const Bytes& bytes) {
        return P<IInStream>(newObject<CResetableInStreamEmulator>(forward(bytes)));
    };
    const std::string corrupted = "corrupted: The file is corrupted.";
    const struct {
        const char* name;
        P<IInStream> stream;
        std::string expected;
    } cases[] = {
        {"seekable JPEG", memoryStream(jpeg), "61x37x3"},
        {"grey JPEG", memoryStream(grey), "61x37x1"},
        {"seekable text", memoryStream(text), "empty"},
        {"resettable JPEG", resetable(jpeg), "61x37x3"},
        {"resettable text", resetable(text), "empty"},
        {"resettable empty stream", resetable({}), "empty"},
        {"forward JPEG", forward(jpeg), "61x37x3"},
        // Without the test libjpeg meets the text and ends the load.
        {"forward text", forward(text), corrupted},
        {"forward empty stream", forward({}), corrupted},
        {"damaged frame header", memoryStream(damagedHeader), corrupted},
        {"only the start marker", memoryStream({0xFF, 0xD8}), corrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.stream), c.expected);
    }

    gui::format::jpg::CJPGLoader loader;
    try {
        loader.loadFromStream(*memoryStream(text), nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const CFileFormatNotSupportedError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "The file format is not supported.");
    }
    writeBytes(dir.file("colour.JPEG"), jpeg);
    writeBytes(dir.file("colour.png"), jpeg);
    auto uri = [&](const char* name) {
        return newObject<CURI>(String(("file://" + dir.file(name)).c_str()));
    };
    EXPECT_TRUE(loader.tryLoadFromURI(*uri("colour.JPEG"), nullptr, true));
    EXPECT_TRUE(loader.loadFromURI(*uri("colour.jpg"), nullptr, true));
    EXPECT_FALSE(loader.tryLoadFromURI(*uri("colour.png"), nullptr, true));
    EXPECT_THROW(loader.loadFromURI(*uri("colour.png"), nullptr, true),
                 CFileFormatNotSupportedError);

    // A grey image reads as equal red, green and blue.
    const P<gui::IImage> image = loader.loadFromStream(*memoryStream(grey), nullptr, true);
    const gui::CRGBAImage converted(*image, gui::CRGBAPixelFormat::rgba32());
    const Picture greyPixels = pictureOf(image);
    const std::uint8_t* row = converted.getFirstRow();
    for (std::int32_t x = 0; x < 61; ++x) {
        const std::uint8_t value = greyPixels.pixels[static_cast<std::size_t>(x)];
        EXPECT_EQ(row[4 * x], value);
        EXPECT_EQ(row[4 * x + 1], value);
        EXPECT_EQ(row[4 * x + 2], value);
    }
}

}  // namespace
}  // namespace vanto::formattest
