// GIF decoding beside Pillow on the same files: one picture of 1920 × 1080 and 1,000 of
// 32 × 32, all written by Pillow at the start of the run into a temporary folder. Both sides
// read the files into memory first and time only their decode loop, to 32-bit RGBA pixels
// (Pillow: open, load and convert to RGBA); best of a few rounds. Our pixels are then checked
// against Pillow's, every byte (fully transparent pixels by their alpha).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/GIFImageLoader.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace {

using namespace vanto;
using namespace vanto::formattest;

constexpr int kRounds = 5;

const char* const kWriteFiles = R"(
import random, sys
from PIL import Image, ImageDraw
d = sys.argv[1]
random.seed(7)
big = Image.new('RGB', (1920, 1080))
draw = ImageDraw.Draw(big)
for y in range(0, 1080, 4):
    draw.rectangle([0, y, 1919, y + 3], fill=(y * 255 // 1080, 80, 255 - y * 255 // 1080))
for _ in range(400):
    x, y = random.randrange(1920), random.randrange(1080)
    r = random.randrange(10, 120)
    draw.ellipse([x - r, y - r, x + r, y + r],
                 fill=(random.randrange(256), random.randrange(256), random.randrange(256)))
big = Image.blend(big, Image.effect_noise((1920, 1080), 40).convert('RGB'), 0.25)
big.quantize(256).save(d + '/big.gif')
for i in range(1000):
    small = Image.new('RGB', (32, 32))
    px = small.load()
    for y in range(32):
        for x in range(32):
            px[x, y] = ((x * 8 + i) % 256, (y * 8 + i * 3) % 256, ((x ^ y) * 8) % 256)
    colours = 2 ** (1 + i % 8)
    small.quantize(colours).save(d + '/small%04d.gif' % i, transparency=i % colours,
                                 interlace=(i % 2 == 0))
)";

// Times the decode loop over the files given on stdin-free argv: prints the best seconds per
// group, then writes each file's RGBA beside it.
const char* const kPillowDecode = R"(
import io, sys, time
from PIL import Image
def decode_all(blobs):
    out = []
    for b in blobs:
        im = Image.open(io.BytesIO(b))
        im.load()
        out.append(im.convert('RGBA'))
    return out
groups = [sys.argv[1:2], sys.argv[2:]]
for paths in groups:
    blobs = [open(p, 'rb').read() for p in paths]
    best = None
    for _ in range(int(5)):
        t = time.perf_counter()
        images = decode_all(blobs)
        t = time.perf_counter() - t
        best = t if best is None else min(best, t)
    print('%.6f' % best)
    for p, im in zip(paths, images):
        open(p + '.rgba', 'wb').write(im.tobytes())
)";

struct Group {
    const char* name;
    std::vector<std::string> paths;
    std::vector<Bytes> files;
};

double ourBest(const Group& group, std::vector<Picture>& pictures) {
    gui::format::gif::CGIFImageLoader loader;
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // The streams are made before the clock starts, as Pillow's blobs are.
        std::vector<P<CMemoryIOStream>> streams;
        for (const Bytes& file : group.files) {
            streams.push_back(memoryStream(file, "picture.gif"));
        }
        std::vector<P<gui::IImage>> images;
        images.reserve(streams.size());
        const auto start = std::chrono::steady_clock::now();
        for (const auto& stream : streams) {
            images.push_back(loader.loadFromStream(*stream, nullptr, true));
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        if (round == 0) {
            for (const auto& image : images) {
                pictures.push_back(pictureOf(image));
            }
        }
    }
    return best;
}

}  // namespace

int main() {
    if (!havePillow()) {
        std::printf("python3-pil is not installed: nothing to compare with\n");
        return 0;
    }
    TempDir dir;
    runPython(kWriteFiles, {dir.path().string()});
    Group big{"1 GIF of 1920 x 1080", {dir.file("big.gif")}, {}};
    Group small{"1,000 GIFs of 32 x 32", {}, {}};
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "small%04d.gif", i);
        small.paths.push_back(dir.file(name));
    }
    std::vector<std::string> args = big.paths;
    args.insert(args.end(), small.paths.begin(), small.paths.end());
    for (Group* group : {&big, &small}) {
        for (const std::string& path : group->paths) {
            group->files.push_back(readBytes(path));
        }
    }
    const std::string pillowTimes = runPython(kPillowDecode, args);
    double pillow[2] = {0, 0};
    std::sscanf(pillowTimes.c_str(), "%lf %lf", &pillow[0], &pillow[1]);

    std::printf("%-24s %12s %12s %8s %s\n", "GIF decode to RGBA", "ours (ms)", "Pillow (ms)",
                "ratio", "pixels");
    int index = 0;
    for (Group* group : {&big, &small}) {
        std::vector<Picture> pictures;
        const double ours = ourBest(*group, pictures);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Bytes expected = readBytes(group->paths[i] + ".rgba");
            const Bytes& actual = pictures[i].pixels;
            if (largestDifferenceByAlpha(actual, expected) != 0) {
                ++differing;
            }
        }
        std::printf("%-24s %12.3f %12.3f %7.2fx %s\n", group->name, ours * 1000,
                    pillow[index] * 1000, pillow[index] / ours,
                    differing == 0 ? "equal" : "DIFFERENT");
        ++index;
    }
    return 0;
}
