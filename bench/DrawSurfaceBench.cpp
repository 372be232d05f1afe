// Drawing surfaces: CDIBDraw::drawImage of a translucent 1920 × 1080 image at opacity 1 and
// 0.5 onto an opaque surface, and drawImageScaled of a 960 × 540 image to 1920 × 1080 (2×),
// beside pixman (linked in: OVER of the same pixels, premultiplied as pixman wants them, a
// solid mask for the opacity, a bilinear transform for the scaling) and Pillow (a Python child
// that times alpha_composite alone, with the alpha scaling and the resize it needs). Figures are
// the best of several runs in milliseconds; the ratio is the faster peer's time over ours
// (above 1: we are ahead). A checksum of our result shows any change of the output.
#include <pixman.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

using vanto::CRect;
using vanto::CSize;
using vanto::P;
using vanto::gui::CRGBAImage;
using vanto::gui::CRGBAPixelFormat;
using vanto::gui::win32::CDIBDraw;

// Passed to the Pillow script as well, so that each side takes its best out of the same number of
// runs.
constexpr int kRuns = 15;
// Both dimensions are even, so the half-size image of 960 × 540 scales up by exactly 2 in each
// direction.
constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;

// A translucent picture: smooth colour, alpha in bands from clear to opaque with a little
// noise, so that every blending case occurs.
P<CRGBAImage> makeSource(CSize size, std::uint32_t seed) {
    // The generator is seeded by the caller and drawn from in a fixed pixel order, so the same
    // size and seed give the same picture in each run of the program. The checksums are comparable
    // between runs only because of this.
    P<CRGBAImage> image = vanto::newObject<CRGBAImage>(size, CRGBAPixelFormat::bgra32());
    std::mt19937 random(seed);
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::uint8_t* p = image->getFirstRow() + y * image->getStride();
        for (std::int32_t x = 0; x < size.width; ++x, p += 4) {
            p[0] = static_cast<std::uint8_t>(x * 255 / size.width);
            p[1] = static_cast<std::uint8_t>(y * 255 / size.height);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xFF);
            // Bands are 64 pixels wide and repeat every 384. Band 0 is clear and band 5 opaque;
            // those between get 51 per band with noise from -12 to +11, so band 1 spans 39 to 62
            // and band 4 spans 192 to 215.
            const int band = (x / 64) % 6;
            const int alpha = band == 0 ? 0 : band == 5 ? 255 : band * 51 + int(random() % 24) - 12;
            p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
        }
    }
    // The alpha bytes were written straight through the row pointer, so this call has to follow
    // the last of them.
    image->updateOpacity();
    return image;
}

// Alpha is 255 throughout, which makes the straight and the premultiplied form of these pixels
// identical. The same bytes can therefore be the starting state for our surface and for pixman
// without conversion.
std::vector<std::uint8_t> makeBackground() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::int32_t y = 0; y < kHeight; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 4;
            p[0] = static_cast<std::uint8_t>(255 - x * 255 / kWidth);
            p[1] = static_cast<std::uint8_t>(((x / 32) ^ (y / 32)) & 1 ? 200 : 60);
            p[2] = static_cast<std::uint8_t>(y * 255 / kHeight);
            p[3] = 255;
        }
    }
    return pixels;
}

// The best time of an operation, each run starting from the prepared state.
double bestMs(const std::function<void()>& prepare, const std::function<void()>& operation) {
    // The minimum is kept because interruptions by the system can only lengthen a run. prepare
    // stays outside the timed span, and the result of the last run is left in place for the caller
    // to read.
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        operation();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

// 64-bit FNV-1a: xor in a byte, then multiply, with the product wrapping modulo 2^64. The result
// depends on the order of the bytes as well as on their values.
std::uint64_t checksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Premultiplied copy for pixman (bytes blue, green, red, alpha = a8r8g8b8 on little endian).
std::vector<std::uint32_t> premultiplied(const CRGBAImage& image) {
    const CSize size = image.getSize();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height);
    for (std::int32_t y = 0; y < size.height; ++y) {
        const std::uint8_t* p = image.getFirstRow() + y * image.getStride();
        for (std::int32_t x = 0; x < size.width; ++x, p += 4) {
            const std::uint32_t a = p[3];
            // Adding 127 before the division rounds to the nearest value: c = 201 at a = 128 gives
            // 25855 / 255 = 101, where plain truncation would give 100. Alpha 255 leaves c
            // unchanged and alpha 0 yields 0.
            const auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[static_cast<std::size_t>(y) * size.width + x] =
                mul(p[0]) | mul(p[1]) << 8 | mul(p[2]) << 16 | a << 24;
        }
    }
    return out;
}

