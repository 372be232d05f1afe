/*
 * Checks how the image manager chooses among registered loaders and savers, and which bytes the
 * BMP saver writes. Fake loaders add a line to a shared log whenever they are asked, so the tests
 * can compare the order of the questions as well as the answer. Streams are offered from the last
 * registered loader to the first and URIs from the first to the last, with the owner of the
 * extension tried beforehand. The saver tests write into memory streams and look at header fields,
 * row order, pixel conversion, use from several threads and errors raised by the stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ImageTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/tests/MemoryFileFactory.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/data/tests/TestStreams.h"
#include "vanto/gui/BitmapImageSaver.h"
#include "vanto/gui/ImageManager.h"

namespace vanto::gui {
namespace {

using test::uriOf;

// A loader that recognises streams beginning with its own magic text, records what it was
// asked and, when told to, reads some bytes before it gives up.
class CMagicLoader : public CObject, public IImageLoader {
public:
    CMagicLoader(std::string magic, std::vector<String> extensions, std::vector<std::string>& log)
        : m_magic(std::move(magic)), m_extensions(std::move(extensions)), m_log(log) {}

    P<IImage> tryLoadFromStream(IInStream& stream, IValueList*, bool) override {
        // Logged before the bytes are looked at, so refusals show up in the log too.
        m_log.push_back(m_magic + " stream");
        std::string head(m_magic.size(), '\0');
        const std::int32_t n = stream.read(head.data(), static_cast<std::int32_t>(head.size()));
        // A stream shorter than the magic text counts as a refusal. The bytes read here are not
        // put back, so the next loader sees the start of the data only if the manager takes care
        // of it.
        if (n != static_cast<std::int32_t>(head.size()) || head != m_magic) {
            return nullptr;
        }
        return newObject<CRGBAImage>(CSize{1, 1}, CRGBAPixelFormat::rgba32());
    }
    P<IImage> tryLoadFromURI(const IURI& uri, IValueList*, bool) override {
        m_log.push_back(m_magic + " uri");
        return acceptsUris ? newObject<CRGBAImage>(CSize{2, 2}, CRGBAPixelFormat::rgba32())
                           : nullptr;
    }
    // The two load forms return empty on a refusal instead of throwing. A
    // CFileFormatNotSupportedError seen in the manager tests therefore comes from the manager and
    // not from this loader.
    P<IImage> loadFromStream(IInStream& stream, IValueList* o, bool f) override {
        return tryLoadFromStream(stream, o, f);
    }
    P<IImage> loadFromURI(const IURI& uri, IValueList* o, bool f) override {
        return tryLoadFromURI(uri, o, f);
    }
    std::vector<String> getSupportedExtensions() const override { return m_extensions; }

    // Public and off at first, so that a test can switch URI support between two calls on the same
    // loader.
    bool acceptsUris = false;

private:
    std::string m_magic;
    std::vector<String> m_extensions;
    // A reference to the log of the fixture, shared by both loaders; the log has to outlive them.
    std::vector<std::string>& m_log;
};

// A forward-only stream that names a URI.
class CNamedForwardStream : public testing_streams::CForwardStream {
public:
    CNamedForwardStream(std::string bytes, const char* uri)
        : CForwardStream(std::move(bytes)), m_uri(uriOf(uri)) {}
    // The manager gets the extension from this URI, which is how a stream of plain bytes comes to
    // have a preferred loader.
    P<IURI> getURI() override { return m_uri; }

private:
    P<IURI> m_uri;
};

// The log is declared first because the loaders keep a reference to it: members are destroyed in
// reverse order, so it goes last.
struct Fixture {
    std::vector<std::string> log;
    P<CImageManager> manager = newObject<CImageManager>();
    P<CMagicLoader> png = newObject<CMagicLoader>("PNG", std::vector<String>{".png"}, log);
    P<CMagicLoader> gif = newObject<CMagicLoader>("GIF", std::vector<String>{".gif", ".PNG"}, log);

    Fixture() {
        // The order of these two calls matters to the expected logs. The GIF loader comes second
        // and also claims ".PNG", so it takes that extension from the PNG loader.
        manager->addImageLoader(png.get());
        manager->addImageLoader(gif.get());
    }
};

TEST(ImageManager, AsksTheExtensionsLoaderFirstThenEveryLoaderFromTheLast) {
    Fixture f;
    // The later loader took ".png" over; the extension is compared in lower case.
    const auto stream = newObject<CNamedForwardStream>("PNG....", "file:///x/IMAGE.PNG");
    ASSERT_TRUE(f.manager->tryLoadFromStream(*stream, nullptr, true));
    // The GIF loader is asked twice: once as the owner of ".png", then again as the last
    // registered loader. Both times it reads "PNG" and refuses, and the PNG loader accepts on the
    // third question.
    EXPECT_EQ(f.log, (std::vector<std::string>{"GIF stream", "GIF stream", "PNG stream"}));
}

TEST(ImageManager, EveryLoaderReadsANonResettableStreamFromItsStart) {
    Fixture f;
    const auto stream = newObject<testing_streams::CForwardStream>("PNG-data");
    // The GIF loader is asked first and uses up "PNG" from a stream that cannot go back. The PNG
    // loader can only accept if the manager gives it those three bytes again.
    EXPECT_TRUE(f.manager->loadFromStream(*stream, nullptr, true));
    const auto unknown = newObject<testing_streams::CForwardStream>("JPEG");
    EXPECT_FALSE(f.manager->tryLoadFromStream(*unknown, nullptr, true));
    // Using the same stream a second time is fine here: neither "JPEG" nor what may be left of it
    // begins with "PNG" or "GIF", so both forms fail and differ only in how they report it.
    EXPECT_THROW(f.manager->loadFromStream(*unknown, nullptr, true), CFileFormatNotSupportedError);
}

TEST(ImageManager, UrisGoToTheExtensionsLoaderThenToEveryLoaderInOrder) {
    Fixture f;
    f.gif->acceptsUris = true;
    // Without an extension there is no preferred loader, so the log shows just the plain round,
    // which for URIs runs in the order of registration.
    EXPECT_TRUE(f.manager->tryLoadFromURI(*uriOf("file:///a/b"), nullptr, true));
    EXPECT_EQ(f.log, (std::vector<std::string>{"PNG uri", "GIF uri"}));
    // No loader takes the URI: empty from the try form, an unsupported-format error otherwise.
    f.gif->acceptsUris = false;
    f.log.clear();
    EXPECT_FALSE(f.manager->tryLoadFromURI(*uriOf("file:///a/b.gif"), nullptr, true));
    // The owner of ".gif" refuses first and is asked once more when its turn comes in the round
    // over all loaders.
    EXPECT_EQ(f.log, (std::vector<std::string>{"GIF uri", "PNG uri", "GIF uri"}));
    EXPECT_THROW(f.manager->loadFromURI(*uriOf("file:///a/b.gif"), nullptr, true),
                 CFileFormatNotSupportedError);
}

TEST(ImageManager, ExtensionsAndRemoval) {
    Fixture f;
    std::vector<std::string> extensions;
    for (const String& e : f.manager->getSupportedExtensions()) {
        extensions.push_back(e.toStdString());
    }
    // The lists are joined in the order of registration and keep their spelling, so ".png" and
    // ".PNG" both appear although they lead to the same table entry.
    EXPECT_EQ(extensions, (std::vector<std::string>{".png", ".gif", ".PNG"}));
    f.manager->removeImageLoader(f.gif.get());
    f.log.clear();
    // The name ends in ".png", which belonged to the removed GIF loader. An entry left behind
    // would put "GIF stream" into the log.
    const auto stream = newObject<CNamedForwardStream>("PNG", "file:///x/a.png");
    EXPECT_TRUE(f.manager->tryLoadFromStream(*stream, nullptr, true));
    // The table was forgotten: the remaining loader is asked once, as one of all loaders.
    EXPECT_EQ(f.log, (std::vector<std::string>{"PNG stream"}));
}

TEST(ImageManager, SavesThroughTheSaverOfTheType) {
    const auto manager = newObject<CImageManager>();
    // The temporary pointer ends with this statement, so the manager has to hold its own reference
    // for the saves below to work.
    manager->addImageSaver(newObject<CBitmapImageSaver>().get());
    const auto image = newObject<CRGBAImage>(CSize{2, 1}, CRGBAPixelFormat::bgra32());
    image->fill(CColor(0), 1.0);
    EXPECT_TRUE(manager->canSave(0, 0, nullptr));
    EXPECT_FALSE(manager->canSave(1, 0, nullptr));
    const auto stream = newObject<CMemoryIOStream>();
    EXPECT_FALSE(manager->trySaveToStream(*image, *stream, 1, 0, nullptr));
    EXPECT_THROW(manager->saveToStream(*image, *stream, 1, 0, nullptr),
                 CFileFormatNotSupportedError);
    // Both refusals must come before anything is written, or the BMP saved next into the same
    // stream would not begin at its start.
    EXPECT_EQ(stream->getSize(), 0);
    manager->saveToStream(*image, *stream, 0, 0, nullptr);
    // 54 header bytes plus 2 × 1 pixels of 4 bytes make 62.
    EXPECT_EQ(stream->getSize(), 62);
    // The process-wide manager comes with the BMP saver.
    EXPECT_TRUE(getImageManager()->canSave(0, 0, nullptr));
}

// Saves with a new saver into a new memory stream and copies the bytes out, since the stream and
// its block are released on return.
std::vector<std::uint8_t> bmpOf(IImage& image) {
    const auto stream = newObject<CMemoryIOStream>();
    newObject<CBitmapImageSaver>()->saveToStream(image, *stream, 0, 0, nullptr);
    const P<IMemoryBlock> block = stream->getMemoryBlock();
    return {block->getData(), block->getData() + block->getSize()};
}

// Joins four bytes with the lowest first, so the result does not depend on the machine's byte
// order or on alignment. The top byte is widened to unsigned before the shift because a value of
// 128 or more would reach the sign bit of an int. The caller makes sure that at + 3 lies inside
// the vector.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}

TEST(BitmapImageSaver, WritesTheHeaderAndTheRowsBottomUp) {
    // Red-lowest pixels: the saver converts them to blue, green, red, alpha.
    const auto image = newObject<CRGBAImage>(CSize{2, 1}, CRGBAPixelFormat::rgba32());
    const std::uint8_t pixels[] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::memcpy(image->getFirstRow(), pixels, sizeof pixels);
    const std::vector<std::uint8_t> bmp = bmpOf(*image);
    // Stops the test on a wrong size, because the lines below index the bytes without checking
    // bounds.
    ASSERT_EQ(bmp.size(), 62u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Pairs of byte offset and expected 32-bit value. The sizes depend on the 2 × 1 image: 8 bytes
    // of pixels at offset 34, and 54 + 8 = 62 for the whole file at offset 2.
    const std::pair<std::size_t, std::uint32_t> fields[] = {
        {2, 62}, {6, 0},  {10, 54},   {14, 40},   {18, 2}, {22, 1},
        {30, 0}, {34, 8}, {38, 2835}, {42, 2835}, {46, 0}, {50, 0}};
    for (const auto& [at, want] : fields) {
        EXPECT_EQ(le32(bmp, at), want) << "offset " << at;
    }
    // These two fields are 16 bits wide and side by side. Read with le32, offset 26 would give 1 +
    // 32 × 65536.
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 32);
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 54, bmp.end()),
              (std::vector<std::uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));

    const auto tall = test::randomImage({3, 4}, CRGBAPixelFormat::bgra32());
    const std::vector<std::uint8_t> rows = bmpOf(*tall);
    for (std::int32_t y = 0; y < 4; ++y) {
        const std::uint8_t* row = tall->getFirstRow() + y * tall->getStride();
        // A row has 3 × 4 = 12 bytes, and image row y is row 3 - y of the file: the top row starts
        // at 54 + 36 = 90. The image side steps by its stride, the file side by the bare row
        // length.
        EXPECT_TRUE(std::equal(row, row + 12, rows.begin() + 54 + (3 - y) * 12)) << y;
    }
}

TEST(BitmapImageSaver, PillowReadsTheFile) {
    const auto image = newObject<CRGBAImage>(CSize{2, 1}, CRGBAPixelFormat::bgra32());
    const std::uint8_t pixels[] = {0, 0, 255, 255, 255, 128, 0, 200};  // red; blue-ish orange
    std::memcpy(image->getFirstRow(), pixels, sizeof pixels);
    const std::vector<std::uint8_t> bmp = bmpOf(*image);
    testing::TemporaryFolder folder;
    const auto path = folder.path() / "two.bmp";
    testing::writeFile(path, std::string(bmp.begin(), bmp.end()));
    // Image.open reads little more than the header, so the script calls load() to have the pixel
    // rows decoded as well. The test needs a system Python with Pillow; without it the exit code
    // is not 0 and the output is shown.
    const testing::PythonResult result =
        testing::runPythonWith(testing::systemPython(),
                               "import sys\n"
                               "from PIL import Image\n"
                               "im = Image.open(sys.argv[1])\n"
                               "im.load()\n"
                               "print(im.size, im.convert('RGBA').getpixel((0, 0)), "
                               "im.convert('RGBA').getpixel((1, 0)))\n",
                               {path.string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Pillow reads 32-bit BI_RGB files without their alpha; the colours must match.
    const std::string out = result.output;
    EXPECT_NE(out.find("(2, 1)"), std::string::npos) << out;
    // The search text stops after the third colour, which leaves the alpha value open.
    EXPECT_NE(out.find("(255, 0, 0,"), std::string::npos) << out;
    EXPECT_NE(out.find("(0, 128, 255,"), std::string::npos) << out;
}

TEST(BitmapImageSaver, SavesToUrisThroughTheStreamManager) {
    vanto::test::CRegisteredMemoryFiles files;
    const auto image = test::randomImage({3, 2}, CRGBAPixelFormat::bgra32());
    const auto saver = newObject<CBitmapImageSaver>();
    saver->saveToURI(*image, *uriOf("memfile:/a.bmp"), 0, 0, nullptr);
    // An ASSERT, because the next line dereferences the entry.
    ASSERT_EQ(files.factory->files.count("memfile:/a.bmp"), 1u);
    // 3 × 2 pixels of 4 bytes add 24 to the header.
    EXPECT_EQ(files.factory->files["memfile:/a.bmp"]->getSize(), 54u + 24);
    // A URI no stream factory opens: false, or the unsupported-format error.
    EXPECT_FALSE(saver->trySaveToURI(*image, *uriOf("nowhere:/a.bmp"), 0, 0, nullptr));
    EXPECT_THROW(saver->saveToURI(*image, *uriOf("nowhere:/a.bmp"), 0, 0, nullptr),
                 CFileFormatNotSupportedError);
}

// A stream that fails after a number of bytes, as a full disk does.
class CFailingOutStream : public CObject, public IOutStream {
public:
    explicit CFailingOutStream(std::int64_t limit) : m_limit(limit) {}
    std::int64_t getPosition() override { return m_written; }
    std::int64_t getSize() override { return m_written; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    // A write that would cross the limit is refused as a whole and leaves the count unchanged,
    // while one that ends exactly on the limit passes. With a limit of 54 the header fits and the
    // first pixel byte fails.
    void write(const void*, std::int32_t count) override {
        if (m_written + count > m_limit) {
            throw CError(String("disk full"));
        }
        m_written += count;
    }
    std::int32_t writeCounted(const void* b, std::int32_t count) override {
        write(b, count);
        return count;
    }
    void flush() override {}

private:
    std::int64_t m_limit;
    std::int64_t m_written = 0;
};

TEST(BitmapImageSaver, ThreadsSaveAtTheSameTimeWithTheirOwnHeaders) {
    // Images of different sizes saved at once: every file must carry its own sizes.
    std::vector<std::thread> threads;
    std::vector<char> right(8, 0);  // one byte per thread, no shared bits
    // One saver serves all threads, so a header kept in the saver between calls would get mixed up
    // here. The images and streams belong to one thread each.
    const auto saver = newObject<CBitmapImageSaver>();
    for (std::size_t t = 0; t < right.size(); ++t) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The vector of results already has its full size, so its elements stay where they
        // are.
        threads.emplace_back([&, t] {
            bool ok = true;
            const auto width = static_cast<std::int32_t>(1 + t);
            const auto image = newObject<CRGBAImage>(CSize{width, 3}, CRGBAPixelFormat::bgra32());
            image->fill(CColor(0), 1.0);
            for (int round = 0; round < 200 && ok; ++round) {
                const auto stream = newObject<CMemoryIOStream>();
                saver->saveToStream(*image, *stream, 0, 0, nullptr);
                const P<IMemoryBlock> block = stream->getMemoryBlock();
                const std::vector<std::uint8_t> bmp(block->getData(),
                                                    block->getData() + block->getSize());
                // Three rows of 4-byte pixels give 12 bytes per column: 66 bytes for width 1, 150
                // for width 8. The size is compared first, so le32 runs only on a buffer long
                // enough for it.
                ok = bmp.size() == 54u + 12u * static_cast<std::uint32_t>(width) &&
                     le32(bmp, 18) == static_cast<std::uint32_t>(width) &&
                     le32(bmp, 2) == bmp.size();
            }
            right[t] = ok ? 1 : 0;
        });
    }
    // The results may be read only after every thread has finished, and destroying a thread that
    // was not joined would end the process.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::count(right.begin(), right.end(), 1), static_cast<std::ptrdiff_t>(right.size()));
}

TEST(BitmapImageSaver, OddImagesAndFailingStreams) {
    struct Case {
        CSize size;
        CRGBAPixelFormat format;
        std::int32_t stride;
    };
    const Case cases[] = {
        {{0, 0}, CRGBAPixelFormat::bgra32(), 0},
        {{0, 7}, CRGBAPixelFormat::bgra32(), 0},
        {{7, 0}, CRGBAPixelFormat::rgb24(), 0},
        {{5, 3}, CRGBAPixelFormat::rgb24(), 0},    // tight 24-bit rows
        {{5, 3}, CRGBAPixelFormat::rgb24(), -16},  // backwards rows with padding
        {{1, 9}, CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        const auto image = newObject<CRGBAImage>(c.size, c.format, c.stride);
        image->fill(CColor(0x00102030), 1.0);
        const std::vector<std::uint8_t> bmp = bmpOf(*image);
        // Images without pixels still give a complete 54-byte header. The 5 × 3 cases give 54 + 60
        // = 114 bytes whatever the source stride, since the file has 32-bit pixels.
        ASSERT_EQ(bmp.size(), 54u + 4u * c.size.width * c.size.height);
        EXPECT_EQ(le32(bmp, 2), bmp.size());
        // The last four bytes are the right end of the image's top row. An empty image has only
        // header bytes there, and the 16-bit format cannot hold every 8-bit value exactly, so both
        // are left out. The source has no alpha, and the file gets 255.
        if (bmp.size() > 54 && c.format.getBitsPerPixel() == 24) {
            EXPECT_EQ(std::vector<std::uint8_t>(bmp.end() - 4, bmp.end()),
                      (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 255}));
        }
        // Every point where the stream can give out ends in the stream's error.
        for (const std::int64_t limit : {0, 10, 53, 54, 60}) {
            // A stream with room for the whole file does not fail. The empty images need 54 bytes,
            // so the limits 54 and 60 do not apply to them.
            if (limit >= static_cast<std::int64_t>(bmp.size())) {
                continue;
            }
            const auto failing = newObject<CFailingOutStream>(limit);
            EXPECT_THROW(
                newObject<CBitmapImageSaver>()->saveToStream(*image, *failing, 0, 0, nullptr),
                CError);
        }
    }
}

}  // namespace
}  // namespace vanto::gui
