/*
 * Feeds damaged picture files to the loaders and checks that each attempt ends in a picture or a
 * caught error. The test first gathers rows of a format name, an intact file and a load function;
 * one GIF and the SVG are built here, the others are made by outside tools when these are
 * installed. loadDamaged then derives the variants from each file and counts the outcomes, while a
 * crash or an exception of another kind fails the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/gui/format/GIFImageLoader.h"
#include "vanto/gui/format/JPGLoader.h"
#include "vanto/gui/format/MNGAnimation.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/SvgLoader.h"
#include "vanto/gui/format/tests/GIFFixtures.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// Per format: this many files cut short at evenly spaced lengths, and this many with one to four
// bytes replaced at places drawn from a fixed seed.
constexpr int kTruncations = 24;
constexpr int kMutations = 96;
constexpr std::uint32_t kSeed = 20261217;

struct Tally {
    int images = 0;
    int errors = 0;
};

// Loads every damaged variant; each must end in an image or a framework error.
Tally loadDamaged(const Bytes& file, const std::function<void(const Bytes&)>& load) {
    Tally tally;
    auto attempt = [&](const Bytes& bytes) {
        try {
            // The loaded picture is not looked at, so a return without an exception is what counts
            // as an image.
            load(bytes);
            ++tally.images;
        } catch (const CException&) {
            ++tally.errors;
        } catch (const std::bad_alloc&) {
            // A damaged header can declare a size for which memory runs out; that counts as an
            // error too.
            ++tally.errors;
        }
    };
    for (int i = 0; i < kTruncations; ++i) {
        // The lengths are i / 24 of the file, from empty up to 23 / 24 and never whole: 240 bytes
        // give 0, 10, 20 and so on to 230.
        attempt(Bytes(file.begin(),
                      file.begin() + static_cast<std::ptrdiff_t>(file.size() * i / kTruncations)));
    }
    // Seeded anew for each file, so a failure comes back at the same variant as long as the file's
    // bytes are the same.
    std::mt19937 random(kSeed);
    for (int i = 0; i < kMutations; ++i) {
        Bytes bytes = file;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
            // The new value may equal the old one and a place may be drawn twice, so a variant can
            // differ in fewer bytes than changes says, or in none.
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        attempt(bytes);
    }
    return tally;
}

// Loads through the MNG loader's animation side and plays a few frames.
void playAnimation(const Bytes& bytes) {
    auto animation = newObject<gui::format::mng::CMNGAnimation>();
    // load reports a refusal by returning false; the throw lets loadDamaged count it as an error.
    if (!animation->load(*memoryStream(bytes))) {
        throw CError(String("not an animation"));
    }
    const P<gui::IAnimationState> state = animation->createState();
    // An animation may repeat without end, so playing does not wait for advance to give false.
    for (int frame = 0; frame < 4 && state->advance(); ++frame) {
    }
}

TEST(DamagedFiles, EndInAnImageOrAnErrorNeverACrash) {
    struct Row {
        std::string format;
        Bytes file;
        std::function<void(const Bytes&)> load;
    };
    std::vector<Row> rows;
    GifLayout layout;
    layout.width = 12;
    layout.height = 9;
    layout.tableBits = 4;
    layout.codeSize = 4;
    layout.controlSize = 4;
    layout.controlFlags = 1;
    // The 12 × 9 = 108 pixels run through the indices 0 to 15 again and again, all within the 16
    // entries that tableBits 4 gives.
    for (int i = 0; i < layout.width * layout.height; ++i) {
        layout.indices.push_back(static_cast<std::uint8_t>(i % 16));
    }
    // The GIF loader judges a stream by the extension of its URI even in the plain form, hence the
    // name f.gif, which the other loaders here are not given.
    auto gif = [](const Bytes& bytes) {
        gui::format::gif::CGIFImageLoader().loadFromStream(*memoryStream(bytes, "f.gif"), nullptr,
                                                           true);
    };
    auto mng = [](const Bytes& bytes) {
        gui::format::mng::CMNGLoader().loadFromStream(*memoryStream(bytes), nullptr, true);
    };
    auto jpeg = [](const Bytes& bytes) {
        gui::format::jpg::CJPGLoader().loadFromStream(*memoryStream(bytes), nullptr, true);
    };
    auto svg = [](const Bytes& bytes) {
        gui::format::svg::CSvgLoader().loadFromStream(*memoryStream(bytes), nullptr, true);
    };
    rows.push_back({"GIF (hand-made)", buildGif(layout), gif});
    const std::string drawing =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect x="2" y="3" )"
        R"(width="20" height="10" fill="#ff0000"/><circle cx="30" cy="15" r="9" )"
        R"(fill="#0000ff" opacity="0.5"/></svg>)";
    rows.push_back({"SVG", Bytes(drawing.begin(), drawing.end()), svg});

    TempDir dir;
    if (havePillow()) {
        // The GIF is saved before putalpha, so just the PNG carries the alpha of 128.
        runPython(
            "import sys\nfrom PIL import Image\n"
            "im = Image.linear_gradient('L').resize((40, 30)).convert('RGB')\n"
            "im.quantize(64).save(sys.argv[1] + '/f.gif', interlace=True)\n"
            "im.putalpha(128)\nim.save(sys.argv[1] + '/f.png')\n",
            {dir.path().string()});
        rows.push_back({"GIF (Pillow)", readBytes(dir.file("f.gif")), gif});
        rows.push_back({"PNG", readBytes(dir.file("f.png")), mng});
    }
    // Pillow supplies the PPM picture and cjpeg encodes it, so both are needed.
    if (haveTool("cjpeg") && havePillow()) {
        runPython(
            "import sys\nfrom PIL import Image\n"
            "Image.radial_gradient('L').resize((40, 30)).convert('RGB').save(sys.argv[1])",
            {dir.file("f.ppm")});
        mustRun({"cjpeg", "-progressive", "-outfile", dir.file("f.jpg"), dir.file("f.ppm")});
        rows.push_back({"JPEG", readBytes(dir.file("f.jpg")), jpeg});
    }
    if (haveTool("convert")) {
        // Without colour chunks: libmng colour-manages files that carry them, which costs
        // milliseconds per load and adds nothing to these cases.
        mustRun({"convert", "-size", "20x16", "gradient:red-blue", "-strip", dir.file("a.png")});
        mustRun({"convert", "-size", "20x16", "xc:rgba(0,255,0,0.5)", "-strip", dir.file("b.png")});
        mustRun({"convert", "-delay", "10", dir.file("a.png"), dir.file("b.png"), "-strip",
                 dir.file("f.mng")});
        mustRun({"convert", dir.file("a.png"), "-alpha", "set", "-channel", "A", "-evaluate", "set",
                 "60%", "-strip", dir.file("f.jng")});
        rows.push_back({"MNG", readBytes(dir.file("f.mng")), playAnimation});
        rows.push_back({"JNG", readBytes(dir.file("f.jng")), mng});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        // The time is only printed; no limit is set on it.
        const auto start = std::chrono::steady_clock::now();
        const Tally tally = loadDamaged(row.file, row.load);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        // 24 + 96 = 120 attempts. An exception that loadDamaged does not catch fails the test
        // before this line.
        EXPECT_EQ(tally.images + tally.errors, kTruncations + kMutations);
        // The empty file at least is refused.
        EXPECT_GT(tally.errors, 0);
        std::printf("%-16s %3d images, %3d errors, %lld ms\n", row.format.c_str(), tally.images,
                    tally.errors, static_cast<long long>(ms));
    }
}

}  // namespace
}  // namespace vanto::formattest
