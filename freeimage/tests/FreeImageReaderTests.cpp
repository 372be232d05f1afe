// The picture reader beside Pillow and exiftool: orientation, fitting, metadata, failures.

#include <gtest/gtest.h>

#include <cstdlib>

#include "freeimage/FreeImageReader.h"
#include "legacy/fs/tests/ToolSupport.h"

namespace freeimage {
namespace {

namespace fs = std::filesystem;

// The start of a shell command; callers append a subcommand, "make" or "expect", and its
// arguments.
std::string script() {
    return "/usr/bin/python3 " +
           tooltest::quote(std::string(FREEIMAGE_TEST_DIR) + "/pillow_reference.py");
}

// Importing PIL proves that this very interpreter has Pillow; its error output is hidden.
bool haveTools() {
    return tooltest::haveTools({"exiftool"}) &&
           tooltest::run("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0;
}

// Every test draws its readers from this one factory and so shares one lock: a reader must be
// unloaded before another one loads.
IFreeImageFactory& factory() {
    return *vanto::globalObject<IFreeImageFactory>();
}

class FreeImageReaderTest : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running.
    void SetUp() override {
        if (!haveTools()) {
            GTEST_SKIP() << "exiftool or Pillow missing";
        }
    }
    fs::path makeJpeg(const std::string& name, int width, int height) {
        const fs::path path = m_dir.path / name;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(0, tooltest::run(script() + " make " + tooltest::quote(path.string()) + " " +
                                   std::to_string(width) + " " + std::to_string(height)));
        return path;
    }
    // A failed assertion here leaves this helper only; the calling test goes on.
    void exif(const fs::path& path, const std::string& arguments) {
        ASSERT_EQ(0, tooltest::run("exiftool -q -overwrite_original " + arguments + " " +
                                   tooltest::quote(path.string())));
    }
    tooltest::TempDir m_dir{"freeimage"};
};

// Renders all eight orientations first, then has Pillow produce its versions in one run at the
// sizes found, and compares the colours inside the picture rectangle.
TEST_F(FreeImageReaderTest, EveryOrientationRendersLikePillow) {
    // The unequal sides make a missing quarter turn show in the fitted size.
    const fs::path plain = makeJpeg("plain.jpg", 48, 32);
    // One exiftool run sets the eight orientations on eight copies.
    std::string tag = "exiftool -q -overwrite_original";
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const fs::path path = m_dir.path / ("o" + std::to_string(orientation) + ".jpg");
        fs::copy_file(plain, path);
        // -execute separates the commands within the single run, and -n lets the orientation be
        // given as a number.
        tag += std::string(orientation > 1 ? " -execute" : "") +
               " -n -Orientation=" + std::to_string(orientation) + " " +
               tooltest::quote(path.string());
    }
    ASSERT_EQ(0, tooltest::run(tag));

