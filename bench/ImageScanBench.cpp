// Pictures: resizing a 1920 × 1080 RGBA image to 1280 × 720 and 2880 × 1620 (nearest pixel and
// bilinear), and the scan conversions blue-lowest <-> red-lowest and 24 -> 32 bits, beside
// pixman (linked in, same buffers) and Pillow (a Python child that times the operation alone
// on the same pixels). Each figure is the best of several runs, in milliseconds; the ratio is
// the faster peer's time over ours (above 1: we are ahead). A checksum of our result is
// printed so that a change of the output shows.
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/RGBAImage.h"

namespace {

using vanto::P;
using vanto::gui::CRGBAImage;
using vanto::gui::CRGBAPixelFormat;
using vanto::gui::IImageScan;

// Makes one synthetic picture in three pixel layouts, saves each as a raw file and gathers one Row
// of figures per operation. resizeRow and conversionRow each build two closures, ours and
// pixman's, over the same source; bestOfPair times them, and the checksum is taken from what our
// last run left behind. Only then does pillowMs start a Python child on the raw file, so the child
// never runs beside the in-process timings. main prints the table once all the rows exist.
constexpr int kRuns = 25;
// conversionRow and pillowMs use these constants instead of asking the source for its size, so
// every source image must have exactly these dimensions.
constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;

double bestMs(const std::function<void()>& operation, int runs = kRuns) {
    // A start value above any real duration, so the first run always replaces it; with runs at 0
    // it would be returned as it is.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

// Ours and pixman's run by turns, so that both see the same load of the machine.
std::pair<double, double> bestOfPair(const std::function<void()>& ours,
                                     const std::function<void()>& peer) {
    double bestOurs = 1e300;
    double bestPeer = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        // One run per call: the minimum is kept here, across the rounds, while bestMs only
        // supplies the clock.
        bestOurs = std::min(bestOurs, bestMs(ours, 1));
        bestPeer = std::min(bestPeer, bestMs(peer, 1));
    }
    return {bestOurs, bestPeer};
}

// Mixes in one byte at a time by xor and multiplication modulo 2^64, so the order of the bytes
// counts as well as their values. Only rowBytes of each row are read: padding up to the stride has
// no influence, and images with different strides but equal pixels give the same sum.
std::uint64_t checksum(const std::uint8_t* rows, std::int32_t rowBytes, std::int32_t height,
                       std::int32_t stride) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * stride;
        for (std::int32_t k = 0; k < rowBytes; ++k) {
            hash = (hash ^ row[k]) * 1099511628211ull;
        }
    }
    return hash;
}

// A picture-like test image: smooth gradients with noise, alpha varying.
P<CRGBAImage> makeImage(const CRGBAPixelFormat& format) {
    auto image = vanto::newObject<CRGBAImage>(vanto::CSize{kWidth, kHeight}, format);
    // The fixed seed and the single draw per pixel give each layout the same byte values at p[0]
    // to p[2]. The bytes are the same, not the colours: p[0] is red in one layout and blue in
    // another.
    std::mt19937 random(1);
    const std::int32_t bpp = format.getBytesPerPixel();
    for (std::int32_t y = 0; y < kHeight; ++y) {
        std::uint8_t* p =
            image->getFirstRow() + static_cast<std::ptrdiff_t>(y) * image->getStride();
        for (std::int32_t x = 0; x < kWidth; ++x, p += bpp) {
            const std::uint32_t noise = random() & 15;
            // The cast wraps: at x = 1919 the gradient gives 254, and noise of 15 makes 269,
            // stored as 13. The right edge therefore has a few hard jumps among the smooth values.
            p[0] = static_cast<std::uint8_t>(x * 255 / kWidth + noise);
            p[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
            p[2] = static_cast<std::uint8_t>((x + y) & 255);
            if (bpp == 4) {
                // Keeps alpha within 128 to 255, so no pixel is fully transparent.
                p[3] = static_cast<std::uint8_t>(128 + ((x ^ y) & 127));
            }
        }
    }
    return image;
}

// One line of the table, times in milliseconds. A peer time of 0 means that there is no figure,
// and main leaves it out of the ratio.
struct Row {
    std::string name;
    double ours = 0;
    double pixman = 0;
    double pillow = 0;
    std::uint64_t sum = 0;
};

// Pillow timing: the script gets the raw pixel file, its mode and size, and the operation.
const char* kPillowScript = R"PY(
import sys, time
from PIL import Image
path, mode, w, h, op = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
raw = open(path, 'rb').read()
runs = int(sys.argv[6])
def once():
    if op.startswith('resize'):
        _, tw, th, filt = op.split(':')
        im = Image.frombytes(mode, (w, h), raw)
        f = Image.NEAREST if filt == '0' else Image.BILINEAR
        t = time.perf_counter(); im.resize((int(tw), int(th)), f); return time.perf_counter() - t
    if op == 'bgra-to-rgba':
        t = time.perf_counter(); Image.frombytes('RGBA', (w, h), raw, 'raw', 'BGRA'); return time.perf_counter() - t
    if op == 'rgba-to-bgra':
        im = Image.frombytes('RGBA', (w, h), raw)
        t = time.perf_counter(); im.tobytes('raw', 'BGRA'); return time.perf_counter() - t
    if op == 'rgb-to-rgba':
        im = Image.frombytes('RGB', (w, h), raw)
        t = time.perf_counter(); im.convert('RGBA'); return time.perf_counter() - t
    raise SystemExit('unknown op ' + op)
print(min(once() for _ in range(runs)) * 1000.0)
)PY";

