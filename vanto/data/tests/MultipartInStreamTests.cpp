#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/MultipartInStream.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/tests/TestStreams.h"

namespace vanto {
namespace {

using testing_streams::CForwardStream;
using testing_streams::readText;

P<CMemoryIOStream> memoryStream(const std::string& text) {
    auto stream = newObject<CMemoryIOStream>();
    stream->write(text.data(), static_cast<std::int32_t>(text.size()));
    stream->seek(0);
    return stream;
}

// "ABC" as a whole stream, then bytes 1 to 3 ("DEF") of "xDEFy".
P<CMultipartInStream> abcdef() {
    auto stream = newObject<CMultipartInStream>();
    stream->addPart(memoryStream("ABC"));
    stream->addPart(memoryStream("xDEFy"), 1, 3);
    return stream;
}

TEST(MultipartInStream, ReadsThePartsAsOneStream) {
    const auto stream = abcdef();
    EXPECT_EQ(stream->getPartCount(), 2);
    EXPECT_EQ(stream->getPart(1)->getStart(), 1);
    EXPECT_EQ(stream->getPart(1)->getLength(), 3);
    EXPECT_THROW(stream->getPart(2), CInvalidArgError);
    EXPECT_EQ(stream->getSize(), 6);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(readText(*stream, 4), "ABCD");
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(readText(*stream, 10), "EF");
    EXPECT_EQ(stream->getPosition(), 6);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(readText(*stream, 10), "");
    EXPECT_FALSE(stream->isClosed());
    stream->close();
    EXPECT_FALSE(stream->isClosed());
    EXPECT_FALSE(stream->getURI());
}

TEST(MultipartInStream, FullReadsAndSkipsDeliverWhatThereIsBeforeRaising) {
    const struct {
        const char* name;
        std::function<void(CMultipartInStream&, std::string&)> run;
        const char* message;
        std::string delivered;
    } cases[] = {
        {"readFully",
         [](CMultipartInStream& s, std::string& buffer) {
             buffer.assign(10, '-');
             s.readFully(buffer.data(), 10);
         },
         "Not enough data to read", "ABCDEF----"},
        {"skipFully", [](CMultipartInStream& s, std::string&) { s.skipFully(7); },
         "Not enough data to skip", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = abcdef();
        std::string buffer;
        try {
            c.run(*stream, buffer);
            ADD_FAILURE() << "no error";
        } catch (const CException& error) {
            EXPECT_EQ(error.getMessage().toStdString(), c.message);
            EXPECT_TRUE(error.getTitle().isNull());
        }
        EXPECT_EQ(buffer, c.delivered);
        EXPECT_EQ(stream->getPosition(), 6);
        EXPECT_TRUE(stream->isEndOfStream());
    }
}

TEST(MultipartInStream, SkipsAcrossParts) {
    const auto stream = abcdef();
    EXPECT_EQ(stream->skip(4), 4);
    EXPECT_EQ(readText(*stream, 1), "E");
    EXPECT_EQ(stream->skipImmediate(5), 1);
    stream->seek(0);
    stream->skipFully(3);
    EXPECT_EQ(readText(*stream, 6), "DEF");
}

TEST(MultipartInStream, SeeksAcrossParts) {
    const struct {
        const char* name;
        std::function<void(CMultipartInStream&)> move;
        std::int64_t position;
        std::string rest;
    } cases[] = {
        {"seek to the start of the second part", [](auto& s) { s.seek(3); }, 3, "DEF"},
        {"seek into the first part", [](auto& s) { s.seek(1); }, 1, "BCDEF"},
        {"seek to the end", [](auto& s) { s.seek(6); }, 6, ""},
        {"seek beyond the end changes nothing", [](auto& s) { s.seek(7); }, 2, "CDEF"},
        {"seek before the start changes nothing", [](auto& s) { s.seek(-1); }, 2, "CDEF"},
        {"from the end", [](auto& s) { s.seekFromEnd(-2); }, 4, "EF"},
        {"from the end, at the end", [](auto& s) { s.seekFromEnd(0); }, 6, ""},
        {"from the end, beyond it", [](auto& s) { s.seekFromEnd(1); }, 2, "CDEF"},
        {"relative forward", [](auto& s) { s.seekRelative(3); }, 5, "F"},
        {"relative back", [](auto& s) { s.seekRelative(-2); }, 0, "ABCDEF"},
        {"relative before the start", [](auto& s) { s.seekRelative(-3); }, 2, "CDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = abcdef();
        stream->skip(2);
        c.move(*stream);
        EXPECT_EQ(stream->getPosition(), c.position);
        EXPECT_EQ(stream->isEndOfStream(), c.rest.empty());
        EXPECT_EQ(readText(*stream, 10), c.rest);
    }
}

TEST(MultipartInStream, MarkersBringTheStreamBack) {
    const auto stream = abcdef();
    stream->skip(2);
    const P<IStreamMarker> marker = stream->createMarker();
    EXPECT_EQ(readText(*stream, 3), "CDE");
    stream->resetToMarker(marker.get());
    EXPECT_EQ(stream->getPosition(), 2);
    EXPECT_EQ(readText(*stream, 10), "CDEF");

    // A marker holds nothing of its stream: another multipart stream goes to the same place.
    const auto other = abcdef();
    other->resetToMarker(marker.get());
    EXPECT_EQ(readText(*other, 2), "CD");

    const P<IStreamMarker> foreign = memoryStream("x")->createMarker();
    EXPECT_THROW(stream->resetToMarker(foreign.get()), CCastError);
    EXPECT_THROW(stream->resetToMarker(nullptr), CCastError);
}

TEST(MultipartInStream, WithoutPartsIsEmpty) {
    auto stream = newObject<CMultipartInStream>();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(readText(*stream, 4), "");
    EXPECT_EQ(stream->skip(4), 0);
    stream->readFully(nullptr, 0);
    stream->seek(0);
    EXPECT_THROW(stream->readFully(nullptr, 1), CException);
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST(MultipartInStream, EmptyPartsArePassedOver) {
    auto stream = newObject<CMultipartInStream>();
    stream->addPart(memoryStream(""));
    stream->addPart(memoryStream("AB"));
    stream->addPart(memoryStream("xyz"), 3, 0);
    stream->addPart(memoryStream("C"));
    EXPECT_EQ(stream->getSize(), 3);
    EXPECT_EQ(readText(*stream, 10), "ABC");
    stream->seek(2);
    EXPECT_EQ(readText(*stream, 10), "C");
}

TEST(MultipartInStream, RangesOfOneStream) {
    const auto source = memoryStream("0123456789");
    auto stream = newObject<CMultipartInStream>();
    stream->addPart(source, 6, 2);
    stream->addPart(source, 1, 3);
    EXPECT_EQ(readText(*stream, 10), "67123");
    stream->seek(1);
    EXPECT_EQ(readText(*stream, 2), "71");
}

TEST(MultipartInStream, ForwardOnlyPartsSkipForwardButNotBack) {
    const auto forward = newObject<CForwardStream>("..hello..");
    auto stream = newObject<CMultipartInStream>();
    stream->addPart(memoryStream("<"));
    stream->addPart(forward, 2, 5);
    stream->addPart(memoryStream(">"));
    stream->seek(3);  // skips the forward part's stream to "llo"
    EXPECT_EQ(forward->skips, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(readText(*stream, 10), "llo>");
    try {
        stream->seek(2);
        ADD_FAILURE() << "no error";
    } catch (const CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error make part current. Can't skip back");
    }
    stream->seek(0);  // the first part is a memory stream
    EXPECT_EQ(readText(*stream, 1), "<");
}

// A part stream that gives fewer bytes than asked for before its end is asked again rather
// than left with bytes still unread.
TEST(MultipartInStream, ShortReadsOfAPartLoseNothing) {
    auto stream = newObject<CMultipartInStream>();
    stream->addPart(newObject<CForwardStream>("abcdefg", 2));
    stream->addPart(memoryStream("XYZ"));
    EXPECT_EQ(readText(*stream, 9), "abcdefgXY");
    auto skipping = newObject<CMultipartInStream>();
    skipping->addPart(newObject<CForwardStream>("abcdefg", 3));
    skipping->addPart(memoryStream("XYZ"));
    EXPECT_EQ(skipping->skip(8), 8);
    EXPECT_EQ(readText(*skipping, 5), "YZ");
}

TEST(MultipartInStream, RefusesPartsThatAreNoRange) {
    auto stream = newObject<CMultipartInStream>();
    EXPECT_THROW(stream->addPart(nullptr), CInvalidArgError);
    EXPECT_THROW(stream->addPart(memoryStream("abc"), -1, 2), CInvalidArgError);
    EXPECT_THROW(stream->addPart(memoryStream("abc"), 0, -2), CInvalidArgError);
    EXPECT_EQ(stream->getPartCount(), 0);
}

}  // namespace
}  // namespace vanto
