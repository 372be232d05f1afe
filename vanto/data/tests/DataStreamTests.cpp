/*
 * Checks the typed binary format of the data streams by writing values into a memory stream,
 * comparing the raw bytes, rewinding and reading the values back through a second wrapper. One
 * table of wire cases drives both the per-type test and the test that packs all the cases into one
 * stream, so a new case is covered by both. Failure tests feed hand-built or cut byte arrays to
 * the reader, partly through a probe stream that can hide its size and records how much was
 * requested. The rest checks that the wrappers pass seeking, markers, closing and counted
 * transfers on to the stream beneath, and that they deny what it cannot do. Memory streams keep
 * one position for writing and reading, which is why a test must seek to 0 between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/URI.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the block's whole content, wherever a stream over it is positioned, so tests can compare
// bytes without rewinding first. A block with no data pointer yields an empty vector, which avoids
// building a range from null.
Bytes bytesOf(const IMemoryBlock& block) {
    const std::uint8_t* data = block.getData();
    return data ? Bytes(data, data + block.getSize()) : Bytes();
}

// The stream starts at position 0 and can be read at once, unlike one that has just been written.
// An empty vector is passed as size 0 with an explicit null, because its data() pointer need not
// point at anything.
P<CMemoryIOStream> memoryOf(const Bytes& bytes) {
    const auto size = static_cast<std::int32_t>(bytes.size());
    return newObject<CMemoryIOStream>(
        newObject<CMemoryBlock>(size, bytes.empty() ? nullptr : bytes.data()));
}

// An in stream over bytes that may hide its size (as pipes and decoders do) and remembers the
// largest count any read asked it for.
class CProbeInStream : public CObject, public IInStream {
public:
    CProbeInStream(const Bytes& bytes, bool sized) : m_inner(memoryOf(bytes)), m_sized(sized) {}

    // The count is noted before the call is forwarded, so a request that ends in an exception
    // still shows up in largestRequest.
    void readFully(void* buffer, std::int32_t count) override {
        note(count);
        m_inner->readFully(buffer, count);
    }
    std::int32_t read(void* buffer, std::int32_t count) override {
        note(count);
        return m_inner->read(buffer, count);
    }
    std::int32_t readImmediate(void* buffer, std::int32_t count) override {
        note(count);
        return m_inner->readImmediate(buffer, count);
    }
    // Skips are not noted: largestRequest covers only calls that hand over a buffer to fill.
    void skipFully(std::int32_t count) override { m_inner->skipFully(count); }
    std::int32_t skip(std::int32_t count) override { return m_inner->skip(count); }
    std::int32_t skipImmediate(std::int32_t count) override { return m_inner->skip(count); }
    bool isEndOfStream() override { return m_inner->isEndOfStream(); }
    std::int64_t getPosition() override { return m_inner->getPosition(); }
    // -1 stands for an unknown size. The end of the data can still be found through isEndOfStream
    // or a short read, so only the advance knowledge is withheld.
    std::int64_t getSize() override { return m_sized ? m_inner->getSize() : -1; }
    bool isClosed() override { return m_inner->isClosed(); }
    void close() override { m_inner->close(); }
    P<IURI> getURI() override { return nullptr; }

    // A high-water mark that is never reset, so a test that checks it needs a fresh probe for each
    // case.
    std::int32_t largestRequest = 0;

private:
    void note(std::int32_t count) { largestRequest = std::max(largestRequest, count); }

    P<CMemoryIOStream> m_inner;
    bool m_sized;
};

// A serialisable test object: a number and a name. It can be told to leave the name's last
// byte unread, or to refuse its data.
class CRecord : public CObject, public ISerializable {
public:
    // The defaults let newObject<CRecord>() build a blank target to read into.
    CRecord(std::int32_t number = 0, String name = String()) : number(number), name(name) {}

    // The order here fixes the layout that deserialize relies on: four bytes of number, then the
    // counted name. CRecord(2, "x") gives 02 00 00 00, 01 00 00 00, 78.
    void serialize(IDataOutStream& out) const override {
        out.writeInt32(number);
        out.writeString(name);
    }
    bool deserialize(IDataInStream& in) override {
        // Counted before anything is read, so 0 proves that the reader never called this method at
        // all.
        ++readCount;
        // The number is read before either failure mode is looked at, which lets a test see that
        // the target keeps what it got before the error.
        number = in.readInt32();
        if (refuse) {
            return false;
        }
        // Takes the name apart by hand, a count and then raw bytes, to stop one byte early. It
        // still returns true, so the mismatch has to be noticed by the caller. For "name" the
        // count is 4 and only "nam" is read, leaving the 'e' on the stream. The written name must
        // have at least one byte, since 1 is taken from an unsigned count.
        if (readOneByteTooFew) {
            const std::uint32_t count = in.readULong();
            std::string bytes(count - 1, '\0');
            in.readFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            name = String::fromUTF8Bytes(bytes);
            return true;
        }
        name = in.readString();
        return true;
    }

    std::int32_t number;
    String name;
    bool readOneByteTooFew = false;
    bool refuse = false;
    int readCount = 0;
};

// One row of the format table. The two functions take the stream interfaces and keep no state, so
// a row can run alone or in the middle of a longer stream; readBack must consume exactly the bytes
// that write produced.
struct SWireCase {
    const char* what;
    std::function<void(IDataOutStream&)> write;
    Bytes bytes;
    std::function<void(IDataInStream&)> readBack;
};

// Every type of the format: its bytes on the stream and the value read back.
const std::vector<SWireCase>& wireCases() {
    // Built on the first call and shared by the tests. Numbers are little-endian, so -123456,
    // which is 0xFFFE1DC0, appears as C0 1D FE FF. Narrow text carries a count of UTF-8 bytes,
    // wide text a count of UTF-16 units. Objects and URIs begin with a flag byte, 00 for present
    // and 01 for absent. These bytes pin the format: changing an expected value means that data
    // written earlier no longer reads the same.
    static const std::vector<SWireCase> cases = {
        {"int8",
         [](IDataOutStream& o) { o.writeInt8(-1); },
         {0xFF},
         [](IDataInStream& i) { EXPECT_EQ(i.readInt8(), -1); }},
        {"int16",
         [](IDataOutStream& o) { o.writeInt16(-2); },
         {0xFE, 0xFF},
         [](IDataInStream& i) { EXPECT_EQ(i.readInt16(), -2); }},
        {"int32",
         [](IDataOutStream& o) { o.writeInt32(1); },
         {0x01, 0x00, 0x00, 0x00},
         [](IDataInStream& i) { EXPECT_EQ(i.readInt32(), 1); }},
        {"int64",
         [](IDataOutStream& o) { o.writeInt64(-2); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](IDataInStream& i) { EXPECT_EQ(i.readInt64(), -2); }},
        {"uint8",
         [](IDataOutStream& o) { o.writeUInt8(0xAB); },
         {0xAB},
         [](IDataInStream& i) { EXPECT_EQ(i.readUInt8(), 0xAB); }},
        {"uint16",
         [](IDataOutStream& o) { o.writeUInt16(0xFFFE); },
         {0xFE, 0xFF},
         [](IDataInStream& i) { EXPECT_EQ(i.readUInt16(), 0xFFFE); }},
        {"uint32",
         [](IDataOutStream& o) { o.writeUInt32(0x80000001u); },
         {0x01, 0x00, 0x00, 0x80},
         [](IDataInStream& i) { EXPECT_EQ(i.readUInt32(), 0x80000001u); }},
        {"uint64",
         [](IDataOutStream& o) { o.writeUInt64(0x0102030405060708u); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
         [](IDataInStream& i) { EXPECT_EQ(i.readUInt64(), 0x0102030405060708u); }},
        {"long",
         [](IDataOutStream& o) { o.writeLong(-123456); },
         {0xC0, 0x1D, 0xFE, 0xFF},
         [](IDataInStream& i) { EXPECT_EQ(i.readLong(), -123456); }},
        {"unsigned long",
         [](IDataOutStream& o) { o.writeULong(123456u); },
         {0x40, 0xE2, 0x01, 0x00},
         [](IDataInStream& i) { EXPECT_EQ(i.readULong(), 123456u); }},
        {"float",
         [](IDataOutStream& o) { o.writeFloat(1.5f); },
         {0x00, 0x00, 0xC0, 0x3F},
         [](IDataInStream& i) { EXPECT_EQ(i.readFloat(), 1.5f); }},
        {"double",
         [](IDataOutStream& o) { o.writeDouble(-2.25); },
         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0},
         [](IDataInStream& i) { EXPECT_EQ(i.readDouble(), -2.25); }},
        {"bool true",
         [](IDataOutStream& o) { o.writeBool(true); },
         {0x01},
         [](IDataInStream& i) { EXPECT_TRUE(i.readBool()); }},
        {"bool false",
         [](IDataOutStream& o) { o.writeBool(false); },
         {0x00},
         [](IDataInStream& i) { EXPECT_FALSE(i.readBool()); }},
        {"text",
         [](IDataOutStream& o) { o.writeString(String("abc")); },
         {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63},
         [](IDataInStream& i) { EXPECT_EQ(i.readString().toStdString(), "abc"); }},
        {"text beyond ASCII",
         [](IDataOutStream& o) { o.writeString(String(u"\u00E9\u20AC")); },
         {0x05, 0x00, 0x00, 0x00, 0xC3, 0xA9, 0xE2, 0x82, 0xAC},
         [](IDataInStream& i) { EXPECT_EQ(i.readString().toStdU16String(), u"\u00E9\u20AC"); }},
        {"empty text",
         [](IDataOutStream& o) { o.writeString(String("")); },
         {0x00, 0x00, 0x00, 0x00},
         [](IDataInStream& i) {
             // Null and empty text share the same four zero bytes, so the difference is lost on
             // writing. The plain read settles on an empty, non-null string.
             const String text = i.readString();
             EXPECT_TRUE(text.isEmpty());
             EXPECT_FALSE(text.isNull());
         }},
        {"null text reads back empty",
         [](IDataOutStream& o) { o.writeString(String(null)); },
         {0x00, 0x00, 0x00, 0x00},
         [](IDataInStream& i) { EXPECT_FALSE(i.readString().isNull()); }},
        {"wide text",
         [](IDataOutStream& o) { o.writeWideString(String("ab")); },
         {0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00},
         [](IDataInStream& i) { EXPECT_EQ(i.readWideString().toStdString(), "ab"); }},
        {"wide text with a surrogate pair",
         [](IDataOutStream& o) { o.writeWideString(String(u"\u00E9\U0001F600")); },
         {0x03, 0x00, 0x00, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE},
         [](IDataInStream& i) {
             // The count is in UTF-16 units, not characters: U+1F600 takes the two units D83D and
             // DE00, so these two characters are written with a count of 3.
             EXPECT_EQ(i.readWideString().toStdU16String(), u"\u00E9\U0001F600");
         }},
        {"null wide text reads back empty",
         [](IDataOutStream& o) { o.writeWideString(String(null)); },
         {0x00, 0x00, 0x00, 0x00},
         [](IDataInStream& i) {
             const String text = i.readWideString();
             EXPECT_TRUE(text.isEmpty());
             EXPECT_FALSE(text.isNull());
         }},
        {"absent object",
         [](IDataOutStream& o) { o.writeObject(nullptr); },
         {0x01},
         [](IDataInStream& i) {
             // The target begins as a valid record to show that an absent flag yields a null
             // result without deserialize being called on it.
             const P<CRecord> target = newObject<CRecord>(7);
             EXPECT_FALSE(i.readObject(target));
             EXPECT_EQ(target->readCount, 0);
         }},
        {"present object",
         [](IDataOutStream& o) {
             // The expected bytes split into the flag 00, the number 02 00 00 00, the name 01 00
             // 00 00 78, and a closing 40 E2 01 00, which is 123456. The closing value is added by
             // writeObject, as CRecord does not write it.
             const P<CRecord> record = newObject<CRecord>(2, String("x"));
             o.writeObject(record.get());
         },
         {0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x78, 0x40, 0xE2, 0x01, 0x00},
         [](IDataInStream& i) {
             const P<CRecord> target = newObject<CRecord>();
             // The object is filled in place and the same pointer comes back, so callers may use
             // either.
             EXPECT_EQ(i.readObject(target).get(), target.get());
             EXPECT_EQ(target->number, 2);
             EXPECT_EQ(target->name.toStdString(), "x");
         }},
        {"absent URI",
         [](IDataOutStream& o) { o.writeURI(nullptr); },
         {0x01},
         [](IDataInStream& i) { EXPECT_FALSE(i.readURI()); }},
        {"present URI",
         [](IDataOutStream& o) { o.writeURI(newObject<CURI>(String("file:///a"))); },
         {0x00, 0x09, 0x00, 0x00, 0x00, 'f', 'i', 'l', 'e', ':', '/', '/', '/', 'a'},
         [](IDataInStream& i) {
             const P<IURI> uri = i.readURI();
             // ASSERT leaves only this lambda, which is enough to protect the dereference below;
             // the calling test goes on with its next case.
             ASSERT_TRUE(uri);
             EXPECT_EQ(uri->toString().toStdString(), "file:///a");
         }},
    };
    return cases;
}

TEST(DataStreams, EveryTypeHasItsBytesAndReadsBack) {
    for (const SWireCase& c : wireCases()) {
        SCOPED_TRACE(c.what);
        const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
        // The temporary wrapper is gone when this statement ends. The steps below therefore also
        // need its destruction to leave the memory stream open and the bytes already delivered to
        // it.
        c.write(*newObject<CDataOutStream>(memory));
        EXPECT_EQ(bytesOf(*memory->getMemoryBlock()), c.bytes);
        memory->seek(0);
        const P<CDataInStream> in = newObject<CDataInStream>(memory);
        c.readBack(*in);
        // Catches a reader that returns the right value but leaves bytes of its own encoding
        // behind.
        EXPECT_TRUE(in->isEndOfStream());
    }
}

TEST(DataStreams, AllTypesInOneStreamReadBackInOrder) {
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    // One writer serves all the cases and is still alive during the reading below, with no flush
    // in between, so the bytes must reach the memory stream as they are written.
    const P<CDataOutStream> out = newObject<CDataOutStream>(memory);
    for (const SWireCase& c : wireCases()) {
        c.write(*out);
    }
    memory->seek(0);
    const P<CDataInStream> in = newObject<CDataInStream>(memory);
    // The same order as the writing loop is essential, since the stream holds no type tags. A case
    // that reads one byte too many or too few shifts every case after it.
    for (const SWireCase& c : wireCases()) {
        SCOPED_TRACE(c.what);
        c.readBack(*in);
    }
    EXPECT_TRUE(in->isEndOfStream());
}

TEST(DataStreams, AnyNonZeroByteReadsAsTrue) {
    for (const std::uint8_t byte : {0x01, 0x07, 0x80, 0xFF}) {
        // The conversion to int makes a failure print the number; a uint8_t would be printed as a
        // character.
        EXPECT_TRUE(newObject<CDataInStream>(memoryOf({byte}))->readBool()) << int{byte};
    }
}

TEST(DataStreams, AnObjectThatReadsTooFewOrRefusesItsDataIsAnError) {
    // One well-formed object serves both failure modes. The fault lies in how the target reads,
    // not in the bytes.
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    const P<CRecord> written = newObject<CRecord>(5, String("name"));
    newObject<CDataOutStream>(memory)->writeObject(written.get());

    struct SCase {
        const char* what;
        bool readOneByteTooFew;
        bool refuse;
    };
    for (const SCase& c : {SCase{"one byte too few", true, false}, SCase{"refused", false, true}}) {
        SCOPED_TRACE(c.what);
        // The previous pass left the position somewhere inside the object, so each pass has to
        // rewind.
        memory->seek(0);
        const P<CRecord> target = newObject<CRecord>();
        target->readOneByteTooFew = c.readOneByteTooFew;
        target->refuse = c.refuse;
        try {
            // In the first case the target stops before the 'e' of "name", so the next four bytes
            // are 65 40 E2 01 instead of the closing 40 E2 01 00. In the second, deserialize
            // returns false. Both end in the same error.
            newObject<CDataInStream>(memory)->readObject(target);
            ADD_FAILURE() << "no error";
        } catch (const CException& error) {
            // The text is compared exactly, so rewording the message in the library breaks this
            // test.
            EXPECT_EQ(error.getMessage().toStdString(),
                      "Error in object serialization.. write/read differ?");
            EXPECT_TRUE(error.getTitle().isNull());
        }
        // The error does not roll the target back: the number read before the failure stays in it.
        EXPECT_EQ(target->number, 5);
    }

    memory->seek(0);
    // A null target is an argument error even though a present object is waiting on the stream.
    EXPECT_THROW(newObject<CDataInStream>(memory)->readObject(nullptr), CInvalidArgError);
}

TEST(DataStreams, AnOptionalTextMissingAtTheEndIsNull) {
    struct SCase {
        const char* what;
        Bytes bytes;
        bool null;
        std::string text;
    };
    // The boundary is the four-byte count. With 0 to 3 bytes left the field counts as missing and
    // gives null; four zero bytes are a complete count and give an empty, non-null string.
    const std::vector<SCase> cases = {
        {"at the end", {}, true, ""},
        {"two bytes left", {0x01, 0x00}, true, ""},
        {"three bytes left", {0x05, 0x00, 0x00}, true, ""},
        {"an empty text", {0x00, 0x00, 0x00, 0x00}, false, ""},
        {"a text", {0x02, 0x00, 0x00, 0x00, 'o', 'k'}, false, "ok"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const String text = newObject<CDataInStream>(memoryOf(c.bytes))->readOptionalString();
        EXPECT_EQ(text.isNull(), c.null);
        EXPECT_EQ(text.toStdString(), c.text);
    }
    // A count that promises more than follows is an error, not a missing field.
    EXPECT_THROW(
        newObject<CDataInStream>(memoryOf({0x05, 0x00, 0x00, 0x00, 'a'}))->readOptionalString(),
        CEndOfStreamError);
}

// Every cut of a record that holds each kind of value: reading it raises the end-of-stream
// error wherever the data stops.
TEST(DataStreams, ATruncatedRecordRaisesTheEndOfStreamError) {
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    const P<CDataOutStream> out = newObject<CDataOutStream>(memory);
    // The order of these writes must match readRecord below. They produce 72 bytes: 20 for the
    // numbers and the bool, 10 for the narrow text, 12 for the wide text, 16 for the object and 14
    // for the URI.
    out->writeInt8(1);
    out->writeInt16(2);
    out->writeInt64(3);
    out->writeDouble(4.5);
    out->writeBool(true);
    // The é takes two UTF-8 bytes, so one of the cuts (26) falls inside a character. That must
    // also surface as an end of stream rather than as a text error.
    out->writeString(String(u"h\u00E9llo"));
    out->writeWideString(String("wide"));
    const P<CRecord> record = newObject<CRecord>(6, String("six"));
    out->writeObject(record.get());
    out->writeURI(newObject<CURI>(String("file:///x")));
    const Bytes whole = bytesOf(*memory->getMemoryBlock());

    auto readRecord = [](IDataInStream& in) {
        in.readInt8();
        in.readInt16();
        in.readInt64();
        in.readDouble();
        in.readBool();
        in.readString();
        in.readWideString();
        in.readObject(newObject<CRecord>());
        in.readURI();
    };
    // Both modes are needed because the reader can compare a count with the remaining size only
    // when the stream reports one.
    for (const bool sized : {true, false}) {
        // Covers each proper prefix, from no bytes at all up to 71 of the 72.
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "sized " << sized << ", cut at " << cut);
            const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            const P<CDataInStream> in =
                newObject<CDataInStream>(newObject<CProbeInStream>(part, sized));
            EXPECT_THROW(readRecord(*in), CEndOfStreamError);
        }
        // The uncut record is the control: without it a reader that failed on any input would pass
        // the loop above.
        const P<CDataInStream> in =
            newObject<CDataInStream>(newObject<CProbeInStream>(whole, sized));
        EXPECT_NO_THROW(readRecord(*in));
        EXPECT_TRUE(in->isEndOfStream());
    }
}

// Counts that promise far more than the stream holds. Where the stream knows its size the
// count is refused before any of its bytes is read; where it does not, the bytes are read in
// bounded chunks and the short data raises; a text count beyond what a text can hold is refused
// at once.
TEST(DataStreams, HostileCountsAreRefusedWithoutHugeReads) {
    enum class Error { endOfStream, tooLong };
    struct SCase {
        const char* what;
        Bytes bytes;
        std::function<void(IDataInStream&)> read;
        bool sized;
        Error error;
        // The exact largest buffer request expected: 4 when nothing beyond fixed-size fields was
        // asked for, kChunk when the reader began to fetch the text.
        std::int32_t largestRequest;
    };
    // As little-endian counts these are 4294967295, 2147483647 and 1073741824. The last fits a
    // signed 32-bit integer as a number of units, but at two bytes each it comes to 2147483648
    // bytes, one more than that type can hold.
    const Bytes maxCount{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'};
    const Bytes bigCount{0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    const Bytes wideCount{0x00, 0x00, 0x00, 0x40, 'a', 0, 'b', 0};
    auto readString = [](IDataInStream& in) { in.readString(); };
    auto readWide = [](IDataInStream& in) { in.readWideString(); };
    auto readOptional = [](IDataInStream& in) { in.readOptionalString(); };
    auto readURI = [](IDataInStream& in) { in.readURI(); };
    // A present flag followed by the oversized count, so the failure arises in the text inside the
    // URI field.
    Bytes uri{0x00};
    uri.insert(uri.end(), bigCount.begin(), bigCount.end());
    // A present flag, the record's number 1, and then the oversized count where the name begins.
    // The refusal therefore has to come out through CRecord::deserialize and readObject with its
    // type intact.
    Bytes object{0x00, 0x01, 0x00, 0x00, 0x00};
    object.insert(object.end(), bigCount.begin(), bigCount.end());
    auto readObject = [](IDataInStream& in) { in.readObject(newObject<CRecord>()); };
    // Compared for equality with what the probe saw, so it has to change along with the reader's
    // chunk size.
    constexpr std::int32_t kChunk = 64 * 1024;

    // For a sized stream the remaining size decides first: even a count too large for any text is
    // reported as an end of stream. Unsized, 2147483647 is still an allowed length, so one chunk
    // is requested before the lack of data shows, while the two larger lengths fail after the
    // count alone.
    const std::vector<SCase> cases = {
        {"text of 4 GiB, sized", maxCount, readString, true, Error::endOfStream, 4},
        {"text of 2 GiB, sized", bigCount, readString, true, Error::endOfStream, 4},
        {"wide text of 1 Gi units, sized", wideCount, readWide, true, Error::endOfStream, 4},
        {"optional text, sized", bigCount, readOptional, true, Error::endOfStream, 4},
        {"URI, sized", uri, readURI, true, Error::endOfStream, 4},
        {"text in an object, sized", object, readObject, true, Error::endOfStream, 4},
        {"text of 4 GiB, unsized", maxCount, readString, false, Error::tooLong, 4},
        {"text of 2 GiB, unsized", bigCount, readString, false, Error::endOfStream, kChunk},
        {"wide text of 1 Gi units, unsized", wideCount, readWide, false, Error::tooLong, 4},
        {"optional text, unsized", bigCount, readOptional, false, Error::endOfStream, kChunk},
        {"URI, unsized", uri, readURI, false, Error::endOfStream, kChunk},
        {"text in an object, unsized", object, readObject, false, Error::endOfStream, kChunk},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Held separately from the reader so that its record can be inspected after the exception.
        const P<CProbeInStream> probe = newObject<CProbeInStream>(c.bytes, c.sized);
        const P<CDataInStream> in = newObject<CDataInStream>(probe);
        try {
            c.read(*in);
            ADD_FAILURE() << "no error";
        } catch (const CEndOfStreamError&) {
            EXPECT_EQ(c.error, Error::endOfStream);
        } catch (const CError& error) {
            EXPECT_EQ(c.error, Error::tooLong) << error.getMessage().toStdString();
        }
        EXPECT_EQ(probe->largestRequest, c.largestRequest);
    }
}

TEST(DataStreams, LongTextsCrossTheReadChunks) {
    // With requests of at most 64 KiB, 204807 bytes need three full chunks and a rest of 8199. The
    // wide text is 102403 units or 204806 bytes, three chunks and 8198. The uneven rests would
    // expose a reader that handles only whole chunks.
    const std::string text(200 * 1024 + 7, 'q');
    const std::u16string wide(100 * 1024 + 3, u'\u00E9');
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    const P<CDataOutStream> out = newObject<CDataOutStream>(memory);
    out->writeString(String::fromUTF8Bytes(text));
    out->writeWideString(String(wide.c_str(), static_cast<std::int32_t>(wide.size())));
    for (const bool sized : {true, false}) {
        const P<CDataInStream> in = newObject<CDataInStream>(
            newObject<CProbeInStream>(bytesOf(*memory->getMemoryBlock()), sized));
        EXPECT_EQ(in->readString().toStdString(), text);
        // Comes out right only if the first text consumed exactly its own bytes.
        EXPECT_EQ(in->readWideString().toStdU16String(), wide);
    }
}

TEST(DataStreams, SeekingAndMarkersAreThoseOfTheWrappedStream) {
    // Over a memory stream: every side is there and works.
    const P<CMemoryIOStream> memory = memoryOf({1, 2, 3, 4, 5, 6, 7, 8});
    const P<CDataInStream> in = newObject<CDataInStream>(memory);
    EXPECT_TRUE(interfaceCast<ISeekableInStream>(in));
    EXPECT_TRUE(interfaceCast<ISeekableDataInStream>(in));
    EXPECT_TRUE(interfaceCast<IResetableDataInStream>(in));
    in->seek(4);
    // Bytes 5, 6, 7 and 8 in little-endian order give 0x08070605; the read leaves the position at
    // the end.
    EXPECT_EQ(in->readInt32(), 0x08070605);
    in->seekFromEnd(-2);
    EXPECT_EQ(in->readInt16(), 0x0807);
    in->seek(0);
    // The marker remembers position 0 and does not move the stream: the relative seek by 2 then
    // lands on the value 3, and the reset returns to the value 1.
    const P<IStreamMarker> marker = in->createMarker();
    in->seekRelative(2);
    EXPECT_EQ(in->readInt8(), 3);
    in->resetToMarker(marker.get());
    EXPECT_EQ(in->readInt8(), 1);

    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CDataOutStream> out = newObject<CDataOutStream>(target);
    EXPECT_TRUE(interfaceCast<ISeekableDataOutStream>(out));
    out->writeInt32(0);
    // Going back overwrites in place: the second of the four zero bytes becomes 9 and the length
    // stays 4.
    out->seek(1);
    out->writeInt8(9);
    EXPECT_EQ(bytesOf(*target->getMemoryBlock()), (Bytes{0, 9, 0, 0}));

    // Over a queue, which neither seeks nor keeps markers: the query denies both sides and
    // their operations raise.
    const P<CBufferedIOStream> queue = newObject<CBufferedIOStream>();
    // Both wrappers share one queue, so what queueOut writes is what queueIn reads.
    const P<CDataInStream> queueIn = newObject<CDataInStream>(queue);
    const P<CDataOutStream> queueOut = newObject<CDataOutStream>(queue);
    // The wrapper class has the seek and marker methods whatever it wraps, so its static type says
    // nothing about support. Code must ask through interfaceCast, whose answer depends on the
    // wrapped stream.
    EXPECT_FALSE(interfaceCast<ISeekableInStream>(queueIn));
    EXPECT_FALSE(interfaceCast<ISeekableDataInStream>(queueIn));
    EXPECT_FALSE(interfaceCast<IResetableInStream>(queueIn));
    EXPECT_FALSE(interfaceCast<IResetableDataInStream>(queueIn));
    EXPECT_TRUE(interfaceCast<IDataInStream>(queueIn));
    EXPECT_TRUE(interfaceCast<IInStream>(queueIn));
    EXPECT_FALSE(interfaceCast<ISeekableOutStream>(queueOut));
    EXPECT_FALSE(interfaceCast<ISeekableDataOutStream>(queueOut));
    EXPECT_FALSE(interfaceCast<IResetableOutStream>(queueOut));
    EXPECT_FALSE(interfaceCast<IResetableDataOutStream>(queueOut));
    EXPECT_TRUE(interfaceCast<IDataOutStream>(queueOut));
    EXPECT_THROW(queueIn->seek(0), CMethodNotImplementedError);
    EXPECT_THROW(queueIn->seekRelative(1), CMethodNotImplementedError);
    EXPECT_THROW(queueIn->createMarker(), CMethodNotImplementedError);
    EXPECT_THROW(queueOut->seekFromEnd(0), CMethodNotImplementedError);
    // The missing ability is reported ahead of the null argument, so this is not a
    // CInvalidArgError.
    EXPECT_THROW(queueOut->resetToMarker(nullptr), CMethodNotImplementedError);

    // The queue carries typed data all the same.
    queueOut->writeString(String("through"));
    EXPECT_EQ(queueIn->readString().toStdString(), "through");
}

TEST(DataStreams, CarryTheSerialisedFormOfMemoryBlocks) {
    const Bytes payload{9, 8, 7};
    const P<CMemoryBlock> block = newObject<CMemoryBlock>(3, payload.data());
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>();
    newObject<CDataOutStream>(memory)->writeObject(block.get());
    // The block writes its size as 03 00 00 00 and then its bytes; the leading 0 and the closing
    // 40 E2 01 00 come from writeObject, just as for a record.
    EXPECT_EQ(bytesOf(*memory->getMemoryBlock()),
              (Bytes{0, 3, 0, 0, 0, 9, 8, 7, 0x40, 0xE2, 0x01, 0x00}));

    memory->seek(0);
    // Starts empty and takes its size from the stream, so the reader need not know the length
    // beforehand.
    const P<CMemoryBlock> copy = newObject<CMemoryBlock>();
    EXPECT_TRUE(newObject<CDataInStream>(memory)->readObject(copy));
    EXPECT_EQ(bytesOf(*copy), payload);

    // A size that promises more than the stream holds.
    const P<CMemoryIOStream> truncated = memoryOf({5, 0, 0, 0, 1});
    EXPECT_THROW(copy->deserialize(*newObject<CDataInStream>(truncated)), CEndOfStreamError);
}

TEST(DataStreams, PassThePlainStreamOperationsOn) {
    const P<CMemoryIOStream> memory = memoryOf({1, 2, 3, 4, 5});
    const P<CDataInStream> in = newObject<CDataInStream>(memory);
    EXPECT_EQ(in->getSize(), 5);
    EXPECT_EQ(in->skip(2), 2);
    std::uint8_t next = 0;
    EXPECT_EQ(in->read(&next, 1), 1);
    EXPECT_EQ(next, 3);
    // Two bytes skipped and one read put the wrapped stream at exactly 3, which shows that the
    // wrapper does not read ahead. Code may therefore switch between the two.
    EXPECT_EQ(memory->getPosition(), 3);
    in->close();
    // Closing the wrapper closes the stream beneath it, so anyone sharing that stream loses it
    // too. Later typed reads raise an error of their own, distinct from an end of stream.
    EXPECT_TRUE(memory->isClosed());
    EXPECT_THROW(in->readInt8(), CStreamClosedError);

    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CDataOutStream> out = newObject<CDataOutStream>(target);
    // Writes the two characters as they are, with no count in front, which is why position and
    // size are both 2.
    EXPECT_EQ(out->writeCounted("ab", 2), 2);
    EXPECT_EQ(out->getPosition(), 2);
    EXPECT_EQ(out->getSize(), 2);
    out->close();
    EXPECT_TRUE(target->isClosed());

    // A missing stream is refused on construction rather than at the first read or write.
    EXPECT_THROW(newObject<CDataInStream>(nullptr), CInvalidArgError);
    EXPECT_THROW(newObject<CDataOutStream>(nullptr), CInvalidArgError);
}

}  // namespace
}  // namespace vanto
