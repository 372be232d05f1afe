#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/gui/format/MNGAnimation.h"
#include "vanto/gui/format/MNGError.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

using gui::format::mng::CMNGAnimation;
using gui::format::mng::CMNGError;
using gui::format::mng::CMNGLoader;

std::uint32_t firstPixel(const P<gui::IImage>& image) {
    const Picture picture = pictureOf(image);
    return picture.pixels[0] | picture.pixels[1] << 8 | picture.pixels[2] << 16 |
           static_cast<std::uint32_t>(picture.pixels[3]) << 24;
}

// ImageMagick writes the files: a still PNG and an MNG of three frames 200 ms apart, played
// once: orange, blue, then half-transparent green composed over the blue.
class MNGFiles : public ::testing::Test {
protected:
    static constexpr std::uint32_t kOrange = 0xFF0080FF;
    static constexpr std::uint32_t kBlue = 0xFFFF0000;
    static constexpr std::uint32_t kGreenOverBlue = 0xFF7F8000;

    void SetUp() override {
        if (!haveTool("convert")) {
            GTEST_SKIP() << "imagemagick is missing";
        }
        const std::string a = dir.file("a.png"), b = dir.file("b.png"), c = dir.file("c.png");
        // Without the gamma and chromaticity chunks, which libmng applies to the colours.
        mustRun({"convert", "-size", "16x12", "xc:#ff8000", "-define",
                 "png:exclude-chunks=gAMA,cHRM", a});
        mustRun({"convert", "-size", "16x12", "xc:blue", b});
        mustRun({"convert", "-size", "16x12", "xc:rgba(0,255,0,0.5)", c});
        mustRun({"convert", "-delay", "20", a, b, c, "-depth", "8", "-loop", "1",
                 dir.file("anim.mng")});
        png = readBytes(a);
        mng = readBytes(dir.file("anim.mng"));
    }

    TempDir dir;
    Bytes png;
    Bytes mng;
};

TEST_F(MNGFiles, StillImagesShareOneFinishedContext) {
    CMNGLoader loader;
    const P<gui::IAnimationLoader> animations = loader.getAnimationLoader();
    const P<gui::IAnimation> animation =
        animations->loadFromStream(*memoryStream(png), nullptr, true);
    EXPECT_EQ(animation->getSize(), (CSize{16, 12}));
    const P<gui::IAnimationState> first = animation->createState();
    const P<gui::IAnimationState> second = animation->createState();
    EXPECT_EQ(first->getDelay(), -1);
    EXPECT_FALSE(first->advance());
    EXPECT_EQ(first->getImage(), second->getImage());
    EXPECT_EQ(firstPixel(first->getImage()), kOrange);
}

// libmng hands a large picture over in slices, each ended by a 1-ms wait: a still image is
// decoded down to its last row however many slices that takes.
TEST_F(MNGFiles, LargeStillImagesAreDecodedToTheLastRow) {
    const std::string big = dir.file("big.png");
    // Noise does not compress, so the picture data comes in many chunks; the last row is orange.
    mustRun({"convert", "(", "-size", "1200x999", "xc:gray", "+noise", "Random", ")", "(", "-size",
             "1200x1", "xc:#ff8000", ")", "-append", "-define", "png:exclude-chunks=gAMA,cHRM",
             big});
    CMNGLoader loader;
    const P<gui::IAnimation> animation =
        loader.getAnimationLoader()->loadFromStream(*memoryStream(readBytes(big)), nullptr, true);
    const P<gui::IAnimationState> state = animation->createState();
    const Picture picture = pictureOf(state->getImage());
    ASSERT_EQ(picture.pixels.size(), std::size_t{1200} * 1000 * 4);
    const std::size_t last = picture.pixels.size() - 4;
    const std::uint32_t pixel = picture.pixels[last] | picture.pixels[last + 1] << 8 |
                                picture.pixels[last + 2] << 16 |
                                static_cast<std::uint32_t>(picture.pixels[last + 3]) << 24;
    EXPECT_EQ(pixel, kOrange);
    EXPECT_EQ(state->getDelay(), -1) << "a still image is finished";
}

TEST_F(MNGFiles, AnAnimationPlaysItsFramesByTheVirtualClock) {
    auto animation = newObject<CMNGAnimation>();
    ASSERT_TRUE(animation->load(*memoryStream(mng)));
    const P<gui::IAnimationState> state = animation->createState();
    EXPECT_EQ(firstPixel(state->getImage()), kOrange);
    EXPECT_EQ(state->getDelay(), 200);
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(firstPixel(state->getImage()), kBlue);
    // The advance that reaches the end still shows a change; later ones do not.
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(firstPixel(state->getImage()), kGreenOverBlue);
    EXPECT_EQ(state->getDelay(), -1);
    EXPECT_FALSE(state->advance());
    state->reset();
    EXPECT_EQ(firstPixel(state->getImage()), kOrange);
    // A second state plays on its own.
    const P<gui::IAnimationState> other = animation->createState();
    EXPECT_TRUE(other->advance());
    EXPECT_EQ(firstPixel(other->getImage()), kBlue);
    EXPECT_EQ(firstPixel(state->getImage()), kOrange);
}