// Runs the script in a child and returns the best time it printed. The script reads the clock
// around the operation alone, so interpreter start and file reading are not counted. A failed
// child gives 0 and a message on stderr, and the benchmark goes on.
double pillowMs(const std::filesystem::path& raw, const char* mode, const std::string& op) {
    // The order must match sys.argv[1] to sys.argv[6] in the script: path, mode, width, height,
    // operation, runs.
    const vanto::testing::PythonResult result =
        vanto::testing::runPythonWith(vanto::testing::systemPython(), kPillowScript,
                                      {raw.string(), mode, std::to_string(kWidth),
                                       std::to_string(kHeight), op, std::to_string(kRuns)});
    if (result.exitCode != 0) {
        std::fprintf(stderr, "Pillow failed: %s\n", result.output.c_str());
        return 0;
    }
    return std::stod(result.output);
}

// Writes the buffer as it lies in memory, any row padding included, while the script expects
// packed rows. At 1920 pixels a row has 7680 or 5760 bytes, both multiples of 4, so aligning rows
// to 4 bytes adds nothing; a width such as 1921 at 24 bits could break this.
void writeRaw(const std::filesystem::path& path, const CRGBAImage& image) {
    std::string bytes(image.getDataSize(), '\0');
    std::memcpy(bytes.data(), image.getData(), bytes.size());
    vanto::testing::writeFile(path, bytes);
}

// The pixman image borrows the buffer and neither copies nor frees it, so the CRGBAImage must
// outlive it. pixman wants the stride in bytes and as a multiple of 4, also for 24-bit pixels.
pixman_image_t* pixmanOver(CRGBAImage& image, pixman_format_code_t format) {
    return pixman_image_create_bits(format, image.getSize().width, image.getSize().height,
                                    reinterpret_cast<std::uint32_t*>(image.getFirstRow()),
                                    image.getStride());
}

// Measures one target size and filter; mode 0 is nearest pixel, and any other value selects
// bilinear for both peers. The source must have four bytes per pixel, as the pixman format and the
// checksum's row length assume.
Row resizeRow(const P<CRGBAImage>& source, const std::filesystem::path& raw, std::int32_t width,
              std::int32_t height, std::int32_t mode) {
    Row row;
    row.name = "resize " + std::to_string(width) + "x" + std::to_string(height) + " mode " +
               std::to_string(mode);
    P<CRGBAImage> result;
    const auto ours = [&] {
        // A view over the source: resize replaces the view's buffer by a new scaled one and
        // leaves the source alone.
        auto view = vanto::newObject<CRGBAImage>(source->getFirstRow(), source->getSize(),
                                                 source->getFormat(), source->getStride(), false);
        view->resize(width, height, mode);
        // Keeps the last scaled image for the checksum after the timing. Letting go of the
        // previous run's image happens here too, inside the timed part.
        result = view;
    };

    pixman_image_t* src = pixmanOver(*source, PIXMAN_a8b8g8r8);
    pixman_transform_t transform;
    // pixman's transform leads from destination to source coordinates, hence source over target:
    // 1920 / 1280 = 1.5 for shrinking and 1920 / 2880, about 0.667, for enlarging.
    pixman_transform_init_scale(&transform,
                                pixman_double_to_fixed(double(source->getSize().width) / width),
                                pixman_double_to_fixed(double(source->getSize().height) / height));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, mode == 0 ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    const auto peer = [&] {
        // Created inside the timed closure because our resize also has to allocate its result on
        // each run. With null bits pixman allocates the buffer itself, and the unref below frees
        // it.
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8b8g8r8, width, height, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, width, height);
        pixman_image_unref(dst);
    };
    // Has to come before the checksum: result is null until our closure has run.
    std::tie(row.ours, row.pixman) = bestOfPair(ours, peer);
    row.sum = checksum(result->getFirstRow(), width * 4, height, result->getStride());
    pixman_image_unref(src);
    // Pillow widens its bilinear filter when it shrinks an image, so for 1280 x 720 it reads more
    // source pixels per result pixel than pixman does.
    row.pillow = pillowMs(raw, "RGBA",
                          "resize:" + std::to_string(width) + ":" + std::to_string(height) + ":" +
                              std::to_string(mode));
    return row;
}

