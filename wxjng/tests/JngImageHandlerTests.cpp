/*
 * Tests the JNG image handler through wx's own entry points, then the two stream converters and
 * the trace on their own. The handler tests make a small picture in memory, save it, load it again
 * and compare the pixels, with a tolerance where JPEG loses detail. They share wx's global handler
 * list, which the fixture fills before its first test. The converter tests wrap memory streams and
 * check counts and positions after each call, so the order of their calls matters.
 */
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "vanto/data/StreamErrors.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/DebugOutput.h"
#include "wxjng/JngImageHandler.h"
#include "wxjng/StreamConverters.h"
#include "wxjng/Trace.h"

namespace wxjng {
namespace {

const wxBitmapType kJng = static_cast<wxBitmapType>(kJngBitmapType);

// Counts by MIME type over wx's whole list, because FindHandler returns a single match and would
// not show a second registration.
std::size_t countJngHandlers() {
    const wxList& handlers = wxImage::GetHandlers();
    return std::count_if(handlers.begin(), handlers.end(), [](const wxObject* object) {
        return static_cast<const wxImageHandler*>(object)->GetMimeType() == "image/x-jng";
    });
}

// A picture with a colour gradient and an alpha ramp from left to right.
wxImage gradientWithAlpha(int width, int height) {
    // Width and height must be at least 2, since the ramps divide by the size less one. With a
    // width of 64, column 0 gets 0, column 1 gets 255 / 63 = 4 and column 63 gets 255.
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x * 255 / (width - 1)),
                         static_cast<unsigned char>(y * 255 / (height - 1)), 128);
            image.SetAlpha(x, y, static_cast<unsigned char>(x * 255 / (width - 1)));
        }
    }
    return image;
}

// A failed save is recorded but does not stop the test; the caller then gets the bytes written up
// to that point. The handler for the type must already be registered.
std::vector<char> saveToMemory(wxImage& image, wxBitmapType type) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::vector<char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class JngImageHandlerTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the registration stays in wx's list for the
    // tests that follow.
    static void SetUpTestSuite() { registerJngImageHandler(); }
};

TEST_F(JngImageHandlerTest, IsRegisteredOnce) {
    // With the call of the fixture these make three registrations, of which one handler may
    // remain.
    registerJngImageHandler();
    registerJngImageHandler();
    EXPECT_EQ(countJngHandlers(), 1u);
    const wxImageHandler* handler = wxImage::FindHandler(kJng);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetName(), "jng ImageHandler");
    EXPECT_EQ(wxImage::FindHandler("jng", wxBITMAP_TYPE_ANY), handler);
}

TEST_F(JngImageHandlerTest, SavesAndLoadsJngWithItsAlpha) {
    wxImage original = gradientWithAlpha(64, 32);
    const std::vector<char> jng = saveToMemory(original, kJng);
    ASSERT_GT(jng.size(), 8u);
    // Byte 0 of the signature is not a letter, so the name is compared from byte 1 on.
    EXPECT_EQ(std::string(jng.data() + 1, 3), "JNG");

    wxMemoryInputStream in(jng.data(), jng.size());
    wxImage loaded;
    ASSERT_TRUE(loaded.LoadFile(in, kJng));
    ASSERT_EQ(loaded.GetWidth(), 64);
    ASSERT_EQ(loaded.GetHeight(), 32);
    ASSERT_TRUE(loaded.HasAlpha());
    // The largest difference of any pixel is kept and checked once after the loops, instead of
    // reporting each pixel. Alpha is compared everywhere, colour only where the original alpha is
    // not 0: here that leaves out column 0 alone, as column 1 already has alpha 4.
    int largestColour = 0;
    int largestAlpha = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            largestAlpha =
                std::max(largestAlpha, std::abs(loaded.GetAlpha(x, y) - original.GetAlpha(x, y)));
            if (original.GetAlpha(x, y) == 0) {
                continue;  // the colour of invisible pixels is not kept
            }
            largestColour =
                std::max({largestColour, std::abs(loaded.GetRed(x, y) - original.GetRed(x, y)),
                          std::abs(loaded.GetGreen(x, y) - original.GetGreen(x, y)),
                          std::abs(loaded.GetBlue(x, y) - original.GetBlue(x, y))});
            largestAlpha =
                std::max(largestAlpha, std::abs(loaded.GetAlpha(x, y) - original.GetAlpha(x, y)));
        }
    }
    // Both planes are JPEG streams of quality 90.
    EXPECT_LE(largestColour, 8);
    EXPECT_LE(largestAlpha, 8);
}

