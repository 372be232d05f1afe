/*
 * Tests an output stream that collects bytes in memory and gives them back as text in two
 * readings, one by the code page and one as UTF-8. Each test builds its own stream, writes to it
 * and compares size, position and text, so no test depends on another. The last one also settles
 * what still works after close.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StringOutStream.h"

namespace vanto {
namespace {

TEST(StringOutStream, GrowsBeyondItsInitialSizeAndKeepsExactlyTheBytesWritten) {
    // Sizes 0 and 1 cannot hold the 70001 bytes written below, so the stream has to grow; 100000
    // holds them from the start. The results must be the same, as the argument sets room and not
    // content.
    for (const std::int32_t initialSize : {0, 1, 100000}) {
        SCOPED_TRACE(initialSize);
        const P<CStringOutStream> stream = newObject<CStringOutStream>(initialSize);
        EXPECT_EQ(stream->getSize(), 0);
        EXPECT_TRUE(stream->getStringUTF8().isEmpty());
        std::string expected;
        for (int i = 0; i < 70; ++i) {
            // The letter changes with each piece and comes round again after 26, so a lost or
            // misplaced piece shows in the comparison.
            const std::string piece(1000, static_cast<char>('a' + i % 26));
            stream->write(piece.data(), static_cast<std::int32_t>(piece.size()));
            expected += piece;
        }
        EXPECT_EQ(stream->writeCounted("!", 1), 1);
        expected += '!';
        EXPECT_EQ(stream->getSize(), 70001);
        EXPECT_EQ(stream->getPosition(), 70001);
        EXPECT_EQ(stream->getStringUTF8().toStdString(), expected);
        EXPECT_EQ(stream->getString().getLength(), 70001);
    }
    EXPECT_THROW(newObject<CStringOutStream>(-1), CInvalidArgError);
}

TEST(StringOutStream, TextsInTheCodePageAndInUTF8) {
    struct SCase {
        const char* what;
        std::string bytes;
        std::u16string codePage;
        std::optional<std::u16string> utf8;  // not checked where the bytes are not UTF-8
    };
    // The code page reading makes one character of each byte, so C3 A9 gives two characters there
    // but one in UTF-8. The lengths given with the NUL case are needed, as a bare literal would
    // end at the NUL.
    const SCase cases[] = {
        {"ASCII", "abc", u"abc", u"abc"},
        {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3),
         std::u16string(u"a\0b", 3)},
        {"e acute in UTF-8", "\xC3\xA9", u"\u00C3\u00A9", u"\u00E9"},
        {"euro sign of the code page", "\x80", u"\u20AC", std::nullopt},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const P<CStringOutStream> stream = newObject<CStringOutStream>(0);
        stream->write(c.bytes.data(), static_cast<std::int32_t>(c.bytes.size()));
        EXPECT_EQ(stream->getString().toStdU16String(), c.codePage);
        if (c.utf8) {
            EXPECT_EQ(stream->getStringUTF8().toStdU16String(), *c.utf8);
        }
    }
}

TEST(StringOutStream, CloseKeepsTheCollectedBytes) {
    const P<CStringOutStream> stream = newObject<CStringOutStream>(16);
    stream->write("kept", 4);
    stream->flush();
    EXPECT_FALSE(stream->isClosed());
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(stream->getString().toStdString(), "kept");
    // After close, writing and flushing throw, while the text and the size stay readable; the
    // refused byte must not be counted.
    EXPECT_THROW(stream->write("x", 1), CStreamClosedError);
    EXPECT_THROW(stream->flush(), CStreamClosedError);
    EXPECT_EQ(stream->getSize(), 4);
    EXPECT_FALSE(stream->getURI());
}

}  // namespace
}  // namespace vanto
