#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/data/FileErrors.h"
#include "vanto/gui/format/JPEGDecoder.h"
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
    gui::format::jpg::CJPEGDecoder decoder(stream);
    decoder.start();
    Picture picture;
    picture.width = decoder.getWidth();
    picture.height = decoder.getHeight();
    picture.channels = decoder.getComponents();
    picture.pixels.resize(
        static_cast<std::size_t>(picture.channels * picture.width * picture.height));
    decoder.readRows(picture.pixels.data(), picture.channels * picture.width);
    return picture;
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

}  // namespace
}  // namespace vanto::formattest