TEST_F(JngImageHandlerTest, FilesAreFoundByTheirExtensionAndByProbing) {
    wxImage original = gradientWithAlpha(16, 16);
    // CreateTempFileName also creates the file it names, so adding the extension leads to a second
    // file. Both are removed at the end; BeforeLast cuts off just the added ".jng".
    const wxString path = wxFileName::CreateTempFileName("twjng") + ".jng";
    ASSERT_TRUE(original.SaveFile(path));
    wxImage loaded;
    // With wxBITMAP_TYPE_ANY the handlers are asked in turn whether they can read the file, so
    // this load goes by content, while the save above chose its handler by the extension.
    EXPECT_TRUE(loaded.LoadFile(path, wxBITMAP_TYPE_ANY));
    EXPECT_EQ(loaded.GetWidth(), 16);
    wxRemoveFile(path);
    wxRemoveFile(path.BeforeLast('.'));
}

TEST_F(JngImageHandlerTest, PngWithoutAlphaLoadsOpaque) {
    wxImage opaque(12, 9);
    opaque.SetRGB(wxRect(0, 0, 12, 9), 30, 60, 90);
    const std::vector<char> png = saveToMemory(opaque, wxBITMAP_TYPE_PNG);
    wxMemoryInputStream in(png.data(), png.size());
    wxImage loaded;
    // The PNG bytes are given to the JNG handler by its type. PNG is lossless, so the colours are
    // compared exactly, and the missing alpha must come back as 255.
    ASSERT_TRUE(loaded.LoadFile(in, kJng));
    ASSERT_TRUE(loaded.HasAlpha());
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            ASSERT_EQ(loaded.GetAlpha(x, y), 255);
            ASSERT_EQ(loaded.GetRed(x, y), 30);
            ASSERT_EQ(loaded.GetBlue(x, y), 90);
        }
    }
}

TEST_F(JngImageHandlerTest, SavedAlphaComesFromThePlaneTheMaskOrIsOpaque) {
    wxImage masked(4, 2);
    masked.SetRGB(wxRect(0, 0, 4, 2), 10, 20, 30);
    // In rows of 4 pixels, (1, 0) is index 1 and (3, 1) is index 7. Pixel (2, 1), index 6, differs
    // from the mask colour by one step of blue and must stay opaque.
    masked.SetRGB(1, 0, 255, 0, 255);
    masked.SetRGB(3, 1, 255, 0, 255);
    masked.SetRGB(2, 1, 255, 0, 254);
    masked.SetMaskColour(255, 0, 255);
    const std::vector<std::uint32_t> pixels = pixelsForSaving(masked);
    for (int i = 0; i < 8; ++i) {
        const bool isMask = i == 1 || i == 7;
        EXPECT_EQ(pixels[i] >> 24, isMask ? 0u : 255u) << i;
    }
    // Red lies in the lowest byte, then green, blue and alpha, so 10, 20, 30 and 255 give
    // 0xFF1E140A.
    EXPECT_EQ(pixels[0], 10u | 20u << 8 | 30u << 16 | 255u << 24);

    wxImage plain(3, 1);
    plain.SetRGB(wxRect(0, 0, 3, 1), 1, 2, 3);
    for (const std::uint32_t pixel : pixelsForSaving(plain)) {
        EXPECT_EQ(pixel >> 24, 255u);
    }
    const wxImage withAlpha = gradientWithAlpha(5, 2);
    const std::vector<std::uint32_t> ramp = pixelsForSaving(withAlpha);
    // In a row of 5 pixels index 4 is the right edge, where the ramp gives 4 * 255 / 4 = 255;
    // index 0 is its transparent start.
    EXPECT_EQ(ramp[4] >> 24, 255u);
    EXPECT_EQ(ramp[0] >> 24, 0u);
}