// Takes the three pixel files, the width, the height and the run count, and prints one best time
// in milliseconds per line, in the order of the table's rows. The clock runs inside the script, so
// interpreter start and file reading are not counted. alpha_composite returns a new image, so dst
// needs no reset between runs.
const char* const kPillowScript = R"PY(
import sys, time
from PIL import Image
back, src, small, w, h, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
dst = Image.frombytes('RGBA', (w, h), open(back, 'rb').read())
im = Image.frombytes('RGBA', (w, h), open(src, 'rb').read())
sm = Image.frombytes('RGBA', (w // 2, h // 2), open(small, 'rb').read())
half = [int(v * 0.5) for v in range(256)]
def one():
    t = time.perf_counter(); Image.alpha_composite(dst, im); return time.perf_counter() - t
def halfop():
    t = time.perf_counter()
    s = im.copy(); s.putalpha(im.getchannel('A').point(half)); Image.alpha_composite(dst, s)
    return time.perf_counter() - t
def scaled():
    t = time.perf_counter()
    Image.alpha_composite(dst, sm.resize((w, h), Image.BILINEAR)); return time.perf_counter() - t
for op in (one, halfop, scaled):
    print(min(op() for _ in range(runs)) * 1000.0)
)PY";

// Swaps blue and red, since Pillow's raw RGBA wants red first. The input is read as one run
// without a stride, so its rows must lie back to back.
void writeRgba(const std::filesystem::path& path, const std::uint8_t* bgra, std::size_t pixels) {
    std::string bytes(pixels * 4, '\0');
    for (std::size_t i = 0; i < pixels; ++i) {
        bytes[i * 4] = static_cast<char>(bgra[i * 4 + 2]);
        bytes[i * 4 + 1] = static_cast<char>(bgra[i * 4 + 1]);
        bytes[i * 4 + 2] = static_cast<char>(bgra[i * 4]);
        bytes[i * 4 + 3] = static_cast<char>(bgra[i * 4 + 3]);
    }
    vanto::testing::writeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    // The surfaces take their default font from the GUI toolkit, which needs the display.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start: run under xvfb-run.\n");
        return 1;
    }
    // printf and std::stod follow the decimal point of the locale, which starting the toolkit may
    // have changed. Under a comma locale, stod would read Pillow's "3.75" as 3.
    std::setlocale(LC_NUMERIC, "C");
    const P<CRGBAImage> source = makeSource({kWidth, kHeight}, 1);
    const P<CRGBAImage> small = makeSource({kWidth / 2, kHeight / 2}, 2);
    const std::vector<std::uint8_t> background = makeBackground();
    const P<CDIBDraw> surface = vanto::gui::win32::newDIBDraw({kWidth, kHeight});
    const P<vanto::gui::IRGBAImage> pixels = surface->getRGBAImage();
    // Restores the opacity as well as the pixels, because the 0.5 case changes it and the scaled
    // case after it would otherwise inherit it.
    const auto reset = [&] {
        std::memcpy(pixels->getData(), background.data(), background.size());
        surface->setOpacity(1.0);
    };

    // pixman: the same background, premultiplied sources.
    std::vector<std::uint32_t> pixmanDest(background.size() / 4);
    std::vector<std::uint32_t> pixmanSource = premultiplied(*source);
    std::vector<std::uint32_t> pixmanSmall = premultiplied(*small);
    // pixman works directly in the memory of these vectors and does not own it, so they must be
    // neither resized nor destroyed while the images exist. The last argument is the row length in
    // bytes, 1920 * 4 = 7680.
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixmanDest.data(), kWidth * 4);
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixmanSource.data(), kWidth * 4);
    pixman_image_t* srcSmall = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth / 2, kHeight / 2,
                                                        pixmanSmall.data(), kWidth / 2 * 4);
    pixman_transform_t scale;
    // The transform maps target coordinates back to source coordinates, so enlarging 2× takes a
    // factor of 0.5: the target pixel centre 1000.5 samples the source at 500.25.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(srcSmall, &scale);
    // Without this, pixman samples the nearest pixel, which is less work than the bilinear resize
    // timed in Pillow.
    pixman_image_set_filter(srcSmall, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Channels have 16 bits, so 0x8000 of 0xFFFF is about one half. As a mask, only its alpha
    // counts.
    const pixman_color_t halfAlpha{0, 0, 0, 0x8000};
    pixman_image_t* mask = pixman_image_create_solid_fill(&halfAlpha);
    const auto pixmanReset = [&] {
        std::memcpy(pixmanDest.data(), background.data(), background.size());
    };

    // Times are in milliseconds. pillow stays 0 if the script fails, and the printing loop takes
    // that as no figure.
    struct Row {
        const char* name;
        double ours;
        double pixman;
        double pillow;
        std::uint64_t sum;
    };
    std::vector<Row> rows;
    // Measures our side, then the peer. The checksum is taken in between, while the surface still
    // holds the last run's result.
    const auto ourRow = [&](const char* name, const std::function<void()>& operation,
                            pixman_image_t* peerSource, pixman_image_t* peerMask) {
        Row row{name, 0, 0, 0, 0};
        row.ours = bestMs(reset, operation);
        row.sum = checksum(pixels->getData(), pixels->getDataSize());
        row.pixman = bestMs(pixmanReset, [&] {
            pixman_image_composite32(PIXMAN_OP_OVER, peerSource, peerMask, dest, 0, 0, 0, 0, 0, 0,
                                     kWidth, kHeight);
        });
        rows.push_back(row);
    };
    // The order of these three calls must match the order of the script's operations, because its
    // output is assigned to the rows by position.
    ourRow(
        "drawImage, opacity 1",
        [&] {
            surface->drawImage({0, 0}, *source, nullptr, false);
        },
        src, nullptr);
    ourRow(
        "drawImage, opacity 0.5",
        [&] {
            // Set within the operation because reset puts the opacity back to 1 before each run; a
            // value set ahead of the measurement would be lost.
            surface->setOpacity(0.5);
            surface->drawImage({0, 0}, *source, nullptr, false);
        },
        src, mask);
    ourRow(
        "drawImageScaled 2x",
        [&] {
            surface->drawImageScaled({0, 0, kWidth, kHeight}, *small, nullptr, false);
        },
        srcSmall, nullptr);

    vanto::testing::TemporaryFolder folder;
    const auto backPath = folder.path() / "back.rgba";
    const auto srcPath = folder.path() / "src.rgba";
    const auto smallPath = folder.path() / "small.rgba";
    writeRgba(backPath, background.data(), background.size() / 4);
    writeRgba(srcPath, source->getData(), source->getDataSize() / 4);
    writeRgba(smallPath, small->getData(), small->getDataSize() / 4);
    // The arguments are positional and must keep the order in which the script unpacks sys.argv.
    const vanto::testing::PythonResult pillow = vanto::testing::runPythonWith(
        vanto::testing::systemPython(), kPillowScript,
        {backPath.string(), srcPath.string(), smallPath.string(), std::to_string(kWidth),
         std::to_string(kHeight), std::to_string(kRuns)});
    if (pillow.exitCode == 0) {
        std::size_t at = 0;
        // Walks the output line by line: for "3.5\n8.1\n5.2\n" the first newline is at 3, so the
        // second number starts at 4. A line that does not begin with a number makes stod throw.
        for (Row& row : rows) {
            const std::size_t end = pillow.output.find('\n', at);
            row.pillow = std::stod(pillow.output.substr(at, end - at));
            at = end + 1;
        }
    } else {
        std::fprintf(stderr, "Pillow failed: %s\n", pillow.output.c_str());
    }

    std::printf("%-28s %9s %9s %9s %8s  %s\n", "operation (1920x1080 target)", "ours ms", "pixman",
                "Pillow", "ratio", "checksum");
    for (const Row& row : rows) {
        // A missing Pillow figure must not enter the minimum, since its 0 would win and turn the
        // ratio into 0. With ours 2.0, pixman 3.0 and Pillow 8.0 the ratio is 1.5.
        const double peer = row.pillow > 0 ? std::min(row.pixman, row.pillow) : row.pixman;
        std::printf("%-28s %9.2f %9.2f %9.2f %8.2f  %016llx\n", row.name, row.ours, row.pixman,
                    row.pillow, peer / row.ours, static_cast<unsigned long long>(row.sum));
    }
    // Frees pixman's own image records; the pixel memory belongs to the vectors, which outlive
    // them.
    pixman_image_unref(mask);
    pixman_image_unref(srcSmall);
    pixman_image_unref(src);
    pixman_image_unref(dest);
    wxEntryCleanup();
    return 0;
}