    struct SRendered {
        SRect rect;
        std::vector<std::uint8_t> pixels;
    };
    // Nine entries let the orientation serve as the index; entry 0 stays unused.
    std::vector<SRendered> rendered(9);
    std::string expect = script() + " expect";
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const fs::path path = m_dir.path / ("o" + std::to_string(orientation) + ".jpg");
        const vanto::P<IFreeImageReader> reader = factory().createReaderFromFile(path.string());
        reader->setTargetSize(40, 40, true);
        reader->load();
        SRendered& r = rendered[orientation];
        reader->getImageRect(r.rect);
        // A filler that is neither 0 nor 255, so a border pixel left unwritten fails the checks
        // below.
        r.pixels.assign(40 * 40 * 4, 0x55);
        reader->render(r.pixels.data(), 40 * 4);
        reader->unload();
        // Orientations 5 to 8 swap the sides. 48x32 scaled by 40/48 is 40x26.67, rounded to 27 on
        // the short side.
        const bool turned = orientation >= 5;
        EXPECT_EQ(turned ? 27 : 40, r.rect.right - r.rect.left) << orientation;
        EXPECT_EQ(turned ? 40 : 27, r.rect.bottom - r.rect.top) << orientation;
        expect += " " + tooltest::quote(path.string()) + " " +
                  std::to_string(r.rect.right - r.rect.left) + " " +
                  std::to_string(r.rect.bottom - r.rect.top) + " " +
                  tooltest::quote(path.string() + ".rgb");
        // The border is opaque black by default.
        EXPECT_EQ(0, r.pixels[0] | r.pixels[1] | r.pixels[2]);
        EXPECT_EQ(255, r.pixels[3]);
    }
    ASSERT_EQ(0, tooltest::run(expect));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const SRendered& r = rendered[orientation];
        const int w = r.rect.right - r.rect.left, h = r.rect.bottom - r.rect.top;
        const std::string rgb = tooltest::readFile<std::string>(
            m_dir.path / ("o" + std::to_string(orientation) + ".jpg.rgb"));
        // Pillow's output is three bytes a pixel and has no border.
        ASSERT_EQ(static_cast<std::size_t>(w * h * 3), rgb.size());
        long total = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Skips the border: our rows are 40 pixels wide, while Pillow's are as wide as the
                // picture.
                const std::uint8_t* ours = &r.pixels[((r.rect.top + y) * 40 + r.rect.left + x) * 4];
                const auto* theirs = reinterpret_cast<const std::uint8_t*>(&rgb[(y * w + x) * 3]);
                // Our bytes run blue, green, red and Pillow's red, green, blue, so index 2 is set
                // against index 0.
                total += std::abs(ours[2] - theirs[0]) + std::abs(ours[1] - theirs[1]) +
                         std::abs(ours[0] - theirs[2]);
            }
        }
        // Both scale bilinearly but round differently; a wrong turn or mirror costs ~100.
        EXPECT_LT(static_cast<double>(total) / (w * h * 3), 12.0) << "orientation " << orientation;
    }
}

// Checks the tags against exiftool's own output, then a picture without tags against the defaults.
TEST_F(FreeImageReaderTest, DateAndModelAsExiftoolPrintsThem) {
    const fs::path path = makeJpeg("facts.jpg", 16, 16);
    exif(path,
         "-DateTimeOriginal='2021:05:06 07:08:09' -DateTime='2022:01:01 00:00:00' "
         "-Model='Tarn Cam 7' -n -Orientation=6");
    const vanto::P<IFreeImageReader> reader = factory().createReaderFromFile(path.string());
    reader->load();
    const std::string q = tooltest::quote(path.string());
    // -s3 prints the bare value without the tag name.
    std::string date = tooltest::capture("exiftool -s3 -DateTimeOriginal " + q);
    std::string model = tooltest::capture("exiftool -s3 -Model " + q);
    // Drops the trailing newlines. With no other character the search gives npos, and adding 1
    // wraps to 0, so the text becomes empty.
    date.erase(date.find_last_not_of('\n') + 1);
    model.erase(model.find_last_not_of('\n') + 1);
    EXPECT_EQ(date, reader->getDateTime());
    EXPECT_EQ(model, reader->getModel());
    // EXIF value 6 is reported as 2, a quarter clockwise.
    EXPECT_EQ(2, reader->getOrientation());
    reader->unload();

    const fs::path bare = makeJpeg("bare.jpg", 16, 16);
    const vanto::P<IFreeImageReader> plain = factory().createReaderFromFile(bare.string());
    // No unload follows, because loadMetadata gives the lock back itself.
    plain->loadMetadata();
    EXPECT_STREQ("", plain->getDateTime());
    EXPECT_EQ(1, plain->getOrientation());
}