TEST_F(JngImageHandlerTest, StreamsThatAreNoPictureAreRefused) {
    // An empty stream, plain text, and a signature with nothing behind it; the last shows that the
    // signature alone is not enough. Its length is given as 8.
    for (const std::string& bytes : {std::string(), std::string("not a picture at all"),
                                     std::string("\x8bJNG\r\n\x1a\n", 8)}) {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxImageHandler* handler = wxImage::FindHandler(kJng);
        EXPECT_FALSE(handler->CanRead(in)) << bytes.size();
        // Probing must leave no error on the stream, or the next handler could not try it.
        EXPECT_EQ(in.GetLastError(), wxSTREAM_NO_ERROR);
        // The image starts out valid, so IsOk can only turn false because the failed load cleared
        // it. A second stream makes this independent of where CanRead left the first.
        wxImage image(2, 2);
        wxMemoryInputStream again(bytes.data(), bytes.size());
        EXPECT_FALSE(handler->LoadFile(&image, again, false));
        EXPECT_FALSE(image.IsOk());
    }
}

TEST(StreamConverterTest, ReportsWhatWxDelivered) {
    const std::string bytes = "0123456789";
    wxMemoryInputStream in(bytes.data(), bytes.size());
    const auto stream = vanto::newObject<CStreamConverter>(in);
    char buffer[32] = {};
    EXPECT_EQ(stream->getSize(), 10);
    // The calls build on each other: 4 bytes read and 2 skipped give position 6, so a read of 20
    // gets the remaining 4 and the next one gets 0.
    EXPECT_EQ(stream->read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream->skip(2), 2);
    EXPECT_EQ(stream->getPosition(), 6);
    EXPECT_EQ(stream->read(buffer, 20), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(stream->read(buffer, 20), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(stream->getURI()->toString().toStdString(), "file:///c:/dummy/dummy.jng");
}

TEST(StreamConverterTest, ExactReadsAndSkipsFailWhenTheStreamEnds) {
    const std::string bytes(100, 'x');
    {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        const auto stream = vanto::newObject<CStreamConverter>(in);
        char buffer[200];
        // One byte more than the stream holds: an exact read raises an error where read would
        // return a smaller count.
        EXPECT_THROW(stream->readFully(buffer, 101), vanto::CEndOfStreamError);
    }
    {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        const auto stream = vanto::newObject<CStreamConverter>(in);
        // Skipping exactly what is left must succeed; the stream is then at its end for the huge
        // skip.
        stream->skipFully(100);
        // A huge skip reads through a small buffer instead of allocating the count.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(stream->skipFully(2'000'000'000), vanto::CEndOfStreamError);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

TEST(OutStreamConverterTest, WritesThroughAndCloses) {
    wxMemoryOutputStream out;
    const auto stream = vanto::newObject<COutStreamConverter>(out);
    stream->write("abc", 3);
    EXPECT_EQ(stream->writeCounted("de", 2), 2);
    EXPECT_EQ(stream->getPosition(), 5);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_FALSE(stream->isClosed());
    char buffer[5];
    // The bytes are fetched while the converter is still open, so they must have reached the wx
    // stream without a close.
    out.CopyTo(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
}

TEST(TraceTest, FormatsLinesForTheDebugOutput) {
    std::vector<std::string> lines;
    vanto::win32::setDebugOutputHandler(
        [&lines](const vanto::String& text) { lines.push_back(text.toStdString()); });
    EXPECT_FALSE(traceEnabled.load());
    // The switch is still off here, yet the line is expected: zub_trace itself does not look at
    // it.
    zub_trace(42, u"/src/app/Main.cpp", u"");
    zub_trace(7, u"/src/app/Shell.cpp", u"start");
    // The prefix of 11 characters, the path of 2000, " (1)" and the line break make 2016, which is
    // cut to 1023.
    zub_trace(1, std::u16string(2000, u'a'), u"");
    debugOutput(u"plain\n");
    // The handler holds a reference to the local lines, so it must be taken out before the test
    // returns.
    vanto::win32::setDebugOutputHandler({});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "zub_trace: /src/app/Main.cpp (42)\n");
    EXPECT_EQ(lines[1], "zub_trace: /src/app/Shell.cpp (7) c=start\n");
    EXPECT_EQ(lines[2].size(), 1023u);
    EXPECT_EQ(lines[3], "plain\n");
}

}  // namespace
}  // namespace wxjng