// Measures one change of pixel layout at unchanged size. Unlike in resizeRow, both destinations
// are allocated once, outside the timing. pixmanFrom and pixmanTo must describe the same byte
// orders as the source's format and target, otherwise the two results cannot agree.
Row conversionRow(const char* name, const P<CRGBAImage>& source, const CRGBAPixelFormat& target,
                  pixman_format_code_t pixmanFrom, pixman_format_code_t pixmanTo,
                  const std::filesystem::path& raw, const char* pillowMode, const char* pillowOp) {
    Row row;
    row.name = name;
    const auto dest = vanto::newObject<CRGBAImage>(source->getSize(), target);
    // Both destinations start as zeros because the later memcmp covers the whole buffers: bytes
    // that neither side writes, such as padding, then compare equal.
    std::memset(dest->getData(), 0, dest->getDataSize());
    const std::int32_t rowBytes = kWidth * target.getBytesPerPixel();
    const auto ours = [&] {
        // A scan is read forward once, so each run needs a new one, and its creation counts in our
        // time.
        const P<IImageScan> scan = source->createScan(target, nullptr, true, nullptr);
        std::uint8_t* out = dest->getFirstRow();
        while (scan->nextLine()) {
            // The copy into dest is timed as well, since pixman also delivers its result into a
            // full image.
            std::memcpy(out, scan->getLine(0), static_cast<std::size_t>(rowBytes));
            out += dest->getStride();
        }
    };
    pixman_image_t* src = pixmanOver(*source, pixmanFrom);
    const auto pixmanDest = vanto::newObject<CRGBAImage>(source->getSize(), target);
    std::memset(pixmanDest->getData(), 0, pixmanDest->getDataSize());
    pixman_image_t* dst = pixmanOver(*pixmanDest, pixmanTo);
    const auto peer = [&] {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
    };
    std::tie(row.ours, row.pixman) = bestOfPair(ours, peer);
    row.sum = checksum(dest->getFirstRow(), rowBytes, kHeight, dest->getStride());
    // Compares what the last run of each side left. A difference only prints a note; the row and
    // the exit code stay as they are.
    if (std::memcmp(pixmanDest->getData(), dest->getData(), dest->getDataSize()) != 0) {
        std::printf("note: %s: pixman's bytes differ from ours\n", name);
    }
    pixman_image_unref(dst);
    pixman_image_unref(src);
    row.pillow = pillowMs(raw, pillowMode, pillowOp);
    return row;
}

}  // namespace

int main() {
    vanto::testing::TemporaryFolder folder;
    const auto rgba = makeImage(CRGBAPixelFormat::rgba32());
    const auto bgra = makeImage(CRGBAPixelFormat::bgra32());
    const auto rgb = makeImage(CRGBAPixelFormat::rgb24());
    const auto rgbaRaw = folder.path() / "rgba.raw";
    const auto bgraRaw = folder.path() / "bgra.raw";
    const auto rgbRaw = folder.path() / "rgb.raw";
    // The raw files must exist before the first row is measured, since each row ends with a Pillow
    // child that reads one of them.
    writeRaw(rgbaRaw, *rgba);
    writeRaw(bgraRaw, *bgra);
    writeRaw(rgbRaw, *rgb);

    std::vector<Row> rows;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2880, 1620}}) {
        for (const std::int32_t mode : {0, 1}) {
            rows.push_back(resizeRow(rgba, rgbaRaw, w, h, mode));
        }
    }
    // pixman names formats by 32-bit words: a8r8g8b8 is bytes blue, green, red, alpha.
    rows.push_back(conversionRow("scan blue-lowest -> red-lowest", bgra, CRGBAPixelFormat::rgba32(),
                                 PIXMAN_a8r8g8b8, PIXMAN_a8b8g8r8, bgraRaw, "RGBA",
                                 "bgra-to-rgba"));
    rows.push_back(conversionRow("scan red-lowest -> blue-lowest", rgba, CRGBAPixelFormat::bgra32(),
                                 PIXMAN_a8b8g8r8, PIXMAN_a8r8g8b8, rgbaRaw, "RGBA",
                                 "rgba-to-bgra"));
    // The source has no alpha, and pixman reads a missing alpha as 255, so our scan must fill in
    // 255 too for the bytes to match.
    rows.push_back(conversionRow("scan 24 -> 32 bits (RGB -> RGBA)", rgb,
                                 CRGBAPixelFormat::rgba32(), PIXMAN_b8g8r8, PIXMAN_a8b8g8r8, rgbRaw,
                                 "RGB", "rgb-to-rgba"));

    std::printf("%-36s %10s %10s %10s %8s  %s\n", "operation (1920x1080 source)", "ours ms",
                "pixman ms", "Pillow ms", "ratio", "checksum of ours");
    for (const Row& row : rows) {
        // Takes the faster peer that has a figure. With ours 2.00, pixman 3.00 and Pillow 5.00 the
        // ratio is 3.00 / 2.00 = 1.50; if Pillow failed and reads 0, pixman alone counts.
        const double peer =
            std::min(row.pixman > 0 ? row.pixman : 1e300, row.pillow > 0 ? row.pillow : 1e300);
        std::printf("%-36s %10.2f %10.2f %10.2f %8.2f  %016llx\n", row.name.c_str(), row.ours,
                    row.pixman, row.pillow, peer / row.ours,
                    static_cast<unsigned long long>(row.sum));
    }
    return 0;
}
