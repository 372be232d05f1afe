// JNG writing beside ImageMagick on the same file: a 3000 × 2000 RGBA PNG that Pillow writes at
// the start of the run. Ours: read the PNG file, decode it, save it as JNG and write the file;
// ImageMagick: `convert in.png out.jng`, wall time of the whole program. Best of five rounds
// each. Both outputs are then read back by ImageMagick and compared with the PNG's pixels.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/format/JNGSaver.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace {

using namespace vanto;
using namespace vanto::formattest;

constexpr int kRounds = 5;

const char* const kWritePng = R"(
import sys
from PIL import Image
w, h = 3000, 2000
colour = Image.merge('RGB', (Image.linear_gradient('L').resize((w, h)),
                             Image.radial_gradient('L').resize((w, h)),
                             Image.effect_noise((w, h), 30).convert('L')))
colour.putalpha(Image.linear_gradient('L').rotate(90).resize((w, h)))
colour.save(sys.argv[1])
)";

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Bytes magickPixels(const std::string& path) {
    const std::string raw = mustRun({"convert", path, "-depth", "8", "rgba:-"}).output;
    return Bytes(raw.begin(), raw.end());
}

// The mean difference per byte, colour compared only where both alphas are above 8 (JPEG may
// turn a nearly transparent pixel fully transparent, whose colour the reader then drops).
double meanDifference(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size() || actual.empty()) {
        return -1;
    }
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        const bool colour = actual[i + 3] > 8 && expected[i + 3] > 8;
        for (std::size_t c = colour ? 0 : 3; c < 4; ++c) {
            sum += std::abs(int{actual[i + c]} - int{expected[i + c]});
            ++count;
        }
    }
    return sum / static_cast<double>(count);
}

}  // namespace

int main() {
    if (!havePillow() || !haveTool("convert")) {
        std::printf("python3-pil or imagemagick is not installed: nothing to compare with\n");
        return 0;
    }
    const TempDir dir;
    const std::string png = dir.file("in.png");
    runPython(kWritePng, {png});
    const std::string ours = dir.file("ours.jng");
    const std::string theirs = dir.file("magick.jng");

    double ourBest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        gui::format::mng::CMNGLoader loader;
        const P<gui::IImage> image =
            loader.loadFromStream(*memoryStream(readBytes(png)), nullptr, true);
        auto out = newObject<CMemoryIOStream>();
        gui::format::mng::CJNGSaver().save(image.get(), out.get());
        const P<IMemoryBlock> block = out->getMemoryBlock();
        writeBytes(ours, Bytes(block->getData(), block->getData() + block->getSize()));
        ourBest = std::min(ourBest, seconds(start));
    }
    double theirBest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        mustRun({"convert", png, theirs});
        theirBest = std::min(theirBest, seconds(start));
    }
    const Bytes reference = magickPixels(png);
    // What our side compressed: the PNG as the framework decodes it, beside ImageMagick's decode.
    const Picture decoded = pictureOf(gui::format::mng::CMNGLoader().loadFromStream(
        *memoryStream(readBytes(png)), nullptr, true));
    std::printf("3000 x 2000 RGBA PNG to JNG, best of %d:\n", kRounds);
    std::printf("  ours (read, decode, save, write)  %8.3f s  %9zu bytes  mean difference %.2f\n",
                ourBest, static_cast<std::size_t>(std::filesystem::file_size(ours)),
                meanDifference(magickPixels(ours), reference));
    std::printf("  convert in.png out.jng            %8.3f s  %9zu bytes  mean difference %.2f\n",
                theirBest, static_cast<std::size_t>(std::filesystem::file_size(theirs)),
                meanDifference(magickPixels(theirs), reference));
    std::printf("  ImageMagick time / ours: %.2f\n", theirBest / ourBest);
    std::printf("  our PNG decode beside ImageMagick's: mean difference %.2f\n",
                meanDifference(decoded.pixels, reference));
    return 0;
}
