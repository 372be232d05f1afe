#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vanto/gui/format/GIFImageLoader.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// Pillow writes the fixtures: GIF87a and GIF89a, an interlaced image, a transparent index, a
// palette of each size from 4 to 256 entries and a file of two frames.
const char* const kWriteFixtures = R"(
import sys
from PIL import Image
d = sys.argv[1]
def grad(w, h):
    im = Image.new('RGB', (w, h))
    im.putdata([((x * 255) // max(1, w - 1), (y * 255) // max(1, h - 1), ((x + y) * 7) % 256)
                for y in range(h) for x in range(w)])
    return im
grad(37, 13).quantize(256).save(d + '/plain.gif', interlace=False)
grad(41, 45).quantize(200).save(d + '/interlaced.gif', interlace=True)
grad(30, 20).quantize(16).save(d + '/transparent.gif', transparency=3, interlace=False)
for depth in range(1, 9):
    n = 1 << depth
    im = Image.new('P', (23, 17))
    im.putpalette([c for i in range(n)
                   for c in ((i * 97) % 256, (i * 31 + 5) % 256, (255 - i * 13) % 256)])
    im.putdata([(x * 3 + y * 5) % n for y in range(17) for x in range(23)])
    im.save(d + '/depth%d.gif' % depth, optimize=False, interlace=False)
a = grad(20, 20).quantize(64)
b = grad(20, 20).rotate(90).quantize(64)
a.save(d + '/frames.gif', save_all=True, append_images=[b], interlace=False)
)";

// Pillow decodes each file: its first frame as RGBA, its colour indices, and a line with the
// size and the background index.
const char* const kDecode = R"(
import sys
from PIL import Image
for path in sys.argv[1:]:
    im = Image.open(path)
    im.seek(0)
    im.load()
    open(path + '.rgba', 'wb').write(im.convert('RGBA').tobytes())
    open(path + '.idx', 'wb').write(bytes(im.getdata()))
    print(path, im.size[0], im.size[1], im.info.get('background', 0))
)";

// The offset of the image descriptor, after the header, the global table and the extensions.
std::size_t imageDescriptorOffset(const Bytes& gif) {
    std::size_t at = 13;
    if (gif[10] & 0x80) {
        at += 3u << ((gif[10] & 7) + 1);
    }
    while (gif.at(at) == 0x21) {
        at += 2;
        while (gif.at(at) != 0) {
            at += gif[at] + 1u;
        }
        ++at;
    }
    return at;
}

// The same picture with its global colour table moved behind the image descriptor.
Bytes withLocalTable(Bytes gif) {
    const std::uint8_t tableField = gif[10] & 7;
    const std::size_t tableSize = 3u << (tableField + 1);
    const Bytes table(gif.begin() + 13, gif.begin() + 13 + static_cast<std::ptrdiff_t>(tableSize));
    gif.erase(gif.begin() + 13, gif.begin() + 13 + static_cast<std::ptrdiff_t>(tableSize));
    gif[10] &= 0x70;
    const std::size_t descriptor = imageDescriptorOffset(gif);
    gif[descriptor + 9] |= static_cast<std::uint8_t>(0x80 | tableField);
    gif.insert(gif.begin() + static_cast<std::ptrdiff_t>(descriptor + 10), table.begin(),
               table.end());
    return gif;
}

// A picture of two colours with its table cut to those two entries: one bit per pixel.
Bytes withTwoEntryTable(Bytes gif) {
    const std::size_t tableSize = 3u << ((gif[10] & 7) + 1);
    gif.erase(gif.begin() + 13 + 6, gif.begin() + 13 + static_cast<std::ptrdiff_t>(tableSize));
    gif[10] &= 0xF8;
    return gif;
}

Picture decodeGif(const Bytes& bytes) {
    gui::format::gif::CGIFImageLoader loader;
    return pictureOf(loader.loadFromStream(*memoryStream(bytes, "picture.gif"), nullptr, true));
}

TEST(GIFPeer, FirstFramesEqualPillowsDecode) {
    if (!havePillow()) {
        GTEST_SKIP() << "python3-pil is not installed";
    }
    TempDir dir;
    runPython(kWriteFixtures, {dir.path().string()});
    writeBytes(dir.file("local.gif"), withLocalTable(readBytes(dir.file("plain.gif"))));
    writeBytes(dir.file("local-transparent.gif"),
               withLocalTable(readBytes(dir.file("transparent.gif"))));
    writeBytes(dir.file("depth1bit.gif"), withTwoEntryTable(readBytes(dir.file("depth1.gif"))));

    const struct {
        const char* file;
        const char* version;
        std::int32_t depth;  // colour table bits
        bool interlaced;
        bool backgroundTransparent;  // a local table without control extension
    } cases[] = {
        {"plain.gif", "GIF87a", 8, false, false},
        {"interlaced.gif", "GIF87a", 8, true, false},
        {"transparent.gif", "GIF89a", 4, false, false},
        {"frames.gif", "GIF87a", 8, false, false},
        {"local.gif", "GIF87a", 8, false, true},
        {"local-transparent.gif", "GIF89a", 4, false, false},
        {"depth1bit.gif", "GIF87a", 1, false, false},
        {"depth2.gif", "GIF87a", 2, false, false},
        {"depth3.gif", "GIF87a", 3, false, false},
        {"depth4.gif", "GIF87a", 4, false, false},
        {"depth5.gif", "GIF87a", 5, false, false},
        {"depth6.gif", "GIF87a", 6, false, false},
        {"depth7.gif", "GIF87a", 7, false, false},
        {"depth8.gif", "GIF87a", 8, false, false},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        paths.push_back(dir.file(c.file));
    }
    std::istringstream lines(runPython(kDecode, paths));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path;
        std::int32_t width = 0, height = 0, background = 0;
        lines >> path >> width >> height >> background;
        ASSERT_EQ(path, dir.file(c.file));
        const Bytes file = readBytes(path);
        // The fixture is what the case claims to cover.
        ASSERT_EQ(std::string(file.begin(), file.begin() + 6), c.version);
        const std::size_t descriptor = imageDescriptorOffset(file);
        const std::uint8_t packed = (file[descriptor + 9] & 0x80) ? file[descriptor + 9] : file[10];
        ASSERT_EQ((packed & 7) + 1, c.depth);
        ASSERT_EQ((file[descriptor + 9] & 0x40) != 0, c.interlaced);

        const Picture ours = decodeGif(file);
        ASSERT_EQ(ours.width, width);
        ASSERT_EQ(ours.height, height);
        Bytes expected = readBytes(path + ".rgba");
        const Bytes indices = readBytes(path + ".idx");
        if (c.backgroundTransparent) {
            for (std::size_t i = 0; i < indices.size(); ++i) {
                if (indices[i] == background) {
                    expected[4 * i + 3] = 0;
                }
            }
        }
        std::int32_t mismatches = 0, transparent = 0;
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            const bool clear = expected[i + 3] == 0;
            transparent += clear;
            const bool same = clear ? ours.pixels[i + 3] == 0
                                    : std::equal(&expected[i], &expected[i] + 4, &ours.pixels[i]);
            mismatches += !same;
        }
        EXPECT_EQ(mismatches, 0);
        if (c.backgroundTransparent ||
            std::string(c.file).find("transparent") != std::string::npos) {
            EXPECT_GT(transparent, 0) << "the case has no transparent pixel to compare";
        }
    }
}

}  // namespace
}  // namespace vanto::formattest