// Walks through fitting, content detection and refusal in turn, with each successful load unloaded
// before another reader needs the lock.
TEST_F(FreeImageReaderTest, FitsTurnsAndRefuses) {
    // A turned photo: its size is the upright one, and it fits the target upright.
    const fs::path photo = makeJpeg("photo.jpg", 400, 300);
    exif(photo, "-n -Orientation=6");
    const vanto::P<IFreeImageReader> reader = factory().createReaderFromFile(photo.string());
    // With no target set, the size reported is that of the turned picture.
    reader->load();
    EXPECT_EQ(300, reader->getWidth());
    EXPECT_EQ(400, reader->getHeight());
    reader->setTargetSize(256, 256, true);
    // The new target takes effect through a second load, which first releases what the earlier one
    // held.
    reader->load();
    SRect rect;
    reader->getImageRect(rect);
    // 300x400 scaled by 0.64 is 192 wide, leaving (256 - 192) / 2 = 32 on either side.
    EXPECT_EQ(32, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(224, rect.right);
    EXPECT_EQ(256, rect.bottom);
    reader->unload();

    // Not enlarged: centred; a PNG under a JPEG name loads by its content; border alpha 0.
    const fs::path small = m_dir.path / "small.jpg";
    ASSERT_EQ(0, tooltest::run("/usr/bin/python3 -c \"from PIL import Image; "
                               "Image.new('RGB',(100,50),(9,8,7)).save('" +
                               small.string() + "','PNG')\""));
    const vanto::P<IFreeImageReader> png = factory().createReaderFromFile(small.string());
    png->setTargetSize(256, 256, false);
    png->setBackgroundAlpha(0);
    png->load();
    png->getImageRect(rect);
    // The size stays 100x50, so the offsets are (256 - 100) / 2 = 78 and (256 - 50) / 2 = 103.
    EXPECT_EQ(78, rect.left);
    EXPECT_EQ(103, rect.top);
    EXPECT_EQ(178, rect.right);
    std::vector<std::uint8_t> pixels(256 * 256 * 4, 0x55);
    png->render(pixels.data(), 256 * 4);
    EXPECT_EQ(0, pixels[3]);
    // Column 100, row 110 lies inside the picture, which covers columns 78 to 177 and rows 103 to
    // 152.
    const std::uint8_t* inside = &pixels[(110 * 256 + 100) * 4];
    // The colour was given as red 9, green 8, blue 7, and blue comes first in the buffer.
    EXPECT_EQ(7, inside[0]);
    EXPECT_EQ(9, inside[2]);
    png->unload();

    // A JPEG cut short is no picture.
    const std::string bytes = tooltest::readFile<std::string>(photo);
    const fs::path cut = m_dir.path / "cut.jpg";
    // Half the file keeps the JPEG header, so the format is still recognised and the refusal comes
    // from the decoding.
    tooltest::writeFile(cut, std::string_view(bytes).substr(0, bytes.size() / 2));
    try {
        // The failed load returns the lock before it throws; otherwise the loads further down
        // would wait for it.
        factory().createReaderFromFile(cut.string())->load();
        ADD_FAILURE() << "a truncated file loaded";
    } catch (const CError& error) {
        EXPECT_EQ(0, error.getCode());
        EXPECT_EQ("file://" + cut.string(), error.getMessage());
    }
    const std::string junk = "no picture at all";
    try {
        // The text has 17 characters, the size named in the message, and no known picture
        // signature.
        factory().createReaderFromMemory(junk.data(), static_cast<int>(junk.size()))->load();
        ADD_FAILURE() << "junk loaded";
    } catch (const CError& error) {
        EXPECT_EQ("Memory block (17 bytes)", error.getMessage());
    }
    // From memory: the same bytes as the file.
    const vanto::P<IFreeImageReader> memory =
        factory().createReaderFromMemory(bytes.data(), static_cast<int>(bytes.size()));
    memory->load();
    // A width of 300 shows that the orientation tag is honoured from memory as well.
    EXPECT_EQ(300, memory->getWidth());
    memory->unload();
}

// A plain TEST without the fixture, so it runs even where the tools are missing.
TEST(FreeImageText, FileUriTexts) {
    EXPECT_EQ("file:///C:/Pics/a.jpg", fileUriText("C:\\Pics\\a.jpg"));
    EXPECT_EQ("file://server/share/a.jpg", fileUriText("\\\\server\\share\\a.jpg"));
    EXPECT_EQ("file:///home/u/a.jpg", fileUriText("/home/u/a.jpg"));
}

}  // namespace
}  // namespace freeimage