TEST_F(MNGFiles, ContextsKeepTheBytesTheyRead) {
    auto animation = newObject<CMNGAnimation>();
    ASSERT_TRUE(animation->load(*memoryStream(mng)));
    const P<gui::IAnimationState> state = animation->createState();
    // The animation lets go of its bytes; the playing context still reads them.
    animation->reset();
    std::vector<Bytes> filler(64, Bytes(mng.size(), 0xA5));
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(firstPixel(state->getImage()), kBlue);
    EXPECT_TRUE(state->advance());
    EXPECT_EQ(firstPixel(state->getImage()), kGreenOverBlue);
}

TEST_F(MNGFiles, StreamsAreReadToTheirEnd) {
    // A stream that does not know its size, one that gives fewer bytes per read than asked
    // for, and one that starts in the middle of other data.
    Bytes prefixed = {'j', 'u', 'n', 'k'};
    prefixed.insert(prefixed.end(), mng.begin(), mng.end());
    const P<CMemoryIOStream> middle = memoryStream(prefixed);
    middle->seek(4);
    const struct {
        const char* name;
        P<IInStream> stream;
    } cases[] = {
        {"unknown size", newObject<CForwardStream>(mng, "", false)},
        {"small reads", newObject<CForwardStream>(mng, "", true, 7)},
        {"not at position 0", middle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto animation = newObject<CMNGAnimation>();
        ASSERT_TRUE(animation->load(*c.stream));
        const P<gui::IAnimationState> state = animation->createState();
        EXPECT_TRUE(state->advance());
        EXPECT_TRUE(state->advance());
        EXPECT_EQ(firstPixel(state->getImage()), kGreenOverBlue);
    }
}

TEST_F(MNGFiles, FilesAreTakenByExtensionAndContent) {
    for (const char* name : {"still.PNG", "anim.mng", "still.jng", "noextension"}) {
        writeBytes(dir.file(name), std::string(name) == "anim.mng" ? mng : png);
    }
    auto uri = [&](const char* name) {
        return newObject<CURI>(String(("file://" + dir.file(name)).c_str()));
    };
    auto loader = newObject<CMNGLoader>();
    EXPECT_TRUE(loader->tryLoadFromURI(*uri("still.PNG"), nullptr, true));
    EXPECT_FALSE(loader->tryLoadFromURI(*uri("anim.mng"), nullptr, true));
    EXPECT_FALSE(loader->tryLoadFromURI(*uri("noextension"), nullptr, true));
    EXPECT_TRUE(loader->loadFromURI(*uri("noextension"), nullptr, true));
    auto* animations = interfaceCast<gui::IAnimationLoader>(loader);
    ASSERT_NE(animations, nullptr);
    EXPECT_EQ(animations, loader->getAnimationLoader().get());
    EXPECT_TRUE(animations->tryLoadFromURI(*uri("anim.mng"), nullptr, true));
    EXPECT_EQ(loader->getSupportedExtensions(), (std::vector<String>{".png", ".jng"}));
    EXPECT_EQ(animations->getSupportedExtensions(), (std::vector<String>{".mng", ".png", ".jng"}));

    const Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(loader->tryLoadFromStream(*memoryStream(text), nullptr, true));
    EXPECT_FALSE(animations->tryLoadFromStream(*memoryStream(text), nullptr, true));
    try {
        loader->loadFromStream(*memoryStream(text), nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const CFileFormatNotSupportedError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "The file format is not supported.");
    }
    EXPECT_THROW(animations->loadFromStream(*memoryStream({}), nullptr, true),
                 CFileFormatNotSupportedError);
}

TEST_F(MNGFiles, DamagedImageDataFailsWhenAStateIsMade) {
    // The header is sound; the image data chunk's bytes (and so its checksum) are not.
    Bytes damaged = png;
    for (std::size_t i = 8; i + 8 < damaged.size(); ++i) {
        if (std::equal(damaged.begin() + static_cast<std::ptrdiff_t>(i),
                       damaged.begin() + static_cast<std::ptrdiff_t>(i + 4), "IDAT")) {
            damaged[i + 6] ^= 0x55;
            break;
        }
    }
    auto animation = newObject<CMNGAnimation>();
    ASSERT_TRUE(animation->load(*memoryStream(damaged)));
    try {
        animation->createState();
        ADD_FAILURE() << "no error";
    } catch (const CMNGError& error) {
        EXPECT_EQ(error.getTitle().toStdString(), "MNG Error");
        EXPECT_NE(error.getCode(), 0);
    }
    CMNGLoader loader;
    EXPECT_THROW(loader.tryLoadFromStream(*memoryStream(damaged), nullptr, true), CMNGError);
}

}  // namespace
}  // namespace vanto::formattest
