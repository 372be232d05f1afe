/*
 * Checks the unpadded base64 encoding of buffers and streams, and a bitmap's trip out to a stream
 * and back. The encoder is first pinned to literal results, then serves as the yardstick for the
 * stream version. The swapping tests share a pattern: write to a memory stream, seek to its start,
 * then call swapIn().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/mstream.h>
#include <wx/rawbmp.h>

#include "vanto/core/DataStreams.h"
#include "vanto/core/Exception.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryIOStream.h"
#include "wxutil/SwappedBitmap.h"

namespace {

using wxutil::CSwappedBitmap;

// The encoder returns a C string that the caller owns and must release with free(), hence the
// copy.
std::string base64Of(const std::string& bytes) {
    char* text = wxutil::encodeBase64(bytes.data(), bytes.size());
    std::string result = text;
    std::free(text);
    return result;
}

TEST(SwappedBitmap, EncodesBase64WithoutPadding) {
    struct Case {
        std::string bytes, text;
    };
    // One byte fills two characters and two bytes fill three, with no '=' after them. The last
    // case passes its length because a zero byte would otherwise end the string.
    const Case cases[] = {{"abc", "YWJj"},
                          {"a", "YQ"},
                          {"ab", "YWI"},
                          {"", ""},
                          {std::string("\xff\xfe\x00\x01", 4), "//4AAQ"}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64Of(c.bytes), c.text);
    }
}

// Announces ten bytes but hands out at most three per read.
class TrickleStream : public wxInputStream {
public:
    wxFileOffset GetLength() const override { return 10; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override {
        // The ten bytes arrive as 3, 3, 3 and 1; the fifth read returns 0 and sets the end-of-file
        // state. A reader that takes one short read for the end would lose data.
        const size_t n = std::min<size_t>({size, 3, m_bytes.size() - m_at});
        if (n == 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }

private:
    std::string m_bytes = "0123456789";
    size_t m_at = 0;
};

TEST(SwappedBitmap, StreamsAreEncodedToTheirEnd) {
    TrickleStream trickle;
    wxString text;
    wxutil::streamToBase64(trickle, text);
    EXPECT_EQ(text, wxString(base64Of("0123456789")));
    const std::string bytes(100000, 'x');
    wxMemoryInputStream memory(bytes.data(), bytes.size());
    // The text still holds the first result here, so the call must replace it, not append.
    wxutil::streamToBase64(memory, text);
    EXPECT_EQ(text.utf8_string(), base64Of(bytes));
}

TEST(SwappedBitmap, SwapsOutAndBackWithAlpha) {
    wxImage image(7, 5);
    image.InitAlpha();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            image.SetRGB(x, y, x * 30, y * 50, 200);
            // The largest value is 6 * 40 + 4 = 244, so the cast loses nothing.
            image.SetAlpha(x, y, static_cast<unsigned char>(x * 40 + y));
        }
    }
    const auto swapped = vanto::newObject<CSwappedBitmap>(std::make_unique<wxBitmap>(image));
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    swapped->swapOut(*stream);
    EXPECT_EQ(swapped->getBitmap(), nullptr);
    // Writing left the position at the end; swapIn() reads from the current position.
    stream->seek(0);
    swapped->swapIn(*stream);
    ASSERT_NE(swapped->getBitmap(), nullptr);
    const wxImage back = swapped->getBitmap()->ConvertToImage();
    ASSERT_EQ(back.GetSize(), wxSize(7, 5));
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.GetAlpha(6, 4), image.GetAlpha(6, 4));
    EXPECT_EQ(back.GetRed(3, 2), image.GetRed(3, 2));
}

TEST(SwappedBitmap, RefusesAnUnknownFormat) {
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    // The format name comes first in the stream, so a lone string is enough to reach the format
    // check.
    vanto::newObject<vanto::CDataOutStream>(vanto::P<vanto::IOutStream>(stream))
        ->writeString(vanto::String("bmp"));
    stream->seek(0);
    const auto swapped = vanto::newObject<CSwappedBitmap>(nullptr);
    try {
        swapped->swapIn(*stream);
        FAIL() << "no error";
    } catch (const vanto::CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "could not restore instance. Unknown bitmap format");
    }
    EXPECT_EQ(swapped->getBitmap(), nullptr);
}

}  // namespace
